// A savepoint keeps or undoes one step of a transaction that goes on.

#include "platform/db/savepoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/db/database.h"
#include "tests/support/temp_dir.h"

namespace {

class SavepointTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = db::Connection::create({dir.file("test.fdb")});
        db::Transaction t(*conn);
        db::Statement(t, "create table T (ID integer)").execute();
        t.commit();
        transaction = std::make_unique<db::Transaction>(*conn);
    }

    void insert(int id) {
        db::Statement s(work(), "insert into T values (:ID)");
        s.setParam("ID", id);
        s.execute();
    }

    // The rows the work transaction sees, in order, as "1,2,".
    std::string rows() {
        db::Statement s(work(), "select ID from T order by ID");
        s.execute();
        std::string seen;
        while (s.fetch()) seen += std::to_string(s.getInt64(0)) + ",";
        return seen;
    }

    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<db::Transaction> transaction;
    db::Transaction& work() { return *transaction; }
};

TEST_F(SavepointTest, ReleaseKeepsRollbackUndoesOnlyTheStep) {
    insert(1);
    {
        db::Savepoint step(work());
        insert(2);
        step.release();
        EXPECT_FALSE(step.open());
    }
    {
        db::Savepoint step(work());
        insert(3);
        step.rollback();
        step.rollback();  // a second end changes nothing
    }
    EXPECT_TRUE(work().active()) << "the transaction goes on";
    EXPECT_EQ(rows(), "1,2,");
}

TEST_F(SavepointTest, AnExceptionLeavingTheStepUndoesIt) {
    insert(1);
    try {
        db::Savepoint step(work());
        insert(2);
        throw std::runtime_error("a post refused");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(rows(), "1,");
    work().commit();
    EXPECT_EQ(rows(), "1,");
}

TEST_F(SavepointTest, StepsNestAndStartTheTransaction) {
    ASSERT_FALSE(work().active());
    db::Savepoint outer(work());
    EXPECT_TRUE(work().active());
    insert(1);
    {
        db::Savepoint inner(work());
        insert(2);
        inner.rollback();
    }
    {
        db::Savepoint inner(work());
        insert(3);
        inner.release();
    }
    outer.release();
    EXPECT_EQ(rows(), "1,3,");
}

// The owner of a longer transaction asks before a commit would cut a step short.
TEST_F(SavepointTest, AStepIsKnownOpenInItsTransactionUntilItEnds) {
    db::Transaction other(*conn);
    EXPECT_FALSE(db::Savepoint::openIn(work()));
    {
        db::Savepoint outer(work());
        EXPECT_TRUE(db::Savepoint::openIn(work()));
        EXPECT_FALSE(db::Savepoint::openIn(other)) << "a step belongs to its own transaction";
        {
            db::Savepoint inner(work());
            inner.release();
        }
        EXPECT_TRUE(db::Savepoint::openIn(work())) << "the outer step is still open";
        outer.rollback();
        EXPECT_FALSE(db::Savepoint::openIn(work()));
    }
    try {
        db::Savepoint step(work());
        throw std::runtime_error("a post refused");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(db::Savepoint::openIn(work())) << "undone by the exception";
    {
        db::Savepoint step(work());
        work().commit();
        EXPECT_FALSE(db::Savepoint::openIn(work())) << "the commit ended it, as in the engine";
        EXPECT_FALSE(step.open());
    }
    EXPECT_FALSE(db::Savepoint::openIn(work()));
}

TEST_F(SavepointTest, AStepCutShortByTheTransactionsEndIsClosedQuietly) {
    db::Savepoint step(work());
    insert(1);
    work().commit();
    EXPECT_NO_THROW(step.release());
    db::Savepoint other(work());
    insert(2);
    work().rollback();
    EXPECT_NO_THROW(other.rollback());
    EXPECT_EQ(rows(), "1,");
}

// Nested steps end as the engine ends them: a commit inside the inner one
// ends the outer one too (its work kept), and undoing the outer one undoes
// and ends the inner one, whose own undo then does nothing.
TEST_F(SavepointTest, NestedStepsEndWithTheCommitOrTheUndoThatTookThem) {
    {
        db::Savepoint outer(work());
        insert(1);
        db::Savepoint inner(work());
        insert(2);
        inner.commitRetaining();
        EXPECT_FALSE(outer.open()) << "the commit took every step with it";
        EXPECT_FALSE(db::Savepoint::openIn(work()));
        EXPECT_NO_THROW(outer.rollback());
    }
    EXPECT_EQ(rows(), "1,2,");
    {
        db::Savepoint outer(work());
        insert(3);
        auto inner = std::make_unique<db::Savepoint>(work());
        insert(4);
        outer.rollback();
        EXPECT_FALSE(inner->open());
        EXPECT_FALSE(db::Savepoint::openIn(work()));
        EXPECT_NO_THROW(inner->rollback());
        inner.reset();
        insert(5);
    }
    EXPECT_EQ(rows(), "1,2,5,");
    {
        db::Savepoint outer(work());
        insert(6);
        {
            db::Savepoint inner(work());
            insert(7);
        }  // undone alone
        EXPECT_TRUE(outer.open());
        EXPECT_TRUE(db::Savepoint::openIn(work()));
        outer.release();
    }
    EXPECT_EQ(rows(), "1,2,5,6,");
}

// A step that commits inside itself is kept for good; a commit the database
// refuses leaves the step to be undone, and the transaction goes on.
TEST_F(SavepointTest, ACommitInsideTheStepKeepsItOrLeavesItToBeUndone) {
    {
        db::Transaction t(*conn);
        for (const char* sql :
             {"create exception E_REFUSED 'refused'", "create generator G_REFUSALS",
              // A row 99 in the committing transaction is refused, the first time only.
              "create trigger T_REFUSE_ONCE on transaction commit as begin "
              "if (exists(select 1 from T where ID = 99)) then "
              "if (gen_id(G_REFUSALS, 1) = 1) then exception E_REFUSED; end"})
            db::Statement(t, sql).execute();
        t.commit();
    }
    insert(1);
    {
        db::Savepoint step(work());
        insert(99);
        EXPECT_THROW(step.commitRetaining(), db::Error);
        EXPECT_TRUE(step.open());
    }
    EXPECT_TRUE(work().active());
    EXPECT_EQ(rows(), "1,") << "the step alone is undone";
    {
        db::Savepoint step(work());
        insert(99);
        step.commitRetaining();
        EXPECT_FALSE(step.open());
        EXPECT_FALSE(db::Savepoint::openIn(work())) << "the transaction's owner may commit again";
        EXPECT_THROW(step.commitRetaining(), db::Error) << "a closed step commits nothing";
    }
    EXPECT_TRUE(work().active()) << "retained";
    db::Transaction other(*conn);
    db::Statement seen(other, "select count(*) from T");
    seen.execute();
    ASSERT_TRUE(seen.fetch());
    EXPECT_EQ(seen.getInt64(0), 2) << "both rows are committed";
}

}  // namespace
