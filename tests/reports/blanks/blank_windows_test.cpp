// The blank movement window by blank type driven as a user drives it: its
// controls, the pickers set once at creation, the layout its choices make,
// and a setting that is no number.
#include <gtest/gtest.h>

#include "reports/blanks/mv_report_bso.h"
#include "tests/reports/common/report_window_support.h"

namespace {

using workbook::CellValue;

class BlankWindows : public report_test::ReportWindowTest {
protected:
    void addBlank(int type, const char* number) {
        static int id = 9500;
        exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) values (" + std::to_string(++id) + ", " +
             std::to_string(type) + ", '262', '" + number + "', '01.02.2024')");
    }
};

TEST_F(BlankWindows, TheFormAndItsPickersSetOnceAtCreation) {
    startDataModule();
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

    window->dteBegin->setValue(db::DateTime::date(2024, 3, 10));
    open<TfrmReportBSO>();
    activate(window);
    EXPECT_EQ(window->dteBegin->value(), db::DateTime::date(2024, 3, 10));
}

TEST_F(BlankWindows, TheChosenTypeAndTheSeriesChooseTheLayout) {
    startDataModule();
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
    startDataModule("[Report]\nRZD=44x\n");
    auto* window = open<TfrmReportBSO>();
    window->DBLookupComboBox1->setKeyValue(db::Value(1));
    pressOk(window);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("ReportRZD"), std::string::npos) << services.messages[0].text;
    EXPECT_TRUE(savedReports().empty());
}

}  // namespace
