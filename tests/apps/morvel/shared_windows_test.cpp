// Windows of one desk over the one data module: what one window holds typed
// is never replaced by another window, a failed import or archive leaves the
// other windows working, and a sale's "Отмена" says what else it undoes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "apps/morvel/menu_windows.h"
#include "core/app_control.h"
#include "core/mv_dm.h"
#include "core/mv_date.h"
#include "core/mv_main.h"
#include "directories/blank_issue.h"
#include "directories/blank_receipt.h"
#include "directories/blank_transfer.h"
#include "directories/directory_window.h"
#include "directories/inkassa_window.h"
#include "directories/workdays_window.h"
#include "exchange/import_window.h"
#include "sale/copy_window.h"
#include "sale/trace_window.h"
#include "platform/text/cp1251.h"
#include "tests/sale/companions_fixture.h"

namespace {

using sale_test::Rows;
using Nav = ui::DbNavigator::Button;

class SharedWindowsTest : public sale_test::CompanionsTest {
protected:
    // The desk with every window of the program's menu, as the program binds them.
    bool startOffice(const std::string& login = core_test::kAdminLogin,
                     const std::string& password = core_test::kAdminPassword) {
        prepareDatabase();
        writeStandardSettings("IDFirm=7\n");
        script({core_test::typeLogin(login, password)});
        if (!start(morvel::menuWindows())) return false;
        frmMain->resize(1280, 900);
        frmMain->show();
        QApplication::setActiveWindow(frmMain);
        return QTest::qWaitForWindowActive(frmMain);
    }
    template <class W>
    W* openByMenu(const char* item) {
        clickItem(item);
        return qobject_cast<W*>(frmMain->activeChild());
    }
    // "БСО > Приход" typed on a new row, not yet OK'd.
    void typeReceipt(TfrmBSOOrder& receipt, const QString& number, int count) {
        ASSERT_TRUE(receipt.DBNavigator->click(Nav::Insert));
        fillReceipt(receipt, number, count);
    }
    // The same typed on the row "+" began.
    void fillReceipt(TfrmBSOOrder& receipt, const QString& number, int count) {
        choose(receipt.ledBSO, "SU");
        typeInto(receipt.edNumber, number, receipt.edSeria);
        setDate(receipt.edtDataIn, QDate(2010, 1, 2));
        receipt.dxSpinEdit1->setValue(count);
    }
    void expectReceiptShows(const TfrmBSOOrder& receipt, const QString& number, int count) {
        EXPECT_EQ(receipt.ledBSO->currentText(), "SU");
        EXPECT_EQ(receipt.edNumber->text(), number);
        EXPECT_EQ(receipt.edtDataIn->date(), QDate(2010, 1, 2));
        EXPECT_EQ(receipt.dxSpinEdit1->value(), count);
    }
    // The receipt's OK, with no box, stores exactly the three blanks typed.
    void okStoresTheTypedThree(TfrmBSOOrder& receipt) {
        click(receipt.btnOK);
        ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
        EXPECT_EQ(received(), (Rows{{"8880000001", "1", "02.01.2010", "<null>"},
                                    {"8880000002", "1", "02.01.2010", "<null>"},
                                    {"8880000003", "1", "02.01.2010", "<null>"}}));
    }
    Rows received() {
        return query("select NUMBER, IDBSO, BSODATAIN, IDPERSON from BSOORDER "
                     "where NUMBER starting with '888' order by NUMBER");
    }
    // The same in the desk's own transaction: what it wrote and did not commit too.
    Rows receivedInWork() {
        return work("select NUMBER from BSOORDER where NUMBER starting with '888' order by NUMBER");
    }
    // A click on the blank of `number` in a stock list.
    void clickBlank(ui::DbGrid& grid, const std::string& number) {
        const std::vector<std::string> numbers = columnTexts(grid, "NUMBER");
        const auto at = std::find(numbers.begin(), numbers.end(), number);
        ASSERT_NE(at, numbers.end()) << number;
        clickRow(grid, static_cast<int>(at - numbers.begin()));
    }
    // The issue of the blank of `number` typed as the user types it: the blank
    // chosen in the list, cashier Иванов, issued 10.01.2010.
    void typeIssue(TfrmBSOOrderMove& issue, const std::string& number) {
        clickBlank(*issue.dxDBGrid1, number);
        choose(issue.edtPerson, "Иванов И.И.");
        setDate(issue.edtDataOut, QDate(2010, 1, 10));
    }
    void closeChild(ui::ChildWindow& window) {
        window.closeWindow();
        QApplication::processEvents();
    }
    // A sale typed in the sale window up to its blank `number`: the blank check marks it.
    void typeSale(TfrmSell& sale, const QString& number) {
        startSale(sale, "Продажа", "Наличными", QDate(2010, 1, 10));
        typeInto(sale.edtPasName, "ПЕТРОВ П.П.");
        choose(sale.ledBSO, "SU");
        typeInto(sale.edtNumber, number);
    }
    // The stock dataset's state and current row, as text.
    static std::string stockRow() {
        const db::Dataset& stock = dmMain->qryBSOOrder;
        std::string row = std::to_string(static_cast<int>(stock.state()));
        for (const char* field : {"IDBSO", "SERIA", "NUMBER", "BSODATAIN", "BSODATAOUT", "IDPERSON"})
            row += "|" + stock.fieldByName(field).asString();
        return row;
    }
    struct Write {
        const char* what;
        std::function<void()> act;
        size_t boxes = 1;  // typed key by key: once at each key (typeInto presses Delete first)
    };
    // Each write, done as a user does it in a window over a row another window
    // types, is refused in `refusal` and the row stays as that window typed it.
    void expectEachRefused(const std::vector<Write>& writes, const std::string& refusal) {
        const std::string typed = stockRow();
        for (const Write& write : writes) {
            SCOPED_TRACE(write.what);
            services.messages.clear();
            write.act();
            EXPECT_EQ(services.messages.size(), write.boxes);
            for (const auto& message : services.messages) {
                EXPECT_EQ(message.text, refusal);
                // One refusal, one box: a field's as a button's.
                EXPECT_EQ(message.caption, "Внимание!");
                EXPECT_EQ(message.icon, ui::Icon::Warning);
            }
            EXPECT_EQ(stockRow(), typed);
        }
    }
    // `text` typed into the cell of `field` on the grid's current row, as
    // the user types it: F2, the text, Enter.
    static void typeInCurrentCell(ui::DbGrid& grid, const std::string& field, const QString& text) {
        QTableView* view = grid.view();
        const int row = view->currentIndex().row();
        view->setCurrentIndex(view->model()->index(row, grid.columnIndex(field)));
        view->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no editor on " << field;
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Every box shown so far, for a failure's message.
    std::string shownTexts() const {
        std::string all;
        for (const auto& m : services.messages) all += "[" + m.text + "]\n";
        return all;
    }
    // Whether a shown row of a grid is drawn as one not stored yet.
    static bool drawnAsNew(const ui::DbGrid& grid, int row) {
        const QAbstractItemModel& shown = *grid.view()->model();
        return shown.index(row, grid.columnIndex("NUMBER")).data(Qt::FontRole).value<QFont>().italic();
    }
};

constexpr const char* kReceiptTyped =
    "В окне «Ввод БСО» вводится приход БСО SU № 8880000001.\n"
    "Сохраните его кнопкой «OK» или отмените кнопкой «Отмена», затем повторите.";

// The sale window reads the stock it checks blanks against on its own: the
// receipt typed before it opened is still there, and its OK stores that run.
TEST_F(SharedWindowsTest, AReceiptTypedBeforeTheSaleWindowOpensIsStoredAsTyped) {
    ASSERT_TRUE(startOffice());
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    typeReceipt(*receipt, "8880000001", 3);

    TfrmSell* sale = openSaleWindow();
    ASSERT_NE(sale, nullptr);
    openDay(*sale);
    activate(*receipt);
    expectReceiptShows(*receipt, "8880000001", 3);

    okStoresTheTypedThree(*receipt);
    EXPECT_TRUE(core::terminationRequested()) << "a receipt ends the program";
}

// A receipt typed in "Ввод БСО" is that window's. What the other windows of
// the desk do meanwhile leaves it as typed, or is refused with a box naming
// it: nothing of it is stored before its own OK, which then stores exactly
// the typed run.
TEST_F(SharedWindowsTest, AReceiptTypedIsLeftAsTypedWhateverTheOtherWindowsDo) {
    // A transfer that fails: the custody row of its receiver meets a fault.
    prepareDatabase();
    exec("create trigger BSOLOG_TEST_REFUSED for BSOLOG before insert as begin "
         "if (new.IDPERSON = 101) then new.IDPERSON = cast('refused by the test' as integer); end");
    ASSERT_TRUE(startOffice());
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    typeReceipt(*receipt, "8880000001", 3);
    const std::string periodBefore = dmMain->DateBegin + " - " + dmMain->DateEnd;

    TfrmBSOOrderMove* issue = nullptr;
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* told;  // what the box says, when one is shown
    };
    const std::vector<Step> steps{
        {"the issue window opened",
         [&] {
             issue = openByMenu<TfrmBSOOrderMove>("mnuToKassir");
             ASSERT_NE(issue, nullptr);
         },
         nullptr},
        {"the issue's «Передать»", [&] { click(issue->btnRemove); }, kReceiptTyped},
        {"the issue's «Отмена»", [&] { click(issue->btnCancel); }, kReceiptTyped},
        {"the issue's navigator", [&] { ASSERT_TRUE(issue->DBNavigator->click(Nav::Cancel)); },
         kReceiptTyped},
        {"a click on another blank of the issue's list", [&] { clickRow(*issue->dxDBGrid1, 0); },
         kReceiptTyped},
        {"the issue window closed", [&] { closeChild(*issue); }, nullptr},
        {"the period dialog's OK",
         [&] {
             auto* dialog = openByMenu<TfrmDate>("N7");
             ASSERT_NE(dialog, nullptr);
             dialog->dteBegin->setDate(QDate(2010, 2, 1));
             dialog->dteEnd->setDate(QDate(2010, 2, 28));
             click(dialog->btnSave);
             closeChild(*dialog);
         },
         kReceiptTyped},
        {"the blank-link repair", [&] { clickItem("Fix1"); }, kReceiptTyped},
        {"a transfer between cashiers that fails",
         [&] {
             auto* transfer = openByMenu<TfrmBSOOrderMoveTo>("N25");
             ASSERT_NE(transfer, nullptr);
             choose(transfer->edtPerson, "Петров П.П.");
             transfer->edtDataOut->setValue(db::DateTime::date(2010, 1, 15));
             transfer->dxSpinEdit1->setValue(1);
             click(transfer->btnRemove);
             // The receiver and date the failed run kept are asked about; "Да" lets them go.
             closeChild(*transfer);
             ASSERT_EQ(services.messages.size(), 2u);
             EXPECT_EQ(services.messages[1].text.rfind("Не сохранено: передача БСО кассиру Петров П.П.", 0), 0u)
                 << services.messages[1].text;
             services.messages.pop_back();
         },
         "сбой передачи БСО"},
        {"the sale window opened and closed",
         [&] {
             TfrmSell* sale = openSaleWindow();
             ASSERT_NE(sale, nullptr);
             openDay(*sale);
             closeChild(*sale);
         },
         nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        services.messages.clear();
        step.act();
        ASSERT_FALSE(HasFatalFailure());
        if (step.told) {
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_NE(services.messages[0].text.find(step.told), std::string::npos)
                << services.messages[0].text;
        } else {
            EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
        }
        EXPECT_EQ(receivedInWork(), Rows{}) << "nothing of the receipt is stored";
        EXPECT_EQ(dmMain->qryBSOOrder.state(), db::DatasetState::Insert);
        activate(*receipt);
        expectReceiptShows(*receipt, "8880000001", 3);
    }
    EXPECT_EQ(dmMain->DateBegin + " - " + dmMain->DateEnd, periodBefore) << "the period stays";

    services.messages.clear();
    okStoresTheTypedThree(*receipt);
}

// The copier reads the stock lists again after its copies, but for a row
// typed in a stock window: the receipt typed before it stays as typed, with
// nothing stored and nothing failed, and its OK stores the typed run.
TEST_F(SharedWindowsTest, TheCopierLeavesATypedReceiptAlone) {
    seedOffice();
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (50, 1, '0000011', 100)");
    ASSERT_TRUE(startOffice());
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    typeReceipt(*receipt, "8880000001", 3);
    TfrmSell* sale = openSaleWindow();
    ASSERT_NE(sale, nullptr);
    openDay(*sale);
    ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), 20);
    auto* copier = frmMain->openChild<TfrmCopy>();
    ASSERT_NE(copier, nullptr);
    click(copier->BitBtn1);
    QApplication::processEvents();
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query("select count(*) from SELL where BSONUMBER = '0000011'"), (Rows{{"1"}})) << "copied";
    EXPECT_EQ(errorLog().find("сбой обновления списка БСО"), std::string::npos) << errorLog();
    EXPECT_EQ(receivedInWork(), Rows{});
    EXPECT_EQ(dmMain->qryBSOOrder.state(), db::DatasetState::Insert);

    closeChild(*sale);
    activate(*receipt);
    expectReceiptShows(*receipt, "8880000001", 3);
    okStoresTheTypedThree(*receipt);
}

