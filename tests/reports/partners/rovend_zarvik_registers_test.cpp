// The Ровенд МСО register and the Зарвик registers over December 2024 of
// the partner office.
#include <gtest/gtest.h>

#include "reports/common/report_run.h"
#include "reports/partners/rovend_zarvik_registers.h"
#include "tests/reports/partners/pack_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using report_test::row;
using workbook::CellValue;

// Produces the МСО register and the Зарвик registers several times within one test and compares
// the workbooks with cells written out in place. The fixture's produce() sets the carriage
// parameters, runs a layout and opens the report saved last, so each call returns its own
// workbook. The tests change one thing at a time, the carriage, the switch that turns it off or
// the period, and look at the rows listed, the amounts and the place of the signature.
const CellValue kEmpty;
// The end is the last day itself, as the titles print it ("по 31.12.2024"), not the day after.
const Period kDecember{db::DateTime::date(2024, 12, 1), db::DateTime::date(2024, 12, 31)};

class RovendZarvikTest : public pack_test::PackReportTest {
protected:
    // The carriage number means different things to the two families: for the МСО register 0 is
    // domestic and 1 international, for the Зарвик registers 0 picks the electronic tickets and 1
    // the paper ones, in the title as well as in the rows.
    workbook::Workbook produce(const RegisterLayout& layout, int carriage, const Period& period = kDecember,
                               bool carryTypeOff = false) {
        Params params = report_test::officeParams();
        params.set(param::kCarriage, carriage);
        params.setFlag(param::kCarryTypeOff, carryTypeOff);
        ReportRun run(connection(), period, params);
        // The qualification is needed because this member hides reports::produce. EXPECT is used
        // since ASSERT_TRUE returns without a value and compiles only in void functions.
        EXPECT_TRUE(reports::produce(registerJob(layout), run));
        // Takes the last saved report, as earlier calls in the same test have saved theirs too.
        return workbook::Workbook::open(savedReports().back());
    }
};

// Records start at row 5, so five domestic ones end at row 9 and A10 must be empty. With the
// carriage switched off the international one joins them as number 6, although 1 is still passed
// as the carriage.
TEST_F(RovendZarvikTest, RovendListsRefundsAndExchangesWithAPenaltyBlank) {
    const workbook::Workbook domestic = produce(partners::rovendMsoRegister(), 0);
    expectCells(domestic, report_test::join({
        {{"A1", CellValue("Агентство Морвел")}, {"A3", CellValue("Период c 01.12.2024 по 31.12.2024")}},
        row(5, {{"A", CellValue(1)}, {"B", CellValue("5000000401")}, {"C", CellValue::date(2024, 12, 5, 10, 0)},
                {"D", CellValue("за возврат")}, {"E", kEmpty}, {"F", CellValue(1234)}}),
        // no carriage type counts as domestic; 0.7 cut to 0
        row(6, {{"A", CellValue(2)}, {"B", CellValue("5000000403")}, {"D", CellValue("за обмен")}, {"F", CellValue(0)}}),
        // a refund of two coupons with two penalties: each coupon once, with its own fare
        row(7, {{"A", CellValue(3)}, {"B", CellValue("5000000408")}, {"F", CellValue(7000)}}),
        row(8, {{"A", CellValue(4)}, {"B", CellValue("5000000408")}, {"F", CellValue(2000)}}),
        row(9, {{"A", CellValue(5)}, {"B", CellValue("2000000415")}, {"F", CellValue(100)}}),
        // the refund without a penalty blank and the international one left out
        {{"A10", kEmpty}}}));
    // The column adds up to the listed coupons' fares, each counted once.
    double total = 0;
    // Column 6 is F, the fare. The sum guards against pairing each coupon of the two-coupon refund
    // with both penalties: 7000 and 2000 would then count twice and give 19334 instead of 10334.
    // The amounts are whole, so comparing doubles exactly is sound.
    for (int r = 5; r <= 9; ++r) total += domestic.cell(r, 6).number();
    EXPECT_EQ(total, 1234 + 0 + 7000 + 2000 + 100);
    const workbook::Workbook international = produce(partners::rovendMsoRegister(), 1);
    expectCells(international, {{"B5", CellValue("5000000405")}, {"A6", kEmpty}});
    // With the carriage lines switched off every carriage type is listed.
    const workbook::Workbook all = produce(partners::rovendMsoRegister(), 1, kDecember, true);
    expectCells(all, {{"A10", CellValue(6)}, {"A11", kEmpty}});
    const workbook::Workbook empty = produce(partners::rovendMsoRegister(), 0, pack_test::january());
    expectCells(empty, {{"A3", CellValue("Период c 01.01.2025 по 31.01.2025")}, {"A5", kEmpty}, {"B5", kEmpty}});
}

