// The register windows driven as a user drives them: a variant must be
// chosen, the carriage group follows the settings, each window lists its
// own blank type in its own templates.
#include <gtest/gtest.h>

#include <QApplication>

#include "reports/registers/mv_report_cupon_277.h"
#include "reports/registers/mv_report_cupon_428.h"
#include "reports/registers/mv_report_cupon_816.h"
#include "reports/registers/mv_report_cupon_823.h"
#include "reports/registers/mv_report_cupon_aero.h"
#include "reports/registers/mv_report_cupon_all.h"
#include "reports/registers/mv_report_cupon_ap.h"
#include "reports/registers/mv_report_cupon_k95.h"
#include "reports/registers/mv_report_cupon_ku.h"
#include "reports/registers/mv_report_cupon_pl.h"
#include "reports/registers/mv_report_cupon_s7.h"
#include "reports/registers/mv_report_cupon_su.h"
#include "reports/registers/mv_report_cupon_u6.h"
#include "reports/registers/mv_report_cupon_un.h"
#include "reports/registers/mv_report_zupk.h"
#include "tests/reports/common/report_window_support.h"

namespace {

using report_test::Cell;
using workbook::CellValue;

// Shares the steps most tests below repeat: open a window, choose its operation, press OK. Tests
// that need the window afterwards, or change a setting between two presses, do these steps
// themselves.
class RegisterWindows : public report_test::ReportWindowTest {
protected:
    // W must have both a cmbCuponType and an rgpCarry. A window whose rgpCarry is null, such as
    // TfrmReportCuponUn, can be run this way only with carriage left at 0.
    template <class W>
    void runVariant(int variant, int carriage = 0) {
        W* window = open<W>();
        window->cmbCuponType->setItemIndex(variant);
        // Zero means "leave the group as the window set it up", so this helper cannot select item
        // 0 explicitly.
        if (carriage) window->rgpCarry->setItemIndex(carriage);
        pressOk(window);
    }
};

// These five windows stay silent when no operation is chosen: no file and no message, unlike the
// general register, which shows a warning. A busy depth of 0 shows that each early return left no
// busy state behind.
TEST_F(RegisterWindows, WithoutAVariantNoWorkbookIsMade) {
    startDataModule();
    pressOk(open<TfrmReportCupon277>());
    pressOk(open<TfrmReportCupon816>());
    pressOk(open<TfrmReportCuponKU>());
    pressOk(open<TfrmReportCupon428>());
    pressOk(open<TfrmReportCuponAP>());
    EXPECT_TRUE(savedReports().empty());
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(services.busyDepth, 0);
}

// With CarryType=1 the carriage choice has no use in these windows, so the group is hidden and
// disabled. The lookup queries must be active once the window is open, and the operation list
// starts at -1, which is why an immediate OK makes nothing.
TEST_F(RegisterWindows, ActivationOpensTheLookupsAndTheCarriageGroupFollowsTheSetting) {
    startDataModule("[Report]\nCarryType=1\n");
    auto* ku = open<TfrmReportCuponKU>();
    EXPECT_TRUE(m_dataModule->qryAirCompany.active());
    EXPECT_TRUE(m_dataModule->qryBSO.active());
    // isVisibleTo asks whether the group would show if its window were shown, so the answer does
    // not depend on the window really being on screen.
    EXPECT_FALSE(ku->rgpCarry->isVisibleTo(ku));
    EXPECT_FALSE(ku->rgpCarry->isEnabled());
    EXPECT_EQ(ku->cmbCuponType->itemIndex(), -1);
    EXPECT_EQ(ku->cmbCuponType->count(), 2);
    auto* ap = open<TfrmReportCuponAP>();
    EXPECT_FALSE(ap->rgpCarry->isEnabled());
    EXPECT_EQ(ap->cmbCuponType->count(), 3);
}

// Data rows start at 8 in this template. Rows 16 and 17 are the ninth and tenth documents, the two
// that the default carriage item leaves out; registers_test.cpp expects the same pair in its
// AngaraSaleEveryCarriage case.
TEST_F(RegisterWindows, EveryCarriageTypeIsListedWhileTheSettingIsOn) {
    startDataModule("[Report]\nCarryType=1\n");
    runVariant<TfrmReportCuponAP>(0);
    expectCells(onlyReport(), {{"B16", CellValue("0600000013")}, {"B17", CellValue("0600000014")}});
}

// Without the setting, item 1 narrows the same register to one document. Its number starts again
// at 1, and the blank A9 proves that nothing follows it.
TEST_F(RegisterWindows, TheCarriageItemChoosesTheCoupons) {
    startDataModule();
    runVariant<TfrmReportCuponAP>(0, 1);
    expectCells(onlyReport(), {{"A8", CellValue(1)}, {"B8", CellValue("0600000013")}, {"A9", CellValue()}});
}

// The four windows run one after another in one test, so a blank type or template leaking from one
// to the next would show. Only VA is set here; the other windows run on the settings' defaults.
TEST_F(RegisterWindows, EachWindowListsItsBlankTypeInItsTemplate) {
    startDataModule("[Database]\nVA=12\n");
    runVariant<TfrmReportCuponKU>(0);   // MA: 13
    runVariant<TfrmReportCupon428>(0);  // KA: 12
    runVariant<TfrmReportCupon816>(1);  // 13
    runVariant<TfrmReportCupon277>(0);  // VA: 12
    auto files = savedReports();
    // A fatal check, because the lines below index the files; with fewer than four they would read
    // past the end of the list. The indexes follow the order in which the windows ran.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_NE(files[0].filename().string().find("продажа(KU)"), std::string::npos);
    // Seven sales fill rows 9 to 15 and push the accountant's name from E13 of the template down
    // to E20.
    expectCells(workbook::Workbook::open(files[0]),
                {{"A1", CellValue("Реестр купонов АК КатэкАвиа")}, {"A15", CellValue(7)}, {"E20", CellValue("Счетова С.С.")}});
    expectCells(workbook::Workbook::open(files[1]),
                {{"A1", CellValue("Реестр купонов АК МАВИАЛ")}, {"B9", CellValue("1200000000")}, {"A10", CellValue()}});
    // Variant 1 is the refund register here, so the stored negative price appears as a positive
    // whole number, 1234.
    expectCells(workbook::Workbook::open(files[2]),
                {{"A1", CellValue("Реестр купонов АК Энкор")}, {"B9", CellValue("1300000008")}, {"D9", CellValue(1234)}});
    expectCells(workbook::Workbook::open(files[3]),
                {{"A1", CellValue("Реестр купонов АК ВладивостокАвиа")}, {"B9", CellValue("1200000000")}});
}

// Report277=1 switches this window to the alternative layout. Item 2 must reach the title as "ИНТ"
// even though no refund matches it: A9 stays blank and the signature stays at E12, its place
// before any row is inserted.
TEST_F(RegisterWindows, TheAlternativeLayoutTitlesItsCarriageItem) {
    startDataModule("[Report]\nReport277=1\n");
    runVariant<TfrmReportCupon277>(1, 2);
    expectCells(onlyReport(), {{"A1", CellValue("Реест возврата авиаперевозок Агентство Морвел по  ИНТ")},
                               {"A9", CellValue()}, {"E12", CellValue("Директоров Д.Д.")}});
}

// Unlike the coupon windows, this one starts with item 0 already chosen, so the first OK makes the
// summary without any selection. The same window is then reused for the register, which is empty
// here: A6 is blank and the totals line stands right below it.
TEST_F(RegisterWindows, K95MakesTheSummaryFirstAndTheRegisterOnItsItem) {
    startDataModule();
    auto* k95 = open<TfrmReportCuponK95>();
    EXPECT_FALSE(m_dataModule->qryAirCompany.active());
    EXPECT_EQ(k95->cmbReport->itemIndex(), 0);
    EXPECT_EQ(k95->cmbReport->count(), 2);
    pressOk(k95);
    k95->cmbReport->setItemIndex(1);
    pressOk(k95);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    expectCells(workbook::Workbook::open(files[0]),
                {{"A1", CellValue("Сводный отчет по документам К-95")}, {"C12", CellValue(0)}});
    expectCells(workbook::Workbook::open(files[1]),
                {{"A1", CellValue("Реестр документов К-95")}, {"A6", CellValue()}, {"B7", CellValue("Итого:")}});
}

// NN supplies the blank type, so the one listed number begins with 23. The first press, with no
// operation chosen, must leave no file, or onlyReport would later find two. L7 keeps its negative
// sign in this register.
TEST_F(RegisterWindows, VimaviaListsTheBlankTypeOfItsSetting) {
    startDataModule("[Report]\nCarryType=1\nNN=23\n");
    pressOk(open<TfrmReportCupon823>());
    EXPECT_TRUE(savedReports().empty());
    auto* window = open<TfrmReportCupon823>();
    EXPECT_FALSE(window->rgpCarry->isVisibleTo(window));
    EXPECT_FALSE(window->rgpCarry->isEnabled());
    EXPECT_EQ(window->cmbCuponType->count(), 4);
    window->cmbCuponType->setItemIndex(1);
    pressOk(window);
    expectCells(onlyReport(), {{"A1", CellValue("Реестр купонов АК ВимАвиа")}, {"B7", CellValue("2300000001")},
                               {"L7", CellValue(-1434.25)}, {"B8", CellValue()}});
}

// The setting begins with a valid number, so a parser that stopped after the leading digits would
// accept it as 23. The whole text has to be a number, and the refusal must come before any file is
// saved.
TEST_F(RegisterWindows, VimaviaRefusesABlankTypeThatIsNoNumber) {
    startDataModule("[Report]\nNN=23 or 1=1\n");
    auto* window = open<TfrmReportCupon823>();
    window->cmbCuponType->setItemIndex(0);
    // RunReport is called directly instead of through the OK button, so the exception reaches the
    // test.
    EXPECT_THROW(window->RunReport(), std::invalid_argument);
    EXPECT_TRUE(savedReports().empty());
}

// CarryType=1 does not disable the carriage group in this window, in contrast to the airline
// windows. One window makes both files, so the second press also shows that the selections of the
// first do not linger.
TEST_F(RegisterWindows, GeneralRegisterKeepsItsCarriageGroupAndChoosesTheBlankTypeByName) {
    startDataModule("[Report]\nCarryType=1\n");
    auto* window = open<TfrmReportCuponAll>();
    EXPECT_TRUE(window->rgpCarry->isEnabled());
    EXPECT_EQ(window->rgpCarry->count(), 4);
    EXPECT_EQ(window->cmbCuponType->count(), 5);
    EXPECT_TRUE(m_dataModule->qryBSO.active());
    window->cmbCuponType->setItemIndex(3);
    window->DBLookupComboBox1->setKeyValue(db::Value(6));
    // Blank type 6 has five voids, which fill rows 10 to 14. Hence number 5 in A14, a blank A15
    // and the count 5 in C16.
    pressOk(window);
    // An empty key removes the blank type filter, and the heading then ends after "Код бланка ".
    window->DBLookupComboBox1->setKeyValue(db::Value());
    window->rgpCarry->setItemIndex(1);
    window->cmbCuponType->setItemIndex(0);
    pressOk(window);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    // the voids of blank type 6 alone
    expectCells(workbook::Workbook::open(files[0]),
                {{"A5", CellValue("Код бланка AP")}, {"B10", CellValue("0600000002")}, {"A14", CellValue(5)},
                 {"A15", CellValue()}, {"C16", CellValue(5)}});
    // every blank type; the carriage label written although the setting lists every carriage type
    expectCells(workbook::Workbook::open(files[1]), {{"A5", CellValue("Код бланка ")}, {"A7", CellValue("МВЛ")}});
}

// An OK with no operation chosen says what is missing and makes nothing;
// once one is chosen, the same OK makes its register.
TEST_F(RegisterWindows, GeneralRegisterWithoutAnOperationSaysWhatIsMissing) {
    startDataModule();
    auto* window = open<TfrmReportCuponAll>();
    // The test is about a window with nothing chosen, so it stops here if an operation were ever
    // preselected.
    ASSERT_EQ(window->cmbCuponType->itemIndex(), -1);
    pressOk(window);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Выберите тип операции.");
    EXPECT_EQ(services.messages[0].caption, "Внимание!");
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(savedReports().empty());
    // The warning path must also end with the busy state released, or the second press would start
    // from a wrong depth.
    EXPECT_EQ(services.busyDepth, 0);
    window->cmbCuponType->setItemIndex(0);
    pressOk(window);
    // The count is still 1, so the successful press added no message of its own.
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(savedReports().size(), 1u);
}

// The group is hidden but stays enabled with item 0 selected, so the setting and not the group's
// state has to widen the lists to all carriage types.
TEST_F(RegisterWindows, AirportListsItsBlankTypesUnderHeadingsAndLeavesItsHiddenCarriageGroupAlone) {
    startDataModule("[Report]\nCarryType=1\n");
    auto* window = open<TfrmReportCuponAero>();
    EXPECT_EQ(window->windowTitle(), "Реестр купонов для Аэропорта");
    EXPECT_FALSE(window->rgpCarry->isVisibleTo(window));
    EXPECT_TRUE(window->rgpCarry->isEnabled());
    EXPECT_EQ(window->rgpCarry->count(), 4);
    EXPECT_EQ(window->rgpCarry->itemIndex(), 0);
    EXPECT_EQ(window->cmbCuponType->count(), 5);
    EXPECT_TRUE(m_dataModule->qryAirCompany.active());
    EXPECT_TRUE(m_dataModule->qryBSO.active());
    pressOk(window);
    EXPECT_TRUE(savedReports().empty());
    window->cmbCuponType->setItemIndex(0);
    pressOk(window);
    window->cmbCuponType->setItemIndex(1);
    pressOk(window);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0].filename().string().find("Report31"), std::string::npos);
    // A heading row has its text in B and no number in A, as A14 shows. The documents of the next
    // blank type begin right below it, in row 15.
    expectCells(workbook::Workbook::open(files[0]),
                {{"B9", CellValue("PL")}, {"B10", CellValue("1500000001")}, {"B14", CellValue("UN")},
                 {"A14", CellValue()}, {"B15", CellValue("1600000001")}});
    // the setting lists the refunds of every carriage type
    expectCells(workbook::Workbook::open(files[1]), {{"A10", CellValue(1)}, {"C10", CellValue("1500000001")}});
}

