/*
 * Runs a register layout's statements and writes their rows almost straight into an xlsx file, as
 * a yardstick for the time the full report takes. registerFloor runs the blocks, reads the lookups
 * without keys, then lets SectionFloor fill section after section. Each statement row becomes
 * cells by way of plans, and RowQueue holds rows back until their lookup keys have been sought.
 * Lookups, queue and progress are shared by the sections, so found values, sums and counts carry
 * on. Sheet rows must go out in ascending order. reportBesideFloor times floor and report in turn
 * and gives their ratio.
 */
#include "bench/floor.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "bench/report_world.h"
#include "platform/db/sql_builder.h"
#include "reports/common/labels.h"
#include "reports/common/result_row.h"
#include "reports/common/row_test.h"
#include "spreadsheet/mv_excel.h"

namespace bench {

// On Linux ru_maxrss is in kilobytes. It is the high-water mark of the whole process and does not
// fall, so a case run later also shows the peak of those before it.
double peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// ---- The sheet ------------------------------------------------------------

namespace {

// Turns the library's error codes into exceptions, so a cell it refuses stops the floor instead of
// going missing unnoticed.
void check(lxw_error error) {
    if (error != LXW_NO_ERROR) throw std::runtime_error(std::string("libxlsxwriter: ") + lxw_strerror(error));
}

}  // namespace

FloorSheet::FloorSheet(const std::filesystem::path& file) {
    lxw_workbook_options options{};
    // In this mode the library keeps just the current row in memory and writes it out when a later
    // one begins. A cell for an earlier row can then no longer be written, which is why everything
    // below keeps to ascending row order.
    options.constant_memory = LXW_TRUE;
    m_book = workbook_new_opt(file.c_str(), &options);
    if (!m_book) throw std::runtime_error("libxlsxwriter cannot make " + file.string());
    m_sheet = workbook_add_worksheet(m_book, "Реестр");
    if (!m_sheet) throw std::runtime_error("libxlsxwriter cannot add a sheet to " + file.string());
}

// A floor that threw leaves its file unfinished; closing it here only frees
// the workbook, the error that stopped the floor is the one that counts.
FloorSheet::~FloorSheet() {
    // close() leaves m_book null, so a finished workbook is not closed a second time.
    if (m_book) workbook_close(m_book);
}

// A null writes no cell at all. Dates are written without a format, so they show as serial
// numbers, and every remaining kind goes through double.
void FloorSheet::write(lxw_row_t row, lxw_col_t column, const db::Value& value) {
    switch (value.kind()) {
    case db::Value::Kind::Null: return;
    case db::Value::Kind::Text: text(row, column, value.text()); return;
    case db::Value::Kind::DateTime: {
        const db::DateTime& d = value.dateTime();
        // The fraction counts ten-thousandths of a second: second 7 with fraction 5000 becomes
        // 7.5.
        lxw_datetime when{d.year, d.month, d.day, d.hour, d.minute, d.second + d.fraction / 10000.0};
        check(worksheet_write_datetime(m_sheet, row, column, &when, nullptr));
        return;
    }
    default: number(row, column, value.toDouble()); return;
    }
}

void FloorSheet::number(lxw_row_t row, lxw_col_t column, double value) {
    check(worksheet_write_number(m_sheet, row, column, value, nullptr));
}

void FloorSheet::text(lxw_row_t row, lxw_col_t column, const std::string& value) {
    check(worksheet_write_string(m_sheet, row, column, value.c_str(), nullptr));
}

void FloorSheet::close() {
    lxw_workbook* book = m_book;
    // Cleared before the call because workbook_close frees the workbook even when it reports an
    // error. If check then throws, the destructor must not close it again.
    m_book = nullptr;
    check(workbook_close(book));
}

// ---- Statements -----------------------------------------------------------

namespace {

// Resolves a name to its index before the rows are read, so a missing field fails with the
// statement's text and the row loop works by index alone.
std::size_t indexOf(const db::Statement& statement, const std::string& field) {
    const int index = statement.columnIndex(field);
    if (index < 0) throw std::runtime_error("The statement has no field " + field + ": " + statement.sql());
    return static_cast<std::size_t>(index);
}

bool hasKeyList(const std::vector<reports::SqlLine>& lines) {
    for (const reports::SqlLine& line : lines)
        if (line.isKeyList()) return true;
    return false;
}

// ReportRun::openCursor with the keys of a key list.
std::unique_ptr<db::Statement> openWithKeys(reports::ReportRun& run, const std::vector<reports::SqlLine>& lines,
                                            const std::vector<db::Value>& keys) {
    // Returns the statement executed but not yet fetched, so the caller's first fetch gives the
    // first row.
    db::SqlText sql;
    reports::addLines(sql, lines, run.params(), keys);
    auto statement = std::make_unique<db::Statement>(run.transaction(), sql.text());
    for (const auto& [name, value] : sql.boundValues()) statement->setParam(name, value);
    statement->execute();
    return statement;
}

}  // namespace

// Gathers the first column of every row, block after block. A block whose condition fails or whose
// statement gives no row adds nothing, so a value's place in the result depends on the parameters.
std::vector<db::Value> runCountBlocks(const std::vector<reports::LetterBlock>& blocks, reports::ReportRun& run) {
    std::vector<db::Value> values;
    for (const reports::LetterBlock& block : blocks) {
        if (!block.when.holds(run.params())) continue;
        if (!block.from.empty()) throw std::logic_error("A register's block reads no shared statement");
        auto statement = run.openCursor(block.lines);
        while (statement->fetch()) values.push_back(statement->value(0));
    }
    return values;
}

// ---- The register floor ---------------------------------------------------

namespace {

// A lookup's values by key text; a keyed one also its batch of keys not yet
// sought, and the keys it has met in this section.
struct Lookup {
    // Points into the layout's list of lookups, which has to outlive this object.
    const reports::RowLookup* definition = nullptr;
    bool keyed = false;
    // Kept from section to section, unlike `seen`, which plan() clears.
    std::unordered_map<std::string, db::Value> values;
    std::size_t keyColumn = 0;  // keyed: of the section's statement
    std::unordered_set<std::string> seen;
    std::vector<db::Value> batch;
    std::unordered_set<std::string> waiting;  // the batch's keys as text
    std::optional<std::unordered_map<std::string, db::Value>> directory;  // read at the first statement
};

// A directory's values by key text, read once.
std::unordered_map<std::string, db::Value> readDirectory(const reports::LookupDirectory& directory,
                                                         reports::ReportRun& run) {
    // Rows with a null key are passed over, and of several rows with one key the first stays,
    // because try_emplace does not replace.
    std::unordered_map<std::string, db::Value> values;
    auto statement = run.openCursor(directory.lines);
    const std::size_t keyColumn = indexOf(*statement, directory.key);
    const std::size_t valueColumn = indexOf(*statement, directory.value);
    while (statement->fetch())
        if (!statement->isNull(keyColumn)) values.try_emplace(statement->getString(keyColumn), statement->value(valueColumn));
    return values;
}

// Values of one key that come together are joined before the key is stored;
// a lookup with an order field has each key's rows put in that order first.
void collect(Lookup& lookup, db::Statement& statement, reports::ReportRun& run) {
    // Reads the whole statement into the lookup's values, for a lookup without keys once and for a
    // keyed one batch by batch. Without a joint the first row of a key wins. With a joint the rows
    // of one key are gathered in `placed` and joined when the key changes.
    const reports::RowLookup& definition = *lookup.definition;
    const std::size_t keyColumn = indexOf(statement, definition.resultKey);
    const std::size_t valueColumn = indexOf(statement, definition.resultValue);
    if (definition.directory && !lookup.directory) lookup.directory = readDirectory(*definition.directory, run);
    // With a directory, the statement's value is itself a key into it: a value the directory does
    // not hold becomes null, and a null value is passed on as it is.
    auto valueOf = [&]() -> db::Value {
        if (!lookup.directory || statement.isNull(valueColumn)) return statement.value(valueColumn);
        auto it = lookup.directory->find(statement.getString(valueColumn));
        return it == lookup.directory->end() ? db::Value() : it->second;
    };
    struct Placed {
        std::string key;
        std::int64_t order;
        std::string value;
    };
    std::vector<Placed> placed;  // the run of one key
    // Without a joint a key keeps a single value, so the order field has nothing to put in order
    // and is not even looked up.
    const bool ordered = !definition.joint.empty() && !definition.orderField.empty();
    const std::size_t orderColumn = ordered ? indexOf(statement, definition.orderField) : 0;
    auto store = [&] {
        if (placed.empty()) return;
        // Stable, so rows with equal order stay as the statement gave them. Values B with order 2
        // and A with order 1, joined by a comma, become A,B.
        if (ordered)
            std::stable_sort(placed.begin(), placed.end(),
                             [](const Placed& a, const Placed& b) { return a.order < b.order; });
        std::string joined;
        for (std::size_t i = 0; i < placed.size(); ++i) joined += (i > 0 ? definition.joint : "") + placed[i].value;
        auto [it, added] = lookup.values.try_emplace(placed.front().key, db::Value(joined));
        // The engine reads such a statement again, every row held; the floor's plans bring a key's rows together.
        if (!added && ordered) throw std::runtime_error("Lookup " + definition.name + " read a key's rows apart");
        // An unordered key whose rows come in separate runs is extended in reading order: a stored
        // A and a later run B give A, the joint, B.
        if (!added) it->second = db::Value(it->second.toString() + definition.joint + joined);
        placed.clear();
    };
    while (statement.fetch()) {
        if (definition.joint.empty()) {
            // The first row of a key stays; later ones are ignored.
            lookup.values.try_emplace(statement.getString(keyColumn), valueOf());
            continue;
        }
        std::string key = statement.getString(keyColumn);
        // A new key ends the run. The old run has to be stored before the new row is pushed,
        // because store() files everything in `placed` under the key of its first entry.
        if (!placed.empty() && key != placed.front().key) store();
        placed.push_back({std::move(key), ordered ? statement.getInt64(orderColumn) : 0, valueOf().toString()});
    }
    // The last run has no following key to close it. With no rows, or without a joint, `placed` is
    // empty and this does nothing.
    store();
}

// Seeks the keys gathered so far with one statement and adds what it finds to the values. Keys
// without a result row leave `waiting` too, so the rows that need them become ready and lookedUp()
// treats the key as missing.
void seekBatch(Lookup& lookup, reports::ReportRun& run) {
    if (lookup.batch.empty()) return;
    auto statement = openWithKeys(run, lookup.definition->lines, lookup.batch);
    collect(lookup, *statement, run);
    lookup.batch.clear();
    lookup.waiting.clear();
}

// The key of the current row goes into the lookup's batch the first time it
// is met; a full batch is sought at once.
void noteKey(Lookup& lookup, const db::Statement& statement, reports::ReportRun& run) {
    // The text made here must equal what getString gives for the same column in addCell, since
    // RowQueue compares the two to tell whether a row still waits. A null key is not sought.
    db::Value key = statement.value(lookup.keyColumn);
    if (key.isNull()) return;
    std::string text = key.toString();
    if (!lookup.seen.insert(text).second) return;
    lookup.waiting.insert(std::move(text));
    lookup.batch.push_back(std::move(key));
    // Seeking at exactly this size keeps a key list from growing past kKeysPerList.
    if (lookup.batch.size() == reports::kKeysPerList) seekBatch(lookup, run);
}

// What has to be read for a cell, with the layout's many rules reduced to the few ways that differ
// in reading.
enum class Take { Value, Sum, Negated, Label, LabelOrPayKind, Lookup, LookupNumber, LookupPlusSum, Param, Custom };

// The rules for whole or truncated amounts all become a plain sum, and those for part of a
// looked-up text become the whole text: the floor reads the same data but does not do the rounding
// or cutting. A rule not named here shows its first field unchanged.
Take takeOf(reports::RowRule rule) {
    using reports::RowRule;
    switch (rule) {
    case RowRule::Sum:
    case RowRule::WholeAmount:
    case RowRule::RoundedWhole:
    case RowRule::WholeAmounts:
    case RowRule::TruncatedHundredths: return Take::Sum;
    case RowRule::Negated: return Take::Negated;
    case RowRule::Label: return Take::Label;
    case RowRule::LabelOrPayKind: return Take::LabelOrPayKind;
    case RowRule::Lookup:
    case RowRule::LookupPart:
    case RowRule::LookupSlice: return Take::Lookup;
    case RowRule::LookupNumber: return Take::LookupNumber;
    case RowRule::LookupPlusSum: return Take::LookupPlusSum;
    case RowRule::Param: return Take::Param;
    case RowRule::Custom: return Take::Custom;
    default: return Take::Value;
    }
}

// How one column's cell is read from a section's statement.
struct Plan {
    // A plan holds indexes into one statement, so it is valid only for the section it was made
    // for.
    const reports::RegisterColumn* definition = nullptr;
    lxw_col_t column = 0;
    Take take = Take::Value;
    std::vector<std::size_t> fields;  // Value: the first; the rules that add: all; LookupPlusSum: the rest
    // Index of the field whose null leaves the cell out; -1 when the column has no such field.
    int gate = -1;
    std::size_t operation = 0;  // Label rules
    std::size_t payKind = 0;
    // Points into the vector of lookups, which must not grow or move while plans exist.
    Lookup* lookup = nullptr;
    std::size_t key = 0;
    std::string param;
};

// Layouts count columns from 1, the library from 0, so 1 becomes 0. Zero is refused because the
// library's column type is unsigned and would wrap to a huge number.
lxw_col_t columnOf(int column) {
    if (column < 1) throw std::runtime_error("A register column before the first");
    return static_cast<lxw_col_t>(column - 1);
}

Lookup& lookupNamed(std::vector<Lookup>& lookups, const std::string& name) {
    for (Lookup& lookup : lookups)
        if (lookup.definition->name == name) return lookup;
    throw std::out_of_range("The register reads no lookup " + name);
}

// Resolves every name a column needs once per section and throws on a gap in the layout, so a
// faulty column stops the floor before the section's first row rather than in the middle.
Plan planOf(const reports::RegisterColumn& column, const db::Statement& statement, const reports::Params& params,
            std::vector<Lookup>& lookups) {
    Plan plan;
    plan.definition = &column;
    plan.column = columnOf(column.column);
    plan.take = takeOf(column.rule);
    if (!column.nullGate.empty()) plan.gate = static_cast<int>(indexOf(statement, column.nullGate));
    auto fieldsFrom = [&](std::size_t first) {
        for (std::size_t i = first; i < column.fields.size(); ++i) plan.fields.push_back(indexOf(statement, column.fields[i]));
    };
    switch (plan.take) {
    case Take::Value:
        if (column.fields.empty()) throw std::runtime_error("A register column without a field");
        plan.fields.push_back(indexOf(statement, column.fields.front()));
        break;
    case Take::Sum:
    case Take::Negated: fieldsFrom(0); break;
    case Take::Label:
    case Take::LabelOrPayKind:
        if (!column.labels) throw std::runtime_error("A label column without its table");
        plan.operation = indexOf(statement, "IDOPERATIONTYPE");
        // The first field, if there is one, names the pay kind's column in place of IDPAYTYPE.
        plan.payKind = indexOf(statement, column.fields.empty() ? "IDPAYTYPE" : column.fields.front());
        break;
    case Take::Lookup:
    case Take::LookupNumber:
    case Take::LookupPlusSum:
        if (column.fields.empty()) throw std::runtime_error("A lookup column without its lookup");
        // For these rules the first field is the name of the lookup, not a field of the statement.
        // The key's column comes from the lookup's own definition, and for LookupPlusSum the
        // fields to add start at the second.
        plan.lookup = &lookupNamed(lookups, column.fields.front());
        plan.key = indexOf(statement, plan.lookup->definition->keyField);
        if (plan.take == Take::LookupPlusSum) fieldsFrom(1);
        break;
    // The same for every row, so its text is taken once here; at(0) throws when the column names
    // no parameter.
    case Take::Param: plan.param = params.text(column.fields.at(0)); break;
    case Take::Custom:
        if (!column.custom) throw std::runtime_error("A custom column without its rule");
        break;
    }
    return plan;
}

// A cell of a row waiting for its sheet row: a value, or a key whose value
// a lookup gives when the row is written (plus the fields' sum for
// LookupPlusSum).
struct Cell {
    lxw_col_t column = 0;
    db::Value value;
    // Null for a cell with its own value. Otherwise it points into the section's plans, so a
    // waiting row has to be written before the next section rebuilds them; fill() sees to that by
    // emptying the queue at its end.
    const Plan* lookedUp = nullptr;
    std::string key;
    double plus = 0;
};
using Row = std::vector<Cell>;

// Currency is turned into a double like the other numbers, and any kind not listed goes in as
// text.
db::Value valueOf(const workbook::CellValue& cell) {
    switch (cell.kind()) {
    case workbook::CellValue::Kind::Null: return {};
    case workbook::CellValue::Kind::Int32: return db::Value(cell.int32());
    case workbook::CellValue::Kind::Double: return db::Value(cell.number());
    case workbook::CellValue::Kind::Currency: return db::Value(cell.currency().toDouble());
    default: return db::Value(cell.asText());
    }
}

// Gives 0 for no fields, which lets addCell call it for lookup columns that add nothing.
double sumOf(const db::Statement& statement, const std::vector<std::size_t>& fields) {
    double sum = 0;
    for (std::size_t field : fields) sum += statement.getDouble(field);
    return sum;
}

// Adds the plan's cell for the statement's current row to `row`, if the row shows one.
void addCell(const Plan& plan, const db::Statement& statement, const reports::ResultRow& cursor, Row& row) {
    const reports::RegisterColumn& column = *plan.definition;
    // A cell left out here stays blank on the sheet and adds nothing to its column's sum.
    if (plan.gate >= 0 && statement.isNull(static_cast<std::size_t>(plan.gate))) return;
    if (!column.onlyIf.empty() && !reports::holds(column.onlyIf, cursor)) return;
    Cell cell{plan.column, {}, nullptr, {}, 0};
    switch (plan.take) {
    case Take::Value: cell.value = statement.value(plan.fields.front()); break;
    case Take::Sum: cell.value = db::Value(sumOf(statement, plan.fields)); break;
    case Take::Negated: cell.value = db::Value(-sumOf(statement, plan.fields)); break;
    case Take::Label:
    case Take::LabelOrPayKind: {
        // An absent pay kind is passed to findLabel as no value, so that it is not mistaken for
        // pay kind 0.
        const bool noPayKind = statement.isNull(plan.payKind);
        const std::int64_t payKind = statement.getInt64(plan.payKind);
        std::optional<std::string> text =
            reports::findLabel(*column.labels, static_cast<int>(statement.getInt64(plan.operation)),
                               noPayKind ? std::nullopt : std::optional<int>(static_cast<int>(payKind)));
        // When the table has no label, LabelOrPayKind shows the pay kind's number and Label leaves
        // the cell out.
        if (text) cell.value = db::Value(std::move(*text));
        else if (plan.take == Take::LabelOrPayKind) cell.value = db::Value(static_cast<long long>(payKind));
        else return;
        break;
    }
    case Take::Lookup:
    case Take::LookupNumber:
    case Take::LookupPlusSum:
        // Just the key is kept, since its value may still be in a batch not yet sought. The sum
        // has to be taken now, because the statement will have moved on by the time the row is
        // written.
        cell.lookedUp = &plan;
        cell.key = statement.getString(plan.key);
        cell.plus = sumOf(statement, plan.fields);
        break;
    case Take::Param: cell.value = db::Value(plan.param); break;
    case Take::Custom: cell.value = valueOf(column.custom(cursor)); break;
    }
    row.push_back(std::move(cell));
}

// Nulls, texts and dates count as 0, both in the column sums and where a lookup's value is used as
// a number.
double numberOf(const db::Value& value) {
    switch (value.kind()) {
    case db::Value::Kind::Integer:
    case db::Value::Kind::Double:
    case db::Value::Kind::Numeric: return value.toDouble();
    default: return 0.0;
    }
}

// The rows in sheet order: each written as soon as none of its keys waits
// in a batch not yet sought.
class RowQueue {
public:
    RowQueue(FloorSheet& sheet, lxw_row_t first) : m_sheet(sheet), m_next(first) {}

