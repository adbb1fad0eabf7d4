// The accounting view: the days of the whole history with their totals
// (only the cashier's own for a cashier), a day's tickets, a ticket's
// read-only detail, and "Сохранить" writing nothing.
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

// Drives the read-only sales view through its grids and compares what the grids, the detail
// controls and the database hold. Each test seeds the data first, then starts the desk, then opens
// the view from the menu. Control runs from the day list dxDBGrid1, where a double click opens a
// day, to the ticket list dxDBGrid, where a click fills the detail controls. The helpers find rows
// by their text, so tests need not know a ticket's position. The last test also snapshots five
// tables before and after pressing the save button.
class SellBuhWindowTest : public CompanionsTest {
protected:
    TfrmSellBuh* openView() {
        clickItem("N109");
        auto* view = qobject_cast<TfrmSellBuh*>(frmMain->activeChild());
        // A fatal ASSERT needs a function returning void, so a wrong or missing window is only
        // recorded here and null is returned. The tests therefore assert on the pointer again
        // before using it.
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
        // Cell texts are compared whole, so "07.01.2010" does not match the row showing
        // "07.01.2010 10:30:00". The first match wins.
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
        // The failure is recorded but the caller goes on with row 0, so a caller that depends on
        // the right ticket has to check which one it got.
        ADD_FAILURE() << "no ticket " << number;
        return 0;
    }
    static QString shown(const TfrmSellBuh& view, const char* control) {
        // findChild matches both type and object name, so a combo box's name gives null here and
        // falls through to the lookup branch.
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
    // Stops here on -1, since the row number is used for the cell reads and the double click
    // below.
    ASSERT_GE(day, 0);
    EXPECT_EQ(days.cellText(day, "COUNTS"), "2");
    EXPECT_EQ(days.cellText(day, "PRICE"), "1 400,00");
    EXPECT_EQ(days.cellText(day, "TAXRU"), "250,00");
    // The total is price plus tax: 1 400,00 + 250,00 = 1 650,00.
    EXPECT_EQ(days.cellText(day, "ITOGO"), "1 650,00");
    EXPECT_EQ(days.cellText(day, "VSEGOSPASS"), "1 650,00");
    // Until a day is opened, both the ticket list and the detail panel stay hidden; the double
    // click below brings them up together.
    EXPECT_FALSE(view->dxDBGrid->isVisible());
    EXPECT_FALSE(view->pnlMain->isVisible());

    // The day's tickets as the view presents them.
    doubleClickRow(days, day);
    ASSERT_TRUE(view->dxDBGrid->isVisible());
    EXPECT_TRUE(view->pnlMain->isVisible());
    ui::DbGrid& tickets = *view->dxDBGrid;
    ASSERT_EQ(tickets.visibleRowCount(), 2);
    const int ticket = ticketRow(*view, "0000005");
    // With exactly two rows, asserted above, 1 - ticket is the other one (0 gives 1, 1 gives 0),
    // so the check does not depend on the order of the list.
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
    // QComboBox has no read-only state to ask for, so the lookups are checked for being disabled
    // instead.
    for (const char* name : {"dedPayType", "ledFirm", "ledAir"})
        EXPECT_FALSE(view->findChild<QComboBox*>(name)->isEnabled()) << name;
}

TEST_F(SellBuhWindowTest, ACashierSeesOnlyHisOwnDays) {
    seedOffice();
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmSellBuh* view = openView();
    ASSERT_NE(view, nullptr);
    // Two of the six days in the full list are gone: the plain 07.01.2010 and 15.12.2009. This
    // check also keeps the loop below from passing on an empty list.
    EXPECT_EQ(columnTexts(*view->dxDBGrid1, "SELLDATE"),
              (std::vector<std::string>{"05.02.2010", "10.01.2010", "07.01.2010 10:30:00", "05.01.2010"}));
    for (const std::string& name : columnTexts(*view->dxDBGrid1, "PERSONNAME"))
        EXPECT_EQ(name, "Иванов И.И.");
}

// "Сохранить" asks for the recount of a coupon typed into, and nothing is
// typed into here: whatever ticket is shown, pressed once or twice, it
// writes nothing and shows no box. The tickets are those a recount would
// change, each on the day 05.01.2010 beside the office's own.
TEST_F(SellBuhWindowTest, SaveWritesNothingWhateverTheTicket) {
    struct Ticket {
        const char* name;
        // Columns and values are spliced into the insert as they stand, so both strings must list
        // the same fields in the same order. The coupon pairs follow the same rule.
        const char* saleColumns;
        const char* saleValues;
        std::vector<std::pair<const char*, const char*>> coupons;  // columns, values
        int closed = 0;
    };
    // Values must follow this order. In "5, 1000, 200, 1200, 1150, 1200, 50", 5 percent of 1000 is
    // the commission 50, 1000 + 200 gives 1200, and 1200 - 50 gives 1150.
    const char* const pricedCoupon = "PERSENT, PRICE, TAXRU, ITOGO, VSEGO, VSEGOSPASS, COMMISION";
    // Each case holds stored figures that a recount could alter. In the changed tax case, 1234.57
    // + 110 is 1344.57 while the stored total is 1334.58.
    const Ticket tickets[] = {
        {"its coupons' totals not counted yet", "PRICE, TAXRU", "1100, 200",
         {{"PERSENT, PRICE, TAXRU", "5, 1000, 200"}, {"PRICE", "100"}}},
        {"its sums not its coupons'", "PRICE, TAXRU, ITOGO, VSEGO, VSEGOSPASS, COMMISION",
         "1100, 200, 100, 95, 100, 5",
         {{pricedCoupon, "5, 1000, 200, 1200, 1150, 1200, 50"},
          {"PRICE, ITOGO, VSEGO, VSEGOSPASS", "100, 100, 100, 100"}}},
        {"the sale's fee in its coupon's total", "PRICE, TAXRU, AGS, ITOGO",
         "1000, 200, 50, 1250",
         {{"PERSENT, PRICE, TAXRU, ITOGO, COMMISION", "5, 1000, 200, 1250, 50"}}},
        {"the sale's fee beside its coupons' totals",
         "PRICE, TAXRU, AGS, ITOGO, VSEGO, VSEGOSPASS", "1000, 200, 50, 1250, 1200, 1250",
         {{pricedCoupon, "5, 1000, 200, 1200, 1150, 1200, 50"}}},
        {"a tax changed since its totals were counted", "PRICE, TAXRU, ITOGO",
         "1234.57, 110, 1334.58",
         {{pricedCoupon, "5, 1234.57, 110, 1334.58, 1272.85, 1334.58, 61.73"}}},
        {"fractions of a kopeck, a commission not this program's rounding",
         "PRICE, TAXRU, AGS, ITOGO, COMMISION, VSEGO, VSEGOSPASS",
         "1234.565, 100.005, 50.005, 1384.575, 61.72, 1322.855, 1384.575",
         {{pricedCoupon, "5, 1234.565, 100.005, 1384.575, 1322.855, 1384.575, 61.72"}}},
        {"a closed period", "PRICE, TAXRU", "1000, 200",
         {{"PERSENT, PRICE, TAXRU", "5, 1000, 200"}}, 1},
        {"no coupon come yet", "PRICE, TAXRU, ITOGO", "1000, 200, 1200", {}},
    };
    seedOffice();
    // The id also ends the blank number, so 30 becomes "0000030". The eight cases take 30 to 37,
    // and two digits keep the number at seven characters.
    int id = 30;
    books().setUp(testing_support::kEarlierKopecks, [&] {
        for (const Ticket& t : tickets) {
            // Columns a case does not name are left out of the insert rather than set to 0, which
            // is how totals not counted yet are represented.
            exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, "
                 "SELLDATE, BSONUMBER, CLOSED, " + std::string(t.saleColumns) + ") values (" +
                 std::to_string(id) + ", 100, 1, 1, 1, 1, '05.01.2010', '00000" +
                 std::to_string(id) + "', " + std::to_string(t.closed) + ", " + t.saleValues + ")");
            int number = 0;
            for (const auto& [columns, values] : t.coupons) {
                ++number;
                // Coupon ids are built from the ticket's id: ticket 30 gets 301 and 302, ticket 31
                // would start at 311. They stay distinct while a ticket has no more than ten
                // coupons.
                exec("insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, " +
                     std::string(columns) + ") values (" + std::to_string(id * 10 + number) + ", " +
                     std::to_string(id) + ", 1, " + std::to_string(number) + ", " + values + ")");
            }
            ++id;
        }
    });
    ASSERT_TRUE(startCompanions());
    TfrmSellBuh* view = openView();
    ASSERT_NE(view, nullptr);
    // The order by in each query matters: rows are compared by position, and without it an
    // unchanged table could come back in another order and look altered.
    const std::string tables[] = {
        "select * from SELL order by IDSELL", "select * from CUPON order by CUPONID",
        "select * from TAXES order by IDTAXES", "select * from TRACE order by IDTRACE",
        "select * from GIVENAMOUNT order by TABLENAME, ROWKEY, COLUMNNAME"};
    auto everyRow = [&] {
        std::vector<Rows> rows;
        // work() also sees what the desk has posted but not committed, so a write left pending
        // would show up in the comparison too.
        for (const std::string& sql : tables) rows.push_back(work(sql));
        return rows;
    };
    // Taken after the desk has started and the view is open, so only changes made from here on
    // count.
    const std::vector<Rows> before = everyRow();
    // A day chosen, no ticket yet.
    doubleClickRow(*view->dxDBGrid1, dayRow(*view, "05.01.2010", "Иванов И.И."));
    click(view->BitBtn1);
    // The seeding callback advanced this same variable, so it goes back to 30 to walk the cases in
    // the order they were inserted.
    id = 30;
    for (const Ticket& t : tickets) {
        // Names the case in failures raised inside this pass; the table comparison after the loop
        // can name only the query.
        SCOPED_TRACE(t.name);
        clickRow(*view->dxDBGrid, ticketRow(*view, ("00000" + std::to_string(id)).c_str()));
        // Makes sure the click really moved the view to this ticket, also when ticketRow fell back
        // to row 0. Otherwise the presses below would test another sale.
        ASSERT_EQ(view->qrySell.fieldByName("IDSELL").asInteger(), id);
        click(view->BitBtn1);
        // The second press covers a save that behaves differently once the first one has run.
        click(view->BitBtn1);
        ++id;
    }
    // Messages gather over the whole run, so this one check covers the press without a ticket and
    // both presses on each ticket.
    EXPECT_TRUE(services.messages.empty());
    const std::vector<Rows> after = everyRow();
    for (std::size_t i = 0; i < std::size(tables); ++i) EXPECT_EQ(after[i], before[i]) << tables[i];
}

}  // namespace
}  // namespace sale_test
