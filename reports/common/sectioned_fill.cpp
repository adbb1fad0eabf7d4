/*
 * Fills a sheet from a layout: the header first, then the sections one below another, by one of
 * two paths. When no active lookup takes keys from section rows, each section's cursor is read and
 * its rows are written as they arrive; otherwise the active sections' queries are run and held
 * first, so lookups can gather keys from them. Both paths feed one writer, which needs begin, then
 * the rows, then end, since it carries the sheet row, running number and sums between calls.
 * Lookup tables point at their key descriptions, which must stay in place until the last row is
 * written.
 */
#include "reports/common/sectioned_fill.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/db/query.h"
#include "reports/common/letter_engine.h"
#include "reports/common/money.h"
#include "reports/common/server_order.h"

namespace reports {

namespace {

// What a written cell adds to the sums. Text, dates and other kinds count as 0, so a totals column
// over such cells shows zero rather than failing.
double numberOf(const workbook::CellValue& v) {
    switch (v.kind()) {
    case workbook::CellValue::Kind::Int32: return v.int32();
    case workbook::CellValue::Kind::Double: return v.number();
    case workbook::CellValue::Kind::Currency: return v.currency().toDouble();
    default: return 0.0;
    }
}

// The field that the single-field rules read. An empty field list is a mistake in the layout, not
// in the data, hence logic_error.
const std::string& first(const FillColumn& column) {
    if (column.fields.empty())
        throw std::logic_error("Столбец " + std::to_string(column.column) + " отчета без поля");
    return column.fields.front();
}

// Works out one cell by the column's rule. An empty result means that nothing is written and
// nothing summed, so whatever the template has in that cell stays.
std::optional<workbook::CellValue> cellValue(const FillColumn& column, const FillRow& row) {
    switch (column.rule) {
    case CellRule::AsRead: {
        db::Value value = row.row().value(first(column));
        if (value.isNull()) return std::nullopt;
        return asReadCell(value);
    }
    case CellRule::Text: return workbook::CellValue(row.row().text(first(column)));
    case CellRule::Sum: {
        double sum = row.row().sum(column.fields);
        // The sign touches `fields` alone. With sign -1, fields adding up to -500 and unsigned
        // ones to 20, the cell gets 500 + 20 = 520; without signedFields it would get -480.
        if (column.signedFields) sum *= row.sign();
        return numberCell(sum + row.row().sum(column.unsignedFields), column.kind);
    }
    case CellRule::Label: {
        if (!column.labels) throw std::logic_error("Столбец отчета без таблицы надписей");
        std::optional<std::string> text = column.labels->find(row.row());
        if (!text) return std::nullopt;
        return workbook::CellValue(*text);
    }
    case CellRule::Lookup: {
        const std::vector<db::Value>* values = row.lookup(first(column));
        // Three cases leave the cell alone: no values for this row's key, a negative index, and an
        // index past the values read. The sign test comes before the cast, which would turn -1
        // into a huge index.
        if (!values || column.lookupValue < 0 || static_cast<size_t>(column.lookupValue) >= values->size())
            return std::nullopt;
        return asReadCell((*values)[static_cast<size_t>(column.lookupValue)]);
    }
    case CellRule::Custom:
        if (!column.custom) throw std::logic_error("Столбец отчета без правила");
        return column.custom(row);
    }
    return std::nullopt;
}

// The sums of what rows wrote, by sheet column (none written: 0). A row's
// sums go into three running ones, so they are kept flat, not node by node.
class ColumnSums {
public:
    // Grows the vector on demand: adding to column 6 of an empty object makes seven slots, six of
    // them 0. A negative column is refused before the cast to an unsigned index.
    void add(int column, double value) {
        if (column < 0) throw std::out_of_range("Столбец отчета " + std::to_string(column));
        const auto at = static_cast<std::size_t>(column);
        if (at >= m_sums.size()) m_sums.resize(at + 1, 0.0);
        m_sums[at] += value;
    }
    void add(const ColumnSums& other) {
        // The other side may reach further right than this one, so the vector is widened first;
        // slots this side has beyond the other's end keep their sums.
        if (other.m_sums.size() > m_sums.size()) m_sums.resize(other.m_sums.size(), 0.0);
        for (std::size_t c = 0; c < other.m_sums.size(); ++c) m_sums[c] += other.m_sums[c];
    }
    double at(int column) const {
        return column >= 0 && static_cast<std::size_t>(column) < m_sums.size() ? m_sums[static_cast<std::size_t>(column)]
                                                                                : 0.0;
    }
    // Zeroes the slots but keeps the size, so the object that is cleared for every row does not
    // allocate again.
    void clear() { std::fill(m_sums.begin(), m_sums.end(), 0.0); }

private:
    std::vector<double> m_sums;
};

// Writes the row's columns at `at`; the numbers written are added into `sums`.
void writeRow(const FillSection& section, const FillRow& row, std::int32_t at, const Params& params,
              ColumnSums& sums, workbook::Workbook& book) {
    for (const FillColumn& column : section.columns) {
        // `when` looks at the run's params and `onlyIf` at the row. A column skipped here adds
        // nothing to the sums either, so totals agree with what was written.
        if (!column.when.holds(params) || !holds(column.onlyIf, row.row())) continue;
        std::optional<workbook::CellValue> value = cellValue(column, row);
        if (!value) continue;
        book.setCell(at, column.column, *value);
        sums.add(column.column, numberOf(*value));
    }
}

// A totals column is left out while the section writes it only under param
// conditions that are all off (a column the settings turn off).
bool totalsColumnOn(const FillSection& section, int column, const Params& params) {
    // Tells "written, but switched off" from "not written by any entry". One entry whose `when`
    // holds is enough to keep the total; a column no entry mentions is kept too and shows 0. The
    // per-row `onlyIf` plays no part.
    bool written = false;
    for (const FillColumn& c : section.columns) {
        if (c.column != column) continue;
        if (c.when.holds(params)) return true;
        written = true;
    }
    return !written;
}

// Writes one totals row at `at` from whichever sums it is given: a run's, a section's or the grand
// ones. The caller moves the cursor.
void writeTotals(const SectionTotals& totals, std::int32_t at, const ColumnSums& sums,
                 const FillSection& section, const Params& params, workbook::Workbook& book) {
    book.setCell(at, totals.labelColumn, workbook::CellValue(totals.label));
    for (int column : totals.columns) {
        if (!totalsColumnOn(section, column, params)) continue;
        book.setCell(at, column, numberCell(sums.at(column), totals.kind));
    }
}

}  // namespace

std::optional<std::string> KeyedLabels::find(const ResultRow& row) const {
    db::Value value = row.value(field);
    if (value.isNull()) return std::nullopt;
    // Labels are keyed by whole numbers, so the field's value is converted before the search; NULL
    // has to be turned away before that.
    auto it = texts.find(value.toInt64());
    if (it == texts.end()) return std::nullopt;
    return it->second;
}

// Tells two misses apart: a name absent from the table is an error in the layout and throws, while
// a key without values is ordinary data and gives nullptr. The key is built from this row's own
// fields, as the lookup's keyFields list them.
const std::vector<db::Value>* FillRow::lookup(const std::string& name) const {
    auto it = m_lookups.find(name);
    if (it == m_lookups.end()) throw std::out_of_range("Отчет не читает " + name);
    const auto& [lookup, values] = it->second;
    return values.find(lookupKey(m_row, lookup->keyFields));
}

namespace {

// Rows are counted in 64 bits and narrowed here, so a report that outgrows the 32-bit row number
// throws instead of wrapping round to a negative row.
std::int32_t sheetRow(std::int64_t row) {
    if (row > INT32_MAX) throw std::out_of_range("Отчет не помещается на лист");
    return static_cast<std::int32_t>(row);
}

bool keyed(const KeyLookup& lookup) {
    for (const SqlLine& line : lookup.lines)
        if (line.isKeyList()) return true;
    return false;
}

// The sections need no row twice when no lookup takes its keys from their
// rows: each is then read as it comes, holding none.
bool readsAsItGoes(const SectionedLayout& layout, const Params& params) {
    // Lookups whose `when` is off are not read, so they do not force the rows to be held. An
    // active rule lookup does so whatever its lines are, because it is read over the held results.
    for (const KeyLookup& lookup : layout.lookups)
        if (lookup.when.holds(params) && keyed(lookup)) return false;
    for (const RuleLookup& rule : layout.rules)
        if (rule.when.holds(params)) return false;
    return true;
}

// Writes the sections down the sheet, row by row as they come: one cursor
// row, one running number and the grand sums across sections.
class SectionWriter {
public:
    // Keeps references to the layout, the run's params and period, the lookups and the book, so
    // they must all outlive the writer. The cursor and the insertion mark both start at firstRow.
    SectionWriter(const SectionedLayout& layout, const ReportRun& run, const LookupTable& lookups,
                  workbook::Workbook& book)
        : m_layout(layout), m_params(run.params()), m_period(run.period()), m_lookups(lookups), m_book(book),
          m_at(layout.firstRow), m_inserted(layout.firstRow) {}

