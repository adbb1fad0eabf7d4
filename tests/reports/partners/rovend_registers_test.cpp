// The Ровенд registers and the КМВ register on the partner office: a table
// of expected cells per register, variant and choice.
#include <gtest/gtest.h>

#include <functional>

#include "reports/common/report_run.h"
#include "reports/partners/rovend_registers.h"
#include "tests/reports/partners/partner_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using report_test::date;
using report_test::join;
using report_test::row;
using workbook::CellValue;

// Produces the partner office's registers from their layouts and compares chosen cells of the
// saved workbook with the tables below. One parameterised test does the work: it takes a
// RegisterCase, lays the case's own parameters over shared defaults, builds the layout, runs it
// and checks the cells. The tables are initialised at program start, and each
// INSTANTIATE_TEST_SUITE_P hands one of them to that test, so a new expectation is a new table
// entry, not new code. Each case also expects an empty number cell right after its last listed
// row, which catches extra records.
const CellValue kEmpty;

// Holds one table entry: what to produce, over which period and with which settings, and the cells
// to find. The tables fill it by position, so a field added in the middle shifts the values of
// each entry.
struct RegisterCase {
    const char* name;
    // Kept as a callable, so the layout is built by c.layout() inside the running test and not
    // while the static tables are being initialised.
    std::function<RegisterLayout()> layout;
    Period period;
    // Settings peculiar to the case, set in this order after the test's defaults, so they win over
    // them: SaleOfOneAirline turns AirlineChosen from false to 1 and the empty AirlineName to
    // "7J".
    std::vector<std::pair<std::string, db::Value>> params;
    std::vector<Cell> cells;
};

// Combines the office fixture with a RegisterCase parameter. The four instantiations share this
// class; googletest builds a new fixture object for each case.
class PartnerRegister : public partner_test::PartnerReportTest, public ::testing::WithParamInterface<RegisterCase> {};

TEST_P(PartnerRegister, WritesTheExpectedCells) {
    const RegisterCase& c = GetParam();
    Params params = report_test::officeParams();
    // The three defaults describe the domestic run without an airline choice. The title's last
    // word comes from this name, not from the carriage type, so the МВЛ case has to set both the
    // type and the name.
    params.set(partners::kCarriageName, "ВВЛ");
    params.setFlag("AirlineChosen", false);
    params.set("AirlineName", "");
    // Must follow the defaults above; set earlier, the case's values would be overwritten by them.
    for (const auto& [name, value] : c.params) params.set(name, value);
    ReportRun run(connection(), c.period, params);
    // ASSERT ends the test here when the register isn't produced, so the cells are not looked up
    // in a report that may not exist.
    ASSERT_TRUE(produce(registerJob(c.layout()), run));
    expectCells(onlyReport(), c.cells);
}

// This text and the other constants used by the tables must be defined above them: objects in one
// file are initialised in the order of their definitions, and the tables copy these strings while
// being initialised themselves.
const std::string kJune = "Отчетный период c 01.06.2024 по 30.06.2024";
// Expected above the sale registers as well as the refund ones. The two spaces at the end belong
// to the cell's text; the carriage name is appended straight after them.
const std::string kReturnTitle = "РЕЕСТР по возврату перевозочных документов на  ";

