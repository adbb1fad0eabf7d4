/*
 * Builds the two commission documents for a period, an invoice with one row per airline and an act
 * with a single total, as report jobs that fill Excel templates. Both take their sums from the
 * same query text, so they cover the same coupons; the invoice groups it by airline, the act does
 * not. The "NDS" parameter decides in both whether the commission is split into a net part and VAT
 * or shown whole. The act also has a check before filling, which runs the total query by itself
 * and turns a negative amount away with a message.
 */
#include "reports/cashier/commission_documents.h"

#include <array>

#include "platform/db/query.h"
#include "platform/ui/services.h"
#include "platform/value/rounding.h"
#include "reports/common/result_row.h"
#include "spreadsheet/amount_words.h"

namespace cashier {

using namespace reports;
using commission::kNetFactor;
using commission::kVatRate;

namespace {

// These two are exact opposites on one flag, and a set "NDS" means no VAT split. Layout entries
// that share a target rely on this: exactly one of each pair applies, so neither overwrites the
// other.
const Condition kVatIncluded = unlessSet("NDS");
const Condition kNoVat = ifSet("NDS");

// The commission of the period's coupons (ca: the coupon's airline), of the
// chosen blank type alone when one is chosen, after the head line, with
// tail lines after. The sales are found by the date's index and only the
// tables the sum needs are read. The coupon's own airline row names it: a
// join of every airline row of its code would count a coupon once per row
// where a code stands on two.
std::vector<SqlLine> commissionLines(const char* head, std::vector<SqlLine> tail) {
    // The BSO join and the bsoname condition hang on the same flag and must stay together, since
    // the condition uses the alias b. The period is half-open: a sale at any hour of the last day
    // is before the day after it and so counts.
    std::vector<SqlLine> lines{head,
                               "From SELL s",
                               "join CUPON c on c.SELLID = s.IDSELL",
                               "join AirCompany ca on ca.IDAIRCOMPANY = c.AIRID",
                               SqlLine("left join BSO b on b.IDBSO = s.IDBSO").onlyIf(ifSet(param::kBlankChosen)),
                               SqlLine("Where s.SellDate >= ", bound(param::kPeriodBegin), " and s.SellDate < ",
                                       bound(param::kPeriodDayAfter)),
                               SqlLine("and b.bsoname = ", bound(param::kBlankName)).onlyIf(ifSet(param::kBlankChosen))};
    // The tail goes after the Where lines, so it may hold a Group by or further "and" conditions.
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

// With no Group by the aggregate gives one row even for a period without coupons; its sum is then
// null.
std::vector<SqlLine> totalLines() { return commissionLines("Select Sum(c.Commision)", {}); }

// The month is that of the period's last day: a period from 15 January to 10 February is named
// "Февраль".
std::string serviceText(const ReportRun& run) {
    return "Ком.вознаграждение за продажу перевозок за " + monthYearText(run.period().end) + "г.";
}

workbook::CellValue documentDate(const ReportRun& run) { return asReadCell(db::Value(run.period().end.dateOnly())); }

// The lambda keeps the pointer, not a copy of the text, so pass only string literals or text that
// outlives the layout.
RegisterColumn constant(int column, const char* text, Condition when = {}) {
    RegisterColumn c{column, RowRule::Custom};
    c.custom = [text](const ResultRow&) { return workbook::CellValue(text); };
    c.when = std::move(when);
    return c;
}

// The factor is applied to the row's own "Sum", with no rounding here; 1.0 passes the sum on
// whole.
RegisterColumn computed(int column, double factor, Condition when) {
    RegisterColumn c{column, RowRule::Custom};
    c.custom = [factor](const ResultRow& row) { return workbook::CellValue(row.number("Sum") * factor); };
    c.when = std::move(when);
    return c;
}

// Hands the block's "Sum" to the given function, so a cell can hold a number or a whole phrase
// built from the same total.
LetterCell actCell(int row, int column, Condition when, std::function<workbook::CellValue(double total)> value) {
    LetterCell cell{row, column, Rule::Custom};
    cell.custom = [value = std::move(value)](const ResultRow& r) { return value(r.number("Sum")); };
    cell.when = std::move(when);
    return cell;
}

std::string words(double amount) { return mvExcel::AmountInWords(kopecksUp(amount)); }

}  // namespace

std::string monthYearText(const db::DateTime& day) {
    static const std::array<const char*, 12> months{"Январь", "Февраль", "Март",     "Апрель",
                                                    "Май",    "Июнь",    "Июль",     "Август",
                                                    "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    // Months count from 1, so January reads index 0. A month outside 1 to 12 makes at() throw
    // instead of reading past the array.
    return std::string(months.at(static_cast<size_t>(day.month - 1))) + " " + std::to_string(day.year);
}

// Shared by the amounts in words and the act's sign check, so the total is tested as rounded for
// the text.
double kopecksUp(double amount) { return rounding::toDecimals(amount, 2, rounding::Rule::Up); }

RegisterLayout commissionInvoice() {
    RegisterLayout layout;
    layout.templateName = "Счет-фактура.xlt";
    layout.dataRow = 24;
    layout.header = {{9, 1, {std::string("Продавец: "), bound(param::kShortName)}},
                     {28, 7, {bound(param::kDirector)}},
                     {28, 14, {bound(param::kBuhgalter)}}};
    layout.sections = {{commissionLines("Select ca.AirCompanyName, ca.AirCompanyCode, Sum(c.Commision)",
                                        {"Group by ca.AirCompanyName, ca.AirCompanyCode"})}};
    // Columns 7, 8 and 10 each stand twice, once per VAT condition, while column 11 is filled only
    // when VAT is included. Column 12 takes the whole commission in both cases.
    layout.columns = {{1, RowRule::Text, {"AIRCOMPANYCODE"}, Kind::Text},
                      {2, RowRule::Text, {"AIRCOMPANYNAME"}, Kind::Text},
                      {12, RowRule::Sum, {"Sum"}, Kind::Double},
                      computed(7, kNetFactor, kVatIncluded),
                      computed(8, kNetFactor, kVatIncluded),
                      computed(7, 1.0, kNoVat),
                      computed(8, 1.0, kNoVat),
                      computed(11, kNetFactor * kVatRate, kVatIncluded),
                      constant(10, "18%", kVatIncluded),
                      constant(10, "0%", kNoVat),
                      constant(5, "услуга"),
                      constant(6, "1"),
                      constant(9, "-----"),
                      constant(13, "-----"),
                      constant(14, "-----")};
    // Column 1 already carries the airline code.
    layout.numbered = false;
    return layout;
}

LetterLayout commissionAct() {
    LetterLayout layout{"Акт.xlt", {{1, 1, {bound(param::kShortName)}}}, {}};
    // Used only without the VAT split, where the whole total goes into the cell that otherwise
    // gets the total times kNetFactor.
    LetterCell netTotal{11, 8, Rule::Sum, {"Sum"}, Kind::Kopecks};
    netTotal.when = kNoVat;
    // Cells (11, 8) and (13, 9) each have one entry per VAT condition. The VAT phrase in row 17
    // appears only with the split, and row 16 states the whole total either way.
    layout.blocks = {LetterBlock{
        totalLines(),
        false,
        {actCell(11, 8, kVatIncluded, [](double t) { return workbook::CellValue(t * kNetFactor); }),
         netTotal,
         actCell(13, 9, kVatIncluded, [](double t) { return workbook::CellValue(t * kNetFactor * kVatRate); }),
         actCell(13, 9, kNoVat, [](double) { return workbook::CellValue("0"); }),
         actCell(17, 1, kVatIncluded,
                 [](double t) { return workbook::CellValue("в т.ч. НДС - " + words(t * kNetFactor * kVatRate)); }),
         actCell(16, 1, {},
                 [](double t) { return workbook::CellValue("Всего оказано услуг на сумму: " + words(t)); })}}};
    return layout;
}

std::vector<ReportJob> commissionDocuments() {
    // The layout is built once and kept in the closure; dates and texts that depend on the run are
    // set on each call.
    ReportJob invoice{"Счет-фактура.xlt", [layout = commissionInvoice()](ReportRun& run, workbook::Workbook& book) {
                          book.setCell(8, 5, documentDate(run));
                          book.setCell(22, 1, workbook::CellValue(serviceText(run)));
                          fillRegister(layout, run, book);
                      }};
    ReportJob act{"Акт.xlt", [layout = commissionAct()](ReportRun& run, workbook::Workbook& book) {
                      book.setCell(5, 7, documentDate(run));
                      book.setCell(11, 2, workbook::CellValue(serviceText(run)));
                      fillLetter(layout, run, book);
                  }};
    // Words are defined for amounts from 0 up: a negative total (refunds
    // beyond sales) makes no act.
    act.ready = [](ReportRun& run) {
        db::Query query(&run.transaction());
        // The same lines and parameters as the act's own block, so the sum checked here is the one
        // the act is built from.
        addLines(query.sql(), totalLines(), run.params());
        query.open();
        const double total = CurrentRow(query).number("Sum");
        // A total of exactly 0 passes and still makes an act.
        if (kopecksUp(total) >= 0) return true;
        ui::showMessage("Сумма комиссионного вознаграждения за период отрицательна (" + db::formatNumber(total) +
                            "): акт не сформирован.",
                        "Ошибка");
        return false;
    };
    // Only the act carries the sign check; a negative total does not hold back the invoice here.
    return {invoice, act};
}

}  // namespace cashier
