// The blank movement report by blank type on a small stock: the layout
// number, and each layout's cells read back from the saved workbook.
#include <gtest/gtest.h>

#include <stdexcept>

#include "reports/blanks/blank_movement.h"
#include "reports/blanks/blank_partner.h"
#include "reports/common/blank_sections.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using namespace reports::blanks;
using workbook::CellValue;

// A default-constructed value stands for a cell nothing was written to. Checking for it just past
// a list's end catches an extra line, which checks of filled cells alone would miss.
const CellValue kEmpty;

// The number is found in steps, and each step works on the result of the one before. Type 44 first
// becomes layout 44 through the RZD setting, then 137 through the OP one. The `what` text is
// printed on failure, since every case shares one assertion line.
TEST(BlankLayoutNumber, FromTheBlankTypeTheSeriesAndTheSettings) {
    struct Case {
        const char* what;
        std::optional<int> type;
        const char* series;
        LayoutSettings settings;
        int layout;
    };
    LayoutSettings defaults;
    LayoutSettings chained;
    // Type 5 is listed for MA, which gives 13. KMV in turn lists 13, which gives 37. The case
    // fails if the two settings are applied in the other order or if the first match ends the
    // search.
    chained.reportMA = "5";
    chained.reportKMV = "13";
    LayoutSettings railway;
    // Zero switches off the last step from 44 to 137, so layout 44 itself becomes reachable.
    railway.reportOP = 0;
    LayoutSettings spaced = railway;
    // Starts from the railway settings so that type 9 ends at 44; with the default OP setting it
    // would go on to 137. The spaces around the 9 must not stop it from matching.
    spaced.reportRZD = " 9 ";
    LayoutSettings noKA;
    // Series 262 turns type 1 into 12, and the KA setting then turns 12 into 13. With KA at "0"
    // the 12 remains, which shows the two steps apart. The neighbouring case 2620 shows that the
    // series must match as a whole, not by its beginning.
    noKA.reportKA = "0";
    const Case cases[] = {
        {"a type of its own", 1, "", defaults, 1},
        {"no layout of its own", 8, "", defaults, 8},
        {"KA", 12, "", defaults, 13},
        {"MA", 13, "", defaults, 13},
        {"KMV", 23, "", defaults, 37},
        {"RZD then OP", 44, "", defaults, 137},
        {"RZD without OP", 44, "", railway, 44},
        {"series 262", 1, "262", defaults, 13},
        {"series 262 without KA", 1, "262", noKA, 12},
        {"series 2620", 1, "2620", defaults, 1},
        {"chained settings", 5, "", chained, 37},
        {"no blank type", std::nullopt, "", defaults, 0},
        {"blanks around a setting", 9, "", spaced, 44},
    };
    for (const Case& c : cases) EXPECT_EQ(layoutNumber(c.type, c.series, c.settings), c.layout) << c.what;
}

// A bad setting has to stop the report with its own name in the message, so that the office knows
// which one to correct. Type 1 has nothing to do with KMV: the setting is parsed, and refused,
// even when it would not decide the layout.
TEST(BlankLayoutNumber, ASettingThatIsNoNumberIsNamed) {
    LayoutSettings settings;
    // Begins with a valid number on purpose: a parser that stops at the first non-digit would read
    // 23 and accept it.
    settings.reportKMV = "23a";
    try {
        // The result is dropped because only the exception matters. An exception of another type
        // is not caught here and fails the test through the framework.
        layoutNumber(1, "", settings);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("ReportKMV"), std::string::npos) << e.what();
    }
}

// The second argument changes the template of layout 1 but not that of layout 3. Numbers without a
// template of their own, zero and negative ones included, fall back to ReportBSO.xlt.
TEST(BlankLayoutNumber, Templates) {
    EXPECT_EQ(layoutTemplate(1, false), "ReportBSO.xlt");
    EXPECT_EQ(layoutTemplate(1, true), "ReportBSO555.xlt");
    EXPECT_EQ(layoutTemplate(3, true), "ReportBSO.xlt");
    EXPECT_EQ(layoutTemplate(2, false), "ReportBSOAP.xlt");
    EXPECT_EQ(layoutTemplate(6, false), "ReportBSOAP.xlt");
    EXPECT_EQ(layoutTemplate(137, false), "ReportBSOS7.xlt");
    EXPECT_EQ(layoutTemplate(5, false), "ReportBSOS7.xlt");
    EXPECT_EQ(layoutTemplate(44, false), "Движение БСО РЖД.xlt");
    EXPECT_EQ(layoutTemplate(22, false), "ReportBSOU6.xlt");
    EXPECT_EQ(layoutTemplate(0, false), "ReportBSO.xlt");
    EXPECT_EQ(layoutTemplate(-3, false), "ReportBSO.xlt");
}

// The stock of one blank type in March 2024: in hand since February (a run,
// a form 98 blank, another series, a penalty-sold "40" blank and another
// penalty-sold one), received in March (one held by person 0, one sold on
// the evening of the last day).
class BlankMovementTest : public report_test::ReportTest {
protected:
    // Adds ten blanks and three sales under fixed keys (sales 901-903, blanks 9001-9010), so call
    // it once per test and before the report runs. The expected cells of most tests below are
    // counted from these rows; a changed number, date or holder shifts rows and totals in many of
    // them.
    void addStock(int type) {
        const std::string t = std::to_string(type);
        // The blank type and the holder 5, where the office's directories lack them.
        exec("insert into BSO (IDBSO, IDAIR, BSONAME) select " + t +
             ", 1, 'ТСТ' from RDB$DATABASE where not exists (select 1 from BSO where IDBSO = " + t + ")");
        // RDB$DATABASE has exactly one row, so the select yields either one person to insert or,
        // when 5 is already there, none.
        exec("insert into PERSON (IDPERSON, PERSONNAME) select 5, 'Петрова' from RDB$DATABASE "
             "where not exists (select 1 from PERSON where IDPERSON = 5)");
        // Operation 4 is the penalty sale and 1 an ordinary one. The sale also carries the blank's
        // number, which must agree with the number of the blank that refers to it.
        auto sell = [&](int id, int operation, const char* date, const char* number) {
            exec("insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
                 "values (" + std::to_string(id) + ", " + t + ", 1, 1, 1, " + std::to_string(operation) + ", '" + date +
                 "', '" + number + "')");
        };
        // In the evening of the last day: a period end compared as midnight of 31.03 would lose
        // this sale from the used section and leave the blank in the closing balance.
        sell(901, 1, "31.03.2024 18:00", "6101000021");
        sell(902, 4, "10.03.2024", "4000000001");
        sell(903, 4, "10.03.2024", "6101000030");
        // Incremented before use, so the first blank gets 9001. Tests that add blanks of their own
        // beside this stock take keys from 9100 up.
        int id = 9000;
        // The holder and the sale go into the statement unquoted so that "null" becomes a real SQL
        // null; the other values are quoted. The sale must already exist under the key given here.
        auto blank = [&](const char* number, const char* series, const char* in, const char* person, const char* sellId) {
            exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, IDPERSON, IDSELL) values (" +
                 std::to_string(++id) + ", " + t + ", '" + series + "', '" + number + "', '" + in + "', " + person + ", " +
                 sellId + ")");
        };
        // Three consecutive numbers of one series make one line, 6101000001 to 6101000003 with a
        // count of 3.
        blank("6101000001", "АА", "15.02.2024", "null", "null");
        blank("6101000002", "АА", "15.02.2024", "null", "null");
        blank("6101000003", "АА", "15.02.2024", "null", "null");
        blank("9801000001", "АА", "15.02.2024", "null", "null");
        // Holder 0 is the special case: the default layout counts this blank as received but not
        // in the closing balance, and layouts such as 3, 4 and 13 leave it out of the received
        // section too.
        blank("6101000010", "АА", "05.03.2024", "0", "null");
        // Received together with the next number, so the two form one run of 2. Only the next one
        // is sold, so the closing balance shows this blank alone.
        blank("6101000020", "АА", "05.03.2024", "5", "null");
        blank("6101000021", "АА", "05.03.2024", "5", "901");
        // This and the next blank were received before March and penalty-sold in March. They
        // differ in form, 40 against 61, because layout 3 keeps the first and drops the second.
        blank("4000000001", "АА", "01.02.2024", "null", "902");
        blank("6101000030", "АА", "01.02.2024", "null", "903");
        // The one blank of another series, the whole result when the report is limited to that
        // series.
        blank("6101000040", "ББ", "01.02.2024", "null", "null");
    }

    // Produces one report with the layout given directly, not worked out from the type, so a
    // layout can be tested whatever the settings say. Stock must be added before the call. A
    // failed ASSERT here ends only this helper; the calling test goes on to its cell checks.
    void run(int layout, int type, const std::string& series = "", bool exclude615 = false) {
        Params params = report_test::officeParams();
        params.set(reports::param::kBlank, type);
        params.set(reports::param::kBlankName, "ТСТ");
        params.set(reports::blanks::param::kSeries, series);
        // The flag tells "no series chosen" from a chosen one; an empty text alone would not say
        // which is meant.
        params.setFlag(reports::blanks::param::kSeriesGiven, !series.empty());
        params.setFlag(reports::blanks::param::kExclude615, exclude615);
        params.set(reports::param::kPhone, "22-33-44");
        params.set(reports::param::kEmail, "office@morvel.test");
        params.set(reports::param::kCode, "07");
        ReportRun reportRun(connection(), report_test::march(), params);
        ASSERT_TRUE(produce(blankMovementJob(layout, false), reportRun));
    }
};

