// The summary form of the cashier's day on 20 and 21 May: the cash held at
// the start and the period's cash movements, the sums of the four sections
// in their columns, each penalty on its own row in the column of its own
// pay kind, and the window's choices.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "reports/cashier/cashier_day.h"
#include "tests/platform/workbook/openpyxl_reader.h"
#include "tests/reports/cashier/cashier_test_support.h"

namespace {

using namespace reports;
using cashier_test::choose;
using report_test::Cell;
using workbook::CellValue;

const CellValue kEmpty;

struct SummaryCase {
    const char* name;
    std::function<void(Params&)> choices;
    std::vector<Cell> cells;
};

class CashierDaySummaryTest : public cashier_test::CashierReportTest,
                              public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(CashierDaySummaryTest, WritesItsCells) {
    Period period = report_test::days(20, 21, 5);
    Params params = cashier_test::nothingChosen();
    GetParam().choices(params);
    {
        ReportRun run(connection(), period, params);
        ASSERT_TRUE(reports::produce(cashier::cashierDaySummaryJob(), run));
    }
    expectCells(onlyReport(), GetParam().cells);
}

void nothing(Params&) {}

const SummaryCase kCases[] = {
    {"EveryCashier", nothing,
     {{"A1", CellValue("Данные с 20.05.2024 по 21.05.2024")}, {"A2", kEmpty}, {"A3", kEmpty},
      {"M1", CellValue("Сбор за сверхнорм.багаж")},
      // every cash coupon and cash penalty before the period (March's, 14 May's,
      // the cash part of 18 May's pay kind 7), less the 200 handed in; the
      // period's movements, both days
      {"B4", CellValue(25088.51)}, {"B16", CellValue(1340.0)}, {"B17", CellValue(150.0)},
      // cash: two sales, the cash part of pay kind 7, a two-coupon refund, the
      // cash penalty taken in the period (250, tax 25, fee 10), a free ticket,
      // the railway ticket
      {"B5", CellValue(1150.0)}, {"B6", CellValue(236.0)}, {"B7", CellValue(10.0)}, {"B8", CellValue(20.0)},
      {"B9", CellValue(250.0)}, {"B10", CellValue(5.0)}, {"B11", CellValue(7.0)}, {"B12", CellValue(-40.0)},
      {"B13", CellValue(3.0)}, {"B14", CellValue(30.0)}, {"B20", CellValue(148.0)},
      // transfer and the order part of pay kind 7; the transfer penalty
      {"C5", CellValue(2400.0)}, {"C6", CellValue(40.0)}, {"C8", CellValue(8.0)}, {"C9", CellValue(60.0)},
      {"C14", CellValue(9.0)}, {"C20", CellValue(100.0)},
      {"D5", CellValue(3000.0)}, {"D6", CellValue(300.0)}, {"D9", CellValue(0.0)}, {"D20", CellValue(0.0)},
      {"A19", CellValue("Кол-во проданных билетов РЖД")}, {"B19", CellValue(1)}, {"A20", CellValue("Комиссия")}}},
    {"OneCashier",
     [](Params& p) { choose(p, "Person", "Person", 501, "PersonName", "Иванова"); },
     // her cash before the period: April's 700, 14 May's sale 1740, refund
     // -1500 (its coupon's fine of 100 kept), penalties 300 and 999, the cash
     // part of 18 May's pay kind 7, 3000; less the 200 handed in
     {{"A2", CellValue("по кассиру Иванова")}, {"B4", CellValue(5039.0)}, {"B16", CellValue(1300.0)},
      {"B17", CellValue(150.0)}, {"B5", CellValue(1150.0)}, {"C5", CellValue(400.0)}, {"C20", CellValue(0.0)}}},
    {"OnlyCashiers", [](Params& p) { p.setFlag("OnlyCashiers", true); },
     {{"A2", CellValue("с выборкой только кассиров")}, {"C5", CellValue(400.0)}, {"B5", CellValue(1150.0)}}},
    {"AChosenPayKindFillsColumnTwo",
     [](Params& p) { choose(p, "Pay", "PayType", 3, "PayTypeName", "ВПД"); },
     {{"A3", CellValue("вид оплаты: ВПД")}, {"B5", CellValue(3000.0)}, {"B6", CellValue(300.0)},
      {"B9", CellValue(0.0)}, {"C5", CellValue(0.0)}, {"C9", CellValue(0.0)}, {"D5", CellValue(0.0)},
      {"B19", CellValue(0)}}},
    {"SaleTakesFreeTicketsAndExchanges",
     [](Params& p) {
         choose(p, "Operation", "Operation", 1, "OperationName", "Продажа");
         p.setFlag("OperationIsSale", true);
     },
     {{"E2", CellValue("операция: Продажа")}, {"B5", CellValue(2150.0)}, {"B6", CellValue(211.0)},
      {"B9", CellValue(0.0)}, {"B12", CellValue(0.0)}, {"B19", CellValue(1)}}},
    // The period's penalties alone, each by its own pay kind: 250 (tax 25,
    // fee 10) in cash, 60 by transfer.
    {"PenaltiesAloneFillTheFinesRow",
     [](Params& p) {
         choose(p, "Operation", "Operation", 4, "OperationName", "Штраф");
         p.setFlag("OperationIsOther", true);
     },
     {{"B5", CellValue(0.0)}, {"B6", CellValue(25.0)}, {"B9", CellValue(250.0)}, {"B12", CellValue(10.0)},
      {"C5", CellValue(0.0)}, {"C9", CellValue(60.0)}, {"D5", CellValue(0.0)}, {"B20", CellValue(0.0)},
      {"B19", CellValue(0)}, {"B4", CellValue(25088.51)}}},
    {"CarriageAndAirline",
     [](Params& p) {
         choose(p, "CarryType", "CarryType", 1, "CarryTypeName", "МВЛ");
         choose(p, "Airline", "AirlineId", 10, "Airline", "816");
     },
     {{"E1", CellValue("перевозка: МВЛ")}, {"B5", CellValue(600.0)}, {"C5", CellValue(400.0)},
      {"B19", CellValue(0)}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CashierDaySummaryTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A day of cashier 503 on 3 June: two cash sales (11,000 and 6,800), a
// refund of 1,100 with a penalty of 100 on its blank: 16,800 taken in cash.
const std::vector<std::string> kCashDay{
    "insert into PERSON (IDPERSON, PERSONNAME) values (503, 'Орлова')",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, "
    "BSONUMBER, VSEGOSPASS) values (5801, 13, 2, 1, 1, 1, 503, '03.06.2024 09:00', '5800000001', 11000)",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, TAXRU, VSEGOSPASS) "
    "values (58011, 5801, 10, 1, 10000, 1000, 11000)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, "
    "BSONUMBER, VSEGOSPASS) values (5802, 13, 2, 1, 1, 1, 503, '03.06.2024 10:00', '5800000002', 6800)",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, TAXRU, AGS, VSEGOSPASS) "
    "values (58021, 5802, 10, 1, 6000, 500, 300, 6800)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, "
    "BSONUMBER, VSEGOSPASS) values (5803, 13, 2, 1, 1, 2, 503, '03.06.2024 12:00', '5800000001', -1100)",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, TAXRU, VSEGOSPASS) "
    "values (58031, 5803, 10, 1, -1000, -100, -1100)",
    "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, "
    "IDBSOFINE, PRICE, VSEGOSPASS) values (5804, 13, 1, 1, 4, 503, '03.06.2024 12:05', '5800000003', "
    "'5800000001', 100, 100)",
};

struct CashInHandCase {
    const char* name;
    std::vector<std::string> movements;  // the day's INKASSA rows
    double handedIn, received, endBalance;
};

void PrintTo(const CashInHandCase& c, std::ostream* out) { *out << c.name; }

class CashInHandTest : public cashier_test::CashierReportTest, public ::testing::WithParamInterface<CashInHandCase> {
protected:
    // What the cash desk holds after the day, counted from the sales' own
    // totals (every sale of the day is paid in cash) less every movement.
    double heldByTheDesk() {
        db::Transaction transaction(connection());
        transaction.start();
        db::Statement held(transaction,
                           "select (select coalesce(sum(VSEGOSPASS), 0) from SELL where IDPERSON = 503 "
                           "and (IDPAYTYPE = 1 or IDPAYTYPE = 7)) - (select coalesce(sum(SUMMA), 0) from INKASSA "
                           "where IDPERSON = 503) from RDB$DATABASE");
        held.execute();
        if (!held.fetch()) throw std::runtime_error("no balance row");
        return held.getDouble(0);
    }
};

// The end balance (a formula of the template, computed by LibreOffice) is
// the cash the desk holds: a hand-in leaves it, cash received joins it.
TEST_P(CashInHandTest, EndBalanceIsTheCashHeld) {
    const CashInHandCase& c = GetParam();
    execAll(kCashDay);
    execAll(c.movements);
    Period period = report_test::days(3, 3, 6);
    Params params = cashier_test::nothingChosen();
    choose(params, "Person", "Person", 503, "PersonName", "Орлова");
    {
        ReportRun run(connection(), period, params);
        ASSERT_TRUE(reports::produce(cashier::cashierDaySummaryJob(), run));
    }
    std::optional<workbook_test::OpenpyxlView> computed = workbook_test::computedWithLibreOffice(savedReports().at(0));
    if (!computed) GTEST_SKIP() << "LibreOffice is not installed: the template's formulas cannot be computed";
    const workbook_test::OpenpyxlView& sheet = *computed;
    EXPECT_THAT(sheet["cell Отчет!A16"], ::testing::StartsWith("str Инкассация: сдано |"));
    EXPECT_THAT(sheet["cell Отчет!A17"], ::testing::StartsWith("str Инкассация: поступило |"));
    EXPECT_EQ(sheet.number("Отчет!B4").value_or(0.0), 0.0);
    EXPECT_EQ(sheet.number("Отчет!B15"), 16800.0);
    EXPECT_EQ(sheet.number("Отчет!B16").value_or(0.0), c.handedIn);
    EXPECT_EQ(sheet.number("Отчет!B17").value_or(0.0), c.received);
    EXPECT_EQ(sheet.number("Отчет!B18"), c.endBalance);
    EXPECT_EQ(heldByTheDesk(), c.endBalance);
}

const CashInHandCase kCashInHand[] = {
    {"AllHandedIn", {"insert into INKASSA (IDINKASSA, IDPERSON, INKASSADATE, SUMMA) values (9301, 503, '03.06.2024 18:00', 16800)"},
     16800.0, 0.0, 0.0},
    {"NothingMoved", {}, 0.0, 0.0, 16800.0},
    {"HandedInAndReceived",
     {"insert into INKASSA (IDINKASSA, IDPERSON, INKASSADATE, SUMMA) values (9301, 503, '03.06.2024 12:00', 10000)",
      "insert into INKASSA (IDINKASSA, IDPERSON, INKASSADATE, SUMMA) values (9302, 503, '03.06.2024 13:00', 6000)",
      "insert into INKASSA (IDINKASSA, IDPERSON, INKASSADATE, SUMMA) values (9303, 503, '03.06.2024 08:00', -500)"},
     16000.0, 500.0, 1300.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, CashInHandTest, ::testing::ValuesIn(kCashInHand),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
