// A sale half typed in the sale window while the desk's other windows go on
// working in the same shared transaction: nothing of the sale is committed
// without its OK, another window's commit waits for it, work that must be
// kept at once is refused with a message naming the sale, and "Отмена"
// leaves the database as it was, a stored sale's coupons included.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "directories/blank_issue.h"
#include "directories/blank_receipt.h"
#include "directories/inkassa_window.h"
#include "directories/period_lock.h"
#include "exchange/import_window.h"
#include "sale/copy_window.h"
#include "schema/fixed_ids.h"
#include "tests/sale/companions_fixture.h"

namespace {

using sale_test::Rows;
using Nav = ui::DbNavigator::Button;

// The cashier's name ends in a full stop, which ends the sentence too.
constexpr const char* kRefusal =
    "В окне «Продажа авиабилета» вводится новая продажа по БСО 5551234561, кассир Иванов И.И.\n";

class SaleBeingEnteredTest : public sale_test::CompanionsTest {
protected:
    void toPage(QWidget* page) {
        window->PageControl->setCurrentWidget(page);
        QApplication::processEvents();
    }
    // What the blank of `number` is marked with, as another desk reads it.
    std::string committedMark(const std::string& number) {
        return query("select IDSELL from BSOORDER where NUMBER = '" + number + "'").at(0).at(0);
    }
    std::string workMark(const std::string& number) {
        return work("select IDSELL from BSOORDER where NUMBER = '" + number + "'").at(0).at(0);
    }
    // The sale window opened for cashier 100 on his day of 10.01.2010.
    TfrmSell* openCashiersDay() {
        TfrmSell* w = openSaleWindow();
        if (w) openDay(*w);
        return w;
    }
    void closeChild(ui::ChildWindow* child) {
        child->closeWindow();
        QApplication::processEvents();
    }
    // The sale window on the day of stored sale 20, given a place the desk
    // lists and, when `closed`, a closed period; null when it does not open there.
    TfrmSell* openStoredSale(bool closed) {
        seedOffice();
        exec(std::string("update SELL set IDPLACE = 8251, CLOSED = ") + (closed ? "1" : "0") +
             " where IDSELL = 20");
        if (!startCompanions()) return nullptr;
        TfrmSell* w = openCashiersDay();
        return w && dmMain->qrySell.fieldByName("IDSELL").asInteger() == 20 ? w : nullptr;
    }
    // The one box of a change refused on a sale of a closed period.
    void expectClosedRefusal() {
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, "Данные закрыты от редактирования.");
        EXPECT_EQ(services.messages[0].caption, "Внимание!");
        EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
    }
};

// Stored sale 20's coupons and tax lines.
constexpr const char* kCoupons =
    "select CUPONID, PRICE, FLIGHT from CUPON where SELLID = 20 order by CUPONID";
constexpr const char* kTaxes = "select TAXCODE, TAXSUMMA from TAXES where IDSELL = 20 order by IDTAXES";