    // Takes the row's cells, leaving `row` empty for the next one.
    void add(Row& row) {
        // A row goes straight out only when none is queued before it; otherwise it would overtake
        // them and break the sheet order.
        if (m_rows.empty() && ready(row)) write(row);
        else m_rows.push_back(std::move(row));
        // A moved-from vector has no guaranteed content, so it is emptied explicitly before the
        // caller fills it again.
        row.clear();
    }

    void add(Row&& row) { add(row); }

    void writeReady() {
        // Stops at the first row that still waits, even if later ones are ready, to keep the
        // order.
        while (!m_rows.empty() && ready(m_rows.front())) {
            write(m_rows.front());
            m_rows.pop_front();
        }
    }

    // Counts written rows only, so it gives the end of the list just when the queue is empty, as
    // it is after each section.
    lxw_row_t next() const { return m_next; }
    // The sum of the numbers written in a column (1-based).
    double sum(int column) const {
        // A column past the last one written has no entry yet, and its sum is 0.
        const auto at = static_cast<std::size_t>(column - 1);
        return at < m_sums.size() ? m_sums[at] : 0.0;
    }

private:
    static bool ready(const Row& row) {
        // Not waiting means no more than that the key is in no open batch; whether it was found is
        // settled in lookedUp().
        for (const Cell& cell : row)
            if (cell.lookedUp && cell.lookedUp->lookup->waiting.count(cell.key)) return false;
        return true;
    }

