// Our pass over the workbook stream, on streams built record by record: the
// cases the spreadsheet programs at hand cannot be made to write (flag and
// error cells, Excel 5 text in a code page, a text split over records).

#include "platform/xls/biff_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace {

using xls::CellValue;
using xls::detail::BiffError;
using xls::detail::scanWorkbookStream;

std::string le16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
std::string le64(std::uint64_t v) { return le32(v & 0xFFFFFFFF) + le32(v >> 32); }

std::string record(std::uint16_t type, const std::string& data) {
    return le16(type) + le16(static_cast<std::uint16_t>(data.size())) + data;
}

std::string bof(std::uint16_t version, std::uint16_t substream) {
    return record(0x0809, le16(version) + le16(substream) + std::string(version == 0x0600 ? 12 : 4, '\0'));
}
const std::string kEof = record(0x000A, "");

std::string xf(std::uint16_t format) { return record(0x00E0, le16(0) + le16(format) + std::string(16, '\0')); }

// A FORMULA record with the given 8 result bytes and a one-token formula.
std::string formula(std::uint16_t row, std::uint16_t column, std::uint16_t xfIndex, const std::string& result) {
    return record(0x0006, le16(row) + le16(column) + le16(xfIndex) + result + le16(0) + le32(0) + le16(1) + "\x1E");
}
std::string numberResult(double value) { return le64(std::bit_cast<std::uint64_t>(value)); }
std::string specialResult(std::uint8_t kind, std::uint8_t value) {
    return std::string{static_cast<char>(kind), '\0', static_cast<char>(value), '\0', '\0', '\0'} + le16(0xFFFF);
}

std::string boolErr(std::uint16_t row, std::uint16_t column, std::uint8_t value, bool isError) {
    return record(0x0205, le16(row) + le16(column) + le16(0) + static_cast<char>(value) +
                              static_cast<char>(isError ? 1 : 0));
}

// Globals (with one sheet entry per sheet) followed by the sheets.
std::string workbookStream(std::uint16_t version, const std::string& globalRecords,
                           const std::vector<std::string>& sheets) {
    auto sheetEntry = [&](std::uint32_t offset) {
        const std::string name = version == 0x0600 ? std::string("\x01\x00S", 3) : std::string("\x01S", 2);
        return record(0x0085, le32(offset) + std::string(2, '\0') + name);
    };
    std::size_t offset = bof(version, 5).size() + globalRecords.size() + kEof.size() +
                         sheets.size() * sheetEntry(0).size();
    std::string entries;
    for (const std::string& sheet : sheets) {
        entries += sheetEntry(static_cast<std::uint32_t>(offset));
        offset += sheet.size();
    }
    std::string stream = bof(version, 5) + globalRecords + entries + kEof;
    for (const std::string& sheet : sheets) stream += sheet;
    return stream;
}

TEST(XlsWorkbookScan, FormulaResultsFlagsAndErrorsOfABiff8Sheet) {
    const std::string globals = xf(0) + xf(14) + record(0x041E, le16(164) + le16(16) + '\0' + "DD.MM.YYYY hh:mm") + xf(164);
    // "abcЖЖ": three 8-bit characters, then a CONTINUE switching to 16-bit ones.
    const std::string splitText =
        record(0x0207, le16(5) + '\0' + "abc") + record(0x003C, std::string("\x01", 1) + "\x16\x04\x16\x04");
    const std::string chart = bof(0x0600, 0x0020) + formula(9, 9, 0, numberResult(1)) + kEof;
    const std::string sheet = bof(0x0600, 0x0010) +
                              formula(0, 0, 0, numberResult(2.5)) +
                              formula(0, 1, 1, numberResult(45356.75)) +
                              formula(0, 2, 2, numberResult(45356.75)) +
                              formula(1, 0, 0, specialResult(0, 0)) + splitText +
                              formula(1, 1, 0, specialResult(1, 1)) +
                              formula(1, 2, 0, specialResult(2, 0x07)) +
                              formula(1, 3, 0, specialResult(3, 0)) +
                              chart +
                              boolErr(2, 0, 1, false) + boolErr(2, 1, 0x2A, true) + kEof;
    const auto scan = scanWorkbookStream(workbookStream(0x0600, globals, {sheet}));
    ASSERT_FALSE(scan.encrypted);
    ASSERT_EQ(scan.sheetCells.size(), 1u);
    const auto& cells = scan.sheetCells[0];
    const std::map<xls::detail::CellPosition, CellValue> expected{
        {{0, 0}, CellValue::number(2.5)},
        {{0, 1}, CellValue::date(db::DateTime::date(2024, 3, 5))},
        {{0, 2}, CellValue::dateTime(db::DateTime{2024, 3, 5, 18, 0, 0})},
        {{1, 0}, CellValue::text("abcЖЖ")},
        {{1, 1}, CellValue::boolean(true)},
        {{1, 2}, CellValue::error("#DIV/0!")},
        {{1, 3}, CellValue::text("")},
        {{2, 0}, CellValue::boolean(true)},
        {{2, 1}, CellValue::error("#N/A")},
    };
    EXPECT_EQ(cells, expected);  // the formula of the embedded chart is not a cell
}

TEST(XlsWorkbookScan, Excel5TextInTheWorkbookCodePage) {
    const std::string globals = record(0x0042, le16(1251)) + xf(0);
    const std::string sheet = bof(0x0500, 0x0010) + formula(0, 0, 0, specialResult(0, 0)) +
                              record(0x0207, le16(6) + "\xCF\xF0\xE8\xE2\xE5\xF2") + kEof;
    const auto scan = scanWorkbookStream(workbookStream(0x0500, globals, {sheet}));
    ASSERT_EQ(scan.sheetCells.size(), 1u);
    EXPECT_EQ(scan.sheetCells[0].at({0, 0}), CellValue::text("Привет"));
}

TEST(XlsWorkbookScan, EncryptedStreamIsReportedNotRead) {
    const std::string globals = record(0x002F, le16(1) + std::string(52, '\x5A'));
    const auto scan = scanWorkbookStream(workbookStream(0x0600, globals, {bof(0x0600, 0x0010) + kEof}));
    EXPECT_TRUE(scan.encrypted);
    EXPECT_TRUE(scan.sheetCells.empty());
}

TEST(XlsWorkbookScan, MalformedStreamsThrow) {
    const std::string sheet = bof(0x0600, 0x0010) + kEof;
    const std::string good = workbookStream(0x0600, xf(0), {sheet});
    EXPECT_NO_THROW(scanWorkbookStream(good));
    // A record that claims more bytes than the stream has (the sheet's BOF, cut).
    EXPECT_THROW(scanWorkbookStream(good.substr(0, good.size() - kEof.size() - 5)), BiffError);
    // A sheet entry pointing into the middle of a record.
    std::string misplaced = good;
    const std::size_t entry = misplaced.find(std::string("\x85\x00", 2));
    misplaced[entry + 4] = static_cast<char>(misplaced[entry + 4] + 1);
    EXPECT_THROW(scanWorkbookStream(misplaced), BiffError);
    EXPECT_THROW(scanWorkbookStream("not a workbook"), BiffError);
}

}  // namespace
