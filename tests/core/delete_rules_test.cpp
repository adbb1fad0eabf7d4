// The rules every delete passes, on the database itself: each rule's reads
// and its parts run on the schema, with the amounts kept as given and on a
// database made before they were kept; a row nobody names passes.
#include <gtest/gtest.h>

#include "core/delete_rules.h"
#include "platform/db/database.h"
#include "tests/core/core_fixture.h"
#include "tests/support/fixture_database.h"

namespace core_test {
namespace {

class DeleteRulesTest : public CoreTest {};

TEST_F(DeleteRulesTest, EveryRuleRunsOnTheSchema) {
    for (const bool keptAmounts : {true, false}) {
        SCOPED_TRACE(keptAmounts ? "amounts kept as given" : "a database made before them");
        copyDatabase();
        if (!keptAmounts) exec("drop table GIVENAMOUNT");
        db::Connection connection({databaseFile()});
        const db::Value nobodys(999999);
        for (const core::DeleteRule& rule : core::deleteRules()) {
            SCOPED_TRACE(rule.table);
            EXPECT_EQ(core::deleteRuleOf(rule.table), &rule);
            EXPECT_NO_THROW(core::refuseDeletingNamedRow(connection, rule, nobodys));
            db::Transaction work(connection);
            work.start();
            EXPECT_NO_THROW(core::deleteOwnParts(work, rule, nobodys));
            if (const std::string naming = core::saleNamingStatement(rule.table); !naming.empty()) {
                db::Statement read(work, naming);
                read.setParam("KEY", nobodys);
                read.setParam("SALE", nobodys);
                read.execute();
                EXPECT_FALSE(read.fetch());
            }
            work.rollback();
        }
        EXPECT_EQ(core::deleteRuleOf("sell"), core::deleteRuleOf("SELL"));
        EXPECT_EQ(core::deleteRuleOf("TAXES"), nullptr);  // named by nothing, no parts
        connection.close();
    }
}

}  // namespace
}  // namespace core_test
