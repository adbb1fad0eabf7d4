// The data module's datasets on a real database: every one opens and every
// update statement is valid SQL; keys, lookups and links behave as the
// windows expect; the dataset events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <optional>

#include "core/mv_dm.h"
#include "platform/db/savepoint.h"
#include "schema/builder.h"
#include "tests/support/fixture_database.h"
#include "tests/support/test_server.h"
#include "tests/core/core_fixture.h"

namespace core_test {
namespace {

class DataModuleTest : public CoreTest {
protected:
    void SetUp() override {
        copyDatabase();
        exec("insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (1, 'Москва', 'MOW', 'ВВЛ')");
        exec("insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (2, 'Париж', 'PAR', 'МВЛ')");
        exec("set generator GEN_SELL_ID to 100");
        writeStandardSettings();
        script({typeLogin(kAdminLogin, kAdminPassword)});
    }
    // A sale of the cashier 100, visible to qrySell's joins.
    void addSale(int id, int blank = 1, int operation = 1, const char* carry = "null") {
        exec("insert into SELL (IDSELL, IDBSO, IDPERSON, IDOPERATIONTYPE, IDCARRYTYPE, SELLDATE) values (" +
             std::to_string(id) + ", " + std::to_string(blank) + ", 100, " + std::to_string(operation) +
             ", " + carry + ", '05.01.2010')");
    }
    TdmMain& dm() { return *dmMain; }
    // The database refuses at its commit any work that leaves a city named "Отказ".
    void refuseCommitsOfACityNamedRefusal() {
        exec("create exception E_REFUSED 'refused at commit'");
        exec("create trigger REFUSE_AT_COMMIT on transaction commit as begin "
             "if (exists(select * from CITY where CITYNAME = 'Отказ')) then exception E_REFUSED; end");
    }
    // One value of a select run in the program's own transaction.
    std::string value(const std::string& sql) {
        db::Query& q = dm().qryCom1;
        q.sql().clear();
        q.sql().add(sql);
        q.open();
        std::string v = q.field(0).isNull() ? "<null>" : q.field(0).asString();
        q.close();
        return v;
    }
};

TEST_F(DataModuleTest, EveryDatasetOpensOnAFreshDatabase) {
    ASSERT_TRUE(start());
    for (const auto& [name, dataset] : dm().datasets()) {
        if (name == "qryCommand" || name == "qryCom1") continue;  // no SQL of their own
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(dataset->open());
        EXPECT_TRUE(dataset->active());
        dataset->close();
    }
    EXPECT_EQ(dm().datasets().size(), 45u);
}

TEST_F(DataModuleTest, EveryUpdateStatementIsValidSqlForItsTable) {
    ASSERT_TRUE(start());
    for (const auto& [name, update] : dm().updateObjects()) {
        for (db::UpdateKind kind : {db::UpdateKind::Insert, db::UpdateKind::Modify,
                                    db::UpdateKind::Delete, db::UpdateKind::Refresh}) {
            SCOPED_TRACE(name + " " + std::to_string(static_cast<int>(kind)));
            ASSERT_FALSE(update->sql(kind).empty());
            EXPECT_NO_THROW(db::Statement(*dm().IBTransactionSell, update->sql(kind).text()));
        }
    }
    const std::string insert = dm().updSell.insertSql().line(0);
    EXPECT_EQ(std::count(insert.begin(), insert.end(), ','), 62) << "63 columns";
    dm().qrySell.open();
    EXPECT_EQ(dm().qrySell.fieldCount(), 66u);
    EXPECT_TRUE(dm().qrySell.fieldByName("COMMISION_NAL").readOnly());
}

TEST_F(DataModuleTest, ANewRowTakesItsKeyAtOnceAndPlaceSharesTheCashGenerator) {
    ASSERT_TRUE(start());
    dm().qryPlace.open();
    dm().qryPlace.insert();
    const auto place = dm().qryPlace.fieldByName("PLACE_ID").asInteger();
    dm().qryPlace.cancel();
    dm().qryInkassa.open();
    dm().qryInkassa.insert();
    EXPECT_EQ(dm().qryInkassa.fieldByName("IDINKASSA").asInteger(), place + 1);
    dm().qryInkassa.cancel();
}

TEST_F(DataModuleTest, APassengerCarriesTheNameOfItsFirm) {
    ASSERT_TRUE(start());
    db::Query& firm = dm().qryFirm;
    firm.open();
    firm.insert();
    firm.fieldByName("FIRMNAME").setAsString("Альфа");
    firm.post();
    const auto firmId = firm.fieldByName("IDFIRM").asInteger();

    db::Query& passenger = dm().qryPassenger;
    passenger.open();
    passenger.insert();
    passenger.fieldByName("PASSENGERNAME").setAsString("Орлов");
    passenger.fieldByName("IDFIRM").setAsInteger(firmId);
    passenger.post();
    const auto withFirm = passenger.fieldByName("IDPASSENGER").asInteger();
    passenger.insert();
    passenger.fieldByName("PASSENGERNAME").setAsString("Соколов");
    passenger.post();
    const auto withoutFirm = passenger.fieldByName("IDPASSENGER").asInteger();

    EXPECT_EQ(value("select FIRM from PASSENGER where IDPASSENGER = " + std::to_string(withFirm)), "Альфа");
    EXPECT_EQ(value("select FIRM from PASSENGER where IDPASSENGER = " + std::to_string(withoutFirm)),
              "<null>");
}

TEST_F(DataModuleTest, ReplacementSqlMustReturnEveryDeclaredField) {
    ASSERT_TRUE(start());
    db::Query& sell = dm().qrySell;
    sell.sql().clear();
    sell.sql().add("select s.*, person.personname from Sell s");
    sell.sql().add("inner join Person on (person.idperson = s.idperson)");
    try {
        sell.open();
        FAIL() << "opened without BSONAME";
    } catch (const db::Error& e) {
        EXPECT_NE(std::string(e.what()).find("BSONAME"), std::string::npos);
    }
}

TEST_F(DataModuleTest, TheBlankStockListsBySeriesAndNumber) {
    ASSERT_TRUE(start());
    db::Query& blanks = dm().qryBSOOrder;
    blanks.open();
    std::vector<std::string> numbers;
    for (blanks.first(); !blanks.eof(); blanks.next()) numbers.push_back(blanks.fieldByName("NUMBER").asString());
    EXPECT_EQ(numbers, (std::vector<std::string>{"0000001", "0000002", "0000003"}));
}

TEST_F(DataModuleTest, TheLoginListHoldsOpenRecordsOldestFirstWithTheCashiersName) {
    exec("insert into USERLOG (IDUSERLOG, IDUSERS, DATEIN) values (50, 2, '03.01.2010')");
    exec("insert into USERLOG (IDUSERLOG, IDUSERS, DATEIN, DATEOUT) values (51, 2, '01.01.2010', '02.01.2010')");
    script({typeLogin(kCashierLogin, kCashierPassword)});
    ASSERT_TRUE(start());
    db::Query& log = dm().qryLog;
    log.refresh();  // the login record was inserted at the current row: read in order
    log.first();
    EXPECT_EQ(log.fieldByName("IDUSERLOG").asInteger(), 50);
    EXPECT_EQ(log.fieldByName("PERSONNAME").asString(), "Иванов И.И.");
    log.last();
    EXPECT_EQ(log.recordCount(), 2u) << "the closed record is not listed";
    EXPECT_EQ(log.fieldByName("IDUSERLOG").asInteger(), 1) << "this login's record";
}

TEST_F(DataModuleTest, ANewSaleStartsAfterTheLastOne) {
    addSale(1);
    addSale(2);
    ASSERT_TRUE(start());
    db::Query& sell = dm().qrySell;
    sell.open();
    sell.first();
    sell.insert();
    EXPECT_EQ(sell.rowCount(), 3u);
    EXPECT_EQ(sell.currentIndex(), 1) << "started where the last sale stood";
    EXPECT_EQ(sell.fieldByName("IDSELL").asInteger(), 101) << "key from GEN_SELL_ID";
    sell.cancel();
}

TEST_F(DataModuleTest, AFailedSalePostIsLoggedShownAndPassedOn) {
    addSale(5);
    ASSERT_TRUE(start());
    db::Query& sell = dm().qrySell;
    sell.open();
    sell.insert();
    sell.fieldByName("IDSELL").setAsInteger(5);  // taken
    EXPECT_THROW(sell.post(), db::Error);
    EXPECT_EQ(errorLog().substr(25), "- сбой операции записи данных \n\r");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Невозможно сохранить данные.");
    EXPECT_EQ(services.messages[0].caption, "");
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Error);
    EXPECT_EQ(sell.state(), db::DatasetState::Insert) << "the row waits with its values";
    sell.cancel();
}

// Another desk committed a change of a row after this desk's edit of it
// began: whatever window edits it (a directory, a cash movement, a sale),
// the post is refused in Russian, the other desk's values are kept and
// shown, and the edit made again on them is stored.
TEST_F(DataModuleTest, AnEditOverARowAnotherDeskChangedIsRefusedInEveryKindOfWindow) {
    exec("insert into INKASSACODE (IDINKASSACODE, INKASSACODENAME) values (1, 'Сдача в банк')");
    exec("insert into INKASSACODE (IDINKASSACODE, INKASSACODENAME) values (2, 'Расход')");
    exec("insert into INKASSA (IDINKASSA, IDPERSON, INKASSADATE, SUMMA, CODE) "
         "values (10, 100, '05.01.2010', 500, 1)");
    addSale(200);
    ASSERT_TRUE(start());
    struct Case {
        db::Dataset& rows;
        const char* key;
        int id;
        const char* mine;       // the field this desk edits, and its new text
        const char* myText;
        const char* theirs;     // the other desk's committed change
        const char* theirField;  // a field it changed, and its new text
        const char* theirText;
        const char* row;        // the row as one text, read in the program
        const char* afterRefusal;
        const char* afterRetry;
        bool lockLetGo;  // the row's lock goes with the refused post (outside a sale's entry)
    } cases[] = {
        {dm().qryCity, "IDCITY", 1, "CITYTYPE", "МВЛ",
         "update CITY set CITYNAME = 'Москва-2', CITYCODE = 'MOX' where IDCITY = 1", "CITYNAME", "Москва-2",
         "select CITYNAME || '|' || trim(CITYCODE) || '|' || CITYTYPE from CITY where IDCITY = 1",
         "Москва-2|MOX|ВВЛ", "Москва-2|MOX|МВЛ", true},
        {dm().qryInkassa, "IDINKASSA", 10, "CODE", "2",
         "update INKASSA set SUMMA = 750 where IDINKASSA = 10", "SUMMA", "750",
         "select cast(SUMMA as integer) || '|' || CODE from INKASSA where IDINKASSA = 10", "750|1", "750|2", true},
        // Last: the sale's edit stays in its entry, uncommitted.
        {dm().qrySell, "IDSELL", 200, "NOTES", "моё",
         "update SELL set FIRM = 'Ромашка' where IDSELL = 200", "FIRM", "Ромашка",
         "select FIRM || '|' || coalesce(NOTES, '-') from SELL where IDSELL = 200", "Ромашка|-",
         "Ромашка|моё", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.name());
        c.rows.open();
        ASSERT_TRUE(c.rows.locate(c.key, db::Value(static_cast<long long>(c.id))));
        c.rows.edit();
        c.rows.fieldByName(c.mine).setAsString(c.myText);
        exec(c.theirs);
        try {
            c.rows.post();
            ADD_FAILURE() << "the post over the other desk's change holds";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.category(), db::Error::Category::LockConflict);
            EXPECT_EQ(std::string(e.what()).rfind("Запись изменена на другом рабочем месте.", 0), 0u)
                << e.what();
        }
        EXPECT_EQ(c.rows.state(), db::DatasetState::Browse);
        EXPECT_EQ(c.rows.fieldByName(c.theirField).asString(), c.theirText);
        EXPECT_NE(c.rows.fieldByName(c.mine).asString(), c.myText);
        EXPECT_EQ(value(c.row), c.afterRefusal);
        // The other desk writes the row again at once, without waiting for
        // a lock the refused post took.
        if (c.lockLetGo) {
            EXPECT_NO_THROW(exec(c.theirs));
        }

        c.rows.edit();
        c.rows.fieldByName(c.mine).setAsString(c.myText);
        EXPECT_NO_THROW(c.rows.post());
        EXPECT_EQ(value(c.row), c.afterRetry);
    }
    dm().dropSaleEntry();
}

