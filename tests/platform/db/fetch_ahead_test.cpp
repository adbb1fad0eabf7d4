// Rows fetched on a thread of their own, against a fresh embedded database.

#include "platform/db/fetch_ahead.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using db::Connection;
using db::Error;
using db::FetchAhead;
using db::Statement;
using db::Transaction;
using db::Value;

// Rows enough for many batches: each holds a text of 300 characters.
constexpr int kRows = 6000;

class FetchAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = Connection::create({dir.file("test.fdb")});
        exec("create table T (ID integer not null primary key, N numeric(15,2), V varchar(300), "
             "C char(4), M blob sub_type text)");
        exec("execute block as declare i integer = 1; begin "
             "while (i <= " + std::to_string(kRows) + ") do begin "
             "insert into T values (:i, iif(mod(:i, 7) = 0, null, :i / 4.0), "
             "lpad(:i, 300, 'x'), iif(mod(:i, 5) = 0, null, 'c' || mod(:i, 10)), "
             "iif(mod(:i, 3) = 0, 'note ' || :i, null)); i = i + 1; end end");
    }

    // Colons stay the block's own: no named parameters.
    void exec(const std::string& sql) {
        Transaction t(*conn);
        Statement s(t, sql, false);
        s.execute();
        t.commit();
    }

    // Every value of every row, as the statement gives them straight.
    static std::vector<std::vector<Value>> readStraight(Statement& s) {
        std::vector<std::vector<Value>> rows;
        while (s.fetch()) {
            std::vector<Value>& row = rows.emplace_back();
            for (size_t c = 0; c < s.columnCount(); ++c) row.push_back(s.value(c));
        }
        return rows;
    }

    testing_support::TempDir dir;
    std::unique_ptr<Connection> conn;
};

// Fixed-size rows (packed in one pass) and rows with a blob (measured first)
// both come whole, in order, as the statement would have given them.
TEST_F(FetchAheadTest, GivesEveryRowAsTheStatementDoes) {
    for (const char* sql : {"select ID, N, V, C from T order by ID", "select ID, M, V from T order by ID"}) {
        SCOPED_TRACE(sql);
        Transaction t(*conn);
        Statement straight(t, sql);
        straight.execute();
        const std::vector<std::vector<Value>> expected = readStraight(straight);
        ASSERT_EQ(expected.size(), static_cast<size_t>(kRows));

        Statement ahead(t, sql);
        ahead.execute();
        FetchAhead rows(ahead);
        size_t at = 0;
        while (rows.next()) {
            ASSERT_LT(at, expected.size());
            for (size_t c = 0; c < ahead.columnCount(); ++c) EXPECT_EQ(rows.value(c), expected[at][c]) << at << ":" << c;
            ++at;
        }
        EXPECT_EQ(at, expected.size());
        EXPECT_FALSE(rows.next()) << "the end stays the end";
    }
}

// A failure on the server partway: the rows before it are given first, then
// the failure as the statement's own.
TEST_F(FetchAheadTest, RowsBeforeAFailureComeThenTheFailure) {
    Transaction t(*conn);
    Statement s(t, "select ID, 1 / (5000 - ID) from T order by ID");
    s.execute();
    FetchAhead rows(s);
    int taken = 0;
    try {
        while (rows.next()) ASSERT_EQ(rows.value(0).toInt64(), ++taken);
        FAIL() << "the division by zero did not fail";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("zero"), std::string::npos) << e.what();
    }
    EXPECT_EQ(taken, 4999);
}

// The caller may stop taking rows at any point and go on with the
// attachment; other statements may run between the rows.
TEST_F(FetchAheadTest, OtherStatementsRunMeanwhileAndAnEarlyStopEndsTheThread) {
    Transaction t(*conn);
    {
        Statement s(t, "select ID from T order by ID");
        s.execute();
        FetchAhead rows(s);
        for (int i = 1; i <= 1500; ++i) {
            ASSERT_TRUE(rows.next());
            ASSERT_EQ(rows.value(0).toInt64(), i);
            if (i % 500 == 0) {
                Statement count(t, "select count(*) from T where ID <= " + std::to_string(i));
                count.execute();
                ASSERT_TRUE(count.fetch());
                EXPECT_EQ(count.getInt64(0), i);
            }
        }
    }
    Statement after(t, "update T set N = 1 where ID = 1");
    after.execute();
    t.commit();
}

}  // namespace
