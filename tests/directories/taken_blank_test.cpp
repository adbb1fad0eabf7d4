// A blank run writes each blank under what it read of it: a blank that
// another desk issued, moved or sold meanwhile (or is still moving) undoes
// the whole run, and the user is told which blank; the typed input stays for
// the retry. Two desks at one moment, as the office meets it, on the server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "core/app_control.h"
#include "core/mv_dm.h"
#include "directories/blank_issue.h"
#include "directories/blank_receipt.h"
#include "directories/blank_transfer.h"
#include "directories/menu_bindings.h"
#include "directories/stock_rules.h"
#include "platform/db/savepoint.h"
#include "tests/directories/directory_test_fixture.h"
#include "tests/support/test_server.h"

namespace directories_test {
namespace {

// The fixture's database: blank 1 (AA 0000002, custody row 1) is Иванов's,
// blank 2 (AA 0000001, custody row 2) Петров's, blank 3 (AA 0000003) lies
// in the warehouse.
const char* const kStockBlanks[] = {
    // AB 0000011..13 in the warehouse, one run of one blank type.
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (11, 2, 'AB', '0000011')",
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (12, 2, 'AB', '0000012')",
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (13, 2, 'AB', '0000013')",
    "insert into PERSON (IDPERSON, PERSONNAME) values (102, 'Сидоров С.С.')",
};

class BlankAsReadTest : public DirectoryTest {};

// A write under a state that no longer holds changes nothing and names the
// blank: the statement's own condition, whatever the window did before it.
TEST_F(BlankAsReadTest, AHolderIsWrittenOnlyWhileTheBlankIsAsTheRunReadIt) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"update BSOORDER set IDSELL = 77 where IDBSOORDER = 2"},
               "a blank marked by a sale another desk is still entering");
    using directories::BlankAsRead;
    const struct {
        const char* what;
        std::int64_t blank;
        BlankAsRead read;
        bool taken;
    } cases[] = {
        {"read in the warehouse, now Иванов's", 1, BlankAsRead{}, true},
        {"read as Петров's, now in the warehouse", 3, BlankAsRead{101, true}, true},
        {"read unsold, now sold", 2, BlankAsRead{101, true}, true},
        {"read sold and Петров's, still so", 2, BlankAsRead{101, false}, false},
        {"read in the warehouse without a holder, still so", 3, BlankAsRead{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::Savepoint step(*dmMain->IBTransactionSell);
        const std::string holder =
            "select IDPERSON from BSOORDER where IDBSOORDER = " + std::to_string(c.blank);
        const std::string before = valueInProgram(holder);
        try {
            directories::setBlankHolder(*dmMain, c.blank, 100, std::nullopt, c.read);
            EXPECT_FALSE(c.taken) << "written over another desk's work";
            EXPECT_EQ(valueInProgram(holder), "100");
        } catch (const directories::BlankTaken& taken) {
            EXPECT_TRUE(c.taken);
            EXPECT_EQ(taken.blank(), c.blank);
            EXPECT_FALSE(taken.busy());
            EXPECT_EQ(valueInProgram(holder), before);
        }
    }
}

class TakenBlankServerTest : public DirectoryTest {
protected:
    void SetUp() override {
        const auto server = test_support::testServerDatabase("blank-run");
        if (!server) GTEST_SKIP() << "no test server (MORVEL_TEST_SERVER unset)";
        if (::geteuid() != 0)
            GTEST_SKIP() << "handing the database to the server's user needs root";
        m_server = *server;
    }

    void TearDown() override {
        if (m_server.database.empty()) return;
        stop();
        endBooksCheck();
        db::Connection(m_server).dropDatabase();
    }

    // The fixture's database with kStockBlanks, put on the server; the
    // administrator's desk started on it, the menu item `window` opened.
    void startOnServer(const char* window) {
        copyDatabase();
        for (const char* sql : kStockBlanks) exec(sql);
        const std::string file = m_server.database.substr(m_server.database.find(':') + 1);
        std::filesystem::copy_file(databaseFile(), file);
        const passwd* firebird = ::getpwnam("firebird");
        ASSERT_TRUE(firebird && ::chown(file.c_str(), firebird->pw_uid, firebird->pw_gid) == 0);
        checkBooks(m_server, databaseFile());
        writeSettings("[Date]\nDateBegin=01.01.2010\nDateEnd=31.01.2010\n[Database]\nName=" +
                      m_server.database + "\nPassword=" + m_server.password + "\n");
        script({core_test::typeLogin(core_test::kAdminLogin, core_test::kAdminPassword)});
        ASSERT_TRUE(start(directories::menuBindings()));
        frmMain->resize(1200, 800);
        frmMain->show();
        QApplication::setActiveWindow(frmMain);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain));
        ASSERT_TRUE(clickMenu(window));
    }

    // What every other desk reads: the committed rows.
    Rows onServer(const std::string& sql) {
        db::Connection other(m_server);
        db::Transaction t(other, db::Isolation::ReadCommittedReadOnly);
        return testing_support::fetchRows(t, sql);
    }

    // Stands on `number` in the issue window, enters Иванов, 10.01.2010 and
    // the count, and presses "Передать".
    void issueRun(TfrmBSOOrderMove& window, const QString& number, int count) {
        const int row = rowOf(*window.dxDBGrid1, "NUMBER", number);
        ASSERT_GE(row, 0) << number.toStdString();
        clickRow(*window.dxDBGrid1, row);
        choose(window.edtPerson, "Иванов И.И.");
        window.edtDataOut->setValue(db::DateTime::date(2010, 1, 10));
        window.dxSpinEdit1->setValue(count);
        window.btnRemove->click();
    }

    std::string messages() const {
        std::string all;
        for (const auto& m : services.messages) all += m.text + "\n";
        return all;
    }

    db::ConnectionParams m_server;
};

