// Our reader of BIFF records, on streams built record by record: the cases
// the spreadsheet programs at hand cannot be made to write (flag and error
// cells, Excel 5 text in a code page, texts split over records, the bare
// files of Excel 2.x-4.x, numbers no date can be made of) and damaged streams.

#include "platform/xls/biff_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "tests/platform/xls/biff_builder.h"

namespace {

using db::DateTime;
using xls::CellValue;
using xls::detail::BiffError;
using xls::detail::CellPosition;
using xls::detail::readBiffStream;
using namespace xls_test;

using Cells = std::map<CellPosition, CellValue>;

TEST(XlsBiffReader, FormulaResultsFlagsAndErrorsOfABiff8Sheet) {
    const std::string globals = xf(0) + xf(14) + format8(164, "DD.MM.YYYY hh:mm") + xf(164);
    // "abcЖЖ": three 8-bit characters, then a CONTINUE switching to 16-bit ones.
    const std::string splitText =
        record(0x0207, le16(5) + '\0' + "abc") + record(0x003C, std::string("\x01", 1) + "\x16\x04\x16\x04");
    const std::string chart = bof(0x0600, 0x0020) + formula(9, 9, 0, numberResult(1)) + eof();
    const std::string sheet = bof(0x0600, 0x0010) +
                              formula(0, 0, 0, numberResult(2.5)) +
                              formula(0, 1, 1, numberResult(45356.75)) +
                              formula(0, 2, 2, numberResult(45356.75)) +
                              formula(1, 0, 0, specialResult(0, 0)) + splitText +
                              formula(1, 1, 0, specialResult(1, 1)) +
                              formula(1, 2, 0, specialResult(2, 0x07)) +
                              formula(1, 3, 0, specialResult(3, 0)) +
                              chart +
                              boolErr(2, 0, 1, false) + boolErr(2, 1, 0x2A, true) + eof();
    const auto book = readBiffStream(workbookStream(0x0600, globals, {sheet}));
    ASSERT_FALSE(book.encrypted);
    ASSERT_EQ(book.sheets.size(), 1u);
    const Cells expected{
        {{0, 0}, CellValue::number(2.5)},
        {{0, 1}, CellValue::date(DateTime::date(2024, 3, 5))},
        {{0, 2}, CellValue::dateTime(DateTime{2024, 3, 5, 18, 0, 0})},
        {{1, 0}, CellValue::text("abcЖЖ")},
        {{1, 1}, CellValue::boolean(true)},
        {{1, 2}, CellValue::error("#DIV/0!")},
        {{1, 3}, CellValue::text("")},
        {{2, 0}, CellValue::boolean(true)},
        {{2, 1}, CellValue::error("#N/A")},
    };
    EXPECT_EQ(book.sheets[0].cells, expected);  // the formula of the embedded chart is not a cell
    // Without a DIMENSION record the used range reaches the last cell.
    EXPECT_EQ(book.sheets[0].rows, 3u);
    EXPECT_EQ(book.sheets[0].columns, 4u);
}

// Numbers as the file stores them (RK in its four forms, MULRK, NUMBER),
// shared texts, and numbers shown as dates, date-times and times.
TEST(XlsBiffReader, CellsOfEveryKindOfABiff8Sheet) {
    const std::string ivanov = "\x18\x04\x12\x04\x10\x04\x1D\x04\x1E\x04\x12\x04";  // ИВАНОВ in UTF-16LE
    const std::string unicodeSst =
        record(0x00FC, le32(2) + le32(2) + le16(4) + '\0' + "TKTT" + le16(6) + '\x01' + ivanov);
    const std::string globals16 = xf(0) + xf(14) + xf(22) + xf(20) + format8(170, "hh:mm:ss") + xf(170) + unicodeSst;
    const std::string cells =
        rk(0, 0, 0, (1350u << 2) | 0x02) +                     // integer
        rk(0, 1, 0, (123456u << 2) | 0x03) +                   // integer / 100
        rk(0, 2, 0, 0x3FF00000u) +                             // the high bits of 1.0
        rk(0, 3, 0, 0x3FF00000u | 0x01) +                      // 1.0 / 100
        rk(0, 4, 0, static_cast<std::uint32_t>(-7 * 4) | 0x02) +  // a negative integer
        record(0x00BD, le16(1) + le16(2) + le16(0) + le32((5u << 2) | 2) + le16(1) + le32((45356u << 2) | 2) +
                           le16(4)) +  // MULRK: C2 = 5, D2 = a date
        number(2, 0, 0, 123456789012.0) + number(2, 1, 1, 45356.75) + number(2, 2, 2, 45356.75) +
        number(2, 3, 3, 45356.34375) + number(2, 4, 4, 0.5) + labelSst(3, 0, 0, 0) + labelSst(3, 1, 0, 1) +
        // A BIFF8 LABEL: count, flags, characters.
        record(0x0204, le16(4) + le16(0) + le16(0) + le16(3) + '\0' + "abc");
    const auto book = readBiffStream(biff8Workbook(globals16, cells, 5, 6));
    ASSERT_EQ(book.sheets.size(), 1u);
    const auto& sheet = book.sheets[0];
    EXPECT_EQ(sheet.name, "S1");
    EXPECT_EQ(sheet.rows, 5u);
    EXPECT_EQ(sheet.columns, 6u);
    const Cells expected{
        {{0, 0}, CellValue::integer(1350)},
        {{0, 1}, CellValue::number(1234.56)},
        {{0, 2}, CellValue::number(1.0)},
        {{0, 3}, CellValue::number(0.01)},
        {{0, 4}, CellValue::integer(-7)},
        {{1, 2}, CellValue::integer(5)},
        {{1, 3}, CellValue::date(DateTime::date(2024, 3, 5))},
        {{2, 0}, CellValue::number(123456789012.0)},
        {{2, 1}, CellValue::date(DateTime::date(2024, 3, 5))},  // a date format drops the time of day
        {{2, 2}, CellValue::dateTime(DateTime{2024, 3, 5, 18, 0, 0})},
        {{2, 3}, CellValue::time(DateTime{1899, 12, 30, 8, 15, 0})},
        {{2, 4}, CellValue::time(DateTime{1899, 12, 30, 12, 0, 0})},
        {{3, 0}, CellValue::text("TKTT")},
        {{3, 1}, CellValue::text("ИВАНОВ")},
        {{4, 0}, CellValue::text("abc")},
    };
    EXPECT_EQ(sheet.cells, expected);
    EXPECT_TRUE(sheet.unreadable.empty());
}

// Shared texts split over CONTINUE records: the characters go on behind a
// new flags byte (8- to 16-bit here), while formatting runs and a phonetic
// block cross the record boundary as plain bytes.
TEST(XlsBiffReader, SharedTextsSplitOverRecords) {
    const std::string rich = le16(5) + '\x0C' + le16(1) + le32(3) + "ab";  // 5 chars, 1 run, 3 phonetic bytes
    const std::string sstRecords =
        record(0x00FC, le32(3) + le32(3) + rich) +
        record(0x003C, std::string("\x01", 1) + "\x16\x04\x16\x04\x16\x04" + le32(0xAAAAAAAA) + "pq") +
        record(0x003C, "r" + le16(2) + '\0' + "ok" + le16(0) + '\0');
    const auto book = readBiffStream(
        biff8Workbook(xf(0) + sstRecords, labelSst(0, 0, 0, 0) + labelSst(0, 1, 0, 1) + labelSst(0, 2, 0, 2), 1, 3));
    const Cells expected{
        {{0, 0}, CellValue::text("abЖЖЖ")},
        {{0, 1}, CellValue::text("ok")},
        {{0, 2}, CellValue::text("")},
    };
    EXPECT_EQ(book.sheets.at(0).cells, expected);
}

TEST(XlsBiffReader, Excel5TextInTheWorkbookCodePage) {
    const std::string globals = record(0x0042, le16(1251)) + xf(0);
    const std::string sheet = bof(0x0500, 0x0010) + formula(0, 0, 0, specialResult(0, 0)) +
                              record(0x0207, le16(6) + "\xCF\xF0\xE8\xE2\xE5\xF2") +
                              record(0x0204, le16(0) + le16(1) + le16(0) + le16(4) + "\xCA\xE0\xF1\xF1") + eof();
    const auto book = readBiffStream(workbookStream(0x0500, globals, {sheet}));
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].cells.at({0, 0}), CellValue::text("Привет"));
    EXPECT_EQ(book.sheets[0].cells.at({0, 1}), CellValue::text("Касс"));
}