// The first press without an operation must leave no file, because onlyReport below expects
// exactly one. Rows are written from 9 onward with their numbers, and the period start goes to K1.
TEST_F(RegisterWindows, PulkovoWritesForwardWithoutAVariantNothing) {
    startDataModule();
    auto* window = open<TfrmReportCuponPL>();
    EXPECT_FALSE(window->rgpCarry->isVisibleTo(window));
    EXPECT_EQ(window->cmbCuponType->count(), 2);
    pressOk(window);
    EXPECT_TRUE(savedReports().empty());
    window->cmbCuponType->setItemIndex(1);
    pressOk(window);
    expectCells(onlyReport(), {{"C2", CellValue("Агентство Морвел")}, {"K1", CellValue("01.03.2024")},
                               {"A9", CellValue(1)}, {"B9", CellValue("1500000001")}});
}

// Report277 is changed while the window stays open. The second file comes from the other template
// family, so the setting must be read at each press and not kept from the time of opening.
TEST_F(RegisterWindows, TransaeroPicksItsFamilyAtEveryPress) {
    startDataModule("[Report]\nReport277=1\n");
    auto* window = open<TfrmReportCuponUn>();
    // This window has no carriage group at all, so code shared between the windows must check the
    // pointer before using it.
    EXPECT_EQ(window->rgpCarry, nullptr);
    window->cmbCuponType->setItemIndex(0);
    pressOk(window);
    m_dataModule->Report277 = 2;
    pressOk(window);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0].filename().string().find("UN1"), std::string::npos);
    // unnumbered rows inserted at the data row
    expectCells(workbook::Workbook::open(files[0]), {{"A3", CellValue("Агентство Морвел")}, {"A9", CellValue()}});
    EXPECT_EQ(files[1].filename().string().find("UN1"), std::string::npos);
    expectCells(workbook::Workbook::open(files[1]),
                {{"A4", CellValue("Агентство Морвел")}, {"A9", CellValue(1)}, {"B9", CellValue("1600000001")}});
}

