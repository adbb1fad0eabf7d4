// The blank movement window by blank type driven as a user drives it: its
// controls, the pickers set once at creation, the layout its choices make,
// and a setting that is no number.
#include <gtest/gtest.h>

#include "reports/blanks/mv_report_bso.h"
#include "reports/blanks/mv_report_bso_kasir.h"
#include "reports/blanks/mv_report_bso_moving.h"
#include "reports/blanks/mv_report_bso_tzl.h"
#include "tests/reports/common/report_window_support.h"

namespace {

using workbook::CellValue;

// Drives the blank movement windows from their pickers to the saved workbook. Each test starts the
// data module, adds blanks through addBlank where it needs them, opens a window, and then checks
// the window's own values, the cells of the saved report or the messages shown. The reports cover
// March 2024 unless a picker is changed, while addBlank dates its blanks 1 February, so they are
// on record before the period begins. Rows go in before OK is pressed, because the press produces
// the report.
class BlankWindows : public report_test::ReportWindowTest {
protected:
    void addBlank(int type, const char* number) {
        // Static, so the id keeps rising over all calls in the process: the first blank gets 9501,
        // and two blanks of one test cannot share an IDBSOORDER.
        static int id = 9500;
        exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) values (" + std::to_string(++id) + ", " +
             std::to_string(type) + ", '262', '" + number + "', '01.02.2024')");
    }
};

TEST_F(BlankWindows, TheFormAndItsPickersSetOnceAtCreation) {
    startDataModule();
    // Closed first, so that finding the list active further down shows that opening the window
    // opened it.
    m_dataModule->qryBSO.close();
    auto* window = open<TfrmReportBSO>();
    EXPECT_EQ(window->windowTitle(), "Отчет по  движению БСО по АК");
    EXPECT_EQ(window->findChild<ui::Label*>("Label3")->text(), "Бланк");
    EXPECT_EQ(window->findChild<ui::Label*>("Label4")->text(), "Серия");
    EXPECT_EQ(window->chb615->text(), "Исключить 615");
    EXPECT_FALSE(window->chb615->isChecked());
    EXPECT_EQ(window->btnOK->objectName(), "BitBtn1");
    EXPECT_EQ(window->btnOK->text(), "ОК");
    EXPECT_TRUE(window->Edit1->text().isEmpty());
    EXPECT_TRUE(m_dataModule->qryBSO.active());
    EXPECT_TRUE(window->DBLookupComboBox1->keyValue().isNull());
    EXPECT_EQ(window->dteBegin->value(), db::DateTime::date(2024, 3, 1));
    EXPECT_EQ(window->dteEnd->value(), db::DateTime::date(2024, 3, 31));

    // A date the user has changed must survive a later activation. If the pickers were filled on
    // activation and not at creation, this would fall back to 1 March.
    window->dteBegin->setValue(db::DateTime::date(2024, 3, 10));
    open<TfrmReportBSO>();
    activate(window);
    EXPECT_EQ(window->dteBegin->value(), db::DateTime::date(2024, 3, 10));
}

TEST_F(BlankWindows, TheChosenTypeAndTheSeriesChooseTheLayout) {
    startDataModule();
    // Two consecutive numbers of one type and series come out as a single range in row 8: from
    // 0100, to 0101, count 2.
    addBlank(1, "0100");
    addBlank(1, "0101");
    auto* window = open<TfrmReportBSO>();
    window->DBLookupComboBox1->setKeyValue(db::Value(1));
    // Another window moves the shared blank-type list meanwhile.
    ASSERT_TRUE(m_dataModule->qryBSO.locate("IDBSO", db::Value(13)));
    window->Edit1->setText("262");
    pressOk(window);
    // Series 262 makes layout 12, then 13 by [Report] KA; the statements
    // still read blank type 1 of series 262.
    expectCells(onlyReport(), {
        {"B5", CellValue("SU     Серия: 262")},
        {"A8", CellValue("0100")}, {"B8", CellValue("0101")}, {"C8", CellValue(2)},
        {"D43", CellValue("0100")},
    });
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(BlankWindows, WithoutAChoiceTheDefaultLayoutReadsBlankType7) {
    startDataModule();
    addBlank(7, "95001");
    pressOk(open<TfrmReportBSO>());
    expectCells(onlyReport(), {{"A10", CellValue("95001")}, {"C11", CellValue(1.0)}});
}

TEST_F(BlankWindows, ALayoutSettingThatIsNoNumberStopsBeforeAnyWorkbook) {
    // The value begins with digits, so a conversion that stops at the first bad character would
    // accept it as 44. The whole text has to be a number.
    startDataModule("[Report]\nRZD=44x\n");
    auto* window = open<TfrmReportBSO>();
    window->DBLookupComboBox1->setKeyValue(db::Value(1));
    pressOk(window);
    // Fatal on a mismatch, because the next line indexes the first message.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("ReportRZD"), std::string::npos) << services.messages[0].text;
    EXPECT_TRUE(savedReports().empty());
}

TEST_F(BlankWindows, TheCashierAndOfficeWindowsSetTheirPickersOnce) {
    startDataModule();
    auto* kasir = open<TfrmReportBSOKasir>();
    auto* office = open<TfrmReportBSOMoving>();
    EXPECT_EQ(kasir->windowTitle(), "Отчет по движению бланков");
    EXPECT_EQ(office->windowTitle(), "Отчет по  движению БСО");
    EXPECT_EQ(kasir->findChild<ui::Label*>("Label3")->text(), "Кассир");
    EXPECT_TRUE(m_dataModule->qryPerson.active());
    ASSERT_NE(office->DBLookupComboBox3, nullptr);
    // The two windows get different dates, so a value shared between them would show as well as
    // one reset by activation.
    kasir->dteEnd->setValue(db::DateTime::date(2024, 3, 20));
    office->dteEnd->setValue(db::DateTime::date(2024, 3, 21));
    activate(kasir);
    activate(office);
    EXPECT_EQ(kasir->dteEnd->value(), db::DateTime::date(2024, 3, 20));
    EXPECT_EQ(office->dteEnd->value(), db::DateTime::date(2024, 3, 21));
    auto* partner = open<TfrmReportBSO_TZL>();
    EXPECT_EQ(partner->windowTitle(), "Отчет по  движению БСО по АК");
    EXPECT_EQ(partner->btnOK->text(), "ОК");
    EXPECT_EQ(partner->dteBegin->value(), db::DateTime::date(2024, 3, 1));
}

TEST_F(BlankWindows, NoCashierReportsTheWarehouseAndNoTypeEveryType) {
    startDataModule();
    addBlank(1, "0100");
    pressOk(open<TfrmReportBSOKasir>());
    pressOk(open<TfrmReportBSOMoving>());
    auto files = savedReports();
    // The cells below tie the first file to the cashier window and the second to the office
    // window. The count is fatal because both are indexed.
    ASSERT_EQ(files.size(), 2u);
    expectCells(workbook::Workbook::open(files[0]),
                {{"A3", CellValue("Склад.    Дата с 01.03.2024  по 31.03.2024")}, {"M5", CellValue("Возврат")},
                 {"A8", CellValue("SU 262")}, {"B8", CellValue("0100")}, {"Q8", CellValue("SU 262")}});
    expectCells(workbook::Workbook::open(files[1]),
                {{"A6", CellValue("SU")}, {"B6", CellValue("262")}, {"C6", CellValue("0100")}, {"W6", CellValue("0100")}});
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace
