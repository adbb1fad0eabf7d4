// The detailed form of the cashier's day on 27 and 28 May: one row per
// coupon through four sections numbered on, the money on a ticket's first
// coupon, route legs, the refunded blank's own sale, cells left to the
// template for NULL values, and the departure range.
#include <gtest/gtest.h>

#include <functional>

#include "reports/cashier/cashier_day.h"
#include "tests/reports/cashier/cashier_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

const CellValue kEmpty;

class CashierDayDetailTest : public cashier_test::CashierReportTest {
protected:
    void produce(const std::function<void(Params&)>& choices = {}) {
        Period period = report_test::days(27, 28, 5);
        Params params = cashier_test::nothingChosen();
        if (choices) choices(params);
        ReportRun run(connection(), period, params);
        ASSERT_TRUE(reports::produce(sectionedJob(cashier::cashierDayDetail()), run));
    }
};

TEST_F(CashierDayDetailTest, ListsEveryCouponThroughTheSections) {
    produce();
    expectCells(onlyReport(), {
        {"A1", CellValue("Данные с 27.05.2024 по 28.05.2024")}, {"P3", CellValue("Сбор за сверхнорм.багаж")},
        // a three-coupon ticket: the money and the whole route on its first
        // coupon, the legs on the others
        {"A5", CellValue("816")}, {"B5", CellValue("АБ")}, {"C5", CellValue("5300000001")},
        {"F5", CellValue("27.05.2024 9:00:00")}, {"G5", CellValue(1000.0)}, {"P5", CellValue(0.0)},
        {"Q5", CellValue(0.0)}, {"R5", kEmpty}, {"S5", CellValue(1000.0)}, {"T5", CellValue("Иванова")},
        {"U5", kEmpty}, {"W5", CellValue(1)}, {"X5", CellValue("Прод")}, {"Y5", CellValue("Нал")},
        {"Z5", CellValue("MOW-LED-AER-MOW")}, {"AA5", CellValue("301")}, {"AC5", CellValue("ВВЛ")},
        {"AD5", kEmpty}, {"AM5", CellValue(1)},
        {"G6", kEmpty}, {"S6", kEmpty}, {"W6", CellValue(2)}, {"Z6", CellValue("LED-AER")}, {"AA6", CellValue("302")},
        {"W7", CellValue(3)}, {"Z7", CellValue("AER-MOW")},
        // pay kind 7 in cash
        {"C8", CellValue("5300000002")}, {"G8", CellValue(600.0)}, {"Y8", CellValue("Нал+п/п")},
        {"AC8", CellValue("МВЛ")}, {"W8", CellValue(4)},
        // a refund: the blank's first sale of its own type and its cashier
        {"C9", CellValue("5300000009")}, {"G9", CellValue(-900.0)}, {"X9", CellValue("Возв")},
        {"U9", CellValue::date(2024, 5, 1, 9, 0, 0)}, {"V9", CellValue("Петрова")}, {"W9", CellValue(5)},
        // bank transfer
        {"C10", CellValue("5300000003")}, {"G10", CellValue(2000.0)}, {"Y10", CellValue("п/п")},
        {"W10", CellValue(6)}, {"T10", CellValue("Петрова")},
        // the order part of pay kind 7: no series, so column 2 keeps the template's
        {"B11", kEmpty}, {"C11", CellValue("5300000002")}, {"G11", CellValue(400.0)}, {"S11", CellValue(400.0)},
        {"Y11", CellValue("нал + п/п")}, {"X11", CellValue("Прод")}, {"W11", CellValue(7)},
        // military voucher: no voucher fee written, no operation label
        {"B12", CellValue("ВВ")}, {"G12", CellValue(3000.0)}, {"P12", kEmpty}, {"X12", kEmpty},
        {"Y12", CellValue("ВПД")}, {"W12", CellValue(8)}, {"S12", CellValue(3000.0)},
        {"A13", kEmpty}, {"W13", kEmpty},
    });
}

TEST_F(CashierDayDetailTest, ADepartureRangeWithoutEndSelectsTheCashSectionByDeparture) {
    produce([](Params& p) {
        p.setFlag("DepartureChosen", true);
        p.set("DepartureBegin", db::DateTime::date(2024, 6, 1));
    });
    expectCells(onlyReport(), {
        {"C5", CellValue("5300000008")}, {"G5", CellValue(700.0)}, {"W5", CellValue(1)},
        {"C6", CellValue("5300000001")}, {"W8", CellValue(4)},
        // the other sections still by sale date
        {"C9", CellValue("5300000003")}, {"C10", CellValue("5300000002")}, {"C11", CellValue("5300000004")},
        {"W11", CellValue(7)}, {"A12", kEmpty},
    });
}

TEST_F(CashierDayDetailTest, AChosenPayKindIsListedInTheFirstSectionAlone) {
    produce([](Params& p) { cashier_test::choose(p, "Pay", "PayType", 3, "PayTypeName", "ВПД"); });
    expectCells(onlyReport(), {{"C5", CellValue("5300000004")}, {"Y5", CellValue("ВПД")}, {"W5", CellValue(1)},
                               {"A6", kEmpty}});
}

// A refund by bank transfer of a ticket of two coupons, with two penalties
// on its blank: the penalties stand on its first coupon's row alone.
TEST_F(CashierDayDetailTest, ARefundsPenaltiesStandOnItsFirstCouponAlone) {
    execAll({"insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, "
             "BSONUMBER) values (5390, 13, 2, 2, 2, 2, 502, '28.05.2024 12:00', '5300000090')",
             "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (53901, 5390, 10, 1, -600)",
             "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (53902, 5390, 10, 2, -400)",
             "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, "
             "IDBSOFINE, PRICE) values (5391, 13, 1, 1, 4, 502, '28.05.2024 12:10', '5300000091', '5300000090', 100)",
             "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, "
             "IDBSOFINE, PRICE) values (5392, 13, 1, 1, 4, 502, '28.05.2024 12:20', '5300000092', '5300000090', 50)"});
    produce();
    const workbook::Workbook book = onlyReport();
    std::vector<int> rows;
    for (int r = 5; r <= 20; ++r)
        if (book.cell(r, 3) == CellValue("5300000090")) rows.push_back(r);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(book.cell(rows[0], 17), CellValue(150.0));
    const CellValue second = book.cell(rows[1], 17);
    EXPECT_TRUE(second == kEmpty || second == CellValue(0.0)) << second.asText();
}

TEST(RouteLeg, IsTheCouponsOwnLeg) {
    struct Case {
        const char* route;
        std::int64_t coupon;
        const char* leg;
    } cases[] = {{"MOW-LED-AER-MOW", 1, "MOW-LED"}, {"MOW-LED-AER-MOW", 3, "AER-MOW"}, {"MOW-LED", 0, "MOW-LED"},
                 {"MOW-LED", 2, "LED"}, {"MOW-LED", 3, ""}, {"", 1, ""}};
    for (const Case& c : cases) EXPECT_EQ(cashier::routeLeg(c.route, c.coupon), c.leg) << c.route << " " << c.coupon;
}

}  // namespace
