#pragma once
// A spreadsheet workbook (.xlsx, .xltx) opened from a file, changed cell by
// cell and saved as an .xlsx.
//
// What it keeps: every part of the package it does not change is written
// back byte for byte (styles, theme, column widths, print setup, drawings);
// a part it changes keeps every top-level element it did not touch as
// written. See README.md beside this file.
//
// Rows and columns are 1-based, row first. Cell operations act on the
// active sheet, as the reports expect.
//
// Example:
//   auto book = workbook::Workbook::open("templates/Report81.xltx");
//   book.insertRowsAtSelection();
//   book.setCell(5, 1, std::int32_t{1});
//   book.setCell(5, 2, "Иванов");
//   book.save("Reports/Report81 2024-05-01 10-00-00.xlsx");

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/workbook/cell_ref.h"
#include "platform/workbook/cell_value.h"

namespace workbook {

class Workbook {
public:
    // Opens a workbook or template. Throws WorkbookError when the file is
    // missing, is not a zip package, or lacks a readable workbook part.
    static Workbook open(const std::filesystem::path& path);

    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();

    // Sheets in the order of the workbook's tabs, 1-based.
    int sheetCount() const;
    // Throws WorkbookError for an index outside 1..sheetCount().
    std::string sheetName(int index) const;
    int activeSheet() const;
    // Makes the sheet active (the one selected when the file opens).
    // Throws WorkbookError for a bad index, a hidden sheet or a sheet
    // without cells (a chart).
    void selectSheet(int index);

    // The stored selection of the active sheet: its areas (one, usually);
    // A1 when the file stores none.
    std::vector<CellRange> selection() const;
    // Selects one cell of the active sheet. Throws WorkbookError for an
    // address outside the sheet.
    void selectCell(std::int32_t row, std::int32_t column);

    // The value of a cell of the active sheet: text for text cells, double
    // for numbers (a date for a number shown with a date format), Null for
    // an empty cell. A formula gives its stored result, if any. Flags come
    // back as "TRUE"/"FALSE" and errors as their text ("#N/A").
    // Throws WorkbookError for an address outside the sheet.
    CellValue cell(std::int32_t row, std::int32_t column) const;
    // Writes a value into a cell of the active sheet, keeping its format.
    // Text is stored as text; int32, double and currency as numbers; a date
    // as a date serial. Currency and dates get the formats "#,##0.00" and
    // "dd.mm.yyyy" when the cell has no number format of its own. Null and
    // "" clear the value. Throws WorkbookError for an address outside the
    // sheet, a double that is not finite, a date before 1900, text that is
    // not UTF-8 or longer than 32767 characters.
    void setCell(std::int32_t row, std::int32_t column, const CellValue& value);

    // Inserts `count` entire rows at `row` of the active sheet, as the
    // spreadsheet program does: cells, row heights, merged ranges, formulas
    // and defined names below move down; a range that spans the row grows;
    // the new rows take the format of the row that was at `row`. Throws
    // WorkbookError when `count` < 1, data would be pushed off the sheet,
    // or the sheet holds tables.
    void insertRows(std::int32_t row, std::int32_t count = 1);
    // Inserts as many entire rows as the selection spans, at its first row.
    // The selection stays where it was (on the first new row). Throws as
    // insertRows, and for a selection of several areas.
    void insertRowsAtSelection();

    // Writes the workbook as an .xlsx (workbook content type, also when it
    // was opened from a template) to `path`, replacing any file there; the
    // file is written beside it under a temporary name (".~<name>.<process
    // id>.part") and renamed once whole, so a killed save leaves no file
    // under the final name. Formulas of changed
    // sheets lose their stored results and the workbook asks for a full
    // calculation when opened. Throws WorkbookError on failure.
    //
    // With `mode` NewFile an existing file is never replaced: the save throws
    // FileExistsError when a file has the name by the time it is complete.
    enum class SaveMode { Replace, NewFile };
    void save(const std::filesystem::path& path, SaveMode mode = SaveMode::Replace) const;

private:
    struct Impl;
    explicit Workbook(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// Removes the temporary files that cut-off saves left in `folder` (their
// process no longer runs); returns how many. Throws nothing.
int removeAbandonedSaves(const std::filesystem::path& folder);

}  // namespace workbook
