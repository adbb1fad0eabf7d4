// The upgrade of a database made by an earlier version: what it lacks is
// added and what an earlier version made otherwise is replaced, once, after
// which it holds the schema a new database holds and records its version;
// what an office or a newer version made stays as it is, and so do an
// office's own rows; a login that may not change the schema changes nothing
// and is told what the database lacks.

#include "schema/upgrade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "schema/script_runner.h"
#include "tests/schema/earlier_version.h"
#include "tests/schema/schema_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using schema_test::exec;
using schema_test::query;
using schema_test::Rows;

// The schema a database holds, object by object, without the names the
// server makes up (INTEG_, RDB$): tables' and views' columns and types,
// view and trigger texts, indexes with their columns, constraints,
// generators and exceptions.
Rows schemaOf(db::Connection& connection) {
    const char* const queries[] = {
        "select trim(r.rdb$relation_name), r.rdb$view_source, trim(rf.rdb$field_name), rf.rdb$field_position, "
        "f.rdb$field_type, f.rdb$field_length, f.rdb$field_scale, rf.rdb$null_flag "
        "from rdb$relations r join rdb$relation_fields rf on rf.rdb$relation_name = r.rdb$relation_name "
        "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "where coalesce(r.rdb$system_flag, 0) = 0 order by 1, 4",
        "select trim(i.rdb$index_name), trim(i.rdb$relation_name), i.rdb$unique_flag, "
        "trim(s.rdb$field_name), s.rdb$field_position from rdb$indices i "
        "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
        "where coalesce(i.rdb$system_flag, 0) = 0 and i.rdb$index_name not starting with 'RDB$' order by 1, 5",
        "select trim(rdb$trigger_name), trim(rdb$relation_name), rdb$trigger_type, rdb$trigger_sequence, "
        "rdb$trigger_inactive, rdb$trigger_source from rdb$triggers where coalesce(rdb$system_flag, 0) = 0 "
        "order by 1",
        "select trim(rdb$constraint_name), trim(rdb$constraint_type), trim(rdb$relation_name) "
        "from rdb$relation_constraints where rdb$constraint_name not starting with 'INTEG_' order by 1",
        "select trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select trim(rdb$exception_name), rdb$message from rdb$exceptions order by 1",
    };
    Rows schema;
    for (const char* sql : queries)
        for (const auto& row : query(connection, sql)) schema.push_back(row);
    return schema;
}

// What the upgrade adds to any database made before versions were recorded.
const std::vector<std::string> kVersionRecorded = {
    "таблица SCHEMAVERSION добавлена",
    "версия устройства базы " + std::to_string(mvschema::kSchemaVersion) + " записана"};

std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& tail) {
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

// Databases as an office may hold them, each with what the upgrade does to
// it and what it then holds.
struct Shape {
    const char* what;
    std::vector<std::string> made;  // what makes a new database this one
    std::vector<std::string> done;  // the upgrade's lines
    std::vector<std::string> left = {};
    int newerVersion = 0;
    // What makes a new database the one the upgrade leaves: none where that
    // is a new database's schema.
    std::vector<std::string> after = {};
};

const std::vector<Shape>& shapes() {
    using schema_test::kNoVersion;
    static const std::vector<Shape> all = {
        {"the version before the amounts as given",
         {kNoVersion, "drop table GIVENAMOUNT", "drop table SALESAVEMARK"},
         with({"таблица GIVENAMOUNT добавлена", "таблица SALESAVEMARK добавлена"}, kVersionRecorded)},
        {"the version before the saves' marks",
         {kNoVersion, "drop table SALESAVEMARK"},
         with({"таблица SALESAVEMARK добавлена"}, kVersionRecorded)},
        {"an earlier one: Pelmora's tables, an index and a view missing, the pay-kind check, a view and "
         "a trigger as it wrote them",
         schema_test::kEarlierVersion,
         with(
             {
                 "ограничение CK_PAYTYPE_CODE_IS_KEY снято",
                 "таблица GIVENAMOUNT добавлена",
                 "таблица SALESAVEMARK добавлена",
                 "индекс IX_SELL_IDPAYTYPE_SELLDATE добавлен",
                 "представление VCUPONS_LAZY добавлено",
                 "представление VFINE заменено",
                 "генератор GEN_AMADEUS_ID добавлен",
                 "таблица AMADEUS добавлена",
                 "индекс IX_AMADEUS_IMPORT_FLAG добавлен",
                 "таблица IMPORT добавлена",
                 "триггер BSOORDER_PERIOD_LOCK заменен",
             },
             kVersionRecorded)},
        {"the version before the period lock",
         {kNoVersion, "drop trigger SELL_PERIOD_LOCK", "drop trigger BSOORDER_PERIOD_LOCK",
          "drop exception E_PERIOD_CLOSED"},
         with({"исключение E_PERIOD_CLOSED добавлено", "триггер SELL_PERIOD_LOCK добавлен",
               "триггер BSOORDER_PERIOD_LOCK добавлен"},
              kVersionRecorded)},
        {"an earlier one whose office added a line to a trigger, and where a newer version rewrote a "
         "view",
         {kNoVersion, "drop table SALESAVEMARK", schema_test::kOfficesTrigger, schema_test::kNewerView},
         with({"таблица SALESAVEMARK добавлена"}, kVersionRecorded),
         {"представление VFINE оставлено как есть", "триггер BSOORDER_PERIOD_LOCK оставлен как есть"},
         0,
         {schema_test::kOfficesTrigger, schema_test::kNewerView}},
        {"this version, a trigger and an index since changed by the office",
         {schema_test::kOfficesTrigger, "drop index IX_SELL_IDPAYTYPE_SELLDATE"},
         {},
         {},
         0,
         {schema_test::kOfficesTrigger, "drop index IX_SELL_IDPAYTYPE_SELLDATE"}},
        {"a newer version's: a view with a ninth column, a table of its own",
         schema_test::kNewerVersion,
         {},
         {},
         2,
         schema_test::kNewerVersion},
    };
    return all;
}

// Each shape of database is upgraded once and then holds the schema it
// should: an earlier version's gains what it lacks, its views and triggers
// as an earlier version wrote them take the schema's texts, a dropped check
// goes, and it records this version. A view or trigger in a text no
// version of the program wrote (an office's line, a newer version's column)
// is left and named; a database of this version or a newer one is not
// touched. The office's own rows and keys stay: a fixed row it deleted is
// not put back, a generator keeps its value. A second run changes nothing
// and names nothing.
TEST(Upgrade, EachShapeOfDatabaseIsBroughtToWhatItShouldHoldOnce) {
    // The schema a new database holds, with `statements` run on it.
    const auto schemaWith = [](const std::vector<std::string>& statements) {
        testing_support::TempDir dir;
        std::unique_ptr<db::Connection> made = schema_test::openCopy(dir);
        for (const std::string& sql : statements) exec(*made, sql);
        return schemaOf(*made);
    };
    const Rows newSchema = schemaWith({});
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.what);
        const Rows expectedSchema = shape.after.empty() ? newSchema : schemaWith(shape.after);
        testing_support::TempDir dir;
        std::unique_ptr<db::Connection> office = schema_test::openCopy(dir);
        for (const std::string& sql : shape.made) exec(*office, sql);
        exec(*office, "delete from USERMENU where IDUSERMENU = -1");
        exec(*office, "set generator GEN_SELL_ID to 500");
        ASSERT_NE(schemaOf(*office), newSchema);

        std::vector<std::string> progress;
        const mvschema::UpgradeResult result =
            mvschema::upgradeDatabase(*office, [&](const std::string& text) { progress.push_back(text); });
        EXPECT_TRUE(result.lacking.empty());
        EXPECT_EQ(result.done, shape.done);
        EXPECT_EQ(result.left, shape.left);
        EXPECT_EQ(result.newerVersion, shape.newerVersion);
        EXPECT_EQ(progress.empty(), shape.done.empty()) << "the work is told as it is done";
        EXPECT_EQ(schemaOf(*office), expectedSchema);
        EXPECT_EQ(query(*office, "select count(*) from USERMENU where IDUSERMENU = -1"), (Rows{{"0"}}));
        EXPECT_EQ(query(*office, "select gen_id(GEN_SELL_ID, 0) from rdb$database"), (Rows{{"500"}}));

        const mvschema::UpgradeResult again = mvschema::upgradeDatabase(*office);
        EXPECT_EQ(again.done, std::vector<std::string>{});
        EXPECT_TRUE(again.lacking.empty());
        EXPECT_EQ(again.left, std::vector<std::string>{}) << "named once";
        EXPECT_EQ(again.newerVersion, shape.newerVersion);
        EXPECT_EQ(schemaOf(*office), expectedSchema);
    }
}

