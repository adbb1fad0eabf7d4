#pragma once
// Cell text as the file stores it. Characters that XML cannot carry
// (control characters) are written "_xHHHH_", and a literal "_xHHHH_" in the
// text has its underscore escaped, the way the spreadsheet program does.

#include <string>
#include <string_view>

namespace workbook::detail {

// Appends `text` escaped for a <t> element.
void appendCellText(std::string& out, std::string_view text);
// Undoes the "_xHHHH_" escapes of a decoded <t> text.
std::string unescapeCellText(std::string text);
// True when leading or trailing blanks need xml:space="preserve".
bool needsSpacePreserve(std::string_view text);
// True when `text` is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

}  // namespace workbook::detail