// A sale's rows written inside its entry are this desk's own: editing them
// again before the OK is never taken for another desk's change.
TEST_F(DataModuleTest, ASalesOwnRowsAreEditedAgainInsideItsEntry) {
    addSale(200);
    ASSERT_TRUE(start());
    db::Query& sell = dm().qrySell;
    sell.open();
    ASSERT_TRUE(sell.locate("IDSELL", db::Value(200LL)));
    for (const char* notes : {"первое", "второе", "третье"}) {
        sell.edit();
        sell.fieldByName("NOTES").setAsString(notes);
        EXPECT_NO_THROW(sell.post()) << notes;
    }
    EXPECT_TRUE(dm().saleEntryOpen());
    EXPECT_EQ(value("select NOTES from SELL where IDSELL = 200"), "третье");
    dm().dropSaleEntry();
    EXPECT_EQ(value("select coalesce(NOTES, '-') from SELL where IDSELL = 200"), "-");
}

// The database refuses the commit that follows a post or a delete (here a
// rule checked at commit). The user is told in Russian, the server's words
// last; the post is undone and the list shows the rows as stored; a later
// commit of other work stores nothing of it.
TEST_F(DataModuleTest, APostWhoseCommitIsRefusedIsUndoneAndToldInRussian) {
    exec("create exception E_REFUSED 'refused at commit'");
    exec("create trigger REFUSE_AT_COMMIT on transaction commit as begin "
         "if (exists(select * from CITY where CITYNAME = 'Отказ') or "
         "not exists(select * from CITY where IDCITY = 2)) then exception E_REFUSED; end");
    ASSERT_TRUE(start());
    db::Query& cities = dm().qryCity;
    cities.open();
    const auto city = [&](int id) {
        return cities.locate("IDCITY", db::Value(static_cast<long long>(id)))
                   ? cities.fieldByName("CITYNAME").asString()
                   : std::string("<none>");
    };
    struct Case {
        const char* name;
        std::function<void()> write;
        int id;             // the city written
        const char* shown;  // its name in the list afterwards
    } cases[] = {
        {"a new row",
         [&] {
             cities.append();
             cities.fieldByName("IDCITY").setAsInteger(3);
             cities.fieldByName("CITYNAME").setAsString("Отказ");
             cities.fieldByName("CITYCODE").setAsString("OTK");
             cities.post();
         },
         3, "<none>"},
        {"an edit",
         [&] {
             ASSERT_TRUE(cities.locate("IDCITY", db::Value(1LL)));
             cities.edit();
             cities.fieldByName("CITYNAME").setAsString("Отказ");
             cities.post();
         },
         1, "Москва"},
        {"a delete",
         [&] {
             ASSERT_TRUE(cities.locate("IDCITY", db::Value(2LL)));
             cities.deleteRecord();
         },
         2, "Париж"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.write();
            ADD_FAILURE() << "the refused commit passes unseen";
        } catch (const db::Error& e) {
            const std::string told = e.what();
            EXPECT_EQ(told.rfind("Изменения не записаны в базу", 0), 0u) << told;
            EXPECT_NE(told.find("E_REFUSED"), std::string::npos) << told;
        }
        EXPECT_EQ(cities.state(), db::DatasetState::Browse);
        EXPECT_EQ(city(c.id), c.shown);
        EXPECT_NE(errorLog().find("сбой записи в базу"), std::string::npos);
    }
    // Unrelated work commits, and stores nothing of the refused posts.
    ASSERT_TRUE(cities.locate("IDCITY", db::Value(1LL)));
    cities.edit();
    cities.fieldByName("CITYTYPE").setAsString("МВЛ");
    cities.post();
    EXPECT_EQ(query("select IDCITY, CITYNAME, CITYTYPE from CITY order by IDCITY"),
              (Rows{{"1", "Москва", "МВЛ"}, {"2", "Париж", "МВЛ"}}));
}

