// Blank stock as the office works it: a run received with its leading
// zeros (the program then ends through its exit), an overlapping run
// refused, part of the run issued to a cashier, some blanks moved to another
// cashier, and the custody log telling each blank's story; a cashier sees and
// moves only his own blanks; blank payments.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTest>

#include "core/app_control.h"
#include "core/mv_dm.h"
#include "directories/blank_issue.h"
#include "directories/blank_payments.h"
#include "directories/blank_receipt.h"
#include "directories/blank_transfer.h"
#include "directories/stock_rules.h"
#include "platform/db/savepoint.h"
#include "tests/directories/directory_test_fixture.h"

namespace directories_test {
namespace {

using B = ui::DbNavigator::Button;

class BlankStockTest : public DirectoryTest {
protected:
    static int stockRow(const ui::DbGrid& grid, const QString& series, const QString& number) {
        for (int row = 0; row < grid.visibleRowCount(); ++row)
            if (grid.cellText(row, "SERIA") == series && grid.cellText(row, "NUMBER") == number)
                return row;
        return -1;
    }
    // Stands on a blank of the issue window and issues a run of it.
    void issue(TfrmBSOOrderMove& window, const QString& number, const QString& cashier,
               const db::DateTime& date, int count) {
        const int row = stockRow(*window.dxDBGrid1, "AB", number);
        ASSERT_GE(row, 0) << number.toStdString();
        clickRow(*window.dxDBGrid1, row);
        choose(window.edtPerson, cashier);
        window.edtDataOut->setValue(date);
        window.dxSpinEdit1->setValue(count);
        window.btnRemove->click();
    }
    std::string lastMessage() const {
        return services.messages.empty() ? std::string() : services.messages.back().text;
    }
};

TEST_F(BlankStockTest, ReceiptIssueAndTransferTellEachBlanksStory) {
    // Two numbers as an old receipt may have left them.
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER) values (400, 1, '0777.000')",
                "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER) values (401, 1, '12.05')",
                "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, CLOSED) values (402, 1, '0888.0', 1)"});

    // Receipt: six S7 blanks from 0000100; the program then ends through its exit.
    ASSERT_TRUE(clickMenu("N19"));
    auto* receipt = active<TfrmBSOOrder>();
    ASSERT_NE(receipt, nullptr);
    EXPECT_FALSE(receipt->btnOK->isEnabled());  // until a receipt date is entered
    receive(*receipt, "S7", "ab", "0000100", 6);
    EXPECT_TRUE(services.messages.empty()) << lastMessage();
    EXPECT_TRUE(core::terminationRequested());
    stop();
    EXPECT_EQ(query("select NUMBER, SERIA, IDBSO, BSODATAIN, IDPERSON, BSODATAOUT from BSOORDER "
                    "where IDBSO = 5 order by NUMBER"),
              (Rows{{"0000100", "AB", "5", "05.01.2010", "<null>", "<null>"},
                    {"0000101", "AB", "5", "05.01.2010", "<null>", "<null>"},
                    {"0000102", "AB", "5", "05.01.2010", "<null>", "<null>"},
                    {"0000103", "AB", "5", "05.01.2010", "<null>", "<null>"},
                    {"0000104", "AB", "5", "05.01.2010", "<null>", "<null>"},
                    {"0000105", "AB", "5", "05.01.2010", "<null>", "<null>"}}));
    EXPECT_EQ(query("select count(*) from USERLOG where IDUSERS = 1 and DATEOUT is null"),
              (Rows{{"0"}}));  // the logout was stamped
    // A whole number stored with a zero fraction got its digits back; nothing else changed.
    EXPECT_EQ(query("select NUMBER from BSOORDER where IDBSOORDER in (400, 401, 402) order by 1"),
              (Rows{{"0777"}, {"0888.0"}, {"12.05"}}));  // a closed period's blank waits

    // Meanwhile another cashier took 0000102, and series CD has its own 0000101.
    exec("update BSOORDER set IDPERSON = 101 where NUMBER = '0000102'");
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (500, 5, 'CD', '0000101')");
    restartShown(core_test::kAdminLogin, core_test::kAdminPassword);

    // A run that overlaps the stock is refused and writes nothing.
    ASSERT_TRUE(clickMenu("N19"));
    receipt = active<TfrmBSOOrder>();
    receive(*receipt, "S7", "AB", "0000098", 5);
    EXPECT_FALSE(core::terminationRequested());
    EXPECT_NE(lastMessage().find("уже есть на складе (0000100, 0000101, 0000102)"),
              std::string::npos)
        << lastMessage();
    EXPECT_EQ(valueInProgram("select count(*) from BSOORDER where IDBSO = 5"), "7");
    EXPECT_EQ(receipt->dxSpinEdit1->value(), 5) << "kept for the correction";
    EXPECT_TRUE(receipt->dxDBGrid1->isVisible());
    receipt->btnCancel->click();  // the refused run dropped, the window closes without a question
    receipt->closeWindow();
    settle();

    // Issue: 0000105 alone, then a run of four from 0000100. The run takes
    // only free blanks of the series: 0000102 (held) and CD 0000101 stay.
    ASSERT_TRUE(clickMenu("mnuToKassir"));
    auto* issueWindow = active<TfrmBSOOrderMove>();
    ASSERT_NE(issueWindow, nullptr);
    issue(*issueWindow, "0000105", "Иванов И.И.", db::DateTime::date(2010, 1, 10), 1);
    issue(*issueWindow, "0000100", "Иванов И.И.", db::DateTime::date(2010, 1, 10), 4);
    EXPECT_TRUE(services.messages.size() == 1) << lastMessage();  // only the refusal above
    EXPECT_EQ(inProgram("select SERIA, NUMBER, IDPERSON, BSODATAOUT from BSOORDER where IDBSO = 5 "
                        "order by SERIA, NUMBER"),
              (Rows{{"AB", "0000100", "100", "10.01.2010"},
                    {"AB", "0000101", "100", "10.01.2010"},
                    {"AB", "0000102", "101", "<null>"},
                    {"AB", "0000103", "100", "10.01.2010"},
                    {"AB", "0000104", "100", "10.01.2010"},
                    {"AB", "0000105", "100", "10.01.2010"},
                    {"CD", "0000101", "<null>", "<null>"}}));
    EXPECT_EQ(issueWindow->dxSpinEdit1->value(), 0);
    issueWindow->closeWindow();
    settle();

    // Transfer: the list ordered by blank; from 0000104 two rows to Петров.
    // Their custody rows are not consecutive (0000105 was issued first).
    ASSERT_TRUE(clickMenu("N25"));
    auto* transfer = active<TfrmBSOOrderMoveTo>();
    ASSERT_NE(transfer, nullptr);
    transfer->CheckBox1->setChecked(true);
    transfer->CheckBox1->setChecked(false);
    ui::DbGrid& list = *transfer->dxDBGrid1;
    const int from = rowOf(list, "NUMBER", "0000104");
    ASSERT_GE(from, 0);
    EXPECT_EQ(list.cellText(from + 1, "NUMBER"), "0000105");
    clickRow(list, from);
    choose(transfer->edtPerson, "Петров П.П.");
    transfer->edtDataOut->setValue(db::DateTime::date(2010, 1, 15));
    transfer->dxSpinEdit1->setValue(2);
    transfer->btnRemove->click();
    EXPECT_TRUE(services.messages.size() == 1) << lastMessage();
    EXPECT_EQ(transfer->dxSpinEdit1->value(), 0);
    for (int row = 0; row < list.visibleRowCount(); ++row)
        EXPECT_EQ(list.cellText(row, "DATEOUT"), "") << "the list holds open rows only";

    // The custody log, blank by blank.
    EXPECT_EQ(inProgram("select o.NUMBER, l.IDPERSON, l.DATEIN, l.DATEOUT from BSOLOG l "
                        "join BSOORDER o on o.IDBSOORDER = l.IDBSOORDER "
                        "where o.IDBSO = 5 order by o.NUMBER, l.IDBSOLOG"),
              (Rows{{"0000100", "100", "10.01.2010", "<null>"},
                    {"0000101", "100", "10.01.2010", "<null>"},
                    {"0000103", "100", "10.01.2010", "<null>"},
                    {"0000104", "100", "10.01.2010", "15.01.2010"},
                    {"0000104", "101", "15.01.2010", "<null>"},
                    {"0000105", "100", "10.01.2010", "15.01.2010"},
                    {"0000105", "101", "15.01.2010", "<null>"}}));
    // The holders moved; the issue date stays as the warehouse set it.
    EXPECT_EQ(inProgram("select NUMBER, IDPERSON, BSODATAOUT from BSOORDER where IDBSO = 5 and "
                        "NUMBER in ('0000104', '0000105') order by NUMBER"),
              (Rows{{"0000104", "101", "10.01.2010"}, {"0000105", "101", "10.01.2010"}}));

    // "Показать все" lists the closed rows too.
    const int open = list.visibleRowCount();
    transfer->CheckBox1->setChecked(true);
    EXPECT_EQ(list.visibleRowCount(), open + 2);
    transfer->closeWindow();
    settle();
    // The shared list is back to the open rows for every other window.
    dmMain->qryvBSOLog.open();
    dmMain->qryvBSOLog.fetchAll();
    EXPECT_EQ(static_cast<int>(dmMain->qryvBSOLog.rowCount()), open);
}