// The four sections stand side by side: opening in A-C, received in D-F, used in H-J, closing in
// K-M. Each fills its rows on its own from row 10, and a subtotal row closes each group of equal
// first two digits. The 61 group of the opening balance takes rows 12-14 and closes on row 15 with
// 3 + 1 + 1 = 5. Run counts are compared as whole numbers and subtotals as floating-point ones.
TEST_F(BlankMovementTest, DefaultLayoutListsEverySectionWithFormSubtotals) {
    addStock(8);
    run(8, 8);
    expectCells(onlyReport(), {
        {"A3", CellValue("Отчетный период: 01.03.2024 по 31.03.2024")}, {"B5", CellValue("ТСТ")},
        // Opening balance: the penalty-sold blanks were in hand on the first day.
        {"A10", CellValue("4000000001")}, {"B10", CellValue("4000000001")}, {"C10", CellValue(1)},
        {"C11", CellValue(1.0)},
        {"A12", CellValue("6101000001")}, {"B12", CellValue("6101000003")}, {"C12", CellValue(3)},
        {"A13", CellValue("6101000030")}, {"A14", CellValue("6101000040")}, {"C15", CellValue(5.0)},
        {"A16", CellValue("9801000001")}, {"C16", CellValue(1)}, {"C17", CellValue(1.0)}, {"A17", kEmpty},
        // Received: person 0's blank too.
        {"D10", CellValue("6101000010")}, {"E10", CellValue("6101000010")}, {"F10", CellValue(1)},
        {"D11", CellValue("6101000020")}, {"E11", CellValue("6101000021")}, {"F11", CellValue(2)},
        {"F12", CellValue(3.0)},
        // Used: the sale on the last evening counts.
        {"H10", CellValue("4000000001")}, {"J10", CellValue(1)}, {"J11", CellValue(1.0)},
        {"H12", CellValue("6101000021")}, {"H13", CellValue("6101000030")}, {"J14", CellValue(2.0)},
        // Closing balance: without person 0's blank and the sold ones.
        {"K10", CellValue("6101000001")}, {"L10", CellValue("6101000003")}, {"M10", CellValue(3)},
        {"K11", CellValue("6101000020")}, {"K12", CellValue("6101000040")}, {"M13", CellValue(5.0)},
        {"K14", CellValue("9801000001")}, {"M15", CellValue(1.0)}, {"K16", kEmpty},
    });
}

// The chosen series has one blank, in hand since February and unsold, so it appears in both
// balances while the received and used columns stay empty.
TEST_F(BlankMovementTest, DefaultLayoutKeepsOneSeries) {
    addStock(8);
    run(8, 8, "ББ");
    expectCells(onlyReport(), {
        {"A10", CellValue("6101000040")}, {"C10", CellValue(1)}, {"C11", CellValue(1.0)}, {"A12", kEmpty},
        {"D10", kEmpty}, {"H10", kEmpty},
        {"K10", CellValue("6101000040")}, {"M11", CellValue(1.0)},
    });
}

// Column A is given to the group labels, which moves every section one column to the right: the
// opening count goes from C to D and the closing one from M to N. The rows stay those of the
// default layout. Form 98 has a label of its own in place of the usual wording.
TEST_F(BlankMovementTest, BlankType6ShiftsTheColumnsAndLabelsTheOpeningGroups) {
    addStock(6);
    run(6, 6);
    expectCells(onlyReport(), {
        {"A2", CellValue("Агентство Морвел")},
        {"B10", CellValue("4000000001")}, {"D10", CellValue(1)},
        {"A11", CellValue("итого по форме 40")}, {"D11", CellValue(1.0)},
        {"A15", CellValue("итого по форме 61")}, {"D15", CellValue(5.0)},
        {"A17", CellValue("КРС")}, {"D17", CellValue(1.0)},
        {"E10", CellValue("6101000010")}, {"G12", CellValue(3.0)},
        {"I10", CellValue("4000000001")}, {"L10", CellValue("6101000001")}, {"N15", CellValue(1.0)},
    });
}

// The footer's row follows from the longest of the four lists, here the opening balance, and its
// first line comes five rows below that list's last subtotal. Longer stock moves all the footer
// rows together.
TEST_F(BlankMovementTest, BlankType11FooterStandsUnderTheLongestList) {
    addStock(11);
    run(11, 11);
    // The opening balance ends on row 17; the fixture has no coupons of type 11.
    expectCells(onlyReport(), {
        {"A22", CellValue("1. Корешки билетов реализованные 0 шт.")},
        {"A23", CellValue("2. Билеты и корешки билетов аннулированные 0 шт.")},
        {"A26", CellValue("К отчету приложены:")},
        {"A29", CellValue("'_____' ______________________ 200__год")},
    });
}

// The penalty-sold 6101000030 is missing from both the opening balance and the used section, so
// form 61 opens with 3 + 1 = 4 where the default layout has 5. The penalty-sold 4000000001 stays
// in both.
TEST_F(BlankMovementTest, Layout3LeavesOutPenaltySalesButTheForty) {
    addStock(3);
    run(3, 3);
    expectCells(onlyReport(), {
        {"B5", CellValue("ТСТ     Серия: ")},
        {"A10", CellValue("4000000001")}, {"C11", CellValue(1.0)},
        {"A12", CellValue("6101000001")}, {"A13", CellValue("6101000040")}, {"C14", CellValue(4.0)},
        // Received without person 0's blank.
        {"D10", CellValue("6101000020")}, {"E10", CellValue("6101000021")}, {"F11", CellValue(2.0)},
        {"H10", CellValue("4000000001")}, {"H12", CellValue("6101000021")}, {"H13", kEmpty},
    });
}

