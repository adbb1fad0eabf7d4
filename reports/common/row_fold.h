#pragma once
// Row-fold reports: every row of a block's result adds its amounts into
// running sums (accumulators), which are written into fixed cells and reset
// between groups of blocks. A summary such as a cashier's day is then
//
//     header cells
//     LetterBlock       plain aggregates written straight into cells
//     FoldBlock         section 1: rows added into sums 0..12
//     WriteSums         column 2 from the sums; sums reset but the fines
//     FoldBlock ...     sections 2 and 3 into the same sums, and so on
//
// A fold term adds its fields (NULL as 0) times its factor into one
// accumulator on the rows where its row condition holds; a term "once per"
// a field adds only on the first row of each value of that field in the
// block (a ticket's penalty, repeated on each of its coupons, counts once).
// Sums are kept in double and written in the cell's kind. A block's rows
// may read fields joined from lookups the layout reads whole, once, before
// its steps (joined_fields.h): a per-blank grouped read in place of a
// sub-query per row.

#include <string>
#include <variant>
#include <vector>

#include "reports/common/definition.h"
#include "reports/common/joined_fields.h"
#include "reports/common/key_lookup.h"
#include "reports/common/letter_engine.h"
#include "reports/common/report_run.h"
#include "reports/common/row_test.h"

namespace reports {

struct FoldTerm {
    int accumulator = 0;
    std::vector<std::string> fields;
    RowCondition onlyIf;
    std::string oncePer;  // "" every row
    double factor = 1.0;
};

struct FoldBlock {
    std::vector<SqlLine> lines;
    std::vector<FoldTerm> terms;
    Condition when;  // the block runs only while this holds
    std::vector<JoinedField> joined;  // fields its rows read from the layout's lookups
};

struct SumCell {
    int row = 0;
    int column = 0;
    int accumulator = 0;
    Kind kind = Kind::Kopecks;
};

// Writes the cells from the sums, then sets the sums named in `reset` to 0
// (all of them when `resetAll`).
struct WriteSums {
    std::vector<SumCell> cells;
    std::vector<int> reset;
    bool resetAll = false;
};

using FoldStep = std::variant<std::vector<HeaderCell>, LetterBlock, FoldBlock, WriteSums>;

struct FoldLayout {
    std::string templateName;
    std::vector<FoldStep> steps;
    int accumulators = 0;
    std::vector<KeyLookup> lookups;  // read whole (no key list), each while its `when` holds
};

// The steps in order into `book`. Throws db::Error (a query the server
// refuses, a field the result lacks), workbook::WorkbookError,
// std::out_of_range for a missing param, accumulator or lookup,
// std::logic_error for a lookup with a key list.
void fillFold(const FoldLayout& layout, ReportRun& run, workbook::Workbook& book);

// The layout as a window's job.
ReportJob foldJob(FoldLayout layout);

}  // namespace reports
