/*
 * Measures UTF-8 text in characters, trailing blanks aside, against the length of a text column,
 * and words the error for text that is too long.
 */
#include "platform/db/text_column.h"

#include <ibase.h>

namespace db {

unsigned textCharacters(const Column& column) {
    return column.type == SQL_TEXT || column.type == SQL_VARYING ? column.length : 0;
}

bool textFits(std::string_view text, unsigned characters) {
    if (characters == 0) return true;
    const std::size_t end = text.find_last_not_of(' ');
    text = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
    std::size_t count = 0;
    // "Да " first loses its blank; of the four bytes left, two are continuation bytes (10xxxxxx),
    // so the count is 2.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;  // lead bytes: one per character
    return count <= characters;
}

Error textTooLong(const std::string& column, unsigned characters, const std::string& shown) {
    return Error(Error::Category::Conversion, "\"" + shown + "\" не умещается: длина больше " +
                                                  std::to_string(characters) + " (поле " + column + ")");
}

}  // namespace db
