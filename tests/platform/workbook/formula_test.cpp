// How references in formulas follow inserted rows, and how a shared
// formula reads from another cell.

#include <gtest/gtest.h>

#include "platform/workbook/formula.h"

using workbook::Formula;

namespace {

struct InsertCase {
    const char* formula;
    const char* sheet;  // the sheet rows are inserted into
    bool ownSheet;      // the formula lives on that sheet
    int row, count;
    const char* expected;
};

void PrintTo(const InsertCase& c, std::ostream* out) {
    *out << c.formula << "_at_" << c.row;
}

class FormulaInsertRows : public ::testing::TestWithParam<InsertCase> {};

TEST_P(FormulaInsertRows, MovesReferencesAsTheSpreadsheetDoes) {
    const InsertCase& c = GetParam();
    Formula f = Formula::parse(c.formula);
    f.insertRows(c.sheet, c.ownSheet, c.row, c.count);
    EXPECT_EQ(f.text(), c.expected) << c.formula;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaInsertRows,
    ::testing::Values(
        // cells at, below and above the inserted row
        InsertCase{"E5", "S", true, 5, 1, "E6"}, InsertCase{"E4", "S", true, 5, 1, "E4"},
        InsertCase{"$E$5+E$7-$E9", "S", true, 5, 2, "$E$7+E$9-$E11"},
        // a range spanning the row grows; one starting at it moves
        InsertCase{"SUM(E4:E5)", "S", true, 5, 1, "SUM(E4:E6)"},
        InsertCase{"SUM(E5:E5)", "S", true, 5, 1, "SUM(E6:E6)"},
        InsertCase{"SUM(E1:E3)", "S", true, 5, 1, "SUM(E1:E3)"},
        InsertCase{"SUM($A$4:$C$9)/2", "S", true, 5, 3, "SUM($A$4:$C$12)/2"},
        // whole rows move, whole columns do not
        InsertCase{"SUM(5:7)+SUM(A:C)", "S", true, 6, 1, "SUM(5:8)+SUM(A:C)"},
        // sheet names: this sheet, quoted, another sheet, another workbook
        InsertCase{"Реестр!E6*2", "Реестр", false, 5, 1, "Реестр!E7*2"},
        InsertCase{"'Мой лист'!A5:B7", "Мой лист", false, 5, 1, "'Мой лист'!A6:B8"},
        InsertCase{"'It''s'!A5", "It's", false, 1, 1, "'It''s'!A6"},
        InsertCase{"Other!E6+E6", "S", true, 5, 1, "Other!E6+E7"},
        InsertCase{"Other!E6+E6", "Other", false, 5, 1, "Other!E7+E6"},
        InsertCase{"[1]S!A5+S!A5", "S", false, 1, 1, "[1]S!A5+S!A6"},
        // names, functions, texts and errors that look like references stay
        InsertCase{"LOG10(A5)+ATAN2(A5,1)", "S", true, 1, 1, "LOG10(A6)+ATAN2(A6,1)"},
        InsertCase{"\"A5\"&A5&\"say \"\"B7\"\"\"", "S", true, 1, 1,
                   "\"A5\"&A6&\"say \"\"B7\"\"\""},
        InsertCase{"Итог*TRUE+1.5E+3+#REF!", "S", true, 1, 1, "Итог*TRUE+1.5E+3+#REF!"},
        InsertCase{"Table1[Col5]+_xlfn.CONCAT(A5)", "S", true, 1, 1, "Table1[Col5]+_xlfn.CONCAT(A6)"},
        // pushed off the sheet
        InsertCase{"A1048576+A1", "S", true, 2, 1, "#REF!+A1"},
        InsertCase{"SUM(A5:A1048576)", "S", true, 1, 1, "SUM(A6:A1048576)"},
        InsertCase{"S!A1048576", "S", false, 2, 1, "S!#REF!"}));

TEST(Formula, TranslatedMovesRelativeReferencesOnly) {
    Formula f = Formula::parse("A1*$B$1+B$2+$C3+SUM(A1:A3)+SUM(2:3)+SUM(A:B)");
    EXPECT_EQ(f.translated(2, 1).text(), "B3*$B$1+C$2+$C5+SUM(B3:B5)+SUM(4:5)+SUM(B:C)");
    EXPECT_EQ(f.translated(-1, 0).text(), "#REF!*$B$1+B$2+$C2+SUM(#REF!)+SUM(1:2)+SUM(A:B)");
}

TEST(Formula, TextWithoutReferencesIsKeptExactly) {
    for (const char* text : {"", "1+2", "TODAY()", "\"unterminated", "'odd", "[1"}) {
        Formula f = Formula::parse(text);
        EXPECT_FALSE(f.hasReferences()) << text;
        EXPECT_EQ(f.text(), text);
    }
}

TEST(ShiftRowSpan, ReferenceAndFormatRulesDifferOnlyAtTheFirstRow) {
    struct Case {
        int first, last;
        workbook::GrowRule rule;
        int expectedFirst, expectedLast;
    } cases[] = {
        {5, 5, workbook::GrowRule::Reference, 6, 6}, {5, 5, workbook::GrowRule::Format, 5, 6},
        {4, 6, workbook::GrowRule::Reference, 4, 7}, {4, 6, workbook::GrowRule::Format, 4, 7},
        {6, 8, workbook::GrowRule::Format, 7, 9},    {1, 4, workbook::GrowRule::Format, 1, 4},
    };
    for (const Case& c : cases) {
        int first = c.first, last = c.last;
        ASSERT_TRUE(workbook::shiftRowSpan(first, last, 5, 1, c.rule));
        EXPECT_EQ(first, c.expectedFirst) << c.first << ":" << c.last;
        EXPECT_EQ(last, c.expectedLast) << c.first << ":" << c.last;
    }
}

}  // namespace
