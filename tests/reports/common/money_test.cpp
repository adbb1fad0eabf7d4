// The numeric rules of the reports, at the edges the letters and registers
// are known to meet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "reports/common/money.h"

namespace {

using namespace reports::money;

struct WholeCase {
    const char* name;
    double value;
    std::int64_t rounded;    // roundedAbsolute
    std::int64_t truncated;  // truncatedAbsolute
};

class WholeNumbers : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumbers, RoundedHalfToEvenAndTruncatedTowardZero) {
    const WholeCase& c = GetParam();
    EXPECT_EQ(roundedAbsolute(c.value), c.rounded);
    EXPECT_EQ(truncatedAbsolute(c.value), c.truncated);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, WholeNumbers,
    ::testing::Values(WholeCase{"MinusHalfToEvenDown", -1234.5, 1234, 1234},
                      WholeCase{"MinusHalfToEvenUp", -1235.5, 1236, 1235},
                      WholeCase{"SmallFraction", -0.4, 0, 0},
                      WholeCase{"NearlyWhole", -1235.9, 1236, 1235},
                      WholeCase{"TwoAndAHalf", 2.5, 2, 2},
                      WholeCase{"ThreeAndAHalf", 3.5, 4, 3},
                      WholeCase{"AmountsBeyond32Bits", -3'000'000'000.5, 3'000'000'000, 3'000'000'000},
                      // 0.29 * 100 is 28.999999999999996 in double
                      WholeCase{"ScaledJustBelowWhole", 0.29 * 100, 29, 29},
                      WholeCase{"Zero", 0.0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Money, TruncatedCommissionKeepsKopecksThatDoubleWouldLose) {
    EXPECT_DOUBLE_EQ(truncatedCommission(-45.678), 45.67);
    EXPECT_DOUBLE_EQ(truncatedCommission(-0.29), 0.29);
    EXPECT_DOUBLE_EQ(truncatedCommission(12.999), 12.99);
    EXPECT_DOUBLE_EQ(truncatedCommission(0.0), 0.0);
    EXPECT_DOUBLE_EQ(truncatedCommission(-1234.567), 1234.56);
    EXPECT_DOUBLE_EQ(truncatedCommission(0.019), 0.01);
    EXPECT_DOUBLE_EQ(truncatedCommission(-0.005), 0.0);
    // Beyond what 32 bits of kopecks hold.
    EXPECT_DOUBLE_EQ(truncatedCommission(-30'000'000.129), 30'000'000.12);
}

// The refunded commission raised to the next kopeck: toward zero for a
// negative amount, away from it for a positive one; amounts single
// precision once held just off a kopeck keep it.
TEST(Money, CeilingCommissionRaisesToTheNextKopeck) {
    const struct {
        double value, expected;
    } cases[] = {{-12.345, 12.34}, {-0.29, 0.29}, {-1.15, 1.15}, {-2.3, 2.3}, {-12.34, 12.34},
                 {-0.07, 0.07},    {0.019, 0.02},  {-0.005, 0.0}, {0.0, 0.0},   {-21474836.475, 21474836.47}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ceilingCommission(c.value), c.expected) << c.value;
}

TEST(Money, NegatedWholeTurnsTheRoundedSign) {
    EXPECT_EQ(negatedWhole(-1234.5), 1234);
    EXPECT_EQ(negatedWhole(-1234.6), 1235);
    EXPECT_EQ(negatedWhole(-1235.5), 1236);
    EXPECT_EQ(negatedWhole(10.4), -10);
    EXPECT_EQ(negatedWhole(-0.4), 0);
    EXPECT_EQ(negatedWhole(-3'000'000'000.4), 3'000'000'000);
}

TEST(Money, KopecksRoundHalvesAwayFromZero) {
    EXPECT_DOUBLE_EQ(toKopecks(-5.555), -5.56);
    EXPECT_DOUBLE_EQ(toKopecks(1.005), 1.01);
    EXPECT_DOUBLE_EQ(toKopecks(1545.67), 1545.67);
    EXPECT_DOUBLE_EQ(toKopecks(0.1 + 0.2), 0.3);
}

// A report rounds an amount as the sale that wrote it did: the amount, not
// the amount in kopecks, is first taken to millionths.
TEST(Money, KopecksAgreeWithTheSale) {
    EXPECT_DOUBLE_EQ(toKopecks(0.0049996), 0.01);
    EXPECT_DOUBLE_EQ(toKopecks(1.2349996), 1.24);
    EXPECT_DOUBLE_EQ(toKopecks(-0.0049996), -0.01);
    EXPECT_FALSE(std::signbit(toKopecks(-0.004)));
    EXPECT_DOUBLE_EQ(truncatedCommission(-0.0099996), 0.01);
    EXPECT_DOUBLE_EQ(ceilingCommission(0.0100004), 0.01);
}

TEST(Money, WholeCellsStayExactBeyond32Bits) {
    EXPECT_EQ(wholeCell(1234), workbook::CellValue(std::int32_t{1234}));
    EXPECT_EQ(wholeCell(3'000'000'000), workbook::CellValue(3'000'000'000.0));
    EXPECT_EQ(wholeCell(std::numeric_limits<std::int32_t>::min()),
              workbook::CellValue(std::numeric_limits<std::int32_t>::min()));
}

TEST(Money, CurrencyKeepsFourDecimals) {
    EXPECT_EQ(currency(147.75).tenThousandths, 1'477'500);

}

TEST(Money, NonFiniteAmountsAreRefused) {
    EXPECT_THROW(truncatedAbsolute(std::numeric_limits<double>::infinity()), std::out_of_range);
    EXPECT_THROW(roundedAbsolute(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
}

}  // namespace
