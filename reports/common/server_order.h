#pragma once
// Values compared as the server orders them ascending, for reports that
// read rows unsorted and put them in order themselves.

#include <string_view>

#include "platform/db/value.h"

namespace reports {

// Texts byte by byte, the shorter one padded with blanks: negative, 0 or
// positive.
int compareText(std::string_view a, std::string_view b);

// Two values of one column: NULL first, texts as compareText, integers
// exactly, other numbers as numbers. Negative, 0 or positive.
int compareAsServer(const db::Value& a, const db::Value& b);

}  // namespace reports
