#pragma once
// The reconciliation with the clearing house (ТКП): the house's coupon file
// (a dBASE table) against the office's sales of its blanks (type 2). For
// each number of the file, per record kind (1 sale, 3 refund, 2 penalty),
// the file's sums are compared with the first sale of that number and kind;
// every amount that differs and every number without a sale is listed in
// "Report_TKP.xls", each line inserted at row 7 over the ones before it, so
// the sheet reads from the last line down to the first.
//
// The file is read and checked whole, and the sales read, before the
// workbook opens: a bad file or a refused query gives no workbook at all.
// Amounts are compared in kopecks; numbers as digit strings, leading zeros
// ignored.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/dbf/dbf_table.h"
#include "platform/workbook/cell_value.h"
#include "platform/workbook/workbook.h"
#include "reports/common/definition.h"
#include "reports/common/report_run.h"

namespace turnover {

// The file's sums of one number for one record kind.
struct ClearingSums {
    std::string number;  // as the file writes it (its first record's), blanks cut
    double fare = 0;     // Tar, or Pen for penalties
    double cks = 0;
    double ags = 0;
    double tax = 0;      // Tax_TCH
};

// The three sections of the file, each by number ascending.
struct ClearingFile {
    std::vector<ClearingSums> sales;      // Rec_Type 1
    std::vector<ClearingSums> refunds;    // Rec_Type 3
    std::vector<ClearingSums> penalties;  // Rec_Type 2
};

// The key a number is matched by: a number of digits without its leading
// zeros ("0012345" and "12345" meet); anything else as written, blanks cut.
std::string numberKey(const std::string& number);

// The sums of the table's live records per number and kind (other kinds
// are left out). Throws dbf::Error for a missing column or an amount that
// is no number (naming `fileName`, the record and the field).
ClearingFile sumClearingTable(const dbf::Table& table, const std::string& fileName);

// One line of the sheet: its cells by column.
using SheetLine = std::vector<std::pair<int, workbook::CellValue>>;

enum class ClearingSection { Sales, Refunds, Penalties };

// The statement reading every sale of the clearing house's blanks of a
// section's operations, lowest key first.
std::vector<reports::SqlLine> clearingSaleLines(ClearingSection section);

// The lines of the sheet, first written first: each section's label, then
// its mismatches and numbers without a sale, and the closing rule. Throws
// db::Error.
std::vector<SheetLine> reconcile(const ClearingFile& file, reports::ReportRun& run);

// The lines into `book` at row 7, the last on top. Throws
// workbook::WorkbookError.
void writeReconciliation(const std::vector<SheetLine>& lines, workbook::Workbook& book);

// The whole reconciliation of `file` on `connection`, under the hourglass
// and the status text "Сверка базы с данными ТКП". Any failure (no file
// chosen, a bad file, the database, the workbook) is shown in a box
// captioned "Ошибка!" and logged as "- ошибка сверки данных ТКП <message>";
// a failure before the workbook opens leaves no workbook, a later one the
// lines written so far. Returns true when the reconciliation ran to its end.
bool runReconciliation(const std::filesystem::path& file, db::Connection& connection);

}  // namespace turnover
