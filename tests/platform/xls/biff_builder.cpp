/*
 * Builds binary Excel workbooks as byte strings. The little-endian helpers feed record(), which
 * puts type and size before the data, and the cell and globals builders return such records for
 * the caller to join in the order wanted. workbookStream() adds the sheet list with its offsets,
 * and compoundFile() wraps the finished stream in a container. No state is kept between calls and
 * values are not checked, so damaged input can be built as easily as valid input.
 */
#include "tests/platform/xls/biff_builder.h"

#include <algorithm>
#include <bit>

namespace xls_test {

// The braces make a string of exactly two characters, zero bytes included: 0x0809 gives 09 08.
std::string le16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
std::string f64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return le32(bits & 0xFFFFFFFF) + le32(bits >> 32);
}

std::string record(std::uint16_t type, const std::string& data) {
    // The size field has 16 bits, so `data` must stay below 65536 bytes.
    return le16(type) + le16(static_cast<std::uint16_t>(data.size())) + data;
}

std::string bof(std::uint16_t version, std::uint16_t substream) {
    return record(0x0809, le16(version) + le16(substream) + std::string(version == 0x0600 ? 12 : 4, '\0'));
}

std::string eof() { return record(0x000A, ""); }

std::string xf(std::uint16_t format) { return record(0x00E0, le16(0) + le16(format) + std::string(16, '\0')); }

std::string format8(std::uint16_t index, const std::string& code) {
    // The zero byte marks 8-bit characters, so the length in bytes is also the length in
    // characters.
    return record(0x041E, le16(index) + le16(static_cast<std::uint16_t>(code.size())) + '\0' + code);
}

std::string sst(const std::vector<std::string>& texts) {
    // The total number of uses and the number of distinct texts; both are set to the list's size.
    std::string data = le32(static_cast<std::uint32_t>(texts.size())) + le32(static_cast<std::uint32_t>(texts.size()));
    for (const std::string& text : texts) data += le16(static_cast<std::uint16_t>(text.size())) + '\0' + text;
    return record(0x00FC, data);
}

std::string dimension8(std::uint32_t rows, std::uint16_t columns) {
    return record(0x0200, le32(0) + le32(rows) + le16(0) + le16(columns) + le16(0));
}

namespace {
std::string cellHeader(std::uint16_t row, std::uint16_t column, std::uint16_t xfIndex) {
    return le16(row) + le16(column) + le16(xfIndex);
}
}  // namespace

std::string number(std::uint16_t row, std::uint16_t column, std::uint16_t xfIndex, double value) {
    return record(0x0203, cellHeader(row, column, xfIndex) + f64(value));
}

std::string rk(std::uint16_t row, std::uint16_t column, std::uint16_t xfIndex, std::uint32_t value) {
    return record(0x027E, cellHeader(row, column, xfIndex) + le32(value));
}

std::string labelSst(std::uint16_t row, std::uint16_t column, std::uint16_t xfIndex, std::uint32_t index) {
    return record(0x00FD, cellHeader(row, column, xfIndex) + le32(index));
}

std::string formula(std::uint16_t row, std::uint16_t column, std::uint16_t xfIndex, const std::string& result) {
    // `result` must be exactly 8 bytes, as numberResult() and specialResult() return, or the
    // fields after it shift.
    return record(0x0006, cellHeader(row, column, xfIndex) + result + le16(0) + le32(0) + le16(1) + "\x1E");
}

std::string numberResult(double value) { return f64(value); }

std::string specialResult(std::uint8_t kind, std::uint8_t value) {
    // FFFF in the last two bytes tells a reader that the other six are not part of a double.
    return std::string{static_cast<char>(kind), '\0', static_cast<char>(value), '\0', '\0', '\0'} + le16(0xFFFF);
}

std::string boolErr(std::uint16_t row, std::uint16_t column, std::uint8_t value, bool isError) {
    return record(0x0205, cellHeader(row, column, 0) + static_cast<char>(value) + static_cast<char>(isError ? 1 : 0));
}