TEST_F(BlankStockTest, ADateTypedIntoTheReceiptOrIssueIsTakenByTabAndTabMovesOn) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) "
                "values (400, 5, 'AB', '0000100', '2010-01-05')"});
    ASSERT_TRUE(clickMenu("N19"));
    auto* receipt = active<TfrmBSOOrder>();
    ASSERT_NE(receipt, nullptr) << lastMessage();
    ASSERT_TRUE(receipt->DBNavigator->click(B::Insert));
    ASSERT_FALSE(receipt->btnOK->isEnabled());
    focus(receipt->edtDataIn);
    QTest::keyClicks(receipt->edtDataIn, "06.01.2010");
    QTest::keyClick(receipt->edtDataIn, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), receipt->edtDataIn);
    EXPECT_TRUE(receipt->btnOK->isEnabled());  // OK follows the date entered
    EXPECT_EQ(dmMain->qryBSOOrder.fieldByName("BSODATAIN").asString(), "06.01.2010");
    receipt->btnCancel->click();
    receipt->closeWindow();
    settle();

    ASSERT_TRUE(clickMenu("mnuToKassir"));
    auto* issueWindow = active<TfrmBSOOrderMove>();
    ASSERT_NE(issueWindow, nullptr);
    clickRow(*issueWindow->dxDBGrid1, stockRow(*issueWindow->dxDBGrid1, "AB", "0000100"));
    focus(issueWindow->edtDataOut);
    QTest::keyClicks(issueWindow->edtDataOut, "10.01.2010");
    QTest::keyClick(issueWindow->edtDataOut, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), issueWindow->edtPerson);
    EXPECT_EQ(dmMain->qryBSOOrder.fieldByName("BSODATAOUT").asString(), "10.01.2010");
    // The grid names the cashier, not his id.
    choose(issueWindow->edtPerson, "Иванов И.И.");
    const int row = stockRow(*issueWindow->dxDBGrid1, "AB", "0000100");
    EXPECT_EQ(issueWindow->dxDBGrid1->cellText(row, "IDPERSON"), "Иванов И.И.");
    EXPECT_TRUE(services.messages.empty()) << lastMessage();
}