// The bare worksheet files of Excel 2.x, 3.0 and 4.0: one sheet, its
// formats listed in the file in order, text in the code page.
TEST(XlsBiffReader, WorksheetsOfExcel2To4) {
    auto legacyBof = [](std::uint16_t type) { return record(type, le16(0) + le16(0x0010)); };
    const std::string biff2 =
        legacyBof(0x0009) + record(0x0042, le16(1251)) + record(0x001E, "\x07General") +
        record(0x001E, "\x0A" "dd.mm.yyyy") + record(0x0043, std::string("\0\0\0\0", 4)) +
        record(0x0043, std::string("\0\0\x01\0", 4)) + record(0x0000, le16(0) + le16(3) + le16(0) + le16(3)) +
        record(0x0002, le16(0) + le16(0) + std::string("\0\0\0", 3) + le16(1350)) +
        record(0x0002, le16(0) + le16(1) + std::string("\x01\0\0", 3) + le16(36000)) +
        record(0x0003, le16(1) + le16(0) + std::string("\0\0\0", 3) + f64(0.29)) +
        record(0x0004, le16(1) + le16(1) + std::string("\0\0\0", 3) + "\x04\xC8\xE2\xE0\xED") +
        record(0x0005, le16(2) + le16(0) + std::string("\0\0\0\x01\0", 5)) +
        record(0x0006, le16(2) + le16(1) + std::string("\0\0\0", 3) + f64(2.5) + std::string(3, '\0')) + eof();
    const auto two = readBiffStream(biff2);
    ASSERT_EQ(two.sheets.size(), 1u);
    EXPECT_EQ(two.sheets[0].name, "Worksheet");
    EXPECT_EQ(two.sheets[0].rows, 3u);
    const Cells expected2{
        {{0, 0}, CellValue::integer(1350)},
        {{0, 1}, CellValue::date(DateTime::date(1998, 7, 24))},
        {{1, 0}, CellValue::number(0.29)},
        {{1, 1}, CellValue::text("Иван")},
        {{2, 0}, CellValue::boolean(true)},
        {{2, 1}, CellValue::number(2.5)},
    };
    EXPECT_EQ(two.sheets[0].cells, expected2);

    // Excel 4.0: RK numbers, 16-bit text lengths, a formula's text result.
    const std::string biff4 =
        legacyBof(0x0409) + record(0x041E, le16(0) + "\x07General") + record(0x0443, std::string("\0\0\0\0", 4)) +
        rk(0, 0, 0, (7u << 2) | 0x02) + record(0x0204, le16(0) + le16(1) + le16(0) + le16(2) + "ok") +
        record(0x0406, le16(1) + le16(0) + le16(0) + specialResult(0, 0) + le16(0) + le16(1) + "\x1E") +
        record(0x0207, le16(3) + "sum") + eof();
    const auto four = readBiffStream(biff4);
    const Cells expected4{
        {{0, 0}, CellValue::integer(7)},
        {{0, 1}, CellValue::text("ok")},
        {{1, 0}, CellValue::text("sum")},
    };
    EXPECT_EQ(four.sheets.at(0).cells, expected4);
    EXPECT_EQ(four.sheets[0].rows, 2u) << "no DIMENSION: up to the last cell";
    EXPECT_EQ(four.sheets[0].columns, 2u);
}

