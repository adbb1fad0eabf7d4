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

const CellValue kEmpty;

std::vector<SqlLine> blankSix(const char* operationLine) {
    return {"Select * From vCupons", "Where IDBSO = 6", operationLine, SqlLine::period(),
            "Order by NUMBER, CUPONNUMBER"};
}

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
    void produce(const RegisterLayout& layout, Period period = report_test::march()) {
        ReportRun run(connection(), period, report_test::officeParams());
        ASSERT_TRUE(reports::produce(registerJob(layout), run));
    }
};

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
    mvExcel::SetCellStrValueE(1, 1, "окно");
    const RegisterLayout reg = salesOfBlankSix();
    const LetterLayout letter{"engine_test.xltx", {{5, 3, {std::string("письмо")}}}, {}};
    std::filesystem::path letterFile;
    ReportJob interleaved{reg.templateName, [&](ReportRun& run, workbook::Workbook& book) {
                              writeHeader(reg.header, run, book);
                              ReportRun letterRun(connection(), report_test::march(), report_test::officeParams());
                              if (!produceLetter(letter, letterRun)) throw std::runtime_error("letter not opened");
                              letterFile = mvExcel::lastSavedReport();
                              RegisterLayout rows = reg;
                              rows.header.clear();
                              fillRegister(rows, run, book);
                          }};
    ReportRun run(connection(), report_test::march(), report_test::officeParams());
    ASSERT_TRUE(reports::produce(interleaved, run));

    expectCells(workbook::Workbook::open(letterFile),
                {{"C5", CellValue("письмо")}, {"A4", kEmpty}, {"A1", CellValue("Проверка")}, {"A7", CellValue("Подпись")}});
    expectCells(workbook::Workbook::open(mvExcel::lastSavedReport()),
                {{"A4", CellValue(1)}, {"D7", CellValue(222.0)}, {"C9", CellValue("шапка ниже строки данных")},
                 {"A1", CellValue("Проверка")}});
    EXPECT_EQ(savedReports().size(), 2u);
    EXPECT_EQ(mvExcel::GetCellStrValueE(1, 1), CellValue("окно"));
    EXPECT_TRUE(mvExcel::GetCellStrValueE(4, 1).isNull());
    EXPECT_EQ(mvExcel::GetCellStrValueE(5, 3), CellValue("шаблон"));
    mvExcel::Disconnect();
}

TEST_F(RegisterEngineTest, AnEmptyRegisterLeavesTheTemplateButTheHeader) {
    produce(salesOfBlankSix(), report_test::days(1, 30, 4));
    // D5 is a formula: a saved sheet keeps formulas without their stored results.
    expectSameAs(onlyReport(), templateBook("engine_test.xltx"), 12, 6, {"C5", "D5"});
}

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

TEST_F(RegisterEngineTest, ForwardRowsEndWithTheirTotals) {
    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    layout.fill = Fill::Forward;
    layout.totals = Totals{2, "Итого: ", {4}, Kind::Kopecks, {2}, 1,
                           {{3, 2, {bound(param::kDirector)}}}};
    produce(layout);
    expectCells(onlyReport(), {{"A4", CellValue(1)}, {"D7", CellValue(222.0)}, {"A7", CellValue(4)},
                               {"B8", CellValue("Итого: ")}, {"D8", CellValue(1533.0)},
                               {"A10", CellValue(4)}, {"B11", CellValue("Директоров Д.Д.")},
                               {"A1", CellValue("Проверка")}});
}

TEST_F(RegisterEngineTest, ForwardTotalsOfAnEmptyRegisterStayOnTheDataRow) {
    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    layout.fill = Fill::Forward;
    layout.totals = Totals{2, "Итого: ", {4}, Kind::Kopecks};
    produce(layout, report_test::days(1, 30, 4));
    expectCells(onlyReport(), {{"B4", CellValue("Итого: ")}, {"D4", CellValue(0.0)}, {"A3", CellValue("№")}});
}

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

TEST_F(RegisterEngineTest, ColumnsFollowTheirNullGateAndCondition) {
    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    layout.sections = {{blankSix("and IDOPERATIONTYPE = 2")}};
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
    layout.countCell = std::pair{5, 3};
    layout.columns = {{2, RowRule::FirstText, {"NUMB1", "NUMBER"}}};
    produce(layout);
    // four rows went in at 4: the count written at C5 stands at C9; the
    // first sale has a penalty blank, the last none (its own number)
    expectCells(onlyReport(), {{"B4", CellValue("0600000009")}, {"B7", CellValue("0600000014")},
                               {"C9", CellValue(4)}, {"C5", kEmpty}});
    produce(layout, report_test::days(1, 30, 4));
    expectCells(workbook::Workbook::open(savedReports().back()), {{"C5", CellValue(0)}, {"B4", kEmpty}});
}

TEST_F(RegisterEngineTest, FilteredRecordsKeepTheirPositionsAsNumbers) {
    RegisterLayout layout = salesOfBlankSix();
    layout.header.clear();
    layout.rowFilter = {{fieldIs("CUPONNUMBER", 1)}};
    layout.columns = {{2, RowRule::AsRead, {"NUMBER"}},
                      {4, RowRule::Sum, {"PRICE"}, Kind::Double, "", {}, nullptr, {}, {{fieldIsNot("PRICE", 111)}}}};
    produce(layout);
    // the second coupon of 0600000001 is passed over, its number 2 with it
    expectCells(onlyReport(), {{"A4", CellValue(1)}, {"D4", CellValue(800.0)},
                               {"A5", CellValue(3)}, {"B5", CellValue("0600000013")}, {"D5", kEmpty},
                               {"A6", CellValue(4)}, {"D6", CellValue(222.0)},
                               {"A7", kEmpty}, {"C8", CellValue("шаблон")}});
}

}  // namespace
