#pragma once
// Our reader of the BIFF records that hold an Excel workbook's cells: the
// "Workbook" (BIFF8) or "Book" (BIFF5/7) stream of a compound document, and
// the bare worksheet files of Excel 2.x-4.x (BIFF2-4). It takes what the
// importer needs: the sheets, their used ranges, and every cell's value
// (numbers, texts, shared texts, flags, errors, the stored results of
// formulas), numbers shown with a date or time format as dates and times.
//
// Every byte of the input is checked before it is used: a damaged or crafted
// file gives a BiffError, never a read outside the input.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/value/value.h"
#include "platform/xls/cell_value.h"

namespace xls::detail {

// The stream is not well-formed BIFF, or of a kind we do not read. what() is
// a short Russian phrase for the user's message.
class BiffError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Row and column, 0-based, as the file numbers them.
using CellPosition = std::pair<std::uint32_t, std::uint32_t>;

struct SheetData {
    std::string name;
    // The used range as the sheet's DIMENSION record gives it (rows and
    // columns from the first one on); without that record, up to the last
    // cell the sheet holds.
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::map<CellPosition, CellValue> cells;
    // Cells whose number cannot be given as the file shows it: a date or time
    // outside the dates a cell can hold, a number that is no number. The
    // reason is told when the cell is read, so that a bad cell the reader
    // never looks at stops nothing.
    std::map<CellPosition, std::string> unreadable;
};

struct WorkbookData {
    bool encrypted = false;  // a password-protected workbook: nothing else is read
    std::vector<SheetData> sheets;
};

// Reads a BIFF stream: a workbook (its first record a BIFF5 or BIFF8 BOF,
// sheets listed by BOUNDSHEET records), or a bare BIFF2, BIFF3 or BIFF4
// worksheet (one sheet, named "Worksheet"). Throws BiffError when the records
// are malformed or the stream is of another kind (an Excel 4.0 workbook of
// several sheets, an unknown BIFF version, text in an unknown code page).
WorkbookData readBiffStream(std::string_view stream);

// How a number format shows a number: the built-in formats 14-22 and 45-47
// of BIFF5/BIFF8, and the letters of a format written in the file (y, m, d,
// h, s in any case), the rule the importer's reader has always applied.
enum class NumberShape { Number, Date, DateTime, Time };
NumberShape builtInFormatShape(std::uint16_t formatId);
NumberShape customFormatShape(std::string_view formatCode);

// The date-time of a spreadsheet date serial (days since 30.12.1899 in the
// 1900 system, with the 1900 system's nonexistent 29 February 1900 skipped;
// days since 1.1.1904 in the 1904 system), to the nearest second. Nothing for
// a serial that is no number or lies outside 0 .. 31.12.9999.
std::optional<db::DateTime> dateTimeFromSerial(double serial, bool date1904);

}  // namespace xls::detail
