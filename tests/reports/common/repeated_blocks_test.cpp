// Repeated blocks on the fixture database: cashiers of the test's own
// (blank types 90 and 91, April 2024, where the fixture sells nothing)
// across two column groups.
#include <gtest/gtest.h>

#include "reports/common/repeated_blocks.h"
#include "reports/common/report_run.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

// Group 0 is blank type 90, group 1 every type but 90.
const std::vector<SqlLine> kGroupClause{
    SqlLine("and IDBSO = 90").onlyIf(ifEquals("Group", 0)),
    SqlLine("and IDBSO <> 90").onlyIf(ifEquals("Group", 1))};

// head, the group clause, the period, then tail.
std::vector<SqlLine> lines(std::vector<SqlLine> head, const std::vector<SqlLine>& tail) {
    head.insert(head.end(), kGroupClause.begin(), kGroupClause.end());
    head.push_back(SqlLine::period());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

class RepeatedBlocksTest : public report_test::ReportTest {
protected:
    void SetUp() override {
        report_test::ReportTest::SetUp();
        exec("insert into PERSON (IDPERSON, PERSONNAME) values (901, 'Белова')");
        exec("insert into PERSON (IDPERSON, PERSONNAME) values (902, 'Антонова')");  // no sales
        exec("insert into PERSON (IDPERSON, PERSONNAME) values (903, null)");
        exec("insert into BSO (IDBSO, IDAIR, BSONAME) values (90, 1, 'Б90')");
        exec("insert into BSO (IDBSO, IDAIR, BSONAME) values (91, 1, 'Б91')");
        exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, ITOGO, "
             "COMMISION) values (9001, 90, 1, 1, 901, '02.04.2024 10:00', '9000000001', 100.5, 7)");
        exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, ITOGO, "
             "COMMISION) values (9002, 90, 7, 1, 901, '03.04.2024 10:00', '9000000002', 200, 3)");
        exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, ITOGO) "
             "values (9003, 91, 2, 1, 903, '03.04.2024 11:00', '9000000003', 50)");
    }

    void produce(const RepeatedBlocks& repeated, int firstRow, int expectedNext, bool extra = false) {
        Params params = report_test::officeParams();
        params.setFlag("Extra", extra);
        ReportRun run(connection(), report_test::days(1, 30, 4), params);
        ASSERT_TRUE(produceReport("engine_test.xltx", [&](workbook::Workbook& book) {
            EXPECT_EQ(runRepeated(repeated, run, book, firstRow), expectedNext);
        }));
    }
};

RepeatedBlocks cashierBlocks() {
    LetterCell count{1, 2, Rule::Integer, {"Count"}, Kind::Integer};
    count.ungated = true;
    LetterCell amount{1, 3, Rule::Sum, {"Sum"}, Kind::Kopecks};
    amount.ungated = true;
    amount.alsoFields = {{ifSet("Extra"), {"Sum1"}}};
    return RepeatedBlocks{
        {"select * from PERSON", "Where PersonName is not null and IDPERSON between 901 and 909",
         "Order by PersonName"},
        "IDPERSON",
        3,
        {{0, 1, Rule::Text, {"PERSONNAME"}, Kind::Text}},
        {"по ", "PERSONNAME"},
        {2, 4, "Group"},
        {LetterBlock{lines({"Select IDPerson, Count(*), SUM(Itogo), SUM(Commision) From Sell",
                            "Where IDPayType in (1, 7)"},
                           {"group by IDPerson"}),
                     true,
                     {count, amount, {1, 4, Rule::Sum, {"Sum1"}, Kind::AsRead}}}}};
}

TEST_F(RepeatedBlocksTest, ListRowsCrossGroupsWithGatedAndAlwaysWrittenCells) {
    // Антонова (no sales) first, then Белова; the NULL-named cashier has no
    // block. Group 0 (type 90) holds Белова's two sales; group 1 none.
    produce(cashierBlocks(), 10, 16);
    expectCells(onlyReport(), {
        {"A10", CellValue("Антонова")}, {"B11", CellValue(0)}, {"C11", CellValue(0.0)}, {"D11", CellValue()},
        {"F11", CellValue(0)}, {"G11", CellValue(0.0)}, {"H11", CellValue()},
        {"A13", CellValue("Белова")}, {"B14", CellValue(2)}, {"C14", CellValue(300.5)}, {"D14", CellValue(10.0)},
        {"F14", CellValue(0)}, {"G14", CellValue(0.0)}, {"H14", CellValue()},
        {"A16", CellValue()}});
    EXPECT_EQ(services.statusLines, (std::vector<std::string>{"по Антонова", "по Белова"}));
}

TEST_F(RepeatedBlocksTest, FieldsJoinTheSumWhileTheirConditionHolds) {
    produce(cashierBlocks(), 10, 16, /*extra=*/true);
    expectCells(onlyReport(), {{"C14", CellValue(310.5)}, {"C11", CellValue(0.0)}});
}

