// The letters of the partner packs on the partner office: one table of
// expected cells per letter and period.
#include <gtest/gtest.h>

#include <functional>

#include "reports/common/report_run.h"
#include "reports/partners/partner_letters.h"
#include "tests/reports/partners/partner_test_support.h"

namespace {

using report_test::Cell;
using report_test::join;
using report_test::row;
using workbook::CellValue;

const CellValue kEmpty;

struct LetterCase {
    const char* name;
    std::function<reports::LetterLayout()> layout;
    reports::Period period;
    std::vector<Cell> cells;
};

class PartnerLetter : public partner_test::PartnerReportTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(PartnerLetter, WritesTheExpectedCells) {
    const LetterCase& c = GetParam();
    reports::ReportRun run(connection(), c.period, report_test::officeParams());
    ASSERT_TRUE(reports::produceLetter(c.layout(), run));
    expectCells(onlyReport(), c.cells);
}

const LetterCase kCases[] = {
    // 7J only (KV's sale is left out), every blank type; refunds rounded
    // half to even and made positive; the penalty of the refunded blank.
    {"Rovend", partners::rovendLetter, partner_test::june(),
     join({row(2, {{"B", CellValue("Агента Агентство Морвел")}}),
           row(4, {{"B", CellValue("с 01.06.2024 по 30.06.2024")}}),
           row(9, {{"G", CellValue(5700.0)}}), row(10, {{"G", CellValue(230.0)}}), row(11, {{"G", CellValue(20.0)}}),
           row(17, {{"G", CellValue(300.25)}}), row(18, {{"G", CellValue(30.0)}}),
           row(21, {{"G", CellValue(1234)}}), row(24, {{"G", CellValue(101)}}), row(23, {{"G", CellValue(150.0)}}),
           row(54, {{"A", CellValue("Директоров Д.Д.")}, {"E", CellValue("Счетова С.С.")}})})},
    // No 7J coupon: the header and signatures alone.
    {"RovendEmpty", partners::rovendLetter, report_test::days(1, 31, 7),
     join({row(4, {{"B", CellValue("с 01.07.2024 по 31.07.2024")}}),
           row(9, {{"G", kEmpty}}), row(17, {{"G", kEmpty}}), row(21, {{"G", kEmpty}}), row(23, {{"G", kEmpty}}),
           row(24, {{"G", kEmpty}}), row(54, {{"A", CellValue("Директоров Д.Д.")}})})},
    // ВВЛ of every airline: sales, free tickets and exchanges; the refund's
    // fare rounded, its BACKPAY and commission truncated.
    {"RovendLocal", partners::rovendLocalLetter, partner_test::june(),
     join({row(1, {{"A", CellValue("Местные авиалинии (Агент Агентство Морвел)")}}),
           row(2, {{"A", CellValue("с 01.06.2024 по 30.06.2024")}}),
           row(5, {{"C", CellValue(4999.25)}}), row(6, {{"C", CellValue(20.0)}}), row(7, {{"C", CellValue(125.0)}}),
           row(8, {{"C", CellValue(1234)}}), row(9, {{"C", CellValue(99)}}), row(10, {{"C", CellValue(56)}}),
           row(12, {{"A", CellValue("Гл. бухгалтер ______________________ Счетова С.С.")}})})},
    {"RovendLocalEmpty", partners::rovendLocalLetter, report_test::days(1, 31, 7),
     join({row(5, {{"C", kEmpty}}), row(8, {{"C", kEmpty}}), row(10, {{"C", kEmpty}}),
           row(12, {{"A", CellValue("Гл. бухгалтер ______________________ Счетова С.С.")}})})},
    // Sales with free tickets and exchanges; the tax total is the sales'
    // and the penalty's.
    {"TzlSubagent", partners::tzlSubagentReport, partner_test::june(),
     join({row(2, {{"D", CellValue("Период 01.06.2024 - 30.06.2024")}}),
           row(3, {{"B", CellValue("субагента Агентство Морвел")}}),
           row(8, {{"D", CellValue(7699.25)}}), row(9, {{"D", CellValue(1234)}}), row(11, {{"D", CellValue(125.0)}}),
           row(12, {{"D", CellValue(25.0)}}), row(13, {{"D", CellValue(150.0)}}), row(14, {{"D", CellValue(275.0)}}),
           row(15, {{"D", CellValue(10.0)}}), row(17, {{"D", CellValue(12.5)}}),
           row(28, {{"D", CellValue("Директоров Д.Д.")}})})},
    // A penalty alone: its fare and its tax; the sales' cells stay.
    {"TzlSubagentPenaltyOnly", partners::tzlSubagentReport, partner_test::june(11, 11),
     join({row(8, {{"D", kEmpty}}), row(9, {{"D", kEmpty}}), row(11, {{"D", kEmpty}}), row(13, {{"D", CellValue(150.0)}}),
           row(14, {{"D", CellValue(5.0)}}), row(17, {{"D", kEmpty}})})},
    // Nothing at all: the tax total is written all the same.
    {"TzlSubagentEmpty", partners::tzlSubagentReport, report_test::days(1, 31, 7),
     join({row(8, {{"D", kEmpty}}), row(13, {{"D", kEmpty}}), row(14, {{"D", CellValue(0.0)}})})},
    // Airlines in code order. 7J and KV carry currency fares: converted at
    // their rate (rouble fares over currency fares), the МВЛ and penalty
    // rows at the same rate; ZZ is in roubles.
    {"RovendClearing", partners::rovendClearingReport, partner_test::may(),
     join({row(3, {{"D", CellValue("в Морвеле Агентство Морвел")}}),
           row(4, {{"C", CellValue("с 01.05.2024 по 31.05.2024( конец отчетного периода 31.05.2024)      валюта :EURO")}}),
           row(8, {{"B", CellValue("7J")}, {"C", CellValue("Таджик Эйр")}, {"E", CellValue(24)}, {"F", CellValue(0)},
                   {"G", CellValue(0)}, {"H", kEmpty}, {"I", CellValue(0)}, {"M", CellValue(0)}}),
           row(9, {{"E", CellValue(0)}, {"F", CellValue(0)}, {"H", kEmpty}}),
           row(10, {{"B", CellValue("KV")}, {"C", CellValue("Кавминводы")}, {"E", CellValue(4)},
                    {"F", CellValue(133)}, {"G", CellValue(103)}, {"H", kEmpty}, {"I", CellValue(20)},
                    {"M", CellValue(41)}}),
           row(11, {{"E", CellValue(461)}, {"F", CellValue(18)}, {"G", CellValue(23)}, {"I", CellValue(4)},
                    {"M", CellValue(9)}}),
           row(12, {{"B", CellValue("ZZ")}, {"C", kEmpty}, {"E", CellValue(500.0)}, {"F", CellValue(0.0)},
                    {"G", CellValue(0.0)}, {"H", CellValue(0.0)}, {"I", CellValue(0.0)}, {"M", CellValue(0.0)}}),
           row(13, {{"E", CellValue(0.0)}, {"F", CellValue(0.0)}, {"H", CellValue(0.0)}}),
           row(14, {{"B", kEmpty}}),
           row(94, {{"G", CellValue("Директоров Д.Д.")}}), row(96, {{"G", CellValue("Счетова С.С.")}})})},
    // A currency fare with no rouble fare: the rate 0 converts nothing.
    {"RovendClearingZeroRate", partners::rovendClearingReport, partner_test::may(7, 7),
     join({row(8, {{"B", CellValue("7J")}, {"E", CellValue(0)}, {"F", kEmpty}, {"G", kEmpty}, {"I", kEmpty},
                   {"M", kEmpty}}),
           row(9, {{"E", kEmpty}, {"F", kEmpty}}), row(10, {{"B", kEmpty}})})},
    {"RovendClearingEmpty", partners::rovendClearingReport, report_test::days(1, 31, 7),
     join({row(8, {{"B", kEmpty}, {"E", kEmpty}}), row(94, {{"G", CellValue("Директоров Д.Д.")}})})},
};

INSTANTIATE_TEST_SUITE_P(Cases, PartnerLetter, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PartnerClearingReport : public partner_test::PartnerReportTest {};

// 45 airlines where the template has room for 43: the two beyond get rows
// of their own above the signatures, which move down instead of being
// written over.
TEST_F(PartnerClearingReport, AirlinesBeyondTheTemplatesRoomGoInAboveTheSignatures) {
    // Airlines Q10..Q54, one rouble sale each of a fare of 90 + n.
    db::Transaction work(connection());
    work.start();
    db::Statement airline(work,
                          "insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE) values (?, ?, ?)");
    db::Statement sale(work,
                       "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, "
                       "BSONUMBER) values (?, 2, 2, 1, 1, 1, '05.11.2024 10:00', ?)");
    db::Statement coupon(work,
                         "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, ITOGO) values (?, ?, ?, 1, ?, ?)");
    for (int i = 10; i < 55; ++i) {
        const std::string number = std::to_string(i);
        airline.setParam(0, 900 + i);
        airline.setParam(1, "Авиакомпания " + number);
        airline.setParam(2, "Q" + number);
        airline.execute();
        sale.setParam(0, 9000 + i);
        sale.setParam(1, "02000090" + number);
        sale.execute();
        coupon.setParam(0, 90000 + i);
        coupon.setParam(1, 9000 + i);
        coupon.setParam(2, 900 + i);
        coupon.setParam(3, 90.0 + i);
        coupon.setParam(4, 90.0 + i);
        coupon.execute();
    }
    work.commit();
    reports::ReportRun run(connection(), report_test::days(1, 30, 11), report_test::officeParams());
    ASSERT_TRUE(reports::produceLetter(partners::rovendClearingReport(), run));
    expectCells(onlyReport(),
                join({row(8, {{"B", CellValue("Q10")}, {"C", CellValue("Авиакомпания 10")}, {"E", CellValue(100.0)}}),
                      row(92, {{"B", CellValue("Q52")}, {"E", CellValue(142.0)}}),
                      row(93, {{"D", CellValue("в т.ч. МВЛ")}}),
                      row(94, {{"A", kEmpty}, {"B", CellValue("Q53")}, {"E", CellValue(143.0)}, {"G", CellValue(0.0)}}),
                      row(96, {{"A", kEmpty}, {"B", CellValue("Q54")}, {"C", CellValue("Авиакомпания 54")},
                               {"E", CellValue(144.0)}, {"G", CellValue(0.0)}}),
                      row(98, {{"A", CellValue("Директор")}, {"B", kEmpty}, {"G", CellValue("Директоров Д.Д.")}}),
                      row(100, {{"A", CellValue("Главный бухгалтер")}, {"G", CellValue("Счетова С.С.")}})}));
}

// A euro ticket of two coupons: its fare in euro is the ticket's, so the
// rate is its rouble fare over it once, whatever the coupons.
TEST_F(PartnerClearingReport, ATicketOfTwoCouponsKeepsItsRate) {
    execAll({"insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, "
             "BSONUMBER, CURS, IDCURRENCY) values (9100, 2, 2, 1, 1, 1, '05.11.2024 10:00', '0200009100', 10, 1)",
             "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, ITOGO) values (91001, 9100, 40, 1, 600, 600)",
             "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, ITOGO) values (91002, 9100, 40, 2, 400, 400)"});
    reports::ReportRun run(connection(), report_test::days(1, 30, 11), report_test::officeParams());
    ASSERT_TRUE(reports::produceLetter(partners::rovendClearingReport(), run));
    expectCells(onlyReport(), join({row(8, {{"B", CellValue("7J")}, {"E", CellValue(100)}})}));
}

}  // namespace
