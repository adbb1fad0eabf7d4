/*
 * Pins how numbers, dates and database values turn into text and back. Numbers and dates are
 * tested on their own first, then through Value, which uses the same decimal comma and
 * day.month.year order. Parsing on its own reports bad text with an empty optional, while the
 * Value conversions throw std::invalid_argument.
 */
#include "platform/db/value.h"

#include <gtest/gtest.h>

namespace {

using db::DateTime;
using db::Value;

TEST(Numbers, FormattedInTheFixedRussianForm) {
    // Plain digits serve from 0.00001 to just below 1e15; beyond either end the form is an
    // unpadded exponent, as in 1E-6 and 1E15. The sum 0.1 + 0.2 must give 0,3, so the binary tail
    // may not show.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},         {0.29, "0,29"},     {-0.29, "-0,29"},   {1234.5, "1234,5"},
        {100, "100"},     {1e20, "1E20"},     {1.5e-7, "1,5E-7"}, {123456789012345.0, "123456789012345"},
        {0.1 + 0.2, "0,3"}, {-1235.5, "-1235,5"}, {0.00005, "0,00005"}, {0.00001, "0,00001"},
        {0.000001, "1E-6"}, {1e15, "1E15"}, {999999999999999.0, "999999999999999"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(db::formatNumber(value), text) << value;
}

TEST(Numbers, ParsedWithCommaOrPoint) {
    EXPECT_EQ(db::parseNumber("12,5"), 12.5);
    EXPECT_EQ(db::parseNumber(" -3.25 "), -3.25);
    EXPECT_EQ(db::parseNumber("+7"), 7);
    for (const char* bad : {"", "  ", "1,2,3", "12a", "1 000", "--1"})
        EXPECT_FALSE(db::parseNumber(bad).has_value()) << bad;
}

TEST(DateTimes, TextFormsAndParsing) {
    EXPECT_EQ(DateTime::date(2026, 1, 5).toString(), "05.01.2026");
    EXPECT_EQ((DateTime{2026, 1, 5, 9, 3, 0}).toString(), "05.01.2026 9:03:00");
    EXPECT_EQ(DateTime::parse("5.1.2026"), DateTime::date(2026, 1, 5));
    EXPECT_EQ(DateTime::parse("05.01.26"), DateTime::date(2026, 1, 5));
    // Two-digit years fall in two centuries: 26 gives 2026, 99 gives 1999.
    EXPECT_EQ(DateTime::parse("31.12.99"), DateTime::date(1999, 12, 31));
    EXPECT_EQ(DateTime::parse("05.01.2026 14:30"), (DateTime{2026, 1, 5, 14, 30, 0}));
    EXPECT_EQ(DateTime::parse("05.01.2026 14:30:15"), (DateTime{2026, 1, 5, 14, 30, 15}));
    for (const char* bad : {"", "2026-01-05", "32.01.2026", "29.02.2025", "05.13.2026",
                            "05.01.2026 25:00", "05.01.2026x", "5.1.202"})
        EXPECT_FALSE(DateTime::parse(bad).has_value()) << bad;
    EXPECT_TRUE(DateTime::parse("29.02.2024").has_value());
}

TEST(DateTimes, SpreadsheetSerial) {
    EXPECT_EQ(DateTime::date(1899, 12, 30).serial(), 0);
    EXPECT_EQ(DateTime::date(2026, 1, 1).serial(), 46023);
    // The time is a fraction of a day, so noon adds 0.5.
    EXPECT_DOUBLE_EQ((DateTime{2026, 1, 1, 12, 0, 0}).serial(), 46023.5);
}

TEST(Values, ConversionsAsTheProgramExpects) {
    EXPECT_EQ(Value().toInt64(), 0);
    EXPECT_EQ(Value().toDouble(), 0);
    EXPECT_EQ(Value().toString(), "");
    // The second argument counts decimals: 1235 with 2 is 12,35, while 1200 drops its trailing
    // zeros.
    EXPECT_EQ(Value::numeric(1235, 2).toString(), "12,35");
    EXPECT_EQ(Value::numeric(-5, 2).toString(), "-0,05");
    EXPECT_EQ(Value::numeric(1200, 2).toString(), "12");
    EXPECT_DOUBLE_EQ(Value::numeric(-123456, 2).toDouble(), -1234.56);
    EXPECT_EQ(Value("12,5").toDouble(), 12.5);
    EXPECT_EQ(Value(" 17 ").toInt64(), 17);
    EXPECT_THROW(Value("abc").toDouble(), std::invalid_argument);
    EXPECT_THROW(Value("1.5").toInt64(), std::invalid_argument);
    EXPECT_EQ(Value("05.01.2026").toDateTime(), DateTime::date(2026, 1, 5));
    // An empty Value gives 0 or empty text above, but no date stands for it.
    EXPECT_THROW(Value().toDateTime(), std::invalid_argument);
}

}  // namespace