// Records start at row 11, and the signature moves down one row for each of them: row 17 for
// SaleEmpty, 18 for the single refund, 24 for the seven domestic sales. In the sale register a
// euro fare fills I, a dollar fare J, and tenge leaves both empty. In Refund, Q is 1335 although
// the whole K and N give 1234 + 100 = 1334, so the total can't be checked by adding up cells that
// were already cut.
const RegisterCase k7J[] = {
    // ВВЛ with the coupons without a carriage type, every blank type, each
    // row's operation; the rate and the fare's currency.
    {"SaleDomestic", partners::rovend7JSaleRegister, partner_test::june(), {},
     join({row(2, {{"A", CellValue(kReturnTitle + "ВВЛ")}}), row(3, {{"A", CellValue("Агентство Морвел")}}),
           row(4, {{"A", CellValue(kJune)}}),
           row(11, {{"A", CellValue(1)}, {"B", CellValue("Продан")}, {"C", CellValue("4000000001")},
                    {"D", date(3, 6, 10)}, {"E", CellValue("20.06.2024")}, {"F", CellValue("J101")},
                    {"G", CellValue("MOW-LED-AER")}, {"H", kEmpty}, {"I", kEmpty}, {"J", kEmpty},
                    {"K", CellValue(1200.0)}, {"N", CellValue(30.0)}, {"Q", CellValue(1130.0)},
                    {"R", CellValue(5.0)}, {"S", CellValue(50.0)}}),
           row(12, {{"A", CellValue(2)}, {"C", CellValue("4000000001")}, {"F", CellValue("J102")}}),
           // euro: the fare over its rate, and the currency fare in I
           row(13, {{"C", CellValue("4000000002")}, {"H", CellValue(100.0)}, {"I", CellValue(10.0)}, {"J", kEmpty}}),
           row(14, {{"B", CellValue("Анулир")}, {"C", CellValue("4000000005")}}),
           row(15, {{"B", CellValue("Б/плат")}}),
           // tenge: the converted fare alone
           row(16, {{"C", CellValue("4100000004")}, {"H", CellValue(250.0)}, {"I", kEmpty}, {"J", kEmpty}}),
           row(17, {{"A", CellValue(7)}, {"C", CellValue("4200000011")}}), row(18, {{"A", kEmpty}}),
           row(24, {{"E", CellValue("Счетова С.С.")}})})},
    // МВЛ is carriage type 1 alone: the dollar sale, not type 5.
    {"SaleInternational", partners::rovend7JSaleRegister, partner_test::june(),
     {{param::kCarriage, 1}, {partners::kCarriageName, "МВЛ"}},
     join({row(2, {{"A", CellValue(kReturnTitle + "МВЛ")}}),
           row(11, {{"C", CellValue("4000000003")}, {"H", CellValue(75.0)}, {"I", kEmpty}, {"J", CellValue(20.0)},
                    {"K", CellValue(2000.0)}}),
           row(12, {{"A", kEmpty}})})},
    // With the carriage switched off every type is listed and no title written.
    {"SaleEveryCarriage", partners::rovend7JSaleRegister, partner_test::june(), {{param::kCarryTypeOff, 1}},
     join({row(2, {{"A", kEmpty}}), row(19, {{"A", CellValue(9)}}), row(20, {{"A", kEmpty}})})},
    // Whole amounts made positive, the commission cut to kopecks, the
    // penalty's blank, the sale date of the blank.
    {"Refund", partners::rovend7JRefundRegister, partner_test::june(), {},
     join({row(2, {{"A", CellValue(kReturnTitle + "ВВЛ")}}), row(3, {{"A", CellValue("Агентство Морвел")}}),
           row(11, {{"A", CellValue(1)}, {"B", CellValue("4000000001")}, {"C", CellValue("4000000011")},
                    {"D", date(3, 6, 10)}, {"F", date(10, 6, 9)}, {"G", kEmpty}, {"H", CellValue(123)},
                    {"I", CellValue(10)}, {"J", kEmpty}, {"K", CellValue(1234)}, {"N", CellValue(100)},
                    {"Q", CellValue(1335)}, {"R", CellValue(5.0)}, {"S", CellValue(56.78)}}),
           row(12, {{"A", kEmpty}}), row(18, {{"E", CellValue("Счетова С.С.")}})})},
    // The exchange's title whatever the setting; no office line.
    {"Exchange", partners::rovend7JExchangeRegister, partner_test::june(), {{param::kCarryTypeOff, 1}},
     join({row(2, {{"A", CellValue("РЕЕСТР по обмену перевозочных документов  на  ВВЛ")}}), row(3, {{"A", kEmpty}}),
           row(11, {{"B", CellValue("4000000009")}, {"D", kEmpty}, {"K", CellValue(300)}, {"N", CellValue(30)}}),
           row(12, {{"A", kEmpty}})})},
    {"SaleEmpty", partners::rovend7JSaleRegister, report_test::days(1, 31, 7), {},
     join({row(4, {{"A", CellValue("Отчетный период c 01.07.2024 по 31.07.2024")}}), row(11, {{"A", kEmpty}}),
           row(17, {{"E", CellValue("Счетова С.С.")}})})},
};
// The lambda names each case by its name field, giving for example
// Rovend7J/PartnerRegister.WritesTheExpectedCells/SaleDomestic. Names must be unique within one
// instantiation and may hold only letters, digits and underscores; Refund and Exchange can return
// in another table because the prefix differs.
INSTANTIATE_TEST_SUITE_P(Rovend7J, PartnerRegister, ::testing::ValuesIn(k7J),
                         [](const auto& info) { return std::string(info.param.name); });