// A write that ends badly leaves no step of its own behind: a delete the
// server refuses at its statement ends its step at once; a post whose
// statement held but whose re-read failed is kept before a sale's entry
// begins. The next sale's entry then begins a step of its own: "Отмена"
// undoes the blank its check marked, and while the entry holds it another
// window's post is refused.
TEST_F(DataModuleTest, AWriteThatEndsBadlyLeavesTheNextSaleItsOwnEntry) {
    exec("create exception E_REFUSED 'в удалении отказано'");
    exec("create trigger REFUSE_DELETE for CITY before delete as begin "
         "if (old.IDCITY = 2) then exception E_REFUSED; end");
    ASSERT_TRUE(start());
    db::Query& cities = dm().qryCity;
    db::Transaction& work = *dm().IBTransactionSell;
    struct Case {
        const char* name;
        std::function<void()> write;
        bool stepEnded;  // no step is left open by the failed write itself
    } cases[] = {
        {"a delete refused at its statement",
         [&] {
             ASSERT_TRUE(cities.locate("IDCITY", db::Value(2LL)));
             cities.deleteRecord();
         },
         true},
        {"a post whose re-read failed after it held",
         [&] {
             // The re-read of a new city fails at its execution.
             dm().updCity.refreshSql().setText(
                 "select IDCITY, CITYNAME from CITY where IDCITY = :IDCITY and cast(CITYNAME as integer) = 0");
             cities.append();
             cities.fieldByName("IDCITY").setAsInteger(3);
             cities.fieldByName("CITYNAME").setAsString("Тверь");
             cities.fieldByName("CITYCODE").setAsString("KLD");
             cities.post();
         },
         false},
    };
    cities.open();
    dm().qrySell.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.write(), db::Error);
        if (c.stepEnded) {
            EXPECT_FALSE(db::Savepoint::openIn(work));
        }

        // A new sale; its blank check marks the free blank 3.
        dm().qrySell.insert();
        const std::string sale = dm().qrySell.fieldByName("IDSELL").asString();
        dm().beginSaleEntry();
        db::Statement(work, "update BSOORDER set IDSELL = " + sale + " where IDBSOORDER = 3").execute();
        EXPECT_TRUE(dm().saleEntryOpen());
        db::Query& currencies = dm().qryCurrency;
        currencies.open();
        currencies.append();
        currencies.fieldByName("NAMECURRENCY").setAsString("Рубль");
        EXPECT_THROW(currencies.post(), SaleBeingEntered) << "another window's post while the sale holds a blank";
        currencies.cancel();

        // "Отмена".
        dm().dropSaleEntry();
        dm().qrySell.cancel();
        dm().commitWork();
        EXPECT_EQ(value("select coalesce(IDSELL, 0) from BSOORDER where IDBSOORDER = 3"), "0");
        EXPECT_FALSE(db::Savepoint::openIn(work));
    }
    EXPECT_EQ(query("select IDCITY, CITYNAME from CITY order by IDCITY"),
              (Rows{{"1", "Москва"}, {"2", "Париж"}, {"3", "Тверь"}}))
        << "the post that held is kept, the refused delete is not";
}

