// The turnover windows driven as a user drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileSystemModel>
#include <fstream>

#include "reports/turnover/mv_firm.h"
#include "reports/turnover/mv_report_company.h"
#include "reports/turnover/mv_sum_org.h"
#include "reports/turnover/mv_sverka.h"
#include "tests/platform/dbf/dbf_builder.h"
#include "tests/reports/common/report_window_support.h"
#include "tests/reports/turnover/turnover_test_support.h"

namespace {

using report_test::Cell;
using workbook::CellValue;

// A default-constructed cell, expected where a sheet must hold nothing, as in M9 and A10 of the
// firm summary.
const CellValue kEmpty;

// The office goes in after the base set-up and before the data module starts, so its rows are
// there before a window's query opens. The windows need ReportWindowTest as their base, hence the
// addOffice step of TurnoverReportTest is repeated here.
class TurnoverWindows : public report_test::ReportWindowTest {
protected:
    void SetUp() override {
        report_test::ReportWindowTest::SetUp();
        addOffice(turnover_test::kTurnoverShape, turnover_test::addTurnoverOffice);
        startDataModule();
    }
};

TEST_F(TurnoverWindows, TheAirlineTurnoverTakesTheWorkingPeriodOnEveryActivationAndReportsTheChosenOne) {
    auto* company = open<TfrmReportCompany>();
    EXPECT_EQ(company->windowTitle(), "Отчет о работе компании");
    EXPECT_TRUE(m_dataModule->qryAirCompany.active());
    EXPECT_TRUE(m_dataModule->qryBSO.active());
    EXPECT_EQ(company->dteBegin->value().dateOnly(), db::DateTime::date(2024, 3, 1));
    // June replaces the working period of March, so the cells below show that the report reads the
    // window's dates and not the period.
    company->dteBegin->setValue(db::DateTime::date(2024, 6, 1));
    company->dteEnd->setValue(db::DateTime::date(2024, 6, 30));
    pressOk(company);
    expectCells(onlyReport(), {{"A6", CellValue("S7")}, {"A8", CellValue("UN")}, {"G8", CellValue(150.0)}});
    // A second window takes the activation away, so that activate(company) is a real change of
    // window; the June date typed above must then give way to 1 March.
    auto* other = open<TfrmReportCompany>();
    activate(company);
    EXPECT_EQ(company->dteBegin->value().dateOnly(), db::DateTime::date(2024, 3, 1));
    (void)other;
}

TEST_F(TurnoverWindows, TheReconciliationListsTheFoldersDbfFilesAndBrowsingKeepsTheCurrentFolder) {
    // Taken before the window opens: the window must start in this folder, and the process must
    // still stand in it after setFolder().
    const std::filesystem::path start = std::filesystem::current_path();
    const std::filesystem::path files = dir.path() / "tkp";
    std::filesystem::create_directories(files / "old");
    dbf_test::DbfBuilder file = dbf_test::couponFile();
    // This row comes back at A10 with a fare mismatch at D10, so its values cannot be changed
    // without looking at that expectation.
    file.add({"7770000002", "1", "2000.01"});
    std::ofstream(files / "june.dbf", std::ios::binary) << file.bytes();
    // The upper-case extension must be listed too, while notes.txt and the folder "old" must not:
    // two files of four entries.
    std::ofstream(files / "MAY.DBF", std::ios::binary) << file.bytes();
    std::ofstream(files / "notes.txt") << "x";

    auto* sverka = open<TfrmSverka>();
    EXPECT_EQ(sverka->windowTitle(), "Сверка ТКП с ...");
    EXPECT_EQ(sverka->findChild<QWidget*>("DriveComboBox"), nullptr);
    EXPECT_EQ(sverka->folder(), start);
    // The folder tree opens at the program's folder, not at the root.
    const QModelIndex shown = sverka->DirectoryListBox->currentIndex();
    ASSERT_TRUE(shown.isValid());
    // FilePathRole gives the whole path; the item's display text would be no more than the
    // folder's own name.
    EXPECT_EQ(std::filesystem::path(shown.data(QFileSystemModel::FilePathRole).toString().toStdString()), start);
    // An index can be current while a collapsed ancestor hides it, so every folder above is
    // checked, until the parent of a top-level item comes out invalid.
    for (QModelIndex up = shown.parent(); up.isValid(); up = up.parent())
        EXPECT_TRUE(sverka->DirectoryListBox->isExpanded(up)) << up.data().toString().toStdString();
    // OK with nothing chosen: the error, no workbook
    sverka->btnRun->click();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, "Ошибка!");

    sverka->setFolder(files);
    ASSERT_EQ(sverka->FileListBox->count(), 2);
    EXPECT_EQ(sverka->FileListBox->item(0)->text(), "june.dbf");
    // The order ignores case: by character codes "M" (77) would come before "j" (106).
    EXPECT_EQ(sverka->FileListBox->item(1)->text(), "MAY.DBF");
    EXPECT_EQ(std::filesystem::current_path(), start);
    ASSERT_TRUE(sverka->selectFile("june.dbf"));
    sverka->btnRun->click();
    // Still the one message of the empty run above, so this run raised none.
    EXPECT_EQ(services.messages.size(), 1u);
    expectCells(onlyReport(), {{"A10", CellValue("7770000002")}, {"D10", CellValue("несовпадение тарифа")}});
}