// With both stock windows open, a row belongs to the one the user types it
// in: the window he went back to, not the one opened last.
TEST_F(SharedWindowsTest, ARowTypedBelongsToTheWindowItIsTypedIn) {
    stockBlanks({"5551234561"}, 0);
    ASSERT_TRUE(startOffice());
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    auto* issue = openByMenu<TfrmBSOOrderMove>("mnuToKassir");
    ASSERT_NE(issue, nullptr);

    activate(*receipt);
    typeReceipt(*receipt, "8880000001", 3);
    activate(*issue);
    click(issue->btnRemove);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, kReceiptTyped);
    activate(*receipt);
    click(receipt->btnCancel);

    activate(*issue);
    typeIssue(*issue, "5551234561");
    activate(*receipt);
    services.messages.clear();
    click(receipt->btnCancel);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text.rfind("В окне «Передача  БСО со склада касиру» вводится", 0), 0u)
        << services.messages[0].text;
    activate(*issue);
    services.messages.clear();
    click(issue->btnRemove);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query("select IDPERSON from BSOORDER where NUMBER = '5551234561'"), (Rows{{"100"}}));
    EXPECT_EQ(receivedInWork(), Rows{});
}

// A cashier's issue window gives the stock his own blanks only: opened while
// he types a receipt, it leaves the list (already his) and the receipt alone.
TEST_F(SharedWindowsTest, ACashiersIssueWindowLeavesHisTypedReceiptAlone) {
    ASSERT_TRUE(startOffice(core_test::kCashierLogin, core_test::kCashierPassword));
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    typeReceipt(*receipt, "8880000001", 3);
    auto* issue = openByMenu<TfrmBSOOrderMove>("mnuToKassir");
    ASSERT_NE(issue, nullptr);
    closeChild(*issue);
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(receivedInWork(), Rows{});
    activate(*receipt);
    expectReceiptShows(*receipt, "8880000001", 3);
    okStoresTheTypedThree(*receipt);
}