// A sale typed up to its blank number: the blank check has marked the blank
// for it. The cash window, opened before the sale window, is closed (a commit
// point), other windows try work that commits, and the sale is then saved.
TEST_F(SaleBeingEnteredTest, AnotherWindowsCommitNeverStoresHalfASale) {
    seedOffice();
    stockBlanks({"5551234561"});
    ASSERT_TRUE(startCompanions());
    auto* cash = frmMain->openChild<TfrmInkassa>();
    ASSERT_NE(cash, nullptr);
    TfrmSell* w = openCashiersDay();
    ASSERT_NE(w, nullptr);
    startSale(*w, "Продажа", "Наличными", QDate(2010, 1, 10));
    typeInto(w->edtPasName, "ПЕТРОВ П.П.");
    choose(w->ledBSO, "SU");
    typeInto(w->edtNumber, "5551234561");
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    const std::string saleId = dmMain->qrySell.fieldByName("IDSELL").asString();
    ASSERT_EQ(workMark("5551234561"), saleId);

    closeChild(cash);
    EXPECT_EQ(committedMark("5551234561"), "<null>") << "the cash window's commit waits for the sale";
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert) << "the sale is still being typed";
    EXPECT_EQ(w->edtNumber->text(), "5551234561");

    // Work that must be kept at once is refused, the sale named; nothing is committed.
    const std::vector<std::pair<const char*, std::function<void()>>> refused{
        {"a blank receipt",
         [this] {
             auto* receipt = frmMain->openChild<TfrmBSOOrder>();
             ASSERT_TRUE(receipt->DBNavigator->click(Nav::Insert));
             receipt->edtDataIn->setValue(db::DateTime::date(2010, 1, 10));
             receipt->dxSpinEdit1->setValue(5);
             receipt->btnOK->click();
             dmMain->qryBSOOrder.cancel();
             closeChild(receipt);
         }},
        {"a blank issue",
         [this] {
             auto* issue = frmMain->openChild<TfrmBSOOrderMove>();
             click(issue->btnRemove);
             closeChild(issue);
         }},
        {"the period lock",
         [this] {
             auto* lock = frmMain->openChild<TfrmClosePeriod>();
             click(lock->btnOK);
         }},
        {"a data export",
         [this] {
             dmMain->ExchangeMode = mvschema::emExportData;
             auto* exchange = frmMain->openChild<TfrmImport>();
             click(exchange->BitBtn1);
             closeChild(exchange);
         }},
        {"a data import",
         [this] {
             dmMain->ExchangeMode = mvschema::emImportData;
             auto* exchange = frmMain->openChild<TfrmImport>();
             exchange->Edit1->setText("10");
             click(exchange->BitBtn1);
             closeChild(exchange);
         }},
    };
    for (const auto& [what, act] : refused) {
        SCOPED_TRACE(what);
        services.messages.clear();
        act();
        ASSERT_FALSE(services.messages.empty());
        EXPECT_EQ(services.messages.front().text.rfind(kRefusal, 0), 0u) << services.messages.front().text;
        EXPECT_EQ(committedMark("5551234561"), "<null>");
        EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert);
    }
    // A row of another window would be undone with the sale: refused, kept as typed.
    services.messages.clear();
    db::Query& cities = dmMain->qryCity;
    if (!cities.active()) cities.open();
    cities.append();
    cities.fieldByName("CITYNAME").setAsString("Омск");
    cities.fieldByName("CITYCODE").setAsString("OMS");
    EXPECT_THROW(cities.post(), SaleBeingEntered);
    EXPECT_EQ(cities.state(), db::DatasetState::Insert);
    cities.cancel();

    toPage(w->TabSheet2);
    typeInto(w->dedPrice, "1000");
    toPage(w->TabSheet1);
    click(w->btnOK);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query("select count(*), max(IDSELL) from SELL where BSONUMBER = '5551234561'"),
              (Rows{{"1", saleId}}));
    EXPECT_EQ(committedMark("5551234561"), saleId);
    EXPECT_FALSE(dmMain->saleEntryOpen());
}

// A refund typed on a sold blank takes that ticket's coupons (negated); the
// cash window closes meanwhile; "Отмена" then leaves no coupon without a sale.
TEST_F(SaleBeingEnteredTest, ADroppedRefundLeavesNoCouponBehind) {
    seedOffice();
    ASSERT_TRUE(startCompanions());
    auto* cash = frmMain->openChild<TfrmInkassa>();
    TfrmSell* w = openCashiersDay();
    ASSERT_NE(w, nullptr);
    startSale(*w, "Возврат", "Наличными", QDate(2010, 1, 10));
    choose(w->ledBSO, "SU");
    typeInto(w->edtNumber, "0000005");
    const char* const orphans =
        "select count(*) from CUPON c where not exists (select 1 from SELL s where s.IDSELL = c.SELLID)";
    ASSERT_EQ(work("select count(*) from CUPON where PRICE < 0"), (Rows{{"2"}})) << "the copy";
    closeChild(cash);
    EXPECT_EQ(query(orphans), (Rows{{"0"}}));

    click(w->btnCancel);
    EXPECT_EQ(work(orphans), (Rows{{"0"}})) << "nothing for a later commit to keep";
    EXPECT_EQ(query(orphans), (Rows{{"0"}}));
    EXPECT_FALSE(dmMain->saleBeingEntered());
}

