// Queries and fields: text and parameters, navigation and states, field
// conversions, events, and what a commit does to open datasets.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/savepoint.h"
#include "platform/db/update_sql.h"
#include "tests/platform/db/dataset_fixture.h"

namespace dataset_test {
namespace {

using db::DatasetState;
using db::DateTime;
using db::Error;
using db::Query;
using db::UpdateSql;
using db::Value;

// The update statements of SELL as the program writes them.
void sellUpdates(UpdateSql& upd) {
    // Each add() appends a line, and the lines together form one statement. The parameters carry
    // the names of the SELL columns, so a query that selects all columns feeds them without
    // declaring fields.
    upd.insertSql().add("insert into SELL (IDSELL, IDPERSON, SELLDATE, PRICE, PERSENT, BSONUMBER, NOTES, REP_ID)");
    upd.insertSql().add("values (:IDSELL, :IDPERSON, :SELLDATE, :PRICE, :PERSENT, :BSONUMBER, :NOTES, :REP_ID)");
    upd.modifySql().add("update SELL set IDSELL = :IDSELL, IDPERSON = :IDPERSON, SELLDATE = :SELLDATE,");
    upd.modifySql().add("PRICE = :PRICE, PERSENT = :PERSENT, BSONUMBER = :BSONUMBER, NOTES = :NOTES,");
    // The key is both written and searched for: :IDSELL carries the new value, :OLD_IDSELL the one
    // the row is stored under. With :IDSELL in both places an edit of the key would match no row.
    upd.modifySql().add("REP_ID = :REP_ID where IDSELL = :OLD_IDSELL");
    upd.deleteSql().add("delete from SELL where IDSELL = :OLD_IDSELL");
    // Reads the row again under its new key after a post, which brings back values the database
    // sets or rounds itself.
    upd.refreshSql().add("select * from SELL where IDSELL = :IDSELL");
}

TEST_F(DatasetTest, NavigationFetchesAsItMovesAndStopsAtTheEnds) {
    Query q(work.get());
    q.sql().add("select IDSELL, PRICE from SELL");
    q.sql().add("order by IDSELL");
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.findField("IDSELL"), nullptr) << "no columns before the first open";
    q.open();
    EXPECT_EQ(q.state(), DatasetState::Browse);
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    // The count is of rows fetched so far, not of rows the statement would return. It reaches 3
    // only after the moves below have read them.
    EXPECT_EQ(q.recordCount(), 1u) << "one row fetched right after open";
    EXPECT_EQ(q.fieldByName("idsell").asInteger(), 1);

    q.next();
    q.next();
    EXPECT_EQ(q.field(0).asInteger(), 3);
    EXPECT_FALSE(q.eof());
    // Standing on the last row is not yet the end. It takes one more move that finds no row to set
    // eof, and the current row stays readable.
    q.next();
    EXPECT_TRUE(q.eof()) << "reading past the last row sets eof";
    EXPECT_EQ(q.field(0).asInteger(), 3) << "and stays on the last row";
    EXPECT_EQ(q.recordCount(), 3u);

    q.first();
    EXPECT_TRUE(q.bof());
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.field(0).asInteger(), 1);

    // The register walk: last, count, back to the first.
    q.close();
    // A new open starts fetching from nothing again, so last() has to read through to the end
    // itself and the count can be trusted right after it.
    q.open();
    q.last();
    EXPECT_TRUE(q.eof());
    std::vector<std::int64_t> backwards;
    // Reads 3, 2 and 1. The third prior() finds no row before sale 1, stays there and sets bof, so
    // the loop needs no check of its own.
    for (size_t n = q.recordCount(); n > 0; --n) {
        backwards.push_back(q.fieldByName("IDSELL").asInteger());
        q.prior();
    }
    EXPECT_EQ(backwards, (std::vector<std::int64_t>{3, 2, 1}));
    EXPECT_TRUE(q.bof());

    EXPECT_THROW(q.fieldByName("NOSUCH"), Error);
    // Two columns have the numbers 0 and 1, so 2 is the first one out of range. fieldByName()
    // throws for an unknown name, whereas findField() returns a null pointer.
    EXPECT_THROW(q.field(2), Error);
}

TEST_F(DatasetTest, EmptyResultReadsAsNullAndZero) {
    Query q(work.get());
    q.sql().add("select IDSELL, PRICE, SELLDATE from SELL where IDSELL < 0");
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.bof());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recordCount(), 0u);
    // With no current row the fields still exist and read as NULL, and the typed readers turn that
    // into 0, an empty text or day zero. Callers need no check for an empty result before reading.
    EXPECT_TRUE(q.fieldByName("PRICE").value().isNull());
    EXPECT_EQ(q.fieldByName("PRICE").asFloat(), 0);
    EXPECT_EQ(q.fieldByName("IDSELL").asString(), "");
    EXPECT_EQ(q.fieldByName("SELLDATE").asDateTime(), DateTime()) << "day zero";
    // Moving within an empty result is allowed and changes nothing.
    q.last();
    q.first();
    EXPECT_TRUE(q.eof());
}