// Run without stock: each kind still gets its label and a zero total, so the frame of the report
// does not depend on data. The block for blanks of no kind is the exception and is absent, which
// the empty A14 checks.
TEST_F(BlankMovementTest, Layout1EmptyBlocks) {
    run(1, 1);
    std::vector<report_test::Cell> cells = {
        {"J2", CellValue("Период 01.03.2024 - 31.03.2024")}, {"A3", CellValue("Морвела Агентство Морвел")},
        {"B5", CellValue("Остаток на 01.03.2024")}, {"K5", CellValue("Остаток на 31.03.2024")},
        {"A8", CellValue("БПУ")}, {"C8", CellValue("Итого БПУ :")}, {"D8", CellValue(0)},
        {"A9", CellValue("44")}, {"L9", CellValue("Итого 44 :")}, {"M9", CellValue(0)},
        {"B10", CellValue("Всего (БПУ + 44) ")}, {"K10", CellValue("Всего (БПУ + 44) ")}, {"G10", CellValue(0)},
        {"A11", CellValue("МСО")}, {"I12", CellValue("Итого МСО :")},
        {"B13", CellValue("Всего БСО ")}, {"M13", CellValue(0)}, {"A14", kEmpty},
    };
    expectCells(onlyReport(), cells);
}

TEST_F(BlankMovementTest, Layout1KindsAndTheBlanksOfNoKind) {
    addStock(1);
    // Nine digits, while the stock has ten. Compared as text it comes before 4000000001; it tests
    // the lower bound of its kind.
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) values (9100, 1, 'АА', '100000000', '01.02.2024')");
    // Not a number, so it fits no range of numbers and brings up the extra block at the bottom.
    // Like the blank above it has no sale, so it counts in both balances.
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) values (9101, 1, 'АА', '61A', '01.02.2024')");
    run(1, 1);
    // Opening balance in text order: 100000000 (МСО: the lower bound is
    // its own), 4000000001 (МСО), 6101000001-3, 0030, 0040, 61A (no kind),
    // 9801000001; the 44 kind takes from 4100000000.
    expectCells(onlyReport(), {
        {"A8", CellValue("БПУ")}, {"D8", kEmpty}, {"C10", CellValue("Итого БПУ :")}, {"D10", CellValue(0)},
        {"A11", CellValue("44")}, {"B11", kEmpty},
        {"B12", CellValue("6101000001")}, {"C12", CellValue("6101000003")}, {"D12", CellValue(3)},
        {"B13", CellValue("6101000030")}, {"B14", CellValue("6101000040")}, {"B15", CellValue("9801000001")},
        {"B16", kEmpty},
        {"E11", CellValue("6101000010")}, {"F12", CellValue("6101000021")},
        {"C18", CellValue("Итого 44 :")}, {"D18", CellValue(6)}, {"G18", CellValue(3)}, {"J18", CellValue(2)},
        {"M18", CellValue(6)},
        {"B19", CellValue("Всего (БПУ + 44) ")}, {"D19", CellValue(6)},
        {"A20", CellValue("МСО")}, {"B20", CellValue("100000000")}, {"B21", CellValue("4000000001")},
        {"H20", CellValue("4000000001")}, {"J20", CellValue(1)},
        {"C24", CellValue("Итого МСО :")}, {"D24", CellValue(2)}, {"J24", CellValue(1)}, {"M24", CellValue(1)},
        {"A25", CellValue("Прочие")}, {"B25", kEmpty}, {"B26", CellValue("61A")}, {"D26", CellValue(1)},
        {"L26", CellValue("61A")},
        {"C28", CellValue("Итого Прочие :")}, {"D28", CellValue(1)}, {"M28", CellValue(1)},
        {"B29", CellValue("Всего БСО ")}, {"D29", CellValue(9)}, {"G29", CellValue(3)}, {"J29", CellValue(3)},
        {"M29", CellValue(8)},
    });
}

// Run without stock, so the rows come from the frame alone. The first kinds take two rows each, a
// label and its total, for example 10 and 11; the last has its label on row 20 and its total on
// row 22. The signatures stand three and six rows below the grand total on row 23.
TEST_F(BlankMovementTest, Layout5EmptyBlocksAndSignatures) {
    run(5, 5);
    expectCells(onlyReport(), {
        {"H3", CellValue("01.03.2024 - 31.03.2024")}, {"B7", CellValue("Наличие на начало периода 01.03.2024")},
        {"C3", CellValue("Агентство Морвел")}, {"D5", CellValue("22-33-44")}, {"F3", CellValue("07")},
        {"A10", CellValue("БСГН")}, {"C11", CellValue("Итого БCГН :")},
        {"A12", CellValue("24")}, {"A14", CellValue("44")}, {"A16", CellValue("42")}, {"A18", CellValue("401/402")},
        {"A20", CellValue("451/452")}, {"C19", CellValue("Итого 401/402 :")}, {"L22", CellValue("Итого 451/452 :")},
        {"B23", CellValue("Всего  ")}, {"M23", CellValue(0)},
        {"C26", CellValue("Руководитель Морвела" + std::string(31, ' ') + "Директоров Д.Д.")},
        {"C29", CellValue("Главный бухгалтер" + std::string(37, ' ') + "Счетова С.С.")},
    });
}

