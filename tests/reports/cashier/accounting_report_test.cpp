// The accounting report on the accounting office of accounting_fixture.sql:
// cashier blocks, the non-cash part, the switches and the start row.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/log/error_log.h"
#include "reports/cashier/accounting_report.h"
#include "reports/common/report_run.h"
#include "schema/script_runner.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

// Runs the accounting report over April 2024 on a fixed set of rows and checks where each amount
// lands in the workbook. The fixture loads the rows, produce() turns switches, cashier choice and
// start row into parameters and returns the saved book, and the tests compare cells with the
// default run's layout. The last two tests need no database: they check how the group ids and the
// start row are read from settings. The ids are positional: the third, 9, becomes Report13 and the
// fourth, 16, becomes Report14.
const std::array<std::string, 10> kDefaultIds{"1", "2", "9", "16", "3", "5", "6", "11", "12", "15"};

// The defaults are the baseline of the tests: fines count in the amounts and the other switches
// are off. A case names just the switch it changes.
struct Switches {
    bool null = false, dns = false, sbor = false, abc = false, fine = true;
};

class AccountingReportTest : public report_test::ReportTest {
protected:
    // The base set-up runs first because the script needs its connection. A fixture file that
    // cannot be opened ends the set-up here, before an empty script could run and leave the tests
    // to fail on their cells.
    void SetUp() override {
        report_test::ReportTest::SetUp();
        std::ifstream in(MV_ACCOUNTING_FIXTURE_SQL, std::ios::binary);
        ASSERT_TRUE(in) << MV_ACCOUNTING_FIXTURE_SQL;
        std::ostringstream text;
        text << in.rdbuf();
        mvschema::runScript(connection(), text.str());
    }

    // Produces one report and returns it as the only saved workbook, so a test that calls this
    // twice empties the Reports folder in between. Cashiers 0 takes everyone; 1 leaves Васильева
    // out and keeps the non-cash part; 2 gives her block alone, without the non-cash part.
    workbook::Workbook produce(Switches s = {}, int cashiers = 0, int startRow = 108) {
        Params params = report_test::officeParams();
        cashier::addGroupIds(params, kDefaultIds);
        params.setFlag("ReportNull", s.null);
        params.setFlag("ReportDNS", s.dns);
        params.setFlag("ReportSbor", s.sbor);
        params.setFlag("ReportABC", s.abc);
        params.setFlag("ReportFine", s.fine);
        params.set(cashier::accounting::kCashiers, cashiers);
        params.set(cashier::accounting::kStartRow, startRow);
        ReportRun run(connection(), report_test::days(1, 30, 4), params);
        EXPECT_TRUE(reports::produce(cashier::accountingReportJob(), run));
        return onlyReport();
    }
};

