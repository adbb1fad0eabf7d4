// Two desks on one Firebird server. Runs where the test server is up (the
// test script starts one and exports MORVEL_TEST_SERVER and the rest).

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "platform/db/backup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "tests/support/child_test.h"
#include "tests/support/link_relay.h"
#include "platform/db/update_sql.h"
#include "tests/support/test_server.h"

namespace {

using db::Connection;
using db::Error;
using db::Statement;
using db::Transaction;

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* host = std::getenv("MORVEL_TEST_SERVER");
        const char* folder = std::getenv("MORVEL_TEST_SERVER_DIR");
        if (!host || !folder) GTEST_SKIP() << "no test server (MORVEL_TEST_SERVER unset)";
        params.database = std::string(host) + ":" + folder + "/desks-" + std::to_string(::getpid()) +
                          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                          ".fdb";
        params.user = std::getenv("MORVEL_TEST_SERVER_USER") ? std::getenv("MORVEL_TEST_SERVER_USER")
                                                             : "SYSDBA";
        const char* pw = std::getenv("MORVEL_TEST_SERVER_PASSWORD");
        params.password = pw ? pw : "";
        auto c = Connection::create(params);
        Transaction t(*c);
        Statement(t, "create table T (ID integer not null primary key, AMOUNT double precision)")
            .execute();
        t.commit();
        Statement(t, "insert into T values (1, 100)").execute();
        t.commit();
        c->close();
    }

    void TearDown() override {
        if (params.database.empty()) return;
        Connection c(params);
        c.dropDatabase();  // leave no file behind on the server
    }

    static double amount(Connection& c) {
        Transaction t(c, db::Isolation::ReadCommittedReadOnly);
        Statement s(t, "select AMOUNT from T where ID = 1");
        s.execute();
        s.fetch();
        return s.getDouble(0);
    }

    db::ConnectionParams params;
};

TEST_F(ServerTest, ACommitOfOneDeskIsSeenByTheOthersNextTransaction) {
    Connection desk1(params), desk2(params);
    Transaction t2(desk2);
    Statement read(t2, "select count(*) from T");
    read.execute();
    read.fetch();
    EXPECT_EQ(read.getInt64(0), 1);
    read.closeCursor();

    Transaction t1(desk1);
    Statement(t1, "insert into T values (2, 5)").execute();
    t1.commit();

    read.execute();  // the same snapshot still sees one row
    read.fetch();
    EXPECT_EQ(read.getInt64(0), 1);
    read.closeCursor();
    t2.commit();
    read.execute();  // a new transaction sees the commit
    read.fetch();
    EXPECT_EQ(read.getInt64(0), 2);
}

TEST_F(ServerTest, TheSecondDeskUpdatingOneRowGetsALockConflict) {
    Connection desk1(params), desk2(params);
    Transaction t1(desk1), t2(desk2);
    t2.start();  // desk 2's snapshot predates desk 1's change
    Statement(t1, "update T set AMOUNT = AMOUNT + 1 where ID = 1").execute();

    // Desk 2 waits on the lock; it must fail once desk 1 commits.
    auto second = std::async(std::launch::async, [&] {
        try {
            Statement(t2, "update T set AMOUNT = AMOUNT + 10 where ID = 1").execute();
            return std::string("updated");
        } catch (const Error& e) {
            return std::string(e.category() == Error::Category::LockConflict ? "conflict"
                                                                              : e.what());
        }
    });
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "desk 2 should wait for desk 1";
    t1.commit();
    EXPECT_EQ(second.get(), "conflict");
    t2.rollback();
    EXPECT_EQ(amount(desk1), 101) << "desk 1's update kept, desk 2's lost nothing of it";
}

// A server's name reaches the server alone: an attachment or a service the
// server refuses is never passed on to the embedded engine, which, loaded,
// would make its files in the machine's shared lock folder (run as root,
// files of the firebird user that lock every desk out). Seen in a fresh
// process, where nothing else has loaded the engine.
TEST_F(ServerTest, ARefusedAttachmentNeverStartsTheEmbeddedEngine) {
    const pid_t child = testing_support::startChildTest("ChildServerTest.IsRefusedWithoutTheEngine",
                                                        {{"MORVEL_CHILD_OF_SERVER_TEST", "1"}});
    EXPECT_EQ(testing_support::exitCodeWithin(child, 120), 0);
}

