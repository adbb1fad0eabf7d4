// The main window's two checking lists: the commission check and the
// faulty-blank list, compared cell by cell with what the office's data gives.
#include <gtest/gtest.h>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "tests/core/task_fixture.h"
#include "tests/platform/workbook/openpyxl_reader.h"

namespace core_test {
namespace {

using workbook::CellValue;

// One expected cell, with rows and columns counted from 1. The value may be text, a number or a
// date.
struct Cell {
    std::int32_t row;
    std::int32_t column;
    CellValue value;
};

// Checks the listed cells and no others, so a stray value elsewhere goes unseen unless
// expectEmptyRows covers it. EXPECT_EQ lets the loop go on after a mismatch.
void expectCells(const workbook::Workbook& book, const std::vector<Cell>& cells) {
    for (const Cell& c : cells)
        EXPECT_EQ(book.cell(c.row, c.column), c.value)
            << "row " << c.row << ", column " << c.column << ": " << book.cell(c.row, c.column).asText();
}

// Every cell of rows `first`..`last`, columns 1..`columns`, empty.
void expectEmptyRows(const workbook::Workbook& book, std::int32_t first, std::int32_t last,
                     std::int32_t columns) {
    // Both ends are included: 3, 3, 10 checks the ten cells of row 3. With `last` below `first`
    // nothing is checked.
    for (std::int32_t row = first; row <= last; ++row)
        for (std::int32_t column = 1; column <= columns; ++column)
            EXPECT_TRUE(book.cell(row, column).isNull())
                << "row " << row << ", column " << column << ": " << book.cell(row, column).asText();
}

// For cells that must hold a date value; the commission check expects its dates as text instead.
CellValue day(int y, unsigned m, unsigned d) { return CellValue::date(y, m, d); }

class CheckingListTest : public TaskTest {};

// Sales 2 and 3 differ from the rule (5 %); sale 1 keeps it, sale 4 has none.
TEST_F(CheckingListTest, TheCommissionCheckListsTheSalesWhosePercentDiffersBelowAnEmptyRowThree) {
    ASSERT_TRUE(startWith({}));
    ASSERT_TRUE(click("N36"));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(services.busyDepth, 0);
    ASSERT_EQ(savedReportCount(), 1u);
    const workbook::Workbook book = openLastReport();
    expectEmptyRows(book, 3, 3, 10);
    // Column 9 holds the rule's percent and column 10 the sale's own, so both directions are
    // covered: 3.0 is below 5.0 and 7.5 above it. The text in column 4 has a time of day in row 5
    // and none in row 4.
    expectCells(book, {
        {4, 1, "Иванов И.И."}, {4, 2, "SU"}, {4, 3, "5550000002"}, {4, 4, "01.01.2010"},
        {4, 5, "SU"}, {4, 6, "Прочие классы"}, {4, 7, "ВВЛ"}, {4, 8, "Наличными"},
        {4, 9, 5.0}, {4, 10, 3.0},
        {5, 1, "Петров П.П."}, {5, 2, "SU"}, {5, 3, "5550000003"}, {5, 4, "06.01.2010 10:30:00"},
        {5, 5, "SU"}, {5, 6, "Прочие классы"}, {5, 7, "ВВЛ"}, {5, 8, "Перечисление (п/п)"},
        {5, 9, 5.0}, {5, 10, 7.5},
        {2, 1, "Кассир"}, {2, 10, "% продажи"},  // the template's headings stay
    });
    // Two sales fill rows 4 and 5; listing sale 1 or 4 as well would push the list into row 6.
    expectEmptyRows(book, 6, 8, 10);
}

TEST_F(CheckingListTest, WithoutDifferingPercentsTheCommissionWorkbookIsTheTemplate) {
    // With PERSENT at the rule's 5, sales 2 and 3 no longer differ and the list has no rows.
    ASSERT_TRUE(startWith({"update SELL set PERSENT = 5 where IDBSO = 1"}));
    ASSERT_TRUE(click("N36"));
    // Both files go through the same reader, so what it reads from them is compared, not their
    // bytes.
    auto filled = workbook_test::readWithOpenpyxl(lastReport());
    auto original = workbook_test::readWithOpenpyxl(templateFile("коммиссия.xlsx"));
    EXPECT_EQ(filled.facts, original.facts);
}

TEST_F(CheckingListTest, AMissingTemplateIsReportedOnceAndNothingIsSaved) {
    ASSERT_TRUE(startWith({}));
    // Removed after the start, so it is the click that meets the missing file.
    std::filesystem::remove(templateFile("коммиссия.xlsx"));
    ASSERT_TRUE(click("N36"));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, "Ошибка");
    // substr(25) skips the first 25 bytes of the log, and rfind with position 0 matches only at
    // the start of the rest, so the message must begin exactly there. On a shorter log substr
    // throws, which fails the test too.
    EXPECT_EQ(errorLog().substr(25).rfind("- Ошибка создания отчета: ", 0), 0u);
    EXPECT_EQ(savedReportCount(), 0u);
    EXPECT_EQ(services.busyDepth, 0);
}

// Blanks of the list (key, type, series, number, received, issued, holder,
// sale); the core fixture's own blanks are removed first.
const std::vector<std::string> kBlanks = {
    "delete from BSOLOG",
    "delete from BSOORDER",
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL) "
    "values (10, 1, 'AA', '5550000001', '01.12.2009', '02.12.2009', 100, 1)",  // sound, sale 1's
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, IDPERSON) "
    "values (11, 1, 'AA', '123', '01.12.2009', 101)",  // too short
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) "
    "values (12, 1, 'AA', '12345678X0', '01.12.2009')",  // not all digits
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) "
    "values (13, 6, 'AP', '77', '01.12.2009')",  // AP numbers are short
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) "
    "values (14, 1, 'AA', '0123456789', '01.12.2009')",  // ten digits, the first a zero
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAOUT, IDPERSON) "
    "values (15, 2, 'TK', '5550000005', '03.12.2009', 100)",  // no receipt date
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) "
    "values (16, 1, 'AA', '5550000009', '01.12.2009')",  // three of one number
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL) "
    "values (17, 1, 'AA', '5550000009', '01.12.2009', '04.12.2009', 100, 1)",
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (18, 1, 'AA', '5550000009')",
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) "
    "values (19, 5, 'S7', '5550000009', '01.12.2009')",  // the same number of another type
};