// A blank number is stored once, whichever window moves the stock list while
// a receipt of a number already in stock is typed, and the receipt's own
// correction of a blank cannot give it another blank's number either.
TEST_F(SharedWindowsTest, ABlankNumberIsNeverStoredTwice) {
    stockBlanks({"7770000000", "7770000005"}, 0);
    ASSERT_TRUE(startOffice());
    const char* const stored = "select NUMBER from BSOORDER where NUMBER starting with '777' order by NUMBER";
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    typeReceipt(*receipt, "7770000000", 1);
    auto* issue = openByMenu<TfrmBSOOrderMove>("mnuToKassir");
    ASSERT_NE(issue, nullptr);
    closeChild(*issue);
    activate(*receipt);
    clickRow(*receipt->dxDBGrid1, 0);  // the receipt's own list: leaving the typed row is refused too
    EXPECT_EQ(work(stored), (Rows{{"7770000000"}, {"7770000005"}}));

    services.messages.clear();
    click(receipt->btnOK);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("уже есть на складе (7770000000)"), std::string::npos)
        << services.messages[0].text;
    click(receipt->btnCancel);

    // A correction of the other blank to that number; a run typed over the
    // blank is no correction, and is refused before anything is looked up.
    clickBlank(*receipt->dxDBGrid1, "7770000005");
    ASSERT_TRUE(receipt->DBNavigator->click(Nav::Edit));
    typeInto(receipt->edNumber, "7770000000", receipt->edSeria);
    const std::pair<int, const char*> refusals[] = {
        {0, "Исправление не записано: БСО SU без серии с номером 7770000000 уже есть на складе."},
        {1, "Приход не записан: окно стоит на БСО 7770000005, который уже есть на складе"}};
    for (const auto& [count, refusal] : refusals) {
        SCOPED_TRACE(count);
        receipt->dxSpinEdit1->setValue(count);
        services.messages.clear();
        click(receipt->btnOK);
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text.rfind(refusal, 0), 0u) << services.messages[0].text;
        EXPECT_EQ(work(stored), (Rows{{"7770000000"}, {"7770000005"}}));
    }
    EXPECT_FALSE(core::terminationRequested());
}

// The cashier and date typed on a blank in the issue window are that
// window's: the receipt window opened beside it, its buttons and its close
// leave them alone or refuse; "Передать" then issues the blank as typed.
TEST_F(SharedWindowsTest, AnIssueTypedIsLeftAsTypedByTheReceiptWindow) {
    stockBlanks({"5551234561"}, 0);
    ASSERT_TRUE(startOffice());
    auto* issue = openByMenu<TfrmBSOOrderMove>("mnuToKassir");
    ASSERT_NE(issue, nullptr);
    typeIssue(*issue, "5551234561");
    const char* const holder = "select IDPERSON from BSOORDER where NUMBER = '5551234561'";
    const std::string refusal =
        "В окне «Передача  БСО со склада касиру» вводится передача БСО SU № 5551234561 кассиру "
        "Иванов И.И.\nВыполните ее кнопкой «Передать» или отмените кнопкой «Отмена», затем повторите.";

    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    const std::vector<std::pair<const char*, std::function<void()>>> refused{
        {"the receipt's «Отмена»", [&] { click(receipt->btnCancel); }},
        {"the receipt's navigator", [&] { ASSERT_TRUE(receipt->DBNavigator->click(Nav::Cancel)); }},
        {"the receipt's date", [&] { setDate(receipt->edtDataIn, QDate(2010, 1, 9)); }},
        {"the receipt's OK",
         [&] {
             receipt->btnOK->setEnabled(true);  // as a date typed here before the issue left it
             click(receipt->btnOK);
         }},
    };
    for (const auto& [what, act] : refused) {
        SCOPED_TRACE(what);
        services.messages.clear();
        act();
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, refusal);
        EXPECT_EQ(dmMain->qryBSOOrder.state(), db::DatasetState::Edit);
        EXPECT_EQ(work(holder), (Rows{{"<null>"}})) << "nothing stored";
    }
    EXPECT_FALSE(core::terminationRequested());
    closeChild(*receipt);
    EXPECT_EQ(work(holder), (Rows{{"<null>"}}));

    activate(*issue);
    EXPECT_EQ(dmMain->qryBSOOrder.fieldByName("NUMBER").asString(), "5551234561");
    EXPECT_EQ(issue->edtPerson->currentText(), "Иванов И.И.");
    services.messages.clear();
    click(issue->btnRemove);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query("select IDPERSON, BSODATAOUT from BSOORDER where NUMBER = '5551234561'"),
              (Rows{{"100", "10.01.2010"}}));
}

