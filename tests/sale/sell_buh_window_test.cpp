// The accounting view: the days of the whole history with their totals
// (only the cashier's own for a cashier), a day's tickets, a ticket's
// read-only detail, and "Сохранить" recounting a coupon and the sale's totals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "sale/sell_buh_window.h"
#include "tests/sale/companions_fixture.h"

namespace sale_test {
namespace {

class SellBuhWindowTest : public CompanionsTest {
protected:
    TfrmSellBuh* openView() {
        clickItem("N109");
        auto* view = qobject_cast<TfrmSellBuh*>(frmMain->activeChild());
        EXPECT_NE(view, nullptr);
        return view;
    }
    // The view open on Иванов's ticket 0000005 of 05.01.2010; null when the view is not.
    TfrmSellBuh* openTheDaysTicket() {
        TfrmSellBuh* view = openView();
        if (!view) return nullptr;
        doubleClickRow(*view->dxDBGrid1, dayRow(*view, "05.01.2010", "Иванов И.И."));
        clickRow(*view->dxDBGrid, ticketRow(*view, "0000005"));
        return view;
    }
    // The shown row of the day list with this day and cashier, -1 when none.
    static int dayRow(const TfrmSellBuh& view, const char* day, const char* cashier) {
        const ui::DbGrid& days = *view.dxDBGrid1;
        for (int row = 0; row < days.visibleRowCount(); ++row)
            if (days.cellText(row, "SELLDATE") == day && days.cellText(row, "PERSONNAME") == cashier)
                return row;
        return -1;
    }
    // The shown row of the ticket list with this blank number.
    static int ticketRow(const TfrmSellBuh& view, const char* number) {
        const ui::DbGrid& tickets = *view.dxDBGrid;
        for (int row = 0; row < tickets.visibleRowCount(); ++row)
            if (tickets.cellText(row, "BSONUMBER") == number) return row;
        ADD_FAILURE() << "no ticket " << number;
        return 0;
    }
    static QString shown(const TfrmSellBuh& view, const char* control) {
        if (auto* edit = view.findChild<QLineEdit*>(control)) return edit->text();
        if (auto* lookup = view.findChild<QComboBox*>(control)) return lookup->currentText();
        ADD_FAILURE() << "no control " << control;
        return {};
    }
};

TEST_F(SellBuhWindowTest, TheDaysOfTheWholeHistoryWithTheirTotalsAndATicketsDetail) {
    seedOffice();
    ASSERT_TRUE(startCompanions());
    TfrmSellBuh* view = openView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Просмотр билетов");
    EXPECT_TRUE(view->subWindow()->isMaximized());
    ui::DbGrid& days = *view->dxDBGrid1;
    // Every day of every cashier, before and after the period too, newest first.
    EXPECT_EQ(columnTexts(days, "SELLDATE"),
              (std::vector<std::string>{"05.02.2010", "10.01.2010", "07.01.2010 10:30:00", "07.01.2010",
                                        "05.01.2010", "15.12.2009"}));
    const int day = dayRow(*view, "05.01.2010", "Иванов И.И.");
    ASSERT_GE(day, 0);
    EXPECT_EQ(days.cellText(day, "COUNTS"), "2");
    EXPECT_EQ(days.cellText(day, "PRICE"), "1 400,00");
    EXPECT_EQ(days.cellText(day, "TAXRU"), "250,00");
    EXPECT_EQ(days.cellText(day, "ITOGO"), "1 650,00");
    EXPECT_EQ(days.cellText(day, "VSEGOSPASS"), "1 650,00");
    EXPECT_FALSE(view->dxDBGrid->isVisible());
    EXPECT_FALSE(view->pnlMain->isVisible());

    // The day's tickets as the view presents them.
    doubleClickRow(days, day);
    ASSERT_TRUE(view->dxDBGrid->isVisible());
    EXPECT_TRUE(view->pnlMain->isVisible());
    ui::DbGrid& tickets = *view->dxDBGrid;
    ASSERT_EQ(tickets.visibleRowCount(), 2);
    const int ticket = ticketRow(*view, "0000005");
    EXPECT_EQ(tickets.cellText(1 - ticket, "BSONUMBER"), "0000004");
    EXPECT_EQ(tickets.cellText(ticket, "CITYNAME1"), "Москва");
    EXPECT_EQ(tickets.cellText(ticket, "PAYTYPENAME"), "Наличными");

    // A ticket's detail: its passenger's document, its first coupon, its route.
    clickRow(tickets, ticket);
    EXPECT_EQ(shown(*view, "edtPasName"), "СИДОРОВ С.С.");
    EXPECT_EQ(shown(*view, "edtDocNumber"), "123456");
    EXPECT_EQ(shown(*view, "ledDocType"), "Паспорт");
    EXPECT_EQ(shown(*view, "ledFirm"), "Альфа");
    EXPECT_EQ(shown(*view, "edtNumber"), "0000005");
    EXPECT_EQ(shown(*view, "dedOperType"), "Продажа");
    EXPECT_EQ(shown(*view, "dedPayType"), "Наличными");
    EXPECT_EQ(shown(*view, "dedPrice"), "1 000,00");
    EXPECT_EQ(shown(*view, "cedTakcaRU"), "200,00");
    EXPECT_EQ(shown(*view, "ledAir"), "SU");
    EXPECT_EQ(columnTexts(*view->DBGridTrace, "lkpCity"), std::vector<std::string>{"Москва"});
    // Nothing can be typed into.
    for (const char* name : {"edtPasName", "edtNumber", "dedPrice", "edtItog"})
        EXPECT_TRUE(view->findChild<QLineEdit*>(name)->isReadOnly()) << name;
    for (const char* name : {"dedPayType", "ledFirm", "ledAir"})
        EXPECT_FALSE(view->findChild<QComboBox*>(name)->isEnabled()) << name;
}

TEST_F(SellBuhWindowTest, ACashierSeesOnlyHisOwnDays) {
    seedOffice();
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmSellBuh* view = openView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(columnTexts(*view->dxDBGrid1, "SELLDATE"),
              (std::vector<std::string>{"05.02.2010", "10.01.2010", "07.01.2010 10:30:00", "05.01.2010"}));
    for (const std::string& name : columnTexts(*view->dxDBGrid1, "PERSONNAME"))
        EXPECT_EQ(name, "Иванов И.И.");
}

TEST_F(SellBuhWindowTest, SaveRecountsTheCouponAndTheSaleFollowsItsCoupons) {
    seedOffice();
    // The sale's sums are its coupons' as they stand: coupon 10 not counted yet.
    exec("update SELL set PRICE = 1100, TAXRU = 200, ITOGO = 100, VSEGO = 95, VSEGOSPASS = 100, "
         "COMMISION = 5 where IDSELL = 1");
    ASSERT_TRUE(startCompanions());
    TfrmSellBuh* view = openTheDaysTicket();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->qryCupon.fieldByName("CUPONID").asInteger(), 10);

