// The numbered-template register windows driven as a user drives them: what
// their boxes and the settings choose, on the fixture's March documents.
#include <gtest/gtest.h>

#include <QApplication>

#include "reports/registers/mv_report2.h"
#include "reports/registers/mv_report_499.h"
#include "reports/registers/mv_report_cupon_x8.h"
#include "reports/registers/mv_report_e3.h"
#include "reports/registers/mv_report_e5.h"
#include "reports/registers/mv_report_tkp.h"
#include "tests/reports/common/report_window_support.h"

namespace {

using workbook::CellValue;

// Drives the windows over the fixture database: a test starts the data module, opens a window,
// sets its boxes and presses OK, then reads the saved reports by index.
class NumberedRegisterWindows : public report_test::ReportWindowTest {
protected:
    // Leaves out the directory, so the place where a run saves its files does not matter; at()
    // throws when fewer reports were saved.
    std::string savedName(size_t index) const { return savedReports().at(index).filename().string(); }
};

TEST_F(NumberedRegisterWindows, ClearingHouseBuildsItsSectionsOnlyWithBothBoxesEmpty) {
    startDataModule();
    auto* window = open<TfrmReportTKP>();
    EXPECT_TRUE(m_dataModule->qryAirCompany.active());
    EXPECT_TRUE(window->cmbCuponType->isEditable());
    // In an editable box "no item" and "no text" are separate states, and the section report needs
    // both.
    EXPECT_EQ(window->cmbCuponType->itemIndex(), -1);
    EXPECT_EQ(window->cmbCuponType->currentText(), "");
    EXPECT_EQ(window->cmbCuponType->count(), 4);
    pressOk(window);
    // an airline without an operation, then a text typed without an item: nothing
    window->DBLookupComboBox1->setKeyValue(db::Value(13));
    pressOk(window);
    window->DBLookupComboBox1->setKeyValue(db::Value());
    // The text does not select an item, so the box is neither empty nor set to an operation.
    window->cmbCuponType->setEditText("Прод");
    pressOk(window);
    // Still the single section report from the first press: the two presses after it added
    // nothing.
    EXPECT_EQ(savedReports().size(), 1u);
    // the sale register of one airline
    window->DBLookupComboBox1->setKeyValue(db::Value(13));
    window->cmbCuponType->setItemIndex(0);
    pressOk(window);
    // Fatal, because both reports are opened by index below.
    ASSERT_EQ(savedReports().size(), 2u);
    EXPECT_NE(savedName(0).find("ТКП"), std::string::npos);
    // The totals match the rows: sales are numbered in B from row 9 to 12, giving 4, and refunds
    // in C from row 14 to 16, giving 3.
    expectCells(workbook::Workbook::open(savedReports()[0]),
                {{"A7", CellValue("Обмен")}, {"A8", CellValue("Продажа")}, {"B9", CellValue(1)},
                 {"D9", CellValue("0200000906")}, {"B12", CellValue(4)}, {"A13", CellValue("Возврат")},
                 {"C14", CellValue(1)}, {"D14", CellValue("0200000908")}, {"C16", CellValue(3)},
                 {"A17", CellValue("ИТОГО:")}, {"B17", CellValue(4)}, {"C17", CellValue(3)}});
    // One of those four sales belongs to the chosen airline, so the list ends after its first row.
    expectCells(workbook::Workbook::open(savedReports()[1]),
                {{"A7", CellValue(1)}, {"C7", CellValue("0200000906")}, {"E7", CellValue("NN")}, {"A8", CellValue()}});
    // Presses that made a report and presses that made none must both leave the busy count
    // balanced.
    EXPECT_EQ(services.busyDepth, 0);
}

TEST_F(NumberedRegisterWindows, OperationBoxesWithoutARegisterMakeNothing) {
    startDataModule();
    pressOk(open<TfrmReport2>());
    pressOk(open<TfrmReportE5>());
    pressOk(open<TfrmReportCuponX8>());
    pressOk(open<TfrmReport499>());
    auto* dal = open<TfrmReportE3>();
    EXPECT_EQ(dal->cmbCuponType->count(), 10);
    pressOk(dal);
    // Two of the ten entries have no register behind them; OK is expected to pass in silence,
    // without a file or a message.
    for (int entry : {6, 9}) {
        dal->cmbCuponType->setItemIndex(entry);
        pressOk(dal);
    }
    EXPECT_TRUE(savedReports().empty());
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(NumberedRegisterWindows, SettingsPickTheTemplatesAndTheCarriageGroup) {
    // The settings have to be in place before the windows open, since they decide the templates
    // and the state of the carriage groups.
    startDataModule("[Report]\nCarryType=1\nReport499=1\n");
    auto* krasair = open<TfrmReport499>();
    // isVisibleTo asks whether the group would show if the window did, so the check does not
    // depend on the window being on screen.
    EXPECT_FALSE(krasair->rgpCarry->isVisibleTo(krasair));
    krasair->cmbCuponType->setItemIndex(1);
    pressOk(krasair);
    krasair->cmbCuponType->setItemIndex(2);
    pressOk(krasair);
    auto* samara = open<TfrmReportE5>();
    EXPECT_TRUE(samara->rgpCarry->isEnabled());
    samara->rgpCarry->setItemIndex(2);
    samara->cmbCuponType->setItemIndex(0);
    pressOk(samara);
    auto* dal = open<TfrmReportE3>();
    EXPECT_TRUE(dal->rgpCarry->isEnabled());
    auto* x8 = open<TfrmReportCuponX8>();
    EXPECT_FALSE(x8->rgpCarry->isEnabled());
    // Three presses give three files; the last two windows are opened just to compare their
    // carriage groups, which the same settings enable in one and disable in the other.
    ASSERT_EQ(savedReports().size(), 3u);
    EXPECT_NE(savedName(0).find("Report499-4"), std::string::npos);
    EXPECT_NE(savedName(1).find("Report499-5"), std::string::npos);
    EXPECT_NE(savedName(2).find("Report60"), std::string::npos);
}

TEST_F(NumberedRegisterWindows, TheSaleRegisterOfDalaviaIsTitledByItsCarriageItem) {
    startDataModule();
    auto* x8 = open<TfrmReportCuponX8>();
    // Item 1 stands for МВЛ, the text the title in A2 must end with.
    x8->rgpCarry->setItemIndex(1);
    x8->cmbCuponType->setItemIndex(0);
    pressOk(x8);
    expectCells(onlyReport(), {{"A2", CellValue("ОАО 'Дальавиа' на МВЛ")},
                               {"A5", CellValue("Cубагента Агентство Морвел")}});
}

TEST_F(NumberedRegisterWindows, OrisantReadsTheBlankTypeByItsShownName) {
    startDataModule();
    auto* window = open<TfrmReport2>();
    // A missing box ends the test here instead of crashing at the next use.
    ASSERT_NE(window->DBLookupComboBox2, nullptr);
    EXPECT_EQ(window->cmbCuponType->count(), 5);
    window->DBLookupComboBox2->setKeyValue(db::Value(6));
    window->cmbCuponType->setItemIndex(4);
    pressOk(window);
    // the voids of blank type 6 not paid by voucher
    expectCells(onlyReport(), {{"C7", CellValue("0600000002")}, {"C8", CellValue("0600000004")},
                               {"C9", CellValue("0600000005")}, {"C10", CellValue("0600000006")},
                               {"A11", CellValue()}});
}

}  // namespace
