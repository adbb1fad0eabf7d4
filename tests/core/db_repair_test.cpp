// "Fix": blank links repaired from the three repair views while nobody else
// works in the database; refused while someone does, or without the right.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "core/db_repair.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "schema/builder.h"
#include "tests/core/task_fixture.h"

namespace core_test {
namespace {

// Sales 1..4 of the office are the sales the blanks belong to:
//   20 no link, number of sale 2          -> vTmp     -> 2
//   21 linked to sale 999 (gone), sale 3  -> vTmp1    -> 3
//   22 К-95 blank, sale 4's К-95 number   -> vTmpK95  -> 4
//   23 no link, number of sale 1, but not among the rows qryBSOOrder holds
//   24 linked to sale 1 already           -> no view names it
const std::vector<std::string> kBrokenLinks = {
    "update SELL set K95NUMBER = '9500001' where IDSELL = 4",
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (20, 1, 'AA', '5550000002')",
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, IDSELL) values (21, 1, 'AA', '5550000003', 999)",
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (22, 7, 'K', '9500001')",
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (23, 1, 'AA', '5550000001')",
    "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, IDSELL) values (24, 1, 'AB', '5550000001', 1)",
};

class BlankLinkRepairTest : public TaskTest {
protected:
    bool startWithBrokenLinks(std::vector<std::string> more = {}) {
        std::vector<std::string> statements = kBrokenLinks;
        statements.insert(statements.end(), more.begin(), more.end());
        if (!startWithShape(testing_support::kEarlierBlankLinks, statements)) return false;
        // The blank stock as a window may have left it: without blank 23.
        db::Query& stock = dmMain->qryBSOOrder;
        stock.sql().clear();
        stock.sql().add("select idbsoorder, o.idbso, seria, number, bsodatain, bsodataout, idsell, "
                        "o.idperson, closed from BSOORDER o");
        stock.sql().add("where o.idbsoorder <> 23");
        stock.sql().add("Order by SERIA, NUMBER");
        return true;
    }
    // IDSELL of the blanks 20..24 as the program holds them now.
    std::vector<std::string> linksInTheProgram() {
        db::Query check(dmMain->IBTransactionSell.get());
        check.sql().add("select IDSELL from BSOORDER where IDBSOORDER between 20 and 24 order by IDBSOORDER");
        std::vector<std::string> links;
        for (check.open(); !check.eof(); check.next())
            links.push_back(check.fieldByName("IDSELL").isNull() ? "<null>" : check.fieldByName("IDSELL").asString());
        return links;
    }
    // The same, as committed.
    std::vector<std::string> committedLinks() {
        std::vector<std::string> links;
        for (const auto& row : query("select IDSELL from BSOORDER where IDBSOORDER between 20 and 24 "
                                     "order by IDBSOORDER"))
            links.push_back(row[0]);
        return links;
    }
    std::string logAfterStamp() { return errorLog().substr(25); }
};

using Links = std::vector<std::string>;

TEST_F(BlankLinkRepairTest, EachViewLinksItsBlanksThroughTheBlankStockAndEachLinkIsCommitted) {
    ASSERT_TRUE(startWithBrokenLinks());
    ASSERT_TRUE(click("Fix1"));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(services.busyDepth, 0);
    EXPECT_EQ(linksInTheProgram(), (Links{"2", "3", "4", "<null>", "1"}))
        << "blank 23 is not among the stock's rows: skipped";
    EXPECT_EQ(committedLinks(), (Links{"2", "3", "4", "<null>", "1"}))
        << "another desk sees the repaired links at once";
    EXPECT_EQ(logAfterStamp(), "Корректировка базы (Fix)  \n\r");
}

TEST_F(BlankLinkRepairTest, ALoginRecordIsCommittedAtLoginSoOtherDesksSeeIt) {
    ASSERT_TRUE(startWith({}));
    ASSERT_NE(frmMain->loginRecordId(), 0);
    const Rows open = query("select IDUSERLOG, IDUSERS from USERLOG where DATEOUT is null");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0][0], std::to_string(frmMain->loginRecordId()));
    EXPECT_TRUE(dmMain->qryLog.active()) << "the datasets stay open";
    EXPECT_FALSE(core::otherUserOfDatabase(dmMain->IBDatabase.connection(), frmMain->loginRecordId()))
        << "the desk's own record and connection are not someone else";
}

TEST_F(BlankLinkRepairTest, AnotherDesksOpenLoginRecordRefusesTheRepair) {
    ASSERT_TRUE(startWithBrokenLinks(
        {"insert into USERLOG (IDUSERLOG, IDUSERS, DATEIN) values (900, 2, '12.01.2010 9:05')",
         // a record closed at exit does not count
         "insert into USERLOG (IDUSERLOG, IDUSERS, DATEIN, DATEOUT) values (901, 3, '12.01.2010 9:00', "
         "'12.01.2010 9:30')"}));
    ASSERT_TRUE(click("Fix1"));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "База используется на другом компьютере:kassa, вход 12.01.2010 9:05:00");
    EXPECT_EQ(services.messages[0].caption, "Внимание!");
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning) << "the refusal's box";
    EXPECT_EQ(linksInTheProgram(), (Links{"<null>", "999", "<null>", "<null>", "1"}));
    EXPECT_EQ(logAfterStamp(), "") << "a refusal writes nothing to the log";
    EXPECT_EQ(services.busyDepth, 0);
}

TEST_F(BlankLinkRepairTest, AnotherConnectionToTheDatabaseRefusesTheRepair) {
    ASSERT_TRUE(startWithBrokenLinks());
    db::Connection otherProgram({databaseFile()});  // a program that keeps no login record
    ASSERT_TRUE(click("Fix1"));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text.rfind("База используется на другом компьютере:", 0), 0u);
    EXPECT_EQ(linksInTheProgram(), (Links{"<null>", "999", "<null>", "<null>", "1"}));
    otherProgram.close();
}

TEST_F(BlankLinkRepairTest, AFailureStopsTheRepairIsLoggedAndShown) {
    ASSERT_TRUE(startWithBrokenLinks());
    // A blank stock without the sale column, as another window may have left it.
    db::Query& stock = dmMain->qryBSOOrder;
    stock.sql().clear();
    stock.sql().add("select idbsoorder, seria, number from BSOORDER o");
    ASSERT_TRUE(click("Fix1"));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, "Ошибка");
    const std::string log = logAfterStamp();
    EXPECT_EQ(log.rfind("Корректировка базы (Fix)  \n\r- сбой Fix ", 0), 0u) << log;
    EXPECT_EQ(log.substr(log.size() - 3), " \n\r");
    EXPECT_EQ(services.busyDepth, 0);
}

// ---------------------------------------------------------------- a server

// Who else works in a server's database, as a user who is not the server's
// administrator sees it (skipped without a test server): the server shows
// him only his own attachments, the open login records show everyone.
class OtherUsersServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* host = std::getenv("MORVEL_TEST_SERVER");
        const char* folder = std::getenv("MORVEL_TEST_SERVER_DIR");
        if (!host || !folder) GTEST_SKIP() << "no test server (MORVEL_TEST_SERVER unset)";
        const char* user = std::getenv("MORVEL_TEST_SERVER_USER");
        const char* password = std::getenv("MORVEL_TEST_SERVER_PASSWORD");
        m_admin.user = user ? user : "SYSDBA";
        m_admin.password = password ? password : "";
        m_admin.database = std::string(host) + ":" + folder + "/desks-" + std::to_string(::getpid()) + ".fdb";
        mvschema::BuildOptions options;
        options.adminPassword = kAdminPassword;
        mvschema::buildDatabase(m_admin, options);
        m_desk = m_admin;
        m_desk.user = "MVDESK" + std::to_string(::getpid());
        m_desk.password = "desk-pass";
        db::Connection admin(m_admin);
        run(admin, "create user " + m_desk.user + " password '" + m_desk.password + "'");
        m_userMade = true;
        run(admin, "insert into USERS (IDUSERS, LOGIN, IDROLE) values (2, 'kassa', 3)");
        run(admin, "grant select on USERLOG to " + m_desk.user);
        run(admin, "grant select on USERS to " + m_desk.user);
        admin.close();
        m_books = std::make_unique<testing_support::BooksChecked>(m_admin);
    }
    void TearDown() override {
        if (m_admin.database.empty()) return;
        m_books.reset();
        db::Connection admin(m_admin);
        if (m_userMade) run(admin, "drop user " + m_desk.user);
        admin.dropDatabase();
    }
    static void run(db::Connection& connection, const std::string& sql) {
        db::Transaction t(connection);
        db::Statement(t, sql).execute();
        t.commit();
    }

    db::ConnectionParams m_admin, m_desk;
    bool m_userMade = false;
    std::unique_ptr<testing_support::BooksChecked> m_books;  // ends before the database is dropped
};

TEST_F(OtherUsersServerTest, AUserWhoIsNotTheAdministratorSeesTheOthersByTheirLoginRecords) {
    db::Connection otherProgram(m_admin);  // attached, but without a login record
    db::Connection desk(m_desk);
    EXPECT_FALSE(core::otherUserOfDatabase(desk, 0))
        << "the server hides another user's attachment from him";
    const auto asAdministrator = core::otherUserOfDatabase(otherProgram, 0);
    ASSERT_TRUE(asAdministrator) << "the administrator sees the desk's attachment";
    EXPECT_EQ(asAdministrator->rfind("127.0.0.1/", 0), 0u) << *asAdministrator << ": address/port";

    run(otherProgram, "insert into USERLOG (IDUSERLOG, IDUSERS, DATEIN) values (7, 2, '12.01.2010 9:05')");
    EXPECT_EQ(core::otherUserOfDatabase(desk, 0), "kassa, вход 12.01.2010 9:05:00");
    EXPECT_FALSE(core::otherUserOfDatabase(desk, 7)) << "his own record is not someone else";
    desk.close();
    otherProgram.close();
}

}  // namespace
}  // namespace core_test
