// Amounts in words: the documented examples and edge cases, blanks counted.

#include <gtest/gtest.h>

#include "spreadsheet/mv_excel.h"

namespace {

// Pins the exact text, blanks included, that mvExcel::Number gives for an amount. Each Case feeds
// one call through NumberWords, and two suites share that one check: plain mode, and group mode,
// where the word for thousands or millions follows the number. Separate tests cover values that
// are refused with an exception and single entries of the word table.
struct Case {
    std::int32_t value;
    bool group;
    const char* expected;
};

// Names the case in test lists: "plain_523", "group_5000".
void PrintTo(const Case& c, std::ostream* out) { *out << (c.group ? "group_" : "plain_") << c.value; }

class NumberWords : public ::testing::TestWithParam<Case> {};

TEST_P(NumberWords, SpellsTheGroupWithItsBlanks) {
    const Case& c = GetParam();
    // Value and mode go into the message because two texts that differ only in blanks look alike
    // in a failure report.
    EXPECT_EQ(mvExcel::Number(c.value, c.group), c.expected) << c.value << (c.group ? " group" : " plain");
}

// The blanks depend on the digits and are part of the expected text: 100 ends in two and 500 in
// three, while 523 has two after the hundreds and one at the end.
INSTANTIATE_TEST_SUITE_P(
    PlainMode, NumberWords,
    ::testing::Values(Case{0, false, " "}, Case{5, false, "пять "}, Case{100, false, "сто  "},
                      Case{500, false, "пятьсот   "}, Case{523, false, "пятьсот  двадцать три "},
                      Case{10, false, "десять "}, Case{11, false, "одиннадцать "},
                      Case{12, false, "двенадцать "}, Case{13, false, "тринадцать "},
                      Case{14, false, "четырнадцать "}, Case{15, false, "пятнадцать "},
                      Case{16, false, "шестнадцать "}, Case{17, false, "семнадцать "},
                      Case{18, false, "восемнадцать "}, Case{19, false, "девятнадцать "},
                      Case{20, false, "двадцать "}, Case{40, false, "сорок "},
                      Case{58, false, "пятьдесят восемь "}, Case{99, false, "девяносто девять "},
                      Case{211, false, "двести одиннадцать "}, Case{315, false, "триста пятнадцать "},
                      Case{470, false, "четыреста семьдесят "},
                      Case{999, false, "девятьсот  девяносто девять "},
                      // a value of 1000 or more: the quotient by 1000, no group word
                      Case{5000, false, "пять "},
                      Case{1005000, false, "один миллион  пять "},
                      Case{1000000, false, "один миллион   "}));

// The group word agrees with the number before it: 21000 takes "одна тысяча", 32000 "две тысячи",
// 11000 "тысяч". Whatever lies below the named group is dropped, so 5999 reads like 5000 and
// 2500000 as two million. The round hundreds, 100000 and 500000000, end in one blank, the other
// cases in two.
INSTANTIATE_TEST_SUITE_P(
    GroupMode, NumberWords,
    ::testing::Values(Case{1000, true, "одна тысяча  "}, Case{2000, true, "две тысячи  "},
                      Case{5000, true, "пять тысяч  "}, Case{5999, true, "пять тысяч  "},
                      Case{11000, true, "одиннадцать тысяч  "},
                      Case{14000, true, "четырнадцать тысяч  "},
                      Case{17000, true, "семнадцать тысяч  "},
                      Case{21000, true, "двадцать одна тысяча  "},
                      Case{32000, true, "тридцать две тысячи  "},
                      Case{40000, true, "сорок тысяч  "}, Case{100000, true, "сто тысяч "},
                      Case{301000, true, "триста одна тысяча  "},
                      Case{1000000, true, "один миллион  "}, Case{2500000, true, "два миллиона  "},
                      Case{25000000, true, "двадцать пять миллионов  "},
                      Case{123000000, true, "сто двадцать три миллиона  "},
                      Case{500000000, true, "пятьсот  миллионов "}));

TEST(Number, NegativeAndFarOutOfRangeValuesAreRangeErrors) {
    EXPECT_THROW(mvExcel::Number(-1, false), std::out_of_range);
    EXPECT_THROW(mvExcel::Number(-5000, true), std::out_of_range);
    EXPECT_THROW(mvExcel::Number(2000000000, false), std::out_of_range);  // 2 000 000 hundreds
}

// Entries are not all whole words: 13 is a bare ending, and 24 and 29 carry their own trailing
// blank. Entry 30 is the feminine form that 2000 and 32000 need in group mode.
TEST(Number, TheWordTableHoldsItsThirtyWords) {
    EXPECT_EQ(mvExcel::Count[1], "один");
    EXPECT_EQ(mvExcel::Count[11], "одиннадцать");
    EXPECT_EQ(mvExcel::Count[13], "надцать");
    EXPECT_EQ(mvExcel::Count[24], "тысяча ");
    EXPECT_EQ(mvExcel::Count[29], "миллионов ");
    EXPECT_EQ(mvExcel::Count[30], "две");
}

}  // namespace
