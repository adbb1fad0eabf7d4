// The summary form of the cashier's day on 20 and 21 May: the opening
// balance and collections, the sums of the four sections in their columns,
// penalties once per ticket, and the window's choices.
#include <gtest/gtest.h>

#include <functional>

#include "reports/cashier/cashier_day.h"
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
    Params params = cashier_test::nothingChosen(period.begin);
    GetParam().choices(params);
    {
        ReportRun run(connection(), period, params);
        ASSERT_TRUE(reports::produce(foldJob(cashier::cashierDaySummary()), run));
    }
    expectCells(onlyReport(), GetParam().cells);
}

void nothing(Params&) {}

const SummaryCase kCases[] = {
    {"EveryCashier", nothing,
     {{"A1", CellValue("Данные с 20.05.2024 по 21.05.2024")}, {"A2", kEmpty}, {"A3", kEmpty},
      {"M1", CellValue("Сбор за сверхнорм.багаж")},
      // 5000 + 700 sold in cash before the period, 200 collected
      {"B4", CellValue(5500.0)}, {"B16", CellValue(340.0)}, {"B17", CellValue(-150.0)},
      // cash: two sales, the cash part of pay kind 7, a two-coupon refund with
      // its penalties once (cash 250, tax 25, fee 10), a free ticket, the railway ticket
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
     {{"A2", CellValue("по кассиру Иванова")}, {"B4", CellValue(4800.0)}, {"B16", CellValue(300.0)},
      {"B17", CellValue(-150.0)}, {"B5", CellValue(1150.0)}, {"C5", CellValue(400.0)}, {"C20", CellValue(0.0)}}},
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
    {"PenaltiesGiveEmptySections",
     [](Params& p) {
         choose(p, "Operation", "Operation", 4, "OperationName", "Штраф");
         p.setFlag("OperationIsOther", true);
     },
     {{"B5", CellValue(0.0)}, {"B9", CellValue(0.0)}, {"C5", CellValue(0.0)}, {"C9", CellValue(0.0)},
      {"D5", CellValue(0.0)}, {"B20", CellValue(0.0)}, {"B19", CellValue(0)}, {"B4", CellValue(5500.0)}}},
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

}  // namespace
