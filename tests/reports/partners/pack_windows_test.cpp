// The partner windows driven as a user drives them: the letters bind their
// blank type for their own run and leave the configured КМВ blank type
// alone for every other reader; the registers make nothing until a register
// is chosen and read their own selectors.
#include <gtest/gtest.h>

#include "reports/partners/coupon_register_windows.h"
#include "reports/partners/kordis_windows.h"
#include "reports/partners/partner_windows.h"
#include "tests/reports/common/report_window_support.h"
#include "tests/reports/partners/pack_test_support.h"

namespace {

using workbook::CellValue;

class KordisWindows : public report_test::ReportWindowTest {
protected:
    // The office goes in before the data module starts, so the module starts on a database that
    // already holds those rows. Tests of this class therefore don't start it themselves.
    void SetUp() override {
        report_test::ReportWindowTest::SetUp();
        addOffice(testing_support::kEarlierKopecks, pack_test::addPackOffice);
        startDataModule();
    }
    // Opens a W and sets its period from the 1st to lastDay of the month. The caller gives the
    // month's real last day, such as 28 for February 2025. W must have both date editors, so a
    // window that picks a month instead is opened with open.
    template <class W>
    W* openFor(int year, int month, int lastDay) {
        W* window = open<W>();
        window->dteBegin->setValue(db::DateTime::date(year, month, 1));
        window->dteEnd->setValue(db::DateTime::date(year, month, lastDay));
        return window;
    }
    template <class W>
    W* openForMay() {
        return openFor<W>(2025, 5, 31);
    }
};

// Three runs share one data module whose КМВ setting is 23: the clearing-house window, the letter
// switched to ТКП, and a fresh letter left on its default choice. Each run must pick its own
// blanks without writing to that setting.
TEST_F(KordisWindows, ClearingHouseRunsLeaveTheConfiguredKmvBlankType) {
    pressOk(openForMay<TfrmReportTKP_Kordis>());
    auto* first = openForMay<TfrmReport423>();
    ASSERT_EQ(first->RadioGroup1->title(), "Вид БСО");
    EXPECT_EQ(first->RadioGroup1->itemIndex(), 1);
    // Item 0 is ТКП, as the title in files[1] shows. The second window keeps item 1, and its title
    // in files[2] names blanks 348.
    first->RadioGroup1->setItemIndex(0);
    pressOk(first);
    // Checked here as well as at the end, so a changed setting is noticed before the next window
    // runs on it.
    EXPECT_EQ(m_dataModule->ReportKMV, "23");
    // A window opened after the clearing-house runs still letters the КМВ blanks.
    auto* second = openForMay<TfrmReport423>();
    pressOk(second);
    auto files = savedReports();
    // Fatal on a wrong count, because the lines below index the vector.
    ASSERT_EQ(files.size(), 3u);
    expectCells(workbook::Workbook::open(files[0]), {{"B10", CellValue(4)}, {"C10", CellValue(600.0)}});
    expectCells(workbook::Workbook::open(files[1]),
                {{"A6", CellValue("о взаиморасчетах на бланках ТКП за период с 01.05.2025 по 31.05.2025")},
                 {"B28", CellValue(4)}});
    expectCells(workbook::Workbook::open(files[2]),
                {{"A6", CellValue("о взаиморасчетах на бланках 348 за период с 01.05.2025 по 31.05.2025")},
                 {"B15", CellValue(450.0)}, {"B28", CellValue(2)}});
    EXPECT_EQ(m_dataModule->ReportKMV, "23");
    EXPECT_TRUE(services.messages.empty());
}

// The setting changes after the window is open and again between two presses, so a value cached at
// opening or at the first press would fail the test. The first press saves a report; the second,
// with a value that is no number, saves none and shows one message naming KMV.
TEST_F(KordisWindows, KmvLetterReadsTheSettingAtEveryPress) {
    auto* letter = openForMay<TfrmReport423>();
    m_dataModule->ReportKMV = "2";
    pressOk(letter);
    m_dataModule->ReportKMV = "23 or 1=1";
    pressOk(letter);
    // Two presses but one file: the second press stopped before saving.
    ASSERT_EQ(savedReports().size(), 1u);
    expectCells(onlyReport(), {{"B28", CellValue(4)}});
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("KMV"), std::string::npos);
}

TEST_F(KordisWindows, GazPromAviaReadsItsBlankTypeSetting) {
    auto* letter = openForMay<TfrmReportOP>();
    EXPECT_EQ(letter->windowTitle(), "Расчетное письмо АК ГазПромАвиа");
    pressOk(letter);
    // The same open window is pressed again with blank type 2. C9 drops from 1000.0 to 600.0,
    // which shows that the setting is read per run.
    m_dataModule->ReportOP = 2;
    pressOk(letter);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    expectCells(workbook::Workbook::open(files[0]), {{"C9", CellValue(1000.0)}, {"C16", CellValue(40.0)}});
    expectCells(workbook::Workbook::open(files[1]), {{"C9", CellValue(600.0)}});
}