    click(view->BitBtn1);
    // Coupon 10: fare 1000 and tax 200 at 5 %; no commission was shown before.
    EXPECT_EQ(work("select ITOGO, ITOGP, VSEGO, VSEGOSPASS, COMMISION from CUPON where CUPONID = 10"),
              (Rows{{"1200", "0", "1200", "1200", "50"}}));
    // The sale: the sums over coupons 10 and 11.
    EXPECT_EQ(work("select PRICE, TAXRU, ITOGO, VSEGO, VSEGOSPASS, COMMISION from SELL where IDSELL = 1"),
              (Rows{{"1100", "200", "1300", "1295", "1300", "55"}}));
    EXPECT_EQ(shown(*view, "edtItog"), "1 200,00");
    EXPECT_EQ(shown(*view, "dedCommission"), "50,00");
    EXPECT_EQ(view->dxDBGrid->cellText(ticketRow(*view, "0000005"), "VSEGOSPASS"), "1 300,00");

    // A second recount leaves out the commission now shown.
    click(view->BitBtn1);
    EXPECT_EQ(work("select VSEGO from CUPON where CUPONID = 10"), (Rows{{"1150"}}));
    EXPECT_TRUE(services.messages.empty());
}

// A ticket whose fee sits on the sale row alone, held in its coupon's total
// (as Pelmora stores it): the recount keeps the fee in the total, and the
// sale keeps its fee.
TEST_F(SellBuhWindowTest, SaveKeepsTheSalesOwnFeeTheCouponsTotalHolds) {
    seedOffice();
    exec("delete from CUPON where CUPONID = 11");
    exec("update CUPON set ITOGO = 1250, COMMISION = 50 where CUPONID = 10");  // 1000 + 200 + the fee
    exec("update SELL set AGS = 50, ITOGO = 1250 where IDSELL = 1");
    ASSERT_TRUE(startCompanions());
    TfrmSellBuh* view = openTheDaysTicket();
    ASSERT_NE(view, nullptr);
    click(view->BitBtn1);
    EXPECT_EQ(work("select ITOGO, VSEGO, VSEGOSPASS from CUPON where CUPONID = 10"),
              (Rows{{"1250", "1200", "1250"}}));
    EXPECT_EQ(work("select AGS, ITOGO, VSEGO from SELL where IDSELL = 1"), (Rows{{"50", "1250", "1200"}}));
    EXPECT_TRUE(services.messages.empty());
}

// A ticket whose fee sits on the sale row alone, its totals holding it
// beside its coupon's (as a peer's exchange files leave it): the sale keeps
// its fee and its totals the coupon's and the fee.
TEST_F(SellBuhWindowTest, SaveKeepsTheSalesOwnFeeBesideItsCouponsTotals) {
    seedOffice();
    exec("delete from CUPON where CUPONID = 11");
    exec("update CUPON set ITOGO = 1200, VSEGO = 1150, VSEGOSPASS = 1200, COMMISION = 50 "
         "where CUPONID = 10");  // 1000 + 200, without the fee
    exec("update SELL set AGS = 50, ITOGO = 1250, VSEGO = 1200, VSEGOSPASS = 1250 where IDSELL = 1");
    ASSERT_TRUE(startCompanions());
    TfrmSellBuh* view = openTheDaysTicket();
    ASSERT_NE(view, nullptr);
    click(view->BitBtn1);
    EXPECT_EQ(work("select ITOGO, VSEGO, VSEGOSPASS from CUPON where CUPONID = 10"),
              (Rows{{"1200", "1150", "1200"}}));
    EXPECT_EQ(work("select AGS, ITOGO, VSEGO, VSEGOSPASS from SELL where IDSELL = 1"),
              (Rows{{"50", "1250", "1200", "1250"}}));
    EXPECT_TRUE(services.messages.empty());
}

// A ticket whose fee stands beside its coupons' totals, one coupon's tax
// changed since its totals were counted: "Сохранить" judges where the fee
// stands from the rows before it writes the coupon, so the fee stays in the
// sale's totals once the coupon's total has moved.
TEST_F(SellBuhWindowTest, SaveJudgesWhereTheFeeStandsBeforeItWritesTheCoupon) {
    seedOffice();
    // Coupon 10's totals counted with a tax of 100.01.
    exec("update CUPON set PRICE = 1234.57, TAXRU = 110, COMMISION = 61.73, ITOGO = 1334.58, "
         "VSEGO = 1272.85, VSEGOSPASS = 1334.58 where CUPONID = 10");
    exec("update CUPON set PRICE = 1234.57, TAXRU = 100.01, COMMISION = 61.73, ITOGO = 1334.58, "
         "VSEGO = 1272.85, VSEGOSPASS = 1334.58 where CUPONID = 11");
    exec("update SELL set PRICE = 2469.14, TAXRU = 200.02, AGS = 50.01, COMMISION = 123.46, "
         "ITOGO = 2719.17, VSEGO = 2595.71, VSEGOSPASS = 2719.17 where IDSELL = 1");
    ASSERT_TRUE(startCompanions());
    TfrmSellBuh* view = openTheDaysTicket();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->qryCupon.fieldByName("CUPONID").asInteger(), 10);
    click(view->BitBtn1);
    EXPECT_EQ(work("select ITOGO from CUPON where CUPONID = 10"), (Rows{{"1344,57"}}));
    // 1344.57 + 1334.58 + the fee; less the commission
    EXPECT_EQ(work("select AGS, ITOGO, VSEGO, VSEGOSPASS from SELL where IDSELL = 1"),
              (Rows{{"50,01", "2729,16", "2605,7", "2729,16"}}));
    EXPECT_TRUE(services.messages.empty());
}

