// The КатэкАвиа and МАВИАЛ letter on the fixture database: every cell it
// writes, for periods that meet its gates, rounding edges and filters.
#include <gtest/gtest.h>

#include "reports/common/report_run.h"
#include "reports/letters/ku_428_letter.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using report_test::Cell;
using workbook::CellValue;

// One run of the letter and the cells to look at afterwards. The blank type is given apart from
// the template because the two are independent parameters of the run. Cells not listed are not
// checked by this table, so a new cell of the letter needs its own entry.
struct LetterCase {
    const char* name;
    const char* templateName;
    int blank;
    reports::Period period;
    std::vector<Cell> cells;
};

// Expected where the letter must write nothing. It differs from CellValue(0.0), which is a zero
// the letter did write; the cases below rely on that difference.
const CellValue kEmpty;

// Cells of the office, written whatever the period.
std::vector<Cell> withOffice(const char* period, std::vector<Cell> cells) {
    // The period's text is the one office cell that varies, and it must match the dates of the
    // case. The list is taken by value, so the additions touch only this case's copy.
    cells.insert(cells.end(), {{"D3", CellValue(period)},
                               {"B3", CellValue("Агентство Морвел")},
                               {"D35", CellValue("Директоров Д.Д.")},
                               {"D37", CellValue("Счетова С.С.")}});
    return cells;
}

// Refund amounts are summed first and rounded afterwards. Tax shows it: 0.4 on 12 March gives 0
// and 98.5 on 20 March gives 98, yet the month gives 99, from 98.9. Row 19 adds rows 10 to 12 and
// takes off row 20: for the month 2100 + 200 + 115 - 225 = 2190, for 5 March 1500 + 150 + 90 =
// 1740. Sums without rows stay empty, while the counts of rows 27 to 29 are written as 0.
const LetterCase kCases[] = {
    {"WholeMonth", letters::kKatekAviaTemplate, 13, report_test::march(),
     withOffice("01.03.2024 - 31.03.2024",
                {{"C10", CellValue(2100.0)}, {"C11", CellValue(200.0)}, {"C12", CellValue(115.0)},
                 {"C13", CellValue(147.75)}, {"C15", CellValue(2470)}, {"C16", CellValue(99)},
                 {"C17", CellValue(12)}, {"C19", CellValue(2190.0)}, {"C20", CellValue(225.0)},
                 {"C21", CellValue(150.0)}, {"C27", CellValue(5)}, {"C28", CellValue(3)},
                 {"C29", CellValue(2)}})},
    // An exchange alone: its tax and fee are NULL (the gated cells stay
    // although the fee's payment-order part and the service charge hold
    // amounts); the sold count excludes exchanges. Refund -1234.5, -0.4,
    // -10.25 - 0.5 rounds half to even.
    {"ExchangeAndRefundDay", letters::kKatekAviaTemplate, 13, report_test::days(12, 12),
     withOffice("12.03.2024 - 12.03.2024",
                {{"C10", CellValue(100.0)}, {"C11", kEmpty}, {"C12", kEmpty}, {"C13", CellValue(7.0)},
                 {"C15", CellValue(1234)}, {"C16", CellValue(0)}, {"C17", CellValue(11)},
                 {"C19", CellValue(108.0)}, {"C20", CellValue(0.0)}, {"C21", kEmpty},
                 {"C27", CellValue(0)}, {"C28", CellValue(1)}, {"C29", CellValue(0)}})},
    // Refund -1235.5, tax -98.5, fee -1 with a NULL service charge.
    {"SecondRefundDay", letters::kKatekAviaTemplate, 13, report_test::days(20, 20),
     withOffice("20.03.2024 - 20.03.2024",
                {{"C10", kEmpty}, {"C15", CellValue(1236)}, {"C16", CellValue(98)}, {"C17", CellValue(1)},
                 {"C19", kEmpty}, {"C27", CellValue(0)}, {"C28", CellValue(1)}, {"C29", CellValue(0)}})},
    // A sale whose payment-order columns are all NULL: the twin sums are the fares alone.
    {"TwinsNull", letters::kKatekAviaTemplate, 13, report_test::days(5, 5),
     withOffice("05.03.2024 - 05.03.2024",
                {{"C10", CellValue(1500.0)}, {"C11", CellValue(150.0)}, {"C12", CellValue(90.0)},
                 {"C13", CellValue(105.75)}, {"C19", CellValue(1740.0)}, {"C20", CellValue(0.0)},
                 {"C27", CellValue(2)}})},
    // The last day counts whole: a sale at 18:30 of it.
    {"LastEvening", letters::kKatekAviaTemplate, 13, report_test::days(31, 31),
     withOffice("31.03.2024 - 31.03.2024", {{"C10", CellValue(500.0)}, {"C27", CellValue(1)}})},
    {"NoRows", letters::kKatekAviaTemplate, 13, report_test::days(2, 5, 4),
     withOffice("02.04.2024 - 05.04.2024",
                {{"C10", kEmpty}, {"C13", kEmpty}, {"C15", kEmpty}, {"C19", kEmpty}, {"C21", kEmpty},
                 {"C27", CellValue(0)}, {"C28", CellValue(0)}, {"C29", CellValue(0)}})},
    {"ReversedPeriod", letters::kKatekAviaTemplate, 13, {report_test::march().end, report_test::march().begin},
     withOffice("31.03.2024 - 01.03.2024",
                {{"C10", kEmpty}, {"C15", kEmpty}, {"C27", CellValue(0)}, {"C28", CellValue(0)},
                 {"C29", CellValue(0)}})},
    {"MavialBlank", letters::kMavialTemplate, 12, report_test::march(),
     withOffice("01.03.2024 - 31.03.2024",
                {{"C10", CellValue(700.0)}, {"C11", CellValue(70.0)}, {"C12", CellValue(8.0)},
                 {"C13", CellValue(49.0)}, {"C15", kEmpty}, {"C19", CellValue(778.0)},
                 {"C20", CellValue(0.0)}, {"C21", kEmpty}, {"C27", CellValue(1)}, {"C28", CellValue(0)},
                 {"C29", CellValue(0)}})},
};

