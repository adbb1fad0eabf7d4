// The settlement letter windows driven as a user drives them: the layout a
// setting chooses, the carriage group, "ИНТ отдельно" and the blank-type
// list read from the window itself.
#include <gtest/gtest.h>

#include "reports/letters/settlement_windows.h"
#include "tests/reports/common/report_window_support.h"

namespace {

using workbook::CellValue;

// Adds nothing to the base fixture and only gives these tests their suite name; the opened
// windows, the data module, the message list and the saved files all come through
// ReportWindowTest.
class SettlementWindows : public report_test::ReportWindowTest {};

// One window stays open for two presses while the setting changes between them, so a layout picked
// once at opening would fail on the second file.
TEST_F(SettlementWindows, Report277ChoosesTheLayoutAtEveryPress) {
    startDataModule();
    // The blank type of this letter comes from ReportVA as text and has to be a number;
    // ABlankTypeSettingThatIsNoNumberStopsBeforeAnyWorkbook covers the refusal.
    m_dataModule->ReportVA = "5";
    auto* letter = open<TfrmReport277>();
    ASSERT_NE(letter->rgpCarry, nullptr);
    EXPECT_EQ(letter->rgpCarry->title(), "Тип перевозки");
    EXPECT_EQ(letter->rgpCarry->itemIndex(), 0);
    m_dataModule->Report277 = 1;
    // Nothing resets the group, so choice 1 holds for both presses and the same 2222 turns up in
    // C7 of one layout and D10 of the other.
    letter->rgpCarry->setItemIndex(1);
    pressOk(letter);
    m_dataModule->Report277 = 2;
    pressOk(letter);
    auto files = savedReports();
    // ASSERT rather than EXPECT, because the test must stop here before indexing files that were
    // not saved.
    ASSERT_EQ(files.size(), 2u);
    expectCells(workbook::Workbook::open(files[0]), {{"C7", CellValue(2222.0)}, {"C25", CellValue(300)}});
    expectCells(workbook::Workbook::open(files[1]),
                {{"E3", CellValue("01.03.2024 - 31.03.2024")}, {"D10", CellValue(2222.0)}, {"D27", CellValue(3)}});
    EXPECT_TRUE(services.messages.empty());
}

// A layout setting is read at every press: 1 picks the second layout, any
// other value the first.
TEST_F(SettlementWindows, AeroflotAndTransaeroPickTheLayoutBySettingAtEveryPress) {
    startDataModule();
    // The order matters: 0 after 1 shows that the window goes back to the first layout, and 2
    // shows that a nonzero value other than 1 picks it too.
    const std::vector<int> settings{1, 0, 2};
    auto* aeroflot = open<TfrmReportSU>();
    for (int setting : settings) {
        m_dataModule->ReportRSU = setting;
        pressOk(aeroflot);
    }
    auto* transaero = open<TfrmReportUN>();
    for (int setting : settings) {
        // Transaero follows Report277, the same field that steers TfrmReport277, while Aeroflot
        // has its own ReportRSU; changing the meaning of Report277 touches both windows.
        m_dataModule->Report277 = setting;
        pressOk(transaero);
    }
    auto files = savedReports();
    ASSERT_EQ(files.size(), 6u);
    const std::vector<report_test::Cell> aeroflotVariant1{
        {"A3", CellValue("Отчетный период с 01.03.2024 по 31.03.2024")}};
    const std::vector<report_test::Cell> aeroflotPlain{
        {"A3", CellValue("01.03.2024 - 31.03.2024")}, {"A1", CellValue("Расчетное письмо МВЛ")},
        {"D10", CellValue(5000.0)}};
    const std::vector<report_test::Cell> transaeroOneColumn{
        {"A6", CellValue("за период с 01.03.2024 по 31.03.2024")}, {"F12", CellValue(2450.0)}};
    const std::vector<report_test::Cell> transaeroTwoColumns{
        {"G5", CellValue("За период с 01.03.2024 по 31.03.2024")}, {"E14", CellValue(1300.0)},
        {"D14", CellValue(1000.0)}};
    // One entry per press in the order of the saved files: three of Aeroflot, then three of
    // Transaero, each for settings 1, 0, 2. A new setting in the list needs a new entry in both
    // halves and a new file count.
    const std::vector<std::vector<report_test::Cell>> expected{
        aeroflotVariant1, aeroflotPlain, aeroflotPlain, transaeroOneColumn, transaeroTwoColumns, transaeroTwoColumns};
    for (size_t i = 0; i < files.size(); ++i) {
        // Names the failing press, counted from 1 across both windows: press 4 is Transaero with
        // setting 1.
        SCOPED_TRACE("press " + std::to_string(i + 1));
        expectCells(workbook::Workbook::open(files[i]), expected[i]);
    }
    EXPECT_TRUE(services.messages.empty());
}

// The railway letter: the blank type the window's own list shows, whatever
// row another window leaves current in the shared list; "ИНТ отдельно"
// changes nothing.
TEST_F(SettlementWindows, TheRailwayLetterReadsItsListAndIgnoresInternationalApart) {
    startDataModule();
    auto* letter = open<TfrmReportRZD>();
    ASSERT_NE(letter->DBLookupComboBox3, nullptr);
    ASSERT_NE(letter->chbFlag_INT, nullptr);
    // Chosen once before the loop, so the second press also shows that the window keeps its choice
    // after the first letter.
    letter->DBLookupComboBox3->setKeyValue(db::Value(24));
    for (bool apart : {false, true}) {
        // Puts the shared list on blank type 13 before each press; a letter that took the current
        // row instead of key 24 would report the wrong blanks. ASSERT makes sure the row was
        // really found, or the check would prove nothing.
        ASSERT_TRUE(m_dataModule->qryBSO.locate("IDBSO", db::Value(13)));
        letter->chbFlag_INT->setChecked(apart);
        pressOk(letter);
    }
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    for (const auto& file : files)
        expectCells(workbook::Workbook::open(file), {{"D10", CellValue(300.0)}, {"E11", CellValue(300.0)},
                                                     {"D16", CellValue(3.0)}, {"D36", CellValue(1)},
                                                     {"D30", CellValue(2)}});
    EXPECT_TRUE(services.messages.empty());
}

// The test sets neither a blank type nor a period, so the sums depend on what the window itself
// starts with.
TEST_F(SettlementWindows, EnkorReportsBlankType13) {
    startDataModule();
    pressOk(open<TfrmReport816>());
    expectCells(onlyReport(), {{"D10", CellValue(2100.0)}, {"C10", CellValue(2000.0)}});
}

TEST_F(SettlementWindows, TheGeneralLetterReadsTheBlankTypeItsListShows) {
    startDataModule();
    auto* letter = open<TfrmReportAll>();
    ASSERT_NE(letter->DBLookupComboBox3, nullptr);
    // The label is looked up by its object name, so renaming Label3 in the window breaks this test
    // even if the caption stays.
    EXPECT_EQ(letter->findChild<ui::Label*>("Label3")->text(), "БСО");
    EXPECT_EQ(letter->chbFlag_INT->text(), "ИНТ отдельно");
    EXPECT_FALSE(letter->chbFlag_INT->isChecked());
    EXPECT_TRUE(m_dataModule->qryBSO.active());
    // The choice has to come before the shared list moves to 13; in the reverse order the test
    // could not tell the window's key from the list's current row.
    letter->DBLookupComboBox3->setKeyValue(db::Value(5));
    // Another window moves the shared blank-type list meanwhile.
    ASSERT_TRUE(m_dataModule->qryBSO.locate("IDBSO", db::Value(13)));
    pressOk(letter);
    expectCells(onlyReport(), {{"C2", CellValue("S7")}, {"E10", CellValue(1500.0)}, {"C48", CellValue(1)}});
}

TEST_F(SettlementWindows, SiberiaPutsInternationalApartWhenTicked) {
    startDataModule();
    auto* letter = open<TfrmReportS7>();
    // With the box ticked the sums stand in separate columns, 1000 in D10 and 2000 in F10.
    letter->chbFlag_INT->setChecked(true);
    pressOk(letter);
    expectCells(onlyReport(), {{"D10", CellValue(1000.0)}, {"F10", CellValue(2000.0)}, {"F43", CellValue(1)}});
}

TEST_F(SettlementWindows, ABlankTypeSettingThatIsNoNumberStopsBeforeAnyWorkbook) {
    startDataModule();
    // The text starts with a valid 5, so a conversion that stops at the first non-digit would
    // accept it; the whole value has to be refused.
    m_dataModule->ReportVA = "5; drop table SELL";
    pressOk(open<TfrmReport277>());
    ASSERT_EQ(services.messages.size(), 1u);
    // Only the mention of VA is required, which leaves the rest of the wording free to change.
    EXPECT_NE(services.messages[0].text.find("VA"), std::string::npos);
    EXPECT_TRUE(savedReports().empty());
}

// The multi-section letters read September 2024 of the fixture.
void septemberPeriod(TfrmReportWindow* letter) {
    // Both ends are replaced, since the windows otherwise start on the March 2024 seen in the
    // headings above. Call this after opening a window and before pressing OK.
    letter->dteBegin->setValue(db::DateTime::date(2024, 9, 1));
    letter->dteEnd->setValue(db::DateTime::date(2024, 9, 30));
}

TEST_F(SettlementWindows, UralAviaTakesItsStockAndLayoutFromTheSettingsAndItsCarriageFromTheGroup) {
    startDataModule();
    auto* letter = open<TfrmReportU6>();
    ASSERT_NE(letter->rgpCarry, nullptr);
    EXPECT_EQ(letter->rgpCarry->title(), "Вид перевозки");
    EXPECT_EQ(letter->rgpCarry->itemIndex(), 0);
    septemberPeriod(letter);
    m_dataModule->Afes = true;
    pressOk(letter);  // blank type 12, no rows of fees
    // Afes has to be cleared first, as it is what moved the previous press to blank type 12.
    m_dataModule->Afes = false;
    m_dataModule->ReportU6 = true;
    pressOk(letter);  // blank type 22, the rows of fees
    // Two inputs change for the third press: the layout setting goes off and the group moves to
    // choice 1, which shows in the A5 heading.
    m_dataModule->ReportU6 = false;
    letter->rgpCarry->setItemIndex(1);
    pressOk(letter);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 3u);
    expectCells(workbook::Workbook::open(files[0]), {{"C11", CellValue(1800.0)}, {"C16", CellValue(1234)},
                                                     {"C42", CellValue("Директоров Д.Д.")}});
    // The director's name stands in C46, four rows lower than the C42 of the first letter, which
    // has no rows of fees.
    expectCells(workbook::Workbook::open(files[1]), {{"C11", CellValue(2222.0)}, {"C24", CellValue(22.0)},
                                                     {"C46", CellValue("Директоров Д.Д.")}});
    expectCells(workbook::Workbook::open(files[2]),
                {{"A5", CellValue("по продаже авиаперевозок по СНГ, МВЛ")}, {"C11", CellValue(700.0)},
                 {"C28", CellValue(30.5)}});
}

