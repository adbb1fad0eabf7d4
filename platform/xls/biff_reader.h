#pragma once
// A pass of our own over the BIFF5/BIFF8 workbook stream, for what the
// FreeXL library does not give: the stored results of formula cells (FreeXL
// reads them as empty), flag and error cells (FreeXL reads them as the numbers
// 0 and 1), and whether the stream is encrypted.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/value.h"
#include "platform/xls/cell_value.h"

namespace xls::detail {

// The stream is not well-formed BIFF. what() is a short Russian phrase for
// the user's message.
class BiffError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Row and column, 0-based, as the file numbers them.
using CellPosition = std::pair<std::uint32_t, std::uint32_t>;

struct WorkbookScan {
    bool encrypted = false;
    // One map per sheet, in the order of the workbook's sheet list: the
    // cells whose value replaces what FreeXL reads.
    std::vector<std::map<CellPosition, CellValue>> sheetCells;
};

// Scans a "Workbook" (BIFF8) or "Book" (BIFF5/7) stream. An encrypted
// stream is reported, not read. A stream of another BIFF version yields no
// sheets. Throws BiffError when the records are malformed.
WorkbookScan scanWorkbookStream(std::string_view stream);

// How a number format shows a number; the same rule FreeXL applies to
// number cells, so that a formula's result gets the kind a typed-in value
// with the same format gets: the built-in formats 14-22 and 45-47, and the
// letters of a format of the workbook's own (y, m, d, h, s in any case).
enum class NumberShape { Number, Date, DateTime, Time };
NumberShape builtInFormatShape(std::uint16_t formatId);
NumberShape customFormatShape(std::string_view formatCode);

// The date-time of a spreadsheet date serial (days since 30.12.1899 in the
// 1900 system, with the 1900 system's nonexistent 29 February 1900 skipped;
// days since 1.1.1904 in the 1904 system), to the nearest millisecond.
db::DateTime dateTimeFromSerial(double serial, bool date1904);

}  // namespace xls::detail