// A stored sale opened for editing: a coupon's fare changed and the next
// coupon shown (the coupon is posted) stays the sale's until its OK; "Отмена"
// gives the stored coupon back, and OK stores the coupon with the sale's totals.
TEST_F(SaleBeingEnteredTest, AStoredSalesCouponsAreKeptWithItsOkOrGivenBackByCancel) {
    seedOffice();
    exec("update SELL set IDPLACE = 8251 where IDSELL = 20");  // a place the desk lists
    ASSERT_TRUE(startCompanions());
    TfrmSell* w = openCashiersDay();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), 20);
    const char* const coupon = "select PRICE from CUPON where CUPONID = 200";

    const auto changeFirstCoupon = [&] {
        ASSERT_TRUE(w->DBNavigator->click(Nav::Edit));
        ASSERT_TRUE(dmMain->qryCupon.locate("CUPONID", db::Value(200)));
        toPage(w->TabSheet2);
        typeInto(w->dedPrice, "500");
        toPage(w->TabSheet1);
        ASSERT_TRUE(w->DBNavigator1->click(Nav::Next));
        ASSERT_EQ(work(coupon), (Rows{{"500"}})) << "posted in the sale's entry";
    };
    changeFirstCoupon();
    EXPECT_EQ(query(coupon), (Rows{{"600"}})) << "not before the sale's OK";
    click(w->btnCancel);
    EXPECT_EQ(work(coupon), (Rows{{"600"}}));
    EXPECT_EQ(query(coupon), (Rows{{"600"}}));
    ASSERT_TRUE(dmMain->qryCupon.locate("CUPONID", db::Value(200)));
    EXPECT_EQ(dmMain->qryCupon.fieldByName("PRICE").asString(), "600");

    changeFirstCoupon();
    click(w->btnOK);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query(coupon), (Rows{{"500"}}));
    EXPECT_EQ(query("select PRICE from SELL where IDSELL = 20"), (Rows{{"900"}}))
        << "the coupons and their sale agree for every desk";
}