    // Resets what belongs to one section. The grand sums and the cursor carry on, and so does the
    // number unless the layout restarts it.
    void begin(const FillSection& section) {
        m_section = &section;
        m_sums.clear();
        m_groupSums.clear();
        // Also keeps the section's first row from closing a run: m_groupKey may still hold the
        // last key of the section before.
        m_rows = 0;
        for (const HeaderCell& cell : section.heading)
            if (cell.when.holds(m_params))
                m_book.setCell(place(m_at), cell.column, headerText(cell.text, m_params, m_period));
        // The heading takes up its row as soon as the section has heading cells, even when the
        // conditions of all of them are off.
        if (!section.heading.empty()) ++m_at;
        if (m_layout.numberRestarts) m_number = 1;
    }

    // The section's next row, its joined fields with it.
    void write(const ResultRow& row) {
        const FillSection& section = *m_section;
        if (section.groups) {
            std::string key = row.text(section.groups->keyField);
            // A changed key closes the run above before this row is placed. With gap 1 and key A
            // on rows 10 and 11, the first B row puts A's subtotal on row 12, leaves 13 empty and
            // goes to 14 itself.
            if (m_rows > 0 && key != m_groupKey) {
                writeTotals(section.groups->totals, place(m_at), m_groupSums, section, m_params, m_book);
                m_groupSums.clear();
                m_at += 1 + section.groups->gap;
            }
            m_groupKey = std::move(key);
        }
        const std::int32_t at = place(m_at);
        // With numberIsRowMinus 7, sheet row 8 is numbered 1, and a row on 12 gets 5 even if
        // subtotals stood between them; m_number counts data rows alone.
        if (m_layout.numberColumn > 0)
            m_book.setCell(at, m_layout.numberColumn,
                           money::wholeCell(m_layout.numberIsRowMinus ? m_at - *m_layout.numberIsRowMinus : m_number));
        // The row's numbers are collected once and then added to the three running sums, so these
        // cannot disagree about what the row wrote.
        m_written.clear();
        writeRow(section, FillRow(row, section.sign, m_lookups), at, m_params, m_written, m_book);
        m_sums.add(m_written);
        m_groupSums.add(m_written);
        m_grandSums.add(m_written);
        ++m_at;
        ++m_number;
        ++m_rows;
    }