// The issue window shows the stock the receipt types into: its fields over the
// receipt's new row refuse what the user types or chooses there, naming the
// receipt, and show the row as the receipt typed it; its list shows that row
// apart from the blanks in stock. The receipt's OK then stores what it typed.
TEST_F(SharedWindowsTest, TheIssueWindowsFieldsLeaveATypedReceiptAsTyped) {
    stockBlanks({"5551234561"}, 0);
    ASSERT_TRUE(startOffice());
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    typeReceipt(*receipt, "8880000001", 3);
    auto* issue = openByMenu<TfrmBSOOrderMove>("mnuToKassir");
    ASSERT_NE(issue, nullptr);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;

    const std::vector<std::string> numbers = columnTexts(*issue->dxDBGrid1, "NUMBER");
    ASSERT_GE(numbers.size(), 2u);
    for (size_t row = 0; row < numbers.size(); ++row)
        EXPECT_EQ(drawnAsNew(*issue->dxDBGrid1, static_cast<int>(row)), numbers[row] == "8880000001")
            << numbers[row];

    // The cashier list stands on another cashier than the one chosen below.
    db::Query& persons = dmMain->qryPerson;
    ASSERT_TRUE(persons.locate("IDPERSON", db::Value(101)));
    expectEachRefused(
        {{"«Номер»", [&] { typeInto(issue->edtNumber, "8880000500", issue->edtDataIn); }, 11},
         {"«Дата прихода»", [&] { setDate(issue->edtDataIn, QDate(2010, 1, 3)); }},
         {"the cashier", [&] { choose(issue->edtPerson, "Иванов И.И."); }},
         {"the issue date", [&] { setDate(issue->edtDataOut, QDate(2010, 1, 10)); }},
         {"a number pasted", [&] {
              issue->edtNumber->setFocus(Qt::TabFocusReason);
              QGuiApplication::clipboard()->setText("8880000600");
              QTest::keyClick(issue->edtNumber, Qt::Key_V, Qt::ControlModifier);
          }}},
        kReceiptTyped);
    EXPECT_EQ(issue->edtNumber->text(), "8880000001");
    EXPECT_EQ(issue->edtDataIn->date(), QDate(2010, 1, 2));
    EXPECT_EQ(issue->edtPerson->currentText(), "");
    EXPECT_TRUE(issue->edtDataOut->isBlank());
    EXPECT_EQ(persons.fieldByName("IDPERSON").asInteger(), 101) << "the refused choice left the list as it was";

    // Copying writes nothing: the typed number is copied, with no box.
    services.messages.clear();
    issue->edtNumber->setFocus(Qt::TabFocusReason);
    QTest::keyClick(issue->edtNumber, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(issue->edtNumber, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "8880000001");

    services.messages.clear();
    closeChild(*issue);
    activate(*receipt);
    expectReceiptShows(*receipt, "8880000001", 3);
    okStoresTheTypedThree(*receipt);
}

// The other way round: the receipt window opened beside an issue being typed
// refuses what is typed into its fields, naming the issue, and "Передать"
// then hands over the run chosen. The series, stored with a space after it
// as a peer's file may give it, is named as the receipt would name it.
TEST_F(SharedWindowsTest, TheReceiptWindowsFieldsLeaveAnIssueTypedAsTyped) {
    stockBlanks({"7770000000", "7770000001", "7770000002"}, 0);
    exec("update BSOORDER set SERIA = 'AB ' where NUMBER starting with '777'");
    ASSERT_TRUE(startOffice());
    auto* issue = openByMenu<TfrmBSOOrderMove>("mnuToKassir");
    ASSERT_NE(issue, nullptr);
    typeIssue(*issue, "7770000000");
    issue->dxSpinEdit1->setValue(3);
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;

    expectEachRefused(
        {{"«Номер»", [&] { typeInto(receipt->edNumber, "7770000100", receipt->edSeria); }, 11},
         {"«Серия»", [&] { typeInto(receipt->edSeria, "CD", receipt->edNumber); }, 3},
         {"the blank type", [&] { choose(receipt->ledBSO, "SU"); }},
         {"the receipt date", [&] { setDate(receipt->edtDataIn, QDate(2010, 1, 3)); }}},
        "В окне «Передача  БСО со склада касиру» вводится передача БСО SU серии AB № 7770000000 "
        "кассиру Иванов И.И.\nВыполните ее кнопкой «Передать» или отмените кнопкой «Отмена», "
        "затем повторите.");
    EXPECT_EQ(receipt->edNumber->text(), "7770000000");

    activate(*issue);
    services.messages.clear();
    click(issue->btnRemove);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query("select NUMBER, IDPERSON, BSODATAOUT from BSOORDER where NUMBER starting with '777' "
                    "order by NUMBER"),
              (Rows{{"7770000000", "100", "10.01.2010"},
                    {"7770000001", "100", "10.01.2010"},
                    {"7770000002", "100", "10.01.2010"}}));
}