TEST_F(BlankStockTest, ATransferRunEndsWithTheListAndMovesEachBlankOnce) {
    // Custody rows 1 (blank 1, Иванов) and 2 (blank 2, Петров) are open.
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    ASSERT_TRUE(clickMenu("N25"));
    auto* transfer = active<TfrmBSOOrderMoveTo>();
    ui::DbGrid& list = *transfer->dxDBGrid1;
    auto move = [&](const char* custodyRow, const char* to, int day, int count) {
        clickRow(list, rowOf(list, "IDBSOLOG", custodyRow));
        choose(transfer->edtPerson, to);
        transfer->edtDataOut->setValue(db::DateTime::date(2010, 1, day));
        transfer->dxSpinEdit1->setValue(count);
        transfer->btnRemove->click();
    };
    const char* custody =
        "select IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT from BSOLOG order by IDBSOLOG";

    move("2", "Иванов И.И.", 12, 5);  // five asked, one row left
    EXPECT_EQ(inProgram(custody), (Rows{{"1", "1", "100", "01.01.2010", "<null>"},
                                        {"2", "2", "101", "01.01.2010", "12.01.2010"},
                                        {"101", "2", "100", "12.01.2010", "<null>"}}));

    // Started on a closed row: that row stays as it is; the blank's open row closes.
    transfer->CheckBox1->setChecked(true);
    move("2", "Петров П.П.", 14, 1);
    EXPECT_EQ(inProgram(custody), (Rows{{"1", "1", "100", "01.01.2010", "<null>"},
                                        {"2", "2", "101", "01.01.2010", "12.01.2010"},
                                        {"101", "2", "100", "12.01.2010", "14.01.2010"},
                                        {"102", "2", "101", "14.01.2010", "<null>"}}));
    EXPECT_EQ(valueInProgram("select IDPERSON from BSOORDER where IDBSOORDER = 2"), "101");

    // Nothing chosen: refused, nothing written.
    transfer->edtDataOut->setValue(std::nullopt);
    transfer->dxSpinEdit1->setValue(1);
    transfer->btnRemove->click();
    EXPECT_EQ(lastMessage(), "Не указана дата передачи.");
    EXPECT_EQ(transfer->dxSpinEdit1->value(), 1);
    EXPECT_EQ(inProgram("select count(*) from BSOLOG"), (Rows{{"4"}}));
}

// What is entered in the transfer (a receiver, a date) and no transfer has
// used, or a row begun in its list with "+", goes with the window only once
// the user agrees, as the issue window asks: "Нет" keeps the window and the
// input. A transfer that used them leaves nothing to ask about.
TEST_F(BlankStockTest, ClosingTheTransferAsksAboutWhatNoTransferHasUsed) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    const auto openTransfer = [&] {
        EXPECT_TRUE(clickMenu("N25"));
        return QPointer<TfrmBSOOrderMoveTo>(active<TfrmBSOOrderMoveTo>());
    };
    // The question the close asked ("" for none), answered `answer`.
    const auto closeAnswering = [&](TfrmBSOOrderMoveTo& window, ui::Answer answer) {
        services.messages.clear();
        services.scriptAnswers({answer});
        window.closeWindow();
        settle();
        return services.messages.empty() ? std::string() : services.messages.back().text;
    };
    const std::string question = " Закрыть окно без сохранения?";

    QPointer<TfrmBSOOrderMoveTo> transfer = openTransfer();
    ASSERT_TRUE(transfer);
    EXPECT_EQ(closeAnswering(*transfer, ui::Answer::No), "") << "nothing entered";
    EXPECT_FALSE(transfer);

    transfer = openTransfer();
    ASSERT_TRUE(transfer);
    choose(transfer->edtPerson, "Петров П.П.");
    EXPECT_EQ(closeAnswering(*transfer, ui::Answer::No),
              "Не сохранено: передача БСО кассиру Петров П.П." + question);
    ASSERT_TRUE(transfer) << "«Нет» keeps the window";
    EXPECT_EQ(transfer->edtPerson->currentText(), "Петров П.П.");

    ui::DbGrid& list = *transfer->dxDBGrid1;
    clickRow(list, rowOf(list, "IDBSOLOG", "1"));
    transfer->edtDataOut->setValue(db::DateTime::date(2010, 1, 12));
    transfer->dxSpinEdit1->setValue(1);
    services.messages.clear();
    transfer->btnRemove->click();
    ASSERT_TRUE(services.messages.empty()) << lastMessage();
    ASSERT_EQ(valueInProgram("select IDPERSON from BSOORDER where IDBSOORDER = 1"), "101");
    transfer->edtDataOut->setValue(db::DateTime::date(2010, 1, 13));
    EXPECT_EQ(closeAnswering(*transfer, ui::Answer::No),
              "Не сохранено: передача БСО кассиру Петров П.П. от 13.01.2010." + question);
    ASSERT_TRUE(transfer);
    transfer->edtDataOut->setValue(db::DateTime::date(2010, 1, 12));
    EXPECT_EQ(closeAnswering(*transfer, ui::Answer::No), "") << "all entered was transferred";
    EXPECT_FALSE(transfer);

    transfer = openTransfer();
    ASSERT_TRUE(transfer);
    ASSERT_TRUE(transfer->DBNavigator1->click(B::Insert));
    EXPECT_EQ(closeAnswering(*transfer, ui::Answer::Yes), "Не сохранено: передача БСО." + question);
    EXPECT_FALSE(transfer);
    EXPECT_FALSE(dmMain->qryvBSOLog.editing());
    EXPECT_EQ(inProgram("select count(*) from BSOLOG"), (Rows{{"3"}}));
}

