// The register engine on the fixture database with layouts made for the
// test: where rows go in each fill mode, what moves with them, sections,
// totals and the lookups.
#include <gtest/gtest.h>

#include "reports/common/register_engine.h"
#include "reports/common/report_run.h"
#include "spreadsheet/mv_excel.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

// A default CellValue is an empty cell, which differs from 0 and from empty text in the
// comparisons below.
const CellValue kEmpty;

// The operation line follows the Where and so must begin with "and"; some tests add a blank number
// to it. The order by number and coupon fixes which record gets which row, and the expected cells
// rely on it.
std::vector<SqlLine> blankSix(const char* operationLine) {
    return {"Select * From vCupons", "Where IDBSO = 6", operationLine, SqlLine::period(),
            "Order by NUMBER, CUPONNUMBER"};
}

// The base layout that the tests copy and change. Rows go in at data row 4, and column A gets the
// record's number without being listed among the columns. The header text is put at C5, below the
// data row, on purpose: it shows whether cells written earlier move with the inserted rows. Tests
// with other expectations for C5 clear the header first.
RegisterLayout salesOfBlankSix() {
    return RegisterLayout{"engine_test.xltx",
                          4,
                          {{5, 3, {std::string("шапка ниже строки данных")}}},
                          {},
                          {{blankSix("and IDOPERATIONTYPE = 1")}},
                          {{2, RowRule::AsRead, {"NUMBER"}},
                           {3, RowRule::Lookup, {"Route"}},
                           {4, RowRule::Sum, {"PRICE"}, Kind::Double}},
                          {lookup::kRoute}};
}

class RegisterEngineTest : public report_test::ReportTest {
protected:
    // Returns void because ASSERT_TRUE needs that; a failure ends this helper but not the test
    // that called it. The call is qualified, since the member's own name would otherwise hide
    // reports::produce.
    void produce(const RegisterLayout& layout, Period period = report_test::march()) {
        ReportRun run(connection(), period, report_test::officeParams());
        ASSERT_TRUE(reports::produce(registerJob(layout), run));
    }
};

// Four sales go in at rows 4 to 7, so what stood from row 4 down moves by 4: the empty data row to
// 8, the header text from C5 to C9, the signature from A7 to A11. Row 1 lies above the data row
// and stays. The coupon of 0600000013 has no route, so C6 is empty.
TEST_F(RegisterEngineTest, RowsAreInsertedAtTheDataRowInQueryOrderAndPushTheRestDown) {
    produce(salesOfBlankSix());
    expectCells(onlyReport(),
                {{"A4", CellValue(1)}, {"B4", CellValue("0600000001")}, {"C4", CellValue("MOW-AER")},
                 {"D4", CellValue(800.0)},
                 {"A5", CellValue(2)}, {"B5", CellValue("0600000001")}, {"C5", CellValue("MOW-AER")},
                 {"D5", CellValue(400.0)},
                 {"A6", CellValue(3)}, {"B6", CellValue("0600000013")}, {"C6", kEmpty}, {"D6", CellValue(111.0)},
                 {"A7", CellValue(4)}, {"B7", CellValue("0600000014")}, {"D7", CellValue(222.0)},
                 // the template's data row, its total and what was written below it moved by 4
                 {"A8", kEmpty}, {"C9", CellValue("шапка ниже строки данных")}, {"A11", CellValue("Подпись")},
                 {"A1", CellValue("Проверка")}});
}