// With no stock the footer starts on row 15. The next test has the same footer pushed down to row
// 23 by the blocks above it.
TEST_F(BlankMovementTest, Layout2KindsByNumberAndTheFooter) {
    run(2, 2);
    expectCells(onlyReport(), {
        {"A3", CellValue("за период с 01.03.2024 по 31.03.2024")}, {"A2", CellValue("Агентство Морвел")},
        {"B15", CellValue("Отчет сдал кассир " + std::string(52, '_') + " ")},
        {"B17", CellValue("Отчет и документы принял и проверил экономист АВС " + std::string(20, '_') + " ")},
    });
}

// Groups go by the first three digits here, so 610 and 611 close separately inside one kind. All
// sections write their subtotal labels into column A: A12 belongs to the received and used
// subtotals on that row, while the opening list still has a run there and closes on row 13.
TEST_F(BlankMovementTest, Layout2BlanksBelowTheKindsGetABlockOfTheirOwn) {
    addStock(2);
    // Falls into the first kind with the 610 forms but makes a group of its own, whose label is a
    // special wording and not the form number.
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) values (9100, 2, 'АА', '6110000001', '01.02.2024')");
    // Lies between the 611 forms and 6160000000, so with the exclusion flag set no block may show
    // it.
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) values (9101, 2, 'АА', '6155000000', '01.02.2024')");
    run(2, 2, "", true);
    // Kind 1 holds the 610 and 611 forms; kind 2 none; kind 3 (from
    // 6160000000 with "Исключить 615") 9801000001; 6155000000 is left out;
    // 4000000001 lies below every kind and gets the last block.
    expectCells(onlyReport(), {
        {"B10", CellValue("6101000001")}, {"C10", CellValue("6101000003")}, {"D10", CellValue(3)},
        {"A13", CellValue("итого по форме 610")}, {"D13", CellValue(5.0)},
        {"B14", CellValue("6110000001")}, {"A15", CellValue("Форма Е")}, {"D15", CellValue(1.0)},
        {"E10", CellValue("6101000010")}, {"A12", CellValue("итого по форме 610")}, {"G12", CellValue(3.0)},
        {"I10", CellValue("6101000021")}, {"K12", CellValue(2.0)},
        {"L10", CellValue("6101000001")}, {"N13", CellValue(5.0)}, {"L14", CellValue("6110000001")},
        {"B16", kEmpty},
        {"B17", CellValue("9801000001")}, {"A18", CellValue("итого по форме 980")}, {"L17", CellValue("9801000001")},
        {"B19", CellValue("4000000001")}, {"A20", CellValue("итого по форме 400")}, {"D20", CellValue(1.0)},
        {"I19", CellValue("4000000001")},
        {"B23", CellValue("Отчет сдал кассир " + std::string(52, '_') + " ")},
    });
}

// The sections form a grid: opening at A8, received at D8, used at A43, closing at D43. There are
// no subtotal rows, so runs follow each other directly; the closing balance has four, on rows
// 43-46. While the lists fit, the lower half and the signatures keep their fixed rows.
TEST_F(BlankMovementTest, Layout13TwoByTwo) {
    addStock(13);
    run(13, 13);
    expectCells(onlyReport(), {
        {"A3", CellValue("Отчетный период: 01.03.2024 по 31.03.2024")}, {"B5", CellValue("ТСТ     Серия: ")},
        // Penalty sales left out of the opening balance.
        {"A8", CellValue("6101000001")}, {"C8", CellValue(3)}, {"A9", CellValue("6101000040")}, {"A10", CellValue("9801000001")},
        {"D8", CellValue("6101000020")}, {"F8", CellValue(2)}, {"D9", kEmpty},
        {"A43", CellValue("6101000021")}, {"A44", kEmpty},
        {"D43", CellValue("6101000001")}, {"D46", CellValue("9801000001")},
        {"E76", CellValue("Директоров Д.Д.")}, {"E78", CellValue("Счетова С.С.")},
    });
}

// The opening list is longer than the 35 rows between row 8 and row 43. Without the shift its last
// lines and the used section would share the same cells.
TEST_F(BlankMovementTest, Layout13PushesTheLowerGridUnderALongList) {
    // The step of 2 leaves a gap after every number, so no two blanks join and 40 blanks make 40
    // lines, 5000 to 5078.
    for (int i = 0; i < 40; ++i)
        exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) values (" + std::to_string(9200 + i) +
             ", 13, 'АА', '" + std::to_string(5000 + 2 * i) + "', '01.02.2024')");
    run(13, 13);
    // 40 runs on rows 8-47; the closing balance under them, the signatures
    // under the closing balance.
    expectCells(onlyReport(), {
        {"A47", CellValue("5078")}, {"D48", CellValue("5000")}, {"D87", CellValue("5078")}, {"E76", CellValue("5056")},
        {"E88", CellValue("Директоров Д.Д.")}, {"E90", CellValue("Счетова С.С.")},
    });
}