// The same rule as for NN in the ВимАвиа window, here for the UN setting: a number followed by
// other text is refused whole, and nothing is saved.
TEST_F(RegisterWindows, TransaeroRefusesABlankTypeThatIsNoNumber) {
    startDataModule("[Report]\nUN=16 or 1=1\n");
    auto* window = open<TfrmReportCuponUn>();
    window->cmbCuponType->setItemIndex(0);
    EXPECT_THROW(window->RunReport(), std::invalid_argument);
    EXPECT_TRUE(savedReports().empty());
}

// The first press has no airline key and lists at least two documents from row 10. In this window
// DBLookupComboBox1 holds an airline, whereas in the general register the control of that name
// holds a blank type.
TEST_F(RegisterWindows, SiberiaNarrowsToTheAirlineChosenInItsList) {
    startDataModule("[Report]\nCarryType=1\n");
    auto* window = open<TfrmReportCuponS7>();
    EXPECT_FALSE(window->rgpCarry->isEnabled());
    EXPECT_EQ(window->cmbCuponType->count(), 5);
    EXPECT_TRUE(m_dataModule->qryAirCompany.active());
    window->cmbCuponType->setItemIndex(0);
    pressOk(window);
    window->DBLookupComboBox1->setKeyValue(db::Value(5));
    pressOk(window);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    expectCells(workbook::Workbook::open(files[0]), {{"B10", CellValue("0500000001")}, {"A11", CellValue(2)}});
    // the fixture's coupons name no airline
    expectCells(workbook::Workbook::open(files[1]), {{"A10", CellValue()}, {"B11", CellValue("Итого:")}});
}

