// The daily report on the cashier office of 14 May 2024: six sections
// down the sheet, each with its heading and totals, one running number,
// refunds shown positive in the cash and voucher sections and as stored in
// the transfer section, a penalty counted once per ticket and only on its day.
#include <gtest/gtest.h>

#include "reports/cashier/daily_report.h"
#include "tests/reports/cashier/cashier_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

const CellValue kEmpty;

class DailyReportTest : public cashier_test::CashierReportTest {
protected:
    void produce(const std::string& person) {
        Params params = report_test::officeParams();
        params.setFlag("PersonChosen", !person.empty());
        params.set("PersonName", person);
        params.set("DayText", "14.05.2024");
        params.set("PlaceName", "Основная касса");
        ReportRun run(connection(), report_test::days(14, 14, 5), params);
        ASSERT_TRUE(reports::produce(sectionedJob(cashier::dailyReport()), run));
    }
};

TEST_F(DailyReportTest, EverySectionHasItsHeadingRowsAndTotalsWithOneRunningNumber) {
    produce("");
    expectCells(onlyReport(), {
        {"G1", CellValue("14.05.2024")}, {"J1", CellValue("все кассиры")}, {"L1", CellValue("Основная касса")},
        // cash sales: the two coupons, numbered 1 and 2
        {"A4", CellValue(" Продажа а/б за нал. физ.лицам")},
        {"A5", CellValue(1)}, {"B5", CellValue::date(2024, 5, 14, 10, 0, 0)}, {"C5", CellValue("816")},
        {"D5", CellValue("5100000001")}, {"E5", CellValue("816")}, {"F5", CellValue(1000.0)},
        {"G5", CellValue(100.0)}, {"H5", CellValue(10.0)}, {"I5", CellValue(50.0)}, {"J5", CellValue(70.0)},
        {"K5", kEmpty}, {"L5", CellValue(1230.0)}, {"M5", kEmpty},
        {"A6", CellValue(2)}, {"F6", CellValue(500.0)}, {"L6", CellValue(615.0)},
        {"A7", CellValue("Итого: ")}, {"F7", CellValue(1500.0)}, {"G7", CellValue(150.0)}, {"H7", CellValue(15.0)},
        {"I7", CellValue(75.0)}, {"J7", CellValue(105.0)}, {"K7", kEmpty}, {"L7", CellValue(1845.0)},
        // voucher sales: numbered on, passenger and voucher number
        {"A8", CellValue(" Продажа ВТ МО РФ")}, {"N8", CellValue(" № ВТ ")},
        {"A9", CellValue(3)}, {"F9", CellValue(2000.0)}, {"L9", CellValue(2340.0)},
        {"M9", CellValue("Сидоров")}, {"N9", CellValue("ВТ-77")},
        {"A10", CellValue("Итого: ")}, {"L10", CellValue(2340.0)},
        // transfer sales: none, a heading and zero totals
        {"A11", CellValue(" Продажа а/б по б/нал ")}, {"A12", CellValue("Итого: ")}, {"F12", CellValue(0.0)},
        {"L12", CellValue(0.0)},
        // cash refunds shown positive; the day's two penalties (350) once, on the
        // first coupon: K = own fine 100 - 350, L = 1100 - 350 + 100
        {"A13", CellValue(" Возврат/Обмен за нал. физлицам")},
        {"A14", CellValue(4)}, {"F14", CellValue(1000.0)}, {"G14", CellValue(100.0)}, {"K14", CellValue(-250.0)},
        {"L14", CellValue(850.0)}, {"N14", CellValue("5100000009")},
        {"A15", CellValue(5)}, {"F15", CellValue(500.0)}, {"K15", CellValue(0.0)}, {"L15", CellValue(500.0)},
        {"A16", CellValue("Итого: ")}, {"F16", CellValue(1500.0)}, {"G16", CellValue(100.0)}, {"K16", kEmpty},
        {"L16", CellValue(1350.0)},
        {"A17", CellValue(" Возврат/Обмен ВТ МО РФ")}, {"N17", CellValue(" В обмен на ")},
        {"A18", CellValue("Итого: ")}, {"L18", CellValue(0.0)},
        // transfer refunds keep their stored sign
        {"A19", CellValue(" Возврат/Обмен а/б по б/нал ")},
        {"A20", CellValue(6)}, {"F20", CellValue(-1000.0)}, {"L20", CellValue(-1000.0)},
        {"A21", CellValue("Итого: ")}, {"F21", CellValue(-1000.0)}, {"L21", CellValue(-1000.0)},
        {"A22", kEmpty},
    });
}

TEST_F(DailyReportTest, AChosenCashierListsHerCouponsAndNamesHerself) {
    produce("Иванова");
    expectCells(onlyReport(), {
        {"J1", CellValue("Иванова")},
        {"A8", CellValue(" Продажа ВТ МО РФ")}, {"A9", CellValue("Итого: ")}, {"L9", CellValue(0.0)},
        {"A10", CellValue(" Продажа а/б по б/нал ")},
        {"A13", CellValue(3)}, {"L13", CellValue(850.0)},
    });
}

}  // namespace
