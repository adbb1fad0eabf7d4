#pragma once
// The layout of an Amadeus sales workbook and of the table AMADEUS that
// holds its rows: which workbook column goes where, what kind of value it
// carries, and the codes derived from the ticket number and the route.
//
// The workbook's first sheet has a heading row, then one ticket document a
// row from row 2 until the first row whose first cell is empty. Columns 1 to
// 37 are taken by position (headings are never examined); workbook column c
// goes into column c + 1 of AMADEUS, whose first column is the key.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

inline constexpr int kSheetColumns = 37;
inline constexpr int kFirstDataRow = 2;
inline constexpr int kRouteCities = 7;

// How a workbook column is stored: its cell text, a number, or a date.
enum class ColumnKind { Text, Number, Date };

struct SheetColumn {
    std::string_view name;  // the AMADEUS column it fills
    ColumnKind kind;
};

// Workbook columns 1..37 (index 0 is column 1), in the order of the table.
const std::array<SheetColumn, kSheetColumns>& sheetColumns();

// The longest text a text column of AMADEUS holds, in characters.
inline constexpr std::size_t kTextColumnWidth = 255;

// Every column of AMADEUS in table order: IDAMADEUS, the 37 workbook
// columns, CITY1..CITY7, BSONAME, NUMBER, the resolved ids, IMPORT_FLAG.
const std::array<std::string_view, 60>& amadeusColumns();

// The blank name and number of a ticket number such as "555-1234567890":
// characters 1-3 and 5-14 (a three-character airline prefix, one skipped
// separator, ten digits). A shorter ticket number gives shorter parts; an
// empty part stands for NULL.
struct TicketParts {
    std::string bsoName;
    std::string number;
};
TicketParts splitTicketNumber(std::string_view ticketNumber);

// The city codes of a route: three characters from each of the positions 1,
// 5, 14, 28, 32, 41 and 50 (the Amadeus report's fixed layout). A start past
// the end gives an empty code, and so does a code of blanks; fewer than
// three remaining characters give a shorter code.
std::array<std::string, kRouteCities> routeCities(std::string_view route);

// Characters (not bytes) of UTF-8 text.
std::size_t characterCount(std::string_view utf8);
// Characters `first` (0-based) to `first + count` of UTF-8 text, cut at
// character boundaries; the rest of the text when it is shorter.
std::string characterRange(std::string_view utf8, std::size_t first, std::size_t count);

}  // namespace pelmora