    void write(const Row& row) {
        for (const Cell& cell : row) {
            db::Value value = cell.lookedUp ? lookedUp(cell) : cell.value;
            m_sheet.write(m_next, cell.column, value);
            if (cell.column >= m_sums.size()) m_sums.resize(cell.column + 1u, 0.0);
            // Adds every numeric cell that lands in the column, the running numbers and the counts
            // of group rows included.
            m_sums[cell.column] += numberOf(value);
        }
        ++m_next;
    }

    static db::Value lookedUp(const Cell& cell) {
        const Plan& plan = *cell.lookedUp;
        const reports::RowLookup& definition = *plan.lookup->definition;
        auto found = plan.lookup->values.find(cell.key);
        const bool has = found != plan.lookup->values.end();
        // A missing key counts as 0 before the fields' sum is added: a found 12.5 with a sum of
        // 100 gives 112.5, a missing one gives 100.
        if (plan.take != Take::Lookup) return db::Value((has ? numberOf(found->second) : 0.0) + cell.plus);
        if (has) return found->second;
        // A missing key shows as empty text for a joined lookup or one that asks for it, and as
        // null, which writes no cell, for the rest.
        if (!definition.joint.empty() || definition.emptyWhenMissing) return db::Value(std::string());
        return {};
    }

    FloorSheet& m_sheet;
    lxw_row_t m_next;
    std::deque<Row> m_rows;
    std::vector<double> m_sums;  // by column from 0
};

// What goes on from section to section.
struct Progress {
    // All records shown so far, over every section; also the result of registerFloor.
    std::size_t records = 0;
    std::int64_t number = 1;             // Forward: the running number
    std::map<int, std::int64_t> counts;  // records by the totals' count column
    std::map<int, double> fieldSums;     // Totals::fieldSums by column
    std::vector<double> running;         // Totals::running by index
};

Row textRow(int column, std::string text) { return {Cell{columnOf(column), db::Value(std::move(text)), nullptr, {}, 0}}; }

class SectionFloor {
public:
    SectionFloor(const reports::RegisterLayout& layout, reports::ReportRun& run, std::vector<Lookup>& lookups,
                 RowQueue& rows, Progress& progress)
        : m_layout(layout), m_run(run), m_lookups(lookups), m_rows(rows), m_progress(progress) {}

