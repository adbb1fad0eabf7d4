/*
 * Converts between 1-based row and column numbers and spreadsheet names such as "AB12" or "A2:C5".
 * Writing goes through writeColumnName and does not check the address, so checkAddress is there
 * for callers that need an exception. Reading returns an empty optional for malformed or
 * out-of-range text.
 */
#include "platform/workbook/cell_ref.h"

#include <algorithm>
#include <cctype>

namespace workbook {

bool isValidAddress(std::int32_t row, std::int32_t column) {
    return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
}

void checkAddress(std::int32_t row, std::int32_t column) {
    if (!isValidAddress(row, column))
        throw WorkbookError("Недопустимый адрес ячейки: строка " + std::to_string(row) +
                            ", столбец " + std::to_string(column));
}

char* writeColumnName(char* out, std::int32_t column) {
    // Picks the length first, so the letters can be filled from the right; 702 is the last
    // two-letter column. A column of zero or less writes nothing.
    const int letters = column <= 0 ? 0 : column <= 26 ? 1 : column <= 26 + 26 * 26 ? 2 : 3;
    for (int i = letters - 1; i >= 0; --i) {
        // There is no zero letter, hence the minus one. For 28, 27 % 26 gives 'B', then 27 / 26
        // leaves 1, which gives 'A': "AB".
        out[i] = static_cast<char>('A' + (column - 1) % 26);
        column = (column - 1) / 26;
    }
    // Returns the end of the name; no terminating null is written.
    return out + letters;
}

void appendColumnName(std::string& out, std::int32_t column) {
    char letters[kMaxColumnLetters];
    out.append(letters, writeColumnName(letters, column));
}

std::string columnName(std::int32_t column) {
    std::string out;
    appendColumnName(out, column);
    return out;
}

std::string cellName(std::int32_t row, std::int32_t column) {
    std::string out;
    appendColumnName(out, column);
    out += std::to_string(row);
    return out;
}

std::string rangeName(const CellRange& range) {
    std::string out = cellName(range.first.row, range.first.column);
    if (range.last != range.first) {
        out += ':';
        out += cellName(range.last.row, range.last.column);
    }
    return out;
}

std::optional<CellAddress> parseCell(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    std::int32_t column = 0;
    size_t letters = 0;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
        // Capping letters here and digits below keeps both sums within 32 bits before the range
        // check.
        if (++letters > 3) return std::nullopt;
        column = column * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
        ++i;
    }
    if (letters == 0) return std::nullopt;
    if (i < text.size() && text[i] == '$') ++i;
    std::int32_t row = 0;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (++digits > 7) return std::nullopt;
        row = row * 10 + (text[i] - '0');
        ++i;
    }
    if (digits == 0 || i != text.size() || !isValidAddress(row, column)) return std::nullopt;
    return CellAddress{row, column};
}

std::optional<CellRange> parseRange(std::string_view text) {
    size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        auto cell = parseCell(text);
        if (!cell) return std::nullopt;
        return CellRange{*cell, *cell};
    }
    auto a = parseCell(text.substr(0, colon));
    auto b = parseCell(text.substr(colon + 1));
    if (!a || !b) return std::nullopt;
    // Sorts rows and columns separately, so corners in any order work: "C2:A5" becomes A2:C5.
    return CellRange{{std::min(a->row, b->row), std::min(a->column, b->column)},
                     {std::max(a->row, b->row), std::max(a->column, b->column)}};
}

}  // namespace workbook