// The database refuses a commit because of work that waited for it (here a
// rule checked at commit, refusing a city named "Отказ"): whatever commits
// next, the refusal undoes that work too, says so, and the desk goes on:
// the next post is stored.
TEST_F(DataModuleTest, ARefusedCommitLeavesNothingThatRefusesTheNextOne) {
    refuseCommitsOfACityNamedRefusal();
    ASSERT_TRUE(start());
    db::Query& cities = dm().qryCity;
    db::Transaction& work = *dm().IBTransactionSell;
    const auto rename = [&](int id, const char* name) {
        ASSERT_TRUE(cities.locate("IDCITY", db::Value(static_cast<long long>(id))));
        cities.edit();
        cities.fieldByName("CITYNAME").setAsString(name);
        cities.post();
    };
    struct Case {
        const char* name;
        std::function<void()> commit;  // what commits next
        const char* then;              // the name of the next post, stored
    } cases[] = {
        {"a window's post", [&] { rename(1, "Москва-1"); }, "Москва-2"},
        {"a window's own step",
         [&] {
             db::Savepoint step(work);
             db::Statement(work, "update CITY set CITYTYPE = 'МВЛ' where IDCITY = 1").execute();
             dm().commitStep(step);
         },
         "Москва-3"},
        {"a window's commit of what it wrote", [&] { dm().commitWork(); }, "Москва-4"},
    };
    cities.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written earlier in the shared transaction, outside any step, and
        // waiting for the next commit.
        db::Statement(work, "update CITY set CITYNAME = 'Отказ' where IDCITY = 2").execute();
        try {
            c.commit();
            ADD_FAILURE() << "the refused commit passes unseen";
        } catch (const db::Error& e) {
            const std::string told = e.what();
            EXPECT_EQ(told.rfind("Изменения не записаны в базу", 0), 0u) << told;
            EXPECT_NE(told.find("Отменены и внесенные ранее изменения"), std::string::npos) << told;
            EXPECT_NE(told.find("E_REFUSED"), std::string::npos) << told;
        }
        EXPECT_EQ(value("select CITYNAME || CITYTYPE from CITY where IDCITY = 2"), "ПарижМВЛ");
        EXPECT_FALSE(db::Savepoint::openIn(work));
        cities.close();
        cities.open();
        ASSERT_NO_THROW(rename(1, c.then));
        EXPECT_EQ(query("select CITYNAME, CITYTYPE from CITY order by IDCITY"),
                  (Rows{{c.then, "ВВЛ"}, {"Париж", "МВЛ"}}));
    }
}

