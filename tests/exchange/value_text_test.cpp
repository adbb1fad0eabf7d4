// Value texts in the forms a peer office reads, and back.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "exchange/value_text.h"
#include "tests/exchange/test_rows.h"

namespace {

using exchange::FieldKind;
using exchange::FieldSpec;
using exchange_test::date;
using exchange_test::num;

TEST(ExchangeValueText, NumbersInTheGeneralForm) {
    struct Case {
        double value;
        const char* text;
    };
    // The value is first rounded to 15 significant digits and the form is chosen from the result.
    // So 999999999999999.9 becomes 1E15 although it is below that number, and 12345678901234567890
    // keeps 1,23456789012346 with its last digit rounded up. Negative zero loses its sign.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1500.0, "1500"},
        {1234.5, "1234,5"},
        {-0.29, "-0,29"},
        {0.1 + 0.2, "0,3"},                     // 15 digits hide the binary noise
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {123456.789, "123456,789"},
        {0.0001, "0,0001"},
        {0.00001, "0,00001"},                   // the smallest plain magnitude
        {0.0000099, "9,9E-6"},                  // below it: the E form
        {-2.5e-10, "-2,5E-10"},
        {1.5e-7, "1,5E-7"},
        {100000000000000.0, "100000000000000"},
        {999999999999999.0, "999999999999999"}, // 15 whole digits: still plain
        {1e15, "1E15"},                         // 16 whole digits: the E form
        {999999999999999.9, "1E15"},            // rounds to 16 whole digits
        {1e20, "1E20"},
        {-1.5e20, "-1,5E20"},
        {12345678901234567890.0, "1,23456789012346E19"},
        {1e100, "1E100"},
    };
    for (const Case& c : cases) EXPECT_EQ(exchange::generalNumberText(c.value), c.text) << c.value;
    // NaN and infinity have no text in this form, so they are refused instead of being written as
    // a word that the number parser would reject.
    EXPECT_THROW(exchange::generalNumberText(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(exchange::generalNumberText(INFINITY), std::invalid_argument);
}

TEST(ExchangeValueText, EveryKind) {
    struct Case {
        db::Value value;
        const char* text;
    };
    // 9007199254740993 is 2 to the 53rd plus 1, which a double can't hold, so the case fails if
    // integers pass through floating point. A scaled number is its digits over a power of ten: 125
    // with scale 1 is 12,5, and 100 with scale 2 loses its zeros and gives 1. A fraction of a
    // second is dropped, so half a second past midnight still counts as midnight.
    const Case cases[] = {
        {db::Value(), ""},
        {db::Value(0), "0"},
        {db::Value(-42), "-42"},
        {db::Value(9007199254740993LL), "9007199254740993"},
        {db::Value(2650.5), "2650,5"},
        {num(125, 1), "12,5"},
        {num(-5, 2), "-0,05"},
        {num(100, 2), "1"},
        {num(0, 2), "0"},
        {num(123456, 6), "0,1235"},             // at most four decimals
        {num(-123455, 6), "-0,1235"},
        {date(2026, 3, 5), "05.03.2026"},       // midnight: the date alone
        {date(2026, 3, 5, 14, 7, 9), "05.03.2026 14:07:09"},
        {date(2026, 3, 5, 0, 0, 1), "05.03.2026 0:00:01"},
        {db::Value(db::DateTime{2026, 3, 5, 0, 0, 0, 5000}), "05.03.2026"},  // half a second
        {db::Value("  as stored  "), "  as stored  "},
        {db::Value("Ёлка"), "Ёлка"},
    };
    for (const Case& c : cases) EXPECT_EQ(exchange::valueText(c.value), c.text) << c.text;
}

TEST(ExchangeValueText, FieldTextsBackToValues) {
    const FieldSpec integer{"I", FieldKind::Integer};
    const FieldSpec real{"D", FieldKind::Double};
    // The third member is the scale, the number of decimals a parsed number is brought to.
    const FieldSpec fixed1{"N", FieldKind::Numeric, 1};
    const FieldSpec fixed2{"N", FieldKind::Numeric, 2};
    const FieldSpec text{"T", FieldKind::Text};
    const FieldSpec when{"DT", FieldKind::DateTime};
    struct Case {
        const char* text;
        FieldSpec field;
        db::Value value;
    };
    // Halves round away from zero on both sides: 12,55 at scale 1 becomes 126 tenths and its
    // negative becomes -126. With scale 2, 1E2 is 100 and is stored as 10000 hundredths. Comma and
    // point both serve as the decimal sign, and spaces in a text are part of the value.
    const Case cases[] = {
        {"", integer, db::Value()},
        {"", text, db::Value()},  // an empty text is NULL, as the peer's reader stores it
        {"", when, db::Value()},
        {"-17", integer, db::Value(-17)},
        {"1,5", real, db::Value(1.5)},
        {"1.5", real, db::Value(1.5)},
        {"9,9E-6", real, db::Value(0.0000099)},
        {"1E20", real, db::Value(1e20)},
        {"12,5", fixed1, num(125, 1)},
        {"12,55", fixed1, num(126, 1)},
        {"-12,55", fixed1, num(-126, 1)},
        {"3", fixed2, num(300, 2)},
        {"1E2", fixed2, num(10000, 2)},
        {" padded ", text, db::Value(" padded ")},
        {"05.03.2026", when, date(2026, 3, 5)},
        {"5.3.2026 14:07:09", when, date(2026, 3, 5, 14, 7, 9)},
    };
    for (const Case& c : cases) EXPECT_EQ(exchange::parseFieldText(c.text, c.field), c.value) << c.text;

    // The value member is unused here. The whole text must fit the kind: a trailing letter, a
    // leading plus, a space between digits or an integer too large for 64 bits is refused, not cut
    // or clamped. The words inf and nan are listed because the C library's number parsing accepts
    // them.
    const Case bad[] = {
        {"17a", integer, {}}, {"+5", integer, {}},  {"1,5", integer, {}}, {"99999999999999999999", integer, {}},
        {"abc", real, {}},    {"inf", real, {}},    {"nan", fixed2, {}},  {"1 500", real, {}},
        {"31.02.2026", when, {}}, {"2026-03-05", when, {}},
    };
    // Each failure has the same exception type, whatever the kind of the field, so a caller needs
    // a single handler for bad field text.
    for (const Case& c : bad) EXPECT_THROW(exchange::parseFieldText(c.text, c.field), std::invalid_argument) << c.text;
}

}  // namespace