// After a run the issue window reads its list again: every blank still
// shows, the chosen one with its new cashier, standing on it.
TEST_F(BlankStockTest, TheIssueWindowsListAfterARunShowsEveryBlank) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) "
                "values (400, 5, 'AB', '0000100', '2010-01-05')",
                "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) "
                "values (401, 5, 'AB', '0000101', '2010-01-05')",
                "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) "
                "values (402, 5, 'AB', '0000102', '2010-01-05')"});
    ASSERT_TRUE(clickMenu("mnuToKassir"));
    auto* issueWindow = active<TfrmBSOOrderMove>();
    ASSERT_NE(issueWindow, nullptr);
    ui::DbGrid& grid = *issueWindow->dxDBGrid1;
    const int blanks = grid.visibleRowCount();
    ASSERT_EQ(blanks, std::stoi(valueInProgram("select count(*) from BSOORDER")));
    ASSERT_LT(stockRow(grid, "AB", "0000100"), blanks - 1) << "a blank before the list's last";

    issue(*issueWindow, "0000100", "Иванов И.И.", db::DateTime::date(2010, 1, 10), 1);
    EXPECT_TRUE(services.messages.empty()) << lastMessage();
    EXPECT_EQ(valueInProgram("select IDPERSON from BSOORDER where IDBSOORDER = 400"), "100");
    EXPECT_EQ(grid.visibleRowCount(), blanks);
    const int current = grid.view()->currentIndex().row();
    EXPECT_EQ(grid.cellText(current, "NUMBER"), "0000100");
    EXPECT_EQ(grid.cellText(current, "IDPERSON"), "Иванов И.И.");
}

// A blank may carry another cashier's custody row still open (an older
// program left them so): the transfer closes the giver's row alone.
TEST_F(BlankStockTest, ATransferClosesOnlyTheGiversOpenCustodyRow) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN) "
                "values (60, 1, 101, '01.01.2010')"});
    ASSERT_TRUE(clickMenu("N25"));
    auto* transfer = active<TfrmBSOOrderMoveTo>();
    ui::DbGrid& list = *transfer->dxDBGrid1;
    clickRow(list, rowOf(list, "IDBSOLOG", "1"));
    choose(transfer->edtPerson, "Петров П.П.");
    transfer->edtDataOut->setValue(db::DateTime::date(2010, 1, 12));
    transfer->dxSpinEdit1->setValue(1);
    transfer->btnRemove->click();
    ASSERT_TRUE(services.messages.empty()) << lastMessage();
    EXPECT_EQ(inProgram("select IDBSOLOG, IDPERSON, DATEOUT from BSOLOG where IDBSOORDER = 1 "
                        "order by IDBSOLOG"),
              (Rows{{"1", "100", "12.01.2010"}, {"60", "101", "<null>"}, {"101", "101", "<null>"}}));
}

// A blank whose sale is gone (archived) reads unsold in the list as it did
// when the list was read: it moves, and is not refused as sold meanwhile.
TEST_F(BlankStockTest, ATransferMovesABlankWhoseSaleTheListCannotShow) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"update BSOORDER set IDSELL = 77 where IDBSOORDER = 2"},
               "a blank marked by a sale an earlier version's archive deleted");
    ASSERT_TRUE(clickMenu("N25"));
    auto* transfer = active<TfrmBSOOrderMoveTo>();
    ui::DbGrid& list = *transfer->dxDBGrid1;
    const int row = rowOf(list, "IDBSOLOG", "2");
    ASSERT_EQ(list.cellText(row, "SELLDATE"), "");
    clickRow(list, row);
    choose(transfer->edtPerson, "Иванов И.И.");
    transfer->edtDataOut->setValue(db::DateTime::date(2010, 1, 12));
    transfer->dxSpinEdit1->setValue(1);
    transfer->btnRemove->click();
    ASSERT_TRUE(services.messages.empty()) << lastMessage();
    EXPECT_EQ(valueInProgram("select IDPERSON from BSOORDER where IDBSOORDER = 2"), "100");
}