    // Runs one section from its statement to its closing rows. Within a record the order matters:
    // keys are noted first, then the row closing the previous group is added, then the record's
    // own cells, and last the row itself.
    void fill(const reports::RegisterSection& section) {
        m_statement = m_run.openCursor(section.lines);
        const db::Statement& statement = *m_statement;
        reports::CursorRow cursor(statement);
        // Has to follow openCursor, since the plans hold indexes of the statement just opened.
        plan();
        const bool forward = m_layout.fill == reports::Fill::Forward;
        // Column 1 when the layout is numbered, 0 for no numbers. A Forward section may name a
        // column of its own.
        int numberColumn = m_layout.numbered ? 1 : 0;
        if (forward && section.numberColumn > 0) numberColumn = section.numberColumn;
        if (!forward || section.numberRestarts) m_progress.number = 1;
        std::size_t position = 0;
        std::size_t records = 0;
        Row row;
        while (m_statement->fetch()) {
            ++position;
            // position has already been raised, so a filtered record leaves a gap: if the second
            // of three is dropped, the others show 1 and 3.
            if (!forward && !m_layout.rowFilter.empty() && !reports::holds(m_layout.rowFilter, cursor)) continue;
            ++records;
            // Must come before the row is added. A key not yet noted is not waiting either, so the
            // row would be written at once as if the lookup had found nothing.
            for (Lookup& lookup : m_lookups)
                if (lookup.keyed) noteKey(lookup, statement, m_run);
            beginGroupOrHeading(row, records == 1);
            if (numberColumn > 0) {
                // Forward numbers run on; the inserted rows show their place in the result.
                const auto number = forward ? m_progress.number++ : static_cast<std::int64_t>(position);
                row.push_back(Cell{columnOf(numberColumn), db::Value(static_cast<long long>(number)), nullptr, {}, 0});
            }
            for (const Plan& plan : m_plans) addCell(plan, statement, cursor, row);
            addTotals(statement);
            m_rows.add(row);
        }
        // Seeks the batches that did not fill up. After that no key waits, and writeReady empties
        // the queue while the plans its cells point to still exist.
        for (Lookup& lookup : m_lookups) seekBatch(lookup, m_run);
        m_rows.writeReady();
        // Comes after the queue is emptied, so the closing rows land under the section's last
        // record.
        endGroupsAndHeadings(records > 0);
        m_progress.records += records;
        if (section.countColumn > 0) m_progress.counts[section.countColumn] += static_cast<std::int64_t>(records);
        if (!section.label.empty()) m_rows.add(textRow(section.labelColumn, section.label));
    }

private:
    void plan() {
        const db::Statement& statement = *m_statement;
        m_plans.clear();
        for (const reports::RegisterColumn& column : m_layout.columns)
            if (column.when.holds(m_run.params())) m_plans.push_back(planOf(column, statement, m_run.params(), m_lookups));
        for (Lookup& lookup : m_lookups) {
            lookup.seen.clear();
            // Looked up again because the next section's statement may have the key in another
            // place.
            if (lookup.keyed) lookup.keyColumn = indexOf(statement, lookup.definition->keyField);
        }
        if (m_layout.groups) m_groupKey = indexOf(statement, m_layout.groups->keyField);
        if (m_layout.headings) m_headingField = indexOf(statement, m_layout.headings->field);
        // The indexes are rebuilt for each statement, while the sums themselves stay in
        // m_progress.
        m_fieldSums.clear();
        m_running.clear();
        if (!m_layout.totals) return;
        for (const reports::FieldSum& sum : m_layout.totals->fieldSums) m_fieldSums.push_back(indexes(sum.fields));
        for (const reports::RunningTotal& total : m_layout.totals->running) m_running.push_back(indexes(total.fields));
        // Every section has the same number of running totals, so after the first one this changes
        // nothing and the sums are kept.
        m_progress.running.resize(m_running.size());
    }

