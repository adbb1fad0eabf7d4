// The low level of database access, against a fresh embedded database per test.

#include "platform/db/database.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/db/embedded_engine.h"
#include "tests/support/child_test.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_server.h"

namespace {

using db::Connection;
using db::DateTime;
using db::Error;
using db::Statement;
using db::Transaction;
using db::Value;

// Each test starts on a newly created file of its own, so tables and generators made by one test
// never meet those of another. conn is declared after dir and is therefore destroyed first, while
// the directory object still exists.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = Connection::create({dir.file("test.fdb")});
    }

    // Runs one statement in its own committed transaction.
    void exec(const std::string& sql) {
        // The commit is what lets later statements use the result: a table created here can be
        // named by another transaction only once this one is committed. The statement is declared
        // after its transaction and so is gone before it.
        Transaction t(*conn);
        Statement s(t, sql);
        s.execute();
        t.commit();
    }

    testing_support::TempDir dir;
    std::unique_ptr<Connection> conn;
};

// Dialect 1 matters to the tests below: in it a DATE column holds a time of day as well, and a
// NUMERIC of more than 9 digits is stored as a double.
TEST_F(DatabaseTest, NewDatabaseSpeaksDialectOneAndUtf8) {
    Transaction t(*conn);
    Statement s(t,
                "select mon$sql_dialect, rdb$character_set_name from mon$database, rdb$database");
    s.execute();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.getInt64(0), 1);
    // The system column is a CHAR padded with blanks, so only its first four characters are
    // compared.
    EXPECT_EQ(s.getString(1).substr(0, 4), "UTF8");
}

TEST_F(DatabaseTest, EveryValueKindRoundTrips) {
    exec("create table T (I integer, S smallint, D double precision, N92 numeric(9,2), "
         "N152 numeric(15,2), V varchar(20), C char(3), DT date, M blob sub_type text, F float)");
    Transaction t(*conn);
    Statement ins(t, "insert into T values (:i, :s, :d, :n92, :n152, :v, :c, :dt, :m, :f)");
    const DateTime when{2026, 3, 31, 14, 5, 9};
    ins.setParam("i", 123456);
    ins.setParam("s", -7);
    ins.setParam("d", 0.29);
    // The pair is the unscaled integer and the number of decimals: -123456 with 2 is -1234.56,
    // which getString shows below with a decimal comma.
    ins.setParam("n92", Value::numeric(-123456, 2));
    ins.setParam("n152", 1234567.89);
    ins.setParam("v", "Аэрофлот 'ООО'");
    ins.setParam("c", "ab");
    ins.setParam("dt", when);
    ins.setParam("m", std::string(70000, 'x'));
    ins.setParam("f", 0.29);
    ins.execute();
    ins.clearParams();  // every place NULL
    ins.execute();

    Statement sel(t, "select * from T order by I nulls last");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.getInt64(0), 123456);
    EXPECT_EQ(sel.getInt64(1), -7);
    EXPECT_EQ(sel.getDouble(2), 0.29);
    EXPECT_EQ(sel.value(3), Value::numeric(-123456, 2));
    EXPECT_EQ(sel.getString(3), "-1234,56");
    // numeric(15,2) is kept as a double in dialect 1, hence the comparison with a tolerance; N92
    // is a scaled integer and must match exactly.
    EXPECT_DOUBLE_EQ(sel.getDouble(4), 1234567.89);
    EXPECT_EQ(sel.getString(5), "Аэрофлот 'ООО'");
    EXPECT_EQ(sel.getString(6), "ab ") << "CHAR keeps its padding to the declared width";
    EXPECT_EQ(sel.getDateTime(7), when);
    EXPECT_EQ(sel.getString(7), "31.03.2026 14:05:09");
    EXPECT_EQ(sel.getString(8).size(), 70000u);
    // The nearest single-precision number to 0.29 widens to about 0.28999999, so this equality
    // holds only if reading a FLOAT does more than widen it.
    EXPECT_EQ(sel.getDouble(9), 0.29) << "FLOAT reads as the value stored";
    ASSERT_TRUE(sel.fetch());
    for (size_t i = 0; i < sel.columnCount(); ++i) {
        EXPECT_TRUE(sel.isNull(i)) << sel.column(i).name;
        EXPECT_TRUE(sel.value(i).isNull());
    }
    // A null reads as 0 or as empty text without an error, so a caller that must tell null from
    // zero has to ask isNull first.
    EXPECT_EQ(sel.getInt64(0), 0);
    EXPECT_EQ(sel.getString(5), "");
    EXPECT_FALSE(sel.fetch());
}

