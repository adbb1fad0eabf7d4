/*
 * Turns declarative cell descriptions into workbook writes and running sums. Whatever supplies the
 * data (a live query, summed groups of a shared read, a grouped row, or no row at all) is seen
 * through one row interface, so applyCell handles them alike: condition, null gate, value, then a
 * write or an accumulator update. fillLetter fixes the order: header, blocks, grouped rows,
 * after-cells. The accumulator vector passed by reference through these steps is their shared
 * state, so an after-cell sees what earlier cells stored, and reordering cells or blocks can
 * change results.
 */
#include "reports/common/letter_engine.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>

#include "platform/db/query.h"
#include "platform/text/text_rules.h"
#include "reports/common/money.h"

namespace reports {

namespace {

// The default index -1 is refused here too, so a cell that stores into an accumulator without
// naming one throws instead of writing outside the vector.
double& accumulatorAt(Accumulators& accumulators, int index) {
    if (index < 0 || index >= static_cast<int>(accumulators.size()))
        throw std::out_of_range("Нет накопителя " + std::to_string(index));
    return accumulators[static_cast<size_t>(index)];
}

// Works on the finished total. TruncatedAbsolutes reaches the default branch because fieldSum has
// already cut each field, and Text and Custom do not get here since cellValue returns earlier for
// them.
double ruledNumber(Rule rule, double sum) {
    switch (rule) {
    case Rule::RoundedAbsolute: return static_cast<double>(money::roundedAbsolute(sum));
    case Rule::TruncatedAbsolute: return static_cast<double>(money::truncatedAbsolute(sum));
    case Rule::Integer: return static_cast<double>(money::roundHalfEven(sum));
    case Rule::Negated: return -sum;
    case Rule::NegatedWhole: return static_cast<double>(money::negatedWhole(sum));
    case Rule::TruncatedHundredths: return money::truncatedCommission(sum);
    case Rule::CeilingHundredths: return money::ceilingCommission(sum);
    default: return sum;
    }
}

// The fields added as the rule reads them: as numbers, or each cut to its
// absolute whole part first.
double fieldSum(const LetterCell& cell, const ResultRow& row, const Params& params) {
    double total = 0.0;
    auto add = [&](const std::vector<std::string>& fields) {
        // Cutting each field differs from cutting the total: 10.6 and -3.7 give 10 + 3 = 13 here,
        // while TruncatedAbsolute on their sum 6.9 gives 6.
        if (cell.rule != Rule::TruncatedAbsolutes) {
            total += row.sum(fields);
            return;
        }
        for (const std::string& field : fields)
            total += static_cast<double>(money::truncatedAbsolute(row.number(field)));
    };
    add(cell.fields);
    // Conditional fields join the same total before the rule is applied, so they are rounded
    // together with the main fields, not separately.
    for (const FieldsIf& also : cell.alsoFields)
        if (also.when.holds(params)) add(also.fields);
    return total;
}

// The cell's value; `row` is null for an after-cell (accumulators only).
workbook::CellValue cellValue(const LetterCell& cell, const ResultRow* row, Accumulators& accumulators,
                              const Params& params) {
    // A custom function returns the finished cell value, so keepNull, the accumulator and the kind
    // play no part. It needs a row and therefore cannot serve an after-cell.
    if (cell.rule == Rule::Custom) {
        if (!cell.custom || !row) throw std::logic_error("Ячейка письма без правила");
        return cell.custom(*row);
    }
    if (cell.rule == Rule::Text) {
        if (!row || cell.fields.empty()) throw std::logic_error("Текстовая ячейка письма без поля");
        return workbook::CellValue(row->text(cell.fields.front()));
    }
    // Must come before the sum, where a NULL would simply count as 0. One NULL listed here empties
    // the whole value, even when the cell also names an accumulator holding an amount.
    if (row)
        for (const std::string& field : cell.keepNull)
            if (row->isNull(field)) return workbook::CellValue();
    double sum = row ? fieldSum(cell, *row, params) : 0.0;
    // The accumulator joins before the rule, so rounding sees the full total: 1.4 in the
    // accumulator plus 1.4 from the fields gives 3 under Rule::Integer, not 2. For the other
    // stores the index is the target, and adding it here would count the old content twice.
    if (cell.store == Store::Cell && cell.accumulator >= 0) sum += accumulatorAt(accumulators, cell.accumulator);
    return numberCell(ruledNumber(cell.rule, sum), cell.kind);
}

// Takes the value after its kind has been applied, so an accumulator collects converted numbers:
// 2.6 with Kind::Integer adds 3. A cell of Kind::Text cannot feed an accumulator and throws.
double asNumber(const workbook::CellValue& value) {
    switch (value.kind()) {
    case workbook::CellValue::Kind::Int32: return value.int32();
    case workbook::CellValue::Kind::Double: return value.number();
    case workbook::CellValue::Kind::Currency: return value.currency().toDouble();
    case workbook::CellValue::Kind::Null: return 0.0;
    default: throw std::logic_error("В накопитель письма попал текст");
    }
}

// `firstRow` is added to the cell's row (a group's first row; 0 elsewhere),
// `columnOffset` to its column.
void applyCell(const LetterCell& cell, const ResultRow* row, Accumulators& accumulators, const Params& params,
               workbook::Workbook& book, int firstRow = 0, int columnOffset = 0) {
    // Both tests precede the computation, so a skipped cell evaluates no fields and leaves its
    // target alone; a skipped SetAccumulator keeps the earlier amount and does not reset it to 0.
    // Without a row the null gate is ignored.
    if (!cell.when.holds(params)) return;
    if (row && !cell.nullGate.empty() && row->isNull(cell.nullGate)) return;
    workbook::CellValue value = cellValue(cell, row, accumulators, params);
    switch (cell.store) {
    case Store::Cell: book.setCell(firstRow + cell.row, columnOffset + cell.column, value); break;
    case Store::SetAccumulator: accumulatorAt(accumulators, cell.accumulator) = asNumber(value); break;
    case Store::AddToAccumulator: accumulatorAt(accumulators, cell.accumulator) += asNumber(value); break;
    }
}

// The groups of a shared read a block takes, every other column added up.
class SummedGroups final : public ResultRow {
public:
    // The row condition is evaluated once, here, and only the positions of matching rows are kept.
    // The dataset and the read are held by reference and must outlive this object.
    SummedGroups(const db::Dataset& rows, const SharedRead& read, const RowCondition& groups)
        : m_rows(rows), m_read(read) {
        HeldRow row(rows);
        for (size_t i = 0; i < rows.rowCount(); ++i) {
            row.moveTo(i);
            if (holds(groups, row)) m_taken.push_back(i);
        }
    }