    std::vector<std::size_t> indexes(const std::vector<std::string>& fields) const {
        std::vector<std::size_t> out;
        for (const std::string& field : fields) out.push_back(indexOf(*m_statement, field));
        return out;
    }

    // A group's key in its first record's row, the closed group's row
    // before it; a heading row over each run of a new name.
    void beginGroupOrHeading(Row& row, bool first) {
        if (const auto& groups = m_layout.groups) {
            // The group is the start of the field, counted in bytes: with a length of 3, MOW-1 and
            // MOW-2 fall into group MOW. Records must come sorted by it, or a group would be
            // opened more than once.
            std::string key = m_statement->getString(m_groupKey).substr(0, groups->keyLength);
            // `first` is tested on its own because m_key is empty at the start of a section, and a
            // first record with an empty key would otherwise open no group.
            if (first || key != m_key) {
                if (!first) closeGroup();
                m_key = std::move(key);
                row.push_back(Cell{columnOf(groups->keyColumn), db::Value(m_key), nullptr, {}, 0});
            }
            ++m_inGroup;
        }
        if (const auto& headings = m_layout.headings) {
            std::string name = m_statement->getString(m_headingField);
            // The first record only sets the name to compare with. Names A, A, B give one heading
            // row, B, ahead of the third record.
            if (!first && name != m_held) m_rows.add(textRow(headings->column, name));
            m_held = std::move(name);
        }
    }

