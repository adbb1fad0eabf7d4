#include "exchange/records.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "exchange/errors.h"
#include "exchange/value_text.h"
#include "platform/text/cp1251.h"

namespace exchange {
namespace {

constexpr char kTab = '\t';
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';

// Why a value's text cannot stand in a field, or nothing when it can.
const char* separatorInside(std::string_view text) {
    if (text.find(kTab) != std::string_view::npos) return "текст содержит знак табуляции";
    if (text.find(kLineFeed) != std::string_view::npos || text.find(kCarriageReturn) != std::string_view::npos)
        return "текст содержит перевод строки";
    return nullptr;
}

std::string fieldBytes(const TableLayout& layout, const std::string& key, const FieldSpec& field,
                       const db::Value& value) {
    std::string text;
    try {
        text = valueText(value);
    } catch (const std::invalid_argument& e) {
        throw UnwritableValueError(std::string(layout.table), key, std::string(field.column), e.what());
    }
    if (const char* reason = separatorInside(text)) {
        throw UnwritableValueError(std::string(layout.table), key, std::string(field.column),
                                   std::string(reason) + ", а формат файла обмена не допускает его");
    }
    try {
        return text::fromUtf8(text);
    } catch (const text::EncodingError& e) {
        throw UnwritableValueError(std::string(layout.table), key, std::string(field.column), e.what());
    }
}

// The TAB-ended fields of one line; what follows the last TAB is dropped.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t tab = line.find(kTab); tab != std::string_view::npos; tab = line.find(kTab, start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

bool isBlankLine(std::string_view line) { return line.empty() || line == "\r"; }

// Calls `visit` with each line of `bytes` (without its LF) and its 1-based
// number; a last line without its LF counts.
template <class Visit>
void forEachLine(std::string_view bytes, Visit&& visit) {
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find(kLineFeed, start);
        if (end == std::string_view::npos) end = bytes.size();
        visit(bytes.substr(start, end - start), ++lineNumber);
        start = end + 1;
    }
}

const FieldSpec& fieldAt(const TableLayout& layout, std::size_t index) {
    return index < layout.fields.size() ? layout.fields[index]
                                        : layout.optionalTail[index - layout.fields.size()];
}

Record decodeRecord(std::string_view line, std::size_t lineNumber, const TableLayout& layout,
                    const std::string& fileName) {
    const std::vector<std::string_view> texts = splitFields(line);
    if (texts.size() < layout.fields.size()) {
        // A short record is never half applied; its key says which row it was
        // (the start of the line, when not even the key ends with its TAB).
        const std::string key = quotedBytes(texts.empty() ? line : texts.front());
        throw FormatError(fileName, lineNumber,
                          (key.empty() ? std::string() : "ключ " + key + ": ") + "в записи " +
                              std::to_string(texts.size()) + " полей, а в таблице " +
                              std::string(layout.table) + " их " + std::to_string(layout.fields.size()));
    }
    const std::size_t count = std::min(texts.size(), layout.fields.size() + layout.optionalTail.size());
    Record record{&layout, lineNumber, {}};
    record.values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const FieldSpec& field = fieldAt(layout, i);
        try {
            record.values.push_back(parseFieldText(text::toUtf8(texts[i]), field));
        } catch (const std::exception& e) {
            throw FormatError(fileName, lineNumber,
                              "поле " + std::to_string(i + 1) + " (" + std::string(field.column) + "): " + e.what());
        }
    }
    if (record.key().isNull())
        throw FormatError(fileName, lineNumber, "пустой ключ " + std::string(layout.key().column));
    return record;
}

std::size_t lineOf(std::string_view bytes, std::size_t offset) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                               kLineFeed)) + 1;
}