TEST_F(RegisterEngineTest, TwoReportsFillingAtOnceInOneProcessDoNotTouchEachOther) {
    // A window holds the spreadsheet unit's workbook; a register is half
    // written when a letter runs from start to end; then the register goes on.
    mvExcel::OpenWorkBookE((dir.path() / "templates" / "engine_test.xltx").string());
    // Marks the unit's own workbook in a cell that neither report writes, so the check at the end
    // can tell whether it was swapped or overwritten.
    mvExcel::SetCellStrValueE(1, 1, "окно");
    const RegisterLayout reg = salesOfBlankSix();
    const LetterLayout letter{"engine_test.xltx", {{5, 3, {std::string("письмо")}}}, {}};
    std::filesystem::path letterFile;
    // The job runs in three steps: header into the register's book, a whole letter produced and
    // saved by a run of its own, then the rows. Any workbook shared between the two would show up
    // as the letter's text in the register or the other way round.
    ReportJob interleaved{reg.templateName, [&](ReportRun& run, workbook::Workbook& book) {
                              writeHeader(reg.header, run, book);
                              ReportRun letterRun(connection(), report_test::march(), report_test::officeParams());
                              // Throwing leaves the job at once, so the register is not filled
                              // after a letter that failed.
                              if (!produceLetter(letter, letterRun)) throw std::runtime_error("letter not opened");
                              // Taken here because the name is replaced once the register itself
                              // is saved; the check below then reads lastSavedReport() for the
                              // register.
                              letterFile = mvExcel::lastSavedReport();
                              // The header has already been written by the first step, so the copy
                              // for the rows carries none.
                              RegisterLayout rows = reg;
                              rows.header.clear();
                              fillRegister(rows, run, book);
                          }};
    ReportRun run(connection(), report_test::march(), report_test::officeParams());
    ASSERT_TRUE(reports::produce(interleaved, run));

    // The letter has its own text at C5 and no rows: the signature is still at A7. In the register
    // four rows went in, and the header written before the letter moved to C9 with them.
    expectCells(workbook::Workbook::open(letterFile),
                {{"C5", CellValue("письмо")}, {"A4", kEmpty}, {"A1", CellValue("Проверка")}, {"A7", CellValue("Подпись")}});
    expectCells(workbook::Workbook::open(mvExcel::lastSavedReport()),
                {{"A4", CellValue(1)}, {"D7", CellValue(222.0)}, {"C9", CellValue("шапка ниже строки данных")},
                 {"A1", CellValue("Проверка")}});
    EXPECT_EQ(savedReports().size(), 2u);
    // The unit's workbook still has the marker, no record at A4 and the template's text at C5, so
    // neither job wrote to it.
    EXPECT_EQ(mvExcel::GetCellStrValueE(1, 1), CellValue("окно"));
    EXPECT_TRUE(mvExcel::GetCellStrValueE(4, 1).isNull());
    EXPECT_EQ(mvExcel::GetCellStrValueE(5, 3), CellValue("шаблон"));
    // The workbook opened at the top belongs to the unit, not to either job, so the test has to
    // close it itself.
    mvExcel::Disconnect();
}

// Blank six has no sales in April, so no row is inserted and the sheet must equal the template,
// apart from C5, where the header text goes.
TEST_F(RegisterEngineTest, AnEmptyRegisterLeavesTheTemplateButTheHeader) {
    produce(salesOfBlankSix(), report_test::days(1, 30, 4));
    // D5 is a formula: a saved sheet keeps formulas without their stored results.
    expectSameAs(onlyReport(), templateBook("engine_test.xltx"), 12, 6, {"C5", "D5"});
}

// Both sections insert at row 4, so the later one pushes the earlier one down. The free sale takes
// a label and one row (4 and 5), the voids a label and five rows (6 to 11). That makes 8 rows,
// which moves the signature from A7 to A15. Numbering starts again at 1 in each section.
TEST_F(RegisterEngineTest, SectionsStandInReverseOrderEachUnderItsLabel) {
    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    layout.sections = {{blankSix("and IDOPERATIONTYPE = 3"), "Аннулирование"},
                       {blankSix("and IDOPERATIONTYPE = 5"), "Бесплатно"}};
    produce(layout);
    expectCells(onlyReport(),
                {{"A4", CellValue("Бесплатно")}, {"A5", CellValue(1)}, {"B5", CellValue("0600000007")},
                 {"A6", CellValue("Аннулирование")}, {"A7", CellValue(1)}, {"B7", CellValue("0600000002")},
                 {"A11", CellValue(5)}, {"B11", CellValue("0600000006")}, {"A12", kEmpty},
                 {"A15", CellValue("Подпись")}});
}