// "+", the navigator's edit or the first key in the receipt begins a row
// there, before anything is written in it: the issue window beside it refuses what is
// typed or chosen over that row, a move off it and its "Передать", in words
// naming only what the row holds. The receipt's "Отмена" ends the row; the
// issue then types on its blank and hands it over with no box.
TEST_F(SharedWindowsTest, ARowBegunInTheReceiptIsItsBeforeAnythingIsTyped) {
    stockBlanks({"5551234561", "5551234562", "5551234563"}, 0);
    ASSERT_TRUE(startOffice());
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    auto* issue = openByMenu<TfrmBSOOrderMove>("mnuToKassir");
    ASSERT_NE(issue, nullptr);
    const Rows blanks = query("select count(*) from BSOORDER");
    const auto press = [&](Nav button) { ASSERT_TRUE(receipt->DBNavigator->click(button)); };
    // Each case begins the row standing on `number`, the blank the issue then hands over.
    const struct {
        const char* how;
        std::function<void()> begin;
        db::DatasetState state;
        const char* row;
        std::string number;
    } cases[] = {
        {"«+»", [&] { press(Nav::Insert); }, db::DatasetState::Insert, "приход БСО", "5551234561"},
        {"the navigator's edit", [&] { press(Nav::Edit); }, db::DatasetState::Edit,
         "исправление БСО SU № 5551234562", "5551234562"},
        // The key is written into the row when the user leaves the field for the issue window.
        {"the first key in «Номер»",
         [&] {
             focus(receipt->edNumber);
             typeText(receipt->edNumber, "7");
         },
         db::DatasetState::Edit, "исправление БСО SU № 7", "5551234563"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        activate(*receipt);
        clickBlank(*receipt->dxDBGrid1, c.number);
        c.begin();
        activate(*issue);
        expectEachRefused(
            {{"the issue date", [&] { setDate(issue->edtDataOut, QDate(2010, 1, 10)); }},
             {"the cashier", [&] { choose(issue->edtPerson, "Иванов И.И."); }},
             {"«Номер»", [&] { typeInto(issue->edtNumber, "2412349700", issue->edtDataIn); }, 11},
             {"a click on another blank",
              [&] { clickBlank(*issue->dxDBGrid1, c.number == "5551234562" ? "5551234563" : "5551234562"); }},
             {"«Передать»", [&] { click(issue->btnRemove); }}},
            "В окне «Ввод БСО» вводится " + std::string(c.row) +
                ".\nСохраните его кнопкой «OK» или отмените кнопкой «Отмена», затем повторите.");
        EXPECT_EQ(dmMain->qryBSOOrder.state(), c.state);
        EXPECT_EQ(query("select count(*) from BSOORDER"), blanks);

        activate(*receipt);
        click(receipt->btnCancel);
        activate(*issue);
        services.messages.clear();
        typeIssue(*issue, c.number);
        click(issue->btnRemove);
        ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
        EXPECT_EQ(query("select IDPERSON from BSOORDER where NUMBER = '" + c.number + "'"), (Rows{{"100"}}));
    }
    EXPECT_EQ(query("select count(*) from BSOORDER"), blanks) << "no row of the receipt stored";
}

// "+" pressed in the receipt and nothing typed yet: the issue window opened
// beside it leaves the new row where it is, so what the receipt types then
// is the new run its OK stores, and the blank the list stood on stays as stored.
TEST_F(SharedWindowsTest, TheIssueWindowOpenedLeavesTheReceiptsNewRowWhereItIs) {
    stockBlanks({"7770029999"}, 0);
    ASSERT_TRUE(startOffice());
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    ASSERT_TRUE(receipt->DBNavigator->click(Nav::Insert));
    auto* issue = openByMenu<TfrmBSOOrderMove>("mnuToKassir");
    ASSERT_NE(issue, nullptr);
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(dmMain->qryBSOOrder.state(), db::DatasetState::Insert);

    activate(*receipt);
    fillReceipt(*receipt, "8880000001", 3);
    okStoresTheTypedThree(*receipt);
    EXPECT_EQ(query("select NUMBER, BSODATAIN from BSOORDER where NUMBER starting with '777'"),
              (Rows{{"7770029999", "01.01.2010"}}));
}

// A stock window closed while it types, the other stock window open: what
// it typed goes with it. The other window then moves, types and stores its
// own work with no box, and nothing of the closed window's row is stored.
TEST_F(SharedWindowsTest, ATypingWindowClosedLeavesNoTypedRowInTheStock) {
    stockBlanks({"5551234561"}, 0);
    ASSERT_TRUE(startOffice());
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    auto* issue = openByMenu<TfrmBSOOrderMove>("mnuToKassir");
    ASSERT_NE(issue, nullptr);
    const char* const holder = "select IDPERSON, BSODATAOUT from BSOORDER where NUMBER = '5551234561'";

    // Each close asks first ("Не сохранено: …"); the recorder answers "Да".
    const auto closeAsked = [&](ui::ChildWindow& window) {
        closeChild(window);
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text.rfind("Не сохранено: ", 0), 0u) << services.messages[0].text;
        services.messages.clear();
    };
    // The issue typed and closed: the receipt's "+" would have stored the cashier on the blank.
    typeIssue(*issue, "5551234561");
    closeAsked(*issue);
    EXPECT_FALSE(dmMain->qryBSOOrder.editing());
    activate(*receipt);
    typeReceipt(*receipt, "8880000001", 3);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(work(holder), (Rows{{"<null>", "<null>"}}));

    // The receipt typed and closed: the issue's click on a blank would have stored the run's row.
    // What the issue types then is its own: the receipt opened again leaves it alone.
    issue = openByMenu<TfrmBSOOrderMove>("mnuToKassir");
    ASSERT_NE(issue, nullptr);
    closeAsked(*receipt);
    EXPECT_FALSE(dmMain->qryBSOOrder.editing());
    activate(*issue);
    typeIssue(*issue, "5551234561");
    ASSERT_NE(openByMenu<TfrmBSOOrder>("N19"), nullptr);
    activate(*issue);
    click(issue->btnRemove);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query(holder), (Rows{{"100", "10.01.2010"}}));
    EXPECT_EQ(receivedInWork(), Rows{});
}

// Closing the program while a receipt, an issue or a sale is typed asks
// first, as the sale window's close asks: "Нет" keeps the program open and
// the work as typed; "Да" drops it, stores nothing of it and ends the program.
TEST_F(SharedWindowsTest, ClosingTheProgramAsksBeforeItDropsWorkTyped) {
    stockBlanks({"5551234561"}, 0);  // for the issue
    stockBlanks({"5551234562"});     // the cashier's, for the sale
    const auto closeWindow = [] { frmMain->close(); };
    const auto exitItem = [this] { clickItem("mnuExit"); };
    const struct {
        const char* what;
        std::function<void()> type;
        std::function<void()> close;
        std::string question;
        db::Query TdmMain::*typedIn;
    } cases[] = {
        {"a receipt, the window closed",
         [&] {
             auto* receipt = openByMenu<TfrmBSOOrder>("N19");
             ASSERT_NE(receipt, nullptr);
             typeReceipt(*receipt, "8880000001", 3);
         },
         closeWindow, "Не сохранено: приход БСО SU № 8880000001. Закрыть окно без сохранения?",
         &TdmMain::qryBSOOrder},
        {"an issue, «Выход»",
         [&] {
             auto* issue = openByMenu<TfrmBSOOrderMove>("mnuToKassir");
             ASSERT_NE(issue, nullptr);
             typeIssue(*issue, "5551234561");
         },
         exitItem,
         "Не сохранено: передача БСО SU № 5551234561 кассиру Иванов И.И. Закрыть окно без "
         "сохранения?",
         &TdmMain::qryBSOOrder},
        {"a transfer: «+», a date typed, the window closed",
         [&] {
             auto* transfer = openByMenu<TfrmBSOOrderMoveTo>("N25");
             ASSERT_NE(transfer, nullptr);
             ASSERT_TRUE(transfer->DBNavigator1->click(Nav::Insert));
             focus(transfer->edtDataOut);
             typeText(transfer->edtDataOut, "15012010");  // still in the edit
         },
         closeWindow, "Не сохранено: передача БСО от 15.01.2010. Закрыть окно без сохранения?",
         &TdmMain::qryvBSOLog},
        {"a sale, the window closed",
         [&] {
             TfrmSell* sale = openSaleWindow();
             ASSERT_NE(sale, nullptr);
             openDay(*sale);
             typeSale(*sale, "5551234562");
             ASSERT_NE(work("select IDSELL from BSOORDER where NUMBER = '5551234562'"), (Rows{{"<null>"}}))
                 << "the blank is marked for the sale";
         },
         closeWindow, "Продажа не сохранена. Закрыть окно без сохранения?", &TdmMain::qrySell},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(startOffice());
        c.type();
        ASSERT_FALSE(HasFatalFailure());
        services.messages.clear();
        services.scriptAnswers({ui::Answer::No});
        c.close();
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, c.question);
        EXPECT_EQ(services.messages[0].caption, "Внимание!");
        EXPECT_EQ(services.messages[0].buttons, ui::Buttons::YesNo);
        EXPECT_FALSE(core::terminationRequested()) << "«Нет» keeps the program open";
        EXPECT_TRUE((dmMain->*c.typedIn).editing()) << "and the work as typed";

        services.scriptAnswers({ui::Answer::Yes});
        c.close();
        EXPECT_EQ(services.messages.size(), 2u);
        EXPECT_TRUE(core::terminationRequested());
        stop();
        EXPECT_EQ(query("select count(*) from BSOORDER where NUMBER starting with '888'"), (Rows{{"0"}}));
        EXPECT_EQ(query("select NUMBER, IDPERSON, IDSELL from BSOORDER where NUMBER starting with '555' "
                        "order by NUMBER"),
                  (Rows{{"5551234561", "<null>", "<null>"}, {"5551234562", "100", "<null>"}}));
        EXPECT_EQ(query("select count(*) from SELL where BSONUMBER = '5551234562'"), (Rows{{"0"}}));
    }
}

// The program ends after a receipt and after an import as at «Выход»: each
// window holding typed work asks first. Kept, the work stays typed and the
// program open; let go, the program ends and stores nothing of it. What the
// receipt or the import stored stays stored either way, and the receipt's
// own window, its run stored, asks nothing. A sale being entered stops the
// receipt and the import before they write: their commit would take it.
TEST_F(SharedWindowsTest, EveryEndAfterWorkAsksTheWindowsHoldingTypedWork) {
    stockBlanks({"5551234562"});  // the cashier's, for the sale
    const std::filesystem::path folder = m_dir.path() / "Export";
    const std::string airline = "select AIRCOMPANYNAME from AIRCOMPANY where IDAIRCOMPANY = 1";
    const std::string receipt = "select count(*) from BSOORDER where NUMBER starting with '888'";
    struct End {
        const char* what;
        std::function<void()> open;  // before the work: the sale window hides the System menu
        std::function<void()> end;
        bool writes;         // the end stores work of its own first
        std::string stored;  // a query over what the end's own work stored
        Rows storedRows;     // its rows once stored
        Rows notStoredRows;
        std::string undo;    // the next case starts on the database as it was
    };
    const End ends[] = {
        {"the receipt",
         [&] { ASSERT_NE(openByMenu<TfrmBSOOrder>("N19"), nullptr); },
         [&] {
             auto* window = frmMain->findChild<TfrmBSOOrder*>();
             activate(*window);
             typeReceipt(*window, "8880000001", 3);
             click(window->btnOK);
         },
         true, receipt, {{"3"}}, {{"0"}}, "delete from BSOORDER where NUMBER starting with '888'"},
        {"the import",
         [&] {
             std::filesystem::create_directories(folder);
             std::ofstream(folder / "export_AIRCOMPANY6.txt", std::ios::binary)
                 << text::fromUtf8("1\tАэрофлот-Дон\tSU\t\t\t\t\t\n");
             ASSERT_NE(openByMenu<TfrmImport>("N112"), nullptr);
         },
         [&] {
             auto* window = frmMain->findChild<TfrmImport*>();
             activate(*window);
             window->Edit1->setText("6");
             click(window->BitBtn1);
         },
         true, airline, {{"Аэрофлот-Дон"}}, {{"Аэрофлот"}},
         "update AIRCOMPANY set AIRCOMPANYNAME = 'Аэрофлот' where IDAIRCOMPANY = 1"},
        {"«Выход»", [] {}, [&] { clickItem("mnuExit"); }, false, receipt, {{"0"}}, {{"0"}}, ""},
    };
    const std::string rowQuestion =
        "Запись не сохранена. Сохранить изменения перед закрытием окна?";
    struct Work {
        const char* what;
        std::function<void()> type;
        std::string question;
        ui::Answer keep, letGo;
        db::Query TdmMain::*typedIn;
        std::string stored;  // a query counting the work stored
        bool stopsWrites;
    };
    const Work works[] = {
        {"a city typed in its directory",
         [&] {
             ASSERT_NE(openByMenu<directories::TfrmDirectory>("N12"), nullptr);
             auto* cities = qobject_cast<directories::TfrmDirectory*>(frmMain->activeChild());
             ASSERT_TRUE(cities->DBNavigator->click(Nav::Insert));
             typeInCurrentCell(*cities->dxDBGrid1, "CITYNAME", "Норильск");
         },
         rowQuestion, ui::Answer::Cancel, ui::Answer::No, &TdmMain::qryCity,
         "select count(*) from CITY where CITYNAME = 'Норильск'", false},
        {"a cash movement",
         [&] {
             auto* cash = openByMenu<TfrmInkassa>("N28");
             ASSERT_NE(cash, nullptr);
             ASSERT_TRUE(cash->DBNavigator1->click(Nav::Insert));
             cash->dedInkassaDate->setValue(db::DateTime::date(2010, 1, 10));
             choose(cash->ledPerson, "Петров П.П.");
             typeInto(cash->dedSumma, "1000");
         },
         rowQuestion, ui::Answer::Cancel, ui::Answer::No, &TdmMain::qryInkassa,
         "select count(*) from INKASSA where SUMMA = 1000", false},
        {"a working day",
         [&] {
             auto* days = openByMenu<TfrmWorkDays>("N37");
             ASSERT_NE(days, nullptr);
             ASSERT_TRUE(days->DBNavigator1->click(Nav::Insert));
             choose(days->ledPerson, "Петров П.П.");
         },
         rowQuestion, ui::Answer::Cancel, ui::Answer::No, &TdmMain::qryWorkDays,
         "select count(*) from WORKDAYS where WORKDATE = 'today'", false},
        {"a route point",
         [&] {
             TfrmSell* sale = openSaleWindow();
             ASSERT_NE(sale, nullptr);
             openDay(*sale);
             auto* editor = frmMain->openChild<TfrmTrace>();
             ASSERT_NE(editor, nullptr);
             choose(editor->dxDBLookupEdit1, "OVB");
         },
         rowQuestion, ui::Answer::Cancel, ui::Answer::No, &TdmMain::qryTrace,
         "select count(*) from TRACE where CITYFROM = 2", true},  // a point is the sale's
        {"a sale",
         [&] {
             TfrmSell* sale = openSaleWindow();
             ASSERT_NE(sale, nullptr);
             openDay(*sale);
             typeSale(*sale, "5551234562");
         },
         "Продажа не сохранена. Закрыть окно без сохранения?", ui::Answer::No, ui::Answer::Yes,
         &TdmMain::qrySell, "select count(*) from SELL where BSONUMBER = '5551234562'", true},
    };
    for (const End& end : ends) {
        for (const Work& work : works) {
            const bool stopped = work.stopsWrites && end.writes;
            for (const bool kept : {true, false}) {
                if (stopped && !kept) continue;  // nothing is asked
                SCOPED_TRACE(std::string(end.what) + ", " + work.what +
                             (kept ? ", kept" : ", let go"));
                ASSERT_TRUE(startOffice());
                end.open();
                work.type();
                ASSERT_FALSE(HasFatalFailure());
                services.messages.clear();
                services.scriptAnswers({kept ? work.keep : work.letGo});
                end.end();
                QApplication::processEvents();
                ASSERT_EQ(services.messages.size(), 1u) << shownTexts();
                if (stopped) {
                    EXPECT_EQ(services.messages[0].text, dmMain->saleBeingEnteredMessage());
                } else {
                    EXPECT_EQ(services.messages[0].text, work.question);
                }
                EXPECT_EQ(core::terminationRequested(), !kept);
                if (kept) {
                    EXPECT_TRUE((dmMain->*work.typedIn).editing()) << "the work as typed";
                }
                stop();
                EXPECT_EQ(query(end.stored), stopped ? end.notStoredRows : end.storedRows);
                EXPECT_EQ(query(work.stored), (Rows{{"0"}}));
                if (!end.undo.empty()) exec(end.undo);
            }
        }
    }
}

