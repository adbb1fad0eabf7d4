#include "reports/common/register_engine.h"

#include <climits>
#include <cstdint>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/query.h"
#include "reports/common/money.h"
#include "spreadsheet/report.h"

namespace reports {

namespace lookup {

// The routes of every sale of the period in one statement: the sales by
// their date index, each sale's points by its key, ordered by sale and point
// so the points of one sale come together and the codes are joined in one pass.
// The register's rows are coupons of those sales.
const RowLookup kRoute{"Route", "IDSELL",
                       {"Select t.IDSELL, ct.CITYCODE From SELL s",
                        "join TRACE t on t.IDSELL = s.IDSELL",
                        "left join CITY ct on ct.IDCITY = t.CITYFROM",
                        SqlLine("Where s.SellDate >= ", bound(param::kPeriodBegin), " and s.SellDate < ",
                                bound(param::kPeriodDayAfter)),
                        "Order by t.IDSELL, t.IDTRACE"},
                       "IDSELL", "CITYCODE", "-"};

// The first sale of the number: the lowest key, so the choice never depends
// on the server's row order. The sales are found by their numbers alone: the
// operation's index, or walking the key's for the order, would read every
// sale for each batch.
const RowLookup kSaleDate{"SaleDate", "NUMBER",
                          {"Select BSONUMBER, SellDate From Sell", "Where IDOPERATIONTYPE + 0 = 1",
                           "and BSONumber in ", SqlLine::keyList(), "Order by IDSELL + 0"},
                          "BSONUMBER", "SELLDATE", ""};

const RowLookup kAirlineName{"AirlineName", "AIRCOMPANYCODE",
                             {"Select AIRCOMPANYCODE, AIRCOMPANYNAME From AirCompany", "Order by IDAIRCOMPANY"},
                             "AIRCOMPANYCODE", "AIRCOMPANYNAME", "", true};

const RowLookup kAirlineBlankName{"AirlineBlankName", "AIRCOMPANYCODE",
                                  {"Select a.AIRCOMPANYCODE, b.BSONAME From BSO b",
                                   "inner join AirCompany a on b.IDAIR = a.IDAIRCOMPANY", "Order by b.IDBSO"},
                                  "AIRCOMPANYCODE", "BSONAME", "", true};

}  // namespace lookup

namespace {

// The values of one lookup by key text.
using LookupValues = std::unordered_map<std::string, db::Value>;

bool hasKeyList(const std::vector<SqlLine>& lines) {
    for (const SqlLine& line : lines)
        if (line.isKeyList()) return true;
    return false;
}

// Rows of one key that come together are joined before the key is stored,
// so a query ordered by its key costs one map entry per key.
void collect(LookupValues& values, const RowLookup& lookup, db::Query& query) {
    CurrentRow row(query);
    std::string key;
    std::string joined;
    bool pending = false;
    auto store = [&] {
        auto [it, added] = values.try_emplace(key, db::Value(joined));
        if (!added) it->second = db::Value(it->second.text() + lookup.joint + joined);
    };
    for (query.first(); !query.eof(); query.next()) {
        std::string rowKey = row.text(lookup.resultKey);
        db::Value value = row.value(lookup.resultValue);
        if (lookup.joint.empty()) {
            values.try_emplace(std::move(rowKey), std::move(value));
            continue;
        }
        if (pending && rowKey == key) {
            joined += lookup.joint;
            joined += value.toString();
            continue;
        }
        if (pending) store();
        key = std::move(rowKey);
        joined = value.toString();
        pending = true;
    }
    if (pending) store();
}

// Runs the lookup for the distinct keys of the rows, in batches (`rows` is
// read only for a lookup with a key list).
LookupValues readLookup(const RowLookup& lookup, const db::Dataset* rows, ReportRun& run) {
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
    if (!rows) throw std::logic_error("Поиск по ключам строк реестра без строк");
    const db::Field& keyField = rows->fieldByName(lookup.keyField);
    std::unordered_set<std::string> seen;
    std::vector<db::Value> batch;
    for (size_t i = 0; i < rows->rowCount(); ++i) {
        db::Value key = rows->valueAt(i, keyField);
        if (key.isNull() || !seen.insert(key.toString()).second) continue;
        batch.push_back(std::move(key));
        if (batch.size() == kKeysPerList) {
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
              const std::map<std::string, std::pair<const RowLookup*, LookupValues>>& lookups,
              workbook::Workbook& book)
        : m_layout(layout), m_params(params), m_lookups(lookups), m_book(book) {}

    // Writes the row's cells at `sheetRow`; `written` gets each value written by column.
    void write(const ResultRow& row, std::int32_t sheetRow, std::map<int, double>* written) const {
        for (const RegisterColumn& column : m_layout.columns) {
            if (!column.when.holds(m_params)) continue;
            if (!column.nullGate.empty() && row.isNull(column.nullGate)) continue;
            if (!holds(column.onlyIf, row)) continue;
            std::optional<workbook::CellValue> value = cellValue(column, row);
            if (!value) continue;
            m_book.setCell(sheetRow, column.column, *value);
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
        case RowRule::FirstText:
            for (const std::string& field : column.fields)
                if (!row.isNull(field)) return workbook::CellValue(row.text(field));
            return workbook::CellValue(std::string());
        case RowRule::JoinedText: {
            std::string text;
            for (const std::string& field : column.fields) text += row.text(field);
            return workbook::CellValue(std::move(text));
        }
        case RowRule::SeriesOrPrefix: {
            if (column.fields.size() != 2)
                throw std::logic_error("Столбец " + std::to_string(column.column) + " реестра без двух полей");
            db::Value series = row.value(column.fields[0]);
            if (!series.isNull()) return asReadCell(series);
            return workbook::CellValue(prefix(row.text(column.fields[1]), 2));
        }
        case RowRule::WholeAmounts: {
            std::int64_t sum = 0;
            for (const std::string& field : column.fields) sum += money::truncatedAbsolute(row.number(field));
            return money::wholeCell(sum);
        }
        case RowRule::TruncatedHundredths:
            return numberCell(money::truncatedCommission(row.sum(column.fields)), column.kind);
        case RowRule::Label: return label(column, row);
        case RowRule::LabelOrPayKind: {
            std::optional<workbook::CellValue> text = label(column, row);
            if (text) return text;
            db::Value pay = row.value(payKindField(column));
            return money::wholeCell(pay.isNull() ? 0 : pay.toInt64());
        }
        case RowRule::Lookup: return lookedUp(column, row);
        case RowRule::LookupSlice: return slice(column, row);
        case RowRule::Param: return workbook::CellValue(m_params.text(first(column)));
        case RowRule::LookupNumber: {
            std::optional<workbook::CellValue> value = lookedUp(column, row);
            return numberCell(value ? numberOf(*value) : 0.0, column.kind);
        }
        case RowRule::LookupPart: return lookedUpPart(column, row);
        case RowRule::LookupPlusSum: {
            std::optional<workbook::CellValue> value = lookedUp(column, row);
            std::vector<std::string> rest(column.fields.begin() + 1, column.fields.end());
            return numberCell((value ? numberOf(*value) : 0.0) + row.sum(rest), column.kind);
        }
        case RowRule::Custom:
            if (!column.custom) throw std::logic_error("Столбец реестра без правила");
            return column.custom(row);
        }
        return std::nullopt;
    }

    // The first `count` characters of a text (UTF-8), all of a shorter one.
    static std::string prefix(const std::string& text, std::size_t count) {
        std::size_t at = 0;
        for (std::size_t n = 0; n < count && at < text.size(); ++n) {
            ++at;
            while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
        }
        return text.substr(0, at);
    }

    static const std::string& payKindField(const RegisterColumn& column) {
        static const std::string kPayType = "IDPAYTYPE";
        return column.fields.empty() ? kPayType : column.fields.front();
    }

    static std::optional<workbook::CellValue> label(const RegisterColumn& column, const ResultRow& row) {
        if (!column.labels) throw std::logic_error("Столбец реестра без таблицы надписей");
        db::Value pay = row.value(payKindField(column));
        std::optional<std::string> text =
            findLabel(*column.labels, static_cast<int>(row.value("IDOPERATIONTYPE").toInt64()),
                      pay.isNull() ? std::nullopt : std::optional<int>(static_cast<int>(pay.toInt64())));
        if (!text) return std::nullopt;
        return workbook::CellValue(*text);
    }

    std::optional<workbook::CellValue> slice(const RegisterColumn& column, const ResultRow& row) const {
        if (column.fields.size() < 2)
            throw std::logic_error("Столбец " + std::to_string(column.column) + " реестра без номера места");
        std::optional<workbook::CellValue> value = lookedUp(column, row);
        std::string text = value ? value->asText() : std::string();
        // Positions count characters, not bytes: a city code may be Cyrillic.
        std::vector<size_t> starts;
        for (size_t i = 0; i < text.size(); ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
        const TextSlice& s = column.slice;
        std::int64_t from = s.step * row.value(column.fields[1]).toInt64() + s.offset;  // NULL reads as 0
        auto count = static_cast<std::int64_t>(starts.size());
        if (row.isNull(column.fields[1]) || from < 1 || from > count || s.length <= 0)
            return workbook::CellValue(std::string());
        std::int64_t to = std::min<std::int64_t>(from - 1 + s.length, count);
        size_t begin = starts[static_cast<size_t>(from - 1)];
        size_t end = to == count ? text.size() : starts[static_cast<size_t>(to)];
        return workbook::CellValue(text.substr(begin, end - begin));
    }

    std::optional<workbook::CellValue> lookedUp(const RegisterColumn& column, const ResultRow& row) const {
        auto it = m_lookups.find(first(column));
        if (it == m_lookups.end()) throw std::out_of_range("Реестр не читает " + first(column));
        const auto& [lookup, values] = it->second;
        auto found = values.find(row.text(lookup->keyField));
        if (found == values.end())
            return lookup->joint.empty() && !lookup->emptyWhenMissing ? std::nullopt
                                                                       : std::optional(workbook::CellValue(std::string()));
        return asReadCell(found->second);
    }

    std::optional<workbook::CellValue> lookedUpPart(const RegisterColumn& column, const ResultRow& row) const {
        auto it = m_lookups.find(first(column));
        if (it == m_lookups.end()) throw std::out_of_range("Реестр не читает " + first(column));
        const auto& [lookup, values] = it->second;
        if (lookup->joint.empty()) throw std::logic_error("Части значения поиска без разделителя: " + lookup->name);
        auto found = values.find(row.text(lookup->keyField));
        if (found == values.end()) return std::nullopt;
        const std::string joined = found->second.toString();
        std::size_t from = 0;
        for (std::size_t n = 0; n < column.part; ++n) {
            from = joined.find(lookup->joint, from);
            if (from == std::string::npos) return std::nullopt;
            from += lookup->joint.size();
        }
        return workbook::CellValue(joined.substr(from, joined.find(lookup->joint, from) - from));
    }

    const RegisterLayout& m_layout;
    const Params& m_params;
    const std::map<std::string, std::pair<const RowLookup*, LookupValues>>& m_lookups;
    workbook::Workbook& m_book;
};

// The row a section's records go in at.
std::int32_t dataRowOf(const RegisterLayout& layout, const RegisterSection* section) {
    return section && section->dataRow > 0 ? section->dataRow : layout.dataRow;
}

void writeLabelRow(const RegisterLayout& layout, const RegisterSection& section, workbook::Workbook& book) {
    book.insertRowsAtSelection();
    book.setCell(dataRowOf(layout, &section), section.labelColumn, section.label);
}

void insertRows(const RegisterLayout& layout, const RegisterSection* section, const db::Dataset& rows,
                const RowWriter& writer, workbook::Workbook& book) {
    const std::int32_t dataRow = dataRowOf(layout, section);
    HeldRow row(rows);
    // The rows go in at R whatever cell the template was saved with.
    book.selectCell(dataRow, 1);
    auto writeRecord = [&](std::size_t index, std::int32_t at) {
        row.moveTo(index);
        writer.write(row, at, nullptr);
    };
    if (layout.lastRecordOnTop) {
        if (layout.numbered) throw std::logic_error("Реестр с последней строкой вверху не нумеруется");
        if (layout.headings) throw std::logic_error("Реестр с последней строкой вверху без заголовков групп");
        for (std::size_t i = 0; i < rows.rowCount(); ++i) {
            book.insertRowsAtSelection();
            writeRecord(i, dataRow);
        }
        return;
    }
    if (!layout.rowFilter.empty() || layout.headings) {
        // Walked from the last record up, each shown one inserted at R.
        const InsertHeadings* headings = layout.headings ? &*layout.headings : nullptr;
        std::string held;
        for (std::size_t n = rows.rowCount(); n > 0; --n) {
            row.moveTo(n - 1);
            if (!holds(layout.rowFilter, row)) continue;
            book.insertRowsAtSelection();
            if (headings) {
                std::string name = row.text(headings->field);
                if (name != held) {
                    book.setCell(dataRow, headings->column, held);
                    held = std::move(name);
                    book.insertRowsAtSelection();
                }
            }
            if (layout.numbered)
                book.setCell(dataRow, 1, money::wholeCell(static_cast<std::int64_t>(n)));
            writer.write(row, dataRow, nullptr);
        }
        if (headings) book.setCell(headings->first.first, headings->first.second, held);
        return;
    }
    if (layout.numbered) {
        report::fillRegister(book, dataRow, rows.rowCount(), writeRecord);
        return;
    }
    for (std::size_t n = rows.rowCount(); n > 0; --n) {
        book.insertRowsAtSelection();
        writeRecord(n - 1, dataRow);
    }
}

// What a forward register carries from section to section.
struct ForwardState {
    std::int64_t at = 0;
    std::int64_t number = 1;
    std::map<int, double> sums;          // of what the rows wrote, by column
    std::map<int, std::int64_t> counts;  // records by the totals row's count column
    std::map<int, double> fieldSums;     // Totals::fieldSums, by column
    std::map<std::size_t, double> running;  // Totals::running, by index
    std::size_t records = 0;
};

std::int32_t sheetRow(std::int64_t row) {
    if (row > INT32_MAX) throw std::out_of_range("Реестр не помещается на лист");
    return static_cast<std::int32_t>(row);
}

std::string countText(const CountLine& line, ReportRun& run) {
    db::Query query(&run.transaction());
    addLines(query.sql(), line.lines, run.params());
    query.open();
    std::string count = query.eof() ? "0" : query.field(0).value().toString();
    std::string text;
    for (std::size_t i = 0; i < line.texts.size(); ++i) {
        if (i > 0) text += count;
        text += line.texts[i];
    }
    return text;
}

void writeTotals(const Totals& totals, const ForwardState& state, ReportRun& run, workbook::Workbook& book) {
    const std::int32_t totalsRow = sheetRow(state.at);
    book.setCell(totalsRow, totals.labelColumn, totals.label);
    for (int column : totals.columns) {
        auto it = state.sums.find(column);
        book.setCell(totalsRow, column, numberCell(it == state.sums.end() ? 0.0 : it->second, totals.kind));
    }
    for (const auto& [column, count] : state.counts) book.setCell(totalsRow, column, money::wholeCell(count));
    for (const FieldSum& sum : totals.fieldSums) {
        auto it = state.fieldSums.find(sum.column);
        book.setCell(totalsRow, sum.column,
                     numberCell(it == state.fieldSums.end() ? 0.0 : it->second, totals.kind));
    }
    for (std::size_t i = 0; i < totals.running.size(); ++i) {
        const RunningTotal& total = totals.running[i];
        if (!total.when.holds(run.params())) continue;
        auto it = state.running.find(i);
        double value = it == state.running.end() ? 0.0 : it->second;
        switch (total.rule) {
        case RowRule::Sum: book.setCell(totalsRow, total.column, numberCell(value, total.kind)); break;
        case RowRule::WholeAmount:
            book.setCell(totalsRow, total.column, money::wholeCell(money::truncatedAbsolute(value)));
            break;
        default: throw std::logic_error("Итог реестра без правила суммы");
        }
    }
    for (const CountLine& line : totals.countLines)
        book.setCell(sheetRow(state.at + line.rowOffset), line.column, countText(line, run));
    for (int offset : totals.countRowOffsets)
        book.setCell(sheetRow(state.at + offset), totals.countColumn,
                     money::wholeCell(static_cast<std::int64_t>(state.records)));
    for (const HeaderCell& cell : totals.below)
        if (cell.when.holds(run.params()))
            book.setCell(sheetRow(state.at + cell.row), cell.column, headerText(cell.text, run.params(), run.period()));
}

// Writes the section's records from the state's row on, then its label row.
void writeForward(const RegisterLayout& layout, const RegisterSection* section, const db::Dataset& rows,
                  const RowWriter& writer, ForwardState& state, workbook::Workbook& book) {
    HeldRow row(rows);
    std::map<int, double> written;
    const int numberColumn =
        section && section->numberColumn > 0 ? section->numberColumn : (layout.numbered ? 1 : 0);
    if (section && section->numberRestarts) state.number = 1;
    const ForwardGroups* groups = layout.groups ? &*layout.groups : nullptr;
    std::string key;
    std::int64_t inGroup = 0;
    auto closeGroup = [&] {
        const std::int32_t at = sheetRow(state.at++);
        book.setCell(at, groups->labelColumn, groups->label + key);
        book.setCell(at, groups->countColumn, money::wholeCell(inGroup));
        inGroup = 0;
    };
    for (std::size_t i = 0; i < rows.rowCount(); ++i, ++state.at, ++state.number) {
        row.moveTo(i);
        if (groups) {
            std::string rowKey = row.text(groups->keyField).substr(0, groups->keyLength);
            if (i == 0 || rowKey != key) {
                if (i > 0) closeGroup();
                key = std::move(rowKey);
                book.setCell(sheetRow(state.at), groups->keyColumn, key);
            }
            ++inGroup;
        }
        const std::int32_t at = sheetRow(state.at);
        if (numberColumn > 0) book.setCell(at, numberColumn, money::wholeCell(state.number));
        written.clear();
        writer.write(row, at, &written);
        for (const auto& [column, value] : written) state.sums[column] += value;
        if (layout.totals) {
            for (const FieldSum& sum : layout.totals->fieldSums) state.fieldSums[sum.column] += row.sum(sum.fields);
            for (std::size_t t = 0; t < layout.totals->running.size(); ++t)
                state.running[t] += row.sum(layout.totals->running[t].fields);
        }
    }
    if (groups) closeGroup();
    state.records += rows.rowCount();
    if (!section) return;
    if (section->countColumn > 0) state.counts[section->countColumn] += static_cast<std::int64_t>(rows.rowCount());
    if (!section->label.empty()) book.setCell(sheetRow(state.at++), section->labelColumn, section->label);
}

// A numbered register whose lookups take no keys from its rows needs no row
// twice: it reads them as they come, holding none, and the workbook streams
// each finished row out of memory.
bool readsAsItGoes(const RegisterLayout& layout) {
    if (layout.fill != Fill::InsertAtDataRow || !layout.numbered || layout.countCell || !layout.rowFilter.empty() ||
        layout.lastRecordOnTop || layout.headings)
        return false;
    for (const RowLookup& lookup : layout.lookups)
        if (hasKeyList(lookup.lines)) return false;
    return true;
}

void streamSection(const RegisterLayout& layout, const RegisterSection& section, ReportRun& run,
                   workbook::Workbook& book) {
    std::map<std::string, std::pair<const RowLookup*, LookupValues>> lookups;
    for (const RowLookup& lookup : layout.lookups) lookups[lookup.name] = {&lookup, readLookup(lookup, nullptr, run)};
    RowWriter writer(layout, run.params(), lookups, book);
    const std::unique_ptr<db::Statement> statement = run.openCursor(section.lines);
    CursorRow row(*statement);
    const std::int32_t dataRow = dataRowOf(layout, &section);
    book.selectCell(dataRow, 1);  // as the held rows go in
    report::fillRegisterAsRead(book, dataRow, [&] { return statement->fetch(); },
                               [&](std::size_t, std::int32_t at) { writer.write(row, at, nullptr); });
    if (!section.label.empty()) writeLabelRow(layout, section, book);
}

void fillSection(const RegisterLayout& layout, const RegisterSection& section, ReportRun& run,
                 ForwardState& forward, workbook::Workbook& book) {
    if (readsAsItGoes(layout)) {
        streamSection(layout, section, run, book);
        return;
    }
    db::Query query(&run.transaction());
    addLines(query.sql(), section.lines, run.params());
    query.open();
    query.last();  // every row held, as the row loop needs them
    std::map<std::string, std::pair<const RowLookup*, LookupValues>> lookups;
    for (const RowLookup& lookup : layout.lookups)
        lookups[lookup.name] = {&lookup, readLookup(lookup, &query, run)};
    RowWriter writer(layout, run.params(), lookups, book);
    if (layout.fill == Fill::Forward) {
        writeForward(layout, &section, query, writer, forward, book);
        return;
    }
    if (layout.countCell)
        book.setCell(layout.countCell->first, layout.countCell->second,
                     money::wholeCell(static_cast<std::int64_t>(query.rowCount())));
    insertRows(layout, &section, query, writer, book);
    if (!section.label.empty()) writeLabelRow(layout, section, book);
}

}  // namespace

void fillRegister(const RegisterLayout& layout, ReportRun& run, workbook::Workbook& book) {
    Accumulators accumulators;
    writeHeader(layout.header, run, book);
    runBlocks(layout.blocks, run, accumulators, book);
    ForwardState forward;
    forward.at = layout.dataRow;
    for (const RegisterSection& section : layout.sections) fillSection(layout, section, run, forward, book);
    if (layout.fill == Fill::Forward && layout.totals) writeTotals(*layout.totals, forward, run, book);
}

void fillRegisterRows(const RegisterLayout& layout, const db::Dataset& rows, ReportRun& run, workbook::Workbook& book) {
    writeHeader(layout.header, run, book);
    const std::map<std::string, std::pair<const RowLookup*, LookupValues>> none;
    RowWriter writer(layout, run.params(), none, book);
    if (layout.fill == Fill::Forward) {
        ForwardState forward;
        forward.at = layout.dataRow;
        writeForward(layout, nullptr, rows, writer, forward, book);
        if (layout.totals) writeTotals(*layout.totals, forward, run, book);
        return;
    }
    insertRows(layout, nullptr, rows, writer, book);
}

ReportJob registerJob(RegisterLayout layout) {
    std::string name = layout.templateName;
    return ReportJob{std::move(name), [layout = std::move(layout)](ReportRun& run, workbook::Workbook& book) {
                         fillRegister(layout, run, book);
                     }};
}

}  // namespace reports
