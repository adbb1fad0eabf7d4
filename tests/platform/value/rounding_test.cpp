// The one rounding to decimals, on the amounts where a rule meets a double
// that lies just off the decimal it stands for.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/value/rounding.h"

namespace {

using rounding::Rule;

// Checks rounding to decimals under five rules, each against a value written out by hand. A row of
// the table holds one amount and its result by rule, and the parameterized test passes that row
// through all five. The amounts are first taken to the millionths and then to the wanted decimals,
// so 0.0049996 counts as 0.005. The plain tests below cover non-finite input, whole units and the
// millionths step alone.
struct Case {
    const char* name;
    double value;
    int decimals;
    // By rule: half away from zero, half to even, half up, toward zero, up.
    double halfAway, halfEven, halfUp, towardZero, up;
};

class ToDecimals : public ::testing::TestWithParam<Case> {};

// Compares exactly, without a tolerance: the result must be the very double that the expected
// decimal literal gives.
void expectRounded(double value, int decimals, Rule rule, double expected, const char* ruleName) {
    const double got = rounding::toDecimals(value, decimals, rule);
    EXPECT_EQ(got, expected) << ruleName;
    // Needed because 0.0 == -0.0 holds, so the comparison above would let a negative zero through.
    // For -0.001 at two decimals the result must be a plain 0.0.
    EXPECT_EQ(std::signbit(got), std::signbit(expected)) << ruleName << ": the sign of " << got;
}

TEST_P(ToDecimals, EveryRuleTakesTheMillionthsFirst) {
    const Case& c = GetParam();
    expectRounded(c.value, c.decimals, Rule::HalfAwayFromZero, c.halfAway, "half away from zero");
    expectRounded(c.value, c.decimals, Rule::HalfEven, c.halfEven, "half to even");
    expectRounded(c.value, c.decimals, Rule::HalfUp, c.halfUp, "half up");
    expectRounded(c.value, c.decimals, Rule::TowardZero, c.towardZero, "toward zero");
    expectRounded(c.value, c.decimals, Rule::Up, c.up, "up");
}

// The first member of a row becomes the test's name, so it must be unique and made of letters and
// digits. Rows can be worked by hand: -5.555 lies halfway between -5.56 and -5.55; away from zero
// gives -5.56, to even gives -5.56 as 556 is even, and the other three give -5.55. "Up" means
// toward the larger number, also below zero.
INSTANTIATE_TEST_SUITE_P(
    Edges, ToDecimals,
    ::testing::Values(
        // 0.005 at the millionths: a half kopeck, whichever side its double lies.
        Case{"JustBelowAHalfKopeck", 0.0049996, 2, 0.01, 0.0, 0.01, 0.0, 0.01},
        Case{"JustBelowAHalfKopeckNegative", -0.0049996, 2, -0.01, 0.0, 0.0, 0.0, 0.0},
        Case{"JustBelowAHalfKopeckWithRoubles", 1.2349996, 2, 1.24, 1.24, 1.24, 1.23, 1.24},
        Case{"HalfHeldBelow", 0.285, 2, 0.29, 0.28, 0.29, 0.28, 0.29},
        Case{"HalfHeldBelowOverARouble", 1.005, 2, 1.01, 1.0, 1.01, 1.0, 1.01},
        Case{"NegativeHalfHeldAbove", -5.555, 2, -5.56, -5.56, -5.55, -5.55, -5.55},
        Case{"KopecksHeldBelow", 0.29, 2, 0.29, 0.29, 0.29, 0.29, 0.29},
        Case{"SumOfKopecks", 0.1 + 0.2, 2, 0.3, 0.3, 0.3, 0.3, 0.3},
        Case{"NoNegativeZero", -0.001, 2, 0.0, 0.0, 0.0, 0.0, 0.0},
        Case{"TwoAndAHalf", 2.5, 0, 3.0, 2.0, 3.0, 2.0, 3.0},
        Case{"ThreeAndAHalf", 3.5, 0, 4.0, 4.0, 4.0, 3.0, 4.0},
        Case{"MinusTwoAndAHalf", -2.5, 0, -3.0, -2.0, -2.0, -2.0, -2.0},
        Case{"MinusNoughtPointFour", -0.4, 0, 0.0, 0.0, 0.0, 0.0, 0.0},
        // 0.29 * 100 is 28.999999999999996.
        Case{"ScaledJustBelowWhole", 0.29 * 100, 0, 29.0, 29.0, 29.0, 29.0, 29.0},
        Case{"WithinAMillionthOfWhole", 2.9999996, 0, 3.0, 3.0, 3.0, 3.0, 3.0},
        // At six decimals the first rounding is all there is, whatever the rule.
        Case{"Millionths", 1.2345675, 6, 1.234568, 1.234568, 1.234568, 1.234568, 1.234568},
        Case{"LargeButHeldInMillionths", 1000000000.285, 2, 1000000000.29, 1000000000.28,
             1000000000.29, 1000000000.28, 1000000000.29},
        // Past the limit the rule works on the double itself (1e13 + 0.5 is exact).
        Case{"BeyondTheLimit", 1e13 + 0.5, 0, 1e13 + 1, 1e13, 1e13 + 1, 1e13, 1e13 + 1},
        Case{"BeyondTheLimitNegative", -1e13 - 0.5, 0, -1e13 - 1, -1e13, -1e13, -1e13, -1e13},
        Case{"BeyondTheLimitKopecks", 1e13 + 0.125, 2, 10000000000000.13, 10000000000000.12,
             10000000000000.13, 10000000000000.12, 10000000000000.13},
        Case{"NothingLeftToRound", 1e300, 2, 1e300, 1e300, 1e300, 1e300, 1e300},
        Case{"LargestDouble", std::numeric_limits<double>::max(), 2,
             std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
             std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
             std::numeric_limits<double>::max()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rounding, NonFiniteValuesComeBackAsTheyAre) {
    const double infinity = std::numeric_limits<double>::infinity();
    for (Rule rule :
         {Rule::HalfAwayFromZero, Rule::HalfEven, Rule::HalfUp, Rule::TowardZero, Rule::Up}) {
        // NaN is unequal even to itself, so it is tested with isnan and not by comparison.
        EXPECT_TRUE(std::isnan(rounding::toDecimals(std::nan(""), 2, rule)));
        EXPECT_EQ(rounding::toDecimals(infinity, 2, rule), infinity);
        EXPECT_EQ(rounding::toDecimals(-infinity, 0, rule), -infinity);
    }
    EXPECT_TRUE(std::isnan(rounding::toMillionths(std::nan(""))));
}

TEST(Rounding, WholeUnitsAreTheRoundedCountOfTheLastDecimal) {
    // 12.345 is 1234.5 hundredths, and the half goes away from zero to 1235. The result is a count
    // of hundredths, not an amount.
    EXPECT_EQ(rounding::wholeUnits(12.345, 2, Rule::HalfAwayFromZero), 1235.0);
    EXPECT_EQ(rounding::wholeUnits(-0.0049996, 2, Rule::HalfAwayFromZero), -1.0);
    EXPECT_EQ(rounding::wholeUnits(0.29, 4, Rule::TowardZero), 2900.0);
    // The millionths come first here too: 1.2345678 becomes 1.234568, hence 123456800 and not
    // 123456780, even though eight decimals were asked for.
    EXPECT_EQ(rounding::wholeUnits(1.2345678, 8, Rule::TowardZero), 123456800.0);
    // A count of decimals out of range, negative or as large as 19, is refused with an exception
    // and not clamped.
    EXPECT_THROW(rounding::wholeUnits(1.0, -1, Rule::HalfAwayFromZero), std::invalid_argument);
    EXPECT_THROW(rounding::wholeUnits(1.0, 19, Rule::HalfAwayFromZero), std::invalid_argument);
}

TEST(Rounding, MillionthsKeepWhatIsTooLargeToRound) {
    // Both literals name the same double, so a value already at its millionths comes back
    // unchanged.
    EXPECT_EQ(rounding::toMillionths(0.28999999999999998), 0.29);
    EXPECT_EQ(rounding::toMillionths(1.2349996), 1.235);
    // Too large for the millionths step, so the value is returned as it came, with its fraction of
    // 0.125 intact.
    EXPECT_EQ(rounding::toMillionths(1e13 + 0.125), 1e13 + 0.125);
    EXPECT_EQ(rounding::toMillionths(-5e15 - 0.5), -5e15 - 0.5);
}

}  // namespace
