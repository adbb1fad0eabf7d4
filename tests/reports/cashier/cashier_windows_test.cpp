// The cashier report windows driven as a user drives them: when their dates
// are set, and that a press builds the report from the boxes' own choices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>

#include "reports/cashier/mv_report.h"
#include "reports/cashier/mv_report5.h"
#include "reports/cashier/mv_report_akt.h"
#include "reports/cashier/mv_report_ia.h"
#include "reports/cashier/mv_report_stat.h"
#include "tests/reports/cashier/cashier_test_support.h"
#include "tests/reports/common/report_window_support.h"

namespace {

using report_test::Cell;
using workbook::CellValue;

// The base set-up comes first, then the cashier office's rows, and the data module starts last,
// with those rows already in the database. A test that needs ini settings calls startDataModule
// again with the ini text.
class CashierWindows : public report_test::ReportWindowTest {
protected:
    void SetUp() override {
        report_test::ReportWindowTest::SetUp();
        addOffice(cashier_test::addCashierOffice);
        startDataModule();
    }
};

// Takes the local calendar date without a time of day, which is why the tests compare it with the
// box's dateOnly().
db::DateTime today() {
    QDate d = QDate::currentDate();
    return db::DateTime::date(d.year(), d.month(), d.day());
}

TEST_F(CashierWindows, TheDailyReportTakesTodayOnEveryActivation) {
    auto* daily = open<TfrmReportIA>();
    EXPECT_EQ(daily->dteBegin->value().dateOnly(), today());
    EXPECT_EQ(daily->dteEnd, nullptr);
    EXPECT_TRUE(m_dataModule->qryPlace.active());
    // A past date, put in as a user's edit, cannot equal today, so the check after the return
    // proves that activation set the box again.
    daily->dteBegin->setValue(db::DateTime::date(2024, 5, 14));
    auto* day = open<TfrmReport5>();
    activate(daily);
    EXPECT_EQ(daily->dteBegin->value().dateOnly(), today());
    (void)day;
}

// This window's dates come from the working period, 1 to 31 March 2024 here, and not from the
// clock.
TEST_F(CashierWindows, TheCashierDayTakesTheWorkingPeriodOnEveryActivation) {
    auto* day = open<TfrmReport5>();
    auto* cashierLabel = day->findChild<QLabel*>("lblPerson");
    ASSERT_NE(cashierLabel, nullptr);
    EXPECT_EQ(cashierLabel->text(), "Кассир");  // the cashier box says what it is
    EXPECT_EQ(day->dteBegin->value().dateOnly(), db::DateTime::date(2024, 3, 1));
    EXPECT_EQ(day->dteEnd->value().dateOnly(), db::DateTime::date(2024, 3, 31));
    EXPECT_TRUE(m_dataModule->qryPayType.active());
    EXPECT_TRUE(m_dataModule->qryOperationType.active());
    // 20 May lies outside the working period, so finding 1 March after the return shows that
    // activation overwrote the edit.
    day->dteBegin->setValue(db::DateTime::date(2024, 5, 20));
    auto* daily = open<TfrmReportIA>();
    activate(day);
    EXPECT_EQ(day->dteBegin->value().dateOnly(), db::DateTime::date(2024, 3, 1));
    (void)daily;
}

TEST_F(CashierWindows, TheDailyReportNamesTheChosenCashier) {
    auto* daily = open<TfrmReportIA>();
    // Set after opening, because opening puts today's date in the box.
    daily->dteBegin->setValue(db::DateTime::date(2024, 5, 14));
    // Only the key is given; the name expected in J1 has to be found from it.
    daily->lcbPerson->setKeyValue(501);
    pressOk(daily);
    expectCells(onlyReport(), {{"G1", CellValue("14.05.2024")}, {"J1", CellValue("Иванова")},
                               {"A5", CellValue(1)}, {"D5", CellValue("5100000001")}});
}

TEST_F(CashierWindows, TheCashierDayReadsEachBoxsOwnChoice) {
    auto* day = open<TfrmReport5>();
    // Both dates replace the March period that opening put in the boxes.
    day->dteBegin->setValue(db::DateTime::date(2024, 5, 20));
    day->dteEnd->setValue(db::DateTime::date(2024, 5, 21));
    day->DBLookupComboBox1->setKeyValue(501);
    // Another window moving the persons' current row changes nothing.
    m_dataModule->qryPerson.first();
    // Key 3 is the pay kind that A3 prints as ВПД.
    day->DBLookupComboBox6->setKeyValue(3);
    pressOk(day);
    expectCells(onlyReport(), {{"A2", CellValue("по кассиру Иванова")}, {"A3", CellValue("вид оплаты: ВПД")},
                               {"B4", CellValue(5039.0)}, {"B5", CellValue(3000.0)}});
}

TEST_F(CashierWindows, TheStatisticsMakeThreeWorkbooksAndLeaveThePersonsAlone) {
    auto* stat = open<TfrmReportStat>();
    EXPECT_EQ(stat->dteBegin->value().dateOnly(), db::DateTime::date(2024, 3, 1));
    stat->dteBegin->setValue(db::DateTime::date(2024, 5, 20));
    stat->dteEnd->setValue(db::DateTime::date(2024, 5, 21));
    // Taken before the press and compared after it, so a report that rewrote the shared persons
    // query for its own use would fail here.
    const std::string persons = m_dataModule->qryPerson.sql().text();
    pressOk(stat);
    auto files = savedReports();
    // An ASSERT, because files[1] below must not be read when fewer workbooks were saved.
    ASSERT_EQ(files.size(), 3u);
    expectCells(workbook::Workbook::open(files[1]),
                {{"A1", CellValue("Статистика по субагентам с 20.05.2024 по 21.05.2024")}, {"B7", CellValue(2000.0)}});
    EXPECT_TRUE(m_dataModule->qryPerson.active());
    EXPECT_EQ(m_dataModule->qryPerson.sql().text(), persons);
}

TEST_F(CashierWindows, TheAccountingReportReadsItsStartRowAtEachRunAndLeavesTheSharedListsAlone) {
    // Starts the data module again with a start row of 40: the count is then expected in AP40, and
    // AP41 under it must stay empty.
    startDataModule("[Report]\niRows=40\n");
    auto* report = open<TfrmReport>();
    EXPECT_EQ(report->dteBegin->value().dateOnly(), db::DateTime::date(2024, 3, 1));
    EXPECT_EQ(report->rgpPerson->count(), 3);
    EXPECT_EQ(report->rgpPerson->itemIndex(), 0);
    const std::string persons = m_dataModule->qryPerson.sql().text();
    const std::string firms = m_dataModule->qryFirm.sql().text();
    report->dteBegin->setValue(db::DateTime::date(2024, 5, 14));
    // The same date at both ends makes a period of one day.
    report->dteEnd->setValue(db::DateTime::date(2024, 5, 14));
    // The five names are expected four rows apart from row 8 on: 8, 12, 16, 20 and 24.
    pressOk(report);
    // Persons in name order: Amadeus, "Без кассира", Иванова, Петрова,
    // Склад; the voucher sale of blank type 13 (no group of its own) in group 10.
    expectCells(onlyReport(), {{"A8", CellValue("Amadeus")}, {"A12", CellValue("Без кассира")},
                               {"A16", CellValue("Иванова")}, {"A20", CellValue("Петрова")},
                               {"A24", CellValue("Склад")},
                               {"AP40", CellValue(1)}, {"AP41", CellValue()}});
    EXPECT_EQ(m_dataModule->qryPerson.sql().text(), persons);
    EXPECT_EQ(m_dataModule->qryFirm.sql().text(), firms);
    EXPECT_EQ(services.statusLines.back(), "");
}

TEST_F(CashierWindows, AnAccountingGroupIdThatIsNoNumberStopsBeforeAnyWorkbook) {
    // The value begins with a digit, so reading only its leading number would give 9 and let the
    // report run. The whole text has to be a number for the id to be accepted.
    startDataModule("[Report]\nReport13=9 or 1=1\n");
    pressOk(open<TfrmReport>());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("Report13"), std::string::npos);
    EXPECT_TRUE(savedReports().empty());
    // Stopping early must still undo the busy state; a count above 0 would mean that a begin was
    // left without its end.
    EXPECT_EQ(services.busyDepth, 0);
}

