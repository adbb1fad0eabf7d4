/*
 * Reads a whole dBASE table into memory as typed values with UTF-8 text. Table::read() loads the
 * file and hands its bytes to parse(), where a Reader checks the header, the field descriptors and
 * the sizes before it touches a record. Each later step relies on the checks before it, so their
 * order matters. Any mismatch ends in an Error that names the file and, inside the records, the
 * record and field. The free functions at the end turn a cell's value into a number or text for
 * callers.
 */
#include "platform/dbf/dbf_table.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/text/cp1251.h"
#include "platform/text/cp866.h"

namespace dbf {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr char kDescriptorEnd = 0x0D;
// May stand as one extra byte after the last record; checkSize() accepts a file with it or without
// it.
constexpr char kEndMark = 0x1A;

std::uint32_t readU32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    // The lowest byte comes first in the file, so the loop starts from the highest: 05 01 00 00
    // gives 261. The caller makes sure that four bytes are there.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

std::uint16_t readU16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// For text fields: leading blanks belong to the value and are kept.
std::string_view rightTrimmed(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds the letters A to Z alone, whatever the locale; other bytes must match exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, which readValue() tests before it calls this.
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

}  // namespace

// Reads one table; every failure names the file and the place.
class Reader {
public:
    // Keeps a view of the bytes, not a copy, so they must outlive the reader.
    Reader(std::string_view bytes, const std::string& name) : m_bytes(bytes), m_name(name) {}

    Table read() {
        Table table;
        table.m_name = m_name;
        if (m_bytes.size() < kHeaderSize) fail("заголовок: файл короче заголовка (" + std::to_string(m_bytes.size()) + " байт)");
        table.m_version = static_cast<std::uint8_t>(m_bytes[0]);
        table.m_languageDriver = static_cast<std::uint8_t>(m_bytes[29]);
        const std::uint32_t records = readU32(m_bytes, 4);
        const std::size_t headerLength = readU16(m_bytes, 8);
        const std::size_t recordLength = readU16(m_bytes, 10);
        // The least header is 33 bytes: the fixed part and the mark that ends the descriptors. The
        // upper limit keeps readFields() inside the file.
        if (headerLength < kHeaderSize + 1 || headerLength > m_bytes.size())
            fail("заголовок: длина заголовка " + std::to_string(headerLength) + " не согласуется с размером файла");
        table.m_fields = readFields(headerLength);
        checkRecordLength(table.m_fields, recordLength);
        checkSize(records, headerLength, recordLength);
        // These two language driver codes select CP866; text under any other code goes through
        // text::toUtf8().
        const bool cp866 = table.m_languageDriver == 0x26 || table.m_languageDriver == 0x65;
        for (std::uint32_t r = 0; r < records; ++r) {
            // With a header of 97 bytes and records of 21, the third record (r = 2) starts at 97 +
            // 42 = 139. checkSize() has already made sure that it lies within the file.
            std::string_view record = m_bytes.substr(headerLength + r * recordLength, recordLength);
            // Deleted records are left out, so row indexes count the kept ones, while messages
            // give the place in the file from 1. If the first record is deleted, row 0 is record
            // 2.
            if (record[0] == '*') continue;
            if (record[0] != ' ')
                fail("запись " + std::to_string(r + 1) + ": неизвестный признак удаления");
            std::vector<Value> row;
            row.reserve(table.m_fields.size());
            for (const Field& field : table.m_fields)
                row.push_back(readValue(field, record.substr(1 + field.offset, field.length), r + 1, cp866));
            table.m_rows.push_back(std::move(row));
        }
        return table;
    }

private:
    std::string_view m_bytes;
    std::string m_name;

    // Being noreturn, it can end a branch of readValue() that has no value to return.
    [[noreturn]] void fail(const std::string& what) const {
        throw Error("Файл " + m_name + " не читается как таблица dBASE: " + what);
    }

