#pragma once
// The letter engine: a settlement letter is a template, header cells and an
// ordered list of blocks; each block is one aggregate query whose single row
// fills fixed cells. Nothing is inserted: a letter writes fixed cells only.
//
// A block in data:
//
//     LetterBlock{
//         {"Select Count(*), SUM(Price), SUM(PriceP) PriceP From vCupons",
//          "Where IDOPERATIONTYPE = 2", kBlank, SqlLine::period()},
//         /*countGate=*/true,
//         {{15, 3, Rule::RoundedAbsolute, {"Sum"}, Kind::Integer, "Sum"}}}
//
// Run of a block: its lines (conditions applied, values bound) go to the
// server in the run's transaction; with a count gate its cells are written
// only when the "Count" column, read as text, is not "0" (a cell marked
// ungated is written all the same); each cell with a null gate only when
// that column is not NULL (else the template's cell stays); the cell's rule
// computes the value from its fields (NULL reads as 0, except a field the
// cell keeps NULL: that one NULL makes the whole value NULL, written as an
// empty cell and counted as 0 by an accumulator), its kind writes it.
// A query that returns no row at all (a grouped one) reads every field as
// NULL. A cell or block with a condition is left out while it does not hold.
//
// Shared reads: blocks that count and sum the same rows under different
// operations, carriages or pay kinds may read one statement grouped by
// those columns, run once for the letter, instead of a statement each: a
// block that names the read adds up the groups its row condition takes.
//
// Grouped rows: an outer query returns one row per group (an airline); its
// i-th row writes at firstRow + step * i. Each sub-query runs once for the
// whole report, grouped by the same key, and the group's own row is read
// (none: every field NULL), so a report over n groups sends one query per
// sub-query, not n.

#include <functional>
#include <string>
#include <vector>

#include "platform/workbook/cell_value.h"
#include "platform/workbook/workbook.h"
#include "reports/common/definition.h"
#include "reports/common/report_run.h"
#include "reports/common/result_row.h"
#include "reports/common/row_test.h"