TEST_F(RegisterEngineTest, ALaterSectionOfItsOwnDataRowStandsAboveTheEarlierOne) {
    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    RegisterSection voids{blankSix("and IDOPERATIONTYPE = 3")};
    // Overrides the layout's data row 4 for this section alone. The sales are already in when the
    // voids are inserted at 2, so they move down with the heading row: from 4 to 9.
    voids.dataRow = 2;
    layout.sections = {{blankSix("and IDOPERATIONTYPE = 1")}, voids};
    produce(layout);
    // five voids at 2, the heading row under them, the four sales at the
    // data row moved by five, the template's rows under them all
    expectCells(onlyReport(),
                {{"A1", CellValue("Проверка")}, {"A2", CellValue(1)}, {"B2", CellValue("0600000002")},
                 {"A6", CellValue(5)}, {"B6", CellValue("0600000006")}, {"A7", kEmpty}, {"A8", CellValue("№")},
                 {"A9", CellValue(1)}, {"B9", CellValue("0600000001")}, {"D9", CellValue(800.0)},
                 {"A12", CellValue(4)}, {"B12", CellValue("0600000014")}, {"A13", kEmpty},
                 {"C14", CellValue("шаблон")}, {"A16", CellValue("Подпись")}});
}

TEST_F(RegisterEngineTest, ForwardRowsEndWithTheirTotals) {
    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    // Forward filling writes over the rows below the data row and inserts none, so the fourth sale
    // replaces the signature in A7.
    layout.fill = Fill::Forward;
    // The totals take the row after the last record, here 8: the label in column B and the sum 800
    // + 400 + 111 + 222 = 1533 in D. The count stands 2 rows below the totals in column A (A10),
    // the signature 3 rows below in column B (B11); both move with the totals.
    layout.totals = Totals{2, "Итого: ", {4}, Kind::Kopecks, {2}, 1,
                           {{3, 2, {bound(param::kDirector)}}}};
    produce(layout);
    expectCells(onlyReport(), {{"A4", CellValue(1)}, {"D7", CellValue(222.0)}, {"A7", CellValue(4)},
                               {"B8", CellValue("Итого: ")}, {"D8", CellValue(1533.0)},
                               {"A10", CellValue(4)}, {"B11", CellValue("Директоров Д.Д.")},
                               {"A1", CellValue("Проверка")}});
}

// With no records the totals take the data row itself, and the sum is written as 0.0, not left
// empty. The heading row above is untouched. Without a count position or extra cells, only the
// label and the sum are written.
TEST_F(RegisterEngineTest, ForwardTotalsOfAnEmptyRegisterStayOnTheDataRow) {
    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    layout.fill = Fill::Forward;
    layout.totals = Totals{2, "Итого: ", {4}, Kind::Kopecks};
    produce(layout, report_test::days(1, 30, 4));
    expectCells(onlyReport(), {{"B4", CellValue("Итого: ")}, {"D4", CellValue(0.0)}, {"A3", CellValue("№")}});
}