// A number shown as a date that no date can be made of is no cell value:
// the reader says why when the cell is read, so the rest of the sheet reads.
TEST(XlsBiffReader, NumbersNoDateCanBeMadeOfAreUnreadableCells) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string cells = number(0, 0, 1, 1e20) + number(0, 1, 1, -1) + number(0, 2, 1, 0.5) +
                              number(0, 3, 2, 2958466) + number(0, 4, 3, -0.25) + number(0, 5, 0, nan) +
                              formula(0, 6, 1, numberResult(1e20)) + number(1, 0, 1, 2958465) +
                              number(1, 1, 3, 0) + number(1, 2, 0, 1e20);
    const auto book = readBiffStream(biff8Workbook(xf(0) + xf(14) + xf(22) + xf(20), cells, 2, 7));
    const auto& sheet = book.sheets.at(0);
    const Cells readable{
        {{1, 0}, CellValue::date(DateTime::date(9999, 12, 31))},
        {{1, 1}, CellValue::time(DateTime{1899, 12, 30, 0, 0, 0})},
        {{1, 2}, CellValue::number(1e20)},  // a number may be as large as it likes
    };
    EXPECT_EQ(sheet.cells, readable);
    ASSERT_EQ(sheet.unreadable.size(), 7u);
    EXPECT_EQ(sheet.unreadable.at({0, 0}), "число 1E20 в формате даты не является датой от 01.01.1900 до 31.12.9999");
    EXPECT_NE(sheet.unreadable.at({0, 5}).find("не число"), std::string::npos);
    EXPECT_NE(sheet.unreadable.at({0, 6}).find("1E20"), std::string::npos) << "a formula's result too";
}

