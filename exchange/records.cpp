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

// Exchange files are Windows-1251. One saved as UTF-8 would read as mojibake
// (every byte is a Windows-1251 character), and one in UTF-16 would fail
// far from the cause, on a field full of NUL bytes; each is refused whole.
// Windows-1251 text is valid UTF-8 with a multi-byte sequence only in odd
// cases (capitals each followed by a sign, never a small Cyrillic letter).
void requireWindows1251(std::string_view bytes, const std::string& fileName) {
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        throw FormatError(fileName, lineOf(bytes, nul),
                          startsWithUtf16Mark(bytes)
                              ? "файл в кодировке UTF-16, а файлы обмена пишутся в Windows-1251"
                              : "нулевой байт: файл не в кодировке Windows-1251 (так выглядит UTF-16)");
    }
    const auto high = std::find_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (high != bytes.end() && text::isValidUtf8(bytes))
        throw FormatError(fileName, lineOf(bytes, static_cast<std::size_t>(high - bytes.begin())),
                          "файл в кодировке UTF-8, а файлы обмена пишутся в Windows-1251");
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
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find(kLineFeed, start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        ++lineNumber;
        if (!isBlankLine(line)) visit(decodeRecord(line, lineNumber, layout, fileName));
        start = end + 1;
    }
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