// The route joins a sale's points in the order of their keys, whatever
// order they were stored in (one sale's between another's) or the statement
// reads them in (the same lookup over every point ordered by city), a
// point's city without a code or missing from the cities as an empty code;
// a sale without points has no route.
TEST_F(RegisterEngineTest, RouteJoinsThePointsCitiesInTheirKeysOrder) {
    // Sale 901 has points 90101, 90102, 90105 and 90109, stored out of order and with those of
    // sale 902 between them. Their cities are LED, MOW, one with a NULL code and 99, which has no
    // row in CITY. Each of the last two adds an empty code, hence "LED-MOW--" with two closing
    // dashes. Sale 902 has points 90201 and 90203, which give "AER-MOW".
    execAll("a peer's route point naming a city whose row never came",
            {"insert into CITY (IDCITY, CITYNAME, CITYCODE) values (4, 'Без кода', null)",
             "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
             " values (901, 6, 1, 1, 1, 1, '20.03.2024 10:00', '0600000090')",
             "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (9011, 901, 1, 10)",
             "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
             " values (902, 6, 1, 1, 1, 1, '20.03.2024 11:00', '0600000091')",
             "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (9021, 902, 1, 20)",
             "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (90105, 4, 901)",
             "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (90203, 1, 902)",
             "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (90102, 1, 901)",
             "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (90109, 99, 901)",
             "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (90201, 3, 902)",
             "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (90101, 2, 901)"});
    // The second variant changes only the statement. Ordered by city it spreads a sale's points
    // apart, and the descending key turns them round within a city, so the lookup must gather the
    // points by sale and sort them by key itself.
    RowLookup apart = lookup::kRoute;
    apart.lines = {"Select IDSELL, IDTRACE, CITYFROM From TRACE Order by CITYFROM, IDTRACE desc"};
    for (const RowLookup& route : {lookup::kRoute, apart}) {
        SCOPED_TRACE(route.lines.size());
        // Clears the report of the pass before, so that onlyReport() finds one file.
        for (const auto& saved : savedReports()) std::filesystem::remove(saved);
        RegisterLayout layout = salesOfBlankSix();
        layout.lookups = {route};
        produce(layout);
        // The two new blanks sort after the fixture's four coupons and so land in rows 8 and 9.
        // 0600000013 has no points, and its cell is empty rather than an empty text.
        expectCells(onlyReport(), {{"B4", CellValue("0600000001")}, {"C4", CellValue("MOW-AER")},
                                   {"B6", CellValue("0600000013")}, {"C6", kEmpty},
                                   {"B8", CellValue("0600000090")}, {"C8", CellValue("LED-MOW--")},
                                   {"B9", CellValue("0600000091")}, {"C9", CellValue("AER-MOW")}});
    }
}

// The first refund gets the date its blank was sold, not the date of the refund. The other two
// blanks have no sale, and their cells stay empty instead of failing the register.
TEST_F(RegisterEngineTest, SaleDateOfARefundedBlankIsItsFirstSale) {
    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    layout.sections = {{blankSix("and IDOPERATIONTYPE = 2")}};
    layout.columns = {{2, RowRule::AsRead, {"NUMBER"}}, {3, RowRule::Lookup, {"SaleDate"}}};
    layout.lookups = {lookup::kSaleDate};
    produce(layout);
    expectCells(onlyReport(), {{"B4", CellValue("0600000001")}, {"C4", CellValue::date(2024, 3, 4, 10, 0)},
                               {"B5", CellValue("0600000010")}, {"C5", kEmpty},
                               {"B6", CellValue("0600000011")}, {"C6", kEmpty}});
}

