// The turnover windows driven as a user drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>

#include "reports/turnover/mv_report_company.h"
#include "reports/turnover/mv_sverka.h"
#include "tests/platform/dbf/dbf_builder.h"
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

TEST_F(TurnoverWindows, TheReconciliationListsTheFoldersDbfFilesAndBrowsingKeepsTheCurrentFolder) {
    const std::filesystem::path start = std::filesystem::current_path();
    const std::filesystem::path files = dir.path() / "tkp";
    std::filesystem::create_directories(files / "old");
    dbf_test::DbfBuilder file = dbf_test::couponFile();
    file.add({"7770000002", "1", "2000.01"});
    std::ofstream(files / "june.dbf", std::ios::binary) << file.bytes();
    std::ofstream(files / "MAY.DBF", std::ios::binary) << file.bytes();
    std::ofstream(files / "notes.txt") << "x";

    auto* sverka = open<TfrmSverka>();
    EXPECT_EQ(sverka->windowTitle(), "Сверка ТКП с ...");
    EXPECT_EQ(sverka->findChild<QWidget*>("DriveComboBox"), nullptr);
    EXPECT_EQ(sverka->folder(), start);
    // OK with nothing chosen: the error, no workbook
    sverka->btnRun->click();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, "Ошибка!");

    sverka->setFolder(files);
    ASSERT_EQ(sverka->FileListBox->count(), 2);
    EXPECT_EQ(sverka->FileListBox->item(0)->text(), "june.dbf");
    EXPECT_EQ(sverka->FileListBox->item(1)->text(), "MAY.DBF");
    EXPECT_EQ(std::filesystem::current_path(), start);
    ASSERT_TRUE(sverka->selectFile("june.dbf"));
    sverka->btnRun->click();
    EXPECT_EQ(services.messages.size(), 1u);
    expectCells(onlyReport(), {{"A10", CellValue("7770000002")}, {"D10", CellValue("несовпадение тарифа")}});
}

}  // namespace