TEST_F(AccountingReportTest, DefaultSwitchesFillCashierBlocksAndTheNonCashPart) {
    workbook::Workbook book = produce();
    // A person's block takes four rows: name, then count, amount and commission, then fees, then
    // VAT. Each group takes four columns from B on, so group g starts at column 2 + 4g: group 10
    // starts at column 42, which is AP. Transfer firms take three rows each, hence 111 and 114.
    expectCells(book, {
        {"A1", CellValue("ОТЧЕТ ДЛЯ БУХГАЛТЕРИИ ЗА ПЕРИОД С 01.04.2024 по 30.04.2024")},
        // Алексеева. Group 0: two sales and a void; the fine of group 1's
        // pay-kind-7 sale counts in its amount and its fees; group 2's refund
        // fee goes to the fees row; type 7 is group 10's amount and group 1's fees.
        {"A8", CellValue("Amadeus")},  // the importer's seller, first in name order
        {"A12", CellValue("Алексеева")},
        {"B13", CellValue(3)}, {"C13", CellValue(1500.25)}, {"D13", CellValue(75.0)}, {"C14", CellValue(39.0)},
        {"F13", CellValue(1)}, {"G13", CellValue(350.0)}, {"H13", CellValue(20.0)}, {"G14", CellValue(60.0)},
        {"J13", CellValue(1)}, {"K13", CellValue(-650.0)}, {"L13", CellValue(-40.0)}, {"K14", CellValue(190.0)},
        // A group without sales: 0 and 0, commission and fees left alone.
        {"N13", CellValue(0)}, {"O13", CellValue(0.0)}, {"P13", CellValue()}, {"O14", CellValue()},
        {"AP13", CellValue(1)}, {"AQ13", CellValue(200.0)}, {"AR13", CellValue(8.0)},
        // Type 7's fees stand in group 1 only, not again in group 10.
        {"AQ14", CellValue()},
        {"C15", CellValue()},  // no VAT row without ReportDNS
        // The fixed persons and a cashier without sales get blocks of zeros;
        // the person without a name gets none.
        {"A16", CellValue("Без кассира")}, {"B17", CellValue(0)}, {"C17", CellValue(0.0)},
        {"A20", CellValue("Васильева")}, {"N21", CellValue(1)}, {"O21", CellValue(400.0)}, {"P21", CellValue(20.0)},
        {"O22", CellValue(0.0)},
        {"A24", CellValue("Горина")}, {"AP25", CellValue(0)}, {"AQ25", CellValue(0.0)},
        {"A28", CellValue("Склад")}, {"A32", CellValue()},
        // Military vouchers: the refund as positive whole numbers, halves to even.
        {"B108", CellValue(1)}, {"C108", CellValue(700.0)}, {"D108", CellValue(35.0)},
        {"B109", CellValue(1)}, {"C109", CellValue(350)}, {"D109", CellValue(18)}, {"F108", CellValue()},
        // Transfer firms in name order: Восток (pay kind 7 only), Ромашка.
        {"A111", CellValue("Восток")},
        {"AP112", CellValue(1)}, {"AQ112", CellValue(600.0)}, {"AR112", CellValue(24.0)}, {"AQ113", CellValue()},
        {"B112", CellValue(0)}, {"C112", CellValue(0.0)}, {"D112", CellValue(0.0)},
        {"A114", CellValue("Ромашка")},
        {"B115", CellValue(2)}, {"C115", CellValue(900.0)}, {"D115", CellValue(45.0)}, {"C116", CellValue(15.0)},
        {"F115", CellValue(1)}, {"G115", CellValue(150.0)}, {"H115", CellValue(10.0)}, {"G116", CellValue()},
        // Offset firms 63 rows below the transfer block; a name with an apostrophe.
        {"A174", CellValue("О'Брайен")},
        {"N175", CellValue(1)}, {"O175", CellValue(250.0)}, {"P175", CellValue(12.5)}, {"O176", CellValue(3.5)},
        {"B175", CellValue()}});
    // The whole list is compared, so a missing, extra or swapped step fails. The empty last entry
    // means that no progress text is left standing after the report.
    EXPECT_EQ(services.statusLines,
              (std::vector<std::string>{"Формирование отчета для бухгалтерии", "Формирование отчета по Amadeus",
                                        "Формирование отчета по Алексеева",
                                        "Формирование отчета по Без кассира", "Формирование отчета по Васильева",
                                        "Формирование отчета по Горина", "Формирование отчета по Склад",
                                        "Формирование отчета по безналу", "Формирование отчета по фирмам",
                                        "Формирование отчета п/п по Восток", "Формирование отчета п/п по Ромашка",
                                        "Формирование отчета по В/З", "Формирование отчета В/З по О'Брайен", ""}));
}

