// The КатэкАвиа and МАВИАЛ letter windows driven as a user drives them:
// the working period on every activation, OK producing the letter of the
// window's own blank type, sales of other desks seen at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <filesystem>

#include "reports/letters/mv_report_428.h"
#include "reports/letters/mv_report_ku.h"
#include "tests/reports/common/report_window_support.h"

namespace {

using report_test::Cell;
using workbook::CellValue;

// Adds nothing to its base; the name only groups these tests.
class LetterWindows : public report_test::ReportWindowTest {};

// The dates are changed by hand first, so that finding March again proves a reset on activation
// and not just the values set at opening.
TEST_F(LetterWindows, EveryActivationResetsThePickersToTheWorkingPeriod) {
    startDataModule();
    TfrmReportKU* letter = open<TfrmReportKU>();
    EXPECT_EQ(letter->dteBegin->value(), db::DateTime::date(2024, 3, 1));
    EXPECT_EQ(letter->dteEnd->value(), db::DateTime::date(2024, 3, 31));
    letter->dteBegin->setValue(db::DateTime::date(2024, 3, 10));
    letter->dteEnd->setValue(db::DateTime::date(2024, 3, 12));

    // Opening a second window takes the activation away from the first. Without it the call to
    // activate the letter would change nothing, and no activation would be seen.
    TfrmReport428* other = open<TfrmReport428>();
    activate(letter);
    EXPECT_EQ(letter->dteBegin->value(), db::DateTime::date(2024, 3, 1));
    EXPECT_EQ(letter->dteEnd->value(), db::DateTime::date(2024, 3, 31));
    EXPECT_EQ(letter->findChild<ui::Label*>("Label1")->text(), "С");
    EXPECT_EQ(letter->findChild<ui::Label*>("Label2")->text(), "по");
    EXPECT_EQ(other->windowTitle(), "Расчетное письмо АК МАВИАЛ");
}

// The figures are those the letter gives for blank types 13 and 12 in March: 2100 with 5 coupons,
// 700 with 1. They show that neither window used the other's setting.
TEST_F(LetterWindows, EachWindowReportsTheBlankTypeOfItsSetting) {
    startDataModule();
    pressOk(open<TfrmReportKU>());
    pressOk(open<TfrmReport428>());
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    expectCells(workbook::Workbook::open(files[0]),
                {{"D3", CellValue("01.03.2024 - 31.03.2024")}, {"B3", CellValue("Агентство Морвел")},
                 {"D35", CellValue("Директоров Д.Д.")}, {"C10", CellValue(2100.0)}, {"C27", CellValue(5)}});
    expectCells(workbook::Workbook::open(files[1]), {{"C10", CellValue(700.0)}, {"C27", CellValue(1)}});
    // The busy state has to be back at zero after both runs, so every start of it was matched by
    // an end.
    EXPECT_EQ(services.busyDepth, 0);
    EXPECT_TRUE(services.messages.empty());
}

// With MA set to 12 the first window reports 700, the figure of blank type 12, instead of its
// usual 2100.
TEST_F(LetterWindows, BlankTypesOfTheSettingsAreUsed) {
    startDataModule("[Report]\nMA=12\n");
    pressOk(open<TfrmReportKU>());
    expectCells(onlyReport(), {{"C10", CellValue(700.0)}});
}

TEST_F(LetterWindows, ASaleAnotherDeskCommitsAfterTheWindowOpenedIsCounted) {
    startDataModule();
    TfrmReportKU* letter = open<TfrmReportKU>();
    {
        // A second connection stands for another desk. The block ends before OK is pressed, so its
        // transaction and connection are gone by then.
        auto desk = secondDesk();
        db::Transaction work(*desk);
        work.start();
        db::Statement(work,
                      "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, "
                      "BSONUMBER) values (901, 13, 2, 1, 1, '10.03.2024 12:00', '1300000901')")
            .execute();
        db::Statement(work, "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (9011, 901, 1, 1000)")
            .execute();
        // Until the commit the new sale is visible to this transaction only, and the letter could
        // not count it.
        work.commit();
    }
    pressOk(letter);
    // The new sale of 1000 lies in March on blank type 13: 2100 + 1000 = 3100, and 5 coupons
    // become 6.
    expectCells(onlyReport(), {{"C10", CellValue(3100.0)}, {"C27", CellValue(6)}});
}

// The setting begins with a valid number, so accepting its leading digits would produce a letter.
// It must instead end in one message naming the setting, with no workbook saved and the busy state
// released.
TEST_F(LetterWindows, ABlankTypeSettingThatIsNoNumberStopsBeforeAnyWorkbook) {
    startDataModule("[Report]\nMA=13 or 1=1\n");
    pressOk(open<TfrmReportKU>());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("MA"), std::string::npos);
    EXPECT_TRUE(savedReports().empty());
    EXPECT_EQ(services.busyDepth, 0);
}

TEST_F(LetterWindows, AWorkingPeriodThatIsNoDateFailsTheActivationOnly) {
    startDataModule();
    TfrmReportKU* letter = open<TfrmReportKU>();
    open<TfrmReport428>();
    // The data module keeps the date as text, so a value that is no date shows up only when a
    // window reads it on activation. The picker then keeps its earlier date.
    m_dataModule->DateBegin = "*Null*";
    activate(letter);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("*Null*"), std::string::npos);
    EXPECT_EQ(letter->dteBegin->value(), db::DateTime::date(2024, 3, 1));
}

TEST_F(LetterWindows, AMissingTemplateEndsTheRunWithOneMessage) {
    startDataModule();
    // Removed after the data module has started and before OK, so the failure comes from producing
    // the letter and not from starting up.
    std::filesystem::remove(dir.path() / "templates" / "Расчетное письмо КатэкАвиа.xltx");
    pressOk(open<TfrmReportKU>());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, "Ошибка");
    EXPECT_TRUE(savedReports().empty());
    EXPECT_EQ(services.busyDepth, 0);
}

TEST_F(LetterWindows, ClosingFreesTheWindow) {
    startDataModule();
    // A QPointer turns null when its object is destroyed, which makes the deletion visible without
    // touching freed memory.
    QPointer<TfrmReportKU> letter = open<TfrmReportKU>();
    letter->closeWindow();
    // No event loop runs inside the test, so deferred deletions have to be delivered by hand
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(letter.isNull());
}

}  // namespace
