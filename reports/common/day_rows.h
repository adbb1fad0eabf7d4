#pragma once
// Day rows: one sheet row per calendar day that has records, the days in
// ascending order from the data row R down, each holding that day's totals.
// Every record adds its fields into the totals of its own day, term by
// term, where the term's row condition holds; a day is the calendar day of
// the record's date, whatever time of day it carries. Rows go in as a
// register's do: each under the last, so what stood at R and below (a
// totals line, a signature) ends under the days.
//
//     DayRowsLayout{
//         "Кассовый отчет.xlt", header,
//         {"Select * From VCupons", "Where ...", "Order by SellDate"},
//         /*dataRow=*/8, /*dateColumn=*/2,
//         {{4, {"VSEGOSPASS"}},                                        // every record
//          {12, {"VSEGOSPASS"}, {{fieldIs("IDOPERATIONTYPE", 2)}}}}}  // refunds
//
// Each day row shows the day ("dd.mm.yyyy", text) and every column a term
// names, 0 where no record of the day fed it (or, with `emptyUnfed`, left
// empty: a term without fields then only shows its column, at 0, on the
// records it holds for). No record: no row.

#include <map>
#include <string>
#include <vector>

#include "reports/common/definition.h"
#include "reports/common/report_run.h"
#include "reports/common/row_test.h"

namespace reports {

struct DayTerm {
    int column = 0;
    std::vector<std::string> fields;  // added, NULL as 0
    RowCondition onlyIf;              // on records where this holds
    double factor = 1.0;
};

struct DayRowsLayout {
    std::string templateName;
    std::vector<HeaderCell> header;
    std::vector<SqlLine> lines;
    int dataRow = 0;
    int dateColumn = 1;
    std::vector<DayTerm> terms;
    std::string dateField = "SELLDATE";
    Kind kind = Kind::Kopecks;  // of the totals
    std::map<int, Kind> columnKinds;  // columns whose totals are of another kind
    bool emptyUnfed = false;  // a column no term held for on the day's records stays empty
};

// Header, then the day rows, into `book`. Throws db::Error (a query the
// server refuses, a field the result lacks), workbook::WorkbookError,
// std::out_of_range for a missing param.
void fillDayRows(const DayRowsLayout& layout, ReportRun& run, workbook::Workbook& book);

// The layout as a window's job.
ReportJob dayRowsJob(DayRowsLayout layout);

}  // namespace reports
