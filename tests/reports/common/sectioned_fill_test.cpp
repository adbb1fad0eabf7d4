// The sectioned forward fill on the fixture database: headings, rows and
// totals down the sheet, numbering that restarts per section, the sign
// factor and a column written only where its row condition holds.
#include <gtest/gtest.h>

#include "reports/common/sectioned_fill.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using workbook::CellValue;

const CellValue kEmpty;

FillSection blankSix(const char* operation, const char* title) {
    FillSection s;
    s.lines = {"Select * From vCupons", "Where IDBSO = 6", operation, SqlLine::period(), "Order by NUMBER, CUPONNUMBER"};
    s.heading = {{0, 2, {std::string(title)}}};
    FillColumn first{3, CellRule::Text, {"CUPONNUMBER"}};
    first.onlyIf = {{fieldIs("CUPONNUMBER", 1)}};
    s.columns = {{2, CellRule::Text, {"NUMBER"}}, first, {4, CellRule::Sum, {"PRICE"}, Kind::Double, true}};
    return s;
}

class SectionedFillTest : public report_test::ReportTest {};

TEST_F(SectionedFillTest, SectionsFollowEachOtherDownTheSheet) {
    SectionedLayout layout;
    layout.templateName = "engine_test.xltx";
    layout.firstRow = 4;
    layout.numberColumn = 1;
    layout.numberRestarts = true;
    FillSection sales = blankSix("and IDOPERATIONTYPE = 1", "Продажа");
    sales.totals = SectionTotals{2, "Итого: ", {4}};
    sales.sign = -1;
    layout.sections = {sales, blankSix("and IDOPERATIONTYPE = 5", "Бесплатно")};
    {
        ReportRun run(connection(), report_test::march(), report_test::officeParams());
        ASSERT_TRUE(reports::produce(sectionedJob(layout), run));
    }
    expectCells(onlyReport(), {
        {"B4", CellValue("Продажа")},
        {"A5", CellValue(1)}, {"B5", CellValue("0600000001")}, {"C5", CellValue("1")}, {"D5", CellValue(-800.0)},
        {"A6", CellValue(2)}, {"C6", kEmpty}, {"D6", CellValue(-400.0)},
        {"A8", CellValue(4)}, {"D8", CellValue(-222.0)},
        {"B9", CellValue("Итого: ")}, {"D9", CellValue(-1533.0)},
        {"B10", CellValue("Бесплатно")}, {"A11", CellValue(1)}, {"B11", CellValue("0600000007")},
        {"A12", kEmpty}, {"A1", CellValue("Проверка")},
    });
}

}  // namespace
