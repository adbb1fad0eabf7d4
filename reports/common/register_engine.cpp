#include "reports/common/register_engine.h"

#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/query.h"
#include "reports/common/money.h"
#include "spreadsheet/mv_excel.h"
#include "spreadsheet/report.h"
#include "spreadsheet/uopenoffice.h"

namespace reports {

namespace lookup {

// The routes of every sale of the period in one query: the register's rows
// are coupons of those sales. The view delivers each sale's points in route order.
const RowLookup kRoute{"Route", "IDSELL",
                       {"Select * From vTrace",
                        SqlLine("Where IDSell in (select IDSELL from SELL where SellDate >= ",
                                bound(param::kPeriodBegin), " and SellDate < ", bound(param::kPeriodDayAfter), ")")},
                       "IDSELL", "CITYCODE", "-"};

// The first sale of the number: the lowest key, so the choice never depends
// on the server's row order.
const RowLookup kSaleDate{"SaleDate", "NUMBER",
                          {"Select BSONUMBER, SellDate From Sell", "Where IDOPERATIONTYPE = 1",
                           "and BSONumber in ", SqlLine::keyList(), "Order by IDSELL"},
                          "BSONUMBER", "SELLDATE", ""};

}  // namespace lookup

namespace {

// Keys per lookup query: well below the server's limit on a list of values.
constexpr size_t kKeysPerQuery = 500;

// The values of one lookup by key text.
using LookupValues = std::unordered_map<std::string, db::Value>;

bool hasKeyList(const std::vector<SqlLine>& lines) {
    for (const SqlLine& line : lines)
        if (line.isKeyList()) return true;
    return false;
}

void collect(LookupValues& values, const RowLookup& lookup, db::Query& query) {
    CurrentRow row(query);
    for (query.first(); !query.eof(); query.next()) {
        std::string key = row.text(lookup.resultKey);
        db::Value value = row.value(lookup.resultValue);
        auto [it, added] = values.try_emplace(key, lookup.joint.empty() ? value : db::Value(value.toString()));
        if (!added && !lookup.joint.empty())
            it->second = db::Value(it->second.text() + lookup.joint + value.toString());
    }
}

// Runs the lookup for the distinct keys of the rows, in batches.
LookupValues readLookup(const RowLookup& lookup, const db::Dataset& rows, ReportRun& run) {
    LookupValues values;
    auto runQuery = [&](const std::vector<db::Value>& keys) {
        db::Query query(&run.transaction());
        addLines(query.sql(), lookup.lines, run.params(), keys);
        query.open();
        collect(values, lookup, query);
    };
    if (!hasKeyList(lookup.lines)) {
        runQuery({});
        return values;
    }
    const db::Field& keyField = rows.fieldByName(lookup.keyField);
    std::unordered_set<std::string> seen;
    std::vector<db::Value> batch;
    for (size_t i = 0; i < rows.rowCount(); ++i) {
        db::Value key = rows.valueAt(i, keyField);
        if (key.isNull() || !seen.insert(key.toString()).second) continue;
        batch.push_back(std::move(key));
        if (batch.size() == kKeysPerQuery) {
            runQuery(batch);
            batch.clear();
        }
    }
    if (!batch.empty()) runQuery(batch);
    return values;
}

class RowWriter {
public:
    RowWriter(const RegisterLayout& layout, const Params& params,
              const std::map<std::string, std::pair<const RowLookup*, LookupValues>>& lookups)
        : m_layout(layout), m_params(params), m_lookups(lookups) {}

    // Writes the row's cells at `sheetRow`; `written` gets each value written by column.
    void write(const ResultRow& row, std::int32_t sheetRow, std::map<int, double>* written) const {
        for (const RegisterColumn& column : m_layout.columns) {
            if (!column.when.holds(m_params)) continue;
            if (!column.nullGate.empty() && row.isNull(column.nullGate)) continue;
            std::optional<workbook::CellValue> value = cellValue(column, row);
            if (!value) continue;
            Uopenoffice::SetCellStrValue(sheetRow, column.column, *value);
            if (written) (*written)[column.column] = numberOf(*value);
        }
    }

private:
    static double numberOf(const workbook::CellValue& v) {
        switch (v.kind()) {
        case workbook::CellValue::Kind::Int32: return v.int32();
        case workbook::CellValue::Kind::Double: return v.number();
        case workbook::CellValue::Kind::Currency: return v.currency().toDouble();
        default: return 0.0;
        }
    }

    static const std::string& first(const RegisterColumn& column) {
        if (column.fields.empty())
            throw std::logic_error("Столбец " + std::to_string(column.column) + " реестра без поля");
        return column.fields.front();
    }

    std::optional<workbook::CellValue> cellValue(const RegisterColumn& column, const ResultRow& row) const {
        switch (column.rule) {
        case RowRule::AsRead: return asReadCell(row.value(first(column)));
        case RowRule::Text: return workbook::CellValue(row.text(first(column)));
        case RowRule::Sum: return numberCell(row.sum(column.fields), column.kind);
        case RowRule::WholeAmount: return money::wholeCell(money::truncatedAbsolute(row.sum(column.fields)));
        case RowRule::RoundedWhole: return money::wholeCell(money::roundedAbsolute(row.sum(column.fields)));
        case RowRule::Currency: return workbook::CellValue(money::currency(row.number(first(column))));
        case RowRule::Negated: return numberCell(-row.sum(column.fields), column.kind);
        case RowRule::TruncatedCommission:
            return numberCell(money::truncatedCommission(row.number(first(column))), column.kind);
        case RowRule::Label: return label(column, row);
        case RowRule::Lookup: return lookedUp(column, row);
        case RowRule::Custom:
            if (!column.custom) throw std::logic_error("Столбец реестра без правила");
            return column.custom(row);
        }
        return std::nullopt;
    }