    std::vector<Field> readFields(std::size_t headerLength) const {
        std::vector<Field> fields;
        std::size_t at = kHeaderSize;
        std::size_t offset = 0;
        while (true) {
            // What is left of the header either starts with the mark or holds a whole descriptor.
            if (at < headerLength && m_bytes[at] == kDescriptorEnd) break;
            if (at + kDescriptorSize > headerLength) fail("заголовок: нет знака конца описаний полей (0x0D)");
            std::string_view d = m_bytes.substr(at, kDescriptorSize);
            Field field;
            std::string_view name = d.substr(0, 11);
            // A name that fills all 11 bytes has no zero byte; find() then gives npos and the
            // whole of it is taken.
            field.name = std::string(name.substr(0, name.find('\0')));
            field.typeCode = d[11];
            // Read as unsigned, so that a length above 127 does not turn negative.
            field.length = static_cast<unsigned char>(d[16]);
            field.decimals = static_cast<unsigned char>(d[17]);
            field.offset = offset;
            switch (field.typeCode) {
                case 'C': field.type = FieldType::Text; break;
                case 'N':
                case 'F': field.type = FieldType::Number; break;
                case 'D': field.type = FieldType::Date; break;
                case 'L': field.type = FieldType::Flag; break;
                default:
                    fail("поле " + field.name + ": тип '" + std::string(1, field.typeCode) + "' не поддерживается");
            }
            // For text the decimals byte is the high byte of the length: 44 with decimals 1 makes
            // 44 + 256 = 300.
            if (field.type == FieldType::Text) field.length += static_cast<std::size_t>(field.decimals) << 8;
            // Tested after the high byte is added, so a text field of exactly 256 characters,
            // whose low byte is 0, is accepted.
            if (field.length == 0) fail("поле " + field.name + ": нулевая длина");
            offset += field.length;
            fields.push_back(std::move(field));
            at += kDescriptorSize;
        }
        // checkRecordLength() takes the last field and needs at least one.
        if (fields.empty()) fail("заголовок: нет ни одного поля");
        return fields;
    }

    void checkRecordLength(const std::vector<Field>& fields, std::size_t recordLength) const {
        const Field& last = fields.back();
        // The end of the last field is the sum of all lengths, and the deletion mark adds one:
        // fields of 10 and 8 need records of 10 + 8 + 1 = 19. Equality here keeps each field's
        // substr() inside its record.
        if (last.offset + last.length + 1 != recordLength)
            fail("заголовок: длина записи " + std::to_string(recordLength) + " не равна сумме длин полей " +
                 std::to_string(last.offset + last.length + 1));
    }

    void checkSize(std::uint64_t records, std::size_t headerLength, std::size_t recordLength) const {
        // The record count arrives as 64 bits, so its product with a 16-bit record length cannot
        // overflow.
        const std::uint64_t expected = headerLength + records * recordLength;
        const std::uint64_t size = m_bytes.size();
        if (size < expected)
            fail("файл обрезан: объявлено записей " + std::to_string(records) + ", их байт " +
                 std::to_string(expected) + ", в файле " + std::to_string(size));
        // With a header of 97 and three records of 21, expected is 160: a file of 160 bytes
        // passes, one of 161 passes if it ends in 0x1A, and anything longer is refused.
        if (size > expected + 1 || (size == expected + 1 && m_bytes.back() != kEndMark))
            fail("длины в заголовке не согласуются с размером файла (" + std::to_string(size) + " байт, ожидалось " +
                 std::to_string(expected) + ")");
    }