// The signature in G stands in row 16 plus the number of records: two electronic tickets put it in
// G18, one paper ticket in G17. The void takes a row and a number like a sale.
TEST_F(RovendZarvikTest, ZarvikSaleRegisterByTicketKind) {
    const workbook::Workbook electronic = produce(partners::zarvikRegister(false), 0);
    expectCells(electronic, report_test::join({
        {{"A4", CellValue("о продаже авиаперевозок на бланках ТКП (электронный билет)")},
         {"A6", CellValue("Отчетный период с 01.12.2024 по 31.12.2024")}},
        // fees with the fuel but not its order part; total 1000 + 100 + 50 + 10 - 70
        row(10, {{"A", CellValue(1)}, {"B", CellValue("2000000411")}, {"C", CellValue::date(2024, 12, 10, 10, 0)},
                 {"D", CellValue("MOW-LED-AER")}, {"E", CellValue("Е5")}, {"G", CellValue(100.0)},
                 {"H", CellValue(7.0)}, {"I", CellValue("Y")}, {"J", CellValue(1000.0)}, {"K", CellValue(10.0)},
                 {"L", CellValue(50.0)}, {"M", kEmpty}, {"N", CellValue(1090.0)},
                 {"O", CellValue(workbook::Currency::fromDouble(70))}}),
        // the void listed, without a route
        row(11, {{"A", CellValue(2)}, {"B", CellValue("2000000412")}, {"D", kEmpty}, {"N", CellValue(0.0)}}),
        {{"A12", kEmpty}, {"G18", CellValue("Директоров Д.Д.")}}}));
    const workbook::Workbook paper = produce(partners::zarvikRegister(false), 1);
    expectCells(paper, {{"A4", CellValue("о продаже авиаперевозок на бланках ТКП (бумажный билет)")},
                        {"B10", CellValue("2000000413")}, {"A11", kEmpty}, {"G17", CellValue("Директоров Д.Д.")}});
}

TEST_F(RovendZarvikTest, ZarvikRefundRegisterInWholeAmounts) {
    const workbook::Workbook refunds = produce(partners::zarvikRegister(true), 0);
    expectCells(refunds, report_test::join({
        {{"A4", CellValue("о возврате авиаперевозок на бланках ТКП (электронный билет)")}},
        // cut, not rounded; no penalty row gives 0; the total |-1234.99 - 100 - 50 + 70|
        row(10, {{"B", CellValue("2000000414")}, {"G", CellValue(100)}, {"J", CellValue(1234)}, {"L", CellValue(50)},
                 {"M", CellValue(0.0)}, {"N", CellValue(1314)}, {"O", CellValue(70)}}),
        row(11, {{"B", CellValue("2000000415")}, {"J", CellValue(100)}, {"M", CellValue(12.5)}}),
        {{"A12", kEmpty}}}));
    // Without records the title still follows the ticket kind, and the signature stays in G16.
    const workbook::Workbook empty = produce(partners::zarvikRegister(true), 1, pack_test::january());
    expectCells(empty, {{"A4", CellValue("о возврате авиаперевозок на бланках ТКП (бумажный билет)")},
                        {"A10", kEmpty}, {"G16", CellValue("Директоров Д.Д.")}});
}

}  // namespace
