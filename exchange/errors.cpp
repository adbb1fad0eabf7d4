/*
 * Turns foreign text and raw bytes into something that can be shown in a one-line message, and
 * builds the messages of the two exchange exceptions. quotedText takes UTF-8 and quotedBytes
 * CP1251; both escape control characters, stop after kQuotedCharacters and add a mark with the
 * full length when something was left out.
 */
#include "exchange/errors.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/text/cp1251.h"
#include "platform/text/utf8.h"

namespace exchange {
namespace {

// Tab, CR and LF get their short names, any other byte two upper-case hex digits: 0x01 becomes
// \x01.
std::string escapedByte(unsigned char byte) {
    switch (byte) {
        case '\t':
            return "\\t";
        case '\r':
            return "\\r";
        case '\n':
            return "\\n";
        default:
            break;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    return hex;
}

// Covers both control ranges and DEL; 0xA0, the no-break space, is the first character above them
// that passes.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// A control character: \t, \r, \n, \xNN below 0x80, \u00NN above.
std::string escapedCharacter(char32_t c) {
    if (c < 0x80) return escapedByte(static_cast<unsigned char>(c));
    char hex[16];
    std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(c));
    return hex;
}

// The number is the length of the whole text, not of the part cut off.
std::string cutMark(std::size_t characters) {
    return "… (обрезано, всего знаков: " + std::to_string(characters) + ")";
}

}  // namespace

std::string quotedText(std::string_view text) {
    std::string shown;
    std::size_t characters = 0;
    std::size_t pos = 0;
    while (pos < text.size() && characters < kQuotedCharacters) {
        const std::size_t start = pos;
        // On success decodeUtf8 moves pos past the character; the failure branch below relies on
        // pos still being at the bad byte, which it escapes and steps over, so the loop always
        // advances.
        const std::optional<char32_t> c = text::decodeUtf8(text, pos);
        ++characters;
        if (!c) {
            shown += escapedByte(static_cast<unsigned char>(text[pos++]));
        } else if (isControl(*c)) {
            shown += escapedCharacter(*c);
        } else {
            shown.append(text.substr(start, pos - start));
        }
    }
    // A text of exactly kQuotedCharacters characters ends here too and gets no mark.
    if (pos == text.size()) return shown;
    // Counted by lead bytes: a long text is walked once, never decoded whole.
    for (; pos < text.size(); ++pos)
        if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) ++characters;
    return shown + cutMark(characters);
}

std::string quotedBytes(std::string_view bytes) {
    std::string shown;
    const std::size_t quoted = std::min(bytes.size(), kQuotedCharacters);
    for (std::size_t i = 0; i < quoted; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        // CP1251 has printable characters in most of 0x80 to 0x9F, so isControl would escape too
        // much here; 0x98 is the one byte it leaves unassigned.
        if (byte < 0x20 || byte == 0x7F || byte == 0x98) {
            shown += escapedByte(byte);
        } else {
            shown += text::toUtf8(bytes.substr(i, 1));
        }
    }
    // One byte is one character in CP1251, so the byte count serves as the character count.
    return bytes.size() > quoted ? shown + cutMark(bytes.size()) : shown;
}

// The base is initialised before the members, so the message is composed while the strings are
// still whole and only then are they moved.
UnwritableValueError::UnwritableValueError(std::string table, std::string key, std::string column,
                                           const std::string& reason)
    : std::runtime_error("таблица " + table + ", ключ " + key + ", поле " + column + ": " + reason),
      m_table(std::move(table)),
      m_key(std::move(key)),
      m_column(std::move(column)) {}

// As above, file is read for the message before it is moved; record 12 is shown as "строка 12".
FormatError::FormatError(std::string file, std::size_t record, const std::string& reason)
    : std::runtime_error("файл " + file + ", строка " + std::to_string(record) + ": " + reason),
      m_file(std::move(file)),
      m_record(record) {}

}  // namespace exchange