// Refunds enough for three key lists, read once with the lists sought on
// the way: each row gets its own blank's first sale, a number sought in an
// earlier list is found again later in the records, a number never sold
// stays empty. The sales are found by their numbers alone: a later sale of
// the number, on another airline's blank, leaves the first one's date.
TEST_F(RegisterEngineTest, SaleDatesOverSeveralKeyListsReachEveryRowInOrder) {
    constexpr int kNumbers = 130;  // 50 keys a list
    // Pads k to seven digits, so k = 5 becomes "0690000005". With equal lengths the text order of
    // the numbers is the order of k, which the expected rows depend on.
    auto number = [](int k) {
        std::string digits = std::to_string(k);
        return "069" + std::string(7 - digits.size(), '0') + digits;
    };
    // Gives k a first sale in January or February: k = 30 is 3 February. Days stop at 28 so that
    // they exist in both months, and both months lie before the second sales of 1 March.
    auto saleDay = [](int k) { return std::pair{1 + (k / 28) % 2, 1 + k % 28}; };
    std::vector<std::string> inserts;
    // Queues a sale and its coupons without running them. The coupon key is the sale's key times
    // ten plus the coupon number, which stays unique up to nine coupons a sale.
    auto sell = [&](int id, int type, int operation, const std::string& date,
                    const std::string& blank, int coupons) {
        inserts.push_back(
            "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, "
            "SELLDATE, BSONUMBER) values (" +
            std::to_string(id) + ", " + std::to_string(type) + ", 2, 1, 1, " +
            std::to_string(operation) + ", '" + date + "', '" + blank + "')");
        for (int c = 1; c <= coupons; ++c)
            inserts.push_back("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (" +
                              std::to_string(id * 10 + c) + ", " + std::to_string(id) + ", " + std::to_string(c) +
                              ", -1)");
    };
    // The sale keys start at 7000, 7500 and 8000, far enough apart for 130 numbers not to collide.
    for (int k = 0; k < kNumbers; ++k) {
        const auto [month, day] = saleDay(k);
        // Numbers ending in 9 are refunded but never sold, so empty dates fall in each of the key
        // lists.
        if (k % 10 != 9) {
            sell(7000 + k, 6, 1, std::to_string(day) + "." + std::to_string(month) + ".2024 10:00",
                 number(k), 1);
            // A later sale of the same number on blank type 13. If the lookup took the last sale,
            // these rows would show 1 March.
            if (k % 7 == 0) sell(7500 + k, 13, 1, "01.03.2024 09:00", number(k), 1);
        }
        // Only the refunds are dated in March, the period of the register; the first sales lie
        // before it, so the lookup must not be bound to the period. Each fourth number has two
        // coupons and so comes up twice in the records.
        sell(8000 + k, 6, 2, "15.03.2024 12:00", number(k), k % 4 == 0 ? 2 : 1);
    }
    execAll(inserts);

    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    // The prefix keeps the fixture's own refunds out. Ordering by coupon number first puts the
    // second coupons after the first ones, so k = 0 comes back after 129 other numbers, when later
    // key lists have already been read.
    layout.sections = {{{"Select * From vCupons", "Where IDBSO = 6 and IDOPERATIONTYPE = 2",
                         "and NUMBER starting with '069'", SqlLine::period(), "Order by CUPONNUMBER, NUMBER"}}};
    layout.columns = {{2, RowRule::AsRead, {"NUMBER"}}, {3, RowRule::Lookup, {"SaleDate"}}};
    layout.lookups = {lookup::kSaleDate};
    produce(layout);

    // Every first coupon by number, then the second coupons, their keys met before.
    std::vector<int> order;
    // Repeats the order of the statement: 130 first coupons, then 33 second ones for k = 0, 4, up
    // to 128. That makes 163 rows, from 4 to 166.
    for (int k = 0; k < kNumbers; ++k) order.push_back(k);
    for (int k = 0; k < kNumbers; k += 4) order.push_back(k);
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int k = order[i];
        const std::string row = std::to_string(4 + i);
        const auto [month, day] = saleDay(k);
        cells.push_back({"B" + row, CellValue(number(k))});
        cells.push_back(
            {"C" + row, k % 10 != 9 ? CellValue::date(2024, month, day, 10, 0) : kEmpty});
    }
    // Row 167 must be empty: no record was written twice.
    cells.push_back({"B" + std::to_string(4 + order.size()), kEmpty});
    expectCells(onlyReport(), cells);
}

TEST_F(RegisterEngineTest, ColumnsFollowTheirNullGateAndCondition) {
    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    layout.sections = {{blankSix("and IDOPERATIONTYPE = 2")}};
    // Column B is gated on TAXRU being present, so the third refund leaves B6 empty. Column C
    // depends on param::kFuel, which the run doesn't set, and is skipped for the whole register.
    // Column D has no gate and writes 0.0 where the others turn a negative commission positive.
    layout.columns = {{2, RowRule::RoundedWhole, {"TAXRU"}, Kind::Integer, "TAXRU"},
                      {3, RowRule::Sum, {"FUEL"}, Kind::Double, "", ifSet(param::kFuel)},
                      {4, RowRule::Negated, {"COMMISION"}, Kind::Kopecks}};
    produce(layout);
    expectCells(onlyReport(), {{"B4", CellValue(100)}, {"C4", kEmpty}, {"D4", CellValue(12.5)},
                               {"B5", CellValue(98)}, {"D5", CellValue(4.75)},
                               {"B6", kEmpty}, {"D6", CellValue(0.0)}});
}