// The database refuses a window's own write at its commit (a city named
// "Отказ"), while work written earlier waits in the shared transaction and
// is no cause of it: that work is committed, not undone with the write, and
// the user is not told that earlier changes were undone.
TEST_F(DataModuleTest, WorkWaitingBeforeARefusedStepIsCommittedNotUndone) {
    refuseCommitsOfACityNamedRefusal();
    ASSERT_TRUE(start());
    db::Query& cities = dm().qryCity;
    db::Transaction& work = *dm().IBTransactionSell;
    struct Case {
        const char* name;
        std::function<void()> refused;  // the write whose commit is refused
        const char* waiting;            // the code the waiting work gives Париж
    } cases[] = {
        {"a window's own step",
         [&] {
             db::Savepoint step(work);
             db::Statement(work, "update CITY set CITYNAME = 'Отказ' where IDCITY = 1").execute();
             dm().commitStep(step);
         },
         "PR1"},
        {"a window's post",
         [&] {
             ASSERT_TRUE(cities.locate("IDCITY", db::Value(1LL)));
             cities.edit();
             cities.fieldByName("CITYNAME").setAsString("Отказ");
             cities.post();
         },
         "PR2"},
    };
    cities.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string waiting =
            "update CITY set CITYCODE = '" + std::string(c.waiting) + "' where IDCITY = 2";
        db::Statement(work, waiting).execute();
        try {
            c.refused();
            ADD_FAILURE() << "the refused commit passes unseen";
        } catch (const db::Error& e) {
            const std::string told = e.what();
            EXPECT_EQ(told.rfind("Изменения не записаны в базу", 0), 0u) << told;
            EXPECT_EQ(told.find("Отменены и внесенные ранее изменения"), std::string::npos) << told;
            EXPECT_NE(told.find("E_REFUSED"), std::string::npos) << told;
        }
        EXPECT_FALSE(db::Savepoint::openIn(work));
        EXPECT_EQ(query("select CITYNAME, CITYCODE from CITY order by IDCITY"),
                  (Rows{{"Москва", "MOW"}, {"Париж", c.waiting}}));
    }
}