// A window's close answered «Нет» drops the row typed in it: the shared
// dataset is left with no row begun, so nothing the window no longer shows
// can be stored later, by that window opened again or by any other. A city
// in its directory, a cash movement, a working day, a route point.
TEST_F(SharedWindowsTest, ANoAtAWindowsCloseDropsTheRowTypedInIt) {
    const auto noSetup = [] {};
    const struct {
        const char* what;
        std::function<void()> setup;
        std::function<ui::ChildWindow*()> open;
        std::function<void(ui::ChildWindow&)> type;
        db::Query TdmMain::*typedIn;
        std::string stored;  // counts the row once stored
    } windows[] = {
        {"a city", noSetup,
         [&] { return static_cast<ui::ChildWindow*>(openByMenu<directories::TfrmDirectory>("N12")); },
         [&](ui::ChildWindow& w) {
             auto& cities = static_cast<directories::TfrmDirectory&>(w);
             ASSERT_TRUE(cities.DBNavigator->click(Nav::Insert));
             typeInCurrentCell(*cities.dxDBGrid1, "CITYNAME", "Норильск");
             typeInCurrentCell(*cities.dxDBGrid1, "CITYCODE", "NSK");
         },
         &TdmMain::qryCity, "select count(*) from CITY where CITYCODE = 'NSK'"},
        {"a cash movement", noSetup,
         [&] { return static_cast<ui::ChildWindow*>(openByMenu<TfrmInkassa>("N28")); },
         [&](ui::ChildWindow& w) {
             auto& cash = static_cast<TfrmInkassa&>(w);
             ASSERT_TRUE(cash.DBNavigator1->click(Nav::Insert));
             cash.dedInkassaDate->setValue(db::DateTime::date(2010, 1, 10));
             choose(cash.ledPerson, "Петров П.П.");
             typeInto(cash.dedSumma, "1000");
         },
         &TdmMain::qryInkassa, "select count(*) from INKASSA where SUMMA = 1000"},
        {"a working day", noSetup,
         [&] { return static_cast<ui::ChildWindow*>(openByMenu<TfrmWorkDays>("N37")); },
         [&](ui::ChildWindow& w) {
             auto& days = static_cast<TfrmWorkDays&>(w);
             ASSERT_TRUE(days.DBNavigator1->click(Nav::Insert));
             choose(days.ledPerson, "Петров П.П.");
         },
         &TdmMain::qryWorkDays, "select count(*) from WORKDAYS where WORKDATE = 'today'"},
        {"a route point",
         [&] {
             TfrmSell* sale = openSaleWindow();  // the route's window; it types nothing here
             ASSERT_NE(sale, nullptr);
             openDay(*sale);
         },
         [&] { return static_cast<ui::ChildWindow*>(frmMain->openChild<TfrmTrace>()); },
         [&](ui::ChildWindow& w) {
             choose(static_cast<TfrmTrace&>(w).dxDBLookupEdit1, "OVB");
         },
         &TdmMain::qryTrace, "select count(*) from TRACE where CITYFROM = 2"},
    };
    const std::string question = "Запись не сохранена. Сохранить изменения перед закрытием окна?";
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        ASSERT_TRUE(startOffice());
        w.setup();
        ASSERT_FALSE(HasFatalFailure());
        ui::ChildWindow* window = w.open();
        ASSERT_NE(window, nullptr);
        w.type(*window);
        ASSERT_FALSE(HasFatalFailure());
        db::Query& typedIn = dmMain->*w.typedIn;
        ASSERT_TRUE(typedIn.modified());
        services.messages.clear();
        services.scriptAnswers({ui::Answer::No});
        closeChild(*window);
        ASSERT_EQ(services.messages.size(), 1u) << shownTexts();
        EXPECT_EQ(services.messages[0].text, question);
        EXPECT_FALSE(typedIn.editing()) << "no row is left begun";

        // The window opened again begins nothing of the dropped row: its OK stores nothing.
        window = w.open();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(typedIn.modified());
        click(window->findChild<ui::Button*>("btnOK"));
        QApplication::processEvents();
        EXPECT_EQ(work(w.stored), (Rows{{"0"}}));
        stop();
        EXPECT_EQ(query(w.stored), (Rows{{"0"}}));
    }
}