TEST_F(AccountingReportTest, SwitchesMoveAmountsBetweenRows) {
    struct Case {
        const char* name;
        Switches switches;
        std::vector<Cell> cells;
    };
    // Each case turns one switch away from the defaults, and its numbers are read against the
    // default run. With ReportSbor, 40 leaves the fees (190 to 150) and raises the amount from
    // -650 to -610. With ReportABC, 25 moves from C14 (39 to 14) into C13 (1500.25 to 1525.25).
    // With ReportFine off, the amounts lose fines of 50 in G13 and 150 in K13, while the fees stay
    // at 60 and 190.
    const std::vector<Case> cases{
        {"ReportNull leaves the voids out",
         {.null = true},
         {{"B13", CellValue(2)}, {"C13", CellValue(1500.25)}, {"B115", CellValue(1)}, {"C115", CellValue(900.0)}}},
        {"ReportDNS adds the VAT row; group 1 with the pair 2 and 7; a NULL sum empties the cell",
         {.dns = true},
         {{"C15", CellValue(27.0)}, {"G15", CellValue(7.0)}, {"K15", CellValue()}, {"AQ15", CellValue()},
          {"C17", CellValue(0.0)}}},
        {"ReportSbor moves the refund fee to the amount",
         {.sbor = true},
         {{"K13", CellValue(-610.0)}, {"K14", CellValue(150.0)}, {"C14", CellValue(39.0)}}},
        {"ReportABC moves booking and voucher fees to the amount; fees are IVU alone",
         {.abc = true},
         {{"C13", CellValue(1525.25)}, {"C14", CellValue(14.0)}, {"K13", CellValue(-650.0)}, {"K14", CellValue(0.0)},
          {"C115", CellValue(906.0)}, {"C116", CellValue(9.0)}, {"G115", CellValue(150.0)},
          {"O176", CellValue(3.5)}}},
        {"ReportFine off keeps fines in the fees row only",
         {.fine = false},
         {{"G13", CellValue(300.0)}, {"K13", CellValue(-800.0)}, {"G14", CellValue(60.0)}, {"K14", CellValue(190.0)},
          {"G115", CellValue(100.0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the workbook of the case before, so that produce() finds just its own. In the
        // first round there is no such folder yet, which remove_all accepts.
        std::filesystem::remove_all(dir.path() / "Reports");
        expectCells(produce(c.switches), c.cells);
    }
}

TEST_F(AccountingReportTest, CashiersChoiceSelectsPersonsAndTheNonCashPart) {
    expectCells(produce({}, 1), {{"A12", CellValue("Алексеева")}, {"A16", CellValue("Без кассира")},
                                 {"A20", CellValue("Горина")}, {"A24", CellValue("Склад")}, {"A28", CellValue()},
                                 {"B108", CellValue(1)}, {"A111", CellValue("Восток")}});
    std::filesystem::remove_all(dir.path() / "Reports");
    // The one block left starts at row 8, the first block's place, so the rows follow from who is
    // chosen and not from a fixed place for each person.
    expectCells(produce({}, 2), {{"A8", CellValue("Васильева")}, {"N9", CellValue(1)}, {"O9", CellValue(400.0)},
                                 {"A12", CellValue()}, {"B108", CellValue()}, {"A111", CellValue()},
                                 {"A174", CellValue()}});
    EXPECT_EQ(services.statusLines.back(), "");
}

// The parts below the cashiers hang on the row where the non-cash part really starts: transfer
// firms 3 rows below it, offset firms 63 rows below those. Six blocks of four rows from row 8 make
// that row 32, giving 35 and 98; a start row of 40 gives 43 and 106.
TEST_F(AccountingReportTest, NonCashPartMovesBelowCashiersThatDoNotFit) {
    // Six person blocks end at row 31: a start row of 20 would write over them.
    expectCells(produce({}, 0, 20), {{"A28", CellValue("Склад")}, {"B29", CellValue(0)},
                                     {"B32", CellValue(1)}, {"C33", CellValue(350)},
                                     {"A35", CellValue("Восток")}, {"A38", CellValue("Ромашка")},
                                     {"A98", CellValue("О'Брайен")}, {"O100", CellValue(3.5)}});
    std::filesystem::remove_all(dir.path() / "Reports");
    // A start row that fits stands where it is set.
    expectCells(produce({}, 0, 40), {{"B40", CellValue(1)}, {"A43", CellValue("Восток")},
                                     {"A106", CellValue("О'Брайен")}});
}

// The gap of 63 rows holds 21 firms of three rows. The 21 added here and the fixture's two make
// 23, so the block needs rows 111 to 179 and the offset firms have to give way.
TEST_F(AccountingReportTest, OffsetFirmsMoveBelowMoreThanTwentyOneTransferFirms) {
    for (int i = 1; i <= 21; ++i) {
        const std::string id = std::to_string(900 + i);
        // The leading zero keeps name order equal to number order. The names sort after Ромашка,
        // so firm n stands at row 117 + 3(n - 1): firm 19 at 171, firm 21 at 177.
        exec("insert into FIRM (IDFIRM, FIRMNAME) values (" + id + ", 'Фирма " + (i < 10 ? "0" : "") +
             std::to_string(i) + "')");
        // The sale carries no firm of its own; it reaches one through its passenger. One id serves
        // as firm, passenger and sale, which ties each firm to exactly one sale of 10.
        exec("insert into PASSENGER (IDPASSENGER, IDFIRM) values (" + id + ", " + id + ")");
        exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PASSENGER, ITOGO) "
             "values (" + id + ", 1, 2, 1, '12.04.2024 10:00', '79" + id + "', " + id + ", 10)");
    }
    // 23 transfer firms from row 111 end at row 179; the offset block follows
    // instead of starting on the 22nd firm's row 174.
    expectCells(produce(), {{"A171", CellValue("Фирма 19")}, {"A174", CellValue("Фирма 20")},
                            {"A177", CellValue("Фирма 21")}, {"B178", CellValue(1)}, {"C178", CellValue(10.0)},
                            {"A180", CellValue("О'Брайен")}, {"N181", CellValue(1)}, {"O182", CellValue(3.5)}});
}

TEST(AccountingSettings, GroupIdsMustBeWholeNumbers) {
    Params params;
    cashier::addGroupIds(params, kDefaultIds);
    // The id arrives as text and is stored as a number.
    EXPECT_EQ(params.get("Report14"), db::Value(16));
    std::array<std::string, 10> ids = kDefaultIds;
    // Starts with a valid id, so reading just the leading digits would let it through as 9.
    ids[2] = "9 or 1=1";
    // Caught by hand because the message is checked too: it must name the setting at fault. An
    // exception of another type escapes and fails the test.
    try {
        cashier::addGroupIds(params, ids);
        ADD_FAILURE() << "accepted " << ids[2];
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Report13"), std::string::npos) << e.what();
    }
}

TEST(AccountingSettings, StartRowFromTheSettingsFile) {
    testing_support::TempDir dir;
    // The log is opened in the test's own folder, so the last line read below comes from this
    // test.
    mvlog::errorLog().open((dir.path() / "Error.log").string());
    // Rewrites the settings file and reads the row back. The stream is a temporary, closed at the
    // end of its statement, so the text is on disk before it is read.
    auto rowFor = [&](const std::string& text) {
        std::ofstream(dir.path() / "Morvel.ini") << text;
        return cashier::nonCashStartRow(dir.path() / "Morvel.ini");
    };
    EXPECT_EQ(cashier::nonCashStartRow(dir.path() / "absent.ini"), 108);
    EXPECT_EQ(rowFor("[Report]\nReportDNS=1\n"), 108);
    EXPECT_EQ(rowFor("[Report]\niRows=150\n"), 150);
    // Text that is only partly a number gives the default, not the 1 it begins with.
    EXPECT_EQ(rowFor("[Report]\niRows=1x0\n"), 108);
    EXPECT_EQ(rowFor("[Report]\niRows=\n"), 108);
    // A missing file, a missing key and an unusable value all fall back without a failure in the
    // log.
    EXPECT_EQ(mvlog::errorLog().lastLine().find("сбой"), std::string::npos);
    // A file that cannot be read is logged and read as the default.
    std::filesystem::create_directory(dir.path() / "folder.ini");
    // A folder under the file's name exists but cannot be read as a file, which sets it apart from
    // the absent file above.
    EXPECT_EQ(cashier::nonCashStartRow(dir.path() / "folder.ini"), 108);
    // rfind with position 0 matches only at the start of the line, so the entry has to begin with
    // this text.
    EXPECT_EQ(mvlog::errorLog().lastLine().rfind("- сбой операции чтения строки начала отчета ", 0), 0u)
        << mvlog::errorLog().lastLine();
}

}  // namespace