TEST_F(CheckingListTest, TheFaultyBlankListHasItsThreeSectionsOneBelowTheOther) {
    // These rows need a named shape because they break what the books promise: blank 17 carries
    // sale 1, whose own blank 10 has another number.
    ASSERT_TRUE(startWithShape("an earlier version's blank stock: a number stored three times, one "
                               "marked by a sale of another number",
                               kBlanks));
    ASSERT_TRUE(click("N38"));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(services.busyDepth, 0);
    const workbook::Workbook book = openLastReport();
    // Section 1 takes blanks 11 and 12, but neither 13 nor 14. Row 6 stays free before the second
    // header, while the third follows section 2 directly. Blank 18 appears twice: in row 8 without
    // a receipt date and in row 12 as a repeat. Three blanks of one number give two rows, each
    // with its own key as text in column 8 and the key before it as a number in column 9: 17 with
    // 16, 18 with 17.
    expectCells(book, {
        {2, 1, "   Неверный номер БСО"},
        {4, 1, "SU"}, {4, 2, "AA"}, {4, 3, "123"}, {4, 4, day(2009, 12, 1)}, {4, 7, "Петров П.П."},
        {5, 1, "SU"}, {5, 2, "AA"}, {5, 3, "12345678X0"}, {5, 4, day(2009, 12, 1)},
        {7, 1, "   Нет даты прихода БСО"},
        {8, 1, "SU"}, {8, 2, "AA"}, {8, 3, "5550000009"},
        {9, 1, "ТКП"}, {9, 2, "TK"}, {9, 3, "5550000005"}, {9, 5, day(2009, 12, 3)},
        {9, 7, "Иванов И.И."},
        {10, 1, "   Повторный номер БСО"},
        {11, 1, "SU"}, {11, 2, "AA"}, {11, 3, "5550000009"}, {11, 4, day(2009, 12, 1)},
        {11, 5, day(2009, 12, 4)}, {11, 6, day(2009, 12, 15)}, {11, 7, "Иванов И.И."},
        {11, 8, "17"}, {11, 9, 16.0},
        {12, 1, "SU"}, {12, 2, "AA"}, {12, 3, "5550000009"}, {12, 8, "18"}, {12, 9, 17.0},
        {3, 1, "БСО"},  // the template's headings stay
    });
    // What the sections leave empty: no issue date, holder or twin where
    // there is none, no receipt date in section 2 or for a blank without one.
    for (auto [row, column] : {std::pair{4, 5}, {4, 6}, {4, 8}, {4, 9}, {5, 5}, {5, 7}, {6, 1},
                               {8, 4}, {8, 5}, {8, 7}, {9, 4}, {9, 6}, {9, 8}, {12, 4}, {12, 5},
                               {12, 6}, {12, 7}})
        EXPECT_TRUE(book.cell(row, column).isNull()) << "row " << row << ", column " << column;
    expectEmptyRows(book, 13, 15, 9);
}

TEST_F(CheckingListTest, EmptyFirstSectionsPutTheSecondHeaderInRowFiveAndTheThirdInRowSix) {
    // Takes the two deletes and blank 10, so these three must stay at the front of kBlanks.
    std::vector<std::string> sound(kBlanks.begin(), kBlanks.begin() + 3);
    ASSERT_TRUE(startWith(sound));
    ASSERT_TRUE(click("N38"));
    const workbook::Workbook book = openLastReport();
    // With section 1 empty, the headings in row 3 are its last row, row 4 is the gap and the
    // second header lands in row 5. Section 2 is empty too, so the third header follows at once in
    // row 6.
    expectCells(book, {{2, 1, "   Неверный номер БСО"},
                       {5, 1, "   Нет даты прихода БСО"},
                       {6, 1, "   Повторный номер БСО"}});
    expectEmptyRows(book, 4, 4, 9);
    expectEmptyRows(book, 7, 9, 9);
}

}  // namespace
}  // namespace core_test