// A stored sale's coupons and tax lines change only as part of the sale,
// also when its navigator's edit was not pressed (its moves give an open
// sale the entry pages): the change puts the sale into edit as that edit
// does, nothing of it is committed before the sale's OK, which stores it
// with the sale's totals, and "Отмена" gives the stored rows back.
TEST_F(SaleBeingEnteredTest,
       AStoredSalesPartsChangedWithoutItsEditAreKeptByItsOkOrGivenBackByCancel) {
    TfrmSell* w = openStoredSale(false);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->DBNavigator->click(Nav::Next));
    ASSERT_TRUE(w->PageControl->pageEnabled(w->TabSheet2));
    ASSERT_EQ(dmMain->qrySell.state(), db::DatasetState::Browse);

    const auto typePrice = [&](int couponId, const QString& price) {
        ASSERT_TRUE(dmMain->qryCupon.locate("CUPONID", db::Value(couponId)));
        toPage(w->TabSheet2);
        typeInto(w->dedPrice, price);
        toPage(w->TabSheet1);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"the coupon navigator's post",
         [&] {
             typePrice(200, "500");
             ASSERT_TRUE(w->DBNavigator1->click(Nav::Post));
         }},
        {"a move of the coupon navigator",
         [&] {
             typePrice(201, "300");
             ASSERT_TRUE(w->DBNavigator1->click(Nav::Prior));
         }},
        {"a move of the coupon navigator over a flight still in its field",
         [&] {
             ASSERT_TRUE(dmMain->qryCupon.locate("CUPONID", db::Value(200)));
             focus(w->edFlight);
             w->edFlight->selectAll();
             typeText(w->edFlight, "999");
             ASSERT_TRUE(w->DBNavigator1->click(Nav::Next));
         }},
        {"the coupon navigator's insert",
         [&] {
             typePrice(200, "450");
             ASSERT_TRUE(w->DBNavigator1->click(Nav::Insert));
             toPage(w->TabSheet2);
             typeInto(w->dedPrice, "50");
             toPage(w->TabSheet1);
             ASSERT_TRUE(w->DBNavigator1->click(Nav::Post));
         }},
        {"the coupon navigator's delete",
         [&] {
             dmMain->qryCupon.last();
             ASSERT_TRUE(w->DBNavigator1->click(Nav::Delete));
         }},
        {"the tax navigator's post",
         [&] {
             toPage(w->TabSheet2);
             ASSERT_TRUE(w->DBNavigator2->click(Nav::Insert));
             QAbstractItemModel& model = *w->dxDBGrid2->view()->model();
             const int row = w->dxDBGrid2->view()->currentIndex().row();
             const auto cell = [&](const char* field) {
                 return model.index(row, w->dxDBGrid2->columnIndex(field));
             };
             ASSERT_TRUE(model.setData(cell("TAXCODE"), "RU"));
             ASSERT_TRUE(model.setData(cell("TAXSUMMA"), "200"));
             ASSERT_TRUE(w->DBNavigator2->click(Nav::Post));
             toPage(w->TabSheet1);
         }},
        {"the tax navigator's delete",
         [&] {
             toPage(w->TabSheet2);
             dmMain->qryTaxes.first();
             ASSERT_TRUE(w->DBNavigator2->click(Nav::Delete));
             toPage(w->TabSheet1);
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const Rows storedCoupons = query(kCoupons);
        const Rows storedTaxes = query(kTaxes);
        change();
        EXPECT_EQ(query(kCoupons), storedCoupons) << "not before the sale's OK";
        EXPECT_EQ(query(kTaxes), storedTaxes);
        EXPECT_TRUE(dmMain->saleBeingEntered());
        click(w->btnCancel);
        EXPECT_EQ(work(kCoupons), storedCoupons);
        EXPECT_EQ(work(kTaxes), storedTaxes);

        change();
        click(w->btnOK);
        for (const auto& message : services.messages) EXPECT_EQ(message.text, "Удалить запись?");
        services.messages.clear();
        EXPECT_NE(std::make_pair(query(kCoupons), query(kTaxes)),
                  std::make_pair(storedCoupons, storedTaxes));
        EXPECT_EQ(query("select PRICE, ITOGO, VSEGO from SELL where IDSELL = 20"),
                  query("select sum(PRICE), sum(ITOGO), sum(VSEGO) from CUPON where SELLID = 20"))
            << "the coupons and their sale agree for every desk";
        EXPECT_FALSE(dmMain->saleBeingEntered());
    }
}

// A sale of a closed period shows its entry pages closed whichever way the
// sale navigator reaches it, and its coupon grid refuses a change with the
// box of the navigator's edit, before anything is written.
TEST_F(SaleBeingEnteredTest, AClosedSaleKeepsItsPagesClosedAndItsCouponsAsStored) {
    TfrmSell* w = openStoredSale(true);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->DBNavigator->click(Nav::Next));
    EXPECT_FALSE(w->PageControl->pageEnabled(w->TabSheet1));
    EXPECT_FALSE(w->PageControl->pageEnabled(w->TabSheet2));
    EXPECT_TRUE(w->lblReadOnly->isVisible());
    EXPECT_FALSE(w->btnOK->isEnabled());
    EXPECT_FALSE(w->DBNavigator1->click(Nav::Insert)) << "out of reach on the closed page";

    const Rows stored = query(kCoupons);
    doubleClickRow(*w->dxDBGrid, 0);
    ASSERT_TRUE(w->grdCupon->isVisible());
    QTableView& grid = *w->grdCupon->view();
    const int price = w->grdCupon->columnIndex("PRICE");
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(0, price), "1"));
    grid.setCurrentIndex(grid.model()->index(1, price));
    expectClosedRefusal();
    EXPECT_EQ(work(kCoupons), stored);
    EXPECT_FALSE(dmMain->saleBeingEntered());
}

