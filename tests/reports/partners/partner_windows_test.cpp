// The partner windows driven as a user drives them.
#include <gtest/gtest.h>

#include <QApplication>

#include "reports/partners/partner_windows.h"
#include "tests/reports/common/report_window_support.h"
#include "tests/reports/partners/partner_test_support.h"

namespace {

using workbook::CellValue;

class PartnerWindows : public report_test::ReportWindowTest {
protected:
    void SetUp() override {
        report_test::ReportWindowTest::SetUp();
        partner_test::addPartnerOffice(connection());
        startDataModule();
    }

    // Chooses the entry of the lookup box shown as `text`.
    static void choose(ui::DbLookupEdit* box, const QString& text) {
        int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
    }
};

TEST_F(PartnerWindows, TheLettersTakeTheWorkingPeriodAndPressOk) {
    auto* letter = open<TfrmReportRovendRP>();
    EXPECT_EQ(letter->windowTitle(), "Расчетное письмо");
    EXPECT_EQ(letter->btnOK->objectName(), "BitBtn1");
    EXPECT_EQ(letter->dteBegin->value().dateOnly(), db::DateTime::date(2024, 3, 1));
    letter->dteBegin->setValue(db::DateTime::date(2024, 6, 1));
    letter->dteEnd->setValue(db::DateTime::date(2024, 6, 30));
    pressOk(letter);
    expectCells(onlyReport(), {{"G9", CellValue(5700.0)}, {"B2", CellValue("Агента Агентство Морвел")}});

    auto* local = open<TfrmReportRovendVVL>();
    EXPECT_EQ(local->windowTitle(), "Местные авиалинии");
    auto* subagent = open<TfrmReportTZL_sub>();
    EXPECT_EQ(subagent->windowTitle(), "Отчет субагента");
    EXPECT_EQ(subagent->btnOK->objectName(), "BitBtn1");
}

TEST_F(PartnerWindows, TheCashReportHasAMonthInPlaceOfDatesAndMakesNothingWithoutOne) {
    auto* cash = open<TfrmReportKassaTZL>();
    EXPECT_EQ(cash->windowTitle(), "Кассовый отчет");
    EXPECT_EQ(cash->dteBegin, nullptr);
    EXPECT_EQ(cash->findChild<QWidget*>("dteBegin"), nullptr);
    ASSERT_NE(cash->cmbMonth, nullptr);
    EXPECT_EQ(cash->cmbMonth->count(), 12);
    EXPECT_EQ(cash->cmbMonth->itemIndex(), -1);
    EXPECT_EQ(cash->spedtYear->value(), 2008);
    EXPECT_EQ(cash->spedtYear->minimum(), 2008);
    EXPECT_EQ(cash->spedtYear->maximum(), 2100);
    EXPECT_TRUE(m_dataModule->qryPlace.active());
    EXPECT_TRUE(m_dataModule->qryPerson.active());

    choose(cash->cmbKassa, "Касса ТЗЛ");
    choose(cash->cmbKassir, "Иванова И.И.");
    pressOk(cash);
    EXPECT_TRUE(savedReports().empty());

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

}  // namespace