const char* const kRunHolders =
    "select IDBSOORDER, IDPERSON from BSOORDER where IDBSOORDER > 10 order by 1";
const char* const kRunCustody =
    "select IDBSOORDER, IDPERSON, DATEOUT from BSOLOG where IDBSOORDER > 10 order by 1, IDBSOLOG";

// Another desk's issue of a blank of this desk's run is open when "Передать"
// is pressed, and is committed while the run waits for it: that desk wins,
// nothing of this desk's run is stored, and the retry issues what is free.
TEST_F(TakenBlankServerTest, AnIssueMeetingAnotherDesksCommittedIssueOfABlankIsUndoneWhole) {
    startOnServer("mnuToKassir");
    auto* issue = active<TfrmBSOOrderMove>();
    ASSERT_NE(issue, nullptr);

    db::Connection desk(m_server);
    db::Transaction theirs(desk, db::Isolation::ReadCommitted);
    db::Statement(theirs, "update BSOORDER set IDPERSON = 101 where IDBSOORDER = 12").execute();
    db::Statement(theirs, "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN) "
                          "values (500, 12, 101, '09.01.2010')")
        .execute();
    auto commit = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        theirs.commit();
    });
    issueRun(*issue, "0000011", 3);
    commit.get();
    ASSERT_EQ(services.messages.size(), 1u) << messages();
    EXPECT_EQ(services.messages[0].text,
              "БСО AB 0000012 уже выдан другому кассиру или продан на другом рабочем месте. "
              "Передача не выполнена, ничего не записано; список обновлен, проверьте его и "
              "повторите.");
    EXPECT_EQ(onServer(kRunHolders), (Rows{{"11", "<null>"}, {"12", "101"}, {"13", "<null>"}}));
    EXPECT_EQ(onServer(kRunCustody), (Rows{{"12", "101", "<null>"}}))
        << "the other desk's row only";
    // The typed input stays on the chosen blank, the count too; the list
    // shows who has the taken blank now.
    db::Query& stock = dmMain->qryBSOOrder;
    EXPECT_EQ(stock.state(), db::DatasetState::Edit);
    EXPECT_EQ(stock.fieldByName("IDBSOORDER").asInteger(), 11);
    EXPECT_EQ(stock.fieldByName("IDPERSON").asInteger(), 100);
    EXPECT_EQ(issue->dxSpinEdit1->value(), 3);
    stock.fetchAll();
    const db::Field& key = stock.fieldByName("IDBSOORDER");
    const db::Field& holder = stock.fieldByName("IDPERSON");
    db::Value takenBy;
    for (size_t row = 0; row < stock.rowCount(); ++row)
        if (stock.valueAt(row, key).toInt64() == 12) takenBy = stock.valueAt(row, holder);
    EXPECT_EQ(takenBy.toInt64(), 101);

    // Pressed again as it stands: the run is what is free now.
    services.messages.clear();
    issue->btnRemove->click();
    ASSERT_TRUE(services.messages.empty()) << messages();
    EXPECT_EQ(onServer(kRunHolders), (Rows{{"11", "100"}, {"12", "101"}, {"13", "100"}}));
    EXPECT_EQ(onServer(kRunCustody),
              (Rows{{"11", "100", "<null>"}, {"12", "101", "<null>"}, {"13", "100", "<null>"}}));
    EXPECT_EQ(issue->dxSpinEdit1->value(), 0);
}

// Another desk's issue of a blank of the run is still open when the wait for
// it ends: the run is undone and the blank named as under way; once that
// desk gives up, the same input issues the whole run.
TEST_F(TakenBlankServerTest, AnIssueMeetingAnotherDesksOpenIssueOfABlankIsUndoneWhole) {
    startOnServer("mnuToKassir");
    auto* issue = active<TfrmBSOOrderMove>();
    ASSERT_NE(issue, nullptr);

    db::Connection desk(m_server);
    db::Transaction theirs(desk, db::Isolation::ReadCommitted);
    db::Statement(theirs, "update BSOORDER set IDPERSON = 101 where IDBSOORDER = 12").execute();
    issueRun(*issue, "0000011", 3);
    ASSERT_EQ(services.messages.size(), 1u) << messages();
    EXPECT_EQ(services.messages[0].text,
              "БСО AB 0000012 сейчас передается на другом рабочем месте. Передача не выполнена, "
              "ничего не записано; повторите, когда там закончат.");
    EXPECT_EQ(onServer(kRunHolders), (Rows{{"11", "<null>"}, {"12", "<null>"}, {"13", "<null>"}}));
    EXPECT_EQ(onServer(kRunCustody), Rows{});
    theirs.rollback();

    services.messages.clear();
    issue->btnRemove->click();
    ASSERT_TRUE(services.messages.empty()) << messages();
    EXPECT_EQ(onServer(kRunHolders), (Rows{{"11", "100"}, {"12", "100"}, {"13", "100"}}));
    EXPECT_EQ(onServer(kRunCustody),
              (Rows{{"11", "100", "<null>"}, {"12", "100", "<null>"}, {"13", "100", "<null>"}}));
}

// The list was read before another desk moved a blank of the run and
// committed: the run refuses that blank by its giver, undoes the blank it had
// already moved, and goes through once the list is read again.
TEST_F(TakenBlankServerTest, ATransferOfABlankAnotherDeskMovedMeanwhileIsUndoneWhole) {
    startOnServer("N25");
    auto* transfer = active<TfrmBSOOrderMoveTo>();
    ASSERT_NE(transfer, nullptr);
    ui::DbGrid& list = *transfer->dxDBGrid1;
    const int first = rowOf(list, "IDBSOLOG", "1");
    ASSERT_GE(first, 0);
    ASSERT_EQ(list.cellText(first + 1, "IDBSOLOG"), "2");

    {
        // Петров's blank moves to Иванов at another desk.
        db::Connection desk(m_server);
        db::Transaction theirs(desk, db::Isolation::ReadCommitted);
        db::Statement(theirs, "update BSOORDER set IDPERSON = 100 where IDBSOORDER = 2").execute();
        db::Statement(theirs, "update BSOLOG set DATEOUT = '12.01.2010' where IDBSOLOG = 2")
            .execute();
        db::Statement(theirs, "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN) "
                              "values (500, 2, 100, '12.01.2010')")
            .execute();
        theirs.commit();
    }
    const char* const holders =
        "select IDBSOORDER, IDPERSON from BSOORDER where IDBSOORDER < 3 order by 1";
    const char* const custody =
        "select IDBSOLOG, IDBSOORDER, IDPERSON, DATEOUT from BSOLOG order by IDBSOLOG";
    const Rows custodyBefore{{"1", "1", "100", "<null>"},
                             {"2", "2", "101", "12.01.2010"},
                             {"500", "2", "100", "<null>"}};

    clickRow(list, first);
    choose(transfer->edtPerson, "Сидоров С.С.");
    transfer->edtDataOut->setValue(db::DateTime::date(2010, 1, 13));
    transfer->dxSpinEdit1->setValue(2);
    transfer->btnRemove->click();
    ASSERT_EQ(services.messages.size(), 1u) << messages();
    EXPECT_EQ(services.messages[0].text,
              "БСО AA 0000001 уже не значится у кассира Петров П.П.: его передали или продали на "
              "другом рабочем месте. Передача не выполнена, ничего не записано; обновите список и "
              "повторите.");
    EXPECT_EQ(onServer(holders), (Rows{{"1", "100"}, {"2", "100"}})) << "blank 1 moved back too";
    EXPECT_EQ(onServer(custody), custodyBefore);
    EXPECT_EQ(transfer->dxSpinEdit1->value(), 2);
    EXPECT_EQ(transfer->edtPerson->keyValue().toInt64(), 102);
    EXPECT_FALSE(transfer->edtDataOut->isBlank());

    // The list read again shows both blanks at Иванов; the same input moves them.
    services.messages.clear();
    ASSERT_TRUE(transfer->DBNavigator1->click(ui::DbNavigator::Button::Refresh));
    clickRow(list, rowOf(list, "IDBSOLOG", "1"));
    transfer->btnRemove->click();
    ASSERT_TRUE(services.messages.empty()) << messages();
    EXPECT_EQ(onServer(holders), (Rows{{"1", "102"}, {"2", "102"}}));
    EXPECT_EQ(onServer("select IDBSOORDER, IDPERSON from BSOLOG where DATEOUT is null order by 1"),
              (Rows{{"1", "102"}, {"2", "102"}}))
        << "one open custody row per blank";
}

// The list was read before another desk sold a blank of the run: the list
// showed it unsold, so the run refuses it rather than move a sale's blank to
// another cashier, and nothing of the run is stored.
TEST_F(TakenBlankServerTest, ATransferOfABlankAnotherDeskSoldMeanwhileIsUndoneWhole) {
    startOnServer("N25");
    auto* transfer = active<TfrmBSOOrderMoveTo>();
    ASSERT_NE(transfer, nullptr);
    ui::DbGrid& list = *transfer->dxDBGrid1;
    const int first = rowOf(list, "IDBSOLOG", "1");
    ASSERT_GE(first, 0);
    ASSERT_EQ(list.cellText(first + 1, "IDBSOLOG"), "2");
    ASSERT_EQ(list.cellText(first + 1, "SELLDATE"), "");

    {
        // Петров sells his blank at another desk.
        db::Connection desk(m_server);
        db::Transaction theirs(desk, db::Isolation::ReadCommitted);
        db::Statement(theirs, "insert into SELL (IDSELL, IDPERSON, IDBSO, BSONUMBER, SELLDATE) "
                              "values (900, 101, 1, '0000001', '12.01.2010')")
            .execute();
        db::Statement(theirs, "update BSOORDER set IDSELL = 900 where IDBSOORDER = 2").execute();
        theirs.commit();
    }
    const char* const blanks =
        "select IDBSOORDER, IDPERSON, IDSELL from BSOORDER where IDBSOORDER < 3 order by 1";
    const char* const custody =
        "select IDBSOLOG, IDBSOORDER, IDPERSON, DATEOUT from BSOLOG order by IDBSOLOG";
    const Rows blanksBefore{{"1", "100", "<null>"}, {"2", "101", "900"}};
    const Rows custodyBefore{{"1", "1", "100", "<null>"}, {"2", "2", "101", "<null>"}};

    clickRow(list, first);
    choose(transfer->edtPerson, "Сидоров С.С.");
    transfer->edtDataOut->setValue(db::DateTime::date(2010, 1, 13));
    transfer->dxSpinEdit1->setValue(2);
    transfer->btnRemove->click();
    ASSERT_EQ(services.messages.size(), 1u) << messages();
    EXPECT_EQ(services.messages[0].text,
              "БСО AA 0000001 уже не значится у кассира Петров П.П.: его передали или продали на "
              "другом рабочем месте. Передача не выполнена, ничего не записано; обновите список и "
              "повторите.");
    EXPECT_EQ(onServer(blanks), blanksBefore) << "blank 1 moved back too";
    EXPECT_EQ(onServer(custody), custodyBefore);
    EXPECT_EQ(transfer->dxSpinEdit1->value(), 2);
    EXPECT_EQ(transfer->edtPerson->keyValue().toInt64(), 102);
    EXPECT_FALSE(transfer->edtDataOut->isBlank());
}

// Two desks receive the same numbers at one moment: while the other desk's
// receipt of the blank type is being written, this desk's OK is refused and
// writes nothing, its input kept; once that receipt is committed, the same
// OK is refused as an overlap, and a corrected run is received.
TEST_F(TakenBlankServerTest, AReceiptMeetingAnotherDesksReceiptOfTheTypeNeverStoresANumberTwice) {
    startOnServer("N19");
    auto* receipt = active<TfrmBSOOrder>();
    ASSERT_NE(receipt, nullptr);
    const char* const received =
        "select NUMBER from BSOORDER where IDBSO = 5 and SERIA = 'AB' order by NUMBER";

    db::Connection desk(m_server);
    db::Transaction theirs(desk, db::Isolation::ReadCommitted);
    testing_support::fetchRows(theirs, "select IDBSO from BSO where IDBSO = 5 with lock");
    db::Statement(theirs, "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) "
                          "values (600, 5, 'AB', '0000101')")
        .execute();

    receive(*receipt, "S7", "AB", "0000100", 3);
    ASSERT_EQ(services.messages.size(), 1u) << messages();
    EXPECT_EQ(services.messages[0].text,
              "Приход не записан: на другом рабочем месте сейчас записывается приход БСО S7. "
              "Повторите, когда там закончат.");
    EXPECT_FALSE(core::terminationRequested());
    EXPECT_EQ(receipt->dxSpinEdit1->value(), 3) << "kept for the retry";
    theirs.commit();
    EXPECT_EQ(onServer(received), (Rows{{"0000101"}}));

    services.messages.clear();
    receipt->btnOK->click();
    ASSERT_EQ(services.messages.size(), 1u) << messages();
    EXPECT_NE(services.messages[0].text.find("уже есть на складе (0000101)"), std::string::npos)
        << messages();
    {
        // The refusal let the blank type go: another desk's receipt may begin.
        db::Transaction next(desk, db::Isolation::ReadCommitted);
        EXPECT_EQ(testing_support::fetchRows(next, "select IDBSO from BSO where IDBSO = 5 with lock"),
                  (Rows{{"5"}}));
        next.rollback();
    }

    services.messages.clear();
    focus(receipt->edNumber);
    QTest::keyClick(receipt->edNumber, Qt::Key_A, Qt::ControlModifier);
    typeText(receipt->edNumber, "0000102");
    receipt->btnOK->click();
    ASSERT_TRUE(services.messages.empty()) << messages();
    EXPECT_TRUE(core::terminationRequested());
    EXPECT_EQ(onServer(received), (Rows{{"0000101"}, {"0000102"}, {"0000103"}, {"0000104"}}));
}

}  // namespace
}  // namespace directories_test
