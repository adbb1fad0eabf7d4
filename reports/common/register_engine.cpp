#include "reports/common/register_engine.h"

#include <climits>
#include <cstdint>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/query.h"
#include "reports/common/money.h"
#include "spreadsheet/report.h"

namespace reports {

namespace lookup {

// The routes of every sale of the period in one statement: the sales by
// their date index, each sale's points by its key. The cities are read once
// and each sale's points put in order in memory: joining the city on every
// point and ordering on the server cost as much as reading the points.
// The register's rows are coupons of those sales.
const RowLookup kRoute{"Route", "IDSELL",
                       {"Select t.IDSELL, t.IDTRACE, t.CITYFROM From SELL s",
                        "join TRACE t on t.IDSELL = s.IDSELL",
                        SqlLine("Where s.SellDate >= ", bound(param::kPeriodBegin), " and s.SellDate < ",
                                bound(param::kPeriodDayAfter))},
                       "IDSELL", "CITYFROM", "-", false, "IDTRACE",
                       LookupDirectory{{"Select IDCITY, CITYCODE From CITY"}, "IDCITY", "CITYCODE"}};

RowLookup routeOf(std::vector<SqlLine> sales) {
    RowLookup route = kRoute;  // its lines end with the sales' condition
    for (SqlLine& line : sales) route.lines.push_back(std::move(line));
    return route;
}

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

// A directory's values by key text.
using Directory = std::unordered_map<std::string, db::Value>;

Directory readDirectory(const LookupDirectory& directory, ReportRun& run) {
    Directory values;
    auto statement = run.openCursor(directory.lines);
    CursorRow row(*statement);
    while (statement->fetch()) {
        db::Value key = row.value(directory.key);
        if (!key.isNull()) values.try_emplace(key.toString(), row.value(directory.value));
    }
    return values;
}

// The values of each run of one key joined before the key is stored, so a
// query ordered by its key costs one map entry per key.
class Joiner {
public:
    Joiner(LookupValues& values, const std::string& joint) : m_values(values), m_joint(joint) {}
    ~Joiner() { store(); }
    Joiner(const Joiner&) = delete;
    Joiner& operator=(const Joiner&) = delete;

    void add(std::string key, const std::string& value) {
        if (m_pending && key == m_key) {
            m_joined += m_joint;
            m_joined += value;
            return;
        }
        store();
        m_key = std::move(key);
        m_joined = value;
        m_pending = true;
    }

private:
    void store() {
        if (!m_pending) return;
        auto [it, added] = m_values.try_emplace(m_key, db::Value(m_joined));
        if (!added) it->second = db::Value(it->second.text() + m_joint + m_joined);
        m_pending = false;
    }