    static std::optional<workbook::CellValue> label(const RegisterColumn& column, const ResultRow& row) {
        if (!column.labels) throw std::logic_error("Столбец реестра без таблицы надписей");
        db::Value pay = row.value("IDPAYTYPE");
        std::optional<std::string> text =
            findLabel(*column.labels, static_cast<int>(row.value("IDOPERATIONTYPE").toInt64()),
                      pay.isNull() ? std::nullopt : std::optional<int>(static_cast<int>(pay.toInt64())));
        if (!text) return std::nullopt;
        return workbook::CellValue(*text);
    }

    std::optional<workbook::CellValue> lookedUp(const RegisterColumn& column, const ResultRow& row) const {
        auto it = m_lookups.find(first(column));
        if (it == m_lookups.end()) throw std::out_of_range("Реестр не читает " + first(column));
        const auto& [lookup, values] = it->second;
        auto found = values.find(row.text(lookup->keyField));
        if (found == values.end())
            return lookup->joint.empty() ? std::nullopt : std::optional(workbook::CellValue(std::string()));
        return asReadCell(found->second);
    }

    const RegisterLayout& m_layout;
    const Params& m_params;
    const std::map<std::string, std::pair<const RowLookup*, LookupValues>>& m_lookups;
};

void writeLabelRow(const RegisterLayout& layout, const RegisterSection& section) {
    Uopenoffice::InsertRow();
    Uopenoffice::SetCellStrValue(layout.dataRow, section.labelColumn, section.label);
}

void insertRows(const RegisterLayout& layout, const db::Dataset& rows, const RowWriter& writer) {
    HeldRow row(rows);
    // The rows go in at R whatever cell the template was saved with.
    mvExcel::ChangeCell(layout.dataRow, 1);
    auto writeRecord = [&](std::size_t index, std::int32_t at) {
        row.moveTo(index);
        writer.write(row, at, nullptr);
    };
    if (layout.numbered) {
        report::fillRegister(layout.dataRow, rows.rowCount(), writeRecord);
        return;
    }
    for (std::size_t n = rows.rowCount(); n > 0; --n) {
        Uopenoffice::InsertRow();
        writeRecord(n - 1, layout.dataRow);
    }
}

void writeTotals(const Totals& totals, std::int32_t totalsRow, std::size_t count,
                 const std::map<int, double>& sums, const ReportRun& run) {
    Uopenoffice::SetCellStrValue(totalsRow, totals.labelColumn, totals.label);
    for (int column : totals.columns) {
        auto it = sums.find(column);
        Uopenoffice::SetCellStrValue(totalsRow, column, numberCell(it == sums.end() ? 0.0 : it->second, totals.kind));
    }
    for (int offset : totals.countRowOffsets)
        Uopenoffice::SetCellStrValue(totalsRow + offset, totals.countColumn, money::wholeCell(static_cast<std::int64_t>(count)));
    for (const HeaderCell& cell : totals.below)
        if (cell.when.holds(run.params()))
            Uopenoffice::SetCellStrValue(totalsRow + cell.row, cell.column,
                                         headerText(cell.text, run.params(), run.period()));
}

void writeForward(const RegisterLayout& layout, const db::Dataset& rows, const RowWriter& writer,
                  const ReportRun& run) {
    HeldRow row(rows);
    std::map<int, double> sums;
    std::map<int, double> written;
    for (std::size_t i = 0; i < rows.rowCount(); ++i) {
        auto at = static_cast<std::int32_t>(layout.dataRow + static_cast<std::int64_t>(i));
        row.moveTo(i);
        if (layout.numbered) Uopenoffice::SetCellStrValue(at, 1, money::wholeCell(static_cast<std::int64_t>(i + 1)));
        written.clear();
        writer.write(row, at, &written);
        for (const auto& [column, value] : written) sums[column] += value;
    }
    if (layout.totals)
        writeTotals(*layout.totals, static_cast<std::int32_t>(layout.dataRow + static_cast<std::int64_t>(rows.rowCount())),
                    rows.rowCount(), sums, run);
}

void fillSection(const RegisterLayout& layout, const RegisterSection& section, ReportRun& run) {
    db::Query query(&run.transaction());
    addLines(query.sql(), section.lines, run.params());
    query.open();
    query.last();  // every row held, as the row loop needs them
    std::map<std::string, std::pair<const RowLookup*, LookupValues>> lookups;
    for (const RowLookup& lookup : layout.lookups)
        lookups[lookup.name] = {&lookup, readLookup(lookup, query, run)};
    RowWriter writer(layout, run.params(), lookups);
    if (layout.fill == Fill::Forward) {
        writeForward(layout, query, writer, run);
        return;
    }
    insertRows(layout, query, writer);
    if (!section.label.empty()) writeLabelRow(layout, section);
}

}  // namespace

void fillRegister(const RegisterLayout& layout, ReportRun& run) {
    if (layout.fill == Fill::Forward && layout.sections.size() > 1)
        throw std::logic_error("Реестр без вставки строк пишет один раздел");
    Accumulators accumulators;
    writeHeader(layout.header, run);
    runBlocks(layout.blocks, run, accumulators);
    for (const RegisterSection& section : layout.sections) fillSection(layout, section, run);
}

ReportJob registerJob(RegisterLayout layout) {
    std::string name = layout.templateName;
    return ReportJob{std::move(name), [layout = std::move(layout)](ReportRun& run) { fillRegister(layout, run); }};
}

}  // namespace reports
