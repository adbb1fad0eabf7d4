#pragma once
// The report facade: the three calls every report makes, over mvExcel.
//
// A failed open is reported once and stops the report there: OpenWorkBook
// writes "- Ошибка создания отчета: <message> \n\r" to the error log, shows
// the same text in a box captioned "Ошибка", sets the cursor back and
// returns false; the report returns at once instead of running on into a
// second error at its first cell. (report::runReport does this for the
// report windows.)

#include <cstdint>
#include <optional>
#include <string>

#include "platform/workbook/cell_value.h"
#include "platform/workbook/workbook.h"

namespace Uopenoffice {

// Opens the workbook or template at `path` (mvExcel::OpenWorkBookE). True
// when it is open. On a failure of the standard exception hierarchy: lets
// go (mvExcel::ExcelSoftDisconnect), logs, shows the box, resets the
// cursor, returns false. Any other exception passes through unchanged.
[[nodiscard]] bool OpenWorkBook(const std::string& path);

// The same open into a workbook of the caller's own (mvExcel::
// OpenOwnWorkBook), the held one left alone: the workbook, or nothing after
// the same log line, box and cursor.
[[nodiscard]] std::optional<workbook::Workbook> OpenOwnWorkBook(const std::string& path);

// mvExcel::SetCellStrValueE: the value into the cell of the active sheet.
// Throws what it throws (mvExcel::NoWorkbookError, workbook::WorkbookError).
void SetCellStrValue(std::int32_t row, std::int32_t column, const workbook::CellValue& value);

// mvExcel::InsertRowE: a row inserted at the current selection. Throws what
// it throws.
void InsertRow();

}  // namespace Uopenoffice
