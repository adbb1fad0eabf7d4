// What ties datasets to the database and to each other: update statements,
// generator keys, master-detail, lookup fields, tables, data sources.

#include <gtest/gtest.h>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/update_sql.h"
#include "tests/platform/db/dataset_fixture.h"

namespace dataset_test {
namespace {

using db::DatasetState;
using db::Error;
using db::Query;
using db::UpdateSql;
using db::Value;

// Parameters find their fields whatever the case: :Notes and :old_idsell serve the fields NOTES
// and IDSELL. An OLD_ prefix asks for the value the field had when the edit began, which is what
// lets a statement find a row whose key is being changed.
TEST_F(DatasetTest, PostsUseFieldsOldValuesAndNullForMissingFields) {
    UpdateSql upd;
    upd.insertSql().add("insert into SELL (IDSELL, PRICE, PERSENT, NOTES, REP_ID)");
    upd.insertSql().add("values (:IDSELL, :PRICE, :PERSENT, :Notes, :REP_ID)");
    upd.modifySql().add("update SELL set IDSELL = :IDSELL, PRICE = :PRICE, PERSENT = :PERSENT,");
    upd.modifySql().add("NOTES = :NOTES, REP_ID = :REP_ID where IDSELL = :OLD_IDSELL");
    upd.deleteSql().add("delete from SELL where IDSELL = :old_idsell");
    // The refresh runs after the write and so looks for :IDSELL, the new key. With :OLD_IDSELL it
    // would search for 1 after the row had become 11 and find nothing.
    upd.refreshSql().add("select IDSELL, PRICE, COMMISION_NAL from SELL where IDSELL = :IDSELL");
    Query q(work.get());
    q.setUpdateObject(&upd);
    for (const char* f : {"IDSELL", "PRICE", "PERSENT", "NOTES", "COMMISION_NAL"}) q.addField(f);
    // No insert or modify statement writes this column. The field can change only when the refresh
    // statement reads the row again, which makes it a good witness that the refresh ran.
    q.fieldByName("COMMISION_NAL").setReadOnly(true);
    q.sql().add("select * from SELL order by IDSELL");  // REP_ID is no field here
    q.open();
    EXPECT_EQ(q.fieldByName("COMMISION_NAL").asString(), "10");

    // The key changes: the row is found by its old key.
    q.edit();
    EXPECT_THROW(q.fieldByName("COMMISION_NAL").setAsFloat(1), Error) << "read-only";
    q.fieldByName("IDSELL").setAsInteger(11);
    // The price goes from 100 to 300, and the value the database gives for COMMISION_NAL follows
    // from 10 to 30. The program assigns neither number to that field.
    q.fieldByName("PRICE").setAsFloat(300);
    EXPECT_EQ(q.fieldByName("IDSELL").oldValue(), Value(1));
    q.post();
    EXPECT_EQ(q.fieldByName("COMMISION_NAL").asString(), "30") << "the refresh statement re-reads";
    // After the post the posted values become the old ones. The next edit of this row would
    // therefore look for key 11, not 1.
    EXPECT_EQ(q.fieldByName("IDSELL").oldValue(), Value(11));
    EXPECT_EQ(scalar("select count(*) from SELL where IDSELL = 1"), "0");
    {
        // A second query on the same transaction shows what the database holds, apart from the row
        // kept in the first query. The block ends it before the next steps.
        Query check(work.get());
        check.sql().add("select PRICE, REP_ID from SELL where IDSELL = 11");
        check.open();
        EXPECT_EQ(check.fieldByName("PRICE").asFloat(), 300);
        EXPECT_TRUE(check.fieldByName("REP_ID").isNull()) << "no field REP_ID: written as NULL";
    }

    // The new row stays current after its post, so the delete that follows removes sale 12 and not
    // a neighbour.
    q.insert();
    q.fieldByName("IDSELL").setAsInteger(12);
    q.fieldByName("notes").setAsString("новая");
    q.post();
    q.deleteRecord();
    EXPECT_EQ(scalar("select count(*) from SELL where IDSELL = 12"), "0");

    // An update object without a delete statement refuses to delete.
    upd.deleteSql().clear();
    q.last();
    EXPECT_THROW(q.deleteRecord(), Error);
    // The refused delete leaves the held rows alone: 11, 2 and 3 remain, because sale 12 was
    // inserted and deleted again.
    EXPECT_EQ(q.recordCount(), 3u);
}

// The check before an edit's modify reads the row as the database holds it
// now, by the key the edit began with, and holds it locked until the modify.
// Another desk's change is committed in a transaction of its own: before the
// post, while the edit moves the row's key; or between the check and the
// modify, where the modify statement here has an autonomous transaction
// commit it just before it writes, the moment another desk's commit would land.
TEST_F(DatasetTest, AnEditsPostNeverWritesOverAChangeCommittedSinceItBegan) {
    // The same text serves both cases: exec() runs and commits it before the post, or the block
    // below runs it in the middle of the modify.
    const std::string theirs = "update SELL set PRICE = 150 where IDSELL = 1";
    const std::string racingModify =
        "execute block (NEWKEY integer = :IDSELL, NEWPRICE double precision = :PRICE, "
        "KEY integer = :OLD_IDSELL) as begin in autonomous transaction do " +
        theirs + "; execute statement ('update SELL set IDSELL = ?, PRICE = ? where IDSELL = ?') "
                 "(NEWKEY, NEWPRICE, KEY); end";
    const struct {
        const char* name;
        std::string modify;
        bool theirsBeforePost;
        int newKey;
        const char* told;    // the start of the post's refusal
        const char* stored;  // key=price of sales 1 and 50 afterwards
    } cases[] = {
        {"their change before the post, the key edited",
         "update SELL set IDSELL = :IDSELL, PRICE = :PRICE where IDSELL = :OLD_IDSELL", true, 50,
         "Запись изменена на другом рабочем месте.", "1=150"},
        // Their transaction waits for the row this desk locked, and gives up.
        {"their change between the check and the modify", racingModify, false, 1,
         "Запись сейчас изменяется на другом рабочем месте.", "1=100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read committed lets the desk see what others commit after its transaction has started.
        // The check before the modify depends on that to notice the price of 150.
        db::Transaction desk(*conn, db::Isolation::ReadCommitted);
        UpdateSql upd;
        upd.modifySql().add(c.modify);
        upd.refreshSql().add("select IDSELL, PRICE from SELL where IDSELL = :IDSELL");
        Query q(&desk);
        q.setUpdateObject(&upd);
        q.sql().add("select IDSELL, PRICE from SELL order by IDSELL");
        q.open();
        q.edit();
        // In the first case the key moves from 1 to 50, where no row exists. A check made by the
        // new key would find nothing to compare; made by the old key 1 it finds the changed price.
        // The second case keeps key 1.
        q.fieldByName("IDSELL").setAsInteger(c.newKey);
        q.fieldByName("PRICE").setAsFloat(7);
        if (c.theirsBeforePost) exec(theirs);
        try {
            q.post();
            ADD_FAILURE() << "the post holds";
        } catch (const Error& e) {
            // Searching backwards from position 0 can match only at the very start, so the result
            // is 0 exactly when the message begins with the expected words. What follows them is
            // left open.
            EXPECT_EQ(std::string(e.what()).rfind(c.told, 0), 0u) << e.what();
        }
        // Ending the desk's transaction lets go of its row lock, which the restoring statements
        // below would otherwise run into. It also shows that a refused post left nothing behind to
        // be committed.
        desk.commit();
        // A fresh transaction sees committed data alone. A result of 1=150 without a 50=7 beside
        // it means that their price stood and the edit did not move the key.
        db::Transaction look(*conn, db::Isolation::ReadCommittedReadOnly);
        db::Statement stored(look, "select list(IDSELL || '=' || cast(PRICE as integer)) from SELL "
                                   "where IDSELL in (1, 50)");
        stored.execute();
        ASSERT_TRUE(stored.fetch());
        EXPECT_EQ(stored.getString(0), c.stored);
        stored.closeCursor();
        look.commit();
        exec("delete from SELL where IDSELL = 50");
        // Puts sale 1 back to 100 for the next case, which expects 1=100. The first case leaves
        // 150 there; had a post gone through and moved the key, this statement would insert the
        // row anew.
        exec("update or insert into SELL (IDSELL, PRICE) values (1, 100) matching (IDSELL)");
    }
}

TEST_F(DatasetTest, GeneratorKeysAreTakenAtInsertAndLostOnCancel) {
    UpdateSql upd;
    upd.insertSql().add("insert into CUPON (CUPONID, SELLID) values (:CUPONID, :SELLID)");
    Query q(work.get());
    q.setUpdateObject(&upd);
    // The number is drawn when a row is started, not when it is posted, so a master's key can be
    // shown or used before the row is stored.
    q.setGeneratorField("CUPONID", "GEN_CUPON_ID");
    q.sql().add("select * from CUPON order by CUPONID");
    q.open();
    q.insert();
    EXPECT_EQ(q.fieldByName("CUPONID").asInteger(), 101) << "before anything is typed";
    // A key filled in by the generator does not count as a change by the user. A new row nobody
    // typed into can thus still be dropped when it is left.
    EXPECT_FALSE(q.modified());
    q.cancel();
    // Drawing from a generator is not undone with the row, so 101 went with the cancelled insert
    // and this row gets 102. Gaps in the keys are normal.
    q.append();
    EXPECT_EQ(q.fieldByName("CUPONID").asInteger(), 102) << "the cancelled number is lost";
    q.fieldByName("SELLID").setAsInteger(3);
    q.post();
    EXPECT_EQ(scalar("select SELLID from CUPON where CUPONID = 102"), "3");
    // The generator name is checked where it is set. A text that goes on after the identifier is
    // refused there, before a statement is built or run.
    EXPECT_THROW(q.setGeneratorField("CUPONID", "GEN_CUPON_ID) from rdb$database --"), Error);
}

TEST_F(DatasetTest, DetailsReopenOnEveryMoveOfTheMaster) {
    Query sells(work.get());
    sells.sql().add("select * from SELL order by IDSELL");
    db::DataSource dsSell(&sells);
    Query cupons(work.get());
    // The parameter :idsell is not set by the program: it takes its value from the master's field
    // of that name, found without regard to case.
    cupons.sql().add("select * from CUPON where SELLID = :idsell order by CUPONID");
    cupons.setDataSource(&dsSell);
    Query people(work.get());  // a detail without parameters
    people.sql().add("select * from PERSON order by IDPERSON");
    people.setDataSource(&dsSell);
    int peopleOpens = 0;
    // The rows of this detail are the same for each sale, so its contents cannot show a reopening.
    // Counting BeforeOpen does.
    people.setBeforeOpen([&](db::Dataset&) { ++peopleOpens; });
    Query closedDetail(work.get());
    closedDetail.sql().add("select * from CUPON where SELLID = :IDSELL");
    closedDetail.setDataSource(&dsSell);

    sells.open();
    EXPECT_FALSE(cupons.active()) << "a master does not open its details";
    cupons.open();
    people.open();
    // Walks the detail from its first row to its end and leaves it there. Moving the detail does
    // not touch the master, so the helper can be called between moves.
    auto couponIds = [&] {
        std::vector<std::int64_t> ids;
        for (cupons.first(); !cupons.eof(); cupons.next()) ids.push_back(cupons.fieldByName("CUPONID").asInteger());
        return ids;
    };
    EXPECT_EQ(couponIds(), (std::vector<std::int64_t>{1, 2}));
    // Leaves the detail on its second row so that the first move of the master below has a
    // position to reset.
    people.next();
    EXPECT_EQ(people.fieldByName("IDPERSON").asInteger(), 2);

    struct Move {
        const char* what;
        std::function<void()> run;
        std::vector<std::int64_t> coupons;
    };
    // The order matters, as each move starts where the one before ended: the master stands on
    // sales 2, 3, 1, 2 and 3 in turn. Sale 1 has coupons 1 and 2, sale 2 has coupon 3 and sale 3
    // has none.
    const Move moves[] = {
        {"next", [&] { sells.next(); }, {3}},
        {"next to a sale without coupons", [&] { sells.next(); }, {}},
        {"first", [&] { sells.first(); }, {1, 2}},
        {"locate", [&] { sells.locate("IDSELL", 2); }, {3}},
        {"last", [&] { sells.last(); }, {}},
    };
    for (const Move& m : moves) {
        const int opensBefore = peopleOpens;
        m.run();
        EXPECT_EQ(couponIds(), m.coupons) << m.what;
        // Exactly one reopening for a move, however many rows the master passes or fetches on its
        // way, as with last and locate.
        EXPECT_EQ(peopleOpens, opensBefore + 1) << m.what;
        EXPECT_EQ(people.fieldByName("IDPERSON").asInteger(), 1) << "back on the first row: " << m.what;
    }
    EXPECT_FALSE(closedDetail.active()) << "a closed detail stays closed";

    // Editing the master is no move; a commit closes master and details.
    const int opensBefore = peopleOpens;
    sells.fieldByName("IDSELL");  // still there
    EXPECT_EQ(peopleOpens, opensBefore);
    // The master and its details use the same transaction, so ending it closes them together,
    // without the program closing any of them.
    work->commit();
    EXPECT_FALSE(cupons.active());
    EXPECT_FALSE(people.active());
}

TEST_F(DatasetTest, LookupsChainAndShowNothingWhileTheirListIsClosed) {
    Query users(work.get());
    users.sql().add("select * from USERS");
    Query persons(work.get());
    persons.sql().add("select * from PERSON");
    Query log(work.get());
    log.addField("IDUSERS");
    // The key of the second lookup is the first lookup: IDUSERS leads to IDPERSON in the users
    // list, and that leads to PERSONNAME in the persons list. The statement itself reads IDUSERS
    // alone.
    log.addLookupField("IDPERSON", "IDUSERS", users, "IDUSERS", "IDPERSON");
    log.addLookupField("PERSONNAME", "IDPERSON", persons, "IDPERSON", "PERSONNAME");
    log.sql().add("select IDUSERS from USERS order by IDUSERS");
    log.open();
    EXPECT_TRUE(log.fieldByName("PERSONNAME").isNull()) << "lists closed";
    EXPECT_EQ(log.fieldByName("PERSONNAME").asString(), "");
    // The lists are opened after the log, which is neither reopened nor moved. Lookup values must
    // therefore come from the lists as they are when the field is read.
    users.open();
    persons.open();
    EXPECT_EQ(log.fieldByName("IDPERSON").asInteger(), 1);
    EXPECT_EQ(log.fieldByName("PERSONNAME").asString(), "Иванова");
    EXPECT_EQ(log.fieldByName("PERSONNAME").type(), db::FieldType::String);
    log.next();
    EXPECT_EQ(log.fieldByName("PERSONNAME").asString(), "Петров");
    // The log stands on its second row here, yet the lookup for row 0 is worked out with that
    // row's own key.
    EXPECT_EQ(log.valueAt(0, log.fieldByName("PERSONNAME")), Value("Иванова")) << "any held row";
    EXPECT_THROW(log.fieldByName("PERSONNAME").setAsString("x"), Error) << "lookups are read-only";

    persons.sql().clear();  // closes the list
    EXPECT_TRUE(log.fieldByName("PERSONNAME").isNull());
    // The list now holds person 1 alone. The log is still on the row of person 2, so its name is
    // NULL until the log goes back to its first row.
    persons.sql().add("select * from PERSON where IDPERSON = 1");
    persons.open();
    EXPECT_TRUE(log.fieldByName("PERSONNAME").isNull()) << "the list no longer holds Петров";
    log.first();
    EXPECT_EQ(log.fieldByName("PERSONNAME").asString(), "Иванова");
}

TEST_F(DatasetTest, ALookupFieldFeedsTheUpdateParameterOfItsName) {
    // As PASSENGER.FIRM is written from the lookup "Firm": here NOTES from
    // the cashier's name, cut to the lookup's size.
    Query persons(work.get());
    persons.sql().add("select * from PERSON");
    persons.open();
    UpdateSql upd;
    upd.modifySql().add("update SELL set IDPERSON = :IDPERSON, NOTES = :NOTES where IDSELL = :OLD_IDSELL");
    Query q(work.get());
    q.setUpdateObject(&upd);
    q.addField("IDSELL");
    q.addField("IDPERSON");
    // The lookup takes the place of the NOTES column that the statement also returns. A size of 3
    // cuts the name after three letters, so Иванова becomes Ива, both on reading and in the
    // parameter :NOTES.
    q.addLookupField("Notes", "IDPERSON", persons, "IDPERSON", "PERSONNAME").setSize(3);
    q.sql().add("select * from SELL where IDSELL = 3");
    q.open();
    struct Changes : db::DatasetObserver {
        std::vector<std::string> names;
        void fieldChanged(db::Dataset&, db::Field& f) override { names.push_back(f.name()); }
    } changes;
    q.addObserver(&changes);
    q.edit();
    // One assignment gives two pieces of news: first the key itself, then the lookup that hangs on
    // it, under the name it was declared with.
    q.fieldByName("IDPERSON").setAsInteger(1);
    EXPECT_EQ(q.fieldByName("NOTES").asString(), "Ива");
    EXPECT_EQ(changes.names, (std::vector<std::string>{"IDPERSON", "Notes"}))
        << "a control showing the lookup hears of its key";
    // The observer was declared after the query and is destroyed before it, so it is taken off
    // while both exist.
    q.removeObserver(&changes);
    q.post();
    EXPECT_EQ(scalar("select NOTES from SELL where IDSELL = 3"), "Ива");
    q.edit();
    q.fieldByName("IDPERSON").clear();
    q.post();
    // With the key cleared the lookup has nothing to find, and NULL is written. The coalesce is
    // needed because scalar() returns an empty text for NULL as well as for an empty value.
    EXPECT_EQ(scalar("select coalesce(NOTES, 'null') from SELL where IDSELL = 3"), "null");
}

TEST_F(DatasetTest, TableFollowsItsMasterThroughIndexFields) {
    Query bso(work.get());
    bso.sql().add("select * from BSO order by IDBSO");
    db::DataSource dsBSO(&bso);
    // No statement text or update object is given: the table works from its name, link fields and
    // generator, and can still insert, edit and delete.
    db::Table tblBSO(work.get());
    tblBSO.setTableName("BSOORDER");
    tblBSO.setDataSource(&dsBSO);
    // The master's field named here is matched with the table's field named in the next call.
    // Together they limit the table to the orders of the current BSO row.
    tblBSO.setMasterFields("IDBSO");
    tblBSO.setIndexFieldNames("IDBSO");
    tblBSO.setGeneratorField("IDBSOORDER", "GEN_BSOORDER_ID");
    bso.open();
    tblBSO.open();
    // The count covers rows fetched so far, so the table goes to its end before it is compared.
    // The first BSO row has two orders, the second has one.
    tblBSO.last();
    EXPECT_EQ(tblBSO.recordCount(), 2u);
    bso.next();
    EXPECT_EQ(tblBSO.fieldByName("NUMBER").asString(), "500");
    tblBSO.last();
    EXPECT_EQ(tblBSO.recordCount(), 1u);

    // Two fields are filled before anything is typed: the link field with 2 from the master's
    // current row, and the key with 101 from the generator.
    tblBSO.insert();
    EXPECT_EQ(tblBSO.fieldByName("IDBSO").asInteger(), 2) << "a new row belongs to the master's row";
    EXPECT_EQ(tblBSO.fieldByName("IDBSOORDER").asInteger(), 101);
    tblBSO.fieldByName("NUMBER").setAsString("501");
    tblBSO.post();
    tblBSO.edit();
    tblBSO.fieldByName("NUMBER").setAsString("502");
    tblBSO.post();
    EXPECT_EQ(scalar("select NUMBER || '/' || IDBSO from BSOORDER where IDBSOORDER = 101"), "502/2");
    tblBSO.deleteRecord();
    // The two orders of the first master row and the one of the second are left; the added order
    // 101 is gone.
    EXPECT_EQ(scalar("select count(*) from BSOORDER"), "3");
    EXPECT_THROW(tblBSO.setTableName("BSOORDER; drop table BSO"), Error);
}

struct Counter : db::DatasetObserver {
    // Counts the calls by kind, so a test can tell a missing notice from one that was sent twice.
    int opened = 0, closed = 0, moved = 0, states = 0, fields = 0, sourceGone = 0;
    void datasetOpened(db::Dataset&) override { ++opened; }
    void datasetClosed(db::Dataset&) override { ++closed; }
    void recordMoved(db::Dataset&) override { ++moved; }
    void stateChanged(db::Dataset&) override { ++states; }
    void fieldChanged(db::Dataset&, db::Field&) override { ++fields; }
    void dataSourceDestroyed(db::DataSource&) override { ++sourceGone; }
};

TEST_F(DatasetTest, DataSourcePassesNewsOnAndStartsEditsWhenAllowed) {
    UpdateSql upd;
    upd.modifySql().add("update PERSON set PERSONNAME = :PERSONNAME where IDPERSON = :OLD_IDPERSON");
    Query persons(work.get());
    persons.setUpdateObject(&upd);
    persons.sql().add("select * from PERSON order by IDPERSON");
    Query other(work.get());
    other.sql().add("select * from BSO");
    other.open();
    Counter control;
    {
        db::DataSource ds(&persons);
        ds.addObserver(&control);
        // Asking the source to start an edit answers false where it is not possible. A control can
        // call it on a keystroke without catching errors.
        EXPECT_FALSE(ds.edit()) << "closed";
        persons.open();
        // An open is told as two things, that the dataset is open and that it has a current row.
        EXPECT_EQ(control.opened, 1);
        EXPECT_EQ(control.moved, 1);
        ds.setAutoEdit(false);
        EXPECT_FALSE(ds.edit());
        EXPECT_EQ(persons.state(), DatasetState::Browse);
        ds.setAutoEdit(true);
        EXPECT_TRUE(ds.edit());
        EXPECT_EQ(ds.state(), DatasetState::Edit);
        persons.fieldByName("PERSONNAME").setAsString("Сидорова");
        EXPECT_EQ(control.fields, 1);
        persons.cancel();
        EXPECT_EQ(control.fields, 2) << "a cancel shows the old value again";
        EXPECT_EQ(persons.fieldByName("PERSONNAME").asString(), "Иванова");

        // The new dataset is already open, so the control hears a close and then an open, although
        // the test calls neither here. That is how it lets go of the old rows and shows the new
        // ones.
        ds.setDataset(&other);
        EXPECT_EQ(control.closed, 1) << "the old dataset is gone for the control";
        EXPECT_EQ(control.opened, 2);
        EXPECT_FALSE(ds.edit()) << "a dataset without an update object";
        // Taken off and added again, the control is registered once. The count of 1 after the
        // block shows that it hears of the source's end a single time.
        ds.removeObserver(&control);
        ds.addObserver(&control);
    }
    EXPECT_EQ(control.sourceGone, 1);
}

}  // namespace
}  // namespace dataset_test
