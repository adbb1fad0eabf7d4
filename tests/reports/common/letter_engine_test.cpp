// The letter engine on the fixture database with definitions made for the
// test: gates, accumulators, cells after the blocks, and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/common/letter_engine.h"
#include "reports/common/report_run.h"
#include "spreadsheet/mv_excel.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

// The value is bound from the parameters of the run, not written into the text; both places here
// that set param::kBlank set it to 13, so a block with this line counts that blank type alone.
const SqlLine kBlank("and IDBSO = ", bound(param::kBlank));

class LetterEngineTest : public report_test::ReportTest {
protected:
    // Builds fresh parameters and a fresh ReportRun for each call, so a test may produce several
    // letters without one run's state reaching the next. The result of produceLetter is handed
    // back because a template that can't be opened is reported as false, while a failing block
    // comes out as an exception.
    bool produce(const LetterLayout& layout, Period period = report_test::march()) {
        Params params = report_test::officeParams();
        params.set(param::kBlank, 13);
        ReportRun run(connection(), period, params);
        return produceLetter(layout, run);
    }
};

// No coupon has operation 99, so both counts are 0. In the gated block C5 is left alone and keeps
// the template's text, while C6, marked ungated, still gets its 0. The second block has no gate,
// so D6 gets 0 as well.
TEST_F(LetterEngineTest, CountGateHoldsBackGatedCellsOnly) {
    LetterLayout layout{"engine_test.xltx", {}, {
        LetterBlock{{"Select Count(*), SUM(Price) From vCupons", "Where IDOPERATIONTYPE = 99", kBlank,
                     SqlLine::period()},
                    true,
                    {{5, 3, Rule::Sum, {"Sum"}, Kind::Double},
                     {6, 3, Rule::Integer, {"Count"}, Kind::Integer, "", Store::Cell, -1, /*ungated=*/true}}},
        LetterBlock{{"Select Count(*) From vCupons", "Where IDOPERATIONTYPE = 99", kBlank, SqlLine::period()},
                    false,
                    {{6, 4, Rule::Integer, {"Count"}, Kind::Integer}}}}};
    ASSERT_TRUE(produce(layout));
    expectCells(onlyReport(), {{"C5", CellValue("шаблон")}, {"C6", CellValue(0)}, {"D6", CellValue(0)}});
}

TEST_F(LetterEngineTest, AccumulatorsCarryBlocksIntoLaterCells) {
    // Refunds of blank 13 in March with a carriage type of 2: 1234.5 + 1235.5
    // truncated apart is 1234 + 1235; the penalty 150 is added to it.
    LetterLayout layout{"engine_test.xltx", {}, {}};
    // One block for each refund, because the cut has to happen before the adding: 1234 + 1235 =
    // 2469, where one statement over both would give 1234.5 + 1235.5 = 2470. Row and column are 0,
    // as the result goes to accumulator 0 and not to a cell.
    for (const char* refund : {"Refund1", "Refund2"})
        layout.blocks.push_back(LetterBlock{
            {"Select Count(*), SUM(Price) From vCupons", "Where IDOPERATIONTYPE = 2",
             SqlLine("and NUMBER = ", bound(refund)), kBlank, SqlLine::period()},
            true,
            {{0, 0, Rule::TruncatedAbsolute, {"Sum"}, Kind::Integer, "", Store::AddToAccumulator, 0}}});
    // A cell that names an accumulator writes its own sum plus the accumulator: 150 + 2469 = 2619
    // in C8. It must come after the refund blocks, which fill the accumulator.
    layout.blocks.push_back(LetterBlock{
        {"Select Count(*), SUM(Itogo) From vCupons", "Where IDOPERATIONTYPE = 4 ", kBlank, SqlLine::period()},
        true,
        {{8, 3, Rule::Sum, {"Sum"}, Kind::Kopecks, "", Store::Cell, 0}}});
    // With no fields of its own the cell shows the bare accumulator. The expected 2469 also proves
    // that C8 only read it and did not add the 150 to it.
    layout.after = {{9, 3, Rule::Sum, {}, Kind::Integer, "", Store::Cell, 0}};
    // The cells name accumulators by index, so this count must be above the highest index used,
    // here 0.
    layout.accumulators = 1;

    // The parameters are set up here and not through produce(), as the two refund blocks bind
    // names that the helper doesn't set.
    Params params = report_test::officeParams();
    params.set(param::kBlank, 13);
    params.set("Refund1", "1300000008");
    params.set("Refund2", "1300000010");
    ReportRun run(connection(), report_test::march(), params);
    ASSERT_TRUE(produceLetter(layout, run));
    expectCells(onlyReport(), {{"C8", CellValue(2619.0)}, {"C9", CellValue(2469)}});
}