// Dates and times read back as the server itself takes them apart, over the
// whole calendar it keeps: from 1.1.0001 to the end of 9999 in steps of some
// 122 days, each at another time of day.
TEST_F(DatabaseTest, DatesReadAsTheServerTakesThemApart) {
    Transaction t(*conn);
    // 175291 minutes are 121 days, 17 hours and 31 minutes, so the first value is 2 May of year 1
    // at 17:31. Row 30000 lies 5258730000 minutes on, which falls in the year 9999. The cross join
    // only supplies enough rows to number.
    Statement s(t, "select x, extract(year from x), extract(month from x), extract(day from x), "
                   "extract(hour from x), extract(minute from x), extract(second from x) from ("
                   "select dateadd(minute, (row_number() over ()) * 175291, cast('0001-01-01' as date)) x "
                   "from RDB$TYPES a cross join RDB$TYPES b rows 30000) d");
    s.execute();
    int rows = 0;
    int lastYear = 0;
    while (s.fetch()) {
        ++rows;
        const DateTime d = s.value(0).dateTime();
        ASSERT_EQ(d.year, s.getInt64(1)) << rows;
        ASSERT_EQ(d.month, s.getInt64(2)) << rows;
        ASSERT_EQ(d.day, s.getInt64(3)) << rows;
        ASSERT_EQ(d.hour, s.getInt64(4)) << rows;
        ASSERT_EQ(d.minute, s.getInt64(5)) << rows;
        // The fraction counts ten-thousandths of a second, the unit the server keeps. The steps
        // are whole minutes, so both sides are 0 here.
        ASSERT_EQ(d.second + d.fraction / 10000.0, s.getDouble(6)) << rows;
        lastYear = d.year;
    }
    // The count guards the loop itself: with too few rows in the cross join, or none, the
    // comparisons above would pass without covering the calendar.
    EXPECT_EQ(rows, 30000);
    EXPECT_EQ(lastYear, 9999);
}

TEST_F(DatabaseTest, ColumnsAreNamedAsTheProgramReadsThem) {
    exec("create table P (IDPERSON integer, NAME varchar(10))");
    exec("create table S (IDPERSON integer, SUMMA double precision)");
    exec("insert into P values (1, 'Иванов')");
    exec("insert into S values (1, 10.5)");
    exec("insert into S values (1, 2)");
    Transaction t(*conn);
    // A column without an alias takes its field's or function's name, and a repeated name gets a
    // number: the second IDPERSON becomes IDPERSON1, the second SUM becomes SUM1. An alias is
    // reported in upper case.
    Statement s(t,
                "select P.IDPERSON, S.IDPERSON, count(*), sum(S.SUMMA), sum(S.IDPERSON), "
                "max(S.SUMMA) as Biggest from P join S on S.IDPERSON = P.IDPERSON "
                "group by P.IDPERSON, S.IDPERSON");
    std::vector<std::string> names;
    // The names are read before execute: preparing the statement is enough to know its columns.
    for (size_t i = 0; i < s.columnCount(); ++i) names.push_back(s.column(i).name);
    EXPECT_EQ(names, (std::vector<std::string>{"IDPERSON", "IDPERSON1", "COUNT", "SUM", "SUM1",
                                               "BIGGEST"}));
    // The lookup ignores case and answers -1 for a name no column has, so the result needs a check
    // before it is used as an index.
    EXPECT_EQ(s.columnIndex("Count"), 2);
    EXPECT_EQ(s.columnIndex("Sum1"), 4);
    EXPECT_EQ(s.columnIndex("biggest"), 5);
    EXPECT_EQ(s.columnIndex("nothing"), -1);
    s.execute();
    ASSERT_TRUE(s.fetch());
    // Person 1 joins two rows of S, so the count is 2 and the sum 10.5 + 2, read as text with a
    // decimal comma.
    EXPECT_EQ(s.getString(s.columnIndex("Count")), "2");
    EXPECT_EQ(s.getString(s.columnIndex("Sum")), "12,5");
}