// A new database records the scripts' version. Every text an earlier
// version gave a view or trigger is one the upgrade replaces: each is held
// in turn by a database of no version, which the upgrade brings to the
// scripts.
TEST(Upgrade, EveryEarlierTextOfAViewOrTriggerIsReplaced) {
    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> office = schema_test::openCopy(dir);
    {
        db::Transaction reading(*office);
        reading.start();
        EXPECT_EQ(mvschema::schemaVersionOf(reading), mvschema::kSchemaVersion);
        reading.commit();
    }
    const Rows newSchema = schemaOf(*office);

    // Each object's earlier texts, by name, in the file's order.
    std::map<std::string, std::vector<std::string>> textsOf;
    std::vector<std::string> names;
    for (const mvschema::SchemaScript& earlier : mvschema::earlierSchemaTexts())
        for (const std::string& statement : mvschema::splitStatements(earlier.text)) {
            const std::string text(mvschema::skipLeadingComments(statement));
            const std::string kind = text.rfind("create view ", 0) == 0 ? "представление " : "триггер ";
            const std::size_t nameAt = text.find(' ', std::string_view("create ").size()) + 1;
            const std::string name = kind + text.substr(nameAt, text.find_first_of(" \n(", nameAt) - nameAt);
            if (!textsOf.count(name)) names.push_back(name);
            textsOf[name].push_back("create or alter" + text.substr(std::string_view("create").size()));
        }
    ASSERT_FALSE(names.empty());
    for (std::size_t round = 0;; ++round) {
        std::vector<std::string> expected = {"версия устройства базы " +
                                             std::to_string(mvschema::kSchemaVersion) + " записана"};
        exec(*office, "delete from SCHEMAVERSION");
        for (const std::string& name : names) {
            if (round >= textsOf[name].size()) continue;
            exec(*office, textsOf[name][round]);
            expected.push_back(name + (name.rfind("триггер", 0) == 0 ? " заменен" : " заменено"));
        }
        if (expected.size() == 1) break;
        SCOPED_TRACE("texts " + std::to_string(round + 1));
        std::vector<std::string> done = mvschema::upgradeDatabase(*office).done;
        std::sort(done.begin(), done.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(done, expected);
        EXPECT_EQ(schemaOf(*office), newSchema);
    }
}

// A desk of the earlier version works in the database while the upgrade
// runs: the index on its sales waits for it, and the progress says so at
// each wait; once the desk lets the table go the index is made, nothing
// lacking, and the desk's sale is there.
TEST(Upgrade, AChangeWaitingOnADeskOfTheEarlierVersionSaysSo) {
    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> office = schema_test::openCopy(dir);
    for (const std::string& sql : schema_test::kEarlierVersion) exec(*office, sql);
    db::Connection desk({dir.file("copy.fdb")});
    db::Transaction work(desk, db::Isolation::ReadCommitted);
    work.start();
    std::optional<db::Statement> sale(std::in_place, work,
                                      "insert into SELL (IDSELL, SELLDATE) values (9001, '01.01.2010')");
    sale->execute();

    std::vector<std::string> waits;
    const mvschema::UpgradeResult result = mvschema::upgradeDatabase(*office, [&](const std::string& text) {
        if (text.find(" ждет") == std::string::npos) return;
        waits.push_back(text);
        sale.reset();  // the desk saves its sale and lets the table go
        work.commit();
    });
    EXPECT_EQ(waits, std::vector<std::string>{"Дополнение базы данных: индекс IX_SELL_IDPAYTYPE_SELLDATE ждет, "
                                              "пока с базой работают другие рабочие места (попытка 2 из 20)"});
    EXPECT_TRUE(result.lacking.empty());
    EXPECT_THAT(result.done, ::testing::Contains("индекс IX_SELL_IDPAYTYPE_SELLDATE добавлен"));
    EXPECT_EQ(query(*office, "select count(*) from SELL where IDSELL = 9001"), (Rows{{"1"}}));
    desk.close();
}

// Two desks of this version start at once: the other desk has made the
// index on the sales and not yet committed it (its commit waits on desks of
// the earlier version), so the server refuses ours as a duplicate of its
// name once the lock wait ends. That is a wait, not a refusal: the change is
// tried again, finds the index made once the other desk's commit holds, and
// does not count it; nothing is lacking and the rest is done.
TEST(Upgrade, AChangeAnotherDeskMakesMeanwhileIsFoundDone) {
    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> office = schema_test::openCopy(dir);
    for (const std::string& sql : schema_test::kEarlierVersion) exec(*office, sql);
    db::Connection other({dir.file("copy.fdb")});
    db::Transaction making(other);
    making.start();
    std::optional<db::Statement> index(std::in_place, making,
                                       "create index IX_SELL_IDPAYTYPE_SELLDATE on SELL (IDPAYTYPE, SELLDATE)",
                                       false);
    index->execute();

    std::vector<std::string> waits;
    const mvschema::UpgradeResult result = mvschema::upgradeDatabase(
        *office,
        [&](const std::string& text) {
            if (text.find(" ждет") == std::string::npos) return;
            waits.push_back(text);
            if (!making.active()) return;
            index.reset();  // the other desk's commit holds
            making.commit();
        },
        3);
    EXPECT_EQ(waits, std::vector<std::string>{"Дополнение базы данных: индекс IX_SELL_IDPAYTYPE_SELLDATE ждет, "
                                              "пока с базой работают другие рабочие места (попытка 2 из 3)"});
    EXPECT_TRUE(result.lacking.empty()) << result.lacking.front().serverWords;
    EXPECT_THAT(result.done, ::testing::Not(::testing::Contains("индекс IX_SELL_IDPAYTYPE_SELLDATE добавлен")));
    EXPECT_THAT(result.done, ::testing::Contains("версия устройства базы " +
                                                 std::to_string(mvschema::kSchemaVersion) + " записана"));
    other.close();
}

// A login that is not the database's owner may not change its schema: the
// upgrade changes nothing, names everything the database lacks with the
// server's words, says the refusals were for want of rights, and records no
// version.
TEST(Upgrade, ALoginThatMayNotChangeTheSchemaChangesNothingAndIsTold) {
    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> owner = schema_test::openCopy(dir);
    exec(*owner, schema_test::kNoVersion);
    exec(*owner, "drop table GIVENAMOUNT");
    exec(*owner, "alter table PAYTYPE add constraint CK_PAYTYPE_CODE_IS_KEY check (PAYCODE = IDPAYTYPE)");
    const Rows before = schemaOf(*owner);
    owner->close();

    db::Connection cashier({dir.file("copy.fdb"), "KASSA"});
    const mvschema::UpgradeResult result = mvschema::upgradeDatabase(cashier);
    EXPECT_EQ(result.done, std::vector<std::string>{});
    std::vector<std::string> lacking;
    for (const auto& line : result.lacking) {
        lacking.push_back(line.what);
        EXPECT_FALSE(line.serverWords.empty()) << line.what;
    }
    EXPECT_EQ(lacking, (std::vector<std::string>{"ограничение CK_PAYTYPE_CODE_IS_KEY", "таблица GIVENAMOUNT",
                                                 "таблица SCHEMAVERSION"}));
    EXPECT_TRUE(result.refusedForRights);
    cashier.close();

    db::Connection again({dir.file("copy.fdb")});
    EXPECT_EQ(schemaOf(again), before);
}

}  // namespace