// The refund of blank 1300000008: fare -1234.5, commission -45.678.
TEST_F(LetterEngineTest, RefundRulesTurnAndCutTheSums) {
    // The unnamed sums are read as Sum, then Sum1, in the order of the select list: fare and
    // commission. C5 rounds -1234.5 to the even 1234. Commission 45.678 is 45.67 when truncated,
    // 45.67 when raised (from -45.678 up toward zero) and 45.68 when only negated and rounded to
    // kopecks. C9 adds first and cuts afterwards: -1234.5 - 45.678 = -1280.178, giving 1280.17.
    LetterLayout layout{"engine_test.xltx", {}, {
        LetterBlock{{"Select Count(*), SUM(Price), SUM(Commision) From vCupons", "Where IDOPERATIONTYPE = 2",
                     "and NUMBER = '1300000008'", kBlank, SqlLine::period()},
                    true,
                    {{5, 3, Rule::NegatedWhole, {"Sum"}, Kind::Integer},
                     {6, 3, Rule::TruncatedHundredths, {"Sum1"}, Kind::Kopecks},
                     {7, 3, Rule::CeilingHundredths, {"Sum1"}, Kind::Kopecks},
                     {8, 3, Rule::Negated, {"Sum1"}, Kind::Kopecks},
                     {9, 3, Rule::CeilingHundredths, {"Sum", "Sum1"}, Kind::Double}}}}};
    ASSERT_TRUE(produce(layout));
    expectCells(onlyReport(), {{"C5", CellValue(1234)}, {"C6", CellValue(45.67)}, {"C7", CellValue(45.67)},
                               {"C8", CellValue(45.68)}, {"C9", CellValue(1280.17)}});
}

// The exchange 1300000004 has fare 100, no tax (NULL) and a fee part of 5:
// a cell that keeps the tax NULL is emptied (the template's marker goes),
// the same sum read as numbers is 5, and the NULL sum fed into a running
// total counts 0 there instead of stopping the letter.
TEST_F(LetterEngineTest, KeptNullEmptiesTheCellAndCountsZeroInATotal) {
    // Sum is the tax (NULL), Sum1 the fee part (5), Sum2 the fare (100). Naming Sum in keepNull
    // makes the whole result NULL in spite of the 5; the cell for C6 has the same fields without
    // keepNull and gets 5.
    LetterCell keptNull{5, 3, Rule::Sum, {"Sum", "Sum1"}, Kind::Double};
    keptNull.keepNull = {"Sum"};
    // Sets accumulator 0 from a NULL result, which counts as 0; C7 reads it back as 0.0. Had the
    // NULL tax been read as a number, C7 would show 5.
    LetterCell setNull{0, 0, Rule::Sum, {"Sum", "Sum1"}, Kind::Double, "", Store::SetAccumulator, 0};
    setNull.keepNull = {"Sum"};
    // Adds nothing to accumulator 1, since the kept NULL outweighs the fare of 100. The next cell
    // negates the fare alone, so the total ends at 0 - 100 = -100; without keepNull here it would
    // be -200.
    LetterCell subtractNull{0, 0, Rule::Negated, {"Sum", "Sum2"}, Kind::Double, "", Store::AddToAccumulator, 1};
    subtractNull.keepNull = {"Sum"};
    LetterCell subtract{0, 0, Rule::Negated, {"Sum2"}, Kind::Double, "", Store::AddToAccumulator, 1};
    LetterLayout layout{"engine_test.xltx", {}, {
        LetterBlock{{"Select Count(*), SUM(TaxRU), SUM(AGSP), SUM(Price) From vCupons", "Where IDOPERATIONTYPE = 6",
                     kBlank, SqlLine::period()},
                    true,
                    {keptNull,
                     {6, 3, Rule::Sum, {"Sum", "Sum1"}, Kind::Double},
                     setNull,
                     {7, 3, Rule::Sum, {}, Kind::Kopecks, "", Store::Cell, 0},
                     subtractNull,
                     subtract}}}};
    // Cells in "after" are written when the blocks are done, so C8 shows accumulator 1 with both
    // additions in it.
    layout.after = {{8, 3, Rule::Sum, {}, Kind::Double, "", Store::Cell, 1}};
    layout.accumulators = 2;
    ASSERT_TRUE(produce(layout));
    expectCells(onlyReport(),
                {{"C5", CellValue()}, {"C6", CellValue(5.0)}, {"C7", CellValue(0.0)}, {"C8", CellValue(-100.0)}});
}