// A ticket stored with fractions of a kopeck (by an older version), its fee
// on the sale row and in its coupon's total: "Сохранить" puts it in whole
// kopecks with the fee kept in both places, and a second one, with nothing
// changed, changes nothing.
TEST_F(SellBuhWindowTest, SaveKeepsTheFeeOfATicketStoredWithFractionsAndASecondChangesNothing) {
    seedOffice();
    exec("delete from CUPON where CUPONID = 11");
    exec("update CUPON set PRICE = 1234.565, TAXRU = 100.005, ITOGO = 1384.575, COMMISION = 61.73, "
         "VSEGO = 1322.845, VSEGOSPASS = 1384.575 where CUPONID = 10");  // 5 % of 1234.57
    exec("update SELL set PRICE = 1234.565, TAXRU = 100.005, AGS = 50.005, ITOGO = 1384.575, "
         "COMMISION = 61.73, VSEGO = 1322.845, VSEGOSPASS = 1384.575 where IDSELL = 1");
    ASSERT_TRUE(startCompanions());
    TfrmSellBuh* view = openTheDaysTicket();
    ASSERT_NE(view, nullptr);
    const std::string coupon = "select ITOGO, VSEGO, VSEGOSPASS, COMMISION from CUPON where CUPONID = 10";
    const std::string sale = "select AGS, ITOGO, VSEGO, VSEGOSPASS from SELL where IDSELL = 1";
    click(view->BitBtn1);
    // 1234.57 + 100.01 + 50.01; less the commission
    EXPECT_EQ(work(coupon), (Rows{{"1384,59", "1322,86", "1384,59", "61,73"}}));
    EXPECT_EQ(work(sale), (Rows{{"50,01", "1384,59", "1322,86", "1384,59"}}));
    click(view->BitBtn1);
    EXPECT_EQ(work(coupon), (Rows{{"1384,59", "1322,86", "1384,59", "61,73"}}));
    EXPECT_EQ(work(sale), (Rows{{"50,01", "1384,59", "1322,86", "1384,59"}}));
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(SellBuhWindowTest, SaveRefusesATicketOfAClosedPeriod) {
    seedOffice();
    exec("update SELL set CLOSED = 1 where IDSELL = 1");
    ASSERT_TRUE(startCompanions());
    TfrmSellBuh* view = openTheDaysTicket();
    ASSERT_NE(view, nullptr);
    click(view->BitBtn1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages.back().text, "Данные закрыты от редактирования.");
    EXPECT_EQ(work("select ITOGO from CUPON where CUPONID = 10"), (Rows{{"<null>"}}));
}

// The period closed on another desk while the ticket is shown: "Сохранить"
// reads the ticket's period as stored and refuses it before anything is
// written, also where its recount would leave the sale's row as it is.
TEST_F(SellBuhWindowTest, SaveRefusesATicketWhosePeriodWasClosedWhileItWasShown) {
    seedOffice();
    ASSERT_TRUE(startCompanions());
    TfrmSellBuh* view = openTheDaysTicket();
    ASSERT_NE(view, nullptr);
    click(view->BitBtn1);
    click(view->BitBtn1);  // with the commission shown: the ticket stands as its recount leaves it
    exec("update CUPON set ITOGO = 1199 where CUPONID = 10");  // off its parts' sum
    exec("update SELL set CLOSED = 1 where IDSELL = 1");
    services.messages.clear();
    click(view->BitBtn1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Данные закрыты от редактирования.");
    EXPECT_EQ(services.messages[0].caption, "Внимание!");
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
    EXPECT_EQ(work("select ITOGO from CUPON where CUPONID = 10"), (Rows{{"1199"}}));
}

}  // namespace
}  // namespace sale_test
