// The upgrade on a Firebird server, where several desks start at once and
// each office login is a server user of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "schema/builder.h"
#include "schema/upgrade.h"
#include "tests/schema/earlier_version.h"
#include "tests/schema/schema_test_support.h"
#include "tests/support/books_check.h"
#include "tests/support/test_server.h"

namespace {

using schema_test::exec;
using schema_test::query;
using schema_test::Rows;

class UpgradeServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto server = test_support::testServerDatabase("upgrade");
        if (!server) GTEST_SKIP() << "no test server (MORVEL_TEST_SERVER unset)";
        params = *server;
        mvschema::BuildOptions options;
        options.adminPassword = "Server-Pass";
        ASSERT_EQ(mvschema::buildDatabase(params, options).outcome, mvschema::BuildResult::Outcome::Created);
        built = true;
        db::Connection owner(params);
        for (const std::string& sql : schema_test::kEarlierVersion) exec(owner, sql);
        owner.close();
        books = std::make_unique<testing_support::BooksChecked>(params);
    }

    void TearDown() override {
        books.reset();
        if (built) db::Connection(params).dropDatabase();
    }

    db::ConnectionParams params;
    bool built = false;
    std::unique_ptr<testing_support::BooksChecked> books;  // ends before the database is dropped
};

// Two desks start at once on a database of an earlier version while a desk
// of that version works in it as a login that may not change the schema:
// its transaction open over the sales, blanks and pay kinds it read, and a
// sale it writes, which it saves once a desk says it waits for it. The
// index on the sales waits for that desk, both desks making it: the one
// whose index the other's holds finds it made. Between them each change is
// made once, neither desk is told of a refusal, the old desk's sale is
// stored, and a third start finds nothing to do.
TEST_F(UpgradeServerTest, TwoDesksStartingAtOnceMakeEachChangeOnce) {
    db::Connection administrator(params);
    exec(administrator, "create or alter user MV_OLD_DESK password 'Old-Desk-1'");
    exec(administrator, "grant select, insert on SELL to MV_OLD_DESK");
    exec(administrator, "grant select on BSOORDER to MV_OLD_DESK");
    exec(administrator, "grant select on PAYTYPE to MV_OLD_DESK");
    db::ConnectionParams oldDesk = params;
    oldDesk.user = "MV_OLD_DESK";
    oldDesk.password = "Old-Desk-1";
    db::Connection working(oldDesk);
    db::Transaction work(working, db::Isolation::ReadCommitted);
    work.start();
    for (const char* table : {"SELL", "BSOORDER", "PAYTYPE"}) {
        db::Statement read(work, std::string("select count(*) from ") + table);
        read.execute();
        read.fetch();
        read.closeCursor();
    }
    std::optional<db::Statement> sale(std::in_place, work,
                                      "insert into SELL (IDSELL, SELLDATE) values (9001, '01.01.2010')");
    sale->execute();
    std::once_flag saved;
    const mvschema::UpgradeProgress progress = [&](const std::string& text) {
        if (text.find(" ждет") == std::string::npos) return;
        std::call_once(saved, [&] {
            sale.reset();
            work.commit();
        });
    };

    mvschema::UpgradeResult results[2];
    std::exception_ptr failures[2];
    std::barrier start(2);
    std::vector<std::thread> desks;
    for (int desk = 0; desk < 2; ++desk)
        desks.emplace_back([&, desk] {
            try {
                db::Connection connection(params);
                start.arrive_and_wait();
                results[desk] = mvschema::upgradeDatabase(connection, progress);
                connection.close();
            } catch (...) {
                failures[desk] = std::current_exception();
            }
        });
    for (std::thread& desk : desks) desk.join();
    for (const std::exception_ptr& failure : failures) {
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    ASSERT_FALSE(work.active()) << "a desk waited for the old desk's sale";
    working.close();
    EXPECT_EQ(query(administrator, "select count(*) from SELL where IDSELL = 9001"), (Rows{{"1"}}));
    exec(administrator, "drop user MV_OLD_DESK");
    administrator.close();

    std::vector<std::string> done = results[0].done;
    done.insert(done.end(), results[1].done.begin(), results[1].done.end());
    std::sort(done.begin(), done.end());
    std::vector<std::string> expected = {
        "генератор GEN_AMADEUS_ID добавлен",
        "индекс IX_AMADEUS_IMPORT_FLAG добавлен",
        "индекс IX_SELL_IDPAYTYPE_SELLDATE добавлен",
        "ограничение CK_PAYTYPE_CODE_IS_KEY снято",
        "представление VCUPONS_LAZY добавлено",
        "представление VFINE заменено",
        "таблица AMADEUS добавлена",
        "таблица GIVENAMOUNT добавлена",
        "таблица IMPORT добавлена",
        "таблица SALESAVEMARK добавлена",
        "таблица SCHEMAVERSION добавлена",
        "версия устройства базы " + std::to_string(mvschema::kSchemaVersion) + " записана",
        "триггер BSOORDER_PERIOD_LOCK заменен",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(done, expected);
    EXPECT_TRUE(results[0].lacking.empty());
    EXPECT_TRUE(results[1].lacking.empty());

    db::Connection third(params);
    const mvschema::UpgradeResult again = mvschema::upgradeDatabase(third);
    EXPECT_EQ(again.done, std::vector<std::string>{});
    EXPECT_TRUE(again.lacking.empty());
}

// A server login that is not the database's owner changes nothing and is
// told, for want of rights, what the database lacks.
TEST_F(UpgradeServerTest, ALoginThatIsNotTheOwnerChangesNothing) {
    db::Connection administrator(params);
    exec(administrator, "create or alter user MV_UPGRADE_CASHIER password 'Cashier-1'");
    db::ConnectionParams cashier = params;
    cashier.user = "MV_UPGRADE_CASHIER";
    cashier.password = "Cashier-1";
    mvschema::UpgradeResult result;
    {
        db::Connection desk(cashier);
        result = mvschema::upgradeDatabase(desk);
        desk.close();
    }
    exec(administrator, "drop user MV_UPGRADE_CASHIER");
    EXPECT_EQ(result.done, std::vector<std::string>{});
    std::string lacking;
    for (const auto& line : result.lacking) lacking += line.what + ": " + line.serverWords + "\n";
    EXPECT_EQ(result.lacking.size(), 12u) << lacking;
    EXPECT_TRUE(result.refusedForRights) << lacking;
    EXPECT_EQ(query(administrator, "select count(*) from rdb$relations where rdb$relation_name = 'GIVENAMOUNT'"),
              (Rows{{"0"}}));
    administrator.close();
}

}  // namespace