TEST(ChildServerTest, IsRefusedWithoutTheEngine) {
    if (!std::getenv("MORVEL_CHILD_OF_SERVER_TEST"))
        GTEST_SKIP() << "runs only as a child of the server tests";
    const std::optional<db::ConnectionParams> missing = test_support::testServerDatabase("never-made");
    ASSERT_TRUE(missing);
    db::ConnectionParams wrongPassword = *missing;
    wrongPassword.password = "not-the-password";
    EXPECT_THROW(Connection{*missing}, Error);
    EXPECT_THROW(Connection{wrongPassword}, Error);
    EXPECT_THROW(db::backupDatabase(wrongPassword, "/nonexistent/copy.fbk"), Error);

    std::ifstream maps("/proc/self/maps");
    const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    ASSERT_NE(mapped.find("libfbclient"), std::string::npos) << "the client library was used";
    EXPECT_EQ(mapped.find("libEngine12"), std::string::npos) << "the embedded engine was loaded";
}

// The program's shared work transaction: read committed, living as long as
// the desk and committing retaining after each confirmed post.
TEST_F(ServerTest, AReadCommittedDeskSeesEachCommitAtItsNextStatement) {
    Connection desk1(params), desk2(params);
    Transaction work(desk2, db::Isolation::ReadCommitted);
    Statement read(work, "select count(*) from T");
    const auto count = [&] {
        read.execute();
        read.fetch();
        const long long rows = read.getInt64(0);
        read.closeCursor();
        return rows;
    };
    EXPECT_EQ(count(), 1);
    Statement(work, "update T set AMOUNT = 101 where ID = 1").execute();
    work.commitRetaining();
    Transaction t1(desk1);
    Statement(t1, "insert into T values (2, 5)").execute();
    EXPECT_EQ(count(), 1) << "another desk's open work stays unseen";
    t1.commit();
    EXPECT_EQ(count(), 2) << "its commit is seen at once, though this transaction goes on";
    work.commitRetaining();
    EXPECT_EQ(count(), 2);
}

// A directory row in a grid on one desk, read before another desk changed it.
class RowEditServerTest : public ServerTest {
protected:
    // The grid's rows in a desk's work transaction, made after it and gone
    // before it, as a window's datasets are.
    struct Grid {
        explicit Grid(Transaction& work) {
            rows.sql().add("select ID, AMOUNT from T order by ID");
            update.modifySql().add("update T set AMOUNT = :AMOUNT where ID = :OLD_ID");
            update.refreshSql().add("select ID, AMOUNT from T where ID = :ID");
            rows.setUpdateObject(&update);
            rows.setTransaction(&work);
            rows.open();
        }
        ~Grid() { rows.setTransaction(nullptr); }
        Grid(const Grid&) = delete;
        Grid& operator=(const Grid&) = delete;
        double amount() const { return rows.fieldByName("AMOUNT").asFloat(); }

        db::UpdateSql update;
        db::Query rows;
    };

    // The other desk's change of the row, committed at once or left open.
    static void change(Transaction& other, double amount) {
        Statement s(other, "update T set AMOUNT = ? where ID = 1");
        s.setParam(0, db::Value(amount));
        s.execute();
    }
};

TEST_F(RowEditServerTest, AnEditStartsFromTheRowAsAnotherDeskLeftIt) {
    Connection desk(params), other(params);
    Transaction work(desk, db::Isolation::ReadCommitted);
    Grid grid(work);
    Transaction theirs(other);
    change(theirs, 150);
    theirs.commit();
    EXPECT_EQ(grid.amount(), 100) << "the grid shows what it read";
    grid.rows.edit();
    EXPECT_EQ(grid.amount(), 150) << "the edit starts from the latest row";
    grid.rows.fieldByName("AMOUNT").setAsFloat(grid.amount() + 1);
    grid.rows.post();
    work.commit();
    EXPECT_EQ(amount(other), 151);
}