std::string workbookStream(std::uint16_t version, const std::string& globalRecords,
                           const std::vector<std::string>& sheets) {
    auto sheetEntry = [&](std::uint32_t offset, std::size_t number) {
        const std::string name = "S" + std::to_string(number);
        // BIFF8 has a flag byte between the length and the name; older versions do not.
        const std::string text = static_cast<char>(name.size()) + (version == 0x0600 ? std::string(1, '\0') : "") + name;
        return record(0x0085, le32(offset) + std::string(2, '\0') + text);
    };
    std::size_t offset = bof(version, 5).size() + globalRecords.size() + eof().size();
    // An entry's size does not depend on the offset in it, so a zero offset serves for measuring.
    // With BIFF8, no globals and one sheet, the sheet starts at 20 + 4 + 14 = 38.
    for (std::size_t i = 0; i < sheets.size(); ++i) offset += sheetEntry(0, i + 1).size();
    std::string entries;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        entries += sheetEntry(static_cast<std::uint32_t>(offset), i + 1);
        offset += sheets[i].size();
    }
    std::string stream = bof(version, 5) + globalRecords + entries + eof();
    for (const std::string& sheet : sheets) stream += sheet;
    return stream;
}

std::string biff8Workbook(const std::string& globalRecords, const std::string& cellRecords, std::uint32_t rows,
                          std::uint16_t columns) {
    return workbookStream(0x0600, globalRecords,
                          {bof(0x0600, 0x0010) + dimension8(rows, columns) + cellRecords + eof()});
}

std::string compoundFile(std::string stream, const std::string& name) {
    constexpr std::size_t kSector = 512;
    constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
    constexpr std::uint32_t kFree = 0xFFFFFFFF;
    constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
    if (stream.size() < 4096) stream.resize(4096, '\0');
    const std::size_t streamSectors = (stream.size() + kSector - 1) / kSector;
    // A FAT sector holds 128 entries and the table must also cover itself and the directory. A
    // stream of 126 sectors still fits one (1 + 1 + 126); 127 sectors need two.
    std::size_t fatSectors = 1;
    while (fatSectors * (kSector / 4) < fatSectors + 1 + streamSectors) ++fatSectors;
    // Sectors are numbered from the end of the header: first the FAT, then the directory, then the
    // stream.
    const auto directory = static_cast<std::uint32_t>(fatSectors);
    const auto firstStream = directory + 1;

    std::string header = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(16, '\0') + le16(0x3E) + le16(3) +
                         le16(0xFFFE) + le16(9) + le16(6) + std::string(6, '\0') + le32(0) +
                         le32(static_cast<std::uint32_t>(fatSectors)) + le32(directory) + le32(0) + le32(4096) +
                         le32(kEndOfChain) + le32(0) + le32(kEndOfChain) + le32(0);
    // The header lists at most 109 FAT sectors, which bounds the size of the stream.
    for (std::size_t i = 0; i < 109; ++i) header += le32(i < fatSectors ? static_cast<std::uint32_t>(i) : kFree);

    std::string fat;
    for (std::size_t i = 0; i < fatSectors; ++i) fat += le32(kFatSector);
    fat += le32(kEndOfChain);  // the directory
    for (std::size_t i = 0; i < streamSectors; ++i)
        fat += le32(i + 1 < streamSectors ? firstStream + static_cast<std::uint32_t>(i) + 1 : kEndOfChain);
    // FF bytes make the remaining entries equal to kFree.
    fat.resize(fatSectors * kSector, '\xFF');

    // Each entry takes 128 bytes. The name's length counts its closing zero: "Workbook" gives 2 *
    // 8 + 2 = 18.
    auto entry = [](const std::string& entryName, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                    std::uint32_t size) {
        std::string utf16;
        for (char c : entryName) utf16 += std::string{c, '\0'};
        utf16.resize(64, '\0');
        return utf16 + le16(static_cast<std::uint16_t>(2 * entryName.size() + 2)) + static_cast<char>(type) +
               '\x01' + le32(kFree) + le32(kFree) + le32(child) + std::string(16 + 4 + 16, '\0') + le32(start) +
               le32(size) + le32(0);
    };
    std::string directoryBytes = entry("Root Entry", 5, 1, kEndOfChain, 0) +
                                 entry(name, 2, kFree, firstStream, static_cast<std::uint32_t>(stream.size()));
    directoryBytes.resize(kSector, '\0');
    // Padding comes after the directory entry has recorded the size, which must not include it.
    stream.resize(streamSectors * kSector, '\0');
    return header + fat + directoryBytes + stream;
}

}  // namespace xls_test