// One section below the other in the same columns. Each takes its title row, its runs, an empty
// row and a total, so a section with n runs needs n + 3 rows: the opening balance has 4 and fills
// rows 12-18, and the next title is on row 19. Penalty sales other than the form 40 one and the
// blank of holder 0 are left out, so the totals balance: 6 + 2 - 2 = 6.
TEST_F(BlankMovementTest, Layouts4937StackTheSections) {
    addStock(4);
    run(4, 4);
    expectCells(onlyReport(), {
        {"A5", CellValue("Агент Агентство Морвел")}, {"A7", CellValue("Отчетный период: 01.03.2024 по 31.03.2024")},
        {"B12", CellValue("1. Остаток на начало периода")}, {"C12", CellValue("а/билет")},
        {"D13", CellValue("4000000001")}, {"D14", CellValue("6101000001")}, {"F14", CellValue(3)},
        {"D15", CellValue("6101000040")}, {"D16", CellValue("9801000001")}, {"D17", kEmpty},
        {"B18", CellValue("Итого по всем формам: ")}, {"F18", CellValue(6)},
        {"B19", CellValue("2. Получено в течении периода")}, {"D20", CellValue("6101000020")}, {"F20", CellValue(2)},
        {"F22", CellValue(2)},
        {"B23", CellValue("3. Израсходовано за отчетный период")}, {"D24", CellValue("4000000001")},
        {"D25", CellValue("6101000021")}, {"F27", CellValue(2)},
        {"B28", CellValue("4. Остаток на конец периода")}, {"F34", CellValue(6)}, {"B35", kEmpty},
    });
}

// Layout 15 on an empty stock. Titles and totals are still written; the opening and used totals
// share the row of their title, while the received total stands one row below.
TEST_F(BlankMovementTest, Layouts15And22) {
    run(15, 15);
    expectCells(onlyReport(), {
        {"A2", CellValue("период с 01.03.2024 по 31.03.2024")},
        {"A12", CellValue("Остаток на начало периода")}, {"D12", CellValue("Итого остаток: ")}, {"E12", CellValue(0)},
        {"A13", CellValue("Получено")}, {"D14", CellValue("Итого приход: ")},
        {"A15", CellValue("Использовано")}, {"D15", CellValue("Итого расход: ")},
        {"A16", CellValue("Остаток на конец периода")}, {"D16", kEmpty},
    });
}

// The form code is written once, beside the first opening run, and B13 is empty because the column
// is not repeated or used for the series. The received runs start one row below their title, while
// the other sections start on the title row itself; the expected rows depend on this difference.
TEST_F(BlankMovementTest, Layout22WritesTheFormCodeAndNoSeriesColumn) {
    addStock(22);
    run(22, 22);
    expectCells(onlyReport(), {
        {"A2", CellValue("к отчету Морвела с 01.03.2024 по 31.03.2024")},
        {"A12", CellValue("Остаток на начало периода")}, {"B12", CellValue("262")},
        {"C12", CellValue("4000000001")}, {"C13", CellValue("6101000001")}, {"E13", CellValue(3)}, {"B13", kEmpty},
        {"D16", CellValue("Итого остаток: ")}, {"E16", CellValue(6)},
        {"A17", CellValue("Приход")}, {"C18", CellValue("6101000020")}, {"E19", CellValue(2)},
        {"A20", CellValue("Расход")}, {"C20", CellValue("4000000001")}, {"E22", CellValue(2)},
        {"A23", CellValue("Остаток ")}, {"C23", CellValue("6101000001")}, {"E27", CellValue(6)},
    });
}

// Has only the received and used sections, in C-E and F-H, with no balances. A subtotal is written
// when the form changes, and once more after the last run, where no change of form follows to
// trigger it: H16 is that one, for 6101000021 and 6101000030.
TEST_F(BlankMovementTest, Layout44TenDayRegister) {
    addStock(44);
    run(44, 44);
    expectCells(onlyReport(), {
        {"A8", CellValue("Реест движения бланков за 1 декаду 03 месяца 2024г.  По кассе №")},
        {"C12", CellValue("6101000010")}, {"D13", CellValue("6101000021")}, {"E14", CellValue(3.0)},
        // The last group closes with its subtotal too.
        {"F12", CellValue("4000000001")}, {"H13", CellValue(1.0)}, {"F14", CellValue("6101000021")},
        {"H16", CellValue(2.0)},
    });
}

// The group key is four digits long, and the subtotal row shows the bare key. The grand totals add
// up the whole section: 1 + 5 + 1 = 7 opened, 3 received, 3 used. The closing 6 is one less than 7
// + 3 - 3 because the blank of holder 0 is received but not counted at the end. Both signature
// titles are padded to 43 characters, so the two names start at the same position.
TEST_F(BlankMovementTest, Layout137FormKeysTotalsAndSignatures) {
    addStock(137);
    run(137, 137);
    expectCells(onlyReport(), {
        {"A1", CellValue("Движение БСО")}, {"B2", CellValue("Эмитет БСО: ООО пр-е 'ГАЗПРОМ АВИА'")},
        {"A10", CellValue("4000000001")}, {"A11", CellValue("4000")}, {"C11", CellValue(1.0)},
        {"D10", CellValue("6101000010")}, {"F12", CellValue(3.0)},
        {"K10", CellValue("6101000001")}, {"M13", CellValue(5.0)}, {"K14", CellValue("9801000001")},
        {"M15", CellValue(1.0)},
        {"A16", CellValue("Итого")}, {"C16", CellValue(7)}, {"F16", CellValue(3)}, {"J16", CellValue(3)},
        {"M16", CellValue(6)},
        {"B18", CellValue("Руководитель" + std::string(31, ' ') + "Директоров Д.Д.")},
        {"B21", CellValue("Главный бухгалтер" + std::string(26, ' ') + "Счетова С.С.")},
    });
}