    db::Value value(const std::string& field) const override {
        // A key has a separate value in each group, so adding it up would give a meaningless
        // number; asking for one is treated as an error in the layout.
        for (const std::string& key : m_read.keys)
            if (text::equalsNoCase(key, field))
                throw std::logic_error("Поле " + field + " - ключ общего чтения " + m_read.name);
        const db::Field& column = m_rows.fieldByName(field);
        bool any = false;
        bool whole = true;
        std::int64_t count = 0;
        double sum = 0.0;
        for (size_t i : m_taken) {
            db::Value v = m_rows.valueAt(i, column);
            switch (v.kind()) {
            // This continues the row loop, skipping the line that sets `any`, so a column holding
            // only NULLs stays NULL instead of becoming 0.
            case db::Value::Kind::Null: continue;
            case db::Value::Kind::Text:
            case db::Value::Kind::DateTime:
                throw std::logic_error("Поле " + field + " общего чтения " + m_read.name + " - не число");
            case db::Value::Kind::Integer:
                // While only integers have been met they are added in 64 bits, which keeps large
                // counts exact; after the first other number they go to the floating-point sum.
                if (whole) {
                    count += v.integer();
                    break;
                }
                sum += v.toDouble();
                break;
            default:
                // The integer total moves over once, at the first non-integer value: 2, 3, 1.5
                // gives count 5, then sum 5 + 1.5 = 6.5. Clearing `whole` afterwards stops a later
                // value from overwriting the sum with the count.
                if (whole) sum = static_cast<double>(count);
                whole = false;
                sum += v.toDouble();
            }
            any = true;
        }
        // The 0 for "Count" closes the count gate when no group was taken, and NULL for other
        // columns lets null gates keep the template's cells.
        if (!any) return text::equalsNoCase(field, "Count") ? db::Value(0) : db::Value();
        return whole ? db::Value(static_cast<long long>(count)) : db::Value(sum);
    }

private:
    const db::Dataset& m_rows;
    const SharedRead& m_read;
    std::vector<size_t> m_taken;
};

// The shared reads of a run, each opened when a block first names it.
class SharedRows {
public:
    SharedRows(const std::vector<SharedRead>& reads, ReportRun& run) : m_reads(reads), m_run(run) {}