// The period text puts its two prefixes before the first and the last date, and a reversed period
// is printed as given. The third cell depends on param::kFuel, which is not set in this run, so C2
// stays empty although its text is a constant.
TEST_F(LetterEngineTest, HeaderCellsFollowTheirConditions) {
    LetterLayout layout{"engine_test.xltx",
                        {{2, 1, {PeriodTextPart{"с ", " по "}}},
                         {2, 2, {bound(param::kShortName)}},
                         {2, 3, {std::string("Топливный сбор")}, ifSet(param::kFuel)}},
                        {}};
    ASSERT_TRUE(produce(layout, report_test::days(31, 1)));  // reversed: not refused
    expectCells(onlyReport(), {{"A2", CellValue("с 31.03.2024 по 01.03.2024")},
                               {"B2", CellValue("Агентство Морвел")},
                               {"C2", CellValue()}});
}

TEST_F(LetterEngineTest, MissingTemplateEndsTheRunWithOneMessage) {
    LetterLayout layout{"Нет такого.xlt", {{1, 1, {std::string("x")}}}, {}};
    EXPECT_FALSE(produce(layout));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, "Ошибка");
    // rfind from position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(services.messages[0].text.rfind("- Ошибка создания отчета: ", 0), 0u);
    // A letter that never opened must leave nothing behind: no saved file, no open workbook, and
    // the busy state entered for the run left again.
    EXPECT_TRUE(savedReports().empty());
    EXPECT_FALSE(mvExcel::isOpen());
    EXPECT_EQ(services.busyDepth, 0);
}

// Header cells go in before the blocks, so A2 is already written when the block throws. The
// exception reaches the caller, yet the half-filled report is still saved and the busy state is
// undone.
TEST_F(LetterEngineTest, FailingBlockKeepsTheCellsWrittenBeforeIt) {
    LetterLayout layout{"engine_test.xltx", {{2, 1, {std::string("до ошибки")}}}, {
        LetterBlock{{"Select Count(*) From vCupons", kBlank, SqlLine::period()}, false,
                    {{6, 3, Rule::Integer, {"NoSuchColumn"}, Kind::Integer}}}}};
    EXPECT_THROW(produce(layout), db::Error);
    expectCells(onlyReport(), {{"A2", CellValue("до ошибки")}, {"C6", CellValue()}});
    EXPECT_EQ(services.busyDepth, 0);
}

