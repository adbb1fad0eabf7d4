#pragma once
// The spreadsheet unit the reports write through: one workbook at a time,
// opened from a template, filled cell by cell, then handed to the user.
//
// The reports were written against a spreadsheet program that stayed open
// and showed the workbook while it was filled. Here the unit holds the
// workbook in memory instead; "showing" it means: when the unit lets go of
// it (ExcelSoftDisconnect, or the next OpenWorkBookE), it is saved under
// Reports/ in the current directory (created when missing) as
// "<template name> <yyyy-mm-dd hh-mm-ss>.xlsx" (" (2)", " (3)"... when that
// name is taken, so every run gives its own file) and handed to the
// desktop's opener, unless setOpenReportsOnDesktop(false) turned that off.
// The file appears under that name only once it is whole; the temporary
// files of saves a crash or a kill cut off go when the next workbook opens.
//
// State: nothing is open at start; OpenWorkBookE opens; ExcelSoftDisconnect
// lets go (save and show); Disconnect closes without saving. Every
// operation below except OpenWorkBookE and ExcelSoftDisconnect throws
// NoWorkbookError while nothing is open.
//
// Program end: the program calls ExcelSoftDisconnect() before it exits, so
// a workbook still held is saved and shown (report::runReport always lets
// go itself). User-interface thread only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/workbook/cell_value.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_error.h"

namespace mvExcel {

// An operation while no workbook is open.
class NoWorkbookError : public std::runtime_error {
public:
    NoWorkbookError();
};

// Lets go of the workbook held so far (see above), then opens the workbook
// or template at `path`. A path naming an old-format file is mapped to its
// new-format name: "X.xlt" opens "X.xltx", "X.xls" opens "X.xlsx".
// Throws workbook::WorkbookError (missing or unreadable file; nothing is
// open afterwards), or what letting go throws (then nothing is opened).
void OpenWorkBookE(const std::string& path);

// Inserts entire rows at the selection of the active sheet (one row for a
// one-cell selection); the selection stays. Throws NoWorkbookError,
// workbook::WorkbookError.
void InsertRowE();

// Inserts one entire row at `row` of the active sheet; the new row takes the
// format of the row that was there, and the selection stays. Throws
// NoWorkbookError, workbook::WorkbookError.
void InsertRowAtE(std::int32_t row);

// Makes the sheet with this 1-based index active. Throws NoWorkbookError,
// workbook::WorkbookError (no such sheet, hidden, a chart).
void ChangeSheet(std::int32_t index);

// Selects one cell of the active sheet. Throws NoWorkbookError,
// workbook::WorkbookError (row or column outside the sheet, 0 included).
void ChangeCell(std::int32_t row, std::int32_t column);

// There are no macros here: throws NoWorkbookError while nothing is open,
// and std::runtime_error naming the macro otherwise.
void Run(const std::string& macroName);

// The workbook is shown when the unit lets go of it; this only checks that
// one is open. Throws NoWorkbookError.
void MakeExcelVisible();

// Lets go of the workbook: saves it under Reports/ and hands it to the
// desktop (see above). Nothing is open afterwards, also when saving or
// opening fails. Does nothing while nothing is open. Throws
// workbook::WorkbookError when saving fails, std::runtime_error when the
// desktop cannot open the file (the file is saved then).
void ExcelSoftDisconnect();

// Writes the value into the cell of the active sheet; the value's kind
// decides the cell's type (workbook::Workbook::setCell). Throws
// NoWorkbookError, workbook::WorkbookError (address outside the sheet,
// value the sheet cannot hold).
void SetCellStrValueE(std::int32_t row, std::int32_t column, const workbook::CellValue& value);

// The value of the cell of the active sheet as the workbook holds it: text,
// a double, a date, or Null. Throws NoWorkbookError, workbook::WorkbookError.
workbook::CellValue GetCellStrValueE(std::int32_t row, std::int32_t column);

// Closes the workbook without saving or showing it. Throws NoWorkbookError
// while nothing is open.
void Disconnect();

// The words of Number, 1-based: Count[1] "один" ... Count[30] "две".
extern const std::array<std::string_view, 31> Count;

// One group of an amount in Russian words. Plain (`group` false): 0..999
// spelled. Group mode: for 1000..999 999 999 the thousands (below a
// million) or the millions, followed by the word "тысяча"/"тысячи"/"тысяч"
// or "миллион"/"миллиона"/"миллионов" that agrees with them; lower digits
// are ignored. The result ends with at least one blank, and blanks are
// placed exactly as the documents expect ("пятьсот  двадцать три ").
// Throws std::out_of_range for a negative value (and for values far beyond
// the ranges above).
std::string Number(std::int32_t value, bool group);

// A workbook of the caller's own, not the one the unit holds: the report
// engines fill one each, so two reports being filled never touch each other.

// Opens the workbook or template at `path`, the old-format names mapped as
// OpenWorkBookE maps them. Throws workbook::WorkbookError.
workbook::Workbook OpenOwnWorkBook(const std::string& path);

// Saves `book` under Reports/ as "<templateName> <time>.xlsx" and hands it
// to the desktop, as letting go of the held workbook does; `templateName`
// is the template's file name without its type ("Report81"). Throws
// workbook::WorkbookError when saving fails (no file is left then),
// std::runtime_error when the desktop cannot open the file (it is saved).
void SaveAndShow(const workbook::Workbook& book, const std::string& templateName);

// The held workbook, for the report conventions written over it. Throws
// NoWorkbookError while nothing is open.
workbook::Workbook& HeldWorkBook();

// The desktop opener switch: on by default; the program turns it off by
// its setting, tests turn it off and read the saved file.
void setOpenReportsOnDesktop(bool open);
bool opensReportsOnDesktop();
// The file last saved and shown, held or own ("" before).
std::filesystem::path lastSavedReport();
// True while a workbook is open.
bool isOpen();

}  // namespace mvExcel