// A run takes two rows, its first number above and its last number with the count below. The total
// row comes under the longest section: four closing runs fill rows 13-20, so it stands on row 21.
// Penalty sales are left out, and 5 + 2 - 1 = 6. The type name in A13 is that of the directory,
// since addStock adds its own name only for a missing type.
TEST_F(BlankMovementTest, PartnerReportTwoRowsPerRunAndATotalPerType) {
    addStock(2);
    {
        // No blank type is set in the parameters: this report goes through the types itself. The
        // braces end the run before the workbook is read.
        ReportRun reportRun(connection(), report_test::march(), report_test::officeParams());
        ASSERT_TRUE(produce(partnerMovementJob(), reportRun));
    }
    expectCells(onlyReport(), {
        {"A5", CellValue("Сводный отчет по движению БСО c 01.03.2024 по 31.03.2024")},
        {"D8", CellValue("Агентство Морвел")},
        {"A13", CellValue("ТКП")}, {"B13", CellValue("начальный")}, {"C13", CellValue("АА")},
        {"D13", CellValue("6101000001")}, {"B14", CellValue("конечный")}, {"D14", CellValue("6101000003")},
        {"E14", CellValue(3)}, {"C15", CellValue("ББ")}, {"D15", CellValue("6101000040")}, {"D17", CellValue("9801000001")},
        {"G13", CellValue("6101000020")}, {"G14", CellValue("6101000021")}, {"H14", CellValue(2)},
        {"J13", CellValue("6101000021")}, {"K14", CellValue(1)}, {"J15", kEmpty},
        {"M19", CellValue("9801000001")}, {"N20", CellValue(1)},
        {"A21", CellValue("ИТОГО")}, {"E21", CellValue(5.0)}, {"H21", CellValue(2.0)}, {"K21", CellValue(1.0)},
        {"N21", CellValue(6.0)}, {"A22", kEmpty},
    });
}

// Both balances come from one read split by date; each must hold exactly
// the blanks its own statement selects, at the edges of the period too:
// received at the first moment or the last evening, sold at the first
// moment, the last evening or the next midnight, never received.
TEST_F(BlankMovementTest, BalancesFromOneReadAreTheRowsOfTheirOwnStatements) {
    // Each sale names the blanks it marks (7903 a continuation blank too).
    for (const char* sale : {"7901, 1, '01.03.2024', '104', null", "7902, 1, '31.03.2024 23:59', '105', null",
                             "7903, 1, '01.04.2024', '106', '109'", "7904, 4, '29.02.2024 23:00', '107', null"})
        exec(std::string("insert into SELL (IDSELL, IDOPERATIONTYPE, SELLDATE, BSONUMBER, IDNUMBER, IDBSO, "
                         "IDCARRYTYPE, IDPAYTYPE, PAYCODE) values (") + sale + ", 8, 1, 1, 1)");
    // The dates and sale keys are kept as text, with "null" standing for SQL null.
    struct Blank {
        const char* number;
        const char* in;
        const char* sale;
    };
    // Each blank tests one edge. 100 and 101 lie on either side of the period's start, 102 and 103
    // on either side of its end. 104 and 105 are sold at its first moment and on its last evening,
    // 106 just after it, 107 before it. 108 has no receipt date, and 109 is received in March and
    // sold with 106.
    const Blank blanks[] = {
        {"100", "29.02.2024 23:59", "null"}, {"101", "01.03.2024", "null"},     {"102", "31.03.2024 20:00", "null"},
        {"103", "01.04.2024", "null"},       {"104", "01.02.2024", "7901"},      {"105", "01.02.2024", "7902"},
        {"106", "01.02.2024", "7903"},        {"107", "01.02.2024", "7904"},      {"108", "null", "null"},
        {"109", "10.03.2024", "7903"},
    };
    int id = 7000;
    for (const Blank& b : blanks) {
        // A date needs quotes and null must not have them, or it would be read as a text to
        // convert into a date.
        const std::string in = std::string(b.in) == "null" ? "null" : "'" + std::string(b.in) + "'";
        exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, IDSELL) values (" +
             std::to_string(++id) + ", 8, 'АА', '" + b.number + "', " + in + ", " + b.sale + ")");
    }
    Params params = report_test::officeParams();
    params.set(reports::param::kBlank, 8);
    params.set(blanks::param::kSeries, "");
    params.setFlag(blanks::param::kSeriesGiven, false);
    ReportRun run(connection(), report_test::march(), params);
    // Keeps the order of the records, so the comparisons below fail on a different order as well
    // as on a missing or extra blank.
    auto numbers = [](const std::vector<BlankRecord>& records) {
        std::string list;
        for (const BlankRecord& r : records) list += r.number + " ";
        return list;
    };
    // Both penalty modes are compared, since the shared read has to apply the mode just as the
    // separate statements do.
    for (Penalty penalty : {Penalty::Kept, Penalty::Excluded}) {
        const SectionOptions options{true, penalty, true};
        const SectionOptions four[4] = {options, options, options, options};
        const std::vector<std::vector<BlankRecord>> read = readSections(run, four, run.params());
        // The results come in section order, with the opening balance at 0 and the closing one at
        // 3; these two share one read.
        EXPECT_EQ(numbers(read[0]), numbers(readRecords(run, sectionStatement(Section::Opening, options))));
        EXPECT_EQ(numbers(read[3]), numbers(readRecords(run, sectionStatement(Section::Closing, options))));
    }
    // Agreement alone would also hold if both ways made the same mistake or returned nothing, so
    // the lists are spelled out once.
    const SectionOptions kept{true, Penalty::Kept, true};
    const SectionOptions four[4] = {kept, kept, kept, kept};
    const std::vector<std::vector<BlankRecord>> read = readSections(run, four, run.params());
    // 104 and 105 were still in hand when the period began. 101 arrived at its first moment and so
    // counts as received, not as opening; 107 was already sold.
    EXPECT_EQ(numbers(read[0]), "100 104 105 106 ");
    // 106 and 109 are sold at midnight after the last day and so are still in hand. 103 arrives at
    // that same midnight and is not.
    EXPECT_EQ(numbers(read[3]), "100 101 102 106 109 ");
}

