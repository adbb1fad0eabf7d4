#pragma once
// An Excel 97-2003 workbook (.xls, BIFF) opened for reading: its sheets, the
// used range of a sheet and the values of its cells, the way the importer
// read them through the spreadsheet program.
//
// Rows, columns and sheets are 1-based, row first. Cell reads act on the
// active sheet; the first sheet is active when the workbook opens.
//
// Example:
//   auto book = xls::Workbook::open("Sales.xls");
//   for (int row = 2; !book.cellText(row, 1).empty(); ++row)
//       std::string ticket = book.cellText(row, 9);

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xls/cell_value.h"
#include "platform/xls/xls_error.h"

namespace xls {

// The part of a sheet that may hold values: rows 1..rows, columns 1..columns.
// Both are 0 for a sheet without cells.
struct UsedRange {
    int rows = 0;
    int columns = 0;
    friend bool operator==(const UsedRange&, const UsedRange&) = default;
};

class Workbook {
public:
    // Opens the workbook with its first sheet active. Throws XlsError,
    // naming the file, when the file is missing or unreadable, is not an
    // Excel 97-2003 workbook (an .xlsx, a text file), is protected by a
    // password (encrypted), or is damaged.
    static Workbook open(const std::filesystem::path& path);
    // The same for a file already read into memory: `bytes` are its
    // content, `path` names it in messages.
    static Workbook open(const std::filesystem::path& path, std::string_view bytes);

    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();

    const std::filesystem::path& path() const;

    // The sheets in the order of the workbook's tabs (chart sheets included).
    int sheetCount() const;
    std::vector<std::string> sheetNames() const;
    // The 1-based number of the active sheet.
    int activeSheet() const;
    // Makes a sheet active by its number. Throws XlsError for a number
    // outside 1..sheetCount().
    void selectSheet(int index);
    // Makes the sheet of that name active; case does not matter, as in the
    // spreadsheet program. Throws XlsError when there is no such sheet.
    void selectSheet(std::string_view name);

    // The used range of the active sheet, as the workbook records it.
    UsedRange usedRange() const;

    // The value of a cell of the active sheet; a cell outside the used range
    // is empty. A formula gives its stored result. Throws XlsError for a row
    // or column below 1 and when the cell cannot be read.
    CellValue cell(int row, int column) const;
    // The cell's value as text (CellValue::toText): what the importer took
    // from the spreadsheet program for a cell. Throws XlsError as cell(),
    // and for a cell holding an error (#N/A...), which has no text.
    std::string cellText(int row, int column) const;

private:
    struct Impl;
    explicit Workbook(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace xls