    Value readValue(const Field& field, std::string_view raw, std::uint32_t record, bool cp866) const {
        auto where = [&] { return "запись " + std::to_string(record) + ", поле " + field.name + ": "; };
        switch (field.type) {
            case FieldType::Text: {
                // Blank text becomes an empty string, while a blank number, date or flag becomes
                // null.
                std::string_view text = rightTrimmed(raw);
                if (cp866) return text::cp866ToUtf8(text);
                try {
                    return text::toUtf8(text);
                } catch (const text::EncodingError& e) {
                    // The decoder's own message knows nothing of the table, so the record and
                    // field are put in front of it.
                    fail(where() + e.what());
                }
            }
            case FieldType::Number: {
                std::string_view text = trimmed(raw);
                if (text.empty()) return std::monostate{};
                // std::from_chars does not accept a leading plus, so it is taken off first.
                std::string_view digits = text.front() == '+' ? text.substr(1) : text;
                double value = 0;
                auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
                // Comparing end refuses leftovers such as "12a"; isfinite() refuses "inf" and
                // "nan", which from_chars reads as numbers.
                if (ec != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value))
                    fail(where() + "«" + std::string(text) + "» не число");
                return value;
            }
            case FieldType::Date: {
                std::string_view text = trimmed(raw);
                if (text.empty()) return std::monostate{};
                Date date;
                // The order of the tests matters: the size makes the substr() positions valid, and
                // the month is checked before daysInMonth() uses it as an index. "20240229"
                // passes, "20230229" does not.
                if (text.size() != 8 || !parseInt(text.substr(0, 4), date.year) ||
                    !parseInt(text.substr(4, 2), date.month) || !parseInt(text.substr(6, 2), date.day) ||
                    date.month < 1 || date.month > 12 || date.day < 1 ||
                    date.day > daysInMonth(date.year, date.month))
                    fail(where() + "«" + std::string(text) + "» не дата");
                return date;
            }
            case FieldType::Flag: {
                std::string_view text = trimmed(raw);
                // A question mark stands for a flag that was not set and reads as null, like a
                // blank.
                if (text.empty() || text == "?") return std::monostate{};
                switch (text.front()) {
                    case 'T': case 't': case 'Y': case 'y': return true;
                    case 'F': case 'f': case 'N': case 'n': return false;
                    default: fail(where() + "«" + std::string(text) + "» не логическое значение");
                }
            }
        }
        // Each case above returns or fails, so this is reached just by a type outside the switch.
        fail(where() + "неизвестный тип");
    }

    static bool parseInt(std::string_view text, int& out) {
        // from_chars would take a minus sign, so "-123" could pass as a year without this test.
        // Empty text gets through the loop but is refused by from_chars.
        for (char c : text)
            if (c < '0' || c > '9') return false;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc{} && end == text.data() + text.size();
    }
};

Table Table::parse(std::string_view bytes, const std::string& name) { return Reader(bytes, name).read(); }

Table Table::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error("Файл " + file.string() + " не открывается");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Error("Файл " + file.string() + " не читается");
    return parse(bytes, file.string());
}

std::size_t Table::fieldIndex(std::string_view name) const {
    // The first match wins when two fields share a name.
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (sameName(m_fields[i].name, name)) return i;
    throw Error("В файле " + m_name + " нет поля " + std::string(name));
}

// An index out of range throws std::out_of_range from at(), not this library's Error.
const Value& Table::value(std::size_t record, std::size_t field) const { return m_rows.at(record).at(field); }

bool isNull(const Value& value) { return std::holds_alternative<std::monostate>(value); }

// Null counts as 0, but text is refused even when it holds digits.
double numberOr0(const Value& value) {
    if (isNull(value)) return 0;
    if (const double* number = std::get_if<double>(&value)) return *number;
    throw Error("Значение поля не число");
}

std::string asText(const Value& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    if (const double* number = std::get_if<double>(&value)) {
        // Whole numbers print without a fraction or exponent, 12.0 as "12". The bound keeps the
        // cast within long long; from 1e15 on, to_chars picks the form.
        if (std::trunc(*number) == *number && std::fabs(*number) < 1e15)
            return std::to_string(static_cast<long long>(*number));
        char buffer[64];
        // Without a precision to_chars writes the shortest text that reads back as the same
        // double, so 0.1 stays "0.1"; 64 bytes are ample for that.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *number);
        return std::string(buffer, end);
    }
    if (isNull(value)) return "";
    throw Error("Значение поля не текст и не число");
}

}  // namespace dbf