// A window's post or commit while a new sale is typed, nothing of it
// written yet: committed at once, so a refused post is told at once and
// undone, and neither the sale's drop nor its OK meets it later.
TEST_F(DataModuleTest, APostWhileASaleIsTypedIsCommittedAtOnce) {
    refuseCommitsOfACityNamedRefusal();
    ASSERT_TRUE(start());
    db::Query& cities = dm().qryCity;
    cities.open();
    dm().qrySell.open();
    dm().qrySell.insert();
    const struct {
        const char* name;
        bool refused;
    } posts[] = {{"Отказ", true}, {"Москва-1", false}};
    for (const auto& p : posts) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(cities.locate("IDCITY", db::Value(1LL)));
        cities.edit();
        cities.fieldByName("CITYNAME").setAsString(p.name);
        bool refused = false;
        try {
            cities.post();
        } catch (const db::Error& e) {
            refused = true;
            EXPECT_NE(std::string(e.what()).find("E_REFUSED"), std::string::npos) << e.what();
        }
        EXPECT_EQ(refused, p.refused);
        EXPECT_EQ(dm().qrySell.state(), db::DatasetState::Insert) << "the sale is still typed";
    }
    // A window's own write, committed as the window closes.
    db::Statement(*dm().IBTransactionSell, "update CITY set CITYCODE = 'PRS' where IDCITY = 2").execute();
    dm().commitWork();
    EXPECT_EQ(query("select CITYNAME, CITYCODE from CITY order by IDCITY"),
              (Rows{{"Москва-1", "MOW"}, {"Париж", "PRS"}}));
    dm().qrySell.cancel();
}

// Two desks on the server: this desk runs the program, the other writes
// over a connection of its own.
class DataModuleServerTest : public DataModuleTest {
protected:
    void SetUp() override {
        const auto server = test_support::testServerDatabase("data-module");
        if (!server) GTEST_SKIP() << "no test server (MORVEL_TEST_SERVER unset)";
        m_server = *server;
        mvschema::BuildOptions options;
        options.adminPassword = kAdminPassword;
        mvschema::buildDatabase(m_server, options);
        db::Connection other(m_server);
        for (const char* sql : {"insert into PERSON (IDPERSON, PERSONNAME) values (100, 'Иванов И.И.')",
                                "insert into SELL (IDSELL, IDBSO, IDPERSON, IDOPERATIONTYPE, SELLDATE) "
                                "values (200, 1, 100, 1, '05.01.2010')"})
            testing_support::execIn(other, sql);
        checkBooks(m_server);
        writeSettings("[Date]\nDateBegin=01.01.2010\nDateEnd=31.01.2010\n[Database]\nName=" +
                      m_server.database + "\nPassword=" + m_server.password + "\n");
        script({typeLogin(kAdminLogin, kAdminPassword)});
    }
    void TearDown() override {
        if (m_server.database.empty()) return;
        stop();
        endBooksCheck();
        db::Connection(m_server).dropDatabase();
    }
    // Every box shown, for a failure's message.
    std::string allMessages() const {
        std::string all;
        for (const auto& m : services.messages) all += "[" + m.text + "]\n";
        return all;
    }
    // Committed by the other desk.
    void otherDesk(const std::string& sql) {
        db::Connection other(m_server);
        testing_support::execIn(other, sql);
    }
    db::ConnectionParams m_server;
};

