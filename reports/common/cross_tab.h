#pragma once
// The cross-tab fill: a grid of days (rows) by columns that one query
// lists, each cell the sum of one data row matched to its day and column.
//
//     row 3, 4 ...     the column headings (fields of the column list)
//     row 7 + n        day n of the period: its date text in column 1, and
//                      in column 2 + c the cell of column c on that day
//
// Columns come from the column list query in its order; a data row is
// matched by its date (a date, whatever time it carries) and by its key
// fields through a map, so the data's order does not matter. A data row
// whose key has no column, or whose day lies outside the period, fills no
// cell; a day and column without a data row stay empty. With no data row at
// all the sheet gets its header alone: no dates, no headings.

#include <string>
#include <utility>
#include <vector>

#include "reports/common/definition.h"
#include "reports/common/report_run.h"

namespace reports {

struct ColumnHeading {
    int row = 0;
    std::string field;  // of the column list
};

struct CrossTabLayout {
    std::string templateName;
    std::vector<HeaderCell> header;
    std::vector<SqlLine> columnLines;
    std::vector<std::string> columnKey;  // fields of the column list naming a column
    std::vector<ColumnHeading> headings;
    std::vector<SqlLine> dataLines;
    std::vector<std::string> dataKey;  // the same key in the data
    std::string dateField = "SELLDATE";
    std::vector<std::string> valueFields;  // a cell is their sum (NULL as 0)
    Kind kind = Kind::Kopecks;
    int firstDayRow = 7;
    int firstColumn = 2;
};

// Fills `book`. Throws db::Error (a query the server refuses, a field the
// result lacks), workbook::WorkbookError, std::out_of_range for a missing param.
void fillCrossTab(const CrossTabLayout& layout, ReportRun& run, workbook::Workbook& book);

// The layout as a window's job.
ReportJob crossTabJob(CrossTabLayout layout);

// Whole days from `from` to `to` (negative when `to` is earlier); times of
// day are ignored. Throws std::out_of_range for a day that does not exist.
long daysBetween(const db::DateTime& from, const db::DateTime& to);

}  // namespace reports
