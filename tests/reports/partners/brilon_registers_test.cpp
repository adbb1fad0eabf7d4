// The Брилон registers over February 2025 of the partner office: each
// register's rows and header on blank type "421", the void list grouped by
// form, an empty period, and every blank type when none is chosen; over
// March, which penalty gives a refunded or exchanged blank its penalty blank.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "reports/common/report_run.h"
#include "reports/partners/brilon_registers.h"
#include "tests/reports/partners/pack_test_support.h"

namespace {

using namespace reports;
using partners::BrilonRegister;
using report_test::Cell;
using report_test::row;
using workbook::CellValue;

const CellValue kEmpty;
const Period kFebruary{db::DateTime::date(2025, 2, 1), db::DateTime::date(2025, 2, 28)};

class BrilonRegistersTest : public pack_test::PackReportTest {
protected:
    workbook::Workbook produce(BrilonRegister which, const Period& period = kFebruary, const std::string& blank = "421",
                               int carriage = 0) {
        Params params = report_test::officeParams();
        params.setFlag(param::kBlankChosen, !blank.empty());
        params.set(param::kBlankName, blank);
        params.set(param::kCarriage, carriage);
        ReportRun run(connection(), period, params);
        EXPECT_TRUE(reports::produce(registerJob(partners::brilonRegister(which)), run));
        return workbook::Workbook::open(savedReports().back());
    }
};

TEST_F(BrilonRegistersTest, SalesOfTheBlankTypeWithPayLabelsRoutesAndTotals) {
    const workbook::Workbook book = produce(BrilonRegister::Sales);
    expectCells(book, report_test::join({
        {{"B1", CellValue("Агентство Морвел")}, {"B3", CellValue("ОАО Авиакомпания 'Сибирь' (руб)")},
         {"B4", CellValue("за период 01.02.2025 - 28.02.2025")}, {"C6", kEmpty}},
        // fare 1000, tax 100, CKS 50 less commission 70; the second coupon left out
        row(10, {{"A", CellValue(1)}, {"B", CellValue("4000000301")}, {"C", CellValue("Нал.")}, {"D", CellValue("101")},
                 {"E", CellValue("10.02.2025")}, {"F", CellValue("MOW-LED")}, {"G", CellValue("Y")},
                 {"H", CellValue(1000.0)}, {"I", CellValue(100.0)}, {"J", CellValue(0.0)}, {"K", kEmpty},
                 {"L", CellValue(7.0)}, {"M", CellValue(workbook::Currency::fromDouble(70))}, {"N", CellValue(1080.0)}}),
        // no carriage type counts as domestic; no pay kind shows 0
        row(11, {{"A", CellValue(2)}, {"B", CellValue("4000000302")}, {"C", CellValue(0)}, {"F", kEmpty}}),
        // the order parts in their columns and in the total, the fuel's order part not
        row(12, {{"A", CellValue(3)}, {"C", CellValue("п/п")}, {"H", CellValue(600.0)}, {"I", CellValue(60.0)},
                 {"J", CellValue(20.0)}, {"N", CellValue(645.0)}}),
        // the international sale left out; the signatures moved under the rows
        {{"A13", kEmpty}, {"I15", CellValue("Директоров Д.Д.")}, {"I19", CellValue("Счетова С.С.")}}}));
}

TEST_F(BrilonRegistersTest, RefundsExchangesAndMsoRegisters) {
    const workbook::Workbook refunds = produce(BrilonRegister::Refunds);
    expectCells(refunds, report_test::join({
        row(10, {{"A", CellValue(1)}, {"B", CellValue("4000000305")}, {"H", CellValue(1000)}, {"I", CellValue(100)},
                 {"J", CellValue(0)}, {"K", CellValue(-5.0)}, {"M", CellValue(70)}, {"N", CellValue(1080)}}),
        row(11, {{"A", CellValue(2)}, {"H", CellValue(1234)}}), {{"A12", kEmpty}}}));
    const workbook::Workbook exchanges = produce(BrilonRegister::Exchanges, kFebruary, "421", 0);
    expectCells(exchanges, report_test::join({
        {{"A6", CellValue("Обмен авиаперевозок")}},
        // the exchange without a penalty blank is left out; the penalty's fare with its order part
        row(10, {{"A", CellValue(1)}, {"B", CellValue("4000000307")}, {"C", CellValue("ВТ")}, {"H", kEmpty},
                 {"K", CellValue(150.0)}, {"O", CellValue("8000000308")}}),
        {{"A11", kEmpty}}}));
    const workbook::Workbook mso = produce(BrilonRegister::Mso);
    expectCells(mso, report_test::join({
        {{"A6", kEmpty}},
        row(10, {{"B", CellValue("8000000310")}, {"K", CellValue(40.0)}, {"O", CellValue("4000000305")}}),
        row(11, {{"B", CellValue("8000000308")}, {"K", CellValue(150.0)}, {"O", CellValue("4000000307")}}),
        {{"A12", kEmpty}}}));
}

// March 2025 on blank type "421": which blanks count as carrying a penalty
// blank, and which penalty names it, in the exchange and МСО registers.
const std::vector<std::string> kMarchPenalties{
    // An exchange with two penalties: the first by key is dated after the
    // other, which falls before the period, and has the higher number; the
    // blank of the first one is shown, the fares of both are summed.
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
    "values (9602, 71, 2, 1, 1, 6, '03.03.2025 10:00', '4000000402')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (96021, 9602, 1, 300)",
    "insert into SELL (IDSELL, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER, IDBSOFINE, PRICE) "
    "values (9601, 8, 4, '05.03.2025 11:00', '8000000409', '4000000402', 10)",
    "insert into SELL (IDSELL, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER, IDBSOFINE, PRICE) "
    "values (9603, 8, 4, '28.02.2025 11:00', '8000000403', '4000000402', 20)",
    // An exchange without a penalty.
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
    "values (9604, 71, 2, 1, 1, 6, '05.03.2025 10:00', '4000000404')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (96041, 9604, 1, 400)",
    // A refund whose first penalty has no blank number of its own: the
    // second one's number does not stand in for it.
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
    "values (9605, 71, 2, 1, 1, 2, '06.03.2025 10:00', '4000000405')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (96051, 9605, 1, -500)",
    "insert into SELL (IDSELL, IDBSO, IDOPERATIONTYPE, SELLDATE, IDBSOFINE, PRICE) "
    "values (9606, 8, 4, '06.03.2025 11:00', '4000000405', 5)",
    "insert into SELL (IDSELL, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER, IDBSOFINE, PRICE) "
    "values (9607, 8, 4, '06.03.2025 12:00', '8000000407', '4000000405', 7)",
    // An exchange of February whose penalty is dated in March.
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
    "values (9608, 71, 2, 1, 1, 6, '27.02.2025 10:00', '4000000408')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (96081, 9608, 1, 800)",
    "insert into SELL (IDSELL, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER, IDBSOFINE, PRICE) "
    "values (9609, 8, 4, '02.03.2025 11:00', '8000000410', '4000000408', 80)",
    // A refund with one penalty.
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
    "values (9611, 71, 2, 1, 1, 2, '07.03.2025 10:00', '4000000411')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (96111, 9611, 1, -600)",
    "insert into SELL (IDSELL, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER, IDBSOFINE, PRICE) "
    "values (9612, 8, 4, '07.03.2025 11:00', '8000000412', '4000000411', 15)"};

TEST_F(BrilonRegistersTest, ThePenaltyBlankIsTheFirstPenaltysByKey) {
    execAll(kMarchPenalties);
    const Period march{db::DateTime::date(2025, 3, 1), db::DateTime::date(2025, 3, 31)};
    const workbook::Workbook exchanges = produce(BrilonRegister::Exchanges, march);
    expectCells(exchanges, report_test::join({
        row(10, {{"A", CellValue(1)}, {"B", CellValue("4000000402")}, {"K", CellValue(30.0)},
                 {"O", CellValue("8000000409")}}),
        {{"A11", kEmpty}}}));
    const workbook::Workbook mso = produce(BrilonRegister::Mso, march);
    expectCells(mso, report_test::join({
        row(10, {{"B", CellValue("8000000409")}, {"O", CellValue("4000000402")}}),
        row(11, {{"B", CellValue("8000000409")}, {"O", CellValue("4000000402")}}),
        row(12, {{"B", CellValue("8000000412")}, {"K", CellValue(15.0)}, {"O", CellValue("4000000411")}}),
        {{"A13", kEmpty}}}));
    // A row per penalty of the blank, in no set order between them.
    EXPECT_EQ(std::minmax({mso.cell(10, 11).number(), mso.cell(11, 11).number()}), std::pair(10.0, 20.0));
}

TEST_F(BrilonRegistersTest, VoidsGroupedByFormAndAnEmptyList) {
    const workbook::Workbook voids = produce(BrilonRegister::Voids);
    expectCells(voids, report_test::join({
        {{"A3", CellValue("за период 01.02.2025 - 28.02.2025")}, {"A4", CellValue("ОАО Авиакомпания 'Сибирь'")}},
        row(8, {{"A", CellValue(1)}, {"B", CellValue("40")}, {"C", CellValue("4000000311")},
                {"D", CellValue::date(2025, 2, 11, 10, 0)}}),
        row(9, {{"A", CellValue(2)}, {"B", kEmpty}, {"C", CellValue("4000000312")}}),
        row(10, {{"A", kEmpty}, {"B", CellValue("Итого по форме 40")}, {"D", CellValue(2)}}),
        row(11, {{"A", CellValue(3)}, {"B", CellValue("41")}, {"C", CellValue("4100000313")}}),
        row(12, {{"B", CellValue("Итого по форме 41")}, {"D", CellValue(1)}}),
        row(14, {{"B", CellValue("Итого по всем  формам ")}, {"D", CellValue(3)}}),
        row(16, {{"B", CellValue("Руководитель _____________________ Директоров Д.Д.")}}),
        row(18, {{"B", CellValue("Главный бухгалтер ________________ Счетова С.С.")}})}));
    const workbook::Workbook empty = produce(BrilonRegister::Voids, pack_test::january(), "OP");
    expectCells(empty, {{"A4", CellValue("ООО Авиапредприятие 'ГАЗПРОМ АВИА'")},
                        {"B8", CellValue("Итого по форме ")}, {"D8", CellValue(0)},
                        {"B10", CellValue("Итого по всем  формам ")}, {"D10", CellValue(0)},
                        {"B12", CellValue("Руководитель _____________________ Директоров Д.Д.")},
                        {"B14", CellValue("Главный бухгалтер ________________ Счетова С.С.")}});
}

TEST_F(BrilonRegistersTest, EveryBlankTypeWhenNoneIsChosenAndTheCarriageTitle) {
    const workbook::Workbook all = produce(BrilonRegister::Sales, kFebruary, "", 0);
    expectCells(all, {{"B3", kEmpty}, {"B13", CellValue("7300000321")}, {"C13", CellValue(6)},
                      {"A14", kEmpty}});
    const workbook::Workbook international = produce(BrilonRegister::Sales, kFebruary, "421", 1);
    expectCells(international, {{"C6", CellValue("МВЛ")}, {"B10", CellValue("4000000304")}, {"A11", kEmpty}});
    const workbook::Workbook none = produce(BrilonRegister::Refunds, pack_test::january());
    expectCells(none, {{"A10", kEmpty}, {"I12", CellValue("Директоров Д.Д.")}});
}

}  // namespace