// The edit guard compares the row's own columns: another desk renaming the
// sale's cashier is no change of the sale, and an edit of its notes is
// stored; another desk's change of the sale itself still refuses the edit.
TEST_F(DataModuleServerTest, AnEditIsRefusedForAChangeOfTheRowNotOfANameJoinedToIt) {
    ASSERT_TRUE(start());
    db::Query& sell = dm().qrySell;
    sell.open();
    ASSERT_TRUE(sell.locate("IDSELL", db::Value(200LL)));
    struct Case {
        const char* theirs;
        const char* notes;
        bool refused;
        const char* stored;  // FIRM | NOTES | cashier, as the other desks read them
    } cases[] = {
        {"update PERSON set PERSONNAME = 'Иванова И.И.' where IDPERSON = 100", "первое", false,
         "-|первое|Иванова И.И."},
        {"update SELL set FIRM = 'Ромашка' where IDSELL = 200", "второе", true,
         "Ромашка|первое|Иванова И.И."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theirs);
        sell.edit();
        sell.fieldByName("NOTES").setAsString(c.notes);
        otherDesk(c.theirs);
        bool refused = false;
        try {
            sell.post();
            // The sale's OK.
            dm().IBTransactionSell->commitRetaining();
        } catch (const db::Error& e) {
            refused = true;
            EXPECT_EQ(std::string(e.what()).rfind("Запись изменена на другом рабочем месте.", 0), 0u)
                << e.what();
        }
        EXPECT_EQ(refused, c.refused);
        dm().dropSaleEntry();
        db::Connection other(m_server);
        db::Transaction read(other, db::Isolation::ReadCommittedReadOnly);
        EXPECT_EQ(testing_support::fetchRows(
                      read, "select coalesce(FIRM, '-') || '|' || NOTES || '|' || PERSONNAME from SELL "
                            "inner join PERSON on PERSON.IDPERSON = SELL.IDPERSON where IDSELL = 200"),
                  (Rows{{c.stored}}));
    }
}

// The link lost, then met by the next call. Once that action is over the
// user meets one box, the main window's question: it says unsaved work is
// gone only when some was pending. A row typed in a dataset and never
// posted is such work, though the server never saw it: the new connection
// opens every list afresh, and the question says so (no window shows the
// dataset here, so none is named).
TEST_F(DataModuleServerTest, ARowTypedInAWindowIsWorkTheLossCutsOff) {
    ASSERT_TRUE(start());
    db::Query& collections = dm().qryInkassa;
    collections.open();
    const struct {
        const char* name;
        bool typed;
    } cases[] = {{"nothing typed", false}, {"a cash collection typed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        if (c.typed) {
            collections.append();
            collections.fieldByName("SUMMA").setAsString("500");
        }
        test_support::cutLink(dm().IBDatabase.connection());
        services.scriptAnswers({ui::Answer::Yes});
        EXPECT_THROW(value("select 1 from RDB$DATABASE"), db::Error);
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(services.messages.size(), 1u) << allMessages();
        const std::string& asked = services.messages[0].text;
        EXPECT_EQ(asked.rfind("Связь с базой данных потеряна.", 0), 0u) << asked;
        EXPECT_EQ(asked.find(" Набранное и не сохраненное в базу не отправлялось: после "
                             "подключения окна покажут то, что хранит база, и набранное нужно "
                             "ввести снова.") != std::string::npos,
                  c.typed)
            << asked;
        EXPECT_EQ(asked.find("сервер ее отменил"), std::string::npos) << asked;
        EXPECT_FALSE(dm().linkLost());
    }
}