    LookupValues& m_values;
    const std::string& m_joint;
    std::string m_key;
    std::string m_joined;
    bool m_pending = false;
};

// One value of a lookup keyed and placed for joining in the order of its field.
struct Placed {
    std::string key;
    std::int64_t order = 0;
    std::string value;
};

// Joins the values of each key in their order; false when a key had values already.
bool joinPlaced(LookupValues& values, std::vector<Placed>& placed, const std::string& joint) {
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
    bool fresh = true;
    for (std::size_t from = 0; from < placed.size();) {
        std::string joined = placed[from].value;
        std::size_t to = from + 1;
        for (; to < placed.size() && placed[to].key == placed[from].key; ++to) joined += joint + placed[to].value;
        fresh = values.try_emplace(std::move(placed[from].key), db::Value(std::move(joined))).second && fresh;
        from = to;
    }
    placed.clear();
    return fresh;
}

// The statement's rows into `values`. With an order field the rows of one
// key are ordered and joined as each key's run ends, as a join reading a
// sale's points one after another brings them; false, the values left
// unfinished, when a key's rows come apart. `whole` holds every row and
// orders them all at the end instead.
bool collect(LookupValues& values, const RowLookup& lookup, const Directory* directory, db::Statement& statement,
             bool whole) {
    db::FetchAhead rows(statement);
    const FetchedRow row(statement, rows);
    auto valueOf = [&]() -> db::Value {
        db::Value value = row.value(lookup.resultValue);
        if (!directory || value.isNull()) return value;
        auto it = directory->find(value.toString());
        return it == directory->end() ? db::Value() : it->second;
    };
    if (lookup.joint.empty()) {
        while (rows.next()) values.try_emplace(row.text(lookup.resultKey), valueOf());
        return true;
    }
    if (lookup.orderField.empty()) {
        Joiner joiner(values, lookup.joint);
        while (rows.next()) joiner.add(row.text(lookup.resultKey), valueOf().toString());
        return true;
    }
    std::vector<Placed> placed;
    while (rows.next()) {
        std::string key = row.text(lookup.resultKey);
        if (!whole && !placed.empty() && key != placed.front().key && !joinPlaced(values, placed, lookup.joint))
            return false;
        db::Value order = row.value(lookup.orderField);
        placed.push_back({std::move(key), order.isNull() ? INT64_MIN : order.toInt64(), valueOf().toString()});
    }
    return joinPlaced(values, placed, lookup.joint) || whole;
}

// Records one at a time in their order: a cursor's rows as they come, or a
// held selection's.
class Records {
public:
    virtual ~Records() = default;
    // Moves to the next record; false after the last.
    virtual bool next() = 0;
    virtual const ResultRow& row() const = 0;
};

class CursorRecords final : public Records {
public:
    explicit CursorRecords(std::unique_ptr<db::Statement> statement)
        : m_statement(std::move(statement)), m_rows(*m_statement), m_row(*m_statement, m_rows) {}
    bool next() override { return m_rows.next(); }
    const ResultRow& row() const override { return m_row; }

private:
    std::unique_ptr<db::Statement> m_statement;
    db::FetchAhead m_rows;
    FetchedRow m_row;
};

class HeldRecords final : public Records {
public:
    explicit HeldRecords(const db::Dataset& rows) : m_rows(rows), m_row(rows) {}
    bool next() override {
        if (m_next == m_rows.rowCount()) return false;
        m_row.moveTo(m_next++);
        return true;
    }
    const ResultRow& row() const override { return m_row; }

private:
    const db::Dataset& m_rows;
    HeldRow m_row;
    std::size_t m_next = 0;
};

// Every lookup a register names, by name.
using Lookups = std::map<std::string, std::pair<const RowLookup*, LookupValues>>;

// Runs the lookup once, or for `keys` in batches when it takes a key list.
// An ordered lookup whose statement brings a key's rows apart is read again,
// every row held and ordered.
LookupValues readLookup(const RowLookup& lookup, const std::vector<db::Value>& keys, const Directory* directory,
                        ReportRun& run) {
    auto read = [&](bool whole, LookupValues& values) {
        auto runQuery = [&](const std::vector<db::Value>& batch) {
            auto statement = run.openCursor(lookup.lines, batch);
            return collect(values, lookup, directory, *statement, whole);
        };
        if (!hasKeyList(lookup.lines)) return runQuery({});
        for (std::size_t from = 0; from < keys.size(); from += kKeysPerList) {
            const std::size_t to = std::min(keys.size(), from + kKeysPerList);
            if (!runQuery(std::vector<db::Value>(keys.begin() + static_cast<std::ptrdiff_t>(from),
                                                 keys.begin() + static_cast<std::ptrdiff_t>(to))))
                return false;
        }
        return true;
    };
    LookupValues values;
    if (read(false, values)) return values;
    values.clear();
    read(true, values);
    return values;
}

std::optional<Directory> directoryOf(const RowLookup& lookup, ReportRun& run) {
    return lookup.directory ? std::optional(readDirectory(*lookup.directory, run)) : std::nullopt;
}

LookupValues readLookup(const RowLookup& lookup, const std::vector<db::Value>& keys, ReportRun& run) {
    const std::optional<Directory> directory = directoryOf(lookup, run);
    return readLookup(lookup, keys, directory ? &*directory : nullptr, run);
}

// The lookups whose lines select their rows themselves (the period's sales),
// read once for the whole register, whatever its sections.
Lookups readWholeLookups(const RegisterLayout& layout, ReportRun& run) {
    Lookups lookups;
    for (const RowLookup& lookup : layout.lookups)
        if (!hasKeyList(lookup.lines)) lookups[lookup.name] = {&lookup, readLookup(lookup, {}, run)};
    return lookups;
}

// A section's records read once, with the lookups keyed by them sought on
// the way, in place of an earlier section's: records are held until the
// keys they bring fill a key list (or enough of them wait), the lists are
// sought, and the held records are given out in their order.
class KeyedRecords final : public Records {
public:
    KeyedRecords(std::unique_ptr<db::Statement> statement, std::vector<const RowLookup*> keyed, ReportRun& run,
                 Lookups& lookups)
        : m_statement(std::move(statement)), m_rows(*m_statement), m_row(*m_statement, m_rows),
          m_held(m_rows, m_row), m_run(run) {
        for (const RowLookup* lookup : keyed)
            m_keyed.push_back({lookup, directoryOf(*lookup, run), &(lookups[lookup->name] = {lookup, {}}).second});
    }
    bool next() override {
        if (m_held.size() == 0 || ++m_given == m_held.size()) {
            m_held.clear();
            m_given = 0;
            if (!holdNext()) return false;
        }
        m_held.moveTo(m_given);
        return true;
    }
    const ResultRow& row() const override { return m_held; }

private:
    // Held records past this many bytes are given out with the keys they
    // brought so far: rows repeating keys still waiting stay few.
    static constexpr std::size_t kHeldBytes = 4 * 1024 * 1024;

