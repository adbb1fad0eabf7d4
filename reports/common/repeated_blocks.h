#pragma once
// Repeated blocks of the letter engine: one set of blocks written again and
// again across a sheet, for each row of a list query (a cashier, a firm)
// and, within it, for each of a number of column groups (the blank-type
// groups). Instance i of the list and group g write a block cell at
//
//     row = firstRow + stride * i + cell.row,  column = groupStride * g + cell.column
//
// A definition in data:
//
//     RepeatedBlocks{
//         {"select * from PERSON", "Where PersonName is not null", "Order by PersonName"},
//         "IDPERSON", /*stride=*/4,
//         {{0, 1, Rule::Text, {"PERSONNAME"}, Kind::Text}},   // the list row's own cells
//         {"Формирование отчета по ", "PERSONNAME"},             // its status line
//         {11, 4, "Group"},                                      // eleven groups, four columns apart
//         {LetterBlock{{"Select IDPerson, Count(*), SUM(Itogo) From Sell", ..., "group by IDPerson"},
//                      true, {{1, 2, Rule::Integer, {"Count"}, Kind::Integer, ...}}}}}
//
// Each block's query runs once per group, not once per list row: while it
// runs the group's param holds the group's index (so the block's lines can
// choose the group's clause by ifEquals), and the query returns one row per
// list key; a list row's block reads the row with its key, or, when the
// query returned none for it, every field as NULL with the count gate shut
// (no row is a count of 0). Without list lines there is one instance, and
// each block reads its query's single row.
//
// A block may instead run once for all groups (GroupSplit below): fewer
// statements, each reading the period's rows once.
//
// The accumulators start at 0 for every list row and group, so two queries
// of one group (two pay kinds of a firm) can add into one cell.

#include <functional>
#include <string>
#include <vector>

#include "reports/common/letter_engine.h"

namespace reports {

// A status line per list row: the prefix followed by a field of the row.
struct StatusText {
    std::string prefix;
    std::string field;
};

// The column groups an instance repeats its blocks over.
struct ColumnGroups {
    int count = 1;
    int stride = 0;     // columns from one group to the next
    std::string param;  // holds the group's index while its blocks run ("" none)
};

// A block run once for all groups instead of once per group: its lines
// return one row per list key and value of `field` (a blank type), and each
// such row is added into every group `inGroup` puts its value in. Every
// field of the block but the key and `field` must be a count or a sum: a
// group's field is the sum of its rows' (whole numbers stay whole; NULL
// while no row had a value). A group no row went into reads as a group's
// own query would without rows: with a list, as no row for the key; without
// one, "Count" 0 and every other field NULL. The block's cells and gates
// read the group's row as they would the group's own query's; its lines and
// `when` see the run's params without the group's. Split blocks of one set
// whose statements come out the same run it once between them.
struct GroupSplit {
    std::string field;  // "": the block runs once per group
    std::function<bool(const db::Value& value, int group, const Params& params)> inGroup;
};

struct RepeatedBlocks {
    std::vector<SqlLine> list;  // one instance per row; none: one instance
    std::string key;            // the list field the blocks' rows are matched on
    int stride = 0;             // rows from one instance to the next
    std::vector<LetterCell> cells;  // from the list row, once per instance
    StatusText status;              // shown per list row (empty prefix: none)
    ColumnGroups groups;
    std::vector<LetterBlock> blocks;
    int accumulators = 0;
    std::vector<GroupSplit> splits;  // none, or one per block
};

// Runs the repeated blocks with instance 0 at `firstRow` into `book`, and
// returns the row after the last instance (firstRow when the
// list is empty). Throws db::Error (a query the server refuses, a field the
// result lacks), workbook::WorkbookError, std::out_of_range for a missing
// param or accumulator.
int runRepeated(const RepeatedBlocks& repeated, ReportRun& run, workbook::Workbook& book, int firstRow);

}  // namespace reports
