// The turnover per airline over June 2024: one row per airline inserted at
// row 6 in code order, the order parts added to their cash twins, the
// commission of every coupon and the penalties read per airline, an airline
// with penalties only in its row, coupons of an unknown airline left out.
#include <gtest/gtest.h>

#include "reports/turnover/airline_turnover.h"
#include "tests/reports/turnover/turnover_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

const CellValue kEmpty;

class AirlineTurnoverTest : public turnover_test::TurnoverReportTest {
protected:
    void produce(const Period& period) {
        ReportRun run(connection(), period, report_test::officeParams());
        ASSERT_TRUE(reports::produce(registerJob(turnover::airlineTurnover()), run));
    }
};

TEST_F(AirlineTurnoverTest, OneRowPerAirlineWithTwinsAddedAndLookupsPerCode) {
    produce({db::DateTime::date(2024, 6, 1), db::DateTime::date(2024, 6, 30)});
    expectCells(onlyReport(), {
        {"B2", CellValue("с 01.06.2024 по 30.06.2024( конец отчетного периода 30.06.2024)      валюта :РУБ")},
        {"H4", CellValue("Топливный сбор")},
        // S7: fares 1000 + 200 - 500; the commission of the sale, the refund and
        // the penalty 70 - 35 + 5; the penalty on the month's last evening 300 + 50
        {"A6", CellValue("S7")}, {"B6", CellValue(700.0)}, {"C6", CellValue(40.0)}, {"D6", CellValue(55.0)},
        {"E6", CellValue(12.0)}, {"F6", CellValue(120.0)}, {"G6", CellValue(350.0)}, {"H6", CellValue(30.0)},
        // SU: nothing but the fare and its commission; the day before the month left out
        {"A7", CellValue("SU")}, {"B7", CellValue(2000.0)}, {"C7", CellValue(140.0)}, {"D7", CellValue(0.0)},
        {"E7", CellValue(0.0)}, {"F7", CellValue(0.0)}, {"G7", CellValue(0.0)}, {"H7", CellValue(0.0)},
        // UN: penalties only, still a row
        {"A8", CellValue("UN")}, {"B8", CellValue(0.0)}, {"C8", CellValue(10.0)}, {"G8", CellValue(150.0)},
        {"H8", CellValue(0.0)},
        // the template's data row and totals pushed down; the unknown airline nowhere
        {"A9", kEmpty}, {"A10", CellValue("Итого:")},
    });
}

// A code on two airline rows is one airline: its coupon counts once.
TEST_F(AirlineTurnoverTest, ACodeOnTwoAirlineRowsCountsACouponOnce) {
    execAll({"insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE) values (950, 'Дубль', 'DD')",
             "insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE) values (951, 'Дубль-2', 'DD')",
             "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
             "values (9500, 1, 1, 1, '10.06.2024 10:00', '9500000001')",
             "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, COMMISION) "
             "values (95001, 9500, 950, 1, 500, 20)"});
    produce({db::DateTime::date(2024, 6, 1), db::DateTime::date(2024, 6, 30)});
    expectCells(onlyReport(), {{"A6", CellValue("DD")}, {"B6", CellValue(500.0)}, {"C6", CellValue(20.0)},
                               {"A7", CellValue("S7")}});
}

TEST_F(AirlineTurnoverTest, APeriodWithoutCouponsWritesOnlyTheHeading) {
    produce({db::DateTime::date(2024, 4, 2), db::DateTime::date(2024, 4, 3)});
    workbook::Workbook book = onlyReport();
    expectCells(book, {{"B2", CellValue("с 02.04.2024 по 03.04.2024( конец отчетного периода 03.04.2024)      валюта :РУБ")},
                       {"H4", CellValue("Топливный сбор")}});
    expectSameAs(book, templateBook("Отчет по компании.xltx"), 6, 8, {"B2", "H4"});
}

}  // namespace
