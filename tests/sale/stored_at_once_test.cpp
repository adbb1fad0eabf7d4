// What the sale window's companions store is in the database at once:
// another desk sees it right after the click, and a desk that dies without
// its exit routine, its uncommitted work rolled back, leaves it there. What
// is posted while a sale is being entered belongs with that sale: no other
// desk sees it, nor the blank the sale's checks marked, until the sale is
// saved or dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "sale/copy_window.h"
#include "sale/trace_window.h"
#include "tests/sale/companions_fixture.h"
#include "tests/support/stored_at_once.h"

namespace sale_test {
namespace {

class StoredAtOnceTest : public CompanionsTest {
protected:
    // The firm `name` typed in by the sale window's "add firm".
    void addFirm(TfrmSell& w, const QString& name) {
        click(w.sbnAdd);
        typeInto(w.edtFirm, name);
        click(w.sbnSave);
    }
    // What the blank of `number` is marked with, as committed.
    std::string committedMark(const std::string& number) {
        return query("select IDSELL from BSOORDER where NUMBER = '" + number + "'").at(0).at(0);
    }
};

TEST_F(StoredAtOnceTest, WhatTheCompanionsStoreIsSeenByAnotherDeskAndOutlivesTheDesk) {
    seedOffice();
    exec("update SELL set IDCARRYTYPE = 1 where IDSELL = 20");  // international: a point keeps it
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (50, 1, '0000011', 100)");
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    const auto anotherDesk = [this](const std::string& sql) { return query(sql); };
    const std::vector<testing_support::ConfirmedPost> cases{
        {"a route point of a saved sale",
         [this] {
             ASSERT_NE(openSaleWindow(), nullptr);
             openDay(*window);
             ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), 20);
             TfrmTrace* editor = frmMain->openChild<TfrmTrace>();
             choose(editor->dxDBLookupEdit1, "OVB");
             click(editor->btnOK);
         },
         "select CITYFROM from TRACE where IDSELL = 20 order by IDTRACE",
         {{"1"}, {"3"}, {"2"}}},
        {"a copy of the sale",
         [this] {
             ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), 20);
             TfrmCopy* copier = frmMain->openChild<TfrmCopy>();
             copier->edtCopyNumber->setValue(1);
             click(copier->BitBtn1);
         },
         "select BSONUMBER, PRICE from SELL where IDSELL > 100",
         {{"0000011", "1000"}}},
    };
    testing_support::expectEachSeenAtOnce(cases, anotherDesk);
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;

    stop();  // the desk dies: what it had not committed is rolled back
    testing_support::expectEachStillStored(cases, anotherDesk);
}

// A firm added for the passenger of a sale being entered is that sale's: it
// reaches the database with the sale's OK, and is undone with its drop, as
// everything written for the sale is (the blank its checks marked then free
// again, for every desk).
TEST_F(StoredAtOnceTest, WhatIsPostedForASaleBeingEnteredIsKeptByItsOkAndUndoneByItsDrop) {
    stockBlanks({"5551234561", "5551234562"});
    ASSERT_TRUE(startDesk());
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    const char* const firms = "select FIRMNAME from FIRM where FIRMNAME starting with 'ООО' order by 1";

    startSale(*w, "Продажа", "Наличными", QDate(2010, 1, 10));
    typeInto(w->edtPasName, "ПЕТРОВ П.П.");
    choose(w->ledBSO, "SU");
    typeInto(w->edtNumber, "5551234561");
    addFirm(*w, "ООО Вектор");
    EXPECT_EQ(work(firms), (Rows{{"ООО Вектор"}}));
    EXPECT_NE(work("select IDSELL from BSOORDER where NUMBER = '5551234561'"), (Rows{{"<null>"}}));
    EXPECT_EQ(query(firms), Rows{}) << "the sale's, not yet another desk's";
    EXPECT_EQ(committedMark("5551234561"), "<null>");

    // "+" asks as "Отмена" does, naming the firm; "Да" drops the sale being
    // entered with its firm, and the blank is free.
    ASSERT_TRUE(w->DBNavigator->click(ui::DbNavigator::Button::Insert));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "Отменить вводимую продажу?\nВместе с ней будет удалено добавленное при ее вводе: "
              "фирма «ООО Вектор».");
    services.messages.clear();
    EXPECT_EQ(work(firms), Rows{});
    EXPECT_EQ(query(firms), Rows{});
    EXPECT_EQ(work("select IDSELL from BSOORDER where NUMBER = '5551234561'"), (Rows{{"<null>"}}));
    EXPECT_EQ(committedMark("5551234561"), "<null>");

    // Leaving the new sale "+" began asks too; "Да" starts the next one.
    startSale(*w, "Продажа", "Наличными", QDate(2010, 1, 10));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Отменить вводимую продажу?");
    services.messages.clear();
    typeInto(w->edtPasName, "ПЕТРОВ П.П.");
    choose(w->ledBSO, "SU");
    typeInto(w->edtNumber, "5551234562");
    addFirm(*w, "ООО Сигма");
    EXPECT_EQ(query(firms), Rows{});
    EXPECT_EQ(committedMark("5551234562"), "<null>");
    w->PageControl->setCurrentWidget(w->TabSheet2);
    typeInto(w->dedPrice, "1000");
    w->PageControl->setCurrentWidget(w->TabSheet1);
    click(w->btnOK);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query(firms), (Rows{{"ООО Сигма"}})) << "with the sale's OK";
    const Rows sale = query("select IDSELL from SELL where BSONUMBER = '5551234562'");
    ASSERT_EQ(sale.size(), 1u);
    EXPECT_EQ(committedMark("5551234562"), sale[0][0]);

    // The sale's own commit ended its step: what is posted next is stored at once again.
    addFirm(*w, "ООО Тензор");
    EXPECT_EQ(query(firms), (Rows{{"ООО Сигма"}, {"ООО Тензор"}}));
}

// A point in a city of another kind changes the carriage type of the saved
// sale being edited: the point belongs to that edit and waits for its OK.
TEST_F(StoredAtOnceTest, ARoutePointThatChangesTheSalesCarriageWaitsForTheSalesOk) {
    seedOffice();
    exec("update SELL set IDPLACE = 8251 where IDSELL = 20");  // a place the desk lists
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    ASSERT_NE(openSaleWindow(), nullptr);
    openDay(*window);
    ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), 20);
    ASSERT_TRUE(window->DBNavigator->click(ui::DbNavigator::Button::Edit));
    TfrmTrace* editor = frmMain->openChild<TfrmTrace>();
    ASSERT_FALSE(dmMain->saleBeingEntered()) << "nothing changed in the sale yet";
    choose(editor->dxDBLookupEdit1, "FRA");
    click(editor->btnOK);
    const char* const route = "select CITYFROM from TRACE where IDSELL = 20 order by IDTRACE";
    EXPECT_EQ(work(route), (Rows{{"1"}, {"3"}, {"3"}}));
    EXPECT_EQ(query(route), (Rows{{"1"}, {"3"}})) << "not before the sale's OK";

    click(window->btnOK);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query(route), (Rows{{"1"}, {"3"}, {"3"}}));
    EXPECT_EQ(query("select IDCARRYTYPE from SELL where IDSELL = 20"), (Rows{{"1"}}));
}

}  // namespace
}  // namespace sale_test