// June 2024: Аэрофлот 118 on blank type "SU", Самара 50.5 on "ТКП".
class CommissionWindow : public CashierWindows {
protected:
    void SetUp() override {
        // The base goes first, since exec needs the database it prepares. Each coupon id is its
        // sale's id with the coupon number appended: sale 7601 and coupon 1 give 76011.
        CashierWindows::SetUp();
        exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
             "values (7601, 1, 1, 1, '03.06.2024 10:00', '7600000001')");
        exec("insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION) values (76011, 7601, 1, 1, 118)");
        exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
             "values (7602, 2, 1, 1, '04.06.2024 10:00', '7600000002')");
        exec("insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION) values (76021, 7602, 3, 1, 50.5)");
    }

    // The dates are set after opening, because opening fills in March, a period in which neither
    // of the June sales falls.
    TfrmReportAkt* openForJune() {
        auto* akt = open<TfrmReportAkt>();
        akt->dteBegin->setValue(db::DateTime::date(2024, 6, 1));
        akt->dteEnd->setValue(db::DateTime::date(2024, 6, 30));
        return akt;
    }
};

TEST_F(CommissionWindow, TakesTheWorkingPeriodOnEveryActivationAndListsTheBlankTypes) {
    auto* akt = open<TfrmReportAkt>();
    EXPECT_EQ(akt->dteBegin->value().dateOnly(), db::DateTime::date(2024, 3, 1));
    EXPECT_EQ(akt->dteEnd->value().dateOnly(), db::DateTime::date(2024, 3, 31));
    EXPECT_TRUE(m_dataModule->qryBSO.active());
    EXPECT_TRUE(m_dataModule->qryAirCompany.active());
    // Opening leaves the blank type unchosen, the state in which a press counts both sales.
    EXPECT_TRUE(akt->DBLookupComboBox1->text().isEmpty());
    akt->dteBegin->setValue(db::DateTime::date(2024, 6, 1));
    auto* day = open<TfrmReport5>();
    activate(akt);
    EXPECT_EQ(akt->dteBegin->value().dateOnly(), db::DateTime::date(2024, 3, 1));
    (void)day;
}

