// ТЗЛ's cash report on the partner office: a row per calendar day of the
// chosen month, the day's totals by pay kind, operation and blank type.
#include <gtest/gtest.h>

#include "reports/common/report_run.h"
#include "reports/partners/tzl_reports.h"
#include "tests/reports/partners/partner_test_support.h"

namespace {

using report_test::Cell;
using report_test::join;
using report_test::row;
using workbook::CellValue;

const CellValue kEmpty;

class TzlCashReport : public partner_test::PartnerReportTest {
protected:
    void run(reports::Period period, const char* month, const char* place, const char* person) {
        reports::Params params = report_test::officeParams();
        params.set(reports::param::kCode, "777");
        params.set(reports::param::kMonthName, month);
        params.set(reports::param::kYear, "2024");
        params.set("PlaceName", place);
        params.set("PersonName", person);
        reports::ReportRun run(connection(), period, params);
        ASSERT_TRUE(reports::produce(reports::dayRowsJob(partners::tzlCashReport()), run));
    }
};

// Columns B, D..O of a day row.
std::vector<Cell> day(int sheetRow, const char* date, std::vector<double> sums) {
    std::vector<std::pair<std::string, CellValue>> cells{{"B", CellValue(date)}};
    const char* columns[] = {"D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O"};
    for (size_t i = 0; i < sums.size(); ++i) cells.emplace_back(columns[i], CellValue(sums[i]));
    return row(sheetRow, std::move(cells));
}

TEST_F(TzlCashReport, WritesADayRowPerCalendarDayOfTheLeapFebruary) {
    run(reports::monthPeriod(2024, 2), "Февраль", "Касса ТЗЛ", "Иванова И.И.");
    expectCells(onlyReport(),
                join({row(1, {{"A", CellValue("Кассовый отчет по продаже за Февраль 2024")},
                              {"S", CellValue("Касса ТЗЛ")}}),
                      row(3, {{"E", CellValue("777")}, {"H", CellValue("Иванова И.И.")}}),
                      //          paid    cash  transfer KR   ВПД  pen.  fees  ТКП   refunds taxes fees  ТКП
                      // two times of one day are one row; a penalty paid by
                      // transfer counts there too, one paid in cash only as a penalty
                      day(8, "05.02.2024", {1840, 1000, 600, 0, 0, 140, 150, 550, 0, 0, 0, 0}),
                      // the refund comes first; of pay kind 7 only PRICEP is transfer
                      day(9, "10.02.2024", {370, 0, 200, 200, 250, 0, 20, -500, -600, -10, -7, -600}),
                      // the 29th of a leap February; another cashier's sale that day is not counted
                      day(10, "29.02.2024", {700, 700, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                      row(11, {{"B", kEmpty}, {"D", kEmpty}}),
                      row(12, {{"B", CellValue("Итого:")}})}));
}

TEST_F(TzlCashReport, AMonthWithoutRecordsKeepsTheTemplatesRows) {
    run(reports::monthPeriod(2024, 7), "Июль", "Касса ТЗЛ", "Иванова И.И.");
    expectCells(onlyReport(), join({row(1, {{"A", CellValue("Кассовый отчет по продаже за Июль 2024")}}),
                                    row(8, {{"B", kEmpty}, {"D", kEmpty}}), row(9, {{"B", CellValue("Итого:")}})}));
}

TEST_F(TzlCashReport, ReadsOnlyThePointOfSaleAndCashierChosen) {
    // The other point of sale has one day; an empty name matches no one.
    run(reports::monthPeriod(2024, 2), "Февраль", "Касса 2", "Иванова И.И.");
    expectCells(onlyReport(), join({day(8, "12.02.2024", {888, 888, 0}), row(9, {{"B", kEmpty}})}));
}

TEST(MonthPeriod, EndsOnTheMonthsRealLastDay) {
    struct Case {
        int year, month, lastDay;
    } cases[] = {{2024, 2, 29}, {2023, 2, 28}, {2100, 2, 28}, {2000, 2, 29}, {2024, 7, 31}, {2024, 8, 31},
                 {2024, 4, 30}, {2024, 12, 31}};
    for (const Case& c : cases) {
        reports::Period p = reports::monthPeriod(c.year, c.month);
        EXPECT_EQ(p.begin, db::DateTime::date(c.year, c.month, 1)) << c.year << "-" << c.month;
        EXPECT_EQ(p.end, db::DateTime::date(c.year, c.month, c.lastDay)) << c.year << "-" << c.month;
    }
    EXPECT_THROW(reports::monthPeriod(2024, 13), std::out_of_range);
}

}  // namespace