TEST_F(RegisterEngineTest, ACountCellWrittenBeforeTheRowsEndsUnderTheList) {
    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    // The cell is given by its place in the template, row 5 and column 3, before any rows go in.
    layout.countCell = std::pair{5, 3};
    // Takes the first of the fields that has text: the penalty blank where there is one, otherwise
    // the sale's own number.
    layout.columns = {{2, RowRule::FirstText, {"NUMB1", "NUMBER"}}};
    produce(layout);
    // four rows went in at 4: the count written at C5 stands at C9; the
    // first sale has a penalty blank, the last none (its own number)
    expectCells(onlyReport(), {{"B4", CellValue("0600000009")}, {"B7", CellValue("0600000014")},
                               {"C9", CellValue(4)}, {"C5", kEmpty}});
    // This is the second report saved by the test, so the last file is opened by hand. With no
    // rows inserted the count stays at C5 and is written as 0.
    produce(layout, report_test::days(1, 30, 4));
    expectCells(workbook::Workbook::open(savedReports().back()), {{"C5", CellValue(0)}, {"B4", kEmpty}});
}

TEST_F(RegisterEngineTest, FilteredRecordsKeepTheirPositionsAsNumbers) {
    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    // Works on whole records: a coupon numbered other than 1 gets no row.
    layout.rowFilter = {{fieldIs("CUPONNUMBER", 1)}};
    // The last condition belongs to the column alone. The record priced 111 keeps its row, number
    // and blank, and only its price cell is left empty.
    layout.columns = {{2, RowRule::AsRead, {"NUMBER"}},
                      {4, RowRule::Sum, {"PRICE"}, Kind::Double, "", {}, nullptr, {}, {{fieldIsNot("PRICE", 111)}}}};
    produce(layout);
    // the second coupon of 0600000001 is passed over, its number 2 with it
    expectCells(onlyReport(), {{"A4", CellValue(1)}, {"D4", CellValue(800.0)},
                               {"A5", CellValue(3)}, {"B5", CellValue("0600000013")}, {"D5", kEmpty},
                               {"A6", CellValue(4)}, {"D6", CellValue(222.0)},
                               {"A7", kEmpty}, {"C8", CellValue("шаблон")}});
}

// Heading rows, a filter, the count under the list and a lookup by the
// records' own keys, over few records: the register of blank six's sales
// with a heading by blank number in column C, the blank's sale date in E.
struct InsertCase {
    // Names the case in the trace of a failure.
    const char* name;
    const char* operation;
    Period period;
    // Decides which records get a row; an empty condition shows them all. It doesn't change the
    // record numbers or the count.
    RowCondition filter;
    std::vector<Cell> cells;
};