// The period closed on another desk while a saved sale shows open: a change
// of its coupons or tax lines, and "OK" over a coupon typed into, read the
// sale as stored and are refused with the box of the navigator's edit before
// anything is written.
TEST_F(SaleBeingEnteredTest, APeriodClosedWhileTheSaleShowsOpenRefusesAChangeOfItsParts) {
    TfrmSell* w = openStoredSale(false);
    ASSERT_NE(w, nullptr);
    // Saved: the sale is its coupons' sums, and stays on the open pages.
    ASSERT_TRUE(w->DBNavigator->click(Nav::Edit));
    click(w->btnOK);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    ASSERT_TRUE(w->PageControl->pageEnabled(w->TabSheet2));
    exec("update SELL set CLOSED = 1 where IDSELL = 20");

    // "OK" first, while the list still shows the sale open.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"OK over the coupon's flight typed into",
         [&] {
             typeInto(w->edFlight, "999");
             click(w->btnOK);
         }},
        {"the coupon navigator's post",
         [&] {
             toPage(w->TabSheet2);
             typeInto(w->dedPrice, "500");
             toPage(w->TabSheet1);
             ASSERT_TRUE(w->DBNavigator1->click(Nav::Post));
         }},
        {"the coupon navigator's insert",
         [&] { ASSERT_TRUE(w->DBNavigator1->click(Nav::Insert)); }},
        {"the tax navigator's delete",
         [&] {
             toPage(w->TabSheet2);
             ASSERT_TRUE(w->DBNavigator2->click(Nav::Delete));
             toPage(w->TabSheet1);
         }},
    };
    const Rows storedCoupons = query(kCoupons);
    const Rows storedTaxes = query(kTaxes);
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        services.messages.clear();
        change();
        expectClosedRefusal();
        EXPECT_EQ(work(kCoupons), storedCoupons);
        EXPECT_EQ(work(kTaxes), storedTaxes);
    }
}

// The copy commits inside its step: a commit the database refuses undoes the
// copy, says so, and leaves nothing for the next commit; the copy made again
// is stored once, with its journal line.
TEST_F(SaleBeingEnteredTest, ACopyWhoseCommitIsRefusedIsUndoneWhole) {
    seedOffice();
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (50, 1, '0000011', 100)");
    exec("create exception E_REFUSED 'фиксация отклонена'");
    exec("create generator G_REFUSALS");
    exec("create trigger T_REFUSE_ONCE on transaction commit as begin "
         "if (exists(select 1 from SELL where IDSELL > 100)) then "
         "if (gen_id(G_REFUSALS, 1) = 1) then exception E_REFUSED; end");
    ASSERT_TRUE(startCompanions());
    TfrmSell* w = openCashiersDay();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), 20);
    const char* const copies = "select count(*) from SELL where BSONUMBER = '0000011'";

    TfrmCopy* copier = frmMain->openChild<TfrmCopy>();
    copier->edtCopyNumber->setValue(1);
    click(copier->BitBtn1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("фиксация отклонена"), std::string::npos);
    EXPECT_NE(services.messages[0].text.find("сделано копий: 0"), std::string::npos);
    EXPECT_EQ(work(copies), (Rows{{"0"}})) << "nothing for the next commit to keep";
    EXPECT_EQ(query(copies), (Rows{{"0"}}));
    EXPECT_EQ(fileText("Export/Sell_10.01.2010.txt"), "");

    services.messages.clear();
    click(copier->BitBtn1);  // the window stays open after a stop
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query(copies), (Rows{{"1"}}));
    const std::string journal = fileText("Export/Sell_10.01.2010.txt");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 1) << journal;
}

}  // namespace
