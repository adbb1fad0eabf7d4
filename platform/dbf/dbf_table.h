#pragma once
// A reader of dBASE tables (.dbf), the format the clearing house sends its
// coupon file in. The whole file is read and checked at once: a table is
// either read whole or not at all, never half.
//
// The layout: a 32-byte header (version, record count, header and record
// lengths, the language-driver byte), 32-byte field descriptors ended by the
// byte 0x0D, then fixed-width records each led by a deletion flag (' ' live,
// '*' deleted), then an optional end mark 0x1A. Deleted records are skipped.
//
// Field types read: C text, N and F numbers, D dates, L flags. Text is in
// the code page the language-driver byte names: 0x26 and 0x65 are code page
// 866; anything else (none, 0xC9, the writer's system default) is
// Windows-1251, the code page of the office's machines. Blank N, F, D and L
// values are NULL; text keeps its leading blanks and loses its trailing ones.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dbf {

// A file that cannot be read as a dBASE table. what() names the file and the
// place (header, field, record n) and is written for the user.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FieldType { Text, Number, Date, Flag };

struct Field {
    std::string name;  // as stored, without its NUL padding
    FieldType type = FieldType::Text;
    char typeCode = 'C';
    std::size_t offset = 0;  // in the record, after the deletion flag
    std::size_t length = 0;
    int decimals = 0;
};

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const Date&) const = default;
};

// One value: NULL (blank), text, number, date or flag.
using Value = std::variant<std::monostate, std::string, double, Date, bool>;

class Table {
public:
    // Reads and checks the whole file. Throws Error naming the file.
    static Table read(const std::filesystem::path& file);
    // The same over bytes already in memory; `name` is what errors call it.
    static Table parse(std::string_view bytes, const std::string& name);

    std::uint8_t version() const { return m_version; }
    std::uint8_t languageDriver() const { return m_languageDriver; }
    const std::vector<Field>& fields() const { return m_fields; }
    // The live records (deleted ones are not counted).
    std::size_t size() const { return m_rows.size(); }

    // The index of a field by name, without regard to case; throws Error
    // naming the table and the field when there is none.
    std::size_t fieldIndex(std::string_view name) const;
    const Value& value(std::size_t record, std::size_t field) const;
    const Value& value(std::size_t record, std::string_view field) const {
        return value(record, fieldIndex(field));
    }

private:
    std::string m_name;
    std::uint8_t m_version = 0;
    std::uint8_t m_languageDriver = 0;
    std::vector<Field> m_fields;
    std::vector<std::vector<Value>> m_rows;

    friend class Reader;
};

// Helpers for callers that want one kind of value.
bool isNull(const Value& value);
// A number field's value, 0 for NULL; throws Error for another kind.
double numberOr0(const Value& value);
// A text or number as text ("" for NULL); a whole number without its decimal
// part ("0012345" stays as stored in a C field; 12345.0 in an N field gives "12345").
std::string asText(const Value& value);

}  // namespace dbf