// The post waits for the other desk's open change; what it meets there is
// told in Russian, the edit dropped and the row shown as the database holds it.
TEST_F(RowEditServerTest, APostMeetingAnotherDesksChangeSaysSoAndShowsTheRowAnew) {
    struct Case {
        const char* name;
        bool commits;       // the other desk commits while the post waits
        bool holds;         // or holds its change past the wait
        const char* told;   // the message's start; nullptr: the post holds
        double shown;       // the amount the desk shows afterwards
    } cases[] = {
        {"committed meanwhile", true, false, "Запись изменена на другом рабочем месте.", 150},
        {"rolled back meanwhile", false, false, nullptr, 7},
        {"held past the wait", false, true, "Запись сейчас изменяется на другом рабочем месте.", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connection desk(params), other(params);
        {
            Transaction reset(other);
            change(reset, 100);
            reset.commit();
        }
        Transaction work(desk, db::Isolation::ReadCommitted);
        Grid grid(work);
        grid.rows.edit();
        grid.rows.fieldByName("AMOUNT").setAsFloat(7);
        Transaction theirs(other);
        change(theirs, 150);
        auto posting = std::async(std::launch::async, [&]() -> std::string {
            try {
                grid.rows.post();
                return {};
            } catch (const Error& e) {
                return e.category() == Error::Category::LockConflict ? e.what()
                                                                      : "other: " + std::string(e.what());
            }
        });
        if (!c.holds) {
            ASSERT_EQ(posting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
                << "the post waits for the other desk";
            c.commits ? theirs.commit() : theirs.rollback();
        }
        const std::string told = posting.get();
        if (c.holds) theirs.rollback();
        if (c.told) {
            EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
            EXPECT_EQ(told.find("deadlock"), std::string::npos);
        } else {
            EXPECT_EQ(told, "");
        }
        EXPECT_EQ(grid.rows.state(), db::DatasetState::Browse);
        EXPECT_EQ(grid.amount(), c.shown);
        work.commit();
        EXPECT_EQ(amount(other), c.commits ? 150 : c.shown);
    }
}

// The desk's attachment ended by the server's administrator while a select
// of it stands open: whichever call meets the loss, the connection is lost
// and says so, never a raw engine error of the cursor it could not close,
// and over the new link the same statement opens its cursor again.
TEST_F(ServerTest, AnAttachmentEndedUnderAnOpenCursorIsALostLinkAndTheCursorOpensAgain) {
    Connection desk(params);
    int heard = 0;
    desk.setLostHandler([&] { ++heard; });
    Transaction work(desk, db::Isolation::ReadCommitted);
    Statement(work, "insert into T values (2, 5)").execute();
    Statement list(work, "select ID from T order by ID");
    const auto firstRow = [&] {
        list.execute();
        EXPECT_TRUE(list.fetch());
        return list.getInt64(0);
    };
    ASSERT_EQ(firstRow(), 1);
    ASSERT_TRUE(list.cursorOpen());

    test_support::cutLink(desk);
    for (int again = 0; again < 2; ++again) {
        try {
            // Closes the cursor the server has forgotten, then opens one.
            list.execute();
            list.fetch();
            ADD_FAILURE() << "a select over an ended attachment ran";
        } catch (const Error& e) {
            EXPECT_EQ(e.category(), Error::Category::Connection) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("Связь с базой данных потеряна: ", 0), 0u) << e.what();
        }
        EXPECT_TRUE(desk.lost());
    }
    EXPECT_EQ(heard, 1);

    desk.reconnect();
    EXPECT_EQ(firstRow(), 1);
    EXPECT_FALSE(list.fetch()) << "the insert the loss cut off is gone";
}

// The link found lost, then the network under it goes quiet: the server's
// side of the old link answers nothing more. Letting go of it (the open work
// rolled back there) must not wait for an answer; the new link is made and
// the work done again over it.
TEST_F(ServerTest, AReconnectDoesNotWaitOnALostLinkThatNoLongerAnswers) {
    const std::size_t portAt = params.database.find('/'), pathAt = params.database.find(':');
    ASSERT_TRUE(portAt != std::string::npos && pathAt > portAt) << params.database;
    test_support::LinkRelay relay(std::stoi(params.database.substr(portAt + 1, pathAt - portAt - 1)));
    db::ConnectionParams relayed = params;
    relayed.database = "127.0.0.1/" + std::to_string(relay.port()) + params.database.substr(pathAt);

    Connection desk(relayed);
    Transaction work(desk), list(desk, db::Isolation::ReadCommittedReadOnly);
    Statement insert(work, "insert into T values (2, 5)");
    insert.execute();
    Statement(list, "select ID from T").execute();
    test_support::cutLink(desk);
    EXPECT_THROW(insert.execute(), Error);
    ASSERT_TRUE(desk.lost());

    relay.silence();
    auto reconnected = std::async(std::launch::async, [&] { desk.reconnect(); });
    const bool returned = reconnected.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!returned) {
        relay.cut();  // the waiting call fails now, and the test ends
        reconnected.wait();
        FAIL() << "the reconnect waited on the silent link";
    }
    reconnected.get();
    insert.execute();
    work.commit();
    Transaction read(desk, db::Isolation::ReadCommittedReadOnly);
    Statement count(read, "select count(*) from T");
    count.execute();
    ASSERT_TRUE(count.fetch());
    EXPECT_EQ(count.getInt64(0), 2);
}