// A post of the sale row that meets the lost link (the sale's entry open, so
// its statement is the first to meet it) says nothing of its own: the user
// meets the question alone, not "Невозможно сохранить данные." before it.
// The failure is logged all the same.
TEST_F(DataModuleServerTest, ASalePostThatMeetsTheLossIsToldByTheQuestionAlone) {
    ASSERT_TRUE(start());
    db::Query& sell = dm().qrySell;
    sell.open();
    ASSERT_TRUE(sell.locate("IDSELL", db::Value(200LL)));
    sell.edit();
    sell.fieldByName("NOTES").setAsString("первое");
    sell.post();
    ASSERT_TRUE(dm().saleEntryOpen());
    sell.edit();
    sell.fieldByName("NOTES").setAsString("второе");
    test_support::cutLink(dm().IBDatabase.connection());
    services.scriptAnswers({ui::Answer::Yes});
    EXPECT_THROW(sell.post(), db::Error);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(services.messages.size(), 1u) << allMessages();
    EXPECT_EQ(services.messages[0].text.rfind("Связь с базой данных потеряна.", 0), 0u)
        << services.messages[0].text;
    EXPECT_NE(errorLog().find("- сбой операции записи данных \n\r"), std::string::npos);
    EXPECT_FALSE(dm().linkLost());
}

TEST_F(DataModuleTest, TheTaxCodeXTIsWarnedAboutAndSavedAllTheSame) {
    addSale(5);
    ASSERT_TRUE(start());
    dm().qrySell.open();
    db::Query& taxes = dm().qryTaxes;
    taxes.open();
    const struct {
        const char* code;
        bool warned;
    } cases[] = {{"xt", true}, {"XT", true}, {"хт", true}, {"Хт", true}, {"XX", false}, {"YQ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        services.messages.clear();
        taxes.append();
        taxes.fieldByName("TAXCODE").setAsString(c.code);
        taxes.fieldByName("IDSELL").setAsInteger(5);
        taxes.post();
        EXPECT_EQ(services.messages.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(services.messages[0].text, "таксы ХТ не существует.");
            EXPECT_EQ(services.messages[0].icon, ui::Icon::Error);
        }
        EXPECT_EQ(taxes.state(), db::DatasetState::Browse) << "posted";
    }
    EXPECT_EQ(value("select count(*) from TAXES"), "6");
}

struct CarryCase {
    const char* name;
    int operation;
    int blank;
    const char* initial;            // SQL literal
    std::vector<int> cities;        // 1: ВВЛ, 2: МВЛ
    std::vector<std::optional<int>> carryAfterEach;
};

TEST_F(DataModuleTest, TheRouteDecidesTheCarriageType) {
    const CarryCase cases[] = {
        {"domestic, then international, then domestic", 1, 1, "null", {1, 2, 1}, {2, 1, 1}},
        {"a void is domestic whatever its route", 3, 1, "null", {2}, {2}},
        {"an interline sale stays", 1, 1, "3", {1, 2}, {3, 3}},
        {"a К-95 blank is left alone", 1, 7, "null", {1}, {std::nullopt}},
        {"an Ангара blank is left alone", 3, 6, "null", {2}, {std::nullopt}},
    };
    int id = 10;
    for (const CarryCase& c : cases) addSale(id++, c.blank, c.operation, c.initial);
    ASSERT_TRUE(start());
    db::Query& sell = dm().qrySell;
    db::Query& trace = dm().qryTrace;
    sell.open();
    trace.open();
    id = 10;
    for (const CarryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sell.locate("IDSELL", db::Value(id)));
        for (size_t i = 0; i < c.cities.size(); ++i) {
            trace.append();
            trace.fieldByName("CITYFROM").setAsInteger(c.cities[i]);
            trace.fieldByName("IDSELL").setAsInteger(id);
            trace.post();
            const db::Field& carry = sell.fieldByName("IDCARRYTYPE");
            if (c.carryAfterEach[i]) {
                EXPECT_EQ(carry.asInteger(), *c.carryAfterEach[i]) << "after point " << i;
            } else {
                EXPECT_TRUE(carry.isNull()) << "after point " << i;
            }
        }
        sell.cancel();  // the sale itself is saved by the sale window
        ++id;
    }
}

TEST_F(DataModuleTest, RoutePointsOpenTheCityListTheirLookupsNeed) {
    ASSERT_TRUE(start());
    ASSERT_FALSE(dm().qryCity.active());
    dm().qryTrace.open();
    EXPECT_TRUE(dm().qryCity.active());
}

TEST(ChangeMonth, DayAndEnglishMonthBecomeDayAndMonthNumber) {
    const struct {
        const char* text;
        const char* result;
    } cases[] = {{"05OKT", "05.10"}, {"12DEC", "12.12"}, {"01JAN2010", "01.01"},
                 {"12OCT", "keep"},  {"12dec", "keep"},  {"1", "keep"}};
    for (const auto& c : cases) {
        std::string result = "keep";
        TdmMain::ChangeMonth(c.text, result);
        EXPECT_EQ(result, c.result) << c.text;
    }
}

}  // namespace
}  // namespace core_test