TEST_F(DatasetTest, TextIsALineListAndReplacingItCloses) {
    Query q(work.get());
    q.sql().add("select count(*), sum(PRICE), sum(IDSELL) from SELL");
    q.open();
    // Unnamed aggregates are found by the function's name. Where a name comes twice the second
    // gets a number, so sum(PRICE) is Sum with 600 and sum(IDSELL) is Sum1 with 6.
    EXPECT_EQ(q.fieldByName("Count").asString(), "3");
    EXPECT_EQ(q.fieldByName("Sum").asString(), "600");
    EXPECT_EQ(q.fieldByName("Sum1").asString(), "6");
    // The added line continues the statement already there, so the next open counts one sale
    // instead of three.
    q.sql().add("where IDSELL = 1");
    EXPECT_FALSE(q.active()) << "changing the text closes the query";
    q.open();
    EXPECT_EQ(q.fieldByName("Count").asString(), "1");
    q.sql().clear();
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.sql().count(), 0u);

    // From a file, with lines added after it.
    const std::string file = dir.file("vSells.qry");
    // The stream is a temporary that is closed at the end of this statement, so the text is
    // completely written before the load reads it.
    std::ofstream(file) << "select SELLDATE, count(*) COUNTS\r\nfrom SELL\r\n";
    q.sql().loadFromFile(file);
    q.sql().add("group by SELLDATE");
    q.sql().add("order by SELLDATE");
    // The file's lines end in a carriage return and a line feed, and neither may stay in the
    // loaded line.
    EXPECT_EQ(q.sql().line(1), "from SELL");
    q.open();
    EXPECT_EQ(q.fieldByName("COUNTS").asInteger(), 1);
    EXPECT_THROW(q.sql().loadFromFile(dir.file("missing.qry")), Error);
}

TEST_F(DatasetTest, ParametersByNameAndPositionWithoutSplicing) {
    Query q(work.get());
    q.sql().add("select IDSELL from SELL where IDPERSON = :IdPerson and PRICE >= :price");
    q.sql().add("order by IDSELL");
    EXPECT_EQ(q.paramCount(), 2u);
    // Parameters are numbered from 0 in the order they appear and are listed in upper case. They
    // can be set by a name in any case or by number.
    EXPECT_EQ(q.paramName(0), "IDPERSON");
    q.setParam("idperson", 1);
    q.setParam(1, 150.0);
    q.open();
    // Seller 1 with a price of at least 150 leaves sale 2, which costs 200.
    EXPECT_EQ(q.fieldByName("IDSELL").asInteger(), 2);
    EXPECT_EQ(q.recordCount(), 1u);
    EXPECT_THROW(q.setParam("missing", 1), Error);
    EXPECT_THROW(q.setParam(2, 1), Error);

    // A period as the reports write it: dates travel as dates.
    Query period(work.get());
    period.sql().add("select count(*) from SELL");
    // Values passed between the pieces of text become parameters. The period is half open, from
    // midnight on the 5th up to but not including midnight on the 6th, so a sale at 14:30 on the
    // 5th is counted.
    period.sql().add("where SellDate >= ", DateTime::date(2026, 1, 5), " and SellDate < ",
                     DateTime::date(2026, 1, 6));
    period.open();
    EXPECT_EQ(period.fieldByName("Count").asInteger(), 2);

    // execSql with the values of a user: quotes and comment marks stay values.
    const std::string nasty[] = {"O'Brien", "x' or '1'='1", "-- 1", "a; delete from SELL", ":p"};
    Query cmd(work.get());
    for (const std::string& text : nasty) {
        // Clearing the text also starts the numbering of bound values again, which is why each
        // round shows :_1 and :_2.
        cmd.sql().clear();
        cmd.sql().add("update SELL set NOTES = ", text, " where IDSELL = ", 3);
        EXPECT_EQ(cmd.sql().line(0), "update SELL set NOTES = :_1 where IDSELL = :_2");
        // The result is the number of rows the command changed.
        EXPECT_EQ(cmd.execSql(), 1);
        Query check(work.get());
        // The text is used as a value a second time, to find the row again. The count of 3 beside
        // it shows that no sale was deleted by what the text says.
        check.sql().add("select NOTES, (select count(*) from SELL) N from SELL where NOTES = ", text);
        check.open();
        EXPECT_EQ(check.fieldByName("NOTES").asString(), text);
        EXPECT_EQ(check.fieldByName("N").asInteger(), 3);
    }
}