// A directory window asks at its close about a row begun in it alone: a
// firm the sale window adds to the same list is the sale's, and stays as
// typed for the sale to store.
TEST_F(SharedWindowsTest, ADirectoryWindowsCloseLeavesAFirmTheSaleAddsAsTyped) {
    stockBlanks({"5551234561"});
    ASSERT_TRUE(startOffice());
    auto* firms = openByMenu<directories::TfrmDirectory>("N16");
    ASSERT_NE(firms, nullptr);
    TfrmSell* sale = openSaleWindow();
    ASSERT_NE(sale, nullptr);
    openDay(*sale);
    typeSale(*sale, "5551234561");
    click(sale->sbnAdd);
    typeInto(sale->edtFirm, "ООО Вектор");
    services.messages.clear();

    closeChild(*firms);
    EXPECT_TRUE(services.messages.empty()) << shownTexts();
    EXPECT_EQ(dmMain->qryFirm.state(), db::DatasetState::Insert);
    activate(*sale);
    click(sale->sbnSave);
    EXPECT_TRUE(services.messages.empty()) << shownTexts();
    EXPECT_EQ(work("select FIRMNAME from FIRM where FIRMNAME = 'ООО Вектор'"),
              (Rows{{"ООО Вектор"}}));
}

// A refused OK keeps the run typed, the count with it: corrected, it is stored.
TEST_F(SharedWindowsTest, AReceiptRefusedKeepsWhatWasTypedForTheCorrection) {
    stockBlanks({"8880000002"}, 0);
    ASSERT_TRUE(startOffice());
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    typeReceipt(*receipt, "8880000001", 3);
    click(receipt->btnOK);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("уже есть на складе (8880000002)"), std::string::npos)
        << services.messages[0].text;
    EXPECT_FALSE(core::terminationRequested());
    expectReceiptShows(*receipt, "8880000001", 3);

    typeInto(receipt->edNumber, "8880000003", receipt->edSeria);
    click(receipt->btnOK);
    ASSERT_EQ(services.messages.size(), 1u) << services.messages.back().text;
    EXPECT_EQ(received(), (Rows{{"8880000002", "1", "01.01.2010", "<null>"},
                                {"8880000003", "1", "02.01.2010", "<null>"},
                                {"8880000004", "1", "02.01.2010", "<null>"},
                                {"8880000005", "1", "02.01.2010", "<null>"}}));
}

// A directory import whose day fails undoes its own step: the sale window
// open beside it goes on, its lists open and "+" live. (The sale window hides
// the System menu: the import window is opened first.)
TEST_F(SharedWindowsTest, AFailedDirectoryImportLeavesTheOpenSaleWindowWorking) {
    stockBlanks({"5551234561"});
    const std::filesystem::path folder = m_dir.path() / "Export";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "export_AIRCOMPANY6.txt", std::ios::binary)
        << text::fromUtf8("1\tАэрофлот-Дон\tSU\t\t\t\t\t\nx\t\t\t\t\t\t\t\n");
    ASSERT_TRUE(startOffice());
    auto* import = openByMenu<TfrmImport>("N112");
    ASSERT_NE(import, nullptr);
    TfrmSell* sale = openSaleWindow();
    ASSERT_NE(sale, nullptr);
    openDay(*sale);
    ASSERT_TRUE(dmMain->qrySell.active());

    activate(*import);
    import->Edit1->setText("6");
    click(import->BitBtn1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Ошибка импорта данных") << "the failure is told";
    EXPECT_FALSE(core::terminationRequested());
    EXPECT_EQ(query("select AIRCOMPANYNAME from AIRCOMPANY where IDAIRCOMPANY = 1"),
              (Rows{{"Аэрофлот"}}))
        << "nothing of the day is kept";
    EXPECT_EQ(work("select rdb$get_context('USER_TRANSACTION', 'MV_EXCHANGE_IMPORT') from rdb$database"),
              (Rows{{"<null>"}}))
        << "the period lock holds again for this desk";
    import->closeWindow();
    QApplication::processEvents();

    activate(*sale);
    EXPECT_TRUE(dmMain->qrySell.active());
    EXPECT_TRUE(dmMain->qryvSells.active());
    ASSERT_TRUE(sale->DBNavigator->button(Nav::Insert)->isEnabled());
    typeSale(*sale, "5551234561");
    sale->PageControl->setCurrentWidget(sale->TabSheet2);
    typeInto(sale->dedPrice, "1000");
    sale->PageControl->setCurrentWidget(sale->TabSheet1);
    click(sale->btnOK);
    ASSERT_EQ(services.messages.size(), 1u) << services.messages.back().text;
    EXPECT_EQ(query("select count(*) from SELL where BSONUMBER = '5551234561'"), (Rows{{"1"}}));
}

// A firm added while a sale is typed is the sale's: "Отмена" names it before
// it goes; No keeps both, Yes undoes both.
TEST_F(SharedWindowsTest, CancellingASaleNamesTheFirmAddedMeanwhile) {
    stockBlanks({"5551234561"});
    ASSERT_TRUE(startDesk());
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    typeSale(*w, "5551234561");
    click(w->sbnAdd);
    typeInto(w->edtFirm, "ООО Вектор");
    click(w->sbnSave);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    const char* const firm = "select FIRMNAME from FIRM where FIRMNAME = 'ООО Вектор'";

    const std::string asked =
        "Отменить вводимую продажу?\nВместе с ней будет удалено добавленное при ее вводе: фирма «ООО Вектор».";
    services.scriptAnswers({ui::Answer::No});
    click(w->btnCancel);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, asked);
    EXPECT_EQ(services.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert) << "No: the sale is still typed";
    EXPECT_EQ(work(firm), (Rows{{"ООО Вектор"}}));

    // The window's close asks the same, the firm named.
    services.scriptAnswers({ui::Answer::No});
    w->closeWindow();
    QApplication::processEvents();
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[1].text,
              "Продажа не сохранена. Закрыть окно без сохранения?\nВместе с ней будет удалено добавленное "
              "при ее вводе: фирма «ООО Вектор».");

    services.scriptAnswers({ui::Answer::Yes});
    click(w->btnCancel);
    ASSERT_EQ(services.messages.size(), 3u);
    EXPECT_EQ(services.messages[2].text, asked);
    EXPECT_NE(dmMain->qrySell.state(), db::DatasetState::Insert);
    EXPECT_EQ(work(firm), Rows{});
    EXPECT_EQ(query(firm), Rows{});

    // A sale with nothing of other tables is dropped without a question.
    startSale(*w, "Продажа", "Наличными", QDate(2010, 1, 10));
    typeInto(w->edtPasName, "ПЕТРОВ П.П.");
    click(w->btnCancel);
    EXPECT_EQ(services.messages.size(), 3u) << services.messages.back().text;
    EXPECT_NE(dmMain->qrySell.state(), db::DatasetState::Insert);
}

}  // namespace
