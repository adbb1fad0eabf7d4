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

// Subtotals at each change of the operation type, then an empty row; grand
// totals two rows under each section, never reset; the next section's
// heading two rows lower; the number is the sheet row less 3; a column off
// by its setting is left out of every totals row.
TEST_F(SectionedFillTest, GroupSubtotalsAndGrandTotalsAcrossSections) {
    auto section = [](const char* operation, const char* title) {
        FillSection s;
        s.lines = {"Select * From vCupons", "Where IDBSO = 6 and CUPONNUMBER = 1", operation, SqlLine::period(),
                   "Order by IDOPERATIONTYPE, NUMBER"};
        if (title) s.heading = {{0, 2, {std::string(title)}}};
        FillColumn taxes{5, CellRule::Sum, {"TAXRU"}, Kind::Double};
        taxes.when = ifSet("Taxes");
        s.columns = {{2, CellRule::Text, {"NUMBER"}}, {4, CellRule::Sum, {"PRICE"}, Kind::Double}, taxes};
        s.groups = GroupSubtotals{"IDOPERATIONTYPE", SectionTotals{3, "итого:", {4, 5}}};
        return s;
    };
    SectionedLayout layout;
    layout.templateName = "engine_test.xltx";
    layout.firstRow = 4;
    layout.numberColumn = 1;
    layout.numberIsRowMinus = 3;
    layout.grandTotals = GrandTotals{SectionTotals{1, "ИТОГО:", {4, 5}}};
    layout.sections = {section("and IDOPERATIONTYPE in (1, 5)", nullptr),
                       section("and IDOPERATIONTYPE = 2", "Возвраты"), section("and IDOPERATIONTYPE = 99", "Пусто")};
    Params params = report_test::officeParams();
    params.setFlag("Taxes", false);
    {
        ReportRun run(connection(), report_test::march(), params);
        ASSERT_TRUE(reports::produce(sectionedJob(layout), run));
    }
    expectCells(onlyReport(), {
        {"A4", CellValue(1)}, {"B4", CellValue("0600000001")}, {"D4", CellValue(800.0)}, {"E4", kEmpty},
        {"A5", CellValue(2)}, {"A6", CellValue(3)}, {"B6", CellValue("0600000014")},
        {"C7", CellValue("итого:")}, {"D7", CellValue(1133.0)}, {"E7", kEmpty},
        {"A8", kEmpty}, {"C8", kEmpty},
        // a one-row group gets its subtotal too
        {"A9", CellValue(6)}, {"B9", CellValue("0600000007")}, {"C10", CellValue("итого:")}, {"D10", CellValue(0.0)},
        {"A11", kEmpty}, {"A12", CellValue("ИТОГО:")}, {"D12", CellValue(1133.0)}, {"E12", kEmpty},
        {"A13", kEmpty},
        {"B14", CellValue("Возвраты")},
        {"A15", CellValue(12)}, {"D15", CellValue(-1234.56)}, {"B17", CellValue("0600000011")},
        {"C18", CellValue("итого:")}, {"D18", CellValue(-1835.55)},
        {"A20", CellValue("ИТОГО:")}, {"D20", CellValue(-702.55)},
        // a section without rows: its heading, a subtotal of zeros, the grand totals
        {"B22", CellValue("Пусто")}, {"C23", CellValue("итого:")}, {"D23", CellValue(0.0)},
        {"A25", CellValue("ИТОГО:")}, {"D25", CellValue(-702.55)}, {"A26", kEmpty},
    });
}

// A lookup sought only for some rows: a key those rows hold is found for
// every row that holds it too (sale 101 through its second coupon); a key
// only other rows hold is never sought (sale 102 keeps its route unread).
TEST_F(SectionedFillTest, ALookupSeeksOnlyTheKeysOfItsRows) {
    SectionedLayout layout;
    layout.templateName = "engine_test.xltx";
    layout.firstRow = 4;
    FillSection s;
    s.lines = {"Select * From vCupons", "Where IDSELL in (101, 102)", "Order by IDSELL, CUPONNUMBER"};
    s.columns = {{2, CellRule::Text, {"CUPONNUMBER"}}, {3, CellRule::Lookup, {"Route"}}};
    layout.sections = {s};
    KeyLookup route{"Route", {"IDSELL"}, {"Select IDSELL, CITYCODE From vTrace", "Where IDSell in ", SqlLine::keyList()},
                    {"IDSELL"}, {"CITYCODE"}, "-"};
    route.keysFrom = {{fieldIs("CUPONNUMBER", 2)}};
    layout.lookups = {route};
    {
        ReportRun run(connection(), report_test::march(), report_test::officeParams());
        ASSERT_TRUE(reports::produce(sectionedJob(layout), run));
    }
    expectCells(onlyReport(), {
        {"B4", CellValue("1")}, {"C4", CellValue("MOW-LED-MOW")},
        {"B5", CellValue("2")}, {"C5", CellValue("MOW-LED-MOW")},
        {"B6", CellValue("1")}, {"C6", kEmpty},
    });
}

}  // namespace