namespace reports {

// How a cell's value is computed from its fields (added left to right as
// numbers, NULL as 0, plus an accumulator when the cell names one).
enum class Rule {
    Sum,                // the sum as it is: a plain read, a twin sum, a sum of columns
    RoundedAbsolute,    // |the sum rounded half to even|
    TruncatedAbsolute,  // |the sum cut toward zero|
    Integer,            // the sum rounded half to even (a count)
    Negated,            // -the sum
    TruncatedAbsolutes, // |each field cut toward zero|, added
    NegatedWhole,       // -(the sum rounded half to even)
    TruncatedHundredths,  // |the sum cut toward zero to kopecks|
    CeilingHundredths,    // |the sum raised to the next kopeck|
    Text,               // the first field as text
    Custom,             // LetterCell::custom
};

// Further fields added to a cell's sum while a condition holds (a
// setting that moves an amount from one row to another).
struct FieldsIf {
    Condition when;
    std::vector<std::string> fields;
};

// Where the value goes.
enum class Store {
    Cell,              // written into (row, column)
    SetAccumulator,    // kept in the accumulator (replacing it), not written
    AddToAccumulator,  // added into the accumulator, not written
};

struct LetterCell {
    int row = 0;
    int column = 0;
    Rule rule = Rule::Sum;
    std::vector<std::string> fields;
    Kind kind = Kind::Double;
    std::string nullGate;  // written only when this column is not NULL ("" none)
    Store store = Store::Cell;
    // Store::Cell: an accumulator added to the fields (-1 none); otherwise
    // the accumulator set or added to.
    int accumulator = -1;
    bool ungated = false;  // written whatever the block's count gate says
    std::function<workbook::CellValue(const ResultRow&)> custom;
    Condition when;  // the cell is left out while this does not hold
    std::vector<FieldsIf> alsoFields;  // added to `fields` while their conditions hold
    // Fields read as the server's value: when one is NULL the cell's value
    // is NULL (an empty cell; 0 into an accumulator), not the others' sum.
    std::vector<std::string> keepNull;
};

struct LetterBlock {
    std::vector<SqlLine> lines;
    bool countGate = true;
    std::vector<LetterCell> cells;
    Condition when;  // the block runs only while this holds
    // With the count gate: this column read as a whole number (NULL as 0)
    // passes it when not 0, in place of "Count" read as text ("" none).
    std::string integerGate;
    // The shared read the block adds up in place of running `lines` ("" its
    // own statement), and the groups it takes (every group when empty).
    std::string from;
    RowCondition groups;
};

// A statement grouped by `keys`, run once for the letter when a block first
// names it. A block reading it sees every column but the keys as the sum of
// the groups it takes: whole numbers while every value is one, else
// floating point; NULL when no group taken has a value, but "Count" (the
// server's name for an unnamed Count(*)) then reads 0. So "Count" and
// "SUM(...)" read as one statement over those rows would give them, and a
// count gate and null gates work unchanged. The block's condition reads the
// keys as RowCondition reads any field: NULL as 0, so a test that must
// leave NULL out says so (fieldNotNull) where SQL's "<>" would.
struct SharedRead {
    std::string name;
    std::vector<SqlLine> lines;
    std::vector<std::string> keys;
};

// A query of grouped rows run once for the report: its rows are matched to
// the outer rows by the key; its cells' rows count from the group's first row.
// Its cells also read the group's outer row, by the outer field's name
// prefixed "outer." ("outer.Curs"): a conversion the main row decides.
struct GroupedQuery {
    std::vector<SqlLine> lines;
    std::vector<LetterCell> cells;
};

// Rows per group of an outer query (see above). `capacity` groups fit the
// template; for more, step rows per further group are inserted at the row
// after the last that fits, so what stands below moves down (0: no limit).
struct GroupedRows {
    std::vector<SqlLine> lines;
    std::string key;
    int firstRow = 0;
    int step = 1;
    int capacity = 0;
    std::vector<LetterCell> cells;  // from the outer row; rows count from the group's first row
    std::vector<GroupedQuery> queries;
};

struct LetterLayout {
    std::string templateName;
    std::vector<HeaderCell> header;
    std::vector<LetterBlock> blocks;
    std::vector<LetterCell> after;  // written after the blocks, from the accumulators
    int accumulators = 0;
    std::vector<GroupedRows> groups;  // after the blocks, before the after-cells
    std::vector<SharedRead> reads;    // the reads the blocks may name
};

// The letter's running sums, all starting at 0.
using Accumulators = std::vector<double>;

// Writes the header cells (text) whose condition holds into `book`, in
// order. Throws workbook::WorkbookError, std::out_of_range for a missing param.
void writeHeader(const std::vector<HeaderCell>& header, const ReportRun& run, workbook::Workbook& book);

// Runs the blocks in order into `book`. Throws db::Error (a query the
// server refuses, a field the result lacks), workbook::WorkbookError,
// std::out_of_range for a missing param or accumulator.
void runBlocks(const std::vector<LetterBlock>& blocks, ReportRun& run, Accumulators& accumulators,
               workbook::Workbook& book);
// The same with the shared reads the blocks may name. Throws as runBlocks,
// std::logic_error for a block naming a read not among them or reading a
// key or a text column of one.
void runBlocks(const std::vector<LetterBlock>& blocks, const std::vector<SharedRead>& reads, ReportRun& run,
               Accumulators& accumulators, workbook::Workbook& book);

// Runs grouped rows into `book`. Throws as runBlocks.
void runGroups(const GroupedRows& groups, ReportRun& run, Accumulators& accumulators, workbook::Workbook& book);

// Header, blocks, grouped rows, then the after-cells, into `book`. Throws
// as runBlocks.
void fillLetter(const LetterLayout& layout, ReportRun& run, workbook::Workbook& book);

// The whole letter: its template opened, filled, saved and shown. Returns
// false when the template could not be opened (one message, nothing
// written). Throws as fillLetter; the cells written so far are saved.
bool produceLetter(const LetterLayout& layout, ReportRun& run);

// The letter as a window's job.
ReportJob letterJob(LetterLayout layout);

// Whether the block's gate lets its gated cells through for `row`.
bool gatePasses(const LetterBlock& block, const ResultRow& row);

// One cell from `row` (null: from the accumulators alone), its row and
// column moved by the offsets; left out while its condition does not hold.
// Throws as runBlocks.
void applyLetterCell(const LetterCell& cell, const ResultRow* row, Accumulators& accumulators,
                     const Params& params, workbook::Workbook& book, int rowOffset, int columnOffset);

// The cell value of a number in a kind (Text gives the number as text).
// Throws std::out_of_range for a currency amount out of range.
workbook::CellValue numberCell(double value, Kind kind);

}  // namespace reports