    // Uses m_key and m_inGroup of the group that ends, so it has to run before either takes on the
    // next group.
    void closeGroup() {
        const reports::ForwardGroups& groups = *m_layout.groups;
        Row row = textRow(groups.labelColumn, groups.label + m_key);
        row.push_back(Cell{columnOf(groups.countColumn), db::Value(static_cast<long long>(m_inGroup)), nullptr, {}, 0});
        m_rows.add(std::move(row));
        m_inGroup = 0;
    }

    // A group row closes even an empty section; a run of headings ends with
    // an empty one under its records.
    void endGroupsAndHeadings(bool anyRecord) {
        // With no records the row carries the bare label and a count of 0.
        if (m_layout.groups) closeGroup();
        if (m_layout.headings && anyRecord) m_rows.add(textRow(m_layout.headings->column, std::string()));
        m_key.clear();
        m_held.clear();
    }

    void addTotals(const db::Statement& statement) {
        if (!m_layout.totals) return;
        // Added from the statement's fields, not from the cells, so a record counts even where its
        // cell was left out. Sums that share a column add up in one entry.
        for (std::size_t i = 0; i < m_fieldSums.size(); ++i)
            m_progress.fieldSums[m_layout.totals->fieldSums[i].column] += sumOf(statement, m_fieldSums[i]);
        for (std::size_t i = 0; i < m_running.size(); ++i) m_progress.running[i] += sumOf(statement, m_running[i]);
    }