// Lists the same June sales as the 7J sale register, seven domestic and nine with the carriage
// switched off, but from row 6, so the number in A is the sheet row less 5. An ordinary sale has
// no label in B here, and the currency fare in D is the text "10", where the 7J register writes
// the number 10.0 in I.
const RegisterCase kPack[] = {
    {"Domestic", partners::rovendPackRegister, partner_test::june(), {},
     join({row(1, {{"A", CellValue("Агентство Морвел")}}),
           row(2, {{"A", CellValue("Период c 01.06.2024 по 30.06.2024")}}),
           row(6, {{"A", CellValue(1)}, {"B", kEmpty}, {"C", CellValue("4000000001")}, {"D", kEmpty}}),
           row(8, {{"C", CellValue("4000000002")}, {"D", CellValue("10")}}),
           row(9, {{"B", CellValue("Анулир")}, {"C", CellValue("4000000005")}}),
           row(10, {{"B", kEmpty}, {"C", CellValue("4000000006")}}), row(12, {{"A", CellValue(7)}}),
           row(13, {{"A", kEmpty}})})},
    {"EveryCarriage", partners::rovendPackRegister, partner_test::june(), {{param::kCarryTypeOff, 1}},
     join({row(14, {{"A", CellValue(9)}}), row(15, {{"A", kEmpty}})})},
};
INSTANTIATE_TEST_SUITE_P(RovendPack, PartnerRegister, ::testing::ValuesIn(kPack),
                         [](const auto& info) { return std::string(info.param.name); });

const std::string kMay = "Отчетный период c 01.05.2024 по 31.05.2024";