    // Closes the section from the inside out: last run, section, grand totals. The first two rows
    // appear even without data, with zeros.
    void end() {
        const FillSection& section = *m_section;
        if (section.groups) writeTotals(section.groups->totals, place(m_at++), m_groupSums, section, m_params, m_book);
        if (section.totals) writeTotals(*section.totals, place(m_at++), m_sums, section, m_params, m_book);
        if (m_layout.grandTotals) {
            // The cursor is already one row below the last one filled, hence the minus 1. If that
            // was row 21, the cursor is at 22; offset 2 puts the grand totals on 23, and a
            // nextSectionGap of 2 starts the next section on 25.
            m_at += m_layout.grandTotals->offset - 1;
            // The sums span sections, but whether a totals column is on is decided by the columns
            // of the section just ended.
            writeTotals(m_layout.grandTotals->totals, place(m_at), m_grandSums, section, m_params, m_book);
            m_at += m_layout.grandTotals->nextSectionGap;
        }
    }

private:
    // The sheet row `row`; with rows inserted, every row from the first up
    // to it goes in first, one below the other.
    std::int32_t place(std::int64_t row) {
        // The mark catches up with the row asked for, so skipped rows are inserted too: after row
        // 8 it stands at 9, and a jump to row 11 inserts 9, 10 and 11. Rows already inserted are
        // not inserted again.
        if (m_layout.rowsInserted)
            for (; m_inserted <= row; ++m_inserted) m_book.insertRows(sheetRow(m_inserted), 1);
        return sheetRow(row);
    }