// ReportSU=1 matches no family, and the OK then ends without a file although an operation is
// chosen. Raising it to 2 on the open window is enough for the same selection to produce the
// register.
TEST_F(RegisterWindows, AeroflotMakesNothingUnlessItsSettingNamesAFamily) {
    startDataModule("[Report]\nCarryType=1\nReportSU=1\n");
    auto* window = open<TfrmReportCuponSU>();
    EXPECT_FALSE(window->rgpCarry->isEnabled());
    window->cmbCuponType->setItemIndex(0);
    pressOk(window);
    EXPECT_TRUE(savedReports().empty());
    m_dataModule->ReportSU = 2;
    pressOk(window);
    expectCells(onlyReport(), {{"A1", CellValue("РЕЕСТР по продаже перевозочных документов Аэрофлота на  ВВЛ")}});
}

// The carriage item does more than filter here: item 1 also selects the template, which is
// recognised by "МВЛ (У6)" in the saved file's name.
TEST_F(RegisterWindows, UralaviaListsTheBlankTypeOfItsSettingOnTheCarriageItemsTemplate) {
    startDataModule("[Database]\nReportU6=1\n");
    auto* window = open<TfrmReportCuponU6>();
    EXPECT_EQ(window->cmbCuponType->count(), 6);
    window->cmbCuponType->setItemIndex(0);
    window->rgpCarry->setItemIndex(1);
    pressOk(window);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].filename().string().find("МВЛ (У6)"), std::string::npos);
}

// There is no operation to choose, so OK works at once. No firm was picked, so the title ends
// after its fixed text and the space, and the list is empty.
TEST_F(RegisterWindows, ZupkNamesTheFirmOfItsList) {
    startDataModule();
    auto* window = open<TfrmReportZUPK>();
    EXPECT_TRUE(m_dataModule->qryFirm.active());
    pressOk(window);
    expectCells(onlyReport(), {{"A2", CellValue("Реестр перевозочных документов по требованиям ")}, {"A7", CellValue()}});
}

}  // namespace
