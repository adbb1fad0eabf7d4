// The upgrade of a database made by an earlier version: what it lacks is
// added and what it holds otherwise is replaced, once, after which it holds
// the schema a new database holds; an office's own rows stay as they are;
// a login that may not change the schema changes nothing and is told what
// the database lacks.

#include "schema/upgrade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Databases of earlier versions, each with what the upgrade does to it.
struct EarlierVersion {
    const char* what;
    std::vector<std::string> made;  // what makes a new database that version's
    std::vector<std::string> done;  // the upgrade's lines
};

const EarlierVersion kVersions[] = {
    {"the version before the amounts as given",
     {"drop table GIVENAMOUNT", "drop table SALESAVEMARK"},
     {"таблица GIVENAMOUNT добавлена", "таблица SALESAVEMARK добавлена"}},
    {"the version before the saves' marks", {"drop table SALESAVEMARK"}, {"таблица SALESAVEMARK добавлена"}},
    {"an earlier one: Pelmora's tables, an index and a view missing, the pay-kind check, a view and a "
     "trigger as it wrote them",
     schema_test::kEarlierVersion,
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
     }},
    {"the version before the period lock",
     {"drop trigger SELL_PERIOD_LOCK", "drop trigger BSOORDER_PERIOD_LOCK", "drop exception E_PERIOD_CLOSED"},
     {"исключение E_PERIOD_CLOSED добавлено", "триггер SELL_PERIOD_LOCK добавлен",
      "триггер BSOORDER_PERIOD_LOCK добавлен"}},
};

// A database of an earlier version gains what it lacks, its views and
// triggers take the schema's texts, a dropped check goes; then it holds
// what a new database holds. The office's own rows and keys stay: a fixed
// row it deleted is not put back, a generator keeps its value. A second
// run changes nothing.
TEST(Upgrade, ADatabaseOfAnEarlierVersionGainsWhatItLacksOnce) {
    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> fresh = schema_test::openCopy(dir);
    const Rows newSchema = schemaOf(*fresh);
    fresh->close();

    for (const EarlierVersion& version : kVersions) {
        SCOPED_TRACE(version.what);
        testing_support::TempDir olderDir;
        std::unique_ptr<db::Connection> older = schema_test::openCopy(olderDir);
        for (const std::string& sql : version.made) exec(*older, sql);
        exec(*older, "delete from USERMENU where IDUSERMENU = -1");
        exec(*older, "set generator GEN_SELL_ID to 500");
        ASSERT_NE(schemaOf(*older), newSchema);

        const mvschema::UpgradeResult result = mvschema::upgradeDatabase(*older);
        EXPECT_EQ(result.lacking, std::vector<std::string>{});
        EXPECT_EQ(result.done, version.done);
        EXPECT_EQ(schemaOf(*older), newSchema);
        EXPECT_EQ(query(*older, "select count(*) from USERMENU where IDUSERMENU = -1"), (Rows{{"0"}}));
        EXPECT_EQ(query(*older, "select gen_id(GEN_SELL_ID, 0) from rdb$database"), (Rows{{"500"}}));

        const mvschema::UpgradeResult again = mvschema::upgradeDatabase(*older);
        EXPECT_EQ(again.done, std::vector<std::string>{});
        EXPECT_EQ(again.lacking, std::vector<std::string>{});
    }
}

// A login that is not the database's owner may not change its schema: the
// upgrade changes nothing, names everything the database lacks with the
// server's words, and says the refusals were for want of rights.
TEST(Upgrade, ALoginThatMayNotChangeTheSchemaChangesNothingAndIsTold) {
    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> owner = schema_test::openCopy(dir);
    exec(*owner, "drop table GIVENAMOUNT");
    exec(*owner, "alter table PAYTYPE add constraint CK_PAYTYPE_CODE_IS_KEY check (PAYCODE = IDPAYTYPE)");
    const Rows before = schemaOf(*owner);
    owner->close();

    db::Connection cashier({dir.file("copy.fdb"), "KASSA"});
    const mvschema::UpgradeResult result = mvschema::upgradeDatabase(cashier);
    EXPECT_EQ(result.done, std::vector<std::string>{});
    ASSERT_EQ(result.lacking.size(), 2u);
    EXPECT_EQ(result.lacking[0].rfind("ограничение CK_PAYTYPE_CODE_IS_KEY: ", 0), 0u) << result.lacking[0];
    EXPECT_EQ(result.lacking[1].rfind("таблица GIVENAMOUNT: ", 0), 0u) << result.lacking[1];
    EXPECT_TRUE(result.refusedForRights);
    cashier.close();

    db::Connection again({dir.file("copy.fdb")});
    EXPECT_EQ(schemaOf(again), before);
}

}  // namespace