TEST_F(DatabaseTest, ParametersByNameAndPositionCarryOnlyValues) {
    exec("create table T (ID integer, NAME varchar(40))");
    Transaction t(*conn);
    Statement ins(t, "insert into T (ID, NAME) values (?, ?)");
    EXPECT_EQ(ins.paramCount(), 2u);
    // Each text would change the meaning of the statement if it were pasted into it. Bound as
    // values they are stored as they stand, under the IDs 0 to 5.
    const std::vector<std::string> nasty = {"O'Brien", "x' or '1'='1", "--", "a; drop table T",
                                            ":name", "?"};
    for (size_t i = 0; i < nasty.size(); ++i) {
        ins.setParam(0, static_cast<int>(i));
        ins.setParam(1, nasty[i]);
        ins.execute();
    }
    // A name used twice is one parameter; the literal ':x' in quotes is not one.
    Statement sel(t, "select NAME, ':x' from T where ID >= :lo and ID <= :lo + 1 -- :ignored\n"
                     "order by ID");
    // Both uses of :lo share one place, while the quoted ':x' and the :ignored in the comment add
    // none. With 2 bound, the range is 2 to 3, which picks the texts "--" and "a; drop table T".
    EXPECT_EQ(sel.paramCount(), 1u);
    EXPECT_TRUE(sel.hasParam("LO"));
    sel.setParam("Lo", 2);
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.getString(0), "--");
    EXPECT_EQ(sel.getString(1), ":x");
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.getString(0), "a; drop table T");
    EXPECT_FALSE(sel.fetch());

    Statement all(t, "select count(*) from T");
    all.execute();
    ASSERT_TRUE(all.fetch());
    // All six rows are still there, so the text with "drop table" in it was only ever data.
    EXPECT_EQ(all.getInt64(0), 6);
    // An unknown name and a position past the last parameter both throw; sel has a single
    // parameter, at position 0.
    EXPECT_THROW(sel.setParam("missing", 1), Error);
    EXPECT_THROW(sel.setParam(5, 1), Error);
}

TEST_F(DatabaseTest, TextParametersConvertAsTheServerReadsLiterals) {
    exec("create table T (ID integer, D date, N numeric(9,2))");
    Transaction t(*conn);
    Statement ins(t, "insert into T values (:id, :d, :n)");
    // Text bound to an integer or a date column is converted on the way in: "05.01.2026" is read
    // as day, month, year, the 5th of January. The number 12.345 is rounded to the column's two
    // decimals and reads back as 12,35.
    ins.setParam("id", "42");
    ins.setParam("d", "05.01.2026");
    ins.setParam("n", 12.345);
    ins.execute();
    Statement sel(t, "select ID, D, N from T where D >= :from");
    sel.setParam("from", DateTime::date(2026, 1, 5));
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.getInt64(0), 42);
    EXPECT_EQ(sel.getDateTime(1), DateTime::date(2026, 1, 5));
    EXPECT_EQ(sel.getString(2), "12,35");
}