TEST_F(SettlementWindows, OrisantCountsBlankType2PastTheCutOffOnlyWithReport4) {
    startDataModule();
    auto* letter = open<TfrmReport4>();
    septemberPeriod(letter);
    pressOk(letter);
    // The first press ran with Report4 as startDataModule leaves it; only this flag differs for
    // the second.
    m_dataModule->Report4 = true;
    pressOk(letter);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    // An empty CellValue demands a blank C10, not a zero. With the flag on, C10 holds 900 and the
    // count in D61 goes from 4 to 5.
    expectCells(workbook::Workbook::open(files[0]), {{"C10", CellValue()}, {"D61", CellValue(4)}});
    expectCells(workbook::Workbook::open(files[1]),
                {{"C10", CellValue(900.0)}, {"C32", CellValue(4)}, {"D61", CellValue(5)}});
}

TEST_F(SettlementWindows, DalaviaAndAngaraFollowReportAP) {
    startDataModule();
    // Set once before either window opens, the one value serves both letters.
    m_dataModule->ReportAP = 2;
    auto* dalavia = open<TfrmReportX8>();
    septemberPeriod(dalavia);
    pressOk(dalavia);
    auto* angara = open<TfrmReport41>();
    septemberPeriod(angara);
    pressOk(angara);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    expectCells(workbook::Workbook::open(files[0]), {{"D26", CellValue(16)}, {"D15", CellValue(1430.0)}});
    expectCells(workbook::Workbook::open(files[1]), {{"D23", CellValue(56)}});
}

// No blank type is set here, and the three expected sums differ, so a window that opened on
// another's type would be noticed.
TEST_F(SettlementWindows, TheAirlineStockLettersOpenOnTheirOwnBlankTypes) {
    startDataModule();
    auto* dal = open<TfrmReport42>();
    septemberPeriod(dal);
    pressOk(dal);
    auto* krasair = open<TfrmReportl499>();
    EXPECT_NE(krasair->findChild<QWidget*>("btnOK"), nullptr);
    septemberPeriod(krasair);
    pressOk(krasair);
    auto* samara = open<TfrmReport43>();
    septemberPeriod(samara);
    pressOk(samara);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 3u);
    expectCells(workbook::Workbook::open(files[0]), {{"D14", CellValue(1700.0)}});
    expectCells(workbook::Workbook::open(files[1]), {{"D20", CellValue(850.0)}});
    // The shipped Latin E5 counts with the Cyrillic Е5, as in the letter's own table.
    expectCells(workbook::Workbook::open(files[2]), {{"C11", CellValue(2599.0)}});
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace
