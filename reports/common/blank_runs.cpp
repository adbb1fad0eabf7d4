/*
 * Turns blank numbers into lines of consecutive runs and writes those lines to cells. Rows of a
 * statement come through readEach and are either handed out as records or fed to a RunScan per
 * section or key. A scan needs its records in number order, so the readers rely on the statement's
 * order, except the sorted one, which holds compact rows, sorts them and drops repeats itself. The
 * finished lines go to placeLines, placeKinds or placeStacked, which write through a CellSink.
 */
#include "reports/common/blank_runs.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "reports/common/result_row.h"
#include "reports/common/server_order.h"

namespace reports::blanks {

// The empty text is refused separately, because std::all_of is true for an empty range.
bool isDigits(std::string_view number) {
    return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> nextNumber(std::string_view number) {
    if (!isDigits(number)) return std::nullopt;
    std::string next(number);
    // Adds one from the right as on paper: a 9 becomes 0 and carries, and the first other digit
    // takes the carry. "0199" passes through "0190" and "0100" to "0200". Working on the text sets
    // no limit on the number's length.
    for (size_t i = next.size(); i-- > 0;) {
        if (next[i] != '9') {
            ++next[i];
            return next;
        }
        next[i] = '0';
    }
    // Reached only when each digit was 9 and is now 0: "99" has become "00" and gives "100", one
    // character wider.
    return "1" + next;
}

bool continues(std::string_view previous, std::string_view current) {
    std::optional<std::string> next = nextNumber(previous);
    // Texts are compared, so the width counts: "100" continues "99", but "0100" does not. A
    // repeated number does not continue the run either.
    return next && isDigits(current) && *next == current;
}

int compareDigits(std::string_view a, std::string_view b) {
    auto strip = [](std::string_view s) {
        size_t zeros = s.find_first_not_of('0');
        // A text of zeros alone strips to an empty one, so "000" and "0" compare as equal.
        return zeros == std::string_view::npos ? std::string_view() : s.substr(zeros);
    };
    a = strip(a);
    b = strip(b);
    // Without leading zeros the longer number is the greater: "0100" beats "99" by three digits to
    // two. Text order matches the order of values only at equal length.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

bool NumberWindow::contains(std::string_view number) const {
    if (!isDigits(number)) return false;
    if (!from.empty() && compareDigits(number, from) < 0) return false;
    if (!below.empty() && compareDigits(number, below) >= 0) return false;
    return true;
}

std::string RunScan::keyOf(const std::string& number) const {
    // A number shorter than the key length is its own key, since substr stops at the end of the
    // text.
    return number.substr(0, static_cast<size_t>(m_options.formKeyLength));
}

// Closes the run from the fields as they stand, so it must be called before m_last is replaced.
// The caller sets m_first and m_count for the next run. The subtotal grows only here, so a run
// still going on is in no subtotal yet.
void RunScan::endRun(const std::string& next) {
    ListLine run;
    run.first = m_first;
    run.last = m_last.number;
    run.count = m_count;
    run.next = next;
    run.holder = m_last.holder;
    run.series = m_last.series;
    m_subtotal += run.count;
    m_lines.push_back(std::move(run));
}

// With a key of two characters, 0198, 0199 and 0200 stay one run of 3: at 0200 the key turns from
// "01" to "02", the GroupEnd of "01" gets subtotal 0, and finish puts the 3 under "02". With 0198
// and then 0205 the run ends first, so "01" closes with 1.
void RunScan::add(BlankRecord record) {
    const bool groups = m_options.formKeyLength > 0;
    if (m_count == 0) {
        m_first = record.number;
        m_count = 1;
        if (groups) m_formKey = keyOf(record.number);
        // The move comes last, since m_first and the form key are read from the record before it.
        m_last = std::move(record);
        return;
    }
    const bool sameHolder = !m_options.breakOnHolder || m_last.holder == record.holder;
    if (!continues(m_last.number, record.number) || !sameHolder) {
        endRun(record.number);
        m_first = record.number;
        // Zero only for a moment: the increment below counts the current record as the new run's
        // first.
        m_count = 0;
    }
    ++m_count;
    // The group test follows the run test: a run that ends at a boundary
    // stands above the group's subtotal row; one that goes on across it
    // counts in the group where it ends.
    if (groups && keyOf(record.number) != m_formKey) {
        ListLine end;
        end.kind = ListLine::GroupEnd;
        end.key = m_formKey;
        end.subtotal = m_subtotal;
        m_lines.push_back(std::move(end));
        m_formKey = keyOf(record.number);
        m_subtotal = 0.0;
    }
    m_last = std::move(record);
}

std::vector<ListLine> RunScan::finish() {
    // Without records there is no run to close and no LastGroup either, so an empty section yields
    // an empty list, which placeKinds tests for.
    if (m_count == 0) return {};
    endRun(m_last.number);
    if (m_options.formKeyLength > 0) {
        ListLine last;
        last.kind = ListLine::LastGroup;
        last.key = m_formKey;
        last.subtotal = m_subtotal;
        m_lines.push_back(std::move(last));
    }
    // The lines are moved out before the scan is replaced, as the assignment below discards
    // m_lines with the run, the key and the subtotal; only the options are carried over.
    std::vector<ListLine> lines = std::move(m_lines);
    *this = RunScan(m_options);
    return lines;
}

std::vector<ListLine> listRuns(const std::vector<BlankRecord>& records, const ScanOptions& options) {
    RunScan scan(options);
    for (const BlankRecord& record : records) scan.add(record);
    return scan.finish();
}

std::vector<BlankRecord> readRecords(ReportRun& run, const std::vector<SqlLine>& lines, const std::string& holderField,
                                     const std::string& seriesField) {
    return readRecords(run, lines, run.params(), holderField, seriesField);
}

namespace {

// Runs the statement and hands each row's record to `take` with the row,
// as the rows come: none is held. The row is one object, moved on.
template <typename Take>
void readEach(ReportRun& run, const std::vector<SqlLine>& lines, const Params& params, const std::string& holderField,
              const std::string& seriesField, Take take) {
    // The cursor is declared before the objects built on it, so it is destroyed after them, also
    // when `take` throws.
    const std::unique_ptr<db::Statement> cursor = run.openCursor(lines, params);
    db::FetchAhead rows(*cursor);
    const FetchedRow row(*cursor, rows);
    while (rows.next()) {
        BlankRecord record{row.text("NUMBER"), {}, {}};
        // With an empty field name the column is not asked for, and the record's text stays empty.
        if (!holderField.empty()) record.holder = row.text(holderField);
        if (!seriesField.empty()) record.series = row.text(seriesField);
        take(row, std::move(record));
    }
}

}  // namespace

std::vector<BlankRecord> readRecords(ReportRun& run, const std::vector<SqlLine>& lines, const Params& params,
                                     const std::string& holderField, const std::string& seriesField) {
    std::vector<BlankRecord> records;
    readEach(run, lines, params, holderField, seriesField,
             [&](const ResultRow&, BlankRecord record) { records.push_back(std::move(record)); });
    return records;
}

KeyedRuns readRunsByKey(ReportRun& run, const std::vector<SqlLine>& lines, const Params& params,
                        const std::string& keyField, const ScanOptions& scan, const std::string& holderField,
                        const std::string& seriesField) {
    std::map<std::string, RunScan> scans;
    readEach(run, lines, params, holderField, seriesField, [&](const ResultRow& row, BlankRecord record) {
        // A key's first row makes its scan and later rows find it, so rows of different keys may
        // be mixed in the statement; only the rows of one key have to come in number order.
        scans.try_emplace(row.text(keyField), scan).first->second.add(std::move(record));
    });
    KeyedRuns runs;
    for (auto& [key, keyScan] : scans) runs[key] = keyScan.finish();
    return runs;
}

std::vector<std::vector<BlankRecord>> readSplit(ReportRun& run, const std::vector<SqlLine>& lines,
                                                const Params& params, const std::vector<RowCondition>& sections,
                                                const std::string& holderField, const std::string& seriesField) {
    std::vector<std::vector<BlankRecord>> records(sections.size());
    readEach(run, lines, params, holderField, seriesField, [&](const ResultRow& row, BlankRecord record) {
        // There is no stop at the first match: a row that meets the conditions of two sections is
        // copied to both.
        for (size_t s = 0; s < sections.size(); ++s)
            if (holds(sections[s], row)) records[s].push_back(record);
    });
    return records;
}

std::vector<std::vector<ListLine>> readSplitRuns(ReportRun& run, const std::vector<SqlLine>& lines,
                                                 const Params& params, const std::vector<RowCondition>& sections,
                                                 const ScanOptions& scan, const std::string& seriesField) {
    // Each section has its scan from the outset, so one that no row meets still gives an empty
    // list at its own index.
    std::vector<RunScan> scans(sections.size(), RunScan(scan));
    readEach(run, lines, params, "", seriesField, [&](const ResultRow& row, BlankRecord record) {
        for (size_t s = 0; s < sections.size(); ++s)
            if (holds(sections[s], row)) scans[s].add(record);
    });
    std::vector<std::vector<ListLine>> runs;
    for (RunScan& sectionScan : scans) runs.push_back(sectionScan.finish());
    return runs;
}

std::vector<KeyedRuns> readSplitRunsByKey(ReportRun& run, const std::vector<SqlLine>& lines, const Params& params,
                                          const std::vector<RowCondition>& sections, const std::string& keyField,
                                          const ScanOptions& scan, const std::string& holderField,
                                          const std::string& seriesField) {
    std::vector<std::map<std::string, RunScan>> scans(sections.size());
    readEach(run, lines, params, holderField, seriesField, [&](const ResultRow& row, BlankRecord record) {
        std::string key;
        for (size_t s = 0; s < sections.size(); ++s) {
            if (!holds(sections[s], row)) continue;
            if (key.empty()) key = row.text(keyField);
            // The record is copied rather than moved, as a later section may need it too.
            scans[s].try_emplace(key, scan).first->second.add(record);
        }
    });
    std::vector<KeyedRuns> runs(sections.size());
    // A key gets an entry only in the sections where it had rows; runsOf turns a missing one into
    // an empty list.
    for (size_t s = 0; s < sections.size(); ++s)
        for (auto& [key, keyScan] : scans[s]) runs[s][key] = keyScan.finish();
    return runs;
}

namespace {

// The distinct values of one field, each row holding its value's index;
// ranked once every row is read, so that rows compare by integers (values
// the server takes for equal share a rank).
class ValuePool {
public:
    std::uint32_t add(const db::Value& value) {
        // The size is taken before the push, so a new value's index is the place it is about to
        // get in m_values. A value seen before gives its old index and is not stored again.
        auto [at, added] = m_index.try_emplace(keyOf(value), static_cast<std::uint32_t>(m_values.size()));
        if (added) m_values.push_back(value);
        return at->second;
    }
    const db::Value& value(std::uint32_t index) const { return m_values[index]; }

    // Sorts indexes instead of values and numbers the groups of equal values from 0. For the
    // values "C", "A", "B" the order is 1, 2, 0 and the ranks by index are 2, 0, 1.
    std::vector<std::uint32_t> ranks() const {
        std::vector<std::uint32_t> order(m_values.size());
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return compareAsServer(m_values[a], m_values[b]) < 0; });
        std::vector<std::uint32_t> rank(m_values.size());
        std::uint32_t r = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            // The rank grows only where neighbours differ, so two values stored apart in the pool
            // still tie when the server takes them for equal.
            if (i > 0 && compareAsServer(m_values[order[i - 1]], m_values[order[i]]) != 0) ++r;
            rank[order[i]] = r;
        }
        return rank;
    }

private:
    static std::string keyOf(const db::Value& value) {
        // The kind leads the key, so values of different kinds that print alike stay apart.
        std::string key(1, static_cast<char>('0' + static_cast<int>(value.kind())));
        if (value.kind() == db::Value::Kind::DateTime) {
            const db::DateTime& t = value.dateTime();
            // The parts' bytes, not their texts: a key is made for every
            // date of every row read.
            for (int part : {t.year, t.month, t.day, t.hour, t.minute, t.second, t.fraction})
                key.append(reinterpret_cast<const char*>(&part), sizeof part);
        } else if (!value.isNull()) {
            key += value.toString();
        }
        return key;
    }

    std::vector<db::Value> m_values;
    std::unordered_map<std::string, std::uint32_t> m_index;
};

// The fields a read asks of each row, each read from the row once: the
// sections' conditions and the sort ask for the same dates several times.
class RowValues final : public ResultRow {
public:
    // The index of `field`, added when new.
    size_t place(const std::string& field) {
        auto at = std::find(m_fields.begin(), m_fields.end(), field);
        if (at != m_fields.end()) return static_cast<size_t>(at - m_fields.begin());
        m_fields.push_back(field);
        // The slot is added with the name, so both vectors keep the same length and one index
        // serves both.
        m_values.emplace_back();
        return m_fields.size() - 1;
    }
    void read(const ResultRow& row) {
        for (size_t i = 0; i < m_fields.size(); ++i) m_values[i] = row.value(m_fields[i]);
    }
    const db::Value& at(size_t index) const { return m_values[index]; }
    db::Value value(const std::string& field) const override {
        auto at = std::find(m_fields.begin(), m_fields.end(), field);
        if (at == m_fields.end()) throw std::logic_error("blank rows: field " + field + " not read");
        return m_values[static_cast<size_t>(at - m_fields.begin())];
    }

private:
    std::vector<std::string> m_fields;
    std::vector<db::Value> m_values;
};

// Sets the size of SortRow's array: the holder, the series and six more. readSortedSplitRunsByKey
// refuses a longer list before it reads a row, which keeps indexes into the array in bounds.
constexpr size_t kMostSortFields = 8;

// A row held for the sort: its number, and its other fields as indexes
// into their pools (the holder, the series, then the caller's fields).
struct SortRow {
    std::string number;
    // Keeps a NULL number apart from the text in `number`, so that it can be sorted first.
    bool noNumber = false;
    std::array<std::uint32_t, kMostSortFields> fields{};
};

// Sorts a key's rows (`taken`: indexes into `rows`) as the server would by
// the number and the fields `by` (indexes of the row's fields), drops the
// repeated ones, and gives the lines of the rest.
std::vector<ListLine> sortedRuns(std::vector<std::uint32_t>& taken, const std::vector<SortRow>& rows,
                                 const std::vector<size_t>& by, const std::vector<std::vector<std::uint32_t>>& ranks,
                                 const std::vector<ValuePool>& pools, int holder, int series, const ScanOptions& scan) {
    // Gives 0 when the numbers and the ranks of each field in `by` are equal, the same test that
    // drops repeats below. Fields outside `by` are not looked at, so rows that differ only in a
    // field another section sorts by count as one here.
    auto compare = [&](std::uint32_t i, std::uint32_t j) {
        const SortRow& a = rows[i];
        const SortRow& b = rows[j];
        if (a.noNumber != b.noNumber) return a.noNumber ? -1 : 1;
        if (int c = compareText(a.number, b.number)) return c;
        for (size_t f : by) {
            const std::uint32_t x = ranks[f][a.fields[f]], y = ranks[f][b.fields[f]];
            if (x != y) return x < y ? -1 : 1;
        }
        return 0;
    };
    std::sort(taken.begin(), taken.end(), [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
    RunScan lineScan(scan);
    for (size_t t = 0; t < taken.size(); ++t) {
        // Sorting has put equal rows side by side, so a look at the neighbour finds each repeat.
        // Left in, a repeated number would split its run: 0100, 0100, 0101 would give two runs
        // instead of one from 0100 to 0101.
        if (t > 0 && compare(taken[t - 1], taken[t]) == 0) continue;
        const SortRow& row = rows[taken[t]];
        BlankRecord record{row.number, {}, {}};
        // Ranks serve the order alone; the text comes from the pool by the row's own index.
        if (holder >= 0) record.holder = pools[static_cast<size_t>(holder)].value(row.fields[static_cast<size_t>(holder)]).toString();
        if (series >= 0) record.series = pools[static_cast<size_t>(series)].value(row.fields[static_cast<size_t>(series)]).toString();
        lineScan.add(std::move(record));
    }
    return lineScan.finish();
}

}  // namespace

std::vector<KeyedRuns> readSortedSplitRunsByKey(ReportRun& run, const std::vector<SqlLine>& lines,
                                                const Params& params, const std::vector<RowCondition>& sections,
                                                const std::string& keyField,
                                                const std::vector<std::vector<std::string>>& fields,
                                                const ScanOptions& scan, const std::string& holderField,
                                                const std::string& seriesField, const std::vector<JoinedField>& joined,
                                                const LookupTable& lookups) {
    if (fields.size() != sections.size()) throw std::invalid_argument("blank sections and their sort fields differ");
    // Every field any section sorts by is read once per row; each section
    // compares its own.
    std::vector<std::string> sortFields;
    auto place = [&](const std::string& field) {
        auto at = std::find(sortFields.begin(), sortFields.end(), field);
        if (at != sortFields.end()) return static_cast<size_t>(at - sortFields.begin());
        sortFields.push_back(field);
        return sortFields.size() - 1;
    };
    // -1 marks a field not asked for. The holder and the series are placed first, so they lead
    // each section's sort.
    const int holder = holderField.empty() ? -1 : static_cast<int>(place(holderField));
    const int series = seriesField.empty() ? -1 : static_cast<int>(place(seriesField));
    std::vector<std::vector<size_t>> by(sections.size());
    for (size_t s = 0; s < sections.size(); ++s) {
        if (holder >= 0) by[s].push_back(static_cast<size_t>(holder));
        if (series >= 0) by[s].push_back(static_cast<size_t>(series));
        // With holder H, series S and two sections sorting by A and by A, B, sortFields is H, S,
        // A, B; by[0] is 0, 1, 2 and by[1] is 0, 1, 2, 3.
        for (const std::string& field : fields[s]) by[s].push_back(place(field));
    }
    if (sortFields.size() > kMostSortFields) throw std::invalid_argument("too many fields to sort blank rows by");

    // The sort fields first, at their own indexes; then what the
    // conditions test, the key and the number.
    RowValues values;
    // The pools below are filled from values.at(f) with f counted over sortFields, so nothing may
    // be placed before this loop.
    for (const std::string& field : sortFields) values.place(field);
    for (const RowCondition& condition : sections)
        for (const std::vector<FieldTest>& alternative : condition)
            for (const FieldTest& test : alternative) values.place(test.field);
    const size_t key = values.place(keyField);
    const size_t number = values.place("NUMBER");

    // Each row kept once; each section holds its rows' indexes per key.
    std::vector<ValuePool> pools(sortFields.size());
    std::vector<SortRow> rows;
    std::map<std::string, size_t> keys;
    std::vector<std::vector<std::vector<std::uint32_t>>> held(sections.size());
    std::optional<JoinedRow> joinedRow;  // follows the one row readEach moves on, its names found once
    // The holder and series names are left empty here, as both are read through `values` and kept
    // in the pools instead of as a text per row.
    readEach(run, lines, params, "", "", [&](const ResultRow& row, BlankRecord record) {
        if (!joinedRow) joinedRow.emplace(row, joined, lookups);
        values.read(*joinedRow);
        size_t keyIndex = 0;
        bool kept = false;
        for (size_t s = 0; s < sections.size(); ++s) {
            if (!holds(sections[s], values)) continue;
            if (!kept) {
                kept = true;
                // A new key gets the count of the keys before it as its index: the first is 0, the
                // second 1.
                keyIndex = keys.try_emplace(values.at(key).toString(), keys.size()).first->second;
                SortRow& sortRow = rows.emplace_back();
                sortRow.noNumber = values.at(number).isNull();
                // The number can be moved because `kept` lets only the first matching section
                // store the row; later sections add just its index.
                sortRow.number = std::move(record.number);
                for (size_t f = 0; f < sortFields.size(); ++f) sortRow.fields[f] = pools[f].add(values.at(f));
            }
            if (held[s].size() <= keyIndex) held[s].resize(keyIndex + 1);
            held[s][keyIndex].push_back(static_cast<std::uint32_t>(rows.size() - 1));
        }
    });
    std::vector<std::vector<std::uint32_t>> ranks;
    // Ranks are made once, from the finished pools; a value added afterwards would have none.
    for (const ValuePool& pool : pools) ranks.push_back(pool.ranks());
    std::vector<KeyedRuns> runs(sections.size());
    for (size_t s = 0; s < sections.size(); ++s) {
        for (const auto& [keyText, k] : keys) {
            // held[s] reaches only to the highest key index the section met, and a lower key may
            // have no rows in it. Either way the key is left out of the section's result.
            if (k >= held[s].size() || held[s][k].empty()) continue;
            runs[s][keyText] = sortedRuns(held[s][k], rows, by[s], ranks, pools, holder, series, scan);
            // Swapping with an empty vector gives the memory back at once, where clear would keep
            // the capacity.
            std::vector<std::uint32_t>().swap(held[s][k]);
        }
    }
    return runs;
}

std::vector<ListLine> readRuns(ReportRun& run, const std::vector<SqlLine>& lines, const Params& params,
                               const ScanOptions& scan, const std::string& seriesField) {
    RunScan lineScan(scan);
    // No holder is read, so breakOnHolder changes nothing here: the holders are all empty and
    // equal.
    readEach(run, lines, params, "", seriesField,
             [&](const ResultRow&, BlankRecord record) { lineScan.add(std::move(record)); });
    return lineScan.finish();
}

void eachRecord(ReportRun& run, const std::vector<SqlLine>& lines, const Params& params, const TakeRecord& take,
                const std::string& holderField, const std::string& seriesField) {
    readEach(run, lines, params, holderField, seriesField, take);
}

const std::vector<ListLine>& runsOf(const KeyedRuns& runs, const std::string& key) {
    // The static list gives a missing key a reference that outlives the call; a found one lasts as
    // long as its entry in `runs`.
    static const std::vector<ListLine> none;
    auto found = runs.find(key);
    return found == runs.end() ? none : found->second;
}

void WorkbookSink::write(int row, int column, const workbook::CellValue& value) {
    m_book.setCell(row, column, value);
}

Placed placeLines(const std::vector<ListLine>& lines, int row, const SectionColumns& columns, CellSink& sink,
                  const GroupLabels* labels, const RunCells& runCells) {
    // From row 10, a run of 3, its GroupEnd, a run of 2 and the LastGroup fill rows 10 to 13.
    // nextRow ends at 13, on the last subtotal, with total 5 and runs 2.
    Placed placed{row, 0, 0};
    for (const ListLine& line : lines) {
        switch (line.kind) {
        case ListLine::Run:
            sink.text(placed.nextRow, columns.first, line.first);
            sink.text(placed.nextRow, columns.last, line.last);
            sink.integer(placed.nextRow, columns.count, line.count);
            if (runCells) runCells(line, placed.nextRow, sink);
            placed.total += line.count;
            ++placed.runs;
            ++placed.nextRow;
            break;
        case ListLine::GroupEnd:
            if (labels && labels->onEndedGroups && labels->text)
                sink.text(placed.nextRow, labels->column, labels->text(line.key));
            // A subtotal of 0, as when the group's only run goes on across the boundary, writes no
            // count but still uses up the row.
            if (line.subtotal > 0) sink.write(placed.nextRow, columns.count, workbook::CellValue(line.subtotal));
            ++placed.nextRow;
            break;
        case ListLine::LastGroup:
            if (line.subtotal > 0) {
                if (labels && labels->onLastGroup && labels->text)
                    sink.text(placed.nextRow, labels->column, labels->text(line.key));
                sink.write(placed.nextRow, columns.count, workbook::CellValue(line.subtotal));
            }
            break;
        }
    }
    return placed;
}

namespace {

// A kind's pass over one section by the window rule: a run is written and
// counted when its first number lies in the window; the row moves down
// when the next run's first number lies in it, so a block that skips its
// first run leaves that row empty. Returns the row the rule left.
int windowPass(const std::vector<ListLine>& lines, const std::function<bool(const std::string&)>& inWindow, int row,
               const SectionColumns& columns, std::int32_t& total, CellSink& sink) {
    for (const ListLine& line : lines) {
        if (line.kind != ListLine::Run) continue;
        if (inWindow(line.first)) {
            sink.text(row, columns.first, line.first);
            sink.text(row, columns.last, line.last);
            sink.integer(row, columns.count, line.count);
            total += line.count;
        }
        // With a window from 100 to below 200 and runs starting at 050, 150 and 300, a pass begun
        // at row 5 moves to 6 after the first run, writes 150 there and returns 6. After the
        // list's last run `next` is that run's own last number, so when it lies in the window the
        // pass returns one row more.
        if (inWindow(line.next)) ++row;
    }
    return row;
}

}  // namespace

KindsPlaced placeKinds(const KindLayout& layout, const std::vector<std::vector<ListLine>>& sections, CellSink& sink) {
    if (sections.size() != layout.sections.size())
        throw std::logic_error("Разделы отчета о движении бланков не совпадают с раскладкой");
    auto inKnownKind = [&](const std::string& number) {
        return std::any_of(layout.kinds.begin(), layout.kinds.end(),
                           [&](const BlankKind& kind) { return kind.window.contains(number); });
    };
    // Decided over all sections before the first block is written, since the number of blocks
    // depends on it.
    bool others = false;
    for (const auto& lines : sections)
        for (const ListLine& line : lines)
            if (line.kind == ListLine::Run && !inKnownKind(line.first)) others = true;

    KindsPlaced placed;
    placed.grand.assign(sections.size(), 0);
    const int r0 = layout.startRow;
    int offset = 0;
    int lowest = 0;
    const size_t kindCount = layout.kinds.size() + (others ? 1 : 0);
    for (size_t k = 0; k < kindCount; ++k) {
        const bool isOthers = k == layout.kinds.size();
        std::function<bool(const std::string&)> inWindow;
        if (isOthers)
            inWindow = [&](const std::string& number) { return !inKnownKind(number); };
        else
            inWindow = [&, k](const std::string& number) { return layout.kinds[k].window.contains(number); };
        const std::string& label = isOthers ? layout.othersLabel : layout.kinds[k].label;
        const std::string& totalLabel = isOthers ? layout.othersTotalLabel : layout.kinds[k].totalLabel;

        std::vector<std::int32_t> totals(sections.size(), 0);
        for (size_t s = 0; s < sections.size(); ++s) {
            // r counts rows as if the block began at startRow; offset is added for the pass and
            // taken off after it, so each section of a kind starts on the same row.
            int r = r0;
            if (s == 0) sink.text(r0 + offset, layout.labelColumn, label);
            if (!sections[s].empty()) {
                r = windowPass(sections[s], inWindow, r + offset, layout.sections[s].columns, totals[s], sink) - offset;
                // Also applied when a section has runs but none of this kind, so the total row
                // then stands at least two rows below the label.
                r += 2;
                placed.grand[s] += totals[s];
            } else if (layout.sections[s].emptyStillAdvances) {
                ++r;
            }
            lowest = std::max(lowest, r + offset);
        }
        // Makes startRow + offset the row below the total row. With startRow 5 and a pass that
        // returned 5, lowest is 7, offset becomes 7 - 4 = 3 and the next kind starts on row 8.
        offset = lowest - (r0 - 1);
        if (!isOthers && layout.lowerTotalKind && *layout.lowerTotalKind == k) {
            // Both move together, so the next block still begins right under the lowered total
            // row.
            ++lowest;
            ++offset;
        }
        for (size_t s = 0; s < sections.size(); ++s) {
            const SectionColumns& columns = layout.sections[s].columns;
            sink.text(lowest, columns.count - 1, "Итого " + totalLabel);
            sink.integer(lowest, columns.count, totals[s]);
        }
        // `grand` already includes this kind, so the callback can write a subtotal of the kinds so
        // far. The rows it reports push down the next block or the grand row.
        if (!isOthers && layout.afterTotal) offset += layout.afterTotal(k, lowest, placed.grand, sink);
    }
    placed.grandRow = r0 + offset;
    return placed;
}

int placeStacked(const std::vector<StackedSection>& sections, const std::vector<std::vector<ListLine>>& lines, int row,
                 CellSink& sink) {
    if (sections.size() != lines.size())
        throw std::logic_error("Разделы отчета о движении бланков не совпадают с раскладкой");
    // From row 10, a section with its title on its own row, two runs, no form groups and
    // blankAfterRuns has the title on 10, the runs on 11 and 12, nothing on 13 and the total on
    // 14; the next section starts on 15.
    for (size_t s = 0; s < sections.size(); ++s) {
        const StackedSection& section = sections[s];
        for (const auto& [column, text] : section.title) sink.text(row, column, text);
        if (section.titleOwnRow) ++row;
        Placed placed = placeLines(lines[s], row, section.columns, sink, nullptr, section.runCells);
        row = placed.nextRow;
        if (placed.runs > 0 && section.blankAfterRuns) ++row;
        // The title is already written and stays; only the total line is left out, and the next
        // section starts where the cursor stands.
        if (section.totalOnlyWithRuns && placed.runs == 0) continue;
        sink.text(row, section.totalLabelColumn, section.totalLabel);
        sink.integer(row, section.totalColumn, placed.total);
        ++row;
    }
    return row;
}

}  // namespace reports::blanks