TEST_F(DatabaseTest, GeneratorsGiveIncreasingValues) {
    exec("create generator GEN_SELL_ID");
    EXPECT_EQ(conn->nextGeneratorValue("GEN_SELL_ID"), 1);
    EXPECT_EQ(conn->nextGeneratorValue("GEN_SELL_ID"), 2);
    // The second argument is the step, and the value returned is the one after it: 2 + 10 = 12.
    // Without it the step is 1.
    EXPECT_EQ(conn->nextGeneratorValue("GEN_SELL_ID", 10), 12);
    EXPECT_THROW(conn->nextGeneratorValue("GEN_SELL_ID) from rdb$database; --"), Error);
    EXPECT_THROW(conn->nextGeneratorValue("NO_SUCH_GEN"), Error);
}

TEST_F(DatabaseTest, CommitRollbackAndCloseCommits) {
    exec("create table T (ID integer)");
    // Every call opens a transaction of its own, so it sees only what others have committed and
    // never the pending rows of work.
    auto count = [&] {
        Transaction r(*conn, db::Isolation::ReadCommittedReadOnly);
        Statement s(r, "select count(*) from T");
        s.execute();
        s.fetch();
        return s.getInt64(0);
    };
    Transaction work(*conn);
    std::vector<Transaction::Event> events;
    work.subscribe([&](Transaction::Event e) { events.push_back(e); });
    Statement ins(work, "insert into T values (1)");
    ins.execute();
    EXPECT_EQ(count(), 0) << "not visible before commit";
    work.rollback();
    EXPECT_EQ(count(), 0);
    // The statement outlives the end of its transaction: running it again needs no new prepare and
    // opens the transaction anew.
    ins.execute();  // starts the transaction again
    EXPECT_TRUE(work.active());
    work.commit();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(events, (std::vector<Transaction::Event>{Transaction::Event::RolledBack,
                                                        Transaction::Event::Committed}));

    ins.execute();
    conn->close();  // an active transaction is committed on close
    Connection again({dir.file("test.fdb")});
    Transaction r(again);
    Statement s(r, "select count(*) from T");
    s.execute();
    s.fetch();
    // One row was committed explicitly and one by the close, which makes 2. It takes a second
    // connection to see this, as the first is closed.
    EXPECT_EQ(s.getInt64(0), 2);
}

// What a rollback, or a lost link, would undo: a write sent since the
// transaction last ended. Reads, locks and savepoints are no work.
TEST_F(DatabaseTest, ATransactionHoldsWorkFromAWriteUntilItEnds) {
    exec("create table T (ID integer)");
    Transaction work(*conn, db::Isolation::ReadCommitted);
    const auto run = [&](const std::string& sql) {
        Statement s(work, sql);
        s.execute();
        if (s.isSelect()) s.closeCursor();
    };
    run("select count(*) from T");
    run("savepoint S1");
    run("select ID from T with lock");
    EXPECT_FALSE(work.holdsWork());
    EXPECT_FALSE(conn->holdsWork());
    run("insert into T values (1)");
    EXPECT_TRUE(work.holdsWork());
    EXPECT_TRUE(conn->holdsWork()) << "the connection tells of any of its transactions";
    // The retaining forms end the unit of work but keep the transaction open, so the flag must
    // follow the work and not whether the transaction is active.
    work.commitRetaining();
    EXPECT_FALSE(work.holdsWork());
    run("savepoint S2");
    run("update T set ID = 2");
    run("rollback to savepoint S2");  // not the transaction's end
    EXPECT_TRUE(work.holdsWork());
    work.rollbackRetaining();
    EXPECT_FALSE(work.holdsWork()) << "a retaining rollback ends the work as a commit does";
    run("update T set ID = 3");
    work.rollback();
    EXPECT_FALSE(work.holdsWork());
    run("delete from T");
    work.commit();
    EXPECT_FALSE(conn->holdsWork());
}

