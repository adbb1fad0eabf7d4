/*
 * Compares a dBASE file of coupons with the stored sales and writes the differences to a workbook.
 * The file is first summed per number and record kind; each kind is then matched with its own
 * query of sales, and the mismatches become sheet lines held in memory. Both sides meet through
 * numberKey, so a change to it affects the summing and the matching alike. The workbook is
 * produced last, once everything that can fail on the input has been read.
 */
#include "reports/turnover/clearing_reconciliation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "platform/db/query.h"
#include "platform/log/error_log.h"
#include "platform/text/text_rules.h"
#include "platform/ui/services.h"
#include "reports/common/money.h"
#include "reports/common/result_row.h"

namespace turnover {

using namespace reports;

namespace {

constexpr std::int32_t kFirstLineRow = 7;

// Empty text is not a number here, so a blank number keeps an empty key and sorts after the
// digits.
bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numbers of digits by their value (a shorter key is a smaller number),
// then anything else by its text.
bool numberBefore(const std::string& a, const std::string& b) {
    const bool digitsA = allDigits(a);
    const bool digitsB = allDigits(b);
    if (digitsA != digitsB) return digitsA;
    // Comparing lengths is right only for keys without leading zeros, which numberKey provides:
    // "999" comes before "1000", though plain text order would put it after.
    if (digitsA && a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

struct NumberOrder {
    bool operator()(const std::string& a, const std::string& b) const { return numberBefore(a, b); }
};

// Comparing the doubles directly would report differences that are only binary fractions, such as
// 0.1 + 0.2 against 0.3; both are 30 kopecks.
bool differ(double a, double b) { return money::toKopecks(a) != money::toKopecks(b); }

// A sale the file's number is compared with.
struct Sale {
    double price = 0;
    double cks = 0;
    double ags = 0;
    double tax = 0;
};

// The first sale of every number (lowest key first), by number key.
std::unordered_map<std::string, Sale> readSales(ClearingSection section, ReportRun& run) {
    db::Query query(&run.transaction());
    addLines(query.sql(), clearingSaleLines(section), run.params());
    query.open();
    query.fetchAll();
    std::unordered_map<std::string, Sale> sales;
    HeldRow row(query);
    for (size_t i = 0; i < query.rowCount(); ++i) {
        row.moveTo(i);
        // try_emplace leaves an existing entry alone, so together with the statement's order by
        // IDSELL the lowest key wins. Plain assignment would keep the last sale instead.
        sales.try_emplace(numberKey(row.text("BSONUMBER")),
                          Sale{row.number("PRICE"), row.number("CKS"), row.number("AGS"), row.number("TAXRU")});
    }
    return sales;
}

SheetLine label(const std::string& text) { return {{3, workbook::CellValue(text)}}; }

// Walks the file's numbers only, so a sale that the file lacks is not reported. One number adds up
// to four lines, one for each amount that differs.
void reconcileSection(const std::vector<ClearingSums>& sums, ClearingSection section, ReportRun& run,
                      std::vector<SheetLine>& lines) {
    const std::unordered_map<std::string, Sale> sales = readSales(section, run);
    // Refunds are stored negative; the file gives them positive.
    const double sign = section == ClearingSection::Refunds ? -1.0 : 1.0;
    const std::string fareMessage =
        section == ClearingSection::Penalties ? "несовпадение штрафа" : "несовпадение тарифа";
    for (const ClearingSums& file : sums) {
        const workbook::CellValue number(file.number);
        auto found = sales.find(numberKey(file.number));
        if (found == sales.end()) {
            lines.push_back({{1, number},
                             {2, workbook::CellValue(file.fare)},
                             {4, workbook::CellValue("ненайдено соответствующего номера")}});
            continue;
        }
        const Sale& sale = found->second;
        const std::pair<double, double> pairs[] = {
            {file.fare, sale.price}, {file.cks, sale.cks}, {file.ags, sale.ags}, {file.tax, sale.tax}};
        const std::string messages[] = {fareMessage, "несовпадение ЦКС", "несовпадение АГС", "несовпадение ТахРУ"};
        for (size_t k = 0; k < 4; ++k) {
            const auto [inFile, stored] = pairs[k];
            // The sign is applied for the comparison only: a refund of 1500 in the file agrees
            // with a stored -1500. When a line is written, column 3 shows the stored value with
            // its own sign.
            if (!differ(inFile, stored * sign)) continue;
            lines.push_back({{1, number},
                             {2, workbook::CellValue(inFile)},
                             {3, workbook::CellValue(stored)},
                             {4, workbook::CellValue(messages[k])}});
        }
    }
}

// Supplies the period that a ReportRun is built with. The clearing statements bind no dates, so
// this day does not narrow the sales.
Period today() {
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day ymd(days);
    const db::DateTime day = db::DateTime::date(static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                                                static_cast<int>(unsigned(ymd.day())));
    return {day, day};
}

}  // namespace

std::string numberKey(const std::string& number) {
    std::string key = text::trimmed(number);
    if (!allDigits(key)) return key;
    const auto first = key.find_first_not_of('0');
    // A number made only of zeros becomes "0", which keeps it apart from the empty key of a blank
    // number.
    return first == std::string::npos ? "0" : key.substr(first);
}

ClearingFile sumClearingTable(const dbf::Table& table, const std::string& fileName) {
    // The columns are looked up before the loop, so a missing one is found even in a table without
    // records.
    const std::size_t numberField = table.fieldIndex("Coup_Num");
    const std::size_t kindField = table.fieldIndex("Rec_Type");
    const std::size_t fareField = table.fieldIndex("Tar");
    const std::size_t cksField = table.fieldIndex("CKS");
    const std::size_t penaltyField = table.fieldIndex("Pen");
    const std::size_t agsField = table.fieldIndex("AGS");
    const std::size_t taxField = table.fieldIndex("Tax_TCH");

    // A value that is no number is named by its file, record and field.
    std::size_t r = 0;
    // Holds r by reference and so reads whichever record the loop below has reached; this is why r
    // is declared outside the loop. The message counts records from 1.
    auto number = [&](std::size_t field) {
        try {
            return dbf::numberOr0(table.value(r, field));
        } catch (const dbf::Error& e) {
            throw dbf::Error(fileName + ": запись " + std::to_string(r + 1) + ", поле " + table.fields()[field].name +
                             ": " + e.what());
        }
    };
    // Index 0 is sales, 1 refunds, 2 penalties; the targets below must keep this order. It is not
    // the file's own numbering, where 2 is a penalty and 3 a refund.
    std::map<std::string, ClearingSums, NumberOrder> sections[3];
    for (; r < table.size(); ++r) {
        const double kind = number(kindField);
        int section = -1;
        if (kind == 1) section = 0;
        else if (kind == 3) section = 1;
        else if (kind == 2) section = 2;
        // Every amount is checked, whatever the kind: the file is taken whole or not at all.
        const double fare = number(fareField);
        const double cks = number(cksField);
        const double penalty = number(penaltyField);
        const double ags = number(agsField);
        const double tax = number(taxField);
        if (section < 0) continue;
        // From here to the end of the loop body this name hides the lambda, so the amounts have to
        // be read above it.
        const std::string number = text::trimmed(dbf::asText(table.value(r, numberField)));
        // Records whose numbers differ only in leading zeros share an entry: "0012" with a fare of
        // 100, then "12" with 50, give one sum of 150 shown as "0012".
        auto [it, added] = sections[section].try_emplace(numberKey(number));
        ClearingSums& sums = it->second;
        if (added) sums.number = number;
        sums.fare += section == 2 ? penalty : fare;
        sums.cks += cks;
        sums.ags += ags;
        sums.tax += tax;
    }
    ClearingFile file;
    std::vector<ClearingSums>* targets[] = {&file.sales, &file.refunds, &file.penalties};
    // The maps are already in number order, so the vectors come out sorted without a further step.
    for (int s = 0; s < 3; ++s)
        for (auto& [key, sums] : sections[s]) targets[s]->push_back(std::move(sums));
    return file;
}

std::vector<SqlLine> clearingSaleLines(ClearingSection section) {
    const char* operation = section == ClearingSection::Sales     ? "and (IDOperationType = 1 or IDOperationType = 5)"
                            : section == ClearingSection::Refunds ? "and (IDOperationType = 2)"
                                                                  : "and IDOperationType = 4";
    // readSales relies on the order by IDSELL to choose among several sales of one number.
    return {"Select IDSELL, BSOseria, BSONumber, IDOperationType, Price, CKS, Fine, AGS, TaxRU, SellDate From Sell",
            "Where IDBSO = 2 ", operation, "Order by IDSELL"};
}

// Labels are added even when a section has no mismatches. As the sheet shows the lines last first,
// the dashes end up on top and each label stands below the lines of its section.
std::vector<SheetLine> reconcile(const ClearingFile& file, ReportRun& run) {
    std::vector<SheetLine> lines;
    lines.push_back(label("продажа"));
    reconcileSection(file.sales, ClearingSection::Sales, run, lines);
    lines.push_back(label("возврат"));
    reconcileSection(file.refunds, ClearingSection::Refunds, run, lines);
    lines.push_back(label("штрафы"));
    reconcileSection(file.penalties, ClearingSection::Penalties, run, lines);
    lines.push_back(label("--------------"));
    return lines;
}

void writeReconciliation(const std::vector<SheetLine>& lines, workbook::Workbook& book) {
    // Each line was inserted at row 7 over the ones before it: the sheet
    // lists them last first. Written here top down, one row below the
    // other, which gives the same sheet.
    std::int32_t at = kFirstLineRow;
    // Of three lines A, B, C, C lands on row 7, B on 8 and A on 9; each insertion pushes whatever
    // stood there further down.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line, ++at) {
        book.insertRows(at, 1);
        for (const auto& [column, value] : *line) book.setCell(at, column, value);
    }
}

bool runReconciliation(const std::filesystem::path& file, db::Connection& connection) {
    ui::BusyCursor busy;
    ui::showStatus("Сверка базы с данными ТКП");
    bool made = false;
    try {
        if (file.empty()) throw std::runtime_error("Не выбран файл ТКП");
        // Only the file's name, without its folder, is passed on for the error messages.
        const ClearingFile sums = sumClearingTable(dbf::Table::read(file), file.filename().string());
        ReportRun run(connection, today(), Params());
        const std::vector<SheetLine> lines = reconcile(sums, run);
        made = produceReport("Report_TKP.xls", [&](workbook::Workbook& book) { writeReconciliation(lines, book); });
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Ошибка!", ui::Buttons::Ok, ui::Icon::Error);
        mvlog::errorLog().writeFailure("ошибка сверки данных ТКП ", e.what());
    }
    // The handler does not rethrow, so the status text is cleared after a reported failure as
    // well, and made is then still false.
    ui::showStatus("");
    return made;
}

}  // namespace turnover