TEST_F(RepeatedBlocksTest, EmptyListWritesNothingAndKeepsTheRow) {
    RepeatedBlocks blocks = cashierBlocks();
    blocks.list[1] = "Where IDPERSON = -1";
    produce(blocks, 10, 10);
    expectCells(onlyReport(), {{"A10", CellValue()}, {"B11", CellValue()}});
}

TEST_F(RepeatedBlocksTest, AccumulatorsAddTwoQueriesOfOneGroupAndStartAgainPerGroup) {
    // No list: one instance. Pay kind 1 behind an integer gate sets the
    // accumulator, pay kind 7 adds its own sum to it; group 1 (no sales of
    // either kind) must not inherit group 0's value.
    auto query = [](const char* pay) {
        return lines({"Select sum(1) Counts, SUM(Itogo) Itogo From Sell",
                      SqlLine(std::string("Where IDPayType = ") + pay)},
                     {});
    };
    LetterBlock first{query("1"), true, {{0, 0, Rule::Sum, {"Itogo"}, Kind::Double, "", Store::SetAccumulator, 0}}};
    first.integerGate = "Counts";
    LetterCell total{2, 3, Rule::Sum, {"Itogo"}, Kind::Kopecks, "", Store::Cell, 0, /*ungated=*/true};
    LetterBlock second{query("7"), false, {total}};
    RepeatedBlocks blocks{{}, "", 0, {}, {}, {2, 4, "Group"}, {first, second}, 1};
    produce(blocks, 20, 20);
    expectCells(onlyReport(), {{"C22", CellValue(300.5)}, {"G22", CellValue(0.0)}});
}

// The same blocks run once for both groups, split by blank type: the cells
// are those the groups' own queries write.
TEST_F(RepeatedBlocksTest, ASplitBlockWritesWhatItsGroupsOwnQueriesWrite) {
    RepeatedBlocks blocks = cashierBlocks();
    blocks.blocks[0].lines = {"Select IDPerson, IDBSO, Count(*), SUM(Itogo), SUM(Commision) From Sell",
                              "Where IDPayType in (1, 7)", SqlLine::period(), "group by IDPerson, IDBSO"};
    blocks.splits = {{"IDBSO", [](const db::Value& type, int group, const Params&) {
                          return !type.isNull() && (type.toInt64() == 90) == (group == 0);
                      }}};
    produce(blocks, 10, 16);
    expectCells(onlyReport(), {
        {"A10", CellValue("Антонова")}, {"B11", CellValue(0)}, {"C11", CellValue(0.0)}, {"D11", CellValue()},
        {"F11", CellValue(0)}, {"G11", CellValue(0.0)}, {"H11", CellValue()},
        {"A13", CellValue("Белова")}, {"B14", CellValue(2)}, {"C14", CellValue(300.5)}, {"D14", CellValue(10.0)},
        {"F14", CellValue(0)}, {"G14", CellValue(0.0)}, {"H14", CellValue()},
        {"A16", CellValue()}});
}

// Without a list: two split blocks of one statement, each summing by its
// own groups; a group no row went into reads a count of 0, so its gate
// stays shut.
TEST_F(RepeatedBlocksTest, SplitBlocksShareAStatementAndAnEmptyGroupCountsZero) {
    const std::vector<SqlLine> byType{"Select IDBSO, Count(*), SUM(Itogo) From Sell",
                                      "Where IDPerson between 901 and 909",
                                      SqlLine::period(), "group by IDBSO"};
    auto cells = [](int row) {
        return std::vector<LetterCell>{{row, 2, Rule::Integer, {"Count"}, Kind::Integer},
                                       {row, 3, Rule::Sum, {"Sum"}, Kind::Kopecks}};
    };
    // Block 0: group 0 type 90, group 1 the others; block 1: group 0 type
    // 91, group 1 nothing.
    auto only = [](std::int64_t wanted) {
        return GroupSplit{"IDBSO", [wanted](const db::Value& type, int group, const Params&) {
                              return group == 0 && type.toInt64() == wanted;
                          }};
    };
    GroupSplit rest{"IDBSO", [](const db::Value& type, int group, const Params&) {
                        return (type.toInt64() == 90) == (group == 0);
                    }};
    RepeatedBlocks blocks{{}, "", 0, {}, {}, {2, 4, "Group"},
                          {LetterBlock{byType, true, cells(0)}, LetterBlock{byType, true, cells(1)}}, 0,
                          {rest, only(91)}};
    produce(blocks, 20, 20);
    expectCells(onlyReport(), {{"B20", CellValue(2)}, {"C20", CellValue(300.5)},
                               {"F20", CellValue(1)}, {"G20", CellValue(50.0)},
                               {"B21", CellValue(1)}, {"C21", CellValue(50.0)},
                               {"F21", CellValue()}, {"G21", CellValue()}});
}

}  // namespace
