// ТЗЛ's statement of one cash desk's takings by day, over February 2028 of
// the partner office.
#include <gtest/gtest.h>

#include "reports/common/report_run.h"
#include "reports/partners/tzl_reports.h"
#include "tests/reports/partners/pack_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using report_test::join;
using report_test::row;
using workbook::CellValue;

const CellValue kEmpty;

CellValue money(double value) { return CellValue(value); }
CellValue currency(double value) { return CellValue(workbook::Currency::fromDouble(value)); }

class TzlTakingsTest : public pack_test::PackReportTest {};

TEST_F(TzlTakingsTest, WritesTheDaysOfTheChosenDeskAndMonth) {
    struct Case {
        const char* name;
        int month;
        const char* monthName;
        const char* place;
        std::vector<Cell> cells;
    } cases[] = {
        {"station desk, leap February", 2, "Февраль", "Касса на вокзале",
         join({{{"A2", CellValue("о распределении выручки в кассе при продаже авиабилетов за период Февраль 2028")},
                {"A3", CellValue("в кассе ООО ТЗЛ, расположенной Касса на вокзале")}},
               //       takings        fares          fees         penalties      taxes        refunds
               // two sales and a refund: the takings without the refund, the
               // refund to four decimals
               row(9, {{"A", CellValue("03.02.2028")}, {"B", money(1398)}, {"C", money(1300)}, {"D", money(41)},
                       {"E", money(0)}, {"F", money(57)}, {"G", currency(-320.1235)}}),
               // a penalty: its fees and taxes, no fare
               row(10, {{"A", CellValue("10.02.2028")}, {"B", money(35)}, {"C", money(0)}, {"D", money(2)},
                        {"E", money(30)}, {"F", money(3)}, {"G", kEmpty}}),
               // refunds only: the day's refunds, nothing else
               row(11, {{"A", CellValue("15.02.2028")}, {"B", kEmpty}, {"C", kEmpty}, {"D", kEmpty}, {"E", kEmpty},
                        {"F", kEmpty}, {"G", currency(-101)}}),
               // the 29th, late in the evening
               row(12, {{"A", CellValue("29.02.2028")}, {"B", money(700)}, {"C", money(700)}, {"D", money(0)},
                        {"E", money(0)}, {"F", money(0)}, {"G", kEmpty}}),
               row(13, {{"A", kEmpty}, {"B", kEmpty}}),
               row(14, {{"A", CellValue("ИТОГО за Февраль 2028")}})})},
        {"port desk", 2, "Февраль", "Касса в порту",
         join({{{"A3", CellValue("в кассе ООО ТЗЛ, расположенной Касса в порту")}},
               row(9, {{"A", CellValue("03.02.2028")}, {"B", money(555)}, {"G", kEmpty}}),
               row(10, {{"A", kEmpty}}), row(11, {{"A", CellValue("ИТОГО за Февраль 2028")}})})},
        // no desk chosen: sales without a desk are not its days
        {"no desk", 2, "Февраль", "",
         {{"A3", CellValue("в кассе ООО ТЗЛ, расположенной ")}, {"A9", kEmpty}, {"B9", kEmpty},
          {"A10", CellValue("ИТОГО за Февраль 2028")}}},
        {"month without sales", 4, "Апрель", "Касса на вокзале",
         {{"A2", CellValue("о распределении выручки в кассе при продаже авиабилетов за период Апрель 2028")},
          {"A9", kEmpty}, {"A10", CellValue("ИТОГО за Апрель 2028")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Params params = report_test::officeParams();
        params.set(param::kMonthName, c.monthName);
        params.set(param::kYear, "2028");
        params.set("PlaceName", c.place);
        ReportRun run(connection(), monthPeriod(2028, c.month), params);
        ASSERT_TRUE(reports::produce(dayRowsJob(partners::tzlTakingsStatement()), run));
        expectCells(workbook::Workbook::open(savedReports().back()), c.cells);
    }
}

}  // namespace
