// Runs of consecutive blank numbers, worked out on the digits.
#include <gtest/gtest.h>

#include <cmath>

#include "directories/blank_runs.h"
#include "schema/cash_desk_days.h"

using blank_runs::Blank;
using blank_runs::Run;

namespace blank_runs {
// Sits in the namespace of Run so that argument-dependent lookup finds it when EXPECT_EQ compares
// two vectors of runs; moved into the unnamed namespace below, it would not be found from inside
// the standard library.
bool operator==(const Run& a, const Run& b) {
    return a.seria == b.seria && a.first == b.first && a.last == b.last && a.count == b.count;
}
// GoogleTest finds this by its exact name and signature, and a failed comparison then shows
// readable runs.
void PrintTo(const Run& r, std::ostream* os) {
    *os << "{" << r.seria << " " << r.first << ".." << r.last << " x" << r.count << "}";
}
}  // namespace blank_runs

namespace {

// A carry uses up leading zeros before the number grows: "0099" gives "0100", still four digits,
// while "999" has no room and gives "1000".
TEST(BlankNumberTest, NextNumberKeepsTheWidthAndCarries) {
    const struct {
        const char* number;
        // nullopt where there is no next number: empty text, or any character that is not a digit,
        // a leading space included.
        std::optional<std::string> next;
    } cases[] = {
        {"0012", "0013"}, {"0099", "0100"}, {"100", "101"}, {"999", "1000"},
        {"0", "1"},       {"00000000000009", "00000000000010"},
        {"", std::nullopt}, {"12A", std::nullopt}, {"12.0", std::nullopt}, {" 12", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(blank_runs::nextNumber(c.number), c.next) << c.number;
}

struct RunCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::vector<Blank> blanks;
    // Compared in order: by series, then by number, whatever the order of the blanks given.
    std::vector<Run> runs;
};

class FindRunsTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(FindRunsTest, CutsTheBlanksIntoRuns) {
    EXPECT_EQ(blank_runs::findRuns(GetParam().blanks), GetParam().runs);
}

// A run goes on only while the next blank equals nextNumber of the last. After "12" that is "13",
// so "0013" starts its own run; of 5, 5, 6 the second 5 does not follow the first, which closes as
// a run of one, and 6 continues the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindRunsTest,
    ::testing::Values(
        RunCase{"Gap", {{"", "100"}, {"", "101"}, {"", "105"}},
                {{"", "100", "101", 2}, {"", "105", "105", 1}}},
        RunCase{"Single", {{"AA", "7"}}, {{"AA", "7", "7", 1}}},
        RunCase{"Empty", {}, {}},
        RunCase{"LeadingZerosContinue", {{"", "0013"}, {"", "0012"}}, {{"", "0012", "0013", 2}}},
        RunCase{"CarryAcrossWidth", {{"", "0099"}, {"", "0100"}, {"", "0101"}}, {{"", "0099", "0101", 3}}},
        RunCase{"OtherWidthIsAnotherRun", {{"", "12"}, {"", "0013"}},
                {{"", "12", "12", 1}, {"", "0013", "0013", 1}}},
        RunCase{"NumericNotTextOrder", {{"", "10"}, {"", "9"}, {"", "11"}}, {{"", "9", "11", 3}}},
        RunCase{"RepeatedNumberStartsANewRun", {{"", "5"}, {"", "5"}, {"", "6"}},
                {{"", "5", "5", 1}, {"", "5", "6", 2}}},
        RunCase{"SeriesSplitsRuns", {{"BB", "2"}, {"AA", "1"}, {"AA", "3"}, {"AA", "2"}},
                {{"AA", "1", "3", 3}, {"BB", "2", "2", 1}}},
        RunCase{"NotADigitStringStandsAlone", {{"", "12A"}, {"", "12"}, {"", "13"}},
                {{"", "12", "13", 2}, {"", "12A", "12A", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CashDeskDaysTest, KopecksRoundHalfAwayFromZeroAfterTheMillionths) {
    EXPECT_DOUBLE_EQ(cash_desk::roundKopecks(0.1 + 0.2), 0.3);
    // 0.285 has no exact binary form; rounding to millionths first restores the half, which then
    // goes away from zero.
    EXPECT_DOUBLE_EQ(cash_desk::roundKopecks(0.285), 0.29);
    EXPECT_DOUBLE_EQ(cash_desk::roundKopecks(-0.285), -0.29);
    EXPECT_DOUBLE_EQ(cash_desk::roundKopecks(1500.0999999999999), 1500.1);
    // Gives 2.004999 at the millionths, still under the half, so it goes down.
    EXPECT_DOUBLE_EQ(cash_desk::roundKopecks(2.0049994), 2.0);
    EXPECT_DOUBLE_EQ(cash_desk::roundKopecks(2.0049996), 2.01);  // 2.005 at the millionths
    // Needs its own check: EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal.
    EXPECT_FALSE(std::signbit(cash_desk::roundKopecks(-0.001)));
}

TEST(CashDeskDaysTest, NextDayCrossesMonthsAndLeapDays) {
    // The time of day is dropped: the result is midnight of the next day.
    EXPECT_EQ(cash_desk::nextDay(db::DateTime{2010, 1, 31, 15, 8, 32}), db::DateTime::date(2010, 2, 1));
    EXPECT_EQ(cash_desk::nextDay(db::DateTime::date(2012, 2, 28)), db::DateTime::date(2012, 2, 29));
    EXPECT_EQ(cash_desk::nextDay(db::DateTime::date(2010, 12, 31)), db::DateTime::date(2011, 1, 1));
}

}  // namespace
