#pragma once
// Texts against the length of their column. A text longer than its column
// would reach the server only to be refused there in words that name no
// column (or cut in the middle of a character); every writer refuses it
// first, in the one message below, so a user reads the same words whether
// an edit or an imported file brought the text.

#include <string>
#include <string_view>

#include "platform/db/database.h"
#include "platform/db/error.h"

namespace db {

// The characters a CHAR or VARCHAR column holds; 0 for any other column.
unsigned textCharacters(const Column& column);

// Whether `text` (UTF-8) fits a column of `characters` characters; 0 is no
// limit. Trailing blanks do not count: the server drops them itself.
bool textFits(std::string_view text, unsigned characters);

// The Conversion error of a text that does not fit the column named
// `column` of `characters` characters; `shown` is the text as the message
// quotes it: "<shown>" не умещается: длина больше <characters> (поле <column>).
Error textTooLong(const std::string& column, unsigned characters, const std::string& shown);

}  // namespace db