TEST_F(TurnoverWindows, TheFirmRegisterSetsItsDatesOnActivationAndReadsItsOwnChoices) {
    // Kept before the window opens, so that a window rewriting the shared query in place of its
    // own would be caught below.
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
    // "12a" begins with a number, so a reader that stops at the first wrong character would pass
    // it as 12.
    firm->BitBtn1->click();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("«По сумме»"), std::string::npos);
    EXPECT_TRUE(savedReports().empty());

    // the firm with an apostrophe, the period's start left empty, IVU together
    firm->Edit3->setText("");
    firm->dteBegin->setValue(std::nullopt);
    firm->dteEnd->setValue(db::DateTime::date(2024, 7, 31));
    // Key 72 is the firm whose name holds an apostrophe, which would end an SQL string literal if
    // the name were pasted in unescaped.
    firm->lcbFirm->setKeyValue(72);
    firm->chkBoxIVU->setChecked(true);
    firm->BitBtn1->click();
    // With no start date nothing stands between "c" and "по", which leaves two spaces in the
    // heading. Two tickets fill rows 5 and 6, so the total falls in row 7; number ...08 before
    // ...02 shows the rows are not ordered by number.
    expectCells(onlyReport(), {{"A1", CellValue("Реестр авиабилетов ,оформленных  по ПП и ВЗ c  по 31.07.2024")},
                               {"E5", CellValue("4219000008")}, {"K5", CellValue(0.0)},
                               {"E6", CellValue("4219000002")}, {"H7", CellValue("итого:")}});
    // Another window is activated first, so that the firm window's activation runs again and puts
    // 1 March back into the start emptied above.
    auto* other = open<TfrmReportCompany>();
    activate(firm);
    EXPECT_EQ(firm->dteBegin->date(), QDate(2024, 3, 1));
    // the list read again keeps the firm chosen
    EXPECT_EQ(firm->lcbFirm->keyValue().toInt64(), 72);
    EXPECT_EQ(firm->lcbFirm->text(), "ЗАО Д'Артаньян");
    (void)other;
}

TEST_F(TurnoverWindows, TheFirmSummaryShowsItsSelectionAndExportsItUnderItsOwnPeriod) {
    auto* summary = open<TfrmSumOrg>();
    EXPECT_EQ(summary->windowTitle(), "Сводный отчет по организациям");
    EXPECT_TRUE(summary->dxDBGrid1->groupPanelVisible());
    summary->dteBegin->setValue(db::DateTime::date(2024, 8, 1));
    summary->dteEnd->setValue(db::DateTime::date(2024, 8, 31));
    // set once, at creation: an activation leaves the user's dates
    auto* other = open<TfrmReportCompany>();
    activate(summary);
    EXPECT_EQ(summary->dteBegin->value().dateOnly(), db::DateTime::date(2024, 8, 1));
    (void)other;

    // "Отчет" before any selection makes it first
    summary->BitBtn2->click();
    EXPECT_EQ(summary->dxDBGrid1->columnCount(), 12);
    // Columns count from 0, so this is the fifth, captioned "Комиссия по п/п" in the list below.
    EXPECT_EQ(summary->dxDBGrid1->column(4).fieldName(), "COMMISIONP");
    // headed as the report's sheet heads them, not by the fields' names
    QStringList captions;
    // Joined into one string, the captions are checked for text, order and number in a single
    // comparison.
    for (int c = 0; c < summary->dxDBGrid1->columnCount(); ++c) captions << summary->dxDBGrid1->column(c).caption();
    EXPECT_EQ(captions.join("|").toStdString(),
              "Организация|Вид оплаты|Итого|Комиссия|Комиссия по п/п|ИВУ|Бронь|Сбор за возврат|Сбор "
              "ВПД|Итого по п/п|Топливный сбор|Штраф");
    // another period chosen but not selected: the export keeps the selection's
    summary->dteBegin->setValue(db::DateTime::date(2024, 9, 1));
    // BitBtn1, which selects, is not pressed after this change, so the second export must still be
    // headed August.
    summary->dteEnd->setValue(db::DateTime::date(2024, 9, 30));
    summary->BitBtn2->click();
    ASSERT_EQ(savedReports().size(), 2u);
    // Both exports must be alike, so the order of the files does not matter. Column A holds the
    // row number and B to L eleven of the grid's twelve fields, COMMISIONP being left out; M9 is
    // therefore empty.
    for (const auto& saved : savedReports())
        expectCells(workbook::Workbook::open(saved), {
            {"A2", CellValue("период с 01.08.2024 по 31.08.2024")},
            {"A7", CellValue(1)}, {"B7", CellValue("ЗАО Д'Артаньян")}, {"C7", CellValue("Перечисление (п/п)")},
            {"D7", CellValue(200.0)}, {"E7", CellValue(0.0)}, {"K7", CellValue(15.0)}, {"L7", CellValue(0.0)},
            {"A8", CellValue(2)}, {"B8", CellValue("ООО Ромашка")}, {"C8", CellValue("Взаимозачет")},
            {"D8", CellValue(300.0)},
            // the sums by name (with the register's sale of 1 August): COMMISIONP (7) nowhere, ITOGP last
            {"A9", CellValue(3)}, {"D9", CellValue(2400.0)}, {"E9", CellValue(70.0)}, {"F9", CellValue(5.0)},
            {"G9", CellValue(6.0)}, {"H9", CellValue(0.0)}, {"I9", CellValue(8.0)}, {"J9", CellValue(30.0)},
            {"K9", CellValue(0.0)}, {"L9", CellValue(100.0)}, {"M9", kEmpty},
            {"A10", kEmpty}, {"B11", CellValue("Итого:")},
        });
    // a new selection keeps the columns the first one made
    summary->BitBtn1->click();
    // Columns added afresh by each selection would make 24 here.
    EXPECT_EQ(summary->dxDBGrid1->columnCount(), 12);
}

}  // namespace