    const reports::RegisterLayout& m_layout;
    reports::ReportRun& m_run;
    std::vector<Lookup>& m_lookups;
    RowQueue& m_rows;
    Progress& m_progress;
    std::unique_ptr<db::Statement> m_statement;
    std::vector<Plan> m_plans;
    std::vector<std::vector<std::size_t>> m_fieldSums;
    std::vector<std::vector<std::size_t>> m_running;
    std::size_t m_groupKey = 0;
    std::size_t m_headingField = 0;
    std::string m_key;
    std::int64_t m_inGroup = 0;
    std::string m_held;
};

// Puts the count between each two neighbouring texts: "Sold " and " tickets" with a count of 3
// give "Sold 3 tickets". A single text shows no count, and a statement without a row counts as 0.
std::string countText(const reports::CountLine& line, reports::ReportRun& run) {
    auto statement = run.openCursor(line.lines);
    const std::string count = statement->fetch() ? statement->getString(0) : "0";
    std::string text;
    for (std::size_t i = 0; i < line.texts.size(); ++i) {
        if (i > 0) text += count;
        text += line.texts[i];
    }
    return text;
}

// The totals row and the cells under it, in row order.
void writeTotals(const reports::Totals& totals, const Progress& progress, const RowQueue& rows,
                 reports::ReportRun& run, FloorSheet& sheet) {
    const lxw_row_t at = rows.next();
    // Collected by row first, because the pieces below come in any row order and the sheet needs
    // them ascending, which is how the map runs through its keys.
    std::map<lxw_row_t, std::vector<std::pair<int, db::Value>>> cells;
    auto put = [&](int offset, int column, db::Value value) {
        // Added as signed 64-bit numbers, since the library's row type is unsigned and the offset
        // is an int.
        cells[static_cast<lxw_row_t>(static_cast<std::int64_t>(at) + offset)].emplace_back(column, std::move(value));
    };
    put(0, totals.labelColumn, db::Value(totals.label));
    // These repeat what was written to the list's columns, whereas the field sums and running
    // totals below come from the statements.
    for (int column : totals.columns) put(0, column, db::Value(rows.sum(column)));
    for (const auto& [column, count] : progress.counts) put(0, column, db::Value(static_cast<long long>(count)));
    for (const auto& [column, sum] : progress.fieldSums) put(0, column, db::Value(sum));
    // The second bound covers a layout without sections, for which progress.running was not sized.
    for (std::size_t i = 0; i < totals.running.size() && i < progress.running.size(); ++i)
        if (totals.running[i].when.holds(run.params())) put(0, totals.running[i].column, db::Value(progress.running[i]));
    for (const reports::CountLine& line : totals.countLines) put(line.rowOffset, line.column, db::Value(countText(line, run)));
    for (int offset : totals.countRowOffsets)
        put(offset, totals.countColumn, db::Value(static_cast<long long>(progress.records)));
    for (const reports::HeaderCell& cell : totals.below)
        if (cell.when.holds(run.params()))
            put(cell.row, cell.column, db::Value(reports::headerText(cell.text, run.params(), run.period())));
    for (const auto& [row, values] : cells)
        for (const auto& [column, value] : values) sheet.write(row, columnOf(column), value);
}

}  // namespace

// The order is fixed by the data: lookups must be complete before sections make plans pointing to
// them, and the totals need the sums of all sections. Returns the number of records shown.
std::size_t registerFloor(const reports::RegisterLayout& layout, reports::ReportRun& run,
                          const std::filesystem::path& file) {
    FloorSheet sheet(file);
    const std::vector<db::Value> counts = runCountBlocks(layout.blocks, run);
    // Lookups without keys read their rows once for the whole register.
    std::vector<Lookup> lookups;
    // Filled completely before the first section, because a later push_back could move the lookups
    // that plans point to.
    for (const reports::RowLookup& definition : layout.lookups) {
        Lookup lookup;
        lookup.definition = &definition;
        lookup.keyed = hasKeyList(definition.lines);
        // Without a key list the rows are read in full right here, and no key is noted or batched
        // later.
        if (!lookup.keyed) collect(lookup, *run.openCursor(definition.lines), run);
        lookups.push_back(std::move(lookup));
    }
    if (layout.dataRow < 1) throw std::runtime_error("A register without its data row");
    RowQueue rows(sheet, static_cast<lxw_row_t>(layout.dataRow - 1));
    Progress progress;
    SectionFloor section(layout, run, lookups, rows, progress);
    for (const reports::RegisterSection& each : layout.sections) section.fill(each);
    lxw_row_t end = rows.next();
    if (layout.fill == reports::Fill::Forward && layout.totals) {
        writeTotals(*layout.totals, progress, rows, run, sheet);
        // Offsets in the totals have to stay below 16: a cell at 16 would share the counts' row,
        // and one further down would make the counts go to a row above it, which the sheet no
        // longer accepts.
        end += 16;  // past the cells under the totals
    }
    // The counts the blocks read stand under the list.
    for (std::size_t i = 0; i < counts.size(); ++i) sheet.write(end, static_cast<lxw_col_t>(i), counts[i]);
    // Closed here rather than left to the destructor, which ignores the result, so that a failure
    // to write the file is thrown.
    sheet.close();
    return progress.records;
}

// ---- Timing ---------------------------------------------------------------

void reportBesideFloor(benchmark::State& state, const std::function<std::size_t()>& floor,
                       const std::function<void()>& report) {
    using Clock = std::chrono::steady_clock;
    // Summed over the iterations, so the ratio is that of the total times: 2 s of floor and 3 s of
    // report give 1.5.
    double floorSeconds = 0;
    double reportSeconds = 0;
    // Once untimed, so that neither finds the database's pages colder
    // than the other.
    std::size_t rows = floor();
    for (auto _ : state) {
        const auto start = Clock::now();
        rows = floor();
        const auto middle = Clock::now();
        report();
        const auto end = Clock::now();
        const double reportTime = std::chrono::duration<double>(end - middle).count();
        floorSeconds += std::chrono::duration<double>(middle - start).count();
        reportSeconds += reportTime;
        // The benchmark's own time is the report's alone, and it counts only for a case set to
        // manual time, as oneCase does.
        state.SetIterationTime(reportTime);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["floor_ms"] = 1000.0 * floorSeconds / iterations;
    state.counters["ratio"] = floorSeconds > 0 ? reportSeconds / floorSeconds : 0.0;
    // Read for the process as a whole, so it cannot tell the floor's memory from the report's.
    state.counters["peak_MB"] = peakMegabytes();
}

void registerBesideFloor(benchmark::State& state, ReportWorld& world, const reports::RegisterLayout& layout,
                         const reports::Period& period, const reports::Params& params) {
    // Made once, outside the timed part.
    const reports::ReportJob job = reports::registerJob(layout);
    const std::filesystem::path floorFile = world.folder() / "floor.xlsx";
    reportBesideFloor(
        state,
        [&] {
            // Floor and report each get a fresh run over the same connection, so neither finds
            // anything the other left in its run.
            reports::ReportRun run(world.connection(), period, params);
            return registerFloor(layout, run, floorFile);
        },
        [&] {
            reports::ReportRun run(world.connection(), period, params);
            // A false result would leave a very short time that looks like a good one, so it ends
            // the benchmark instead.
            if (!reports::produce(job, run)) throw std::runtime_error("the template did not open");
            // Keeps reports from piling up on disk; the removal falls within the report's time.
            std::filesystem::remove(mvExcel::lastSavedReport());
        });
}

reports::Period januaryOrYear(const benchmark::State& state) {
    // Argument 0 gives 1 to 31 January, any other 1 January to 31 December. Both closing months
    // have 31 days, so the last day is the same.
    return {db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, state.range(0) != 0 ? 12 : 1, 31)};
}

// Makes two cases of one benchmark, year 0 and year 1, the argument januaryOrYear reads.
void januaryAndYear(benchmark::internal::Benchmark* cases) {
    cases->ArgName("year")->Arg(0)->Arg(1);
    oneCase(cases);
}

void oneCase(benchmark::internal::Benchmark* cases) {
    // Manual time is needed for SetIterationTime to take effect. The fixed count keeps the library
    // from choosing its own number of iterations.
    cases->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}

}  // namespace bench