// Another desk changed and committed the row after this desk's edit began.
// A modify writes every column as this desk read it, so the post is refused:
// the other desk's name and code are kept and shown, and the edit made again
// on them is stored. A row read through a view, which the server cannot lock
// for the read, is guarded all the same.
TEST_F(RowEditServerTest, APostOverARowAnotherDeskCommittedSinceTheEditBeganIsRefused) {
    {
        Connection c(params);
        Transaction t(c);
        Statement(t, "create table CITY (ID integer not null primary key, NAME varchar(20), "
                     "CODE char(3), KIND varchar(3))")
            .execute();
        Statement(t, "create view VCITY as select ID, NAME, CODE, KIND from CITY").execute();
        t.commit();
        Statement(t, "insert into CITY values (1, 'Абакан', 'ABA', 'ВВЛ')").execute();
        t.commit();
    }
    const auto stored = [this](Connection& c) {
        Transaction t(c, db::Isolation::ReadCommittedReadOnly);
        Statement s(t, "select NAME || '|' || CODE || '|' || KIND from CITY where ID = 1");
        s.execute();
        return s.fetch() ? s.getString(0) : std::string("<none>");
    };
    for (const char* source : {"CITY", "VCITY"}) {
        SCOPED_TRACE(source);
        Connection desk(params), other(params);
        {
            Transaction reset(other);
            Statement(reset, "update CITY set NAME = 'Абакан', CODE = 'ABA', KIND = 'ВВЛ'").execute();
            reset.commit();
        }
        Transaction work(desk, db::Isolation::ReadCommitted);
        db::UpdateSql update;
        db::Query cities;
        cities.sql().add(std::string("select ID, NAME, CODE, KIND from ") + source);
        update.modifySql().add("update CITY set NAME = :NAME, CODE = :CODE, KIND = :KIND where ID = :OLD_ID");
        update.refreshSql().add(std::string("select ID, NAME, CODE, KIND from ") + source +
                                " where ID = :ID");
        cities.setUpdateObject(&update);
        cities.setTransaction(&work);
        cities.open();

        // Nobody else wrote: the post stores.
        cities.edit();
        cities.fieldByName("KIND").setAsString("МВЛ");
        cities.post();
        work.commitRetaining();
        EXPECT_EQ(stored(other), "Абакан|ABA|МВЛ");

        cities.edit();
        cities.fieldByName("KIND").setAsString("ВВЛ");
        {
            Transaction theirs(other);
            Statement(theirs, "update CITY set NAME = 'Абакан-2', CODE = 'ABK' where ID = 1").execute();
            theirs.commit();
        }
        try {
            cities.post();
            ADD_FAILURE() << "the post over the other desk's change holds";
        } catch (const Error& e) {
            EXPECT_EQ(e.category(), Error::Category::LockConflict);
            EXPECT_EQ(std::string(e.what()).rfind("Запись изменена на другом рабочем месте.", 0), 0u)
                << e.what();
        }
        EXPECT_EQ(cities.state(), db::DatasetState::Browse);
        EXPECT_EQ(cities.fieldByName("NAME").asString(), "Абакан-2");
        EXPECT_EQ(cities.fieldByName("CODE").asString(), "ABK");
        EXPECT_EQ(cities.fieldByName("KIND").asString(), "МВЛ");
        EXPECT_EQ(stored(other), "Абакан-2|ABK|МВЛ") << "their change kept";
        work.commitRetaining();
        EXPECT_EQ(stored(other), "Абакан-2|ABK|МВЛ") << "nothing of the refused edit";
        cities.edit();
        cities.fieldByName("KIND").setAsString("ВВЛ");
        cities.post();
        work.commit();
        EXPECT_EQ(stored(other), "Абакан-2|ABK|ВВЛ") << "the edit made again on their values";
        cities.setTransaction(nullptr);
    }
}