    const SectionedLayout& m_layout;
    const Params& m_params;
    const Period& m_period;
    const LookupTable& m_lookups;
    workbook::Workbook& m_book;
    // Set by begin; write and end dereference it unchecked.
    const FillSection* m_section = nullptr;
    // The next row to fill, not the last one filled.
    std::int64_t m_at;
    std::int64_t m_inserted;
    std::int64_t m_number = 1;
    std::int64_t m_rows = 0;
    std::string m_groupKey;
    ColumnSums m_sums, m_groupSums, m_grandSums, m_written;
};

// The layout's own lookups into `lookups`; `keys` holds what their rows
// find them by.
void addReadLookups(const SectionedLayout& layout, ReportRun& run, std::vector<KeyLookup>& keys,
                    LookupTable& lookups) {
    // The reserve is needed for correctness, not speed: `lookups` stores the address of each key,
    // and a growing vector would move them. For the same reason `keys` must outlive every use of
    // `lookups`.
    keys.reserve(layout.reads.size());
    for (const ReadLookup& read : layout.reads) {
        if (!read.when.holds(run.params())) continue;
        if (!read.read) throw std::logic_error("Справочный запрос " + read.name + " без чтения");
        KeyLookup& key = keys.emplace_back();
        key.name = read.name;
        key.keyFields = read.keyFields;
        lookups[read.name] = {&key, read.read(run)};
    }
}

// The rows of one run of a RunOrder, each by its place (a held row's
// index, a packed row's), put in order when the run ends.
class Run {
public:
    explicit Run(const RunOrder& order) : m_order(order) {}

    // Whether `row` begins another run than the rows added so far.
    bool endedBy(const ResultRow& row) const {
        // Without a field no row ends a run, so the whole section becomes one. An empty run has no
        // value to compare with, so its first row does not end it either.
        return !m_order.field.empty() && !m_rows.empty() && row.value(m_order.field) != m_value;
    }

    void add(const ResultRow& row, std::size_t place) {
        // The run's value is taken from its first row, and again after take() has emptied the run.
        if (m_rows.empty() && !m_order.field.empty()) m_value = row.value(m_order.field);
        Keyed& keyed = m_rows.emplace_back();
        keyed.place = place;
        keyed.key.reserve(m_order.fields.size());
        for (const std::string& field : m_order.fields) keyed.key.push_back(row.value(field));
    }

    // The places of the run's rows in their order; the run is then empty.
    std::vector<std::size_t> take() {
        // The first field that differs decides; rows equal in all fields keep their order thanks
        // to the stable sort. Keys (2, b), (1, z), (2, a) at places 0, 1, 2 come out as 1, 2, 0.
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const Keyed& a, const Keyed& b) {
            for (std::size_t f = 0; f < a.key.size(); ++f)
                if (const int order = compareAsServer(a.key[f], b.key[f]); order != 0) return order < 0;
            return false;
        });
        std::vector<std::size_t> places;
        places.reserve(m_rows.size());
        for (const Keyed& keyed : m_rows) places.push_back(keyed.place);
        m_rows.clear();
        return places;
    }

private:
    struct Keyed {
        std::size_t place = 0;
        std::vector<db::Value> key;
    };
    const RunOrder& m_order;
    db::Value m_value;
    std::vector<Keyed> m_rows;
};

// The order in which a section writes its held rows.
std::vector<std::size_t> heldOrder(const FillSection& section, HeldRow& row, std::size_t count) {
    std::vector<std::size_t> order;
    order.reserve(count);
    if (!section.runOrder) {
        for (std::size_t i = 0; i < count; ++i) order.push_back(i);
        return order;
    }
    Run run(*section.runOrder);
    auto flush = [&] {
        for (std::size_t place : run.take()) order.push_back(place);
    };
    for (std::size_t i = 0; i < count; ++i) {
        row.moveTo(i);
        // Tested before the row is added, or the first row of a new run would be sorted into the
        // old one.
        if (run.endedBy(row)) flush();
        run.add(row, i);
    }
    // No later row ends the last run, so it is flushed here; with no rows this adds nothing.
    flush();
    return order;
}

// A section's rows in its run order: a run's rows kept as they come and
// given out in order once the next run begins.
void forEachInRunOrder(const RunOrder& order, db::FetchAhead& rows, const FetchedRow& fetched,
                       const std::vector<JoinedField>& fields, const LookupTable& lookups,
                       const std::function<void(const ResultRow&)>& each) {
    PackedRows packed(rows, fetched);
    JoinedRow joined(packed, fields, lookups);
    // The joined view sits on top of the packed rows, so packed.moveTo moves both. Without joined
    // fields the plain row is given out directly.
    const ResultRow& row = fields.empty() ? static_cast<const ResultRow&>(packed) : joined;
    Run run(order);
    auto flush = [&] {
        for (std::size_t place : run.take()) {
            packed.moveTo(place);
            each(row);
        }
        // take() has already emptied `run`, so no place in it refers to the packed rows dropped
        // here.
        packed.clear();
    };
    while (rows.next()) {
        // The flush comes before packed.add(): in the other order, packed.clear() would drop the
        // row that opens the new run. `fetched` still stands on that row afterwards.
        if (run.endedBy(fetched)) flush();
        run.add(fetched, packed.add());
    }
    flush();
}