// A block reading a shared read writes what its own statement over the
// same rows writes: counts, sums, a sum whose groups are all NULL (its null
// gate holds the cell back), no group at all, and a "<>" that leaves NULL
// out as SQL does.
TEST_F(LetterEngineTest, SharedReadGivesWhatEachBlocksOwnStatementGives) {
    // "where" and "groups" state one condition twice, as SQL for the block's own statement and as
    // tests on the rows of the shared read. A new case must keep the two equal, or the columns
    // will differ.
    struct Case {
        const char* name;
        std::vector<SqlLine> where;
        RowCondition groups;
    };
    // Tests in one list must hold together; the lists of a RowCondition are alternatives. Three
    // calls therefore read as operation 1, 5 or 6, each with carriage type 2.
    auto operationAndCarriage = [](int operation) {
        return std::vector<FieldTest>{fieldIs("IDOPERATIONTYPE", operation), fieldIs("IDCARRYTYPE", 2)};
    };
    // In SQL "NULL <> 3" is not true, so a coupon without a pay kind drops out of the statement;
    // fieldNotNull does the same on the row side. An empty condition takes in each group.
    const std::vector<Case> cases{
        {"domestic sales",
         {"Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or(IDOPERATIONTYPE = 6))", "and IDCarryType=2"},
         {operationAndCarriage(1), operationAndCarriage(5), operationAndCarriage(6)}},
        {"no such operation", {"Where IDOPERATIONTYPE = 99"}, {{fieldIs("IDOPERATIONTYPE", 99)}}},
        {"pay kind other than 3", {"Where IDPayType <> 3"}, {{fieldNotNull("IDPAYTYPE"), fieldIsNot("IDPAYTYPE", 3)}}},
        {"every coupon", {"Where 1 = 1"}, {}}};
    // Both statements use these aliases, so the same cell definitions can read either source.
    const char* sums = "SUM(Price) Price, SUM(Commision) Commision, SUM(PriceP) PriceP From vCupons";
    // Rows 11 and 13 are held back when the sum they name is NULL; row 12 has no such gate.
    auto cells = [](int column) {
        return std::vector<LetterCell>{{10, column, Rule::Integer, {"Count"}, Kind::Integer},
                                       {11, column, Rule::Sum, {"Price"}, Kind::Double, "Price"},
                                       {12, column, Rule::Sum, {"Commision", "Price"}, Kind::Double},
                                       {13, column, Rule::Sum, {"PriceP"}, Kind::Double, "PriceP"}};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LetterLayout layout{"engine_test.xltx", {}, {}};
        // The read is grouped by the fields the cases test, and these are listed again as its
        // keys. A case testing another field needs it in the select list, the grouping and the
        // keys.
        layout.reads = {{"coupons",
                         {std::string("Select IDOPERATIONTYPE, IDCARRYTYPE, IDPAYTYPE, Count(*), ") + sums,
                          SqlLine("Where IDBSO = ", bound(param::kBlank)), SqlLine::period(),
                          "Group by IDOPERATIONTYPE, IDCARRYTYPE, IDPAYTYPE"},
                         {"IDOPERATIONTYPE", "IDCARRYTYPE", "IDPAYTYPE"}}};
        LetterBlock own{{std::string("Select Count(*), ") + sums}, true, cells(3)};
        for (const SqlLine& line : c.where) own.lines.push_back(line);
        // These go in after the case's own lines because kBlank begins with "and" and needs an
        // open Where.
        own.lines.insert(own.lines.end(), {kBlank, SqlLine::period()});
        LetterBlock shared{{}, true, cells(4)};
        shared.from = "coupons";
        shared.groups = c.groups;
        layout.blocks = {own, shared};
        ASSERT_TRUE(produce(layout));
        // Column D, from the shared read, is held against column C, from the block's own
        // statement.
        const workbook::Workbook& book = onlyReport();
        for (int row = 10; row <= 13; ++row)
            expectCells(book, {{workbook::cellName(row, 4), book.cell(row, 3)}});
        // Equal columns prove little if both are empty, so one case must have coupons, and the
        // case without any must leave its gated sum empty.
        if (std::string(c.name) == "domestic sales") {
            EXPECT_NE(book.cell(10, 3), CellValue(0));
        }
        if (std::string(c.name) == "no such operation") {
            EXPECT_EQ(book.cell(11, 4), CellValue());
        }
        // The next case looks for a single saved report again.
        for (const auto& file : savedReports()) std::filesystem::remove(file);
    }
}

TEST_F(LetterEngineTest, SharedReadRefusesItsKeysAndUnknownNames) {
    LetterLayout layout{"engine_test.xltx", {}, {}};
    layout.reads = {{"coupons",
                     {"Select IDOPERATIONTYPE, Count(*) From vCupons", SqlLine("Where IDBSO = ", bound(param::kBlank)),
                      SqlLine::period(), "Group by IDOPERATIONTYPE"},
                     {"IDOPERATIONTYPE"}}};
    // The cell asks for a grouping key in place of a count or sum. It is refused with
    // std::logic_error, an error in the definition, and not db::Error; the different letter case
    // of the name doesn't help it through.
    LetterBlock key{{}, false, {{10, 3, Rule::Integer, {"IdOperationType"}, Kind::Integer}}};
    key.from = "coupons";
    layout.blocks = {key};
    EXPECT_THROW(produce(layout), std::logic_error);
    // No read of the layout is called "sales".
    layout.blocks.front().from = "sales";
    EXPECT_THROW(produce(layout), std::logic_error);
}

}  // namespace
