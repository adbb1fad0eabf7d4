#pragma once
// Small rules of plain text that every layer shares, kept once here below
// them all (no Qt, no database): trimming, the ASCII case of the names of
// tables, fields and parameters, and a list of words as a sentence gives it.
// Russian letters change case through QString, in the layers that have Qt.

#include <string>
#include <string_view>
#include <vector>

namespace text {

// The text without the blanks, tabs and line ends at either end.
std::string trimmed(std::string_view text);

// An ASCII letter in upper case; any other byte as it is.
constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// The ASCII letters of `text` in upper case, every other byte as it is: a
// name as the database spells it.
std::string upperAscii(std::string_view text);
// Equal but for the case of ASCII letters, as the database compares names.
// Inline: reports compare the names of every field of every row.
inline bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

// The words as a list in a Russian sentence: "а", "а и б", "а, б и в"; ""
// for none.
std::string listed(const std::vector<std::string>& words);

}  // namespace text