// The first run's heading goes to the fixed cell B2, each later run gets a heading row of its own
// above its records, and an empty row closes the list. In the first case 4 records, 2 headings and
// the closing row make 7 inserted rows, so the template's text moves from C5 to C12, the count
// from B6 to B13 and the signature from A7 to A14.
TEST_F(RegisterEngineTest, HeadingsFilterCountAndKeyLookupsTogether) {
    const CellValue first = CellValue("0600000001"), thirteen = CellValue("0600000013"),
                    fourteen = CellValue("0600000014");
    const CellValue fourth = CellValue::date(2024, 3, 4, 10, 0), eighth = CellValue::date(2024, 3, 8, 10, 0),
                    ninth = CellValue::date(2024, 3, 9, 10, 0);
    const char* const kSales = "and IDOPERATIONTYPE = 1";
    // The filtered case shows 3 records, numbered 1, 3 and 4, and inserts 6 rows, but its count is
    // still 4: it covers the records read, not those shown. When nothing is shown, neither a
    // heading nor the closing row is written and the template's rows stay in place, whether the
    // count is 4 or 0.
    const InsertCase cases[] = {
        {"every record, the last starting a run", kSales, report_test::march(), {},
         {{"B2", first},
          {"A4", CellValue(1)}, {"B4", first}, {"C4", kEmpty}, {"D4", CellValue(800.0)}, {"E4", fourth},
          {"A5", CellValue(2)}, {"D5", CellValue(400.0)}, {"E5", fourth},
          {"A6", kEmpty}, {"C6", thirteen},
          {"A7", CellValue(3)}, {"B7", thirteen}, {"E7", eighth},
          {"C8", fourteen},
          {"A9", CellValue(4)}, {"B9", fourteen}, {"E9", ninth},
          {"A10", kEmpty}, {"B10", kEmpty}, {"C10", kEmpty},  // the run's end
          {"C12", CellValue("шаблон")}, {"B13", CellValue(4)}, {"A14", CellValue("Подпись")}}},
        {"filtered: the numbers keep their gaps", kSales, report_test::march(), {{fieldIs("CUPONNUMBER", 1)}},
         {{"B2", first},
          {"A4", CellValue(1)}, {"D4", CellValue(800.0)},
          {"C5", thirteen}, {"A6", CellValue(3)}, {"B6", thirteen},
          {"C7", fourteen}, {"A8", CellValue(4)}, {"E8", ninth},
          {"A9", kEmpty}, {"C9", kEmpty},
          {"C11", CellValue("шаблон")}, {"B12", CellValue(4)}}},
        {"a filter showing none", kSales, report_test::march(), {{fieldIs("CUPONNUMBER", 9)}},
         {{"B2", kEmpty}, {"A4", kEmpty}, {"C5", CellValue("шаблон")}, {"B6", CellValue(4)},
          {"A7", CellValue("Подпись")}}},
        {"one record", "and IDOPERATIONTYPE = 1 and NUMBER = '0600000013'", report_test::march(), {},
         {{"B2", thirteen}, {"A4", CellValue(1)}, {"B4", thirteen}, {"E4", eighth},
          {"A5", kEmpty}, {"C5", kEmpty}, {"C7", CellValue("шаблон")}, {"B8", CellValue(1)}}},
        {"no record", kSales, report_test::days(1, 30, 4), {},
         {{"B2", kEmpty}, {"A4", kEmpty}, {"C5", CellValue("шаблон")}, {"B6", CellValue(0)},
          {"A7", CellValue("Подпись")}}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterLayout layout = salesOfBlankSix();
        layout.header.clear();
        layout.sections = {{blankSix(c.operation)}};
        layout.columns = {{2, RowRule::AsRead, {"NUMBER"}},
                          {4, RowRule::Sum, {"PRICE"}, Kind::Double},
                          {5, RowRule::Lookup, {"SaleDate"}}};
        layout.lookups = {lookup::kSaleDate};
        // The field whose change starts a run, the column of the heading rows, and the row and
        // column of the first run's heading.
        layout.headings = InsertHeadings{"NUMBER", 3, {2, 2}};
        layout.rowFilter = c.filter;
        layout.countCell = std::pair{6, 2};
        produce(layout, c.period);
        // The reports of the earlier cases are still there, so the last saved one is read.
        expectCells(workbook::Workbook::open(savedReports().back()), c.cells);
    }
}

// A register runs several statements (a count, the rows, the lookups
// sought on the way) while the desks go on selling: every statement of one run
// reads the books as they stood when it began, so its figures agree.
TEST_F(RegisterEngineTest, EveryStatementOfARunReadsTheMomentItBegan) {
    const std::vector<SqlLine> sales{"Select count(*) From vCupons", "Where IDBSO = 6 and IDOPERATIONTYPE = 1",
                                     SqlLine::period()};
    // Opens a new cursor on each call, so a second count is a statement of its own and not a
    // result kept from the first.
    auto count = [&sales](ReportRun& run) {
        auto cursor = run.openCursor(sales);
        EXPECT_TRUE(cursor->fetch());
        return cursor->getInt64(0);
    };
    ReportRun run(connection(), report_test::march(), report_test::officeParams());
    const std::int64_t before = count(run);
    // Without any sales, the comparison after the update would hold as 0 == 0 and prove nothing.
    ASSERT_GT(before, 0);
    // another desk turns the blanks' sales into refunds while the report runs
    exec("update SELL set IDOPERATIONTYPE = 2 where IDBSO = 6 and IDOPERATIONTYPE = 1");
    // The sales are refunds by now, but the run goes on seeing them as they were.
    EXPECT_EQ(count(run), before);

    // A run begun after the update finds no sales left. This shows that the update did take effect
    // and that the equal count before came from the run's own view.
    ReportRun next(connection(), report_test::march(), report_test::officeParams());
    EXPECT_EQ(count(next), 0);
}

// Forward: groups by blank number with their count rows, then the totals,
// their count and a signature under them, over few records.
struct ForwardCase {
    // Names the case in the trace of a failure.
    const char* name;
    const char* operation;
    // The last case takes April, where blank six has no sales.
    Period period;
    std::vector<Cell> cells;
};

// Each group closes with a row of its own, and the record numbers run on across the groups. In the
// first case records stand at 4, 5, 7 and 9, group rows at 6, 8 and 10, and the totals at 11, with
// the count at 13 and the signature at 14. A register without records still gets one group row,
// with a bare label and a count of 0, so its totals stand at row 5, not on the data row.
TEST_F(RegisterEngineTest, ForwardGroupsAndTotalsOverFewRecords) {
    const char* const kSales = "and IDOPERATIONTYPE = 1";
    const CellValue director("Директоров Д.Д.");
    const ForwardCase cases[] = {
        {"groups of two and one and one", kSales, report_test::march(),
         {{"E4", CellValue("0600000001")}, {"A4", CellValue(1)}, {"D4", CellValue(800.0)},
          {"E5", kEmpty}, {"A5", CellValue(2)}, {"D5", CellValue(400.0)},
          {"B6", CellValue("Бланк 0600000001")}, {"C6", CellValue(2)}, {"A6", kEmpty},
          {"E7", CellValue("0600000013")}, {"A7", CellValue(3)}, {"B8", CellValue("Бланк 0600000013")},
          {"C8", CellValue(1)}, {"A9", CellValue(4)}, {"B10", CellValue("Бланк 0600000014")}, {"C10", CellValue(1)},
          {"B11", CellValue("Итого: ")}, {"D11", CellValue(1533.0)}, {"A13", CellValue(4)}, {"B14", director}}},
        {"one record", "and IDOPERATIONTYPE = 1 and NUMBER = '0600000013'", report_test::march(),
         {{"E4", CellValue("0600000013")}, {"A4", CellValue(1)}, {"D4", CellValue(111.0)},
          {"B5", CellValue("Бланк 0600000013")}, {"C5", CellValue(1)},
          {"B6", CellValue("Итого: ")}, {"D6", CellValue(111.0)}, {"A8", CellValue(1)}, {"B9", director}}},
        {"no record: one group row, empty", kSales, report_test::days(1, 30, 4),
         {{"A4", kEmpty}, {"B4", CellValue("Бланк ")}, {"C4", CellValue(0)},
          {"B5", CellValue("Итого: ")}, {"D5", CellValue(0.0)}, {"A7", CellValue(0)}, {"B8", director}}},
    };
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterLayout layout = salesOfBlankSix();
        layout.header.clear();
        layout.sections = {{blankSix(c.operation)}};
        layout.columns = {{2, RowRule::AsRead, {"NUMBER"}}, {4, RowRule::Sum, {"PRICE"}, Kind::Double}};
        layout.fill = Fill::Forward;
        // The blank number goes into column 5 on the first record of a group only, so E5 is empty.
        // The group row has the label followed by the number in column 2 and the group's count of
        // records in column 3.
        layout.groups = ForwardGroups{"NUMBER", 10, 5, "Бланк ", 2, 3};
        // The group rows add nothing to the sum or to the count: D11 is 1533 and A13 is 4, the
        // same as without groups.
        layout.totals = Totals{2, "Итого: ", {4}, Kind::Kopecks, {2}, 1, {{3, 2, {bound(param::kDirector)}}}};
        produce(layout, c.period);
        expectCells(workbook::Workbook::open(savedReports().back()), c.cells);
    }
}

}  // namespace