TEST_F(KordisWindows, TzlLetter) {
    auto* letter = openFor<TfrmReportTZL_RP>(2025, 3, 31);
    EXPECT_EQ(letter->windowTitle(), "Расчетное письмо");
    pressOk(letter);
    expectCells(onlyReport(), {{"D17", CellValue(1500.0)}, {"G19", CellValue(6.0)}});
}

TEST_F(KordisWindows, BrilonMakesTheChosenRegisterOfTheChosenBlankType) {
    auto* window = openFor<TfrmReportCuponBrilon>(2025, 2, 28);
    EXPECT_EQ(window->windowTitle(), "Реестр купонов Брилон");
    // Fatal on null, because the geometry checks below go through this pointer.
    ASSERT_NE(window->DBLookupComboBox3, nullptr);
    EXPECT_EQ(window->rgpCarry->count(), 4);
    // the blank list and the register's kind each have a row of their own
    EXPECT_FALSE(window->DBLookupComboBox3->geometry().intersects(window->cmbCuponType->geometry()));
    EXPECT_GT(window->cmbCuponType->geometry().top(), window->DBLookupComboBox3->geometry().top());
    // The period is set but no register is chosen, so the press must save nothing.
    pressOk(window);
    EXPECT_TRUE(savedReports().empty());
    window->cmbCuponType->setItemIndex(3);
    window->DBLookupComboBox3->setKeyValue(db::Value(71));
    pressOk(window);
    // Register and blank type both change between the runs, 3 with 71 and then 0 with 72, so a
    // selector left at its earlier value would show in files[1].
    window->cmbCuponType->setItemIndex(0);
    window->DBLookupComboBox3->setKeyValue(db::Value(72));
    pressOk(window);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    expectCells(workbook::Workbook::open(files[0]),
                {{"A4", CellValue("ОАО Авиакомпания 'Сибирь'")}, {"D14", CellValue(3)}});
    expectCells(workbook::Workbook::open(files[1]),
                {{"B3", CellValue("ООО Авиапредприятие 'ГАЗПРОМ АВИА' (руб)")}, {"A10", CellValue()}});
}

// Contrasts two registers: Rovend's kind selector is disabled and its report is made at once,
// while Zarvik's waits for a choice.
TEST_F(KordisWindows, RovendAndZarvikRegisters) {
    auto* rovend = openFor<TfrmReportCuponRovendMSO>(2024, 12, 31);
    EXPECT_FALSE(rovend->cmbCuponType->isEnabled());
    EXPECT_TRUE(rovend->rgpCarry->isEnabled());
    pressOk(rovend);
    auto* zarvik = openFor<TfrmReportCuponZarvik>(2024, 12, 31);
    EXPECT_EQ(zarvik->rgpCarry->title(), "Вид билета");
    pressOk(zarvik);
    // The one file is Rovend's; Zarvik's first press added nothing. That fixes the order below:
    // files[0] is Rovend's and files[1] Zarvik's.
    ASSERT_EQ(savedReports().size(), 1u);
    zarvik->cmbCuponType->setItemIndex(1);
    zarvik->rgpCarry->setItemIndex(0);
    pressOk(zarvik);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    expectCells(workbook::Workbook::open(files[0]), {{"B5", CellValue("5000000401")}, {"A10", CellValue()}});
    expectCells(workbook::Workbook::open(files[1]), {{"B10", CellValue("2000000414")}, {"M11", CellValue(12.5)}});
}

// Opened with open, since openFor would write through the null dteBegin.
TEST_F(KordisWindows, TzlTakingsHaveAMonthAndADeskAndMakeNothingWithoutAMonth) {
    auto* window = open<TfrmReportSpravkaTZL>();
    EXPECT_EQ(window->windowTitle(), "Справка о распределении выручки в кассе");
    EXPECT_EQ(window->dteBegin, nullptr);
    ASSERT_NE(window->cmbMonth, nullptr);
    EXPECT_EQ(window->cmbMonth->count(), 12);
    EXPECT_EQ(window->cmbMonth->itemIndex(), -1);
    EXPECT_EQ(window->spedtYear->value(), 2008);
    EXPECT_TRUE(m_dataModule->qryPlace.active());
    // The desk is chosen first, so the month is the one choice still missing when the press makes
    // nothing.
    window->cmbKassa->setKeyValue(db::Value(9501));
    pressOk(window);
    EXPECT_TRUE(savedReports().empty());

    // Items count from 0, so 1 is February. With the leap year 2028 the period must end on
    // 29.02.2028, the date expected in A12.
    window->cmbMonth->setItemIndex(1);
    window->spedtYear->setValue(2028);
    m_dataModule->qryPlace.first();  // another window moving the shared list changes nothing here
    pressOk(window);
    expectCells(onlyReport(),
                {{"A2", CellValue("о распределении выручки в кассе при продаже авиабилетов за период Февраль 2028")},
                 {"A3", CellValue("в кассе ООО ТЗЛ, расположенной Касса на вокзале")},
                 {"A12", CellValue("29.02.2028")}, {"B12", CellValue(700.0)},
                 {"A14", CellValue("ИТОГО за Февраль 2028")}});
}

}  // namespace