// The first sale shows the conversion at the rate 35 in G: fare 1000 gives 35000, O is 1000 + 10 +
// 20 = 1030 and P is 1030 * 35 = 36050. In Refund the penalty goes the other way, 500 / 35 =
// 14.28, cut to 14 in O. Both signatures stand in row 19 only by their counts: four sales push it
// down from row 15, two refunds from row 17.
const RegisterCase kClearing[] = {
    // Rates and converted amounts for any currency, the euro's fare in I;
    // a zero rate converts nothing; the airline's name and the name of its
    // lowest blank type; an airline without either.
    {"Sale", partners::rovendClearingSaleRegister, partner_test::may(), {},
     join({row(2, {{"A", CellValue(kReturnTitle + "ВВЛ")}}), row(4, {{"A", CellValue(kMay)}}),
           row(11, {{"A", CellValue(1)}, {"B", CellValue("0200006001")}, {"C", date(5, 5, 10)},
                    {"D", CellValue("KV")}, {"E", CellValue("KV")}, {"F", CellValue("Кавминводы")},
                    {"G", CellValue(35.0)}, {"H", CellValue("MOW-LED")}, {"I", CellValue(1000.0)},
                    {"J", CellValue(35000.0)}, {"K", CellValue(10.0)}, {"L", CellValue(410.0)},
                    {"M", CellValue(20.0)}, {"N", CellValue(700.0)}, {"O", CellValue(1030.0)},
                    {"P", CellValue(36050.0)}, {"Q", CellValue(5.0)}, {"R", CellValue(50.0)},
                    {"S", CellValue(1750.0)}}),
           row(12, {{"G", CellValue(70.0)}, {"I", kEmpty}, {"K", CellValue(1.0)}, {"M", CellValue(2.0)},
                    {"O", CellValue(103.0)}, {"R", CellValue(5.0)}}),
           row(13, {{"D", CellValue("7J")}, {"E", CellValue("7J")}, {"F", CellValue("Таджик Эйр")},
                    {"G", CellValue(0.0)}, {"I", CellValue(50.0)}, {"K", kEmpty}, {"M", kEmpty}, {"O", kEmpty},
                    {"R", kEmpty}, {"P", CellValue(100.0)}}),
           row(14, {{"D", CellValue("ZZ")}, {"E", kEmpty}, {"F", kEmpty}, {"G", kEmpty}, {"H", kEmpty}}),
           row(15, {{"A", kEmpty}}), row(19, {{"E", CellValue("Счетова С.С.")}})})},
    // The airline of the window's own choice.
    {"SaleOfOneAirline", partners::rovendClearingSaleRegister, partner_test::may(),
     {{"AirlineChosen", 1}, {"AirlineName", "7J"}},
     join({row(11, {{"B", CellValue("0200006003")}}), row(12, {{"A", kEmpty}})})},
    // Whole amounts; the euro refund's conversions at its rate, its
    // penalty; a rouble refund without a sale of its number or a penalty.
    {"Refund", partners::rovendClearingRefundRegister, partner_test::may(), {},
     join({row(1, {{"A", CellValue("РЕЕСТР возврата ТКП")}}), row(2, {{"A", CellValue(kReturnTitle + "ВВЛ")}}),
           row(11, {{"A", CellValue(1)}, {"B", CellValue("0200006001")}, {"C", date(5, 5, 10)},
                    {"E", date(15, 5, 10)}, {"F", CellValue("KV")}, {"G", CellValue("KV")},
                    {"H", CellValue("Кавминводы")}, {"I", CellValue(35)}, {"K", CellValue(1000.0)},
                    {"L", CellValue(35000)}, {"M", CellValue(10)}, {"N", CellValue(350)}, {"O", CellValue(14)},
                    {"P", CellValue(500.0)}, {"Q", CellValue(20)}, {"R", CellValue(700)}, {"S", CellValue(1030)},
                    {"T", CellValue(36050)}, {"U", CellValue(5.0)}, {"V", CellValue(50)}, {"W", CellValue(1750)}}),
           row(12, {{"B", CellValue("0200006007")}, {"C", kEmpty}, {"F", CellValue("7J")}, {"I", kEmpty},
                    {"K", kEmpty}, {"L", CellValue(1234)}, {"O", kEmpty}, {"P", CellValue(0.0)},
                    {"T", CellValue(1234)}}),
           row(13, {{"A", kEmpty}}), row(19, {{"E", CellValue("Счетова С.С.")}})})},
    {"Exchange", partners::rovendClearingExchangeRegister, partner_test::may(), {},
     join({row(1, {{"A", CellValue("РЕЕСТР обмена ТКП")}}), row(8, {{"E", CellValue("Дата обмена")}}),
           row(11, {{"B", CellValue("0200006008")}, {"L", CellValue(100)}}), row(12, {{"A", kEmpty}})})},
};
// The window's month changes with the table: these cases run over May, so their records don't meet
// the June ones of the other tables.
INSTANTIATE_TEST_SUITE_P(RovendClearing, PartnerRegister, ::testing::ValuesIn(kClearing),
                         [](const auto& info) { return std::string(info.param.name); });

// The КМВ blank type in the fixture is 7J's own (40): sales, free tickets
// and voids in number order, each with its pay kind's label.
const RegisterCase kKmv[] = {
    {"Sale", partners::kmvSaleRegister, partner_test::june(), {{param::kBlank, 40}},
     join({row(7, {{"A", CellValue(" с 01.06.2024 по 30.06.2024")}}),
           row(8, {{"A", CellValue("Cубагента Агентство Морвел")}}),
           row(11, {{"A", CellValue(1)}, {"B", CellValue("4000000001")}, {"C", date(3, 6, 10)},
                    {"D", CellValue("7J")}, {"E", CellValue("MOW-LED-AER")}, {"F", CellValue("J101")},
                    {"G", date(20, 6)}, {"H", CellValue(1200.0)}, {"I", CellValue(5.0)}, {"J", CellValue(50.0)},
                    {"K", CellValue(7.0)}, {"L", CellValue(110.0)}, {"M", CellValue("Нал")}}),
           row(13, {{"B", CellValue("4000000002")}, {"M", CellValue("п/п")}}),
           row(14, {{"B", CellValue("4000000003")}, {"M", CellValue("Нал+п/п")}}),
           row(15, {{"B", CellValue("4000000005")}, {"M", CellValue("Нал")}}),
           row(17, {{"A", CellValue(7)}, {"B", CellValue("4000000010")}}), row(18, {{"A", kEmpty}})})},
};
// A single case, run through the same test as the others. The blank type 40 is passed as a
// parameter of the case, since the shared defaults choose none. Seven records fill rows 11 to 17,
// and row 18 must stay empty.
INSTANTIATE_TEST_SUITE_P(Kmv, PartnerRegister, ::testing::ValuesIn(kKmv),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
