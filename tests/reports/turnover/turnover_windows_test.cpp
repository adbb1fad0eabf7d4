// The turnover windows driven as a user drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>

#include "reports/turnover/mv_firm.h"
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

TEST_F(TurnoverWindows, TheFirmRegisterSetsItsDatesOnActivationAndReadsItsOwnChoices) {
    const std::string sharedFirms = m_dataModule->qryFirm.sql().text();
    auto* firm = open<TfrmFirm>();
    EXPECT_EQ(firm->windowTitle(), "Выборка по организациям");
    EXPECT_EQ(firm->dteBegin->date(), QDate(2024, 3, 1));
    EXPECT_EQ(firm->dteEnd->date(), QDate(2024, 3, 31));
    // its own list of firms not deleted; the shared list untouched
    EXPECT_EQ(firm->lcbFirm->count(), 2);
    EXPECT_EQ(m_dataModule->qryFirm.sql().text(), sharedFirms);

    // a total that is no number: named, nothing opened
    firm->Edit3->setText("12a");
    firm->BitBtn1->click();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("«По сумме»"), std::string::npos);
    EXPECT_TRUE(savedReports().empty());

    // the firm with an apostrophe, the period's start left empty, IVU together
    firm->Edit3->setText("");
    firm->dteBegin->setValue(std::nullopt);
    firm->dteEnd->setValue(db::DateTime::date(2024, 7, 31));
    firm->lcbFirm->setKeyValue(72);
    firm->chkBoxIVU->setChecked(true);
    firm->BitBtn1->click();
    expectCells(onlyReport(), {{"A1", CellValue("Реестр авиабилетов ,оформленных  по ПП и ВЗ c  по 31.07.2024")},
                               {"E5", CellValue("4219000008")}, {"K5", CellValue(0.0)},
                               {"E6", CellValue("4219000002")}, {"H7", CellValue("итого:")}});
    auto* other = open<TfrmReportCompany>();
    activate(firm);
    EXPECT_EQ(firm->dteBegin->date(), QDate(2024, 3, 1));
    (void)other;
}

}  // namespace