bool startsWithUtf16Mark(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

unsigned char byteAt(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

bool holdsHighByte(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A Russian letter in UTF-8: 0xD0 or 0xD1, then a byte 0x80-0xBF.
bool isUtf8RussianLetterAt(std::string_view bytes, std::size_t i) {
    return i + 1 < bytes.size() && (byteAt(bytes, i) == 0xD0 || byteAt(bytes, i) == 0xD1) &&
           (byteAt(bytes, i + 1) & 0xC0) == 0x80;
}

bool holdsUtf8RussianWord(std::string_view line) {
    for (std::size_t i = 0; i + 6 <= line.size(); ++i)
        if (isUtf8RussianLetterAt(line, i) && isUtf8RussianLetterAt(line, i + 2) &&
            isUtf8RussianLetterAt(line, i + 4))
            return true;
    return false;
}

// Whether a line of an exchange file is UTF-8 text rather than Windows-1251.
//
// Every byte is some Windows-1251 character, so no byte alone tells, and a
// Windows-1251 text may hold a valid UTF-8 sequence by chance: a letter
// followed by signs of 0x80-0xBF (a capital by one, a small letter by two),
// as "МИР»" (Р»), "ФЁДОРОВ" (ФЁ), "ТЕХНОСЕРВИС»" (С») or "её»" hold. One
// such sequence proves nothing; what stands between letters does:
// - Windows-1251 writes a word as letters side by side, bytes 0xC0-0xFF,
//   and UTF-8 never lets such a byte follow a lead byte. So a line that
//   holds a byte above 0x7F and is valid UTF-8 from end to end holds no
//   word of two Cyrillic letters in Windows-1251, only letters standing
//   alone before signs, which no name, firm or note is. Such a line is UTF-8.
// - UTF-8 writes a Russian word as pairs of 0xD0 or 0xD1 and a byte
//   0x80-0xBF, which Windows-1251 reads as "Р" or "С" and a sign, over and
//   over ("РћРћРћ"). Three in a row are no Russian text in Windows-1251 (two
//   may be: initials "Р С" with no-break spaces), so they mark UTF-8 even in
//   a line that also holds Windows-1251 text.
// A line of ASCII alone reads the same either way.
bool isUtf8Line(std::string_view line) {
    return holdsHighByte(line) && (text::isValidUtf8(line) || holdsUtf8RussianWord(line));
}

// Exchange files are Windows-1251. A file saved as UTF-8, or one with a
// line of UTF-8 among the others, would be imported as mojibake, and one in
// UTF-16 would fail far from the cause, on a field full of NUL bytes; each
// is refused whole, naming the line of its first sign, before any record
// is read.
void requireWindows1251(std::string_view bytes, const std::string& fileName) {
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        throw FormatError(fileName, lineOf(bytes, nul),
                          startsWithUtf16Mark(bytes)
                              ? "файл в кодировке UTF-16, а файлы обмена пишутся в Windows-1251"
                              : "нулевой байт: файл не в кодировке Windows-1251 (так выглядит UTF-16)");
    }
    constexpr std::string_view kUtf8 = "текст в кодировке UTF-8, а файлы обмена пишутся в Windows-1251";
    // The byte order mark an editor puts first; "п»ї" never starts a record, whose key is a number.
    if (bytes.starts_with("\xEF\xBB\xBF")) throw FormatError(fileName, 1, std::string(kUtf8));
    forEachLine(bytes, [&](std::string_view line, std::size_t lineNumber) {
        if (isUtf8Line(line)) throw FormatError(fileName, lineNumber, std::string(kUtf8));
    });
}

}  // namespace

std::string encodeRecord(const TableLayout& layout, const SourceRow& row) {
    const std::string key = valueText(row.value(layout.key().column));
    std::string bytes;
    for (const FieldSpec& field : layout.fields) {
        bytes += fieldBytes(layout, key, field, row.value(field.column));
        bytes += kTab;
    }
    bytes += kLineFeed;
    return bytes;
}

bool Record::has(std::string_view column) const {
    const std::size_t index = layout->indexOf(column);
    return index != TableLayout::npos && index < values.size();
}

const db::Value& Record::value(std::string_view column) const {
    const std::size_t index = layout->indexOf(column);
    if (index == TableLayout::npos || index >= values.size())
        throw std::out_of_range("в записи таблицы " + std::string(layout->table) + " нет поля " +
                                std::string(column));
    return values[index];
}

void forEachRecord(std::string_view bytes, const TableLayout& layout, const std::string& fileName,
                   const std::function<void(const Record&)>& visit) {
    requireWindows1251(bytes, fileName);
    forEachLine(bytes, [&](std::string_view line, std::size_t lineNumber) {
        if (!isBlankLine(line)) visit(decodeRecord(line, lineNumber, layout, fileName));
    });
}

std::vector<Record> decodeRecords(std::string_view bytes, const TableLayout& layout,
                                  const std::string& fileName) {
    std::vector<Record> records;
    forEachRecord(bytes, layout, fileName, [&records](const Record& record) { records.push_back(record); });
    return records;
}

std::string readWholeFile(const std::filesystem::path& file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    auto failure = [&file] {
        return std::runtime_error("не удалось прочитать файл " + file.string() + ": " + std::strerror(errno));
    };
    if (!in) throw failure();
    std::string content;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) content.append(buffer, got);
    if (std::ferror(in.get())) throw failure();
    return content;
}

std::vector<Record> readExchangeFile(const std::filesystem::path& file, const TableLayout& layout) {
    return decodeRecords(readWholeFile(file), layout, file.filename().string());
}

}  // namespace exchange
