#pragma once
// The failures of the exchange files. Each message names what a person needs
// to find the cause: the table and key of a row that cannot be written, or
// the file, record and column of a text that cannot be read.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace exchange {

// A row whose value cannot travel in an exchange or 1C file: a text holding
// a TAB or a line end (the format has no escape), or a character that
// Windows-1251 cannot hold.
class UnwritableValueError : public std::runtime_error {
public:
    UnwritableValueError(std::string table, std::string key, std::string column,
                         const std::string& reason);
    const std::string& table() const { return m_table; }
    const std::string& key() const { return m_key; }      // the row's key as text
    const std::string& column() const { return m_column; }

private:
    std::string m_table;
    std::string m_key;
    std::string m_column;
};

// A file that does not follow the format: a short record, a text that is no
// value of its column's kind, a byte that Windows-1251 does not define, a
// file in another encoding (UTF-8, UTF-16).
class FormatError : public std::runtime_error {
public:
    FormatError(std::string file, std::size_t record, const std::string& reason);
    const std::string& file() const { return m_file; }
    std::size_t record() const { return m_record; }  // 1-based line number

private:
    std::string m_file;
    std::size_t m_record;
};

// How many characters of a text from a file a message quotes.
inline constexpr std::size_t kQuotedCharacters = 40;

// A text from a file as a message quotes it, so a message stays one short
// readable line whatever the file holds: the first kQuotedCharacters
// characters, and when there are more, "…" and how many there were; control
// characters shown as \t, \r, \n or \xNN, as are bytes that are no UTF-8.
// `text` is UTF-8.
std::string quotedText(std::string_view text);

// The same for bytes of an exchange file (Windows-1251); the byte that code
// page leaves undefined shows as \x98.
std::string quotedBytes(std::string_view bytes);

}  // namespace exchange
