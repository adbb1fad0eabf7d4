// The partner windows driven as a user drives them.
#include <gtest/gtest.h>

#include <QApplication>

#include "reports/partners/partner_windows.h"
#include "tests/reports/common/report_window_support.h"
#include "tests/reports/partners/partner_test_support.h"

namespace {

using workbook::CellValue;

// SetUp adds the office but leaves the data module to each test, because some tests start it with
// settings text of their own.
class PartnerWindows : public report_test::ReportWindowTest {
protected:
    void SetUp() override {
        report_test::ReportWindowTest::SetUp();
        addOffice(testing_support::kEarlierKopecks, partner_test::addPartnerOffice);
    }

    // Chooses the entry of the lookup box shown as `text`, as a user's pick does.
    static void choose(ui::DbLookupEdit* box, const QString& text) {
        // findText gives -1 for a missing entry. The assertion then leaves choose alone; the
        // calling test carries on with the box unchanged.
        int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // Setting the index in code does not emit activated, which Qt keeps for a user's pick, so
        // it is emitted by hand for whatever listens to it.
        emit box->activated(index);
    }
};

TEST_F(PartnerWindows, TheLettersTakeTheWorkingPeriodAndPressOk) {
    startDataModule();
    auto* letter = open<TfrmReportRovendRP>();
    EXPECT_EQ(letter->windowTitle(), "Расчетное письмо");
    EXPECT_EQ(letter->btnOK->objectName(), "BitBtn1");
    // The window opens on the working period, which starts on 1 March 2024; the June dates then
    // replace it.
    EXPECT_EQ(letter->dteBegin->value().dateOnly(), db::DateTime::date(2024, 3, 1));
    letter->dteBegin->setValue(db::DateTime::date(2024, 6, 1));
    letter->dteEnd->setValue(db::DateTime::date(2024, 6, 30));
    pressOk(letter);
    // G9 is the same 5700.0 that the letter's own test expects for June, so the window passes its
    // dates through to the letter unchanged.
    expectCells(onlyReport(), {{"G9", CellValue(5700.0)}, {"B2", CellValue("Агента Агентство Морвел")}});

    auto* local = open<TfrmReportRovendVVL>();
    EXPECT_EQ(local->windowTitle(), "Местные авиалинии");
    auto* subagent = open<TfrmReportTZL_sub>();
    EXPECT_EQ(subagent->windowTitle(), "Отчет субагента");
    EXPECT_EQ(subagent->btnOK->objectName(), "BitBtn1");
}

TEST_F(PartnerWindows, TheCashReportHasAMonthInPlaceOfDatesAndMakesNothingWithoutOne) {
    startDataModule();
    auto* cash = open<TfrmReportKassaTZL>();
    EXPECT_EQ(cash->windowTitle(), "Кассовый отчет");
    EXPECT_EQ(cash->dteBegin, nullptr);
    // Looks for the widget by object name too, so a date editor that exists without being bound to
    // the member would also fail.
    EXPECT_EQ(cash->findChild<QWidget*>("dteBegin"), nullptr);
    ASSERT_NE(cash->cmbMonth, nullptr);
    EXPECT_EQ(cash->cmbMonth->count(), 12);
    EXPECT_EQ(cash->cmbMonth->itemIndex(), -1);
    EXPECT_EQ(cash->spedtYear->value(), 2008);
    EXPECT_EQ(cash->spedtYear->minimum(), 2008);
    EXPECT_EQ(cash->spedtYear->maximum(), 2100);
    EXPECT_TRUE(m_dataModule->qryPlace.active());
    EXPECT_TRUE(m_dataModule->qryPerson.active());

    // Desk and cashier are both chosen before the first press, leaving the missing month as the
    // one reason for making nothing.
    choose(cash->cmbKassa, "Касса ТЗЛ");
    choose(cash->cmbKassir, "Иванова И.И.");
    pressOk(cash);
    EXPECT_TRUE(savedReports().empty());

    // Items count from 0, so 1 is February; in the leap year 2024 its last day is the 29th, the
    // date expected in B10.
    cash->cmbMonth->setItemIndex(1);
    cash->spedtYear->setValue(2024);
    // Another window moving the shared directories changes nothing here.
    m_dataModule->qryPlace.first();
    m_dataModule->qryPerson.first();
    pressOk(cash);
    expectCells(onlyReport(), {{"A1", CellValue("Кассовый отчет по продаже за Февраль 2024")},
                               {"S1", CellValue("Касса ТЗЛ")},
                               {"H3", CellValue("Иванова И.И.")},
                               {"B10", CellValue("29.02.2024")},
                               {"D10", CellValue(700.0)}});
}

// Runs without settings text, the counterpart of the next test, where CarryType=1 disables the
// same group.
TEST_F(PartnerWindows, TheRovendRegistersEnableTheirCarriageGroupUnlessTheSettingIsOn) {
    startDataModule();
    auto* register7J = open<TfrmReportCupon7J>();
    EXPECT_EQ(register7J->windowTitle(), "Реестр купонов АК Tajikistan Airlines");
    EXPECT_TRUE(register7J->rgpCarry->isEnabled());
    pressOk(register7J);  // no operation chosen
    EXPECT_TRUE(savedReports().empty());
    // Item 0 is the refund register and carriage item 1 is МВЛ; both show up in the title expected
    // in A2.
    register7J->cmbCuponType->setItemIndex(0);
    register7J->rgpCarry->setItemIndex(1);
    register7J->dteBegin->setValue(db::DateTime::date(2024, 6, 1));
    register7J->dteEnd->setValue(db::DateTime::date(2024, 6, 30));
    pressOk(register7J);
    expectCells(onlyReport(), {{"A2", CellValue("РЕЕСТР по возврату перевозочных документов на  МВЛ")},
                               {"C11", CellValue("4000000003")}});

    // This window has the kind selector disabled, yet its carriage group follows the same rule as
    // the others.
    auto* pack = open<TfrmReportReestrRovend>();
    EXPECT_FALSE(pack->cmbCuponType->isEnabled());
    EXPECT_TRUE(pack->rgpCarry->isEnabled());
}

// The setting is handed over when the data module starts, before either window opens, and both
// windows must obey it.
TEST_F(PartnerWindows, TheRovendRegistersKeepTheirCarriageGroupDisabledWhileTheSettingIsOn) {
    startDataModule("[Report]\nCarryType=1\n");
    EXPECT_FALSE(open<TfrmReportCupon7J>()->rgpCarry->isEnabled());
    EXPECT_FALSE(open<TfrmReportRovendTKP>()->rgpCarry->isEnabled());
}

TEST_F(PartnerWindows, TheClearingRegisterReadsItsOwnAirlineChoice) {
    startDataModule();
    auto* window = open<TfrmReportRovendTKP>();
    EXPECT_TRUE(m_dataModule->qryAirCompany.active());
    window->cmbCuponType->setItemIndex(0);
    window->dteBegin->setValue(db::DateTime::date(2024, 5, 1));
    window->dteEnd->setValue(db::DateTime::date(2024, 5, 31));
    // The airline is picked in the window's own box before the shared query moves. A report that
    // read the query's current row would follow the move instead of staying on 7J.
    choose(window->DBLookupComboBox2, "7J");
    // Another window moving the shared airlines changes nothing here.
    m_dataModule->qryAirCompany.first();
    pressOk(window);
    // The empty B12 shows that the list ends after one coupon, so no second row follows the chosen
    // airline's.
    expectCells(onlyReport(), {{"B11", CellValue("0200006003")}, {"B12", CellValue()}});
}

TEST_F(PartnerWindows, TheKmvRegisterListsTheBlankTypeOfItsSettingAndTheEmptyItemMakesNothing) {
    startDataModule("[Report]\nKMV=40\n");
    auto* window = open<TfrmReportCupon423>();
    EXPECT_EQ(window->cmbCuponType->count(), 4);
    // Item 3 is the empty one: it counts as a selection in the box but must make no report, just
    // as no selection would.
    window->cmbCuponType->setItemIndex(3);
    pressOk(window);
    EXPECT_TRUE(savedReports().empty());
    // The same window then makes its register from item 0, so the empty run has not blocked later
    // ones.
    window->cmbCuponType->setItemIndex(0);
    window->dteBegin->setValue(db::DateTime::date(2024, 6, 1));
    window->dteEnd->setValue(db::DateTime::date(2024, 6, 30));
    pressOk(window);
    expectCells(onlyReport(), {{"B11", CellValue("4000000001")}, {"M11", CellValue("Нал")}});
}

TEST_F(PartnerWindows, TheKmvRegisterRefusesABlankTypeThatIsNoNumber) {
    startDataModule("[Report]\nKMV=23 or 1=1\n");
    auto* window = open<TfrmReportCupon423>();
    // A register is chosen first; otherwise the run could end for want of one before it reached
    // the setting.
    window->cmbCuponType->setItemIndex(0);
    // RunReport is called directly rather than through the button, so the exception itself reaches
    // the test. The empty list of reports then shows that it was thrown before anything was saved.
    EXPECT_THROW(window->RunReport(), std::invalid_argument);
    EXPECT_TRUE(savedReports().empty());
}

TEST_F(PartnerWindows, TheTzlRegistersTakeTheRegisterAndTheBlankTypeOfTheirOwnControls) {
    startDataModule();
    auto* window = open<TfrmReportCuponTZL_PP>();
    EXPECT_EQ(window->rgReestr->count(), 6);
    EXPECT_EQ(window->rgReestr->itemIndex(), -1);
    EXPECT_TRUE(m_dataModule->qryPayType.active());
    window->dteBegin->setValue(db::DateTime::date(2024, 8, 1));
    window->dteEnd->setValue(db::DateTime::date(2024, 8, 31));
    // The dates are set but no register is chosen, so nothing may be saved.
    pressOk(window);
    EXPECT_TRUE(savedReports().empty());
    // Item 4 is run with no blank type picked, and the first row is a 421М blank.
    window->rgReestr->setItemIndex(4);
    pressOk(window);
    expectCells(onlyReport(), {{"B13", CellValue("421М")}, {"C13", CellValue("1500007004")}});
    // The register stays the same and the blank type alone changes: the first row becomes
    // 0500007001 of S7 in place of 1500007004. Moving the shared list before the press must not
    // disturb that choice.
    choose(window->cmbBSO, "S7");
    m_dataModule->qryBSO.first();
    pressOk(window);
    // Two files exist by now, so the newer one is taken from the back, and the count is fatal
    // because back needs a file there.
    ASSERT_EQ(savedReports().size(), 2u);
    expectCells(workbook::Workbook::open(savedReports().back()),
                {{"B5", CellValue("S7")}, {"B13", CellValue("S7")}, {"C13", CellValue("0500007001")}});
}

}  // namespace