// One desk over a server that is stopped and started again between two
// sales. Each test here stops the shared server: the suite's resource lock
// keeps every other server test off it meanwhile.
class RestartServerTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        const std::string why = test_support::serverRestartUnavailable();
        if (!why.empty()) GTEST_SKIP() << why;
    }

    static std::vector<long long> ids(Connection& c) {
        Transaction t(c, db::Isolation::ReadCommittedReadOnly);
        Statement s(t, "select ID from T order by ID");
        s.execute();
        std::vector<long long> out;
        while (s.fetch()) out.push_back(s.getInt64(0));
        return out;
    }
};

TEST_F(RestartServerTest, TheNextSaleIsStoredOverTheNewLinkAndNothingHalfDone) {
    Connection desk(params);
    int heard = 0;
    desk.setLostHandler([&] { ++heard; });
    Transaction work(desk);
    // Kept for the whole run, as a dataset keeps its statements.
    Statement sell(work, "insert into T (ID, AMOUNT) values (?, ?)");
    db::Query list(&work);
    list.sql().add("select ID from T");
    list.open();
    // A report reads in a transaction of its own on the same connection.
    Transaction report(desk, db::Isolation::SnapshotReadOnly);
    Statement count(report, "select count(*) from T");

    sell.setParam(0, db::Value(2LL));  // the first sale, kept at its OK
    sell.setParam(1, db::Value(10.0));
    sell.execute();
    work.commitRetaining();
    sell.setParam(0, db::Value(3LL));  // the second, half entered when the server goes
    sell.execute();

    {
        test_support::StoppedServer stopped;
        try {
            work.commitRetaining();
            ADD_FAILURE() << "a commit over a stopped server held";
        } catch (const Error& e) {
            EXPECT_EQ(e.category(), Error::Category::Connection);
            EXPECT_EQ(std::string(e.what()).rfind("Связь с базой данных потеряна: ", 0), 0u) << e.what();
        }
        EXPECT_TRUE(desk.lost());
        EXPECT_EQ(heard, 1);
        // Every later call fails at once with the same words, and is told once.
        EXPECT_THROW(sell.execute(), Error);
        EXPECT_EQ(heard, 1);
        try {
            desk.reconnect();
            ADD_FAILURE() << "reconnected to a stopped server";
        } catch (const Error& e) {
            EXPECT_EQ(e.category(), Error::Category::Connection) << e.what();
        }
        EXPECT_TRUE(desk.lost()) << "a failed try leaves the link lost, to be tried again";
        EXPECT_FALSE(work.active()) << "the open work ended as the server ended it";
        EXPECT_FALSE(list.active()) << "a dataset closed with it, dropping what it held";
        EXPECT_FALSE(report.active());
        stopped.start();
    }
    desk.reconnect();
    EXPECT_FALSE(desk.lost());
    list.open();  // reopened as after a commit
    list.last();
    EXPECT_EQ(list.recordCount(), 2u);
    count.execute();  // the report's statement and transaction, over the new link
    ASSERT_TRUE(count.fetch());
    EXPECT_EQ(count.getInt64(0), 2);
    count.closeCursor();

    sell.setParam(0, db::Value(4LL));  // the same statement, prepared again under the new link
    sell.setParam(1, db::Value(30.0));
    sell.execute();
    work.commit();

    Connection other(params);
    EXPECT_EQ(ids(other), (std::vector<long long>{1, 2, 4}))
        << "the first sale once, the half one never, the next one stored";
}

}  // namespace