    struct Keyed {
        const RowLookup* lookup;
        std::optional<Directory> directory;
        LookupValues* values;
        std::unordered_set<std::string> seen;
        std::vector<db::Value> batch;  // keys not yet sought
    };

    // Holds the next records until their keys are sought; false when the
    // cursor had none left.
    bool holdNext() {
        while (m_rows.next()) {
            m_held.add();
            bool full = m_held.bytes() >= kHeldBytes;
            bool waiting = false;
            for (Keyed& keyed : m_keyed) {
                db::Value key = m_row.value(keyed.lookup->keyField);
                if (!key.isNull() && keyed.seen.insert(key.toString()).second) keyed.batch.push_back(std::move(key));
                full = full || keyed.batch.size() == kKeysPerList;
                waiting = waiting || !keyed.batch.empty();
            }
            if (full || !waiting) break;
        }
        for (Keyed& keyed : m_keyed) {
            if (keyed.batch.empty()) continue;
            LookupValues found =
                readLookup(*keyed.lookup, keyed.batch, keyed.directory ? &*keyed.directory : nullptr, m_run);
            keyed.values->merge(found);
            keyed.batch.clear();
        }
        return m_held.size() > 0;
    }

    std::unique_ptr<db::Statement> m_statement;
    db::FetchAhead m_rows;
    FetchedRow m_row;
    PackedRows m_held;
    std::size_t m_given = 0;
    ReportRun& m_run;
    std::vector<Keyed> m_keyed;
};

// The records of a section; with keyed lookups, those sought as they are read.
std::unique_ptr<Records> sectionRecords(const RegisterLayout& layout, const std::vector<SqlLine>& lines,
                                        ReportRun& run, Lookups& lookups) {
    std::vector<const RowLookup*> keyed;
    for (const RowLookup& lookup : layout.lookups)
        if (hasKeyList(lookup.lines)) keyed.push_back(&lookup);
    if (keyed.empty()) return std::make_unique<CursorRecords>(run.openCursor(lines));
    return std::make_unique<KeyedRecords>(run.openCursor(lines), std::move(keyed), run, lookups);
}

class RowWriter {
public:
    RowWriter(const RegisterLayout& layout, const Params& params,
              const Lookups& lookups, workbook::Workbook& book)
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
    const Lookups& m_lookups;
    workbook::Workbook& m_book;
};

// The row a section's records go in at.
std::int32_t dataRowOf(const RegisterLayout& layout, const RegisterSection* section) {
    return section && section->dataRow > 0 ? section->dataRow : layout.dataRow;
}

std::int32_t sheetRow(std::int64_t row) {
    if (row > INT32_MAX) throw std::out_of_range("Реестр не помещается на лист");
    return static_cast<std::int32_t>(row);
}

// InsertAtDataRow: each record read gets a row inserted under the last one
// (at R with lastRecordOnTop), so the rows go in one below the other and the
// workbook streams each finished one out of memory. Heading rows go in
// before the first record of each further run and one after the last; the
// first run's name is written above R at the end, and so is the count,
// where the rows inserted have moved its cell.
// `dataRow` is where the section's data row stands now; returns the rows inserted.
std::int64_t insertRecords(const RegisterLayout& layout, const RegisterSection* section, std::int32_t dataRow,
                           Records& records, const RowWriter& writer, workbook::Workbook& book) {
    if (layout.lastRecordOnTop && layout.numbered)
        throw std::logic_error("Реестр с последней строкой вверху не нумеруется");
    if (layout.lastRecordOnTop && layout.headings)
        throw std::logic_error("Реестр с последней строкой вверху без заголовков групп");
    std::int64_t inserted = 0;
    auto insertRow = [&] {
        const std::int32_t at = layout.lastRecordOnTop ? dataRow : sheetRow(dataRow + inserted);
        book.insertRows(at, 1);
        ++inserted;
        return at;
    };
    const InsertHeadings* headings = layout.headings ? &*layout.headings : nullptr;
    std::optional<std::string> firstName, runName;
    std::int64_t read = 0;
    while (records.next()) {
        ++read;
        const ResultRow& row = records.row();
        if (!holds(layout.rowFilter, row)) continue;
        if (headings) {
            std::string name = row.text(headings->field);
            if (!firstName) firstName = name;
            else if (name != *runName) book.setCell(insertRow(), headings->column, name);
            runName = std::move(name);
        }
        const std::int32_t at = insertRow();
        if (layout.numbered) book.setCell(at, 1, money::wholeCell(read));
        writer.write(row, at, nullptr);
    }
    if (headings) {
        if (runName && !runName->empty()) book.setCell(insertRow(), headings->column, std::string());
        book.setCell(headings->first.first, headings->first.second, firstName.value_or(std::string()));
    }
    if (section && !section->label.empty()) {
        book.insertRows(dataRow, 1);
        ++inserted;
        book.setCell(dataRow, section->labelColumn, section->label);
    }
    if (section && layout.countCell) {
        const auto [row, column] = *layout.countCell;
        book.setCell(row >= dataRow ? sheetRow(row + inserted) : row, column, money::wholeCell(read));
    }
    return inserted;
}

// What a forward register carries from section to section.
struct ForwardState {
    std::int64_t at = 0;
    std::int64_t number = 1;
    std::map<int, double> sums;          // of what the rows wrote, by column
    std::map<int, std::int64_t> counts;  // records by the totals row's count column
    std::map<int, double> fieldSums;     // Totals::fieldSums, by column
    std::map<std::size_t, double> running;  // Totals::running, by index
    std::int64_t records = 0;
};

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

// The totals' cells go in from the top down: the rows above them streamed,
// a cell written back into one would read them all back.
void writeTotals(const Totals& totals, const ForwardState& state, ReportRun& run, workbook::Workbook& book) {
    std::vector<report::CellWrite> cells;
    auto add = [&](std::int64_t row, int column, workbook::CellValue value) {
        cells.push_back({sheetRow(row), column, std::move(value)});
    };
    const std::int64_t totalsRow = state.at;
    add(totalsRow, totals.labelColumn, totals.label);
    for (int column : totals.columns) {
        auto it = state.sums.find(column);
        add(totalsRow, column, numberCell(it == state.sums.end() ? 0.0 : it->second, totals.kind));
    }
    for (const auto& [column, count] : state.counts) add(totalsRow, column, money::wholeCell(count));
    for (const FieldSum& sum : totals.fieldSums) {
        auto it = state.fieldSums.find(sum.column);
        add(totalsRow, sum.column, numberCell(it == state.fieldSums.end() ? 0.0 : it->second, totals.kind));
    }
    for (std::size_t i = 0; i < totals.running.size(); ++i) {
        const RunningTotal& total = totals.running[i];
        if (!total.when.holds(run.params())) continue;
        auto it = state.running.find(i);
        double value = it == state.running.end() ? 0.0 : it->second;
        switch (total.rule) {
        case RowRule::Sum: add(totalsRow, total.column, numberCell(value, total.kind)); break;
        case RowRule::WholeAmount: add(totalsRow, total.column, money::wholeCell(money::truncatedAbsolute(value))); break;
        default: throw std::logic_error("Итог реестра без правила суммы");
        }
    }
    for (const CountLine& line : totals.countLines) add(totalsRow + line.rowOffset, line.column, countText(line, run));
    for (int offset : totals.countRowOffsets) add(totalsRow + offset, totals.countColumn, money::wholeCell(state.records));
    for (const HeaderCell& cell : totals.below)
        if (cell.when.holds(run.params()))
            add(totalsRow + cell.row, cell.column, headerText(cell.text, run.params(), run.period()));
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
    report::writeCells(book, cells);
}

// Forward: writes the section's records from the state's row on, then its label row.
void writeForward(const RegisterLayout& layout, const RegisterSection* section, Records& records,
                  const RowWriter& writer, ForwardState& state, workbook::Workbook& book) {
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
    std::int64_t read = 0;
    for (; records.next(); ++read, ++state.at, ++state.number) {
        const ResultRow& row = records.row();
        if (groups) {
            std::string rowKey = row.text(groups->keyField).substr(0, groups->keyLength);
            if (read == 0 || rowKey != key) {
                if (read > 0) closeGroup();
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
    state.records += read;
    if (!section) return;
    if (section->countColumn > 0) state.counts[section->countColumn] += read;
    if (!section->label.empty()) book.setCell(sheetRow(state.at++), section->labelColumn, section->label);
}

// Inserted sections each standing above the ones before (a section of its
// own data row over an earlier one) are filled from the top down, so their
// rows go in one under the other; the sheet is the one their order gives.
std::vector<const RegisterSection*> fillOrder(const RegisterLayout& layout) {
    std::vector<const RegisterSection*> order;
    for (const RegisterSection& section : layout.sections) order.push_back(&section);
    bool eachAbove = layout.fill == Fill::InsertAtDataRow && order.size() > 1 && !layout.countCell && !layout.headings;
    for (std::size_t i = 1; eachAbove && i < order.size(); ++i)
        eachAbove = dataRowOf(layout, order[i]) < dataRowOf(layout, order[i - 1]);
    if (eachAbove) std::reverse(order.begin(), order.end());
    return order;
}

// What a fill carries from section to section.
struct Filling {
    ForwardState forward;
    bool topDown = false;            // the sections filled in reverse, each standing above the last
    std::int64_t insertedAbove = 0;  // then the rows they put above the next one's data row
};

// The records of a section (none: a window's held rows).
void fillSection(const RegisterLayout& layout, const RegisterSection* section, Records& records,
                 const RowWriter& writer, Filling& filling, workbook::Workbook& book) {
    if (layout.fill == Fill::Forward) {
        writeForward(layout, section, records, writer, filling.forward, book);
        return;
    }
    const std::int32_t dataRow = sheetRow(dataRowOf(layout, section) + filling.insertedAbove);
    const std::int64_t inserted = insertRecords(layout, section, dataRow, records, writer, book);
    if (filling.topDown) filling.insertedAbove += inserted;
}

}  // namespace

std::unordered_map<std::string, db::Value> readWholeLookup(const RowLookup& lookup, ReportRun& run) {
    return readLookup(lookup, {}, run);
}

void fillRegister(const RegisterLayout& layout, ReportRun& run, workbook::Workbook& book) {
    Accumulators accumulators;
    writeHeader(layout.header, run, book);
    runBlocks(layout.blocks, run, accumulators, book);
    const std::vector<const RegisterSection*> order = fillOrder(layout);
    Filling filling;
    filling.forward.at = layout.dataRow;
    filling.topDown = !order.empty() && order.front() != &layout.sections.front();
    Lookups lookups;
    if (!order.empty()) lookups = readWholeLookups(layout, run);
    for (const RegisterSection* section : order) {
        std::unique_ptr<Records> records = sectionRecords(layout, section->lines, run, lookups);
        RowWriter writer(layout, run.params(), lookups, book);
        fillSection(layout, section, *records, writer, filling, book);
    }
    // The rows went in at each section's row whatever cell the template was saved with.
    if (layout.fill == Fill::InsertAtDataRow && !order.empty())
        book.selectCell(dataRowOf(layout, &layout.sections.back()), 1);
    if (layout.fill == Fill::Forward && layout.totals) writeTotals(*layout.totals, filling.forward, run, book);
}

void fillRegisterRows(const RegisterLayout& layout, const db::Dataset& rows, ReportRun& run, workbook::Workbook& book) {
    writeHeader(layout.header, run, book);
    const Lookups none;
    RowWriter writer(layout, run.params(), none, book);
    HeldRecords records(rows);
    Filling filling;
    filling.forward.at = layout.dataRow;
    fillSection(layout, nullptr, records, writer, filling, book);
    if (layout.fill == Fill::InsertAtDataRow) book.selectCell(layout.dataRow, 1);
    if (layout.fill == Fill::Forward && layout.totals) writeTotals(*layout.totals, filling.forward, run, book);
}

ReportJob registerJob(RegisterLayout layout) {
    std::string name = layout.templateName;
    return ReportJob{std::move(name), [layout = std::move(layout)](ReportRun& run, workbook::Workbook& book) {
                         fillRegister(layout, run, book);
                     }};
}

}  // namespace reports