TEST_F(DatasetTest, ParamCheckOffLeavesColonsToTheServer) {
    Query q(work.get());
    // With the scan off, ':x' stays a literal and the question mark is the single parameter, which
    // has no name and is set by its position.
    q.setParamCheck(false);
    q.sql().add("select ':x' as T, IDSELL from SELL where IDSELL = ?");
    EXPECT_EQ(q.paramCount(), 1u);
    q.setParam(0, 2);
    q.open();
    EXPECT_EQ(q.fieldByName("T").asString(), ":x");
    EXPECT_EQ(q.fieldByName("IDSELL").asInteger(), 2);

    Query builder(work.get());
    builder.setParamCheck(false);
    builder.sql().add("select IDSELL from SELL where IDSELL = ", 1);
    // The added value was put into the text as a named parameter like :_1. With the scan off
    // nothing turns that name into a place for the value, so the open fails.
    EXPECT_THROW(builder.open(), Error) << "a bound value needs its place scanned";
}

TEST_F(DatasetTest, DeclaredFieldsAreMatchedByNameAndAMissingOneFailsTheOpen) {
    Query q(work.get());
    q.setName("qrySell");
    // Declared fields keep the order of their declaration, not that of the table: PRICE is field 0
    // although the statement selects every column.
    q.addField("PRICE");
    q.addField("idsell");
    q.addField("COMMISION_NAL").setReadOnly(true);
    q.sql().add("select * from SELL order by IDSELL");
    q.open();
    ASSERT_EQ(q.fieldCount(), 3u) << "other columns are not shown";
    EXPECT_EQ(q.field(0).name(), "PRICE");
    EXPECT_EQ(q.field(1).asInteger(), 1);
    EXPECT_EQ(q.field(2).asString(), "10");
    EXPECT_TRUE(q.findField("BSONUMBER") == nullptr);

    // Clearing the text does not clear the declared fields. The next open still looks for
    // COMMISION_NAL, which the new statement does not select.
    q.sql().clear();
    q.sql().add("select IDSELL, PRICE from SELL");
    try {
        q.open();
        FAIL() << "opened without COMMISION_NAL";
    } catch (const Error& e) {
        // The error has to name the missing column, or whoever reads it could not tell which
        // declaration does not fit the statement.
        EXPECT_NE(std::string(e.what()).find("COMMISION_NAL"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(q.active());
}

TEST_F(DatasetTest, StatesInsertEditPostCancelAndMovingOffANewRow) {
    UpdateSql upd;
    sellUpdates(upd);
    Query q(work.get());
    q.setUpdateObject(&upd);
    q.sql().add("select * from SELL order by IDSELL");
    q.open();
    q.last();
    q.prior();  // on IDSELL 2, every row fetched

    q.edit();
    EXPECT_EQ(q.state(), DatasetState::Edit);
    q.edit();  // nothing when already editing
    EXPECT_FALSE(q.modified());
    // The decimal comma is read as such, giving 250.5. Cancelling brings back the 200 that was
    // fetched.
    q.fieldByName("PRICE").setAsString("250,5");
    EXPECT_TRUE(q.modified());
    q.cancel();
    EXPECT_EQ(q.state(), DatasetState::Browse);
    EXPECT_EQ(q.fieldByName("PRICE").asFloat(), 200);

    // An unmodified new row is dropped by a move; a modified one is posted.
    q.insert();
    EXPECT_EQ(q.state(), DatasetState::Insert);
    EXPECT_EQ(q.currentIndex(), 1) << "inserted before the current row";
    EXPECT_EQ(q.recordCount(), 3u) << "the new row does not count yet";
    // The untouched new row at index 1 is dropped first, which makes sale 2 current again, and the
    // move is made from there. So it ends on sale 3 rather than on sale 2.
    q.next();
    EXPECT_EQ(q.state(), DatasetState::Browse);
    EXPECT_EQ(q.fieldByName("IDSELL").asInteger(), 3);
    EXPECT_EQ(scalar("select count(*) from SELL"), "3");

    q.insert();
    q.fieldByName("IDSELL").setAsInteger(50);
    q.fieldByName("BSONUMBER").setAsString("0050");
    // This time the new row has values, so leaving it posts it before the search begins. The count
    // rises to 4 without an explicit post().
    EXPECT_TRUE(q.locate("IDSELL", 1)) << "locate leaves insert state first";
    EXPECT_EQ(q.state(), DatasetState::Browse);
    EXPECT_EQ(q.recordCount(), 4u);

    Query other(work.get());
    other.sql().add("select BSONUMBER from SELL where IDSELL = 50");
    other.open();
    EXPECT_EQ(other.fieldByName("BSONUMBER").asString(), "0050") << "posted in the transaction";

    // Writing outside edit state, or a read-only field, is refused.
    EXPECT_THROW(q.fieldByName("PRICE").setAsFloat(1), Error);

    Query readOnly(work.get());
    readOnly.sql().add("select * from SELL");
    readOnly.open();
    // Without an update object there are no statements to write with, so the query reports that it
    // cannot be changed, and refuses an edit or insert at once rather than at the post.
    EXPECT_FALSE(readOnly.canModify());
    EXPECT_THROW(readOnly.edit(), Error);
    EXPECT_THROW(readOnly.insert(), Error);
}

// A dataset stored by explicit posts alone: every way of leaving a pending
// row runs the handler and drops the row, modified or not, new or edited.
TEST_F(DatasetTest, WithAnOnLeavePendingHandlerLeavingARowNeverPostsIt) {
    UpdateSql upd;
    sellUpdates(upd);
    Query q(work.get());
    q.setUpdateObject(&upd);
    q.sql().add("select * from SELL order by IDSELL");
    q.open();
    int left = 0;
    q.setOnLeavePending([&](db::Dataset& d) {
        EXPECT_TRUE(d.editing()) << "the handler sees the row still pending";
        ++left;
    });
    const std::vector<std::pair<const char*, std::function<void()>>> leaves{
        {"next", [&] { q.next(); }},         {"prior", [&] { q.prior(); }},
        {"first", [&] { q.first(); }},       {"last", [&] { q.last(); }},
        {"insert", [&] { q.insert(); }},     {"append", [&] { q.append(); }},
        {"locate", [&] { q.locate("IDSELL", 1); }}, {"refresh", [&] { q.refresh(); }},
        {"moveTo", [&] { q.moveTo(0); }}};
    for (const auto& [name, leave] : leaves) {
        // Reset for each way of leaving, so the new row below must bring the count to 1 and the
        // edited row to 2. A way that ran the handler twice would show here.
        left = 0;
        q.last();
        q.insert();
        q.fieldByName("IDSELL").setAsInteger(60);
        leave();
        EXPECT_EQ(left, 1) << name;
        EXPECT_EQ(scalar("select count(*) from SELL where IDSELL = 60"), "0") << name;
        // After insert and append a fresh row is pending and has to go before the second half.
        // After the other ways nothing is pending and the cancel does nothing.
        q.cancel();  // the row a new-row leave started
        q.first();
        q.edit();
        q.fieldByName("PRICE").setAsFloat(999);
        // The edited row is the first one, so first, prior, locate and moveTo lead back to the row
        // already current. They still count as leaving it and drop the edit.
        leave();
        EXPECT_EQ(left, 2) << name;
        EXPECT_EQ(scalar("select count(*) from SELL where PRICE = 999"), "0") << name;
        q.cancel();
    }
    // A row after the dropped new one is reached under the number it had.
    q.first();
    const std::string second = q.valueAt(1, q.fieldByName("IDSELL")).toString();
    q.insert();  // before the first row
    q.fieldByName("IDSELL").setAsInteger(60);
    // With the new row in front, the sales stand at 1, 2 and 3, and number 2 means sale 2.
    // Dropping the new row shifts that sale to 1, so the move has to correct its target or it
    // would land on sale 3.
    q.moveTo(2);
    EXPECT_EQ(q.fieldByName("IDSELL").asString(), second);

    q.first();
    q.edit();
    q.fieldByName("PRICE").setAsFloat(999);
    q.post();  // an explicit post stores the row
    EXPECT_EQ(scalar("select count(*) from SELL where PRICE = 999"), "1");
}

TEST_F(DatasetTest, AppendDeleteAndRefresh) {
    UpdateSql upd;
    sellUpdates(upd);
    Query q(work.get());
    q.setUpdateObject(&upd);
    q.sql().add("select * from SELL order by IDSELL");
    std::vector<std::string> deleted;  // what AfterDelete found current
    q.setAfterDelete([&](db::Dataset& d) { deleted.push_back(d.fieldByName("IDSELL").asString()); });
    q.open();
    q.append();
    // A row that was not posted has nothing stored to delete, so neither the delete statement nor
    // AfterDelete runs.
    q.deleteRecord();  // a new row is only dropped
    EXPECT_TRUE(deleted.empty());
    q.append();
    // Appending puts the new row behind the three fetched ones, at index 3, even though the query
    // stood on its first row.
    EXPECT_EQ(q.currentIndex(), 3);
    q.fieldByName("IDSELL").setAsInteger(9);
    q.post();
    EXPECT_EQ(q.recordCount(), 4u);

    EXPECT_TRUE(q.locate("IDSELL", 2));
    q.deleteRecord();
    EXPECT_EQ(q.fieldByName("IDSELL").asInteger(), 3) << "the next row becomes current";
    EXPECT_EQ(q.recordCount(), 3u);
    EXPECT_EQ(scalar("select count(*) from SELL where IDSELL = 2"), "0");
    // AfterDelete finds the neighbour current, here sale 3, not the deleted sale 2. A handler that
    // needs the deleted key must take it earlier.
    EXPECT_EQ(deleted, std::vector<std::string>{"3"}) << "after the row is gone";

    // Refresh reads the rows again and keeps the row number.
    {
        // This update goes past the dataset, which keeps showing the 300 it holds until the
        // refresh reads 333.
        db::Statement s(*work, "update SELL set PRICE = 333 where IDSELL = 3");
        s.execute();
    }
    EXPECT_EQ(q.fieldByName("PRICE").asFloat(), 300);
    q.refresh();
    EXPECT_EQ(q.currentIndex(), 1);
    EXPECT_EQ(q.fieldByName("PRICE").asFloat(), 333);

    q.last();
    q.deleteRecord();
    // Sale 9 was the last row and has none after it, so the row before becomes current.
    EXPECT_EQ(q.fieldByName("IDSELL").asInteger(), 3) << "deleting the last row moves back";
    q.close();
    EXPECT_THROW(q.deleteRecord(), Error);
}

// A refresh reads the rows again as far as they were read: a list read
// to its end (as a grid reads it) whole, one read part way as far, so a big
// list nobody read to its end is not read whole by a refresh.
TEST_F(DatasetTest, ARefreshReadsTheRowsAsFarAsTheyWereRead) {
    Query q(work.get());
    q.sql().add("select * from SELL order by IDSELL");
    q.open();
    q.next();
    q.next();
    q.first();
    ASSERT_EQ(q.rowCount(), 3u);
    // All three sales have been read, but the end is known only after a further read finds no row.
    // The refresh must keep this difference and not look for the end itself.
    ASSERT_FALSE(q.allFetched());
    q.refresh();
    EXPECT_EQ(q.rowCount(), 3u);
    EXPECT_FALSE(q.allFetched());
    EXPECT_EQ(q.currentIndex(), 0);

    // Now the end has been reached, and the refresh has to reach it again.
    q.fetchAll();
    q.refresh();
    EXPECT_EQ(q.rowCount(), 3u);
    EXPECT_TRUE(q.allFetched());
    EXPECT_EQ(q.currentIndex(), 0);
}

// A long list read two rows in, standing on the second: read again, it
// stands on the row it stood on, fetching on only when that row is still
// stored and moved past the rows read; a row that is gone leaves its number,
// and the list costs what it cost before. What happens meanwhile is written
// in the list's own transaction, undone after each case.
TEST_F(DatasetTest, AListReadAgainFetchesNoFurtherForARowThatIsGone) {
    db::Statement(*work,
                  "execute block as declare i integer = 4; begin while (i <= 99) do begin "
                  "insert into SELL (IDSELL) values (:i); i = i + 1; end end",
                  false)
        .execute();
    // The rows 4 to 99 are committed so that the rollback after each case undoes the case alone
    // and leaves the 99 sales in place.
    work->commit();
    UpdateSql upd;
    sellUpdates(upd);
    // Runs in the transaction of the list, so the refresh sees the change without a commit, which
    // would close the list.
    const auto elsewhere = [&](const char* sql) { db::Statement(*work, sql).execute(); };
    struct Case {
        const char* name;
        std::function<void(Query&)> meanwhile;
        long row;  // where the list stands afterwards
        long idsell;
        size_t fetched;
    };
    // The list stands on sale 2 at index 1 with two rows read. If that sale is deleted, index 1
    // becomes sale 3 and two rows are enough.
    const Case cases[] = {
        {"nothing changed", [](Query&) {}, 1, 2, 2},
        {"deleted elsewhere", [&](Query&) { elsewhere("delete from SELL where IDSELL = 2"); },
         1, 3, 2},
        {"rows added before it",
         [&](Query&) {
             // Adds -1 and -2, which sort before sale 1. Sale 2 moves from index 1 to index 3, so
             // the refresh has to fetch four rows to stand on it again.
             elsewhere("insert into SELL (IDSELL) select -IDSELL from SELL where IDSELL < 3");
         },
         3, 2, 4},
        {"an insert whose step was undone",
         [&](Query& q) {
             // The rollback removes the posted row from the database, but the list still holds it
             // as its current row, with three rows read. The refresh finds it gone, keeps index 1,
             // where sale 2 stands, and reads three rows as before.
             db::Savepoint step(*work);
             q.insert();  // before IDSELL 2, keyed by the generator
             q.fieldByName("PRICE").setAsFloat(5);
             q.post();
             step.rollback();
         },
         1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Query q(work.get());
        q.setUpdateObject(&upd);
        q.setGeneratorField("IDSELL", "GEN_SELL_ID");
        q.sql().add("select * from SELL order by IDSELL");
        q.open();
        q.next();
        c.meanwhile(q);
        q.refresh();
        EXPECT_EQ(q.currentIndex(), c.row);
        EXPECT_EQ(q.fieldByName("IDSELL").asInteger(), c.idsell);
        EXPECT_EQ(q.rowCount(), c.fetched) << "rows fetched";
        // Undoes the case and closes its list along with the transaction. The next case opens a
        // new query.
        work->rollback();
    }
}

TEST_F(DatasetTest, LocateExactPartialAndCaseInsensitive) {
    Query q(work.get());
    q.sql().add("select * from CITY order by IDCITY");
    q.open();
    EXPECT_EQ(q.fieldByName("CITYCODE").asString(), "MOW");
    q.last();
    EXPECT_EQ(q.fieldByName("CITYCODE").asString(), "AE ") << "CHAR keeps its padding";
    q.first();

    struct Case {
        const char* field;
        Value value;
        db::LocateOptions options;
        long row;  // -1: not found
    };
    // The first option ignores case, the second accepts a value that is only the beginning of the
    // field. So минск is found with the first, M finds MOW with the second, and МИ needs both. A
    // text that cannot be converted to the field's type, such as abc for IDCITY, is a miss and not
    // an error.
    const Case cases[] = {
        {"CITYNAME", "Минск", {}, 1},
        {"cityname", "минск", {}, -1},
        {"CITYNAME", "минск", {true, false}, 1},
        {"CITYNAME", "МИ", {true, true}, 1},
        {"CITYNAME", "Мин", {}, -1},
        {"CITYCODE", "AE", {}, 2},  // padded as the column is
        {"CITYCODE", "M", {false, true}, 0},
        {"IDCITY", "3", {}, 2},  // text converted to the field's type
        {"IDCITY", 7, {}, -1},
        {"IDCITY", "abc", {}, -1},
        {"CITYTYPE", "МВЛ", {}, 1},
    };
    for (const Case& c : cases) {
        // Each search starts from row 0, which lets the loop check that a miss leaves the position
        // as it was.
        q.first();
        const bool found = q.locate(c.field, c.value, c.options);
        EXPECT_EQ(found, c.row >= 0) << c.field << " " << c.value.toString();
        if (found) EXPECT_EQ(q.currentIndex(), c.row) << c.field << " " << c.value.toString();
        else EXPECT_EQ(q.currentIndex(), 0) << "a miss keeps the row";
    }
    // Several fields are separated by semicolons, and the values are given in the same order. A
    // row must match in both.
    EXPECT_TRUE(q.locate("CITYTYPE;CITYCODE", std::vector<Value>{"ВВЛ", "AE"}));
    EXPECT_EQ(q.currentIndex(), 2);

    // A date-time compares whole: the day list's 05.01.2026 matches only itself.
    Query days(work.get());
    days.sql().add("select SELLDATE from SELL order by IDSELL");
    days.open();
    // The option for partial matches is set but has no bearing on a date: the value must agree
    // down to the time of day, as sale 2 does.
    EXPECT_TRUE(days.locate("SELLDATE", (DateTime{2026, 1, 5, 14, 30, 0}), {false, true}));
    EXPECT_EQ(days.currentIndex(), 1);
}

TEST_F(DatasetTest, ConversionsInTheFixedForms) {
    exec("insert into KINDS (ID) values (1)");
    UpdateSql upd;
    upd.modifySql().add("update KINDS set I = :I, S = :S, D = :D, N92 = :N92, V = :V, C = :C,");
    upd.modifySql().add("DT = :DT, M = :M where ID = :OLD_ID");
    // Reads the row back after a post, so the last column of the table below shows what the
    // database kept and not what was assigned.
    upd.refreshSql().add("select * from KINDS where ID = :ID");
    Query q(work.get());
    q.setUpdateObject(&upd);
    q.sql().add("select * from KINDS");
    q.open();

    struct Case {
        const char* field;
        const char* text;   // assigned with setAsString
        const char* shown;  // asString before the post
        const char* stored; // asString after the post and refresh
    };
    // Numbers are read with a comma or a point and shown with a comma. Numeric values are rounded
    // to the column's two places on assignment, so 12,345 shows as 12,35 before it is posted. A
    // two-digit year is completed, and a time of midnight is not shown.
    const Case cases[] = {
        {"I", "42", "42", "42"},
        {"I", "", "", ""},
        {"S", "-7", "-7", "-7"},
        {"D", "1234,5", "1234,5", "1234,5"},
        {"D", "0.29", "0,29", "0,29"},
        {"D", "-0,1", "-0,1", "-0,1"},
        {"N92", "12,345", "12,35", "12,35"},
        {"N92", "0,0049996", "0,01", "0,01"},  // 0,005 at the millionths
        {"N92", "7", "7", "7"},
        {"V", "Аэрофлот 'ООО'", "Аэрофлот 'ООО'", "Аэрофлот 'ООО'"},
        {"V", "", "", ""},
        {"C", "ab", "ab ", "ab "},
        {"DT", "05.01.2026", "05.01.2026", "05.01.2026"},
        {"DT", "5.1.26 9:03", "05.01.2026 9:03:00", "05.01.2026 9:03:00"},
        {"DT", "05.01.2026 14:30:15", "05.01.2026 14:30:15", "05.01.2026 14:30:15"},
        {"M", "длинный текст", "длинный текст", "длинный текст"},
    };
    for (const Case& c : cases) {
        q.edit();
        q.fieldByName(c.field).setAsString(c.text);
        EXPECT_EQ(q.fieldByName(c.field).asString(), c.shown) << c.field << " " << c.text;
        // Assigning an empty text sets the field to NULL, for text fields as well as for numbers.
        EXPECT_EQ(q.fieldByName(c.field).isNull(), std::string(c.text).empty()) << c.field;
        q.post();
        EXPECT_EQ(q.fieldByName(c.field).asString(), c.stored) << c.field << " " << c.text;
    }
    EXPECT_EQ(scalar("select N92 from KINDS"), "7");

    // Texts that are not of the field's type, or too large for it, fail and leave the value.
    const std::pair<const char*, const char*> bad[] = {
        {"I", "1,5"}, {"I", "abc"}, {"D", "1.2.3"}, {"N92", "x"}, {"N92", "1e30"}, {"DT", "2026-01-05"},
        {"DT", "32.01.2026"},
    };
    // One edit spans the whole loop: a refused value must neither end the edit nor disturb the
    // field. 1e30 is a number but exceeds the column, and 32.01.2026 has the right form but names
    // no day.
    q.edit();
    for (auto [field, text] : bad) {
        const std::string before = q.fieldByName(field).asString();
        try {
            q.fieldByName(field).setAsString(text);
            ADD_FAILURE() << field << " took " << text;
        } catch (const Error& e) {
            EXPECT_EQ(e.category(), Error::Category::Conversion) << e.what();
        }
        EXPECT_EQ(q.fieldByName(field).asString(), before) << field;
    }
    // Readers of other types.
    q.fieldByName("V").setAsString("12,5");
    EXPECT_EQ(q.fieldByName("V").asFloat(), 12.5);
    // A text with a fraction is not accepted as an integer, while the floating-point field below
    // is rounded: 2.71828 gives 3.
    EXPECT_THROW(q.fieldByName("V").asInteger(), Error);
    q.fieldByName("D").setAsFloat(2.71828);
    // Currency keeps four decimal places, so 2.71828 becomes 2.7183.
    EXPECT_EQ(q.fieldByName("D").asCurrency(), 2.7183);
    EXPECT_EQ(q.fieldByName("D").asInteger(), 3);
    q.fieldByName("I").setValue(Value());
    // The integer reader gives 0 for NULL. Code that must tell the two apart has to ask for the
    // value itself, as the next check does.
    EXPECT_EQ(q.fieldByName("I").asInteger(), 0);
    EXPECT_TRUE(q.fieldByName("I").value().isNull());
    q.fieldByName("DT").setAsDateTime(DateTime::date(2026, 3, 1));
    EXPECT_EQ(q.fieldByName("DT").asString(), "01.03.2026");
    EXPECT_EQ(q.fieldByName("N92").type(), db::FieldType::Numeric);
    EXPECT_EQ(q.fieldByName("C").type(), db::FieldType::FixedString);
    EXPECT_EQ(q.fieldByName("C").size(), 3u);
    q.cancel();
}

// Records what a bound control would see.
struct Recorder : db::DatasetObserver {
    // Points to a list owned by the test and shared with its event handlers, so that handlers and
    // observer calls appear in one common order. The list must outlive the recorder.
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void datasetOpened(db::Dataset&) override { log->push_back("opened"); }
    void datasetClosed(db::Dataset&) override { log->push_back("closed"); }
    void recordMoved(db::Dataset&) override { log->push_back("moved"); }
    void stateChanged(db::Dataset& d) override {
        // States are logged by their number. In the expected list 1 is browse and 3 is insert.
        log->push_back("state " + std::to_string(static_cast<int>(d.state())));
    }
    void fieldChanged(db::Dataset&, db::Field& f) override { log->push_back("field " + f.name()); }
};

TEST_F(DatasetTest, EventsRunInOrderAndAPostErrorGoesOn) {
    UpdateSql upd;
    sellUpdates(upd);
    Query q(work.get());
    q.setUpdateObject(&upd);
    q.sql().add("select * from SELL order by IDSELL");
    std::vector<std::string> log;
    q.setBeforeOpen([&](db::Dataset&) { log.push_back("BeforeOpen"); });
    q.setAfterScroll([&](db::Dataset& d) {
        // A new row has no key yet, so its entry ends after the blank. That is how the list tells
        // it from a move to a stored row.
        log.push_back("AfterScroll " + d.fieldByName("IDSELL").asString());
    });
    q.setBeforeInsert([&](db::Dataset& d) {
        log.push_back("BeforeInsert");
        d.last();  // as the sale list does
    });
    q.setBeforePost([&](db::Dataset&) { log.push_back("BeforePost"); });
    q.setAfterPost([&](db::Dataset&) { log.push_back("AfterPost"); });
    q.setOnPostError([&](db::Dataset&, const Error&) { log.push_back("OnPostError"); });
    db::DataSource ds(&q);
    Recorder control(&log);
    ds.addObserver(&control);

    q.open();
    q.insert();
    // Key 1 is taken, so the database refuses the row. OnPostError runs first, then the error
    // reaches the caller, and the row can be corrected and posted again.
    q.fieldByName("IDSELL").setAsInteger(1);  // a key that exists
    EXPECT_THROW(q.post(), Error) << "the error goes on to the caller";
    EXPECT_EQ(q.state(), DatasetState::Insert) << "the row stays for the user to mend";
    q.fieldByName("IDSELL").setAsInteger(60);
    q.post();

    // The first post ends at OnPostError without a change of state. The second one goes back to
    // browse before AfterPost runs, so a handler there finds the row already stored.
    const std::vector<std::string> expected = {
        "BeforeOpen", "state 1", "opened", "AfterScroll 1", "moved",
        "BeforeInsert", "AfterScroll 3", "moved",  // Last inside BeforeInsert
        "state 3", "AfterScroll ", "moved",        // the new row, before the last one
        "field IDSELL", "BeforePost", "OnPostError",
        "field IDSELL", "BeforePost", "state 1", "AfterPost",
    };
    EXPECT_EQ(log, expected);
    // BeforeInsert moved to the last row, at index 2, and the new row went in before it, taking
    // that index.
    EXPECT_EQ(q.currentIndex(), 2);
    // The recorder was declared after the source and is destroyed before it, so it has to be taken
    // off first.
    ds.removeObserver(&control);
}

// A post changes one row's values and keeps the rows as they are: a grid
// redraws that row alone. Adding, removing and re-reading rows are told as
// before, and an observer that knows only rowsChanged() hears every change.
TEST_F(DatasetTest, APostIsToldAsAChangeOfItsRowAlone) {
    UpdateSql upd;
    sellUpdates(upd);
    Query q(work.get());
    q.setUpdateObject(&upd);
    q.sql().add("select * from SELL order by IDSELL");
    struct Rows : db::DatasetObserver {
        std::vector<std::string> log;
        void rowsChanged(db::Dataset&) override { log.push_back("rows"); }
        void rowChanged(db::Dataset&, size_t row) override { log.push_back("row " + std::to_string(row)); }
    } grid;
    // Does not override rowChanged(), so a change to one row must reach it through rowsChanged().
    struct RowsOnly : db::DatasetObserver {
        int changes = 0;
        void rowsChanged(db::Dataset&) override { ++changes; }
    } navigator;
    db::DataSource ds(&q);
    ds.addObserver(&grid);
    ds.addObserver(&navigator);
    q.open();
    q.fetchAll();
    // Opening and fetching also report changes. Clearing here leaves the five steps below as the
    // only ones compared.
    grid.log.clear();
    navigator.changes = 0;

    q.moveTo(1);
    q.edit();
    q.fieldByName("PRICE").setAsFloat(250);
    q.post();
    q.insert();  // before the current row
    q.fieldByName("IDSELL").setAsInteger(60);
    q.post();
    q.deleteRecord();
    q.refresh();
    // In order: the post of the edit, the insert, the post of the new row, the delete and the
    // refresh. The new row is announced when it is started, so its post is again a change of one
    // row.
    EXPECT_EQ(grid.log, (std::vector<std::string>{"row 1", "rows", "row 1", "rows", "rows"}));
    EXPECT_EQ(navigator.changes, 5);
    // With sale 60 deleted, index 1 is sale 2 again, and the refresh has read its posted price.
    EXPECT_EQ(q.valueAt(1, q.fieldByName("PRICE")).toDouble(), 250);
    ds.removeObserver(&grid);
    ds.removeObserver(&navigator);
}

TEST_F(DatasetTest, CommitAndRollbackCloseTheDatasetsOfTheTransaction) {
    UpdateSql upd;
    sellUpdates(upd);
    Query sells(work.get());
    sells.setUpdateObject(&upd);
    sells.sql().add("select * from SELL");
    Query people(work.get());
    people.sql().add("select * from PERSON");
    // A separate transaction on the same connection, to show that the closing goes by transaction
    // and not by connection.
    db::Transaction reports(*conn, db::Isolation::ReadCommittedReadOnly);
    Query report(&reports);
    report.sql().add("select count(*) from SELL");

    sells.open();
    people.open();
    report.open();
    sells.insert();
    sells.fieldByName("IDSELL").setAsInteger(70);  // pending, never posted
    // The new row has been changed, and a move would have posted it. A commit closes the dataset
    // without posting, so a program that wants the row must post it first.
    work->commit();
    EXPECT_FALSE(sells.active());
    EXPECT_FALSE(people.active());
    EXPECT_TRUE(report.active()) << "another transaction's datasets stay open";
    EXPECT_EQ(scalar("select count(*) from SELL where IDSELL = 70"), "0") << "a pending insert is dropped";

    sells.open();  // starts the transaction again
    EXPECT_TRUE(work->active());
    // A rollback closes the datasets of its transaction just as a commit does.
    work->rollback();
    EXPECT_FALSE(sells.active());
}

}  // namespace
}  // namespace dataset_test