TEST_F(DatabaseTest, FailuresCarryFirebirdsMessageAndCode) {
    try {
        // The directory "missing" does not exist, so the attach itself fails. FAIL returns from
        // the test and throws nothing, so the catch sees only database errors.
        Connection bad({dir.file("missing/none.fdb")});
        FAIL() << "connected to a missing file";
    } catch (const Error& e) {
        EXPECT_EQ(e.category(), Error::Category::Connection);
        EXPECT_NE(std::string(e.what()).find("none.fdb"), std::string::npos) << e.what();
    }
    exec("create table T (ID integer not null primary key)");
    Transaction t(*conn);
    try {
        // The constructor prepares the statement, so bad SQL is refused here, before any execute.
        Statement s(t, "selec 1 from rdb$database");
        FAIL() << "bad SQL prepared";
    } catch (const Error& e) {
        EXPECT_EQ(e.category(), Error::Category::Syntax);
        EXPECT_EQ(e.sqlCode(), -104);
        EXPECT_EQ(e.sql(), "selec 1 from rdb$database");
        EXPECT_FALSE(e.duplicateKey());
    }
    Statement ins(t, "insert into T values (1)");
    ins.execute();
    try {
        ins.execute();
        FAIL() << "duplicate key accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.category(), Error::Category::Constraint) << e.what();
        EXPECT_TRUE(e.duplicateKey());
    }
    // SetUp has already made test.fdb: create refuses an existing file and does not overwrite it.
    EXPECT_THROW(Connection::create({dir.file("test.fdb")}), Error) << "existing file";
}