    // Opened queries are kept by the read's position in the list, so later blocks reuse the
    // fetched rows. The returned pointers stay valid only as long as this object and the list of
    // reads.
    std::pair<const SharedRead*, const db::Dataset*> rows(const std::string& name) {
        for (size_t i = 0; i < m_reads.size(); ++i) {
            if (m_reads[i].name != name) continue;
            auto& open = m_open[i];
            if (!open) {
                open = std::make_unique<db::Query>(&m_run.transaction());
                addLines(open->sql(), m_reads[i].lines, m_run.params());
                open->open();
                open->fetchAll();
            }
            return {&m_reads[i], open.get()};
        }
        throw std::logic_error("Письмо не знает общего чтения " + name);
    }

private:
    const std::vector<SharedRead>& m_reads;
    ReportRun& m_run;
    std::map<size_t, std::unique_ptr<db::Query>> m_open;
};

void writeBlock(const LetterBlock& block, const ResultRow& row, ReportRun& run, Accumulators& accumulators,
                workbook::Workbook& book) {
    // The gate is read once per block. An ungated cell bypasses only this gate; its own condition
    // and null gate still apply in applyCell.
    bool passed = gatePasses(block, row);
    for (const LetterCell& cell : block.cells)
        if (passed || cell.ungated) applyCell(cell, &row, accumulators, run.params(), book);
}

void runBlock(const LetterBlock& block, SharedRows& shared, ReportRun& run, Accumulators& accumulators,
              workbook::Workbook& book) {
    // A named shared read takes precedence, and the block's own `lines` are then not used.
    if (!block.from.empty()) {
        auto [read, rows] = shared.rows(block.from);
        writeBlock(block, SummedGroups(*rows, *read, block.groups), run, accumulators, book);
        return;
    }
    db::Query query(&run.transaction());
    addLines(query.sql(), block.lines, run.params());
    query.open();
    // Nothing here advances the query, so the cells all read the row it stands on after opening.
    writeBlock(block, CurrentRow(query), run, accumulators, book);
}

// A grouped query's rows by the text of their key.
struct GroupIndex {
    // Must stay alive with the map, which holds only row positions within this query.
    std::unique_ptr<db::Query> query;
    std::map<std::string, size_t> rows;
};

GroupIndex openGrouped(const std::vector<SqlLine>& lines, const std::string& key, ReportRun& run) {
    GroupIndex index{std::make_unique<db::Query>(&run.transaction()), {}};
    addLines(index.query->sql(), lines, run.params());
    index.query->open();
    // The move to the last row comes before rowCount is read; keep this order, as the loop below
    // relies on the count.
    index.query->last();
    HeldRow row(*index.query);
    for (size_t i = 0; i < index.query->rowCount(); ++i) {
        row.moveTo(i);
        // emplace does not replace an existing entry, so when a key occurs twice the first row is
        // the one used. Keys match by exact text, so both queries must give the key in the same
        // textual form.
        index.rows.emplace(row.text(key), i);
    }
    return index;
}

}  // namespace

bool gatePasses(const LetterBlock& block, const ResultRow& row) {
    if (!block.countGate) return true;
    // The number is cut before the test, so 0.4 counts as 0 and closes the gate, while -1 passes.
    if (!block.integerGate.empty()) return money::truncate(row.number(block.integerGate)) != 0;
    return row.text("Count") != "0";
}

void applyLetterCell(const LetterCell& cell, const ResultRow* row, Accumulators& accumulators,
                     const Params& params, workbook::Workbook& book, int rowOffset, int columnOffset) {
    applyCell(cell, row, accumulators, params, book, rowOffset, columnOffset);
}

// The kind may round again after the rule: a plain sum of 2.5 is written as 2 with Kind::Integer,
// since halves go to the even neighbour.
workbook::CellValue numberCell(double value, Kind kind) {
    switch (kind) {
    case Kind::Integer: return money::wholeCell(money::roundHalfEven(value));
    case Kind::Kopecks: return workbook::CellValue(money::toKopecks(value));
    case Kind::Currency: return workbook::CellValue(money::currency(value));
    case Kind::Text: return workbook::CellValue(db::formatNumber(value));
    default: return workbook::CellValue(value);
    }
}

void writeHeader(const std::vector<HeaderCell>& header, const ReportRun& run, workbook::Workbook& book) {
    for (const HeaderCell& cell : header)
        if (cell.when.holds(run.params()))
            book.setCell(cell.row, cell.column, headerText(cell.text, run.params(), run.period()));
}

void runBlocks(const std::vector<LetterBlock>& blocks, ReportRun& run, Accumulators& accumulators,
               workbook::Workbook& book) {
    // With no reads supplied, a block that names one throws std::logic_error.
    runBlocks(blocks, {}, run, accumulators, book);
}

void runBlocks(const std::vector<LetterBlock>& blocks, const std::vector<SharedRead>& reads, ReportRun& run,
               Accumulators& accumulators, workbook::Workbook& book) {
    // Lives for this one call, so each read is queried at most once per call, and a read that no
    // running block names is never sent.
    SharedRows shared(reads, run);
    for (const LetterBlock& block : blocks)
        if (block.when.holds(run.params())) runBlock(block, shared, run, accumulators, book);
}

namespace {

// A sub-query's row of a group that also reads its group's outer row, by
// the outer row's field names prefixed "outer." (a rate the group's main
// row decides).
class WithOuterRow final : public ResultRow {
public:
    WithOuterRow(const ResultRow& row, const ResultRow& outer) : m_row(row), m_outer(outer) {}
    db::Value value(const std::string& field) const override {
        static const std::string prefix = "outer.";
        // The prefix matches in any letter case, and the field must be longer than it, so a bare
        // "outer." goes to the group's own row. Both rows are held by reference and must outlive
        // this object.
        if (field.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), field.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            }))
            return m_outer.value(field.substr(prefix.size()));
        return m_row.value(field);
    }