// How a number reaches "Номер": typed key by key, or pasted at once.
enum class Input { Typed, Pasted };

void enterNumber(ui::DbEdit& edit, const QString& number, Input how) {
    edit.setFocus(Qt::TabFocusReason);
    edit.selectAll();
    if (how == Input::Typed) {
        for (const QChar c : number)
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    } else {
        QGuiApplication::clipboard()->setText(number);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    }
}

const QString k14Digits = "12345678901234";

// The stock holds 14 digits: a longer number, typed or pasted, is never cut
// to another blank's number. Leaving "Номер", and then the window's own
// button, refuse it in the sale window's words and keep it there for the
// correction; 14 digits are taken.
TEST_F(BlankStockTest, AStockWindowTakesABlankNumberWholeOrRefusesIt) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    const struct {
        const char* menu;
        Input how;
        QString number;
        bool refused;
    } cases[] = {
        {"N19", Input::Typed, k14Digits + "56", true},
        {"N19", Input::Pasted, k14Digits + "56", true},
        {"N19", Input::Typed, k14Digits + "5", true},
        {"N19", Input::Pasted, k14Digits, false},
        {"mnuToKassir", Input::Pasted, k14Digits + "56", true},
        {"mnuToKassir", Input::Typed, k14Digits + "5", true},
        {"mnuToKassir", Input::Typed, k14Digits, false},
    };
    db::Query& stock = dmMain->qryBSOOrder;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + (c.how == Input::Typed ? " typed " : " pasted ") +
                     c.number.toStdString());
        services.messages.clear();
        ASSERT_TRUE(clickMenu(c.menu));
        ui::DbEdit* number = nullptr;
        ui::Button* action = nullptr;
        ui::Button* cancel = nullptr;
        QWidget* next = nullptr;
        if (auto* receipt = active<TfrmBSOOrder>()) {
            ASSERT_TRUE(receipt->DBNavigator->click(B::Insert));
            number = receipt->edNumber;
            action = receipt->btnOK;
            action->setEnabled(true);
            cancel = receipt->btnCancel;
            next = receipt->edtDataIn;
        } else {
            auto* issue = active<TfrmBSOOrderMove>();
            ASSERT_NE(issue, nullptr);
            clickRow(*issue->dxDBGrid1, 0);
            number = issue->edtNumber;
            action = issue->btnRemove;
            cancel = issue->btnCancel;
            next = issue->edtDataIn;
        }
        const db::Value before = stock.fieldByName("NUMBER").value();
        enterNumber(*number, c.number, c.how);
        EXPECT_EQ(number->text(), c.number) << "taken whole";
        next->setFocus(Qt::TabFocusReason);
        if (c.refused) {
            const std::string refusal = "Номер БСО " + c.number.toStdString() + " длиннее 14 знаков";
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_EQ(services.messages[0].text, refusal);
            EXPECT_EQ(QApplication::focusWidget(), number) << "kept for the correction";
            action->click();
            ASSERT_EQ(services.messages.size(), 2u);
            EXPECT_EQ(services.messages[1].text, refusal);
            EXPECT_EQ(number->text(), c.number);
            EXPECT_TRUE(stock.editing());
            EXPECT_EQ(stock.fieldByName("NUMBER").value(), before);
        } else {
            EXPECT_TRUE(services.messages.empty()) << lastMessage();
            EXPECT_EQ(stock.fieldByName("NUMBER").asString(), c.number.toStdString());
        }
        cancel->click();
        frmMain->activeChild()->closeWindow();
        settle();
    }
    EXPECT_EQ(inProgram("select count(*) from BSOORDER where char_length(NUMBER) > 7"),
              (Rows{{"0"}}));
}

// OK with a number too long still in "Номер" refuses the receipt in the
// same words, stores nothing and keeps what was typed; corrected, it is
// received as typed.
TEST_F(BlankStockTest, AReceiptWithABlankNumberTooLongIsRefusedAtOKAndGoesThroughCorrected) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    ASSERT_TRUE(clickMenu("N19"));
    auto* receipt = active<TfrmBSOOrder>();
    ASSERT_NE(receipt, nullptr);
    ASSERT_TRUE(receipt->DBNavigator->click(B::Insert));
    choose(receipt->ledBSO, "S7");
    receipt->edtDataIn->setValue(db::DateTime::date(2010, 1, 5));
    receipt->dxSpinEdit1->setValue(2);
    enterNumber(*receipt->edNumber, k14Digits + "56", Input::Pasted);
    receipt->btnOK->click();
    ASSERT_EQ(services.messages.size(), 1u) << lastMessage();
    EXPECT_EQ(lastMessage(), "Номер БСО 1234567890123456 длиннее 14 знаков");
    EXPECT_FALSE(core::terminationRequested());
    EXPECT_EQ(valueInProgram("select count(*) from BSOORDER"), "3");
    EXPECT_EQ(receipt->edNumber->text(), k14Digits + "56");
    EXPECT_EQ(dmMain->qryBSOOrder.state(), db::DatasetState::Insert);
    EXPECT_EQ(receipt->dxSpinEdit1->value(), 2);

    enterNumber(*receipt->edNumber, k14Digits, Input::Typed);
    receipt->btnOK->click();
    ASSERT_EQ(services.messages.size(), 1u) << lastMessage();
    EXPECT_TRUE(core::terminationRequested());
    stop();
    EXPECT_EQ(query("select NUMBER from BSOORDER where IDBSO = 5 order by NUMBER"),
              (Rows{{"12345678901234"}, {"12345678901235"}}));
}

struct RefusalCase {
    const char* name;
    const char* type;
    const char* number;
    bool date;
    int count;
    const char* message;
};

TEST_F(BlankStockTest, AnIncompleteReceiptIsRefusedAndTheProgramGoesOn) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    const RefusalCase cases[] = {
        {"no count", "S7", "0000100", true, 0, "Не указано количество бланков."},
        {"no type", nullptr, "0000100", true, 2, "Не выбран тип БСО."},
        {"letters", "S7", "12A4", true, 2, "Номер БСО должен состоять из цифр"},
        {"too long", "S7", "99999999999999", true, 2, "длиннее 14 цифр"},
        {"no date", "S7", "0000100", false, 2, "Не указана дата поступления."},
    };
    ASSERT_TRUE(clickMenu("N19"));
    auto* receipt = active<TfrmBSOOrder>();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(receipt->DBNavigator->click(B::Insert));
        if (c.type) choose(receipt->ledBSO, c.type);
        focus(receipt->edNumber);
        typeText(receipt->edNumber, c.number);
        if (c.date) receipt->edtDataIn->setValue(db::DateTime::date(2010, 1, 5));
        receipt->btnOK->setEnabled(true);
        receipt->dxSpinEdit1->setValue(c.count);
        receipt->btnOK->click();
        EXPECT_NE(lastMessage().find(c.message), std::string::npos) << lastMessage();
        EXPECT_FALSE(core::terminationRequested());
        EXPECT_EQ(dmMain->qryBSOOrder.state(), db::DatasetState::Insert);  // kept for correction
        EXPECT_EQ(receipt->dxSpinEdit1->value(), c.count);
        receipt->btnCancel->click();
    }
    EXPECT_EQ(valueInProgram("select count(*) from BSOORDER"), "3");
}

TEST_F(BlankStockTest, OnAnEmptyStockChoosingABlankTypeStartsTheReceipt) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"delete from BSOLOG", "delete from BSOORDER"});
    ASSERT_TRUE(clickMenu("N19"));
    auto* receipt = active<TfrmBSOOrder>();
    ASSERT_NE(receipt, nullptr);
    ASSERT_TRUE(dmMain->qryBSOOrder.isEmpty());
    choose(receipt->ledBSO, "S7");  // before "+", as a first day goes
    EXPECT_TRUE(services.messages.empty()) << lastMessage();
    EXPECT_EQ(dmMain->qryBSOOrder.state(), db::DatasetState::Insert);
    EXPECT_EQ(receipt->ledBSO->text(), "S7");
    receipt->btnCancel->click();
}

TEST_F(BlankStockTest, ScreenshotOfTheBlankReceiptWithItsCalendarOpen) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"delete from BSOLOG", "delete from BSOORDER"});
    ASSERT_TRUE(clickMenu("N19"));
    auto* receipt = active<TfrmBSOOrder>();
    ASSERT_NE(receipt, nullptr);
    ASSERT_TRUE(receipt->DBNavigator->click(B::Insert));
    choose(receipt->ledBSO, "S7");
    settle();
    ui::DbDateEdit& date = *receipt->edtDataIn;
    QTest::mouseClick(&date, Qt::LeftButton, {}, QPoint(date.width() - 6, date.height() / 2));
    QCalendarWidget* calendar = date.calendarWidget();
    ASSERT_TRUE(calendar && calendar->isVisible());
    EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());  // no date yet: today's month
    EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
    settle();

    // The calendar is a popup of its own: drawn over the window where it shows.
    QWidget& shown = *frmMain;
    QPixmap picture = shown.grab();
    {
        QPainter painter(&picture);
        QWidget* popup = calendar->window();
        painter.drawPixmap(shown.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    const QString folder = QStringLiteral(MV_ARTIFACTS_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/blank_receipt_calendar.png";
    ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    calendar->window()->hide();
    receipt->btnCancel->click();
}

// The window stands on a stored blank until "+" starts a new row: a run
// typed there is refused before anything is written, the blank stored as it
// was (for this desk and for another) and the typed edit kept; the same edit
// with a count of 0 is the blank's correction, and is stored.
TEST_F(BlankStockTest, ARunTypedOverAStoredBlankIsRefusedAndWritesNothing) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    ASSERT_TRUE(clickMenu("N19"));
    auto* receipt = active<TfrmBSOOrder>();
    ASSERT_NE(receipt, nullptr);
    const int row = stockRow(*receipt->dxDBGrid1, "AA", "0000003");
    ASSERT_GE(row, 0);
    clickRow(*receipt->dxDBGrid1, row);
    focus(receipt->edNumber);
    receipt->edNumber->selectAll();
    typeText(receipt->edNumber, "0000007");
    focus(receipt->edtDataIn);
    QTest::keyClicks(receipt->edtDataIn, "06.01.2010");
    QTest::keyClick(receipt->edtDataIn, Qt::Key_Tab);
    ASSERT_TRUE(receipt->btnOK->isEnabled());
    const std::string blank = "select NUMBER, BSODATAIN from BSOORDER where SERIA = 'AA' "
                              "and NUMBER in ('0000003', '0000007') order by NUMBER";
    const Rows stored = query(blank);
    ASSERT_EQ(stored, (Rows{{"0000003", "<null>"}}));

    for (int count : {3, 1}) {
        SCOPED_TRACE(count);
        services.messages.clear();
        receipt->dxSpinEdit1->setValue(count);
        receipt->btnOK->click();
        ASSERT_EQ(services.messages.size(), 1u) << lastMessage();
        EXPECT_EQ(lastMessage(),
                  "Приход не записан: окно стоит на БСО AA 0000003, который уже есть на складе, и поля "
                  "исправляют его. Новый приход начинается кнопкой «+»: отмените исправление кнопкой "
                  "«Отмена» и нажмите «+». Исправление одного бланка записывается с количеством 0.");
        EXPECT_FALSE(core::terminationRequested());
        EXPECT_EQ(inProgram(blank), stored) << "nothing written";
        EXPECT_EQ(query(blank), stored) << "nothing committed";
        EXPECT_EQ(dmMain->qryBSOOrder.state(), db::DatasetState::Edit) << "the typed edit stays";
        EXPECT_EQ(receipt->edNumber->text(), "0000007");
        EXPECT_EQ(receipt->dxSpinEdit1->value(), count);
    }

    receipt->dxSpinEdit1->setValue(0);
    receipt->btnOK->click();
    EXPECT_EQ(services.messages.size(), 1u) << lastMessage();
    EXPECT_TRUE(core::terminationRequested());
    stop();
    EXPECT_EQ(query(blank), (Rows{{"0000007", "06.01.2010"}})) << "the blank corrected";
}

// "+" in the issue window gives a row that is no blank of the stock:
// "Передать" refuses it in words of its own, writes nothing and keeps the count.
// The receipt window beside it is refused over that row in a box saying what
// ends it: «Отмена», then a blank of the stock chosen ("Передать" would refuse).
TEST_F(BlankStockTest, TheIssueRefusesANewRow) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    ASSERT_TRUE(clickMenu("mnuToKassir"));
    auto* issueWindow = active<TfrmBSOOrderMove>();
    ASSERT_NE(issueWindow, nullptr);
    ASSERT_TRUE(issueWindow->DBNavigator->click(B::Insert));
    choose(issueWindow->edtPerson, "Иванов И.И.");
    issueWindow->edtDataOut->setValue(db::DateTime::date(2010, 1, 10));
    issueWindow->dxSpinEdit1->setValue(2);
    issueWindow->btnRemove->click();
    ASSERT_EQ(services.messages.size(), 1u) << lastMessage();
    EXPECT_EQ(lastMessage(),
              "Новая строка не бланк склада: передается только БСО, который есть на складе. "
              "Отмените ее кнопкой «Отмена» и выберите в списке первый бланк передачи.");
    EXPECT_EQ(services.messages.back().caption, "Внимание!");
    EXPECT_EQ(services.messages.back().icon, ui::Icon::Warning);
    EXPECT_EQ(dmMain->qryBSOOrder.state(), db::DatasetState::Insert);
    EXPECT_EQ(issueWindow->dxSpinEdit1->value(), 2);
    EXPECT_EQ(inProgram("select count(*) from BSOORDER where IDPERSON = 100 or BSODATAOUT is not null"),
              (Rows{{"1"}}));
    EXPECT_EQ(inProgram("select count(*) from BSOLOG"), (Rows{{"2"}}));

    ASSERT_TRUE(clickMenu("N19"));
    auto* receipt = active<TfrmBSOOrder>();
    ASSERT_NE(receipt, nullptr);
    services.messages.clear();
    receipt->btnCancel->click();
    ASSERT_EQ(services.messages.size(), 1u) << lastMessage();
    EXPECT_EQ(
        lastMessage(),
        "В окне «Передача  БСО со склада касиру» вводится передача БСО кассиру Иванов И.И.\n"
        "Новая строка не бланк склада: отмените ее кнопкой «Отмена» и выберите в списке бланк "
        "со склада, затем повторите.");
    EXPECT_EQ(services.messages.back().caption, "Внимание!");
    EXPECT_EQ(services.messages.back().icon, ui::Icon::Warning);
    EXPECT_EQ(dmMain->qryBSOOrder.state(), db::DatasetState::Insert);
}

TEST_F(BlankStockTest, ACashierSeesAndMovesOnlyHisOwnBlanks) {
    // Blank 1 (held by the cashier, person 100) lies in a closed period.
    startShown(core_test::kCashierLogin, core_test::kCashierPassword,
               {"update BSOORDER set CLOSED = 1 where IDBSOORDER = 1"});

    ASSERT_TRUE(clickMenu("N25"));
    auto* transfer = active<TfrmBSOOrderMoveTo>();
    ASSERT_NE(transfer, nullptr);
    EXPECT_FALSE(transfer->CheckBox1->isEnabled());
    EXPECT_EQ(transfer->dxDBGrid1->visibleRowCount(), 1);
    EXPECT_EQ(transfer->dxDBGrid1->cellText(0, "PERSONNAME"), "Иванов И.И.");
    transfer->CheckBox1->setChecked(true);  // even ticked, nothing of another cashier shows
    EXPECT_EQ(transfer->dxDBGrid1->visibleRowCount(), 1);
    EXPECT_EQ(transfer->edtPerson->count(), 1);  // the cashier's person list is his own
    transfer->closeWindow();
    settle();
    dmMain->qryvBSOLog.open();
    EXPECT_EQ(dmMain->qryvBSOLog.fieldByName("PERSONNAME").asString(), "Иванов И.И.");
    dmMain->qryvBSOLog.next();
    EXPECT_TRUE(dmMain->qryvBSOLog.eof());

    for (const char* item : {"N19", "mnuToKassir"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(clickMenu(item));
        ui::ChildWindow* window = frmMain->activeChild();
        auto* grid = window->findChild<ui::DbGrid*>("dxDBGrid1");
        ASSERT_EQ(grid->visibleRowCount(), 1);
        EXPECT_EQ(grid->cellText(0, "NUMBER"), "0000002");
        window->closeWindow();
        settle();
    }

    // The issue window: the locked blank locks the window's controls; his own
    // blank is not in the warehouse, so it cannot be issued.
    ASSERT_TRUE(clickMenu("mnuToKassir"));
    auto* issueWindow = active<TfrmBSOOrderMove>();
    clickRow(*issueWindow->dxDBGrid1, 0);
    EXPECT_FALSE(issueWindow->btnRemove->isEnabled());
    EXPECT_FALSE(issueWindow->pnlMain->isVisible());
    EXPECT_FALSE(issueWindow->DBNavigator->isButtonVisible(B::Edit));
    EXPECT_FALSE(issueWindow->DBNavigator->isButtonVisible(B::Delete));
    dmMain->qryBSOOrder.close();
    exec("update BSOORDER set CLOSED = 0 where IDBSOORDER = 1");
    dmMain->IBTransactionSell->commit();  // sees the change
    dmMain->qryBSOOrder.open();
    clickRow(*issueWindow->dxDBGrid1, 0);
    EXPECT_TRUE(issueWindow->btnRemove->isEnabled());
    EXPECT_TRUE(issueWindow->pnlMain->isVisible());
    EXPECT_TRUE(issueWindow->DBNavigator->isButtonVisible(B::Edit));
    issueWindow->edtDataOut->setValue(db::DateTime::date(2010, 1, 20));
    issueWindow->dxSpinEdit1->setValue(1);
    issueWindow->btnRemove->click();
    EXPECT_NE(lastMessage().find("не на складе"), std::string::npos) << lastMessage();
    EXPECT_EQ(valueInProgram("select count(*) from BSOLOG"), "2");
}

TEST_F(BlankStockTest, PaymentsAreRecordedPerBlankTypeAndCarriage) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    ASSERT_TRUE(clickMenu("N50"));
    auto* payments = active<TfrmBsoInkassa>();
    ASSERT_NE(payments, nullptr);
    EXPECT_EQ(payments->ledCarryType->count(), 3);  // the carriage types are offered

    ASSERT_TRUE(payments->DBNavigator->click(B::Insert));
    const std::string key = payments->dataset().fieldByName("IDBSOPAY").asString();
    payments->edtPayDate->setValue(db::DateTime::date(2010, 1, 20));
    focus(payments->cedSumma);
    typeText(payments->cedSumma, "1500,5");
    choose(payments->ledCarryType, "ВВЛ");
    payments->btnOK->click();  // no blank type: refused, the row stays
    EXPECT_EQ(payments->dataset().state(), db::DatasetState::Insert);
    ASSERT_EQ(services.messages.size(), 1u);
    choose(payments->ledBSO, "S7");
    payments->btnOK->click();
    EXPECT_EQ(inProgram("select IDBSO, IDCARRYTYPE, PAYDATE, SUMMA from BSOPAY where IDBSOPAY = " +
                        key),
              (Rows{{"5", "2", "20.01.2010", "1500,5"}}));
    EXPECT_EQ(payments->dxDBGrid1->cellText(0, "bsoname"), "S7");
    EXPECT_EQ(payments->dxDBGrid1->cellText(0, "CarryType"), "ВВЛ");

    // An emptied amount is stored as 0.
    focus(payments->cedSumma);
    payments->cedSumma->selectAll();
    QTest::keyClick(payments->cedSumma, Qt::Key_Backspace);
    focus(payments->edtPayDate);
    payments->btnOK->click();
    EXPECT_EQ(valueInProgram("select SUMMA from BSOPAY where IDBSOPAY = " + key), "0");
}

TEST_F(BlankStockTest, ASavepointInTheSharedTransactionUndoesOnlyItsOwnWrites) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    db::Query& command = dmMain->qryCom1;
    auto insertFirm = [&](int id) {
        command.sql().clear();
        command.sql().add("insert into FIRM (IDFIRM, FIRMNAME) values (", id, ", 'Фирма')");
        command.execSql();
    };
    insertFirm(1);
    {
        db::Savepoint savepoint(*dmMain->IBTransactionSell);
        insertFirm(2);
        savepoint.rollback();
    }
    {
        db::Savepoint savepoint(*dmMain->IBTransactionSell);
        insertFirm(3);
    }  // neither kept nor undone by hand: undone
    {
        db::Savepoint savepoint(*dmMain->IBTransactionSell);
        insertFirm(4);
        savepoint.release();
    }
    EXPECT_EQ(inProgram("select IDFIRM from FIRM order by IDFIRM"), (Rows{{"1"}, {"4"}}));
}

}  // namespace
}  // namespace directories_test