TEST(XlsBiffReader, EncryptedStreamIsReportedNotRead) {
    const std::string globals = record(0x002F, le16(1) + std::string(52, '\x5A'));
    const auto book = readBiffStream(workbookStream(0x0600, globals, {bof(0x0600, 0x0010) + eof()}));
    EXPECT_TRUE(book.encrypted);
    EXPECT_TRUE(book.sheets.empty());
}

// Damaged and crafted streams: each is one BiffError, never a read outside
// the stream.
TEST(XlsBiffReader, MalformedStreamsThrow) {
    const std::string sheet = bof(0x0600, 0x0010) + eof();
    const std::string good = workbookStream(0x0600, xf(0), {sheet});
    EXPECT_NO_THROW(readBiffStream(good));
    std::string misplaced = good;  // a sheet entry pointing into the middle of a record
    const std::size_t entry = misplaced.find(std::string("\x85\x00", 2));
    misplaced[entry + 4] = static_cast<char>(misplaced[entry + 4] + 1);
    const std::string twoSheetsOneStart = [&] {
        std::string stream = workbookStream(0x0600, xf(0), {sheet, sheet});
        const std::size_t first = stream.find(std::string("\x85\x00", 2));
        const std::size_t second = stream.find(std::string("\x85\x00", 2), first + 1);
        stream.replace(second + 4, 4, stream.substr(first + 4, 4));
        return stream;
    }();
    const std::pair<const char*, std::string> cases[] = {
        {"a record that claims more bytes than the stream has", good.substr(0, good.size() - eof().size() - 5)},
        {"a sheet entry pointing into a record", misplaced},
        {"two sheets at one place", twoSheetsOneStart},
        {"not a workbook", "not a workbook"},
        {"an unknown version", workbookStream(0x0700, "", {})},
        {"globals without their end", bof(0x0600, 5) + xf(0)},
        {"a shared text that is not there", biff8Workbook(sst({"a"}), labelSst(0, 0, 0, 1), 1, 1)},
        {"a text longer than its record", biff8Workbook(record(0x00FC, le32(1) + le32(1) + le16(200) + '\0' + "ab"), "", 1, 1)},
        {"a cell record cut short", biff8Workbook("", record(0x0203, le16(0) + le16(0)), 1, 1)},
        {"a MULRK without its cells", biff8Workbook("", record(0x00BD, le16(0)), 1, 1)},
        {"an Excel 4.0 workbook of several sheets", record(0x0409, le16(0) + le16(0x0100)) + record(0x008E, le32(0))},
        {"text in a code page nobody knows", workbookStream(0x0500, record(0x0042, le16(4242)),
                                                            {bof(0x0500, 0x10) + record(0x0204, le16(0) + le16(0) + le16(0) + le16(1) + "\xC0") + eof()})},
        {"a formula result of an unknown kind", biff8Workbook("", formula(0, 0, 0, specialResult(9, 0)), 1, 1)},
    };
    for (const auto& [what, stream] : cases) EXPECT_THROW(readBiffStream(stream), BiffError) << what;
}

}  // namespace