// An exception a trigger raises is a rule of the database: its own message
// (given where it is raised, or its declared one) is the words for the
// user, the engine's whole text stays the message. Like a key refused, it
// is a refusal the user can act on; a fault of another kind is not.
TEST_F(DatabaseTest, ATriggersExceptionIsARuleInItsOwnWords) {
    exec("create table T (ID integer not null primary key)");
    exec("create exception E_SHUT 'Закрыто'");
    // The ID picks the outcome: 1 raises with a text built on the spot, 2 with the declared text,
    // 3 fails in a cast, which is no raised exception, and any other ID passes.
    exec("create trigger T_SHUT for T before insert as begin "
         "if (new.ID = 1) then exception E_SHUT 'Строка ' || new.ID || ' закрыта'; "
         "if (new.ID = 2) then exception E_SHUT; "
         "if (new.ID = 3) then new.ID = cast('x' as integer); end");
    const struct {
        int id;
        Error::Category category;
        std::string userText;
        bool refusal;
    } cases[] = {
        {1, Error::Category::Rule, "Строка 1 закрыта", true},
        {2, Error::Category::Rule, "Закрыто", true},
        {3, Error::Category::Other, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Transaction t(*conn);
        try {
            Statement(t, "insert into T values (" + std::to_string(c.id) + ")").execute();
            FAIL() << "the trigger let the row through";
        } catch (const Error& e) {
            EXPECT_EQ(e.category(), c.category) << e.what();
            EXPECT_EQ(e.userText(), c.userText);
            EXPECT_EQ(e.refusal(), c.refusal);
            if (c.refusal) {
                // The exception's name belongs to the engine's full message only; userText holds
                // just the sentence for the user.
                EXPECT_NE(std::string(e.what()).find("E_SHUT"), std::string::npos) << e.what();
            }
        }
    }
    Transaction t(*conn);
    Statement(t, "insert into T values (4)").execute();
    try {
        Statement(t, "insert into T values (4)").execute();
        FAIL() << "duplicate key accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.refusal());
        // A duplicate key is a refusal with no words of its own, so a caller must check userText
        // for empty before showing it.
        EXPECT_EQ(e.userText(), "");
    }
}

// Two desks on one file: the second waits a few seconds at most for a row
// the first holds, then fails as a lock conflict.
TEST_F(DatabaseTest, ALockWaitEndsAfterAFewSeconds) {
    exec("create table T (ID integer not null primary key, V integer)");
    exec("insert into T values (1, 0)");
    Connection other({dir.file("test.fdb")});
    Transaction first(*conn), second(other);
    first.start();
    second.start();
    // The update stays uncommitted, so first holds the row to the end of the test. Both
    // transactions run on this one thread: a wait without limit in second could never be released
    // and would hang here.
    Statement(first, "update T set V = 1 where ID = 1").execute();
    const auto start = std::chrono::steady_clock::now();
    try {
        Statement(second, "update T set V = 2 where ID = 1").execute();
        ADD_FAILURE() << "the held row was changed";
    } catch (const Error& e) {
        EXPECT_EQ(e.category(), Error::Category::LockConflict) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

// An administrator ends the desk's attachment while a list of it stands
// open, and the first call over it is the list's close (a window closed):
// the close finds the loss, so the desk is asked at once to connect again,
// and the statement's next select says the link is lost.
TEST_F(DatabaseTest, ACursorCloseThatMeetsAnEndedAttachmentIsALostLink) {
    exec("create table T (ID integer)");
    exec("insert into T values (1)");
    exec("insert into T values (2)");
    int heard = 0;
    conn->setLostHandler([&] { ++heard; });
    Transaction work(*conn, db::Isolation::ReadCommitted);
    Statement list(work, "select ID from T order by ID");
    list.execute();
    ASSERT_TRUE(list.fetch());
    // One of two rows is fetched, so the cursor is still open and its close has something to do on
    // the server.
    ASSERT_TRUE(list.cursorOpen());

    test_support::cutLink(*conn);
    // The close does not throw over the dead link: the loss shows in lost() and in the handler's
    // call.
    list.closeCursor();
    EXPECT_FALSE(list.cursorOpen());
    EXPECT_TRUE(conn->lost());
    EXPECT_EQ(heard, 1);
    try {
        list.execute();
        list.fetch();
        ADD_FAILURE() << "a select over an ended attachment ran";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Связь с базой данных потеряна: ", 0), 0u) << e.what();
    }
    // The failed select does not call the handler again: one loss is told once.
    EXPECT_EQ(heard, 1);
}

// What stands before a colon names the server, with an optional port after a slash; what follows
// it may be a path or a bare alias. A name without a colon is opened as a file.
TEST(ServerNames, PlainPathIsEmbeddedHostPathIsServer) {
    EXPECT_FALSE(db::isServerName("/var/db/morvel.fdb"));
    EXPECT_FALSE(db::isServerName("morvel.fdb"));
    EXPECT_TRUE(db::isServerName("localhost:/var/db/morvel.fdb"));
    EXPECT_TRUE(db::isServerName("10.0.0.5/3051:/db/m.fdb"));
    EXPECT_TRUE(db::isServerName("office:morvel"));
}

// Two processes on one embedded database: the child inserts a row while the
// parent holds its own connection open.
TEST_F(DatabaseTest, SecondProcessSharesTheEmbeddedDatabase) {
    exec("create table T (ID integer)");
    Transaction t(*conn);
    Statement s(t, "select count(*) from T");
    s.execute();
    s.fetch();
    // The parent ends its read and its transaction but keeps conn attached, so the child has to
    // share the file with a live connection.
    s.closeCursor();
    t.commit();

    const pid_t pid = testing_support::startChildTest("ChildProcess.InsertsOneRow",
                                                      {{"MORVEL_CHILD_DB", dir.file("test.fdb")}});
    // This must come before waitpid, which takes a negative pid to mean other children than the
    // one started.
    ASSERT_GE(pid, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // A skipped child test also exits with 0, so the row count below is what proves the insert
    // took place.
    EXPECT_EQ(WEXITSTATUS(status), 0);

    Transaction r(*conn, db::Isolation::ReadCommittedReadOnly);
    Statement c(r, "select count(*) from T");
    c.execute();
    c.fetch();
    EXPECT_EQ(c.getInt64(0), 1);
}

// The parent starts this test by its name and passes the file in the environment, so the name and
// the variable must match those used there. Table T must already be committed.
TEST(ChildProcess, InsertsOneRow) {
    const char* path = std::getenv("MORVEL_CHILD_DB");
    if (!path) GTEST_SKIP() << "runs only as the child of SecondProcessSharesTheEmbeddedDatabase";
    Connection c({path});
    Transaction t(c);
    Statement s(t, "insert into T values (7)");
    s.execute();
    t.commit();
}

}  // namespace
