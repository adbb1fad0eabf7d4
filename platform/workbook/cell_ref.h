#pragma once
// Cell addresses: rows and columns 1-based, row first, and their A1 text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/workbook/workbook_error.h"

namespace workbook {

inline constexpr std::int32_t kMaxRows = 1048576;
inline constexpr std::int32_t kMaxColumns = 16384;

struct CellAddress {
    std::int32_t row = 1;
    std::int32_t column = 1;
    friend bool operator==(const CellAddress&, const CellAddress&) = default;
};

struct CellRange {
    CellAddress first;
    CellAddress last;
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// True for an address inside the sheet (row 1..1048576, column 1..16384).
bool isValidAddress(std::int32_t row, std::int32_t column);
// Throws WorkbookError naming the address when it lies outside the sheet.
void checkAddress(std::int32_t row, std::int32_t column);

// Column letters: 1 -> "A", 27 -> "AA". The column must be valid.
std::string columnName(std::int32_t column);
void appendColumnName(std::string& out, std::int32_t column);
// Writes the letters at `out` (room for kMaxColumnLetters); returns their end.
inline constexpr std::size_t kMaxColumnLetters = 3;  // "XFD"
char* writeColumnName(char* out, std::int32_t column);
// "B5" for row 5, column 2.
std::string cellName(std::int32_t row, std::int32_t column);
// "A1:C3", or "A1" for a one-cell range.
std::string rangeName(const CellRange& range);

// Parses "B5" / "$B$5" (case-insensitive); nullopt when it is not an address.
std::optional<CellAddress> parseCell(std::string_view text);
// Parses "A1:C3" or a single "B5"; the corners come back ordered.
std::optional<CellRange> parseRange(std::string_view text);

}  // namespace workbook