// Each section read once for every blank type gives each type the runs its
// own reads give it: the stock of type 2, and of type 9 a blank received
// before the period and sold in it, one received and sold in it and one
// received after it.
TEST_F(BlankMovementTest, EveryTypeAtOnceGivesEachTypeItsOwnRuns) {
    addStock(2);
    // Type 9 gets its own series and short numbers, so a run that ended up under the wrong type
    // would show at once.
    execAll({
        "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
        "values (7951, 9, 1, 1, 1, 1, '12.03.2024', '500')",
        "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
        "values (7952, 9, 1, 1, 1, 1, '20.03.2024', '501')",
        "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, IDSELL) values (7961, 9, 'ВВ', '500', '01.02.2024', 7951)",
        "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, IDSELL) values (7962, 9, 'ВВ', '501', '02.03.2024', 7952)",
        "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) values (7963, 9, 'ВВ', '502', '02.04.2024')",
    });
    // Writes a run as first-lastxcount/series, for example 500-501x2/ВВ, so one comparison covers
    // the bounds, the count, the series and the order.
    auto text = [](const std::vector<ListLine>& lines) {
        std::string list;
        for (const ListLine& l : lines) list += l.first + "-" + l.last + "x" + std::to_string(l.count) + "/" + l.series + " ";
        return list;
    };
    ReportRun run(connection(), report_test::march(), report_test::officeParams());
    for (Penalty penalty : {Penalty::Kept, Penalty::Excluded}) {
        SectionOptions options{false, penalty, true};
        SectionOptions closing = options;
        closing.unaliased = true;
        const SectionOptions own[4] = {options, options, options, closing};
        SectionOptions every[4] = {options, options, options, closing};
        // Taken by reference so that the flag reaches the array itself. `own` was filled before
        // and keeps reading a single type, which makes it the reference to compare with.
        for (SectionOptions& section : every) section.everyType = true;
        const std::vector<KeyedRuns> all = readSectionRunsByType(run, every, run.params(), {}, "SERIA");
        for (int type : {2, 9}) {
            // A copy, so that the type set here does not reach the run's own parameters, which the
            // read of all types uses.
            Params params = run.params();
            params.set(reports::param::kBlank, type);
            // The same "SERIA" argument goes to both reads. It has to stay the same in both, or
            // the runs could be divided differently and the comparison would mean nothing.
            const std::vector<std::vector<BlankRecord>> records = readSections(run, own, params, "SERIA");
            for (size_t s = 0; s < 4; ++s)
                EXPECT_EQ(text(runsOf(all[s], std::to_string(type))), text(listRuns(records[s])))
                    << type << " section " << s;
        }
    }
    // As above, fixed results are checked besides the agreement of the two reads.
    SectionOptions kept{false, Penalty::Kept, true};
    kept.everyType = true;
    const SectionOptions every[4] = {kept, kept, kept, kept};
    const std::vector<KeyedRuns> all = readSectionRunsByType(run, every, run.params(), {}, "SERIA");
    EXPECT_EQ(text(runsOf(all[0], "9")), "500-500x1/ВВ ");
    EXPECT_EQ(text(runsOf(all[1], "9")), "501-501x1/ВВ ");
    // 500 came in February and 501 in March, yet both were sold in March, so the used section
    // joins them into one run of 2.
    EXPECT_EQ(text(runsOf(all[2], "9")), "500-501x2/ВВ ");
    // 500 and 501 are sold by then and 502 arrives only in April. A type without runs in a section
    // must give an empty list, not an error.
    EXPECT_EQ(text(runsOf(all[3], "9")), "");
}

}  // namespace
