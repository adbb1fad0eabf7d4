// The sale window's life and the cashier picker: the menu item, the pick,
// what the window shows at first, the main menu hidden and given back, the
// day list, closing with its commit, and a picture for the reviewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "core/app_control.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "directories/blank_issue.h"
#include "directories/blank_transfer.h"
#include "directories/directory_windows.h"
#include "directories/inkassa_window.h"
#include "sale/copy_window.h"
#include "sale/mv_person_tree.h"
#include "sale/trace_window.h"
#include "sale/sale_window_state.h"
#include "tests/sale/sale_fixture.h"
#include "tests/support/test_server.h"

namespace sale_test {
namespace {

using Nav = ui::DbNavigator::Button;

constexpr int kPetrov = 101;  // "Петров П.П.", the fixture's second cashier

std::vector<bool> topMenuVisibility() {
    std::vector<bool> visible;
    for (int i = 0; i < sale::kTopMenuItems; ++i) visible.push_back(frmMain->mainMenu().at(i).isVisible());
    return visible;
}

// The main window's caption without the title of the maximised sale window
// that the frame shows after it.
QString frameCaption() {
    return frmMain->windowTitle().remove(" - [Продажа авиабилета]");
}

const std::vector<bool> kReducedMenu{false, false, false, false, false, true, true, false, false};

class SaleWindowTest : public SaleTest {
protected:
    // Two days of the cashier and one of another cashier, stored before the run.
    void seedSales() {
        prepareDatabase();
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, SELLDATE, PRICE, VSEGOSPASS) "
             "values (1, 100, 1, '05.01.2010', 1000, 1200)");
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, SELLDATE, PRICE, VSEGOSPASS) "
             "values (2, 100, 1, '07.01.2010', 500, 600)");
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, SELLDATE, PRICE, VSEGOSPASS) "
             "values (3, 101, 1, '07.01.2010', 700, 800)");
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, SELLDATE, PRICE, VSEGOSPASS) "
             "values (4, 100, 1, '05.02.2010', 900, 900)");  // after the period
        exec("set generator GEN_SELL_ID to 100");
    }

    // A complete sale of the cashier, saved with "OK".
    void recordSale(TfrmSell& w, const QString& number) {
        enterSale(w, number);
        click(w.btnOK);
    }
    // The same sale typed in, not yet saved.
    void enterSale(TfrmSell& w, const QString& number) {
        startSale(w, "Продажа", "Наличными", QDate(2010, 1, 10));
        typeInto(w.edtPasName, "ПЕТРОВ П.П.");
        choose(w.ledBSO, "SU");
        typeInto(w.edtNumber, number);
        w.PageControl->setCurrentWidget(w.TabSheet2);
        typeInto(w.edPersent, "5");
        typeInto(w.dedPrice, "1000");
        typeInto(w.cedTakcaRU, "200");
        w.PageControl->setCurrentWidget(w.TabSheet1);
    }

    // A press of a button as the user makes it, and what runs once it is over.
    static void press(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A click on the sale of `blank` in the sale list, as the cashier makes it.
    static void clickSale(TfrmSell& w, const char* blank) { clickSaleRow(w, "BSONUMBER", blank); }
};

TEST_F(SaleWindowTest, PickingACashierOpensTheSaleWindowForThatCashier) {
    seedSales();
    ASSERT_TRUE(startDesk(core_test::kAdminLogin, core_test::kAdminPassword));
    const QString caption = frmMain->windowTitle();
    ASSERT_TRUE(frmMain->mainMenu().byName("mnuSell")->click());
    auto* picker = qobject_cast<TfrmPersonTree*>(frmMain->activeChild());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), "Каталог кассиров");
    // Every person for an administrator, by name.
    ui::DbTreeList& list = *picker->dxDBTreeList1;
    EXPECT_EQ(std::to_string(list.visibleRowCount()), query("select count(*) from PERSON").at(0).at(0));
    for (int row = 1; row < list.visibleRowCount(); ++row)
        EXPECT_LE(list.cellText(row - 1, "PERSONNAME"), list.cellText(row, "PERSONNAME"));
    picker->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_NE(openSaleWindow("Петров П.П."), nullptr);
    EXPECT_EQ(frameCaption(), caption + "; Петров П.П.");
    EXPECT_EQ(dmMain->CurrentPerson, "Петров П.П.");
    EXPECT_TRUE(frmMain->findChildren<TfrmPersonTree*>().isEmpty());  // the picker is gone
    window->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A second pick replaces the name after the ";".
    ASSERT_NE(openSaleWindow(kCashierName), nullptr);
    EXPECT_EQ(frameCaption(), caption + "; Иванов И.И.");
}

// The cashier list may be read again (a new connection, another window)
// and stand elsewhere: a sale is still the chosen cashier's.
TEST_F(SaleWindowTest, ASaleIsTheChosenCashiersWhateverRowTheCashierListStandsOn) {
    seedSales();
    stockBlanks({"5551234569"}, kPetrov);
    ASSERT_TRUE(startDesk(core_test::kAdminLogin, core_test::kAdminPassword));
    TfrmSell* w = openSaleWindow("Петров П.П.");
    ASSERT_NE(w, nullptr);
    openDay(*w);
    dmMain->qryPerson.close();
    dmMain->qryPerson.open();
    ASSERT_NE(dmMain->qryPerson.fieldByName("IDPERSON").asInteger(), kPetrov);
    recordSale(*w, "5551234569");
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query("select IDPERSON from SELL where BSONUMBER = '5551234569'"),
              (Rows{{std::to_string(kPetrov)}}));
}

TEST_F(SaleWindowTest, TheRouteGridAndTheCopyButtonOpenTheirWindows) {
    seedSales();
    ASSERT_TRUE(startDesk(core_test::kAdminLogin, core_test::kAdminPassword));
    ASSERT_NE(openSaleWindow("Петров П.П."), nullptr);
    window->DBGridTrace->onDblClick();
    EXPECT_EQ(frmMain->findChildren<TfrmTrace*>().size(), 1);
    window->sbtnCopy->onClick();
    EXPECT_EQ(frmMain->findChildren<TfrmCopy*>().size(), 1);
}

TEST_F(SaleWindowTest, ACashierPicksOnlyHimselfAndSeesHisDaysOfThePeriod) {
    seedSales();
    ASSERT_TRUE(startDesk());
    ASSERT_TRUE(frmMain->mainMenu().byName("mnuSell")->click());
    auto* picker = qobject_cast<TfrmPersonTree*>(frmMain->activeChild());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->dxDBTreeList1->visibleRowCount(), 1);
    picker->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Продажа авиабилета");
    EXPECT_TRUE(w->subWindow()->isMaximized());
    ui::DbGrid& days = *w->dxDBGrid1;
    ASSERT_EQ(days.visibleRowCount(), 2);  // newest first, the period only
    EXPECT_EQ(days.cellText(0, "SELLDATE"), "07.01.2010");
    EXPECT_EQ(days.cellText(0, "PRICE"), "500,00");
    EXPECT_EQ(days.cellText(1, "SELLDATE"), "05.01.2010");
    EXPECT_EQ(days.cellText(1, "VSEGOSPASS"), "1 200,00");
    EXPECT_FALSE(w->lblNoDays->isVisible()) << "days to choose from: no hint";

    // At first only the day list: the entry waits for a day.
    EXPECT_FALSE(w->btnOK->isEnabled());
    EXPECT_FALSE(w->btnOstatki->isEnabled());
    EXPECT_TRUE(w->btnCancel->isEnabled());
    EXPECT_TRUE(w->dxDBGrid1->isVisible());
    EXPECT_FALSE(w->dxDBGrid->isVisible());
    EXPECT_FALSE(w->DBNavigator->isVisible());
    EXPECT_FALSE(w->PageControl->isVisible());
    EXPECT_FALSE(w->PageControl->pageEnabled(w->TabSheet1));
    EXPECT_EQ(w->PageControl->activePage(), w->TabSheet1);
    EXPECT_TRUE(w->CheckBox1->isChecked());
    EXPECT_EQ(topMenuVisibility(), kReducedMenu);
    EXPECT_EQ(services.statusLines.back(), "Ввод проданного билета");
    EXPECT_NE(errorLog().find("-> Открылась форма Sell \n"), std::string::npos);
    EXPECT_EQ(errorLog().find("-> Открылась форма Sell \n\r"), std::string::npos);

    // The day opens its sales.
    openDay(*w);
    EXPECT_FALSE(w->dxDBGrid1->isVisible());
    EXPECT_TRUE(w->dxDBGrid->isVisible());
    EXPECT_TRUE(w->PageControl->isVisible());
    ASSERT_EQ(w->dxDBGrid->visibleRowCount(), 1);
    EXPECT_EQ(w->dxDBGrid->cellText(0, "PRICE"), "500,00");
}

// A cashier's first day: nothing to choose, and the window says how to begin.
TEST_F(SaleWindowTest, AnEmptyDayListSaysThatADoubleClickStartsTheDay) {
    ASSERT_TRUE(startDesk());
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    QTableView* days = w->dxDBGrid1->view();
    ASSERT_EQ(days->model()->rowCount(), 0);
    ASSERT_TRUE(w->lblNoDays->isVisible());
    EXPECT_EQ(w->lblNoDays->text(), "Продаж в рабочем периоде нет.\nДважды щелкните здесь, чтобы начать день.");
    EXPECT_TRUE(days->viewport()->rect().contains(w->lblNoDays->geometry())) << "on the list itself";
    QApplication::processEvents();
    const QString dir = QString::fromUtf8(MV_ARTIFACTS_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(frmMain->grab().save(dir + "/sale_window_first_day.png"));

    // The double click lands on the hint and starts the day as before.
    const QPoint onHint = w->lblNoDays->geometry().center();
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, onHint);
    QTest::mouseDClick(days->viewport(), Qt::LeftButton, {}, onHint);
    EXPECT_FALSE(w->dxDBGrid1->isVisible());
    EXPECT_FALSE(w->lblNoDays->isVisible());
    EXPECT_TRUE(w->dxDBGrid->isVisible());
    EXPECT_TRUE(w->DBNavigator->isVisible());
    EXPECT_TRUE(w->DBNavigator->click(ui::DbNavigator::Button::Insert)) << "a sale can begin";
}

// The sale window checks blanks through statements of its own: the stock list
// stays as the login gave it (a cashier's own blanks), never widened or
// reopened by the sale window.
TEST_F(SaleWindowTest, TheSaleWindowLeavesTheBlankStockAsTheLoginRestrictedIt) {
    // The fixture's blanks: 1 held by this cashier, 2 by another, 3 in the warehouse.
    auto blanks = [] {
        db::Query& stock = dmMain->qryBSOOrder;
        std::vector<std::string> ids;
        for (stock.first(); !stock.eof(); stock.next())
            ids.push_back(stock.fieldByName("IDBSOORDER").asString());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    ASSERT_TRUE(startDesk());
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    EXPECT_EQ(blanks(), (std::vector<std::string>{"1"}));
    stop();
    ASSERT_TRUE(startDesk(core_test::kAdminLogin, core_test::kAdminPassword));
    w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    EXPECT_EQ(blanks(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(SaleWindowTest, AnotherDeskSeesASaleOnceItsSaveHoldsAndClosingCommits) {
    stockBlanks({"5551234567"});
    ASSERT_TRUE(startDesk());
    const std::vector<bool> before = topMenuVisibility();
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    recordSale(*w, "5551234567");
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    // Committed with the save, the window keeping its rows.
    EXPECT_EQ(query("select count(*) from SELL"), (Rows{{"1"}}));
    EXPECT_EQ(dmMain->qrySell.recordCount(), 1u);

    w->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(query("select BSONUMBER, PRICE, ITOGO, COMMISION from SELL"),
              (Rows{{"5551234567", "1000", "1200", "50"}}));
    EXPECT_EQ(query("select count(*) from CUPON"), (Rows{{"1"}}));
    EXPECT_EQ(query("select PASSENGERNAME, IDFIRM from PASSENGER"), (Rows{{"ПЕТРОВ П.П.", "7"}}));
    EXPECT_EQ(topMenuVisibility(), before);
    EXPECT_TRUE(dmMain->IBTransactionSell->active());  // a new one for the work that follows
}

TEST_F(SaleWindowTest, ClosingWhileASaleIsBeingEnteredAsksFirst) {
    ASSERT_TRUE(startDesk());
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    startSale(*w, "Продажа", "Наличными", QDate(2010, 1, 10));
    services.scriptAnswers({ui::Answer::No, ui::Answer::Yes});
    w->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Продажа не сохранена. Закрыть окно без сохранения?");
    EXPECT_EQ(frmMain->findChildren<TfrmSell*>().size(), 1);  // still open, still entering
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert);

    w->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frmMain->findChildren<TfrmSell*>().isEmpty());
    EXPECT_EQ(query("select count(*) from SELL"), (Rows{{"0"}}));
}

// "+", a click on another sale and the navigator's moves leave the sale
// being entered only once the cashier agrees, asked as "Отмена" asks, the
// firm added for it named: "Нет" keeps the sale as typed, its firm and its
// row; "Да" drops both and goes on.
TEST_F(SaleWindowTest, LeavingASaleBeingEnteredAsksAsCancellingDoes) {
    stockBlanks({"5551234567", "5551234568"});
    ASSERT_TRUE(startDesk());
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    recordSale(*w, "5551234567");
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    const std::string stored = dmMain->qrySell.fieldByName("IDSELL").asString();
    const char* const firm = "select count(*) from FIRM where FIRMNAME = 'ООО Вектор'";
    const std::string asked =
        "Отменить вводимую продажу?\nВместе с ней будет удалено добавленное при ее вводе: фирма «ООО Вектор».";

    const struct {
        const char* how;
        std::function<void()> leave;
        db::DatasetState after;  // of the sale list, once left
    } moves[] = {
        {"+", [&] { press(w->DBNavigator->button(Nav::Insert)); }, db::DatasetState::Insert},
        {"another sale", [&] { clickSale(*w, "5551234567"); }, db::DatasetState::Browse},
        {"the first sale", [&] { press(w->DBNavigator->button(Nav::First)); },
         db::DatasetState::Browse},
        {"the list read again", [&] { press(w->DBNavigator->button(Nav::Refresh)); },
         db::DatasetState::Browse},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.how);
        if (dmMain->qrySell.editing()) click(w->btnCancel);  // the new sale "+" began
        enterSale(*w, "5551234568");
        click(w->sbnAdd);
        typeInto(w->edtFirm, "ООО Вектор");
        click(w->sbnSave);
        ASSERT_EQ(work(firm), (Rows{{"1"}}));
        const std::string typed = dmMain->qrySell.fieldByName("IDSELL").asString();

        services.messages.clear();
        services.scriptAnswers({ui::Answer::No});
        m.leave();
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, asked);
        EXPECT_EQ(services.messages[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert) << "No: still being entered";
        EXPECT_EQ(dmMain->qrySell.fieldByName("IDSELL").asString(), typed);
        EXPECT_EQ(w->edtNumber->text(), "5551234568");
        EXPECT_TRUE(w->PageControl->pageEnabled(w->TabSheet1)) << "open for entry";
        EXPECT_EQ(w->dxDBGrid->cellText(w->dxDBGrid->view()->currentIndex().row(), "IDSELL")
                      .toStdString(),
                  typed)
            << "the list stays on it";
        EXPECT_EQ(work(firm), (Rows{{"1"}}));

        services.scriptAnswers({ui::Answer::Yes});
        m.leave();
        ASSERT_EQ(services.messages.size(), 2u);
        EXPECT_EQ(services.messages[1].text, asked);
        EXPECT_EQ(dmMain->qrySell.state(), m.after);
        EXPECT_EQ(work(firm), (Rows{{"0"}})) << "dropped with the sale";
        EXPECT_EQ(work("select IDSELL from SELL"), (Rows{{stored}}));
    }
}

TEST_F(SaleWindowTest, TwoSaleWindowsGiveTheMenuBackWhenBothHaveClosed) {
    ASSERT_TRUE(startDesk());
    const std::vector<bool> before = topMenuVisibility();
    TfrmSell* first = openSaleWindow();
    ASSERT_NE(first, nullptr);
    // The search opens another one for a cashier while the menu is reduced.
    TfrmSell* second = frmMain->openChild<TfrmSell>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(sale::saleWindowState().OpenWindows, 2);

    first->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmMain->mdiArea()->setActiveSubWindow(second->subWindow());
    EXPECT_EQ(topMenuVisibility(), kReducedMenu);  // one is still open
    second->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(topMenuVisibility(), before);
    EXPECT_TRUE(frmMain->mainMenu().byName("mnuSell")->reachable());
}

TEST_F(SaleWindowTest, AMissingDayQueryIsLoggedAndTheMenuComesBack) {
    ASSERT_TRUE(startDesk());
    std::filesystem::remove(m_dir.file("vSells.qry"));
    const std::vector<bool> before = topMenuVisibility();
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    const std::string log = errorLog();
    const size_t at = log.find("- ошибка открытия Sell ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.find("vSells.qry", at), std::string::npos);
    EXPECT_NE(log.find(" \n\r", at), std::string::npos);
    EXPECT_EQ(topMenuVisibility(), before);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(SaleWindowTest, ReturningToTheWindowRebuildsTheDayList) {
    seedSales();
    ASSERT_TRUE(startDesk());
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    exec("insert into SELL (IDSELL, IDPERSON, IDBSO, SELLDATE, PRICE) values (5, 100, 1, '09.01.2010', 1)");
    w->dxDBGrid1->selectVisibleRow(1);
    TfrmSell* other = frmMain->openChild<TfrmSell>();
    ASSERT_NE(other, nullptr);
    frmMain->mdiArea()->setActiveSubWindow(w->subWindow());
    // Rebuilt from the query file: the first row again, and the day of the
    // sale another desk stored meanwhile is read with it.
    EXPECT_EQ(dmMain->qryvSells.currentIndex(), 0);
    EXPECT_EQ(w->dxDBGrid1->visibleRowCount(), 3);
}

TEST_F(SaleWindowTest, ScreenshotOfASaleBeingEntered) {
    stockBlanks({"5551234567", "5551234568"});
    ASSERT_TRUE(startDesk());
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    recordSale(*w, "5551234567");
    startSale(*w, "Продажа", "Наличными", QDate(2010, 1, 10));
    typeInto(w->edtPasName, "СИДОРОВА А.В.");
    choose(w->ledFirm, "Альфа");
    choose(w->ledDocType, "Паспорт");
    typeInto(w->edtDocSeria, "5004");
    typeInto(w->edtDocNumber, "123456");
    choose(w->ledBSO, "SU");
    typeInto(w->edtNumber, "5551234568");
    typeInto(w->edBronNumber, "K7QX2L");
    choose(w->ledAir, "SU");
    setDate(w->dxDBDateEdit2, QDate(2010, 1, 20));
    typeInto(w->edFlight, "1480");
    typeInto(w->edTarif_Code, "YOW");
    choose(w->dxDBLookupEdit1, "MOW");
    w->PageControl->setCurrentWidget(w->TabSheet2);
    typeInto(w->edPersent, "5");
    typeInto(w->dedPrice, "12500");
    typeInto(w->cedTakcaRU, "1830");
    typeInto(w->dedAGS, "300");
    w->PageControl->setCurrentWidget(w->TabSheet1);
    w->dxDBGrid->show();
    w->grdCupon->show();
    QApplication::processEvents();
    const QString dir = QString::fromUtf8(MV_ARTIFACTS_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = dir + "/sale_window.png";
    ASSERT_TRUE(frmMain->grab().save(file)) << file.toStdString();
    const QImage image(file);
    ASSERT_FALSE(image.isNull());
    w->PageControl->setCurrentWidget(w->TabSheet2);
    QApplication::processEvents();
    ASSERT_TRUE(frmMain->grab().save(dir + "/sale_window_payment.png"));
}

// A desk on a Firebird server, the sale database put there as a copy of
// the fixture's file.
class SaleServerTest : public SaleWindowTest {
protected:
    void SetUp() override {
        const auto server = test_support::testServerDatabase("sale-desk");
        if (!server) GTEST_SKIP() << "no test server (MORVEL_TEST_SERVER unset)";
        if (::geteuid() != 0) GTEST_SKIP() << "handing the database to the server's user needs root";
        m_server = *server;
    }

    void TearDown() override {
        TfrmSell::onSaveMoment = {};
        if (m_server.database.empty()) return;
        stop();
        endBooksCheck();
        db::Connection(m_server).dropDatabase();
    }

    // The fixture's database with `blanks` held by `holder` (0: in the
    // warehouse), on the server; the desk of `login` started on it.
    bool startServerDesk(const std::vector<std::string>& blanks,
                         int holder = core_test::kCashierPerson,
                         const std::string& login = core_test::kCashierLogin,
                         const std::string& password = core_test::kCashierPassword) {
        stockBlanks(blanks, holder);
        const std::string file = m_server.database.substr(m_server.database.find(':') + 1);
        std::filesystem::copy_file(databaseFile(), file);
        const passwd* firebird = ::getpwnam("firebird");
        if (!firebird || ::chown(file.c_str(), firebird->pw_uid, firebird->pw_gid) != 0) return false;
        checkBooks(m_server, databaseFile());
        writeSettings("[Date]\nDateBegin=01.01.2010\nDateEnd=31.01.2010\n[Database]\nName=" +
                      m_server.database + "\nPassword=" + m_server.password + "\nIDFirm=7\n");
        script({core_test::typeLogin(login, password)});
        if (!start({{"mnuSell", core::openWindow<TfrmPersonTree>()}})) return false;
        frmMain->resize(1280, 900);
        frmMain->show();
        QApplication::setActiveWindow(frmMain);
        return QTest::qWaitForWindowActive(frmMain);
    }

    std::string allMessages() const {
        std::string all;
        for (const auto& m : services.messages) all += "[" + m.text + "]\n";
        return all;
    }


    Rows onServer(const std::string& sql) {
        db::Connection other(m_server);
        db::Transaction t(other, db::Isolation::ReadCommittedReadOnly);
        return testing_support::fetchRows(t, sql);
    }

    // Another desk's statement in a transaction of its own, committed.
    void onServerDo(const std::string& sql) {
        db::Connection other(m_server);
        db::Transaction t(other);
        db::Statement(t, sql).execute();
        t.commit();
    }

    db::ConnectionParams m_server;
};

// Another desk's work on a blank while the cashier's window stays open: what
// it confirmed is what the cashier's checks meet, before and during the mark.
TEST_F(SaleServerTest, TheOpenSaleWindowChecksABlankAgainstWhatOtherDesksConfirmed) {
    stockBlanks({"5559000001"}, 101);  // Петров's for now
    ASSERT_TRUE(startServerDesk({"5559000002", "5559000003"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);

    // Issued to the cashier by the stock desk, after the window opened.
    onServerDo("update BSOORDER set IDPERSON = 100 where NUMBER = '5559000001'");
    recordSale(*w, "5559000001");
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(onServer("select s.BSONUMBER from SELL s join BSOORDER o on o.IDSELL = s.IDSELL"),
              (Rows{{"5559000001"}}));

    // Another desk's work on the blank is open when the cashier types its
    // number, and is committed while the mark waits for it.
    const struct {
        const char* number;
        const char* otherDesk;
        const char* told;
    } meanwhile[] = {
        {"5559000002", "update BSOORDER set IDPERSON = 101 where NUMBER = '5559000002'",
         "Данный БСО значится у другого кассира. "},
        {"5559000003", "update BSOORDER set IDSELL = 999 where NUMBER = '5559000003'",
         "БСО уже был продан!."},
    };
    startSale(*w, "Продажа", "Наличными", QDate(2010, 1, 10));
    choose(w->ledBSO, "SU");
    for (const auto& c : meanwhile) {
        SCOPED_TRACE(c.number);
        services.messages.clear();
        db::Connection other(m_server);
        db::Transaction theirs(other);
        db::Statement(theirs, c.otherDesk).execute();
        auto commit = std::async(std::launch::async, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            theirs.commit();
        });
        typeInto(w->edtNumber, c.number);
        commit.get();
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, c.told);
    }
    EXPECT_EQ(onServer("select NUMBER, IDPERSON, IDSELL from BSOORDER where NUMBER > '5559000001' "
                       "order by NUMBER"),
              (Rows{{"5559000002", "101", "<null>"}, {"5559000003", "100", "999"}}))
        << "the other desks' work, nothing of this desk's";
}

// A desk on a Firebird server that is stopped and started again under it.
class SaleRestartServerTest : public SaleServerTest {
protected:
    void SetUp() override {
        const std::string why = test_support::serverRestartUnavailable();
        if (!why.empty()) GTEST_SKIP() << why;
        SaleServerTest::SetUp();
    }
};

TEST_F(SaleRestartServerTest, AfterARestartTheUserIsToldReconnectsAndTheNextSaleIsStored) {
    ASSERT_TRUE(startServerDesk({"5551234567", "5551234568"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    recordSale(*w, "5551234567");
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;

    enterSale(*w, "5551234568");
    { test_support::StoppedServer restarted; }  // stopped, and up again at once
    click(w->btnOK);  // the save meets the link the restart broke
    // Once the press is over the user meets one box, the loss named in
    // Russian first and the server's words last, and chooses to connect again.
    ASSERT_EQ(services.messages.size(), 1u) << allMessages();
    const auto& asked = services.messages[0];
    EXPECT_EQ(asked.text.rfind("Связь с базой данных потеряна.", 0), 0u) << asked.text;
    EXPECT_NE(asked.text.find("Несохраненная работа в базу не записана"), std::string::npos);
    const size_t words = asked.text.find("\n\nОтвет сервера: ");
    EXPECT_NE(words, std::string::npos) << asked.text;
    EXPECT_GT(words, asked.text.find("Подключиться к базе данных снова?"));
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
    EXPECT_NE(errorLog().find("- сбой "), std::string::npos) << "the failed save is still logged";
    EXPECT_EQ(services.statusLines.back(), "Связь с базой данных восстановлена");
    EXPECT_TRUE(dmMain->qryCupon.active()) << "the window reopened what it shows";
    EXPECT_FALSE(dmMain->IBDatabase.connection().lost());
    EXPECT_EQ(onServer("select BSONUMBER from SELL"), (Rows{{"5551234567"}}))
        << "nothing of the sale the restart cut off";

    services.messages.clear();
    openDay(*w);
    recordSale(*w, "5551234568");  // typed again, as the box asked
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(onServer("select BSONUMBER from SELL order by BSONUMBER"),
              (Rows{{"5551234567"}, {"5551234568"}}));
    EXPECT_EQ(onServer("select count(*) from CUPON"), (Rows{{"2"}}));
    EXPECT_EQ(onServer("select count(*) from PASSENGER"), (Rows{{"2"}}));

    w->closeWindow();  // closing commits over the new link too
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_TRUE(openSaleWindow()) << "and the window opens again";
}

TEST_F(SaleRestartServerTest, WhileTheServerIsDownTheUserMayRetryOrEndTheProgram) {
    ASSERT_TRUE(startServerDesk({"5551234567"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    enterSale(*w, "5551234567");
    {
        test_support::StoppedServer stopped;
        // Connect again (still down), then give up.
        services.scriptAnswers({ui::Answer::Yes, ui::Answer::No});
        click(w->btnOK);
        ASSERT_EQ(services.messages.size(), 3u) << allMessages();
        EXPECT_EQ(services.messages[1].text.rfind("Не удалось подключиться к базе данных: сервер "
                                                  "базы данных еще недоступен.", 0), 0u)
            << services.messages[1].text;
        EXPECT_NE(services.messages[1].text.find("\n\nОтвет сервера: "), std::string::npos);
        EXPECT_EQ(services.messages[2].text.rfind("Без связи с базой данных программа работать не может", 0), 0u)
            << services.messages[2].text;
        EXPECT_TRUE(core::terminationRequested());
        EXPECT_EQ(core::terminationCode(), 1);
        EXPECT_FALSE(frmMain->isVisible()) << "every window closed, the exit routine run";
    }
    EXPECT_EQ(onServer("select count(*) from SELL"), (Rows{{"0"}}));
}

// An administrator sells for a chosen cashier, not the first of the list.
TEST_F(SaleRestartServerTest, AfterARestartTheWindowStandsWhereItStoodAndSellsForTheChosenCashier) {
    seedSales();
    ASSERT_TRUE(startServerDesk({"5551234568"}, kPetrov, core_test::kAdminLogin,
                                core_test::kAdminPassword));
    TfrmSell* w = openSaleWindow("Петров П.П.");
    ASSERT_NE(w, nullptr);
    openDay(*w);  // his one day of the period, with its one sale
    ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asString(), "3");

    { test_support::StoppedServer restarted; }
    press(w->DBNavigator->button(Nav::Insert));  // a new sale meets the broken link
    ASSERT_EQ(services.messages.size(), 1u) << allMessages();
    EXPECT_EQ(services.messages[0].text.rfind("Связь с базой данных потеряна.", 0), 0u);
    EXPECT_EQ(services.statusLines.back(), "Связь с базой данных восстановлена");

    // His day and sale, the sale list shown with its navigator live.
    EXPECT_TRUE(w->dxDBGrid->isVisible());
    EXPECT_FALSE(w->dxDBGrid1->isVisible());
    EXPECT_EQ(dmMain->qryvSells.fieldByName("PERSONNAME").asString(), "Петров П.П.");
    EXPECT_EQ(dmMain->qryvSells.fieldByName("SELLDATE").asString(), "07.01.2010");
    EXPECT_EQ(dmMain->qrySell.fieldByName("IDSELL").asString(), "3");
    EXPECT_EQ(dmMain->qryPerson.fieldByName("PERSONNAME").asString(), "Петров П.П.");
    EXPECT_TRUE(w->DBNavigator->button(Nav::Insert)->isEnabled());
    EXPECT_FALSE(w->btnOK->isEnabled()) << "nothing is being entered";

    // Whatever row the cashier list stands on, the sale is the chosen cashier's.
    dmMain->qryPerson.first();
    ASSERT_NE(dmMain->qryPerson.fieldByName("IDPERSON").asInteger(), kPetrov);
    services.messages.clear();
    recordSale(*w, "5551234568");
    ASSERT_TRUE(services.messages.empty()) << allMessages();
    EXPECT_EQ(onServer("select IDPERSON from SELL where BSONUMBER = '5551234568'"),
              (Rows{{std::to_string(kPetrov)}}));
}

TEST_F(SaleRestartServerTest, AfterARestartTheBlankIssueAndTransferWindowsWorkOn) {
    ASSERT_TRUE(startServerDesk({"5551234567"}, 0, core_test::kAdminLogin,
                                core_test::kAdminPassword));
    auto* issue = frmMain->openChild<TfrmBSOOrderMove>();
    auto* transfer = frmMain->openChild<TfrmBSOOrderMoveTo>();
    ASSERT_TRUE(issue && transfer);
    const auto standOn = [](ui::DbGrid& grid, const char* column, const QString& value) {
        for (int row = 0; row < grid.visibleRowCount(); ++row) {
            if (grid.cellText(row, column) != value) continue;
            grid.selectVisibleRow(row);
            return true;
        }
        return false;
    };
    const auto issueBlank = [&] {
        frmMain->mdiArea()->setActiveSubWindow(issue->subWindow());
        ASSERT_TRUE(standOn(*issue->dxDBGrid1, "NUMBER", "5551234567"));
        choose(issue->edtPerson, QString::fromStdString(kCashierName));
        issue->edtDataOut->setValue(db::DateTime::date(2010, 1, 10));
        issue->dxSpinEdit1->setValue(1);
        press(issue->btnRemove);
    };

    { test_support::StoppedServer restarted; }
    issueBlank();  // "Передать" meets the broken link
    ASSERT_EQ(services.messages.size(), 1u) << allMessages();
    EXPECT_EQ(services.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_FALSE(frmMain->findChildren<TfrmBSOOrderMove*>().isEmpty());
    EXPECT_FALSE(frmMain->findChildren<TfrmBSOOrderMoveTo*>().isEmpty());
    EXPECT_TRUE(dmMain->qryvBSOLog.active()) << "the custody list shows its rows again";

    // Both windows do their work over the new link.
    services.messages.clear();
    issueBlank();
    ASSERT_TRUE(services.messages.empty()) << allMessages();
    EXPECT_EQ(onServer("select IDPERSON from BSOORDER where NUMBER = '5551234567'"),
              (Rows{{std::to_string(core_test::kCashierPerson)}}));

    frmMain->mdiArea()->setActiveSubWindow(transfer->subWindow());
    transfer->CheckBox1Click();  // the list read again after the issue
    ASSERT_TRUE(standOn(*transfer->dxDBGrid1, "NUMBER", "5551234567"));
    choose(transfer->edtPerson, "Петров П.П.");
    transfer->edtDataOut->setValue(db::DateTime::date(2010, 1, 12));
    transfer->dxSpinEdit1->setValue(1);
    press(transfer->btnRemove);
    ASSERT_TRUE(services.messages.empty()) << allMessages();
    EXPECT_EQ(onServer("select IDPERSON from BSOORDER where NUMBER = '5551234567'"),
              (Rows{{std::to_string(kPetrov)}}));
}

// A hard end of the server (a crash, a power cut) inside a new sale's save;
// before the desk connects again another desk works on. Connected again,
// the desk is told whether the server holds its sale. A commit that held
// is found whatever came after it, every row of the sale written again by
// the other desk included: the save's own mark was committed with it.
// Before the commit, the server may hand the sale's key out again (its
// generator's last step is lost), here to another desk's sale of the same
// cashier and day, but the mark was never committed: the cashier is told
// her sale is not stored. The other sale takes the key itself, so the case
// holds whether or not the engine repeats it.
struct HardEndCase {
    const char* name;
    TfrmSell::SaveMoment killedAt;  // AfterCommit: as the commit's answer leaves the server
    bool rewritten;                 // another desk writes every row of the sale again
    bool otherSale;                 // another desk stores its own sale under the sale's key
    bool stored;
};

void PrintTo(const HardEndCase& c, std::ostream* out) { *out << c.name; }

class SaleHardEndServerTest : public SaleRestartServerTest,
                              public ::testing::WithParamInterface<HardEndCase> {};

const HardEndCase kHardEnds[] = {
    {"NothingRewritten", TfrmSell::SaveMoment::AfterCommit, false, false, true},
    {"EveryRowRewritten", TfrmSell::SaveMoment::AfterCommit, true, false, true},
    {"AnotherSaleUnderTheKey", TfrmSell::SaveMoment::BeforeCommit, false, true, false},
};

TEST_P(SaleHardEndServerTest, TheDeskIsToldWhetherItsSaleIsStoredWhateverCameAfter) {
    const HardEndCase& c = GetParam();
    ASSERT_TRUE(startServerDesk({"5551234567"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    enterSale(*w, "5551234567");
    choose(w->dxDBLookupEdit1, "MOW");
    const std::string key = dmMain->qrySell.fieldByName("IDSELL").asString();
    std::string theirs;
    TfrmSell::onSaveMoment = [&](TfrmSell::SaveMoment now) {
        if (now != c.killedAt) return;
        { test_support::StoppedServer crashed(test_support::ServerEnd::Hard); }
        if (c.otherSale) {
            onServer("select gen_id(GEN_SELL_ID, 1) from RDB$DATABASE");  // the other desk's step
            onServerDo("insert into SELL (IDSELL, IDPERSON, IDBSO, SELLDATE, BSONUMBER) values (" +
                       key + ", 100, 1, '10.01.2010', '5559000001')");
            theirs = onServer("select IDSELL from SELL where BSONUMBER = '5559000001'")[0][0];
        }
        if (c.rewritten) {
            for (const std::string& sql :
                 {"update PASSENGER set PASSENGERNAME = 'ПЕТРОВА П.П.' where IDPASSENGER = "
                  "(select PASSENGER from SELL where IDSELL = " + key + ")",
                  "update TRACE set CITYFROM = 3 where IDSELL = " + key,
                  "update CUPON set FLIGHT = '99' where SELLID = " + key,
                  "update SELL set NOTES = 'ДРУГАЯ КАССА', SELLDATE = '11.01.2010' where IDSELL = " +
                      key})
                onServerDo(sql);
        }
        // The commit's answer went down with the server: the save's next call meets the loss.
        if (now == TfrmSell::SaveMoment::AfterCommit)
            db::Statement(*dmMain->IBTransactionSell, "select 1 from RDB$DATABASE").execute();
    };
    services.scriptAnswers({ui::Answer::Yes, ui::Answer::No});
    click(w->btnOK);
    TfrmSell::onSaveMoment = {};
    ASSERT_EQ(services.messages.size(), 2u) << allMessages();
    EXPECT_NE(services.messages[0].text.find("Продажа по БСО 5551234567 сохранялась"),
              std::string::npos)
        << services.messages[0].text;

    if (!c.stored) {
        ASSERT_EQ(theirs, key) << "another sale stored under the key";
        EXPECT_EQ(
            services.messages[1].text,
            "Продажа по БСО 5551234567 в базу не записана: сервер ее отменил. Введите ее снова.");
        EXPECT_EQ(onServer("select IDSELL, BSONUMBER from SELL"), (Rows{{key, "5559000001"}}))
            << "the other desk's sale, as it stored it";

        services.messages.clear();
        recordSale(*w, "5551234567");  // entered again, as the box asked
        ASSERT_TRUE(services.messages.empty()) << allMessages();
        EXPECT_EQ(
            onServer("select count(*) from SELL where BSONUMBER = '5551234567' and IDSELL <> " +
                     key),
            (Rows{{"1"}}));
        return;
    }
    EXPECT_EQ(services.messages[1].text,
              "Продажа по БСО 5551234567 записана в базу: вводить ее снова не нужно.");
    // Stored once, as the other desk left it, and its blank is its own.
    EXPECT_EQ(onServer("select IDSELL, NOTES, extract(day from SELLDATE) from SELL"),
              (Rows{{key, c.rewritten ? "ДРУГАЯ КАССА" : "<null>", c.rewritten ? "11" : "10"}}));
    if (!c.rewritten) {
        EXPECT_EQ(dmMain->qrySell.fieldByName("IDSELL").asString(), key) << "shown";
    }
    for (const char* part : {"CUPON", "TRACE", "PASSENGER"})
        EXPECT_EQ(onServer(std::string("select count(*) from ") + part), (Rows{{"1"}})) << part;
    EXPECT_EQ(onServer("select IDSELL from BSOORDER where NUMBER = '5551234567'"), (Rows{{key}}));
    EXPECT_NE(fileText("Export/Sell_10.01.2010.txt").find("5551234567"), std::string::npos)
        << "journaled as a save that held";
}

INSTANTIATE_TEST_SUITE_P(EachCase, SaleHardEndServerTest, ::testing::ValuesIn(kHardEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// Message boxes as the program's own are: modal, each running the events
// that wait while it is open. Counts the boxes open at once, and notes the
// status line each box was shown over; `onBox` runs as each opens.
class ModalBoxes final : public ui::MessageBoxService {
public:
    explicit ModalBoxes(ui::RecordingServices& recorder)
        : m_recorder(recorder), m_installed(ui::services()) {
        ui::Services mine = m_installed;
        mine.messages = this;
        ui::installServices(mine);
    }
    ~ModalBoxes() override { ui::installServices(m_installed); }
    ModalBoxes(const ModalBoxes&) = delete;
    ModalBoxes& operator=(const ModalBoxes&) = delete;

    ui::Answer show(const std::string& text, const std::string& caption, ui::Buttons buttons,
                    ui::Icon icon) override {
        ++m_open;
        mostOpen = std::max(mostOpen, m_open);
        statusAtBox.push_back(m_recorder.statusLines.empty() ? "" : m_recorder.statusLines.back());
        if (onBox) onBox(text);
        QCoreApplication::sendPostedEvents();
        const ui::Answer answer = m_recorder.show(text, caption, buttons, icon);
        --m_open;
        return answer;
    }

    int mostOpen = 0;
    std::vector<std::string> statusAtBox;
    std::function<void(const std::string& text)> onBox;

private:
    ui::RecordingServices& m_recorder;
    ui::Services m_installed;
    int m_open = 0;
};

// A desk whose attachment the server's administrator ends inside a save:
// the server goes on, the desk's link is lost.
class SaleLinkCutServerTest : public SaleServerTest {
protected:
    // The next save's link cut at `moment`; the loss found there by the
    // save's next call, or (`foundLater`) by whatever calls next: the commit
    // itself before it, the list read again after it.
    static void cutLinkAt(TfrmSell::SaveMoment moment, bool foundLater) {
        TfrmSell::onSaveMoment = [=](TfrmSell::SaveMoment now) {
            if (now != moment) return;
            test_support::cutLink(dmMain->IBDatabase.connection());
            const bool findNow = !foundLater;
            TfrmSell::onSaveMoment = {};  // this hook is gone from here on
            if (findNow)
                db::Statement(*dmMain->IBTransactionSell, "select 1 from RDB$DATABASE").execute();
        };
    }

    // `action` meets the lost link, and the question is answered "Да"; should
    // connecting again fail, "Нет" ends the program rather than retrying for ever.
    void meetTheLoss(const std::function<void()>& action) {
        services.scriptAnswers({ui::Answer::Yes, ui::Answer::No});
        action();
        services.scriptAnswers({});
    }

    static void expectSaleRowsOpen() {
        for (const db::Query* rows : dmMain->saleRows()) EXPECT_TRUE(rows->active()) << rows->name();
    }

    std::string journal() { return fileText("Export/Sell_10.01.2010.txt"); }

};

// The question says unsaved work is gone only when some was pending: none
// after a sale saved a moment ago; a city another window changed while a
// sale was typed, its commit waiting for that sale, when the sale's drop
// meets the loss.
TEST_F(SaleLinkCutServerTest, TheQuestionCallsWorkLostOnlyWhenSomeWasPending) {
    ASSERT_TRUE(startServerDesk({"5551234567"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    recordSale(*w, "5551234567");
    ASSERT_TRUE(services.messages.empty()) << allMessages();

    test_support::cutLink(dmMain->IBDatabase.connection());
    meetTheLoss([&] { press(w->DBNavigator->button(Nav::Refresh)); });
    ASSERT_EQ(services.messages.size(), 1u) << allMessages();
    EXPECT_EQ(services.messages[0].text.rfind("Связь с базой данных потеряна.\n\nПодключиться к базе "
                                              "данных снова?", 0), 0u)
        << services.messages[0].text;
}

// A stored sale edited, its save met by the loss at its commit: after "Да"
// the database tells whether the changes are there.
TEST_F(SaleLinkCutServerTest, AnEditTheLossMetIsToldStoredOrNot) {
    using Moment = TfrmSell::SaveMoment;
    ASSERT_TRUE(startServerDesk({"5551234567"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    recordSale(*w, "5551234567");
    ASSERT_TRUE(services.messages.empty()) << allMessages();

    const struct {
        Moment moment;
        bool foundByCommit;
        const char* notes;
        const char* told;
        const char* stored;  // the notes the database holds then
    } cases[] = {
        {Moment::BeforeCommit, true, "ПЕРВАЯ ПРАВКА",
         "Изменения продажи по БСО 5551234567 в базу не записаны: сервер их отменил. Внесите их снова.",
         "<null>"},
        {Moment::AfterCommit, false, "ВТОРАЯ ПРАВКА",
         "Изменения продажи по БСО 5551234567 записаны в базу: вносить их снова не нужно.",
         "ВТОРАЯ ПРАВКА"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes);
        services.messages.clear();
        ASSERT_TRUE(w->DBNavigator->click(Nav::Edit));
        w->PageControl->setCurrentWidget(w->TabSheet2);
        typeInto(w->edtNotes, c.notes);
        w->PageControl->setCurrentWidget(w->TabSheet1);
        cutLinkAt(c.moment, c.foundByCommit);
        meetTheLoss([&] { click(w->btnOK); });
        ASSERT_EQ(services.messages.size(), 2u) << allMessages();
        const std::string& asked = services.messages[0].text;
        EXPECT_NE(asked.find("Продажа по БСО 5551234567 сохранялась"), std::string::npos) << asked;
        EXPECT_EQ(services.messages[1].text, c.told);
        EXPECT_EQ(onServer("select NOTES from SELL"), (Rows{{c.stored}}));
        EXPECT_FALSE(dmMain->IBDatabase.connection().lost());
        expectSaleRowsOpen();
    }
    const std::string lines = journal();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << "the sale, and the edit that held";
    EXPECT_NE(lines.find("ВТОРАЯ ПРАВКА"), std::string::npos) << lines;
}

// The link lost while a click on another sale reads its parts: the coupons
// are read, the taxes meet the loss. After "Да" the clicked sale is shown
// with every part, whichever of them the loss left closed.
TEST_F(SaleLinkCutServerTest, AfterYesTheSaleShownHasEveryPartOpen) {
    ASSERT_TRUE(startServerDesk({"5551234567", "5551234568"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    recordSale(*w, "5551234567");
    recordSale(*w, "5551234568");
    ASSERT_TRUE(services.messages.empty()) << allMessages();

    struct CutOnceRead : db::DatasetObserver {
        bool armed = true;
        void datasetOpened(db::Dataset&) override {
            if (!armed) return;
            armed = false;
            test_support::cutLink(dmMain->IBDatabase.connection());
        }
    } cut;
    dmMain->qryCupon.addObserver(&cut);
    meetTheLoss([&] { clickSale(*w, "5551234567"); });
    dmMain->qryCupon.removeObserver(&cut);
    ASSERT_FALSE(cut.armed);
    ASSERT_EQ(services.messages.size(), 1u) << allMessages();
    EXPECT_EQ(services.messages[0].text.rfind("Связь с базой данных потеряна.", 0), 0u);
    EXPECT_FALSE(dmMain->IBDatabase.connection().lost());
    expectSaleRowsOpen();
    EXPECT_EQ(dmMain->qrySell.fieldByName("BSONUMBER").asString(), "5551234567");
    for (const db::Query* part : {&dmMain->qryCupon, &dmMain->qryTaxes, &dmMain->qryTrace}) {
        if (part->isEmpty()) continue;
        EXPECT_EQ(part->fieldByName(part == &dmMain->qryCupon ? "SELLID" : "IDSELL").asString(),
                  dmMain->qrySell.fieldByName("IDSELL").asString())
            << part->name() << " shows the sale's rows";
    }
}

// A save in doubt, new or a change, is told truly whatever other desks wrote
// before the check: the sale row saved again, every row of the sale written
// again with its date corrected, the same sale stored under its key.
// "{KEY}" stands for the sale's key.
TEST_F(SaleLinkCutServerTest, ASaveInDoubtIsToldTrulyWhateverOtherDesksWroteBeforeTheCheck) {
    using Moment = TfrmSell::SaveMoment;
    ASSERT_TRUE(startServerDesk({"5551234567", "5551234568", "5551234569", "5551234570"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    recordSale(*w, "5551234567");  // the sale the changes change
    ASSERT_TRUE(services.messages.empty()) << allMessages();
    const std::vector<std::string> everyRow{
        "update PASSENGER set PASSENGERNAME = 'ПЕТРОВА П.П.' where IDPASSENGER = "
        "(select PASSENGER from SELL where IDSELL = {KEY})",
        "update TRACE set CITYFROM = 3 where IDSELL = {KEY}",
        "update CUPON set FLIGHT = '99' where SELLID = {KEY}",
        "update SELL set NOTES = 'ДРУГАЯ КАССА' where IDSELL = {KEY}"};
    std::vector<std::string> everyRowAndTheDate = everyRow;
    everyRowAndTheDate.push_back("update SELL set SELLDATE = '11.01.2010' where IDSELL = {KEY}");
    const struct {
        const char* what;
        const char* blank;  // a new sale's; nullptr: a change of the sale stored first
        Moment moment;      // AfterCommit: the commit held and its answer was lost
        std::vector<std::string> theirs;
        bool stored;
    } cases[] = {
        {"a change held, its sale row saved again", nullptr, Moment::AfterCommit,
         {"update SELL set NOTES = NOTES where IDSELL = {KEY}"}, true},
        {"a change not held, every row written again", nullptr, Moment::BeforeCommit, everyRow,
         false},
        // Last of the changes: the sale leaves the day shown.
        {"a change held, every row written again, the date corrected", nullptr,
         Moment::AfterCommit, everyRowAndTheDate, true},
        {"a new sale held, its date corrected", "5551234568", Moment::AfterCommit,
         {"update SELL set SELLDATE = '11.01.2010' where IDSELL = {KEY}"}, true},
        {"a new sale held, every row written again, the date corrected", "5551234569",
         Moment::AfterCommit, everyRowAndTheDate, true},
        {"a new sale not held, the same sale stored under its key", "5551234570",
         Moment::BeforeCommit,
         {"insert into SELL (IDSELL, IDPERSON, IDBSO, SELLDATE, BSONUMBER) "
          "values ({KEY}, 100, 1, '10.01.2010', '5551234570')",
          "update BSOORDER set IDSELL = {KEY} where IDBSO = 1 and NUMBER = '5551234570'"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services.messages.clear();
        std::string blank = "5551234567";
        if (c.blank) {
            blank = c.blank;
            enterSale(*w, c.blank);
        } else {
            clickSale(*w, "5551234567");
            ASSERT_TRUE(w->DBNavigator->click(Nav::Edit));
            w->PageControl->setCurrentWidget(w->TabSheet2);
            typeInto(w->edtNotes, QString("ПРАВКА: ") + c.what);
            w->PageControl->setCurrentWidget(w->TabSheet1);
        }
        const std::string key = dmMain->qrySell.fieldByName("IDSELL").asString();
        bool cut = false;
        TfrmSell::onSaveMoment = [&](Moment now) {
            if (now != c.moment || cut) return;
            cut = true;
            test_support::cutLink(dmMain->IBDatabase.connection());
            for (std::string sql : c.theirs) {
                for (size_t at; (at = sql.find("{KEY}")) != std::string::npos;) sql.replace(at, 5, key);
                onServerDo(sql);
            }
            // Held, the commit's answer is lost: the save's next call meets the loss.
            if (now == Moment::AfterCommit)
                db::Statement(*dmMain->IBTransactionSell, "select 1 from RDB$DATABASE").execute();
        };
        meetTheLoss([&] { click(w->btnOK); });
        TfrmSell::onSaveMoment = {};
        ASSERT_TRUE(cut);
        ASSERT_EQ(services.messages.size(), 2u) << allMessages();
        EXPECT_NE(services.messages[0].text.find("Продажа по БСО " + blank + " сохранялась"),
                  std::string::npos)
            << allMessages();
        const std::string told =
            c.blank ? "Продажа по БСО " + blank +
                          (c.stored ? " записана в базу: вводить ее снова не нужно."
                                    : " в базу не записана: сервер ее отменил. Введите ее снова.")
                    : "Изменения продажи по БСО " + blank +
                          (c.stored ? " записаны в базу: вносить их снова не нужно."
                                    : " в базу не записаны: сервер их отменил. Внесите их снова.");
        EXPECT_EQ(services.messages[1].text, told);
        EXPECT_FALSE(dmMain->IBDatabase.connection().lost());
        expectSaleRowsOpen();
    }
}

// A database an earlier version made, whose upgrade the login could not
// make, lacks the table of the saves' marks: the desk saves as that version
// did, and a save in doubt there is told as not known either way, never as
// not stored.
TEST_F(SaleLinkCutServerTest, ADatabaseWithoutTheSavesMarksSavesAndSaysItCannotTellASaveInDoubt) {
    ASSERT_TRUE(startServerDesk({"5551234567", "5551234568"}));
    onServerDo("drop table SALESAVEMARK");
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    recordSale(*w, "5551234567");
    ASSERT_TRUE(services.messages.empty()) << allMessages();

    enterSale(*w, "5551234568");
    bool cut = false;
    TfrmSell::onSaveMoment = [&](TfrmSell::SaveMoment now) {
        if (now != TfrmSell::SaveMoment::AfterCommit || cut) return;
        cut = true;
        test_support::cutLink(dmMain->IBDatabase.connection());
        db::Statement(*dmMain->IBTransactionSell, "select 1 from RDB$DATABASE").execute();
    };
    meetTheLoss([&] { click(w->btnOK); });
    TfrmSell::onSaveMoment = {};
    ASSERT_TRUE(cut);
    ASSERT_EQ(services.messages.size(), 2u) << allMessages();
    EXPECT_EQ(services.messages[1].text,
              "Продажа по БСО 5551234568 сохранялась в момент потери связи, и эта база данных не может "
              "сказать, записана ли она: найдите ее в списке продаж, прежде чем вводить ее снова.");
    EXPECT_EQ(onServer("select BSONUMBER from SELL order by BSONUMBER"),
              (Rows{{"5551234567"}, {"5551234568"}}));
    EXPECT_FALSE(dmMain->IBDatabase.connection().lost());
    expectSaleRowsOpen();
}

// The link lost again while the windows return after "Да": no window's
// return shows a box of its own, the status does not call the link back,
// and the question asks again, saying so, never inside the first one.
// Connected then, the link is back and said to be; "Нет" ends the program
// with nothing said to be back.
struct LostAgainCase {
    const char* name;
    ui::Answer again;  // the answer to the question asked again
    bool back;
};

class SaleLostAgainServerTest : public SaleLinkCutServerTest,
                                public ::testing::WithParamInterface<LostAgainCase> {};

const LostAgainCase kLostAgain[] = {{"ConnectedAgain", ui::Answer::Yes, true},
                                    {"Ended", ui::Answer::No, false}};

TEST_P(SaleLostAgainServerTest, ALinkLostAgainUnderTheReturnIsAskedAgainInOneBox) {
    const LostAgainCase& c = GetParam();
    ASSERT_TRUE(startServerDesk({"5551234567"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    recordSale(*w, "5551234567");
    ASSERT_TRUE(services.messages.empty()) << allMessages();

    // The coupons, closed by the new connection, meet a second cut as they open again.
    struct CutAtReturn : db::DatasetObserver {
        bool closed = false, cut = false;
        void datasetClosed(db::Dataset&) override { closed = true; }
        void datasetOpened(db::Dataset&) override {
            if (!closed || cut) return;
            cut = true;
            test_support::cutLink(dmMain->IBDatabase.connection());
        }
    } cutAtReturn;
    dmMain->qryCupon.addObserver(&cutAtReturn);
    test_support::cutLink(dmMain->IBDatabase.connection());
    services.statusLines.clear();
    services.scriptAnswers({ui::Answer::Yes, c.again, ui::Answer::No});
    {
        // The boxes run the events that wait, as the program's own do: the
        // second loss, found under the return, asks nothing inside them.
        ModalBoxes boxes(services);
        press(w->DBNavigator->button(Nav::Refresh));
        EXPECT_EQ(boxes.mostOpen, 1) << "one question open at a time\n" << allMessages();
    }
    dmMain->qryCupon.removeObserver(&cutAtReturn);
    ASSERT_TRUE(cutAtReturn.cut);

    ASSERT_EQ(services.messages.size(), c.back ? 2u : 3u) << allMessages();
    const auto& asked = services.messages;
    EXPECT_EQ(asked[0].text.rfind("Связь с базой данных потеряна.\n", 0), 0u) << allMessages();
    EXPECT_EQ(asked[1].text.rfind("Связь с базой данных снова потеряна.\n\nПодключиться к базе "
                                  "данных снова?", 0), 0u)
        << allMessages();
    EXPECT_EQ(asked[1].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(std::count(services.statusLines.begin(), services.statusLines.end(),
                         "Связь с базой данных восстановлена"),
              c.back ? 1 : 0);
    EXPECT_EQ(core::terminationRequested(), !c.back);
    if (c.back) {
        EXPECT_EQ(services.statusLines.back(), "Связь с базой данных восстановлена");
        EXPECT_FALSE(dmMain->IBDatabase.connection().lost());
        expectSaleRowsOpen();
    } else {
        EXPECT_EQ(asked[2].text.rfind("Без связи с базой данных программа работать не может", 0),
                  0u)
            << allMessages();
    }
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, SaleLostAgainServerTest, ::testing::ValuesIn(kLostAgain),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the datasets of the data module opened once armed, and cuts the
// link as the `at`-th of them opens (none at 0): the call after that open
// meets the loss.
class CutAtOpen final : public db::DatasetObserver {
public:
    CutAtOpen() {
        for (const auto& entry : dmMain->datasets()) entry.second->addObserver(this);
    }
    ~CutAtOpen() override {
        for (const auto& entry : dmMain->datasets()) entry.second->removeObserver(this);
    }
    CutAtOpen(const CutAtOpen&) = delete;
    CutAtOpen& operator=(const CutAtOpen&) = delete;

    void arm(int at) {
        m_opened = 0;
        m_at = at;
        m_counting = true;
    }
    int opened() const { return m_opened; }
    bool cut() const { return m_at > 0 && m_opened >= m_at; }

    void datasetOpened(db::Dataset&) override {
        if (!m_counting) return;
        if (++m_opened != m_at) return;
        m_counting = false;
        test_support::cutLink(dmMain->IBDatabase.connection());
    }

private:
    int m_opened = 0;
    int m_at = 0;
    bool m_counting = false;
};

// The link lost under the sale window's work: at the commit of a new sale's
// save (the commit meets the loss: in doubt, not kept, every dataset closed
// with the transaction), after the commit of a change of a stored sale (the
// commit held, its answer lost: in doubt, kept), or under a move to another
// sale whose reads it cut short. Then it is lost again as the windows return
// after "Да": as the first and the last of the data module's datasets open
// again at their rows, then as each dataset the windows' own return opens in
// turn (the day, its sales, the sale's parts, the list read after the check)
// but the last, which no call of the return follows. After the next "Да" the
// window stands on the sale, every part open, before the link is said to be
// back; a save is told once what became of it; one box is open at a time,
// and none over a status line that calls the link back. The cashier goes on
// at once: the next sale, or change, is stored.
enum class LostUnder { NewSale, Change, Move };

TEST_F(SaleLinkCutServerTest, AfterALossAtAnyStepOfTheReturnTheWindowIsBackWhole) {
    std::vector<std::string> blanks;
    for (int i = 0; i < 80; ++i) blanks.push_back(std::to_string(5551234500LL + i));
    ASSERT_TRUE(startServerDesk(blanks));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    // The sale the changes change, and another to move to and fro.
    recordSale(*w, QString::fromStdString(blanks[0]));
    recordSale(*w, QString::fromStdString(blanks[1]));
    ASSERT_TRUE(services.messages.empty()) << allMessages();

    ModalBoxes boxes(services);
    CutAtOpen cut;
    const std::string back = "Связь с базой данных восстановлена";
    size_t nextBlank = 2;
    int changes = 0;
    int changesStored = 0;
    int moduleSteps = 0;  // the data module's datasets open at the last loss
    // The losses under `under`, the second at the `at`-th step of the return
    // (none at 0); returns the steps the return took.
    const auto loseTwice = [&](LostUnder under, int at) {
        // A move goes to the other of the two sales stored first.
        const bool onFirst = dmMain->qrySell.fieldByName("BSONUMBER").asString() == blanks[0];
        const std::string blank = under == LostUnder::NewSale  ? blanks[nextBlank++]
                                  : under == LostUnder::Change ? blanks[0]
                                                               : blanks[onFirst ? 1 : 0];
        const std::string note = "ПРАВКА " + std::to_string(++changes);
        SCOPED_TRACE(std::string(under == LostUnder::NewSale  ? "a new sale"
                                 : under == LostUnder::Change ? "a change"
                                                              : "a move") +
                     ", lost again at step " + std::to_string(at));
        services.messages.clear();
        boxes.statusAtBox.clear();
        boxes.mostOpen = 0;
        const size_t statusSeen = services.statusLines.size();
        boxes.onBox = [&cut, &moduleSteps, at](const std::string& text) {
            if (text.rfind("Связь с базой данных потеряна.", 0) != 0) return;
            cut.arm(at);
            moduleSteps = 0;
            for (const auto& entry : dmMain->datasets()) moduleSteps += entry.second->active();
        };
        services.scriptAnswers({ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes, ui::Answer::No});
        switch (under) {
            case LostUnder::NewSale:
                enterSale(*w, QString::fromStdString(blank));
                cutLinkAt(TfrmSell::SaveMoment::BeforeCommit, true);
                click(w->btnOK);
                break;
            case LostUnder::Change:
                clickSale(*w, blank.c_str());
                EXPECT_TRUE(w->DBNavigator->click(Nav::Edit));
                w->PageControl->setCurrentWidget(w->TabSheet2);
                typeInto(w->edtNotes, QString::fromStdString(note));
                w->PageControl->setCurrentWidget(w->TabSheet1);
                cutLinkAt(TfrmSell::SaveMoment::AfterCommit, false);
                click(w->btnOK);
                ++changesStored;
                break;
            case LostUnder::Move:
                test_support::cutLink(dmMain->IBDatabase.connection());
                clickSale(*w, blank.c_str());
                break;
        }
        services.scriptAnswers({});
        boxes.onBox = {};
        EXPECT_EQ(cut.cut(), at > 0) << "the return reached the step";

        EXPECT_FALSE(core::terminationRequested()) << allMessages();
        EXPECT_FALSE(dmMain->IBDatabase.connection().lost());
        EXPECT_EQ(boxes.mostOpen, 1) << allMessages();
        const auto questions = std::count_if(
            services.messages.begin(), services.messages.end(), [](const auto& m) {
                return m.text.find("Подключиться к базе данных снова?") != std::string::npos;
            });
        EXPECT_EQ(questions, at > 0 ? 2 : 1) << allMessages();
        if (at > 0 && services.messages.size() > 1) {
            EXPECT_EQ(services.messages[1].text.rfind("Связь с базой данных снова потеряна.", 0), 0u)
                << allMessages();
        }
        // Told once: by the box after the check, or by the question asked
        // again once the check had told it.
        const std::string sale = "Продажа по БСО " + blank;
        const std::string told = under == LostUnder::NewSale
                                     ? sale + " в базу не записана: сервер ее отменил. Введите ее снова."
                                     : "Изменения продажи по БСО " + blank +
                                           " записаны в базу: вносить их снова не нужно.";
        const auto toldCount = std::count_if(
            services.messages.begin(), services.messages.end(), [&](const auto& m) {
                return m.text == told ||
                       m.text.find(sale + " записана в базу: вводить ее снова не нужно.") !=
                           std::string::npos;
            });
        EXPECT_EQ(toldCount, under == LostUnder::Move ? 0 : 1) << allMessages();

        // Back before the link is said to be back, and said once.
        const std::vector<std::string> statuses(
            services.statusLines.begin() + static_cast<std::ptrdiff_t>(statusSeen),
            services.statusLines.end());
        EXPECT_EQ(std::count(statuses.begin(), statuses.end(), back), 1);
        EXPECT_EQ(statuses.empty() ? "" : statuses.back(), back);
        for (const std::string& status : boxes.statusAtBox) EXPECT_NE(status, back);
        expectSaleRowsOpen();
        EXPECT_TRUE(w->dxDBGrid->isVisible()) << "the day's sales shown";
        if (under != LostUnder::NewSale) {
            EXPECT_EQ(dmMain->qrySell.fieldByName("BSONUMBER").asString(), blank);
        }
        EXPECT_FALSE(w->btnOK->isEnabled()) << "nothing is being entered";
        EXPECT_EQ(onServer("select count(*) from SELL where BSONUMBER = '" + blank + "'"),
                  (Rows{{under == LostUnder::NewSale ? "0" : "1"}}));
        if (under == LostUnder::Change) {
            EXPECT_EQ(onServer("select NOTES from SELL where BSONUMBER = '" + blank + "'"),
                      (Rows{{note}}));
        }
        return cut.opened();
    };
    for (const LostUnder under : {LostUnder::NewSale, LostUnder::Change, LostUnder::Move}) {
        const int steps = loseTwice(under, 0);
        const int module = moduleSteps;
        ASSERT_GT(steps, module + 3) << "the window opens the day, its sales and their parts";
        loseTwice(under, 1);
        if (module > 1) loseTwice(under, module);
        for (int at = module + 1; at < steps; ++at) loseTwice(under, at);
    }
    services.messages.clear();
    recordSale(*w, QString::fromStdString(blanks[nextBlank]));
    EXPECT_TRUE(services.messages.empty()) << allMessages();
    EXPECT_EQ(onServer("select BSONUMBER from SELL order by 1"),
              (Rows{{blanks[0]}, {blanks[1]}, {blanks[nextBlank]}}));
    const std::string lines = journal();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3 + changesStored)
        << "the three sales stored, and each change once";
}

// The sale whose commit met the loss is named on its own in the question;
// other unsaved work is said to be gone only when there was some: here a
// cash collection typed and never posted, which the server never saw. What
// a loss found pending is forgotten once connected again: a later loss in
// the same run tells only what was pending then.
TEST_F(SaleLinkCutServerTest, ARowTypedElsewhereIsOtherWorkBesideTheSaleInDoubtAtItsLossAlone) {
    ASSERT_TRUE(startServerDesk({"5551234567", "5551234568"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    db::Query& collections = dmMain->qryInkassa;
    collections.open();
    const struct {
        const char* what;
        bool collectionTyped;
        const char* blank;  // the sale whose commit meets the loss; nullptr: none
        bool typedGone;     // the question says what was typed is gone
    } losses[] = {
        {"a sale in doubt beside a collection typed", true, "5551234567", true},
        {"then a sale in doubt alone", false, "5551234568", false},
        {"then nothing pending", false, nullptr, false},
    };
    for (const auto& loss : losses) {
        SCOPED_TRACE(loss.what);
        services.messages.clear();
        if (loss.collectionTyped) {
            collections.append();
            collections.fieldByName("SUMMA").setAsString("500");
        }
        if (loss.blank) {
            enterSale(*w, loss.blank);
            cutLinkAt(TfrmSell::SaveMoment::BeforeCommit, true);
            meetTheLoss([&] { click(w->btnOK); });
        } else {
            test_support::cutLink(dmMain->IBDatabase.connection());
            meetTheLoss([&] { press(w->DBNavigator->button(Nav::Refresh)); });
        }
        ASSERT_EQ(services.messages.size(), loss.blank ? 2u : 1u) << allMessages();
        const std::string& asked = services.messages[0].text;
        EXPECT_EQ(asked.rfind("Связь с базой данных потеряна.", 0), 0u) << asked;
        if (loss.blank) {
            EXPECT_NE(asked.find("Продажа по БСО " + std::string(loss.blank) + " сохранялась"),
                      std::string::npos)
                << asked;
        }
        EXPECT_EQ(asked.find(" Набранное и не сохраненное в базу не отправлялось") != std::string::npos,
                  loss.typedGone)
            << asked;
        EXPECT_EQ(asked.find("работа в базу не записана"), std::string::npos)
            << "the server undid nothing beside the sale\n"
            << asked;
    }
}

// What the question says of unsaved work is true of it. Work written and
// not committed (a sale being entered whose blank its entry marked) the
// server undid. Work whose commit met the loss the server may have stored.
// A row typed and never sent the server never saw: it goes because the new
// connection opens every list afresh, and the question names the windows it
// was typed in. After "Да" no window holds it, and the database has none of
// it.
TEST_F(SaleLinkCutServerTest, TheQuestionSaysWhatBecameOfUnsavedWorkAndWhy) {
    ASSERT_TRUE(startServerDesk({"5551234567"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    auto* collections = frmMain->openChild<TfrmInkassa>();
    auto* cities = frmMain->openChild<TfrmSpravochnikCity>();
    ASSERT_TRUE(collections && cities);
    TdmMain& dm = *dmMain;
    const auto typeCollection = [&] {
        frmMain->mdiArea()->setActiveSubWindow(collections->subWindow());
        ASSERT_TRUE(collections->DBNavigator1->click(Nav::Insert));
        collections->dedInkassaDate->setValue(db::DateTime::date(2010, 1, 10));
        collections->ledPerson->setKeyValue(kPetrov);  // a collection names its cashier
        // Typed, and still in the focused edit.
        typeInto(collections->dedSumma, "500");
        ASSERT_TRUE(collections->dedSumma->pending());
    };
    const auto typeCity = [&] {
        frmMain->mdiArea()->setActiveSubWindow(cities->subWindow());
        dm.qryCity.append();
        dm.qryCity.fieldByName("CITYNAME").setAsString("ТВЕРЬ");
    };
    const auto startSaleOnly = [&] {
        frmMain->mdiArea()->setActiveSubWindow(w->subWindow());
        startSale(*w, "Продажа", "Наличными", QDate(2010, 1, 10));
    };
    // "OK" in "Инкасация": the post holds, its commit meets the loss.
    struct CutAfterPost : db::DatasetObserver {
        void rowChanged(db::Dataset&, size_t) override {
            test_support::cutLink(dmMain->IBDatabase.connection());
        }
    } cutAfterPost;
    const auto collectionStoredAtTheLoss = [&] {
        typeCollection();
        dm.qryInkassa.addObserver(&cutAfterPost);
        click(collections->btnOK);
        dm.qryInkassa.removeObserver(&cutAfterPost);
    };
    const auto saleWithItsBlankMarked = [&] {
        startSaleOnly();
        choose(w->ledBSO, "SU");
        typeInto(w->edtNumber, "5551234567");
        ASSERT_TRUE(dm.IBDatabase.connection().holdsWork());
    };
    const std::string gone = " не сохранено и в базу не отправлялось: после подключения ";
    const std::string cityWindow = "«Справочник \"Города\"»";
    const struct {
        const char* what;
        std::vector<std::function<void()>> work;
        const char* said;  // what the question says between the loss and the offer
        bool metByWork = false;  // else the loss is met by the next call
    } cases[] = {
        {"nothing pending", {}, ""},
        {"a cash collection typed", {typeCollection}, ""},
        {"a city typed", {typeCity}, ""},
        {"both typed", {typeCollection, typeCity}, ""},
        {"a sale started, nothing of it written", {startSaleOnly}, ""},
        {"a sale whose blank is marked, beside a collection typed",
         {typeCollection, saleWithItsBlankMarked},
         " Несохраненная работа в базу не записана: сервер ее отменил. После подключения введите "
         "ее снова."},
        {"a collection stored whose commit met the loss", {collectionStoredAtTheLoss},
         " Работа, которая записывалась в базу в этот момент, могла быть записана до потери связи: "
         "после подключения проверьте ее.",
         true},
    };
    const std::string expectedTyped[] = {
        "",
        " Набранное в окне «Инкасация»" + gone + "окно покажет то, что хранит база, и набранное "
                                                 "нужно ввести снова.",
        " Набранное в окне " + cityWindow + gone +
            "окно покажет то, что хранит база, и набранное нужно ввести снова.",
        " Набранное в окнах «Инкасация» и " + cityWindow + gone +
            "окна покажут то, что хранит база, и набранное нужно ввести снова.",
        " Набранное в окне «Продажа авиабилета»" + gone +
            "окно покажет то, что хранит база, и набранное нужно ввести снова.",
        " Набранное в окне «Инкасация»" + gone + "окно покажет то, что хранит база, и набранное "
                                                 "нужно ввести снова.",
        "",
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        services.messages.clear();
        services.scriptAnswers({ui::Answer::Yes, ui::Answer::No});
        for (const auto& step : c.work) step();
        if (!c.metByWork) {
            test_support::cutLink(dm.IBDatabase.connection());
            EXPECT_THROW(db::Statement(*dm.IBTransactionSell, "select 1 from RDB$DATABASE").execute(),
                         db::Error);
        }
        QCoreApplication::sendPostedEvents();
        services.scriptAnswers({});
        ASSERT_EQ(services.messages.size(), 1u) << allMessages();
        EXPECT_EQ(services.messages[0].text.substr(0, services.messages[0].text.find("\n\n")),
                  "Связь с базой данных потеряна." + std::string(c.said) + expectedTyped[i]);
        EXPECT_FALSE(dm.linkLost());
        EXPECT_FALSE(dm.qryInkassa.editing() || dm.qryCity.editing() || dm.qrySell.editing())
            << "no window holds it";
        EXPECT_EQ(onServer("select count(*) from INKASSA"), (Rows{{"0"}}));
        EXPECT_EQ(onServer("select count(*) from CITY where CITYNAME = 'ТВЕРЬ'"), (Rows{{"0"}}));
        EXPECT_EQ(onServer("select count(*) from BSOORDER where IDSELL is not null"), (Rows{{"0"}}));
    }
}

// A commit that held, and the list read again after it met the loss: the
// question tells the sale stored, and once connected again the window shows
// it, journaled once.
TEST_F(SaleLinkCutServerTest, ASaleStoredWhoseListMetTheLossIsToldStored) {
    ASSERT_TRUE(startServerDesk({"5551234567", "5551234568"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);  // the day's list, read again in the saved sale's own words after its commit
    enterSale(*w, "5551234567");
    cutLinkAt(TfrmSell::SaveMoment::AfterCommit, true);
    meetTheLoss([&] { click(w->btnOK); });
    ASSERT_EQ(services.messages.size(), 1u) << "the question alone\n" << allMessages();
    EXPECT_EQ(services.messages[0].text.rfind("Связь с базой данных потеряна. Продажа по БСО 5551234567 "
                                              "записана в базу: вводить ее снова не нужно.\n\n"
                                              "Подключиться к базе данных снова?",
                                              0),
              0u)
        << services.messages[0].text;
    EXPECT_FALSE(dmMain->IBDatabase.connection().lost());
    expectSaleRowsOpen();
    EXPECT_EQ(dmMain->qrySell.fieldByName("BSONUMBER").asString(), "5551234567") << "shown";
    const std::string lines = journal();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;

    services.messages.clear();
    recordSale(*w, "5551234568");
    ASSERT_TRUE(services.messages.empty()) << allMessages();
    EXPECT_EQ(onServer("select BSONUMBER from SELL order by BSONUMBER"),
              (Rows{{"5551234567"}, {"5551234568"}}));
}

// A sale's delete met by the lost link: the question names the sale and says
// the delete was not written, whether the loss was found before the
// question "Удалить запись?" or after the row had gone from the list. After
// "Да" the sale is stored and listed, its blank marked with it.
TEST_F(SaleLinkCutServerTest, ASaleDeleteTheLossMetIsNamedAsNotWritten) {
    ASSERT_TRUE(startServerDesk({"5551234567"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    recordSale(*w, "5551234567");
    ASSERT_TRUE(services.messages.empty()) << allMessages();
    const std::string saleKey = onServer("select IDSELL from SELL").at(0).at(0);

    // Cuts the link once the row is gone from the list, before anything after it.
    struct CutOnceDeleted : db::DatasetObserver {
        bool armed = false;
        void rowsChanged(db::Dataset&) override {
            if (!armed) return;
            armed = false;
            test_support::cutLink(dmMain->IBDatabase.connection());
        }
    } cut;
    const std::string notDeleted =
        "Связь с базой данных потеряна. Продажа по БСО 5551234567 не удалена: удаление в базу не "
        "записано, после подключения она будет в списке продаж.";
    const struct {
        const char* what;
        bool cutInside;
        std::vector<std::string> boxes;  // before the question
    } cases[] = {
        {"the loss found by the delete's first read", false, {}},
        {"the loss found once the row has gone from the list", true, {"Удалить запись?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services.messages.clear();
        clickSale(*w, "5551234567");
        if (c.cutInside) {
            cut.armed = true;
            dmMain->qrySell.addObserver(&cut);
            services.scriptAnswers({ui::Answer::Ok, ui::Answer::Yes, ui::Answer::No});
        } else {
            test_support::cutLink(dmMain->IBDatabase.connection());
            services.scriptAnswers({ui::Answer::Yes, ui::Answer::No});
        }
        ASSERT_TRUE(w->DBNavigator->click(Nav::Delete));
        QCoreApplication::sendPostedEvents();
        dmMain->qrySell.removeObserver(&cut);
        services.scriptAnswers({});
        EXPECT_FALSE(cut.armed);
        ASSERT_EQ(services.messages.size(), c.boxes.size() + 1) << allMessages();
        for (size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(services.messages[i].text, c.boxes[i]);
        const std::string& asked = services.messages.back().text;
        EXPECT_EQ(asked.substr(0, asked.find("\n\n")), notDeleted);
        EXPECT_FALSE(dmMain->linkLost());
        EXPECT_EQ(onServer("select IDSELL from SELL"), (Rows{{saleKey}}));
        EXPECT_EQ(onServer("select IDSELL from BSOORDER where NUMBER = '5551234567'"),
                  (Rows{{saleKey}}));
        expectSaleRowsOpen();
        EXPECT_EQ(dmMain->qrySell.fieldByName("BSONUMBER").asString(), "5551234567") << "listed";
    }
}

// Whether the cut-off save reached the database, the cashier is told after
// "Да" and never asked to enter a stored sale again; the window, its every
// part open, stores the next sale.
TEST_F(SaleLinkCutServerTest, ASaveTheLossMetIsToldStoredOrNotAndTheNextSaleIsStored) {
    using Moment = TfrmSell::SaveMoment;
    ASSERT_TRUE(startServerDesk(
        {"5551234567", "5551234568", "5551234569", "5551234570", "5551234571", "5551234572"}));
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    recordSale(*w, "5551234567");
    ASSERT_TRUE(services.messages.empty()) << allMessages();

    const struct {
        const char* what;
        std::optional<Moment> moment;  // none: cut before "OK" is pressed
        bool foundByCommit;
        const char* blank;
        const char* told;  // after "Да"; nullptr: the question alone
        const char* next;  // the sale the cashier enters then
        bool workLost;     // the question says unsaved work is gone (the sale in doubt is none)
    } cases[] = {
        {"the save's first statements meet the loss", std::nullopt, false, "5551234568", nullptr,
         "5551234568", true},
        {"a statement of the save meets the loss", Moment::BeforeCommit, false, "5551234569",
         nullptr, "5551234569", true},
        {"the commit meets it, sent or not", Moment::BeforeCommit, true, "5551234570",
         "Продажа по БСО 5551234570 в базу не записана: сервер ее отменил. Введите ее снова.",
         "5551234570", false},
        {"the commit held, its answer lost", Moment::AfterCommit, false, "5551234571",
         "Продажа по БСО 5551234571 записана в базу: вводить ее снова не нужно.", "5551234572",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services.messages.clear();
        enterSale(*w, c.blank);
        if (c.moment)
            cutLinkAt(*c.moment, c.foundByCommit);
        else
            test_support::cutLink(dmMain->IBDatabase.connection());
        meetTheLoss([&] { click(w->btnOK); });
        // The question, then what the database says of the sale: no engine's box.
        ASSERT_EQ(services.messages.size(), c.told ? 2u : 1u) << allMessages();
        const std::string& asked = services.messages[0].text;
        EXPECT_EQ(asked.rfind("Связь с базой данных потеряна.", 0), 0u) << asked;
        const std::string named = "Продажа по БСО " + std::string(c.blank) + " сохранялась";
        EXPECT_EQ(asked.find(named) != std::string::npos, c.told != nullptr) << asked;
        EXPECT_EQ(asked.find("работа в базу не записана") != std::string::npos, c.workLost) << asked;
        if (c.told) {
            EXPECT_EQ(services.messages[1].text, c.told);
        }
        EXPECT_FALSE(dmMain->IBDatabase.connection().lost());
        expectSaleRowsOpen();
        const bool stored = c.next != std::string(c.blank);
        EXPECT_EQ(onServer("select count(*) from SELL where BSONUMBER = '" + std::string(c.blank) + "'"),
                  (Rows{{stored ? "1" : "0"}}));
        if (stored) {
            EXPECT_EQ(dmMain->qrySell.fieldByName("BSONUMBER").asString(), c.blank) << "shown";
            EXPECT_NE(journal().find(c.blank), std::string::npos) << "journaled as a save that held";
        }

        services.messages.clear();
        recordSale(*w, c.next);
        ASSERT_TRUE(services.messages.empty()) << allMessages();
        EXPECT_EQ(onServer("select count(*) from SELL where BSONUMBER = '" + std::string(c.next) + "'"),
                  (Rows{{"1"}}));
    }
    EXPECT_EQ(onServer("select count(*) from SELL"), (Rows{{"6"}}));
    EXPECT_EQ(onServer("select count(*) from CUPON"), (Rows{{"6"}}));
    EXPECT_EQ(onServer("select count(*) from PASSENGER"), (Rows{{"6"}}))
        << "each sale stored once, whatever the loss met";
}

}  // namespace
}  // namespace sale_test
