#pragma once
// Small text rules the dataset layer shares: field lists separated by ';',
// identifiers, case folding of the office's texts (Latin and Cyrillic) for
// locate. Names compared without regard to case are text_rules.h's.

#include <string>
#include <string_view>
#include <vector>

namespace db::detail {

// "IDSELL; CUPONID" -> {"IDSELL", "CUPONID"}; blanks around names dropped.
std::vector<std::string> splitNames(std::string_view names);
// A plain SQL identifier: a letter, then letters, digits, '_' or '$'.
bool isIdentifier(std::string_view name);
// Upper case for comparison: ASCII and Cyrillic (Ё included) letters; other
// bytes stay as they are. Works on UTF-8.
std::string foldCase(std::string_view text);
// The first `characters` UTF-8 characters of text.
std::string firstCharacters(const std::string& text, size_t characters);
// Number of UTF-8 characters.
size_t characterCount(std::string_view text);
std::string trimRight(std::string text);

}  // namespace db::detail