private:
    const ResultRow& m_row;
    const ResultRow& m_outer;
};

}  // namespace

void runGroups(const GroupedRows& groups, ReportRun& run, Accumulators& accumulators, workbook::Workbook& book) {
    db::Query outer(&run.transaction());
    addLines(outer.sql(), groups.lines, run.params());
    outer.open();
    outer.last();
    const size_t count = outer.rowCount();
    std::vector<GroupIndex> indexes;
    // The sub-queries run up front, once each, and `indexes` keeps the order of `groups.queries`,
    // which the loop below relies on to pair them by position.
    for (const GroupedQuery& query : groups.queries) indexes.push_back(openGrouped(query.lines, groups.key, run));

    // Groups beyond the template's room get rows of their own above what
    // stands below, instead of writing over it.
    if (groups.capacity > 0 && count > static_cast<size_t>(groups.capacity)) {
        // With firstRow 10, step 2 and capacity 5, row 20 is selected; 7 groups need (7 - 5) * 2 =
        // 4 new rows, and the last two groups then write at 20 and 22. Inserting must precede the
        // writes so that the content below moves away first.
        book.selectCell(groups.firstRow + groups.step * groups.capacity, 1);
        const size_t extra = (count - static_cast<size_t>(groups.capacity)) * static_cast<size_t>(groups.step);
        for (size_t i = 0; i < extra; ++i) book.insertRowsAtSelection();
    }

    HeldRow row(outer);
    for (size_t i = 0; i < count; ++i) {
        row.moveTo(i);
        const int firstRow = groups.firstRow + groups.step * static_cast<int>(i);
        for (const LetterCell& cell : groups.cells) applyCell(cell, &row, accumulators, run.params(), book, firstRow);
        const std::string key = row.text(groups.key);
        for (size_t q = 0; q < indexes.size(); ++q) {
            const GroupIndex& index = indexes[q];
            auto found = index.rows.find(key);
            HeldRow held(*index.query);
            NoRow none(*index.query);
            // A group without a row in this query still has its cells applied, with every field
            // NULL: sums write 0 unless a null gate or keepNull says otherwise, and "outer."
            // fields still read the main row.
            const ResultRow* groupRow = &none;
            if (found != index.rows.end()) {
                held.moveTo(found->second);
                groupRow = &held;
            }
            WithOuterRow withOuter(*groupRow, row);
            for (const LetterCell& cell : groups.queries[q].cells)
                applyCell(cell, &withOuter, accumulators, run.params(), book, firstRow);
        }
    }
}

// The accumulators are created anew for each letter, so nothing carries over from one to the next.
// The order of steps matters: after-cells have no row and read only what the blocks and groups
// have accumulated.
void fillLetter(const LetterLayout& layout, ReportRun& run, workbook::Workbook& book) {
    Accumulators accumulators(static_cast<size_t>(layout.accumulators), 0.0);
    writeHeader(layout.header, run, book);
    runBlocks(layout.blocks, layout.reads, run, accumulators, book);
    for (const GroupedRows& groups : layout.groups) runGroups(groups, run, accumulators, book);
    for (const LetterCell& cell : layout.after) applyCell(cell, nullptr, accumulators, run.params(), book);
}

bool produceLetter(const LetterLayout& layout, ReportRun& run) {
    return produceReport(layout.templateName, [&](workbook::Workbook& book) { fillLetter(layout, run, book); });
}

ReportJob letterJob(LetterLayout layout) {
    // The name is copied before the layout is moved into the lambda. The job owns its layout, so
    // it can run after the caller's copy is gone.
    std::string name = layout.templateName;
    return ReportJob{std::move(name), [layout = std::move(layout)](ReportRun& run, workbook::Workbook& book) {
                         fillLetter(layout, run, book);
                     }};
}

}  // namespace reports
