// The turnover windows driven as a user drives them.
#include <gtest/gtest.h>

#include <QApplication>

#include "reports/turnover/mv_report_company.h"
#include "tests/reports/common/report_window_support.h"
#include "tests/reports/turnover/turnover_test_support.h"

namespace {

using report_test::Cell;
using workbook::CellValue;

class TurnoverWindows : public report_test::ReportWindowTest {
protected:
    void SetUp() override {
        report_test::ReportWindowTest::SetUp();
        turnover_test::addTurnoverOffice(connection());
        startDataModule();
    }
};

TEST_F(TurnoverWindows, TheAirlineTurnoverTakesTheWorkingPeriodOnEveryActivationAndReportsTheChosenOne) {
    auto* company = open<TfrmReportCompany>();
    EXPECT_EQ(company->windowTitle(), "Отчет о работе компании");
    EXPECT_TRUE(m_dataModule->qryAirCompany.active());
    EXPECT_TRUE(m_dataModule->qryBSO.active());
    EXPECT_EQ(company->dteBegin->value().dateOnly(), db::DateTime::date(2024, 3, 1));
    company->dteBegin->setValue(db::DateTime::date(2024, 6, 1));
    company->dteEnd->setValue(db::DateTime::date(2024, 6, 30));
    pressOk(company);
    expectCells(onlyReport(), {{"A6", CellValue("S7")}, {"A8", CellValue("UN")}, {"G8", CellValue(150.0)}});
    auto* other = open<TfrmReportCompany>();
    activate(company);
    EXPECT_EQ(company->dteBegin->value().dateOnly(), db::DateTime::date(2024, 3, 1));
    (void)other;
}

}  // namespace