void streamSections(const SectionedLayout& layout, ReportRun& run, workbook::Workbook& book) {
    LookupTable lookups;
    // No key lists are active on this path, so the lookups are read with no held results, before
    // the first section's cursor opens.
    for (const KeyLookup& lookup : layout.lookups)
        if (lookup.when.holds(run.params())) lookups[lookup.name] = {&lookup, readKeyLookup(lookup, {}, run)};
    // Declared ahead of the writer and alive to the end of the function, because `lookups` points
    // into it.
    std::vector<KeyLookup> readKeys;
    addReadLookups(layout, run, readKeys, lookups);
    SectionWriter writer(layout, run, lookups, book);
    for (const FillSection& section : layout.sections) {
        if (!section.when.holds(run.params())) continue;
        writer.begin(section);
        forEachSectionRow(section, run, lookups, [&](const ResultRow& row) { writer.write(row); });
        writer.end();
    }
}

}  // namespace

void forEachSectionRow(const FillSection& section, ReportRun& run, const LookupTable& lookups,
                       const std::function<void(const ResultRow&)>& each) {
    // Declared first so that it is destroyed last: the read-ahead and the row below both refer to
    // the statement.
    const std::unique_ptr<db::Statement> statement = run.openCursor(section.lines);
    db::FetchAhead rows(*statement);
    const FetchedRow fetched(*statement, rows);
    // The run-order path reads the cursor to its end itself, hence the return.
    if (section.runOrder) {
        forEachInRunOrder(*section.runOrder, rows, fetched, section.joined, lookups, each);
        return;
    }
    JoinedRow joined(fetched, section.joined, lookups);
    const ResultRow& row = section.joined.empty() ? static_cast<const ResultRow&>(fetched) : joined;
    while (rows.next()) each(row);
}

void fillSectioned(const SectionedLayout& layout, ReportRun& run, workbook::Workbook& book) {
    writeHeader(layout.header, run, book);
    if (readsAsItGoes(layout, run.params())) {
        streamSections(layout, run, book);
        return;
    }

    // `sections` and `results` run in parallel; a section that is switched off enters neither, so
    // one index serves both.
    std::vector<const FillSection*> sections;
    std::vector<std::unique_ptr<db::Query>> results;
    for (const FillSection& section : layout.sections) {
        if (!section.when.holds(run.params())) continue;
        auto query = std::make_unique<db::Query>(&run.transaction());
        addLines(query->sql(), section.lines, run.params());
        query->open();
        // All rows are brought into memory, as they are gone over several times: for lookup keys,
        // for the order and for writing.
        query->fetchAll();
        sections.push_back(&section);
        results.push_back(std::move(query));
    }

    std::vector<const db::Dataset*> held;
    for (const auto& result : results) held.push_back(result.get());
    LookupTable lookups;
    for (const KeyLookup& lookup : layout.lookups)
        if (lookup.when.holds(run.params())) lookups[lookup.name] = {&lookup, readKeyLookup(lookup, held, run)};
    std::vector<KeyLookup> ruleKeys;
    // As with the read lookups, the table keeps addresses of these elements, so the vector must
    // not reallocate while it is filled.
    ruleKeys.reserve(layout.rules.size());
    for (const RuleLookup& rule : layout.rules) {
        if (!rule.when.holds(run.params())) continue;
        ruleKeys.push_back(rule.asKeyLookup());
        lookups[rule.name] = {&ruleKeys.back(), readRuleLookup(rule, held, run)};
    }
    std::vector<KeyLookup> readKeys;
    addReadLookups(layout, run, readKeys, lookups);

    SectionWriter writer(layout, run, lookups, book);
    for (size_t s = 0; s < sections.size(); ++s) {
        const FillSection& section = *sections[s];
        const db::Dataset& rows = *results[s];
        HeldRow held(rows);
        JoinedRow joined(held, section.joined, lookups);
        const ResultRow& row = section.joined.empty() ? static_cast<const ResultRow&>(held) : joined;
        writer.begin(section);
        // heldOrder finishes before the loop body starts, so its use of `held` as a cursor does
        // not disturb the writing.
        for (std::size_t i : heldOrder(section, held, rows.rowCount())) {
            held.moveTo(i);
            writer.write(row);
        }
        writer.end();
    }
}

ReportJob sectionedJob(SectionedLayout layout) {
    // The name is copied out before the layout moves into the lambda. The job then owns the layout
    // and can run after the caller's is gone.
    std::string name = layout.templateName;
    return ReportJob{std::move(name), [layout = std::move(layout)](ReportRun& run, workbook::Workbook& book) {
                         fillSectioned(layout, run, book);
                     }};
}

}  // namespace reports