// One press: the invoice, then the act, both saved, dated by the period's
// last day; the blank type chosen in the box alone counts.
TEST_F(CommissionWindow, APressMakesTheInvoiceThenTheActOfTheChosenBlankType) {
    // The key to put in the box, null for no choice, and the cells that differ from case to case.
    // Those common to all the cases are added in the loop.
    struct Case {
        db::Value blank;
        std::vector<Cell> invoice;
        std::vector<Cell> act;
    };
    // Without a choice both sales count, 118 + 50.5 = 168.5; type 1 leaves 118 and type 2 leaves
    // 50.5. An empty A25 in the last two cases shows that only one airline row was written.
    const Case cases[] = {
        {db::Value(),
         {{"A24", CellValue("SU")}, {"A25", CellValue("E5")}, {"L25", CellValue(50.5)}},
         {{"A16", CellValue("Всего оказано услуг на сумму: Сто шестьдесят восемь руб. 50 коп.")}}},
        {db::Value(1),
         {{"A24", CellValue("SU")}, {"L24", CellValue(118.0)}, {"A25", CellValue()}},
         {{"A16", CellValue("Всего оказано услуг на сумму: Сто восемнадцать руб. 0 коп.")}}},
        {db::Value(2),
         {{"A24", CellValue("E5")}, {"A25", CellValue()}},
         {{"A16", CellValue("Всего оказано услуг на сумму: Пятьдесят руб. 50 коп.")}}},
    };
    // One window serves all three presses, so a choice left over from the press before would show
    // in the next case's amounts.
    auto* akt = openForJune();
    // The number of reports saved before the press. The list keeps the earlier ones, so this is
    // also the index of the new invoice, with the act right after it: 0 and 1, then 2 and 3, then
    // 4 and 5.
    size_t saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blank.isNull() ? std::string("no blank type") : c.blank.toString());
        akt->DBLookupComboBox1->setKeyValue(c.blank);
        pressOk(akt);
        auto files = savedReports();
        ASSERT_EQ(files.size(), saved + 2);
        std::vector<Cell> invoice = c.invoice;
        invoice.push_back({"A22", CellValue("Ком.вознаграждение за продажу перевозок за Июнь 2024г.")});
        invoice.push_back({"E8", CellValue(workbook::CellDate{std::chrono::year{2024} / 6 / 30})});
        expectCells(workbook::Workbook::open(files[saved]), invoice);
        std::vector<Cell> act = c.act;
        act.push_back({"G5", CellValue(workbook::CellDate{std::chrono::year{2024} / 6 / 30})});
        expectCells(workbook::Workbook::open(files[saved + 1]), act);
        saved = files.size();
    }
}

TEST_F(CommissionWindow, ANegativeTotalLeavesTheInvoiceAlone) {
    exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
         "values (7603, 1, 1, 2, '05.06.2024 10:00', '7600000003')");
    // With no blank type chosen the total is 118 + 50.5 - 500 = -331.5, which is below zero, so
    // the act is refused after the invoice has been saved.
    exec("insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION) values (76031, 7603, 1, 1, -500)");
    pressOk(openForJune());
    ASSERT_EQ(savedReports().size(), 1u);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, "Ошибка");
    EXPECT_EQ(services.busyDepth, 0);
}

}  // namespace