// Joins the database fixture with the case parameter, so each case runs as a test of its own with
// its own fixture object.
class Ku428Letter : public report_test::ReportTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(Ku428Letter, WritesTheExpectedCells) {
    const LetterCase& c = GetParam();
    // The office's names come from the shared parameters; the blank type is added before the run
    // is built from them.
    reports::Params params = report_test::officeParams();
    params.set(reports::param::kBlank, c.blank);
    reports::ReportRun run(connection(), c.period, params);
    // An assertion rather than an expectation, because the next line opens the one saved report
    // and has nothing to read if the letter was not produced.
    ASSERT_TRUE(reports::produceLetter(letters::ku428Letter(c.templateName), run));
    expectCells(onlyReport(), c.cells);
}

// GoogleTest takes only letters, digits and underscores in these names and wants them unique,
// hence the CamelCase names in the table.
INSTANTIATE_TEST_SUITE_P(Cases, Ku428Letter, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Ku428LetterTemplate = report_test::ReportTest;

// The period is 2 to 5 April, where the fixture has no rows for blank type 13.
TEST_F(Ku428LetterTemplate, WithoutRowsOnlyTheHeaderAndTheCountsAreWritten) {
    reports::Params params = report_test::officeParams();
    params.set(reports::param::kBlank, 13);
    reports::ReportRun run(connection(), report_test::days(2, 5, 4), params);
    ASSERT_TRUE(reports::produceLetter(letters::ku428Letter(letters::kKatekAviaTemplate), run));
    // The saved book must equal its template except in the seven named cells, which are written
    // whatever the period. This catches what a list of expected cells cannot: a stray value, such
    // as a zero in a sum that should have stayed untouched.
    expectSameAs(onlyReport(), templateBook("Расчетное письмо КатэкАвиа.xltx"), 40, 5,
                 {"D3", "B3", "D35", "D37", "C27", "C28", "C29"});
}

}  // namespace
