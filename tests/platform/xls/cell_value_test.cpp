/*
 * Checks how stored values become what a caller sees: a typed value turns into text, a date serial
 * into a date and time, and a number format into date, time, both or plain number. The first two
 * tests complement each other, since values that print alike must still compare unequal. Most
 * cases sit in tables walked by a loop, whose message identifies the failing row. No state is
 * shared, so the tests can run in any order.
 */
#include "platform/xls/cell_value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/xls/biff_reader.h"

namespace {

using db::DateTime;
using xls::CellValue;

TEST(XlsCellText, AsTheOldProgramConvertedCellValues) {
    EXPECT_EQ(CellValue().toText(), "");
    const std::pair<CellValue, const char*> cases[] = {
        {CellValue::integer(1200), "1200"},
        {CellValue::integer(-7), "-7"},
        {CellValue::number(1200.0), "1200"},  // a whole double has no ",0"
        {CellValue::number(1234.56), "1234,56"},
        {CellValue::number(0.29), "0,29"},
        {CellValue::number(-0.5), "-0,5"},
        {CellValue::number(0.1 + 0.2), "0,3"},  // 15 significant digits
        {CellValue::number(123456789012.0), "123456789012"},
        {CellValue::number(1e20), "1E20"},
        {CellValue::text("555-1234567890"), "555-1234567890"},
        {CellValue::text(" ПЁТР "), " ПЁТР "},  // text is never trimmed
        {CellValue::date(DateTime::date(2024, 3, 5)), "05.03.2024"},
        {CellValue::dateTime(DateTime{2024, 3, 5, 14, 30, 0}), "05.03.2024 14:30:00"},
        {CellValue::dateTime(DateTime{2024, 3, 5, 9, 5, 7}), "05.03.2024 9:05:07"},
        {CellValue::dateTime(DateTime::date(2024, 3, 5)), "05.03.2024"},  // midnight
        {CellValue::time(DateTime{1899, 12, 30, 8, 15, 30}), "30.12.1899 8:15:30"},
        {CellValue::boolean(true), "True"},
        {CellValue::boolean(false), "False"},
        {CellValue::error("#N/A"), "#N/A"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value.toText(), text) << text;
}

TEST(XlsCellText, KindsAreKeptApart) {
    // Both sides print as "1", so only the kind separates them; a comparison by text or by numeric
    // value would miss this.
    EXPECT_NE(CellValue::integer(1), CellValue::number(1.0));
    EXPECT_NE(CellValue::integer(1), CellValue::boolean(true));
    EXPECT_NE(CellValue::text("#N/A"), CellValue::error("#N/A"));
    // At midnight a date-time prints as 05.03.2024, just like the date, yet the two are unequal.
    EXPECT_NE(CellValue::date(DateTime::date(2024, 3, 5)), CellValue::dateTime(DateTime::date(2024, 3, 5)));
    EXPECT_EQ(CellValue::boolean(true).kind(), CellValue::Kind::Boolean);
    // The accessor does not convert: asking the text "1" for an integer throws.
    EXPECT_THROW(CellValue::text("1").integerValue(), std::bad_variant_access);
}

TEST(XlsDateSerials, BothDateSystemsAndTheMissingLeapDay) {
    using xls::detail::dateTimeFromSerial;
    // Each row holds a serial, the 1904 flag and the expected date. The two systems lie 1462 days
    // apart: 43894 + 1462 = 45356, and both name 5 March 2024.
    const std::tuple<double, bool, DateTime> cases[] = {
        {1, false, DateTime::date(1900, 1, 1)},
        {59, false, DateTime::date(1900, 2, 28)},
        {61, false, DateTime::date(1900, 3, 1)},  // 60 is the 29 February 1900 that never was
        {45356, false, DateTime::date(2024, 3, 5)},
        {45356.604166666664, false, DateTime{2024, 3, 5, 14, 30, 0}},
        {45356.9999999999, false, DateTime::date(2024, 3, 6)},  // rounds to the next midnight
        {45356.604166660, false, DateTime{2024, 3, 5, 14, 30, 0}},  // to the nearest second
        {2958465.5, false, DateTime{9999, 12, 31, 12, 0, 0}},
        {0, true, DateTime::date(1904, 1, 1)},
        {43894, true, DateTime::date(2024, 3, 5)},
    };
    // The optional result is compared as it is, so a serial wrongly refused shows up as unequal
    // and is never dereferenced.
    for (const auto& [serial, date1904, expected] : cases)
        EXPECT_EQ(dateTimeFromSerial(serial, date1904), expected) << serial << (date1904 ? " (1904)" : "");
    // No date: beyond 31.12.9999, before the first day, no number at all.
    for (const double serial : {1e20, 2958466.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_EQ(dateTimeFromSerial(serial, false), std::nullopt) << serial;
    // 2957004 + 1462 = 2958466, the first serial refused above: both systems end on the same
    // calendar day.
    EXPECT_EQ(dateTimeFromSerial(2957004, true), std::nullopt) << "1.1.10000 in the 1904 system";
}

TEST(XlsNumberFormats, DateAndTimeShapes) {
    using xls::detail::NumberShape;
    EXPECT_EQ(xls::detail::builtInFormatShape(14), NumberShape::Date);
    EXPECT_EQ(xls::detail::builtInFormatShape(22), NumberShape::DateTime);
    EXPECT_EQ(xls::detail::builtInFormatShape(20), NumberShape::Time);
    EXPECT_EQ(xls::detail::builtInFormatShape(46), NumberShape::Time);
    EXPECT_EQ(xls::detail::builtInFormatShape(2), NumberShape::Number);
    // The letter m is a month beside d and y but minutes beside h or s, so mm:ss is a time even
    // without hours. Letter case, a bracketed prefix and quoted text must not sway the result.
    const std::pair<const char*, NumberShape> custom[] = {
        {"DD.MM.YYYY", NumberShape::Date},
        {"dd/mm/yy", NumberShape::Date},
        {"DD.MM.YYYY HH:MM", NumberShape::DateTime},
        {"HH:MM:SS", NumberShape::Time},
        {"[$-419]mm:ss", NumberShape::Time},
        {"0.00", NumberShape::Number},
        {"# ##0,00\\ \"руб.\"", NumberShape::Number},
        {"General", NumberShape::Number},
    };
    for (const auto& [code, shape] : custom) EXPECT_EQ(xls::detail::customFormatShape(code), shape) << code;
}

}  // namespace
