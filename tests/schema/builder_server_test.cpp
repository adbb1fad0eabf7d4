// The builder against a Firebird server ("host:path"). Runs where the test
// server is up (the test script starts one and exports MORVEL_TEST_SERVER).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "schema/builder.h"
#include "schema/password_hash.h"
#include "tests/schema/schema_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using schema_test::query;
using schema_test::Rows;

// Builds a database on a live server, builds again over it, and compares its number of non-system
// relations with that of a local build. SetUp puts the connection parameters together from the
// environment and skips the test when the host or folder is missing. The test body raises a flag
// once its build has succeeded, and TearDown drops the database only if that flag is up.
class BuilderServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* host = std::getenv("MORVEL_TEST_SERVER");
        const char* folder = std::getenv("MORVEL_TEST_SERVER_DIR");
        if (!host || !folder) GTEST_SKIP() << "no test server (MORVEL_TEST_SERVER unset)";
        // The process id keeps runs going on at the same time from meeting in one file.
        params.database = std::string(host) + ":" + folder + "/schema-" +
                          std::to_string(::getpid()) + ".fdb";
        const char* user = std::getenv("MORVEL_TEST_SERVER_USER");
        params.user = user ? user : "SYSDBA";
        const char* password = std::getenv("MORVEL_TEST_SERVER_PASSWORD");
        params.password = password ? password : "";
    }

    void TearDown() override {
        // TearDown runs after a skip in SetUp too, when there is nothing to connect to.
        if (!created) return;
        db::Connection connection(params);
        connection.dropDatabase();  // leave no file behind on the server
    }

    db::ConnectionParams params;
    bool created = false;
};

TEST_F(BuilderServerTest, BuildsOnceAndThenLeavesTheDatabaseAlone) {
    mvschema::BuildOptions options;
    options.adminPassword = "Server-Pass";
    ASSERT_EQ(mvschema::buildDatabase(params, options).outcome,
              mvschema::BuildResult::Outcome::Created);
    // Raised before the remaining checks, so a fatal failure in any of them still gets the
    // database dropped.
    created = true;

    // A different password, so the hash check at the end shows that the second build did not
    // replace the first one.
    options.adminPassword = "Other-Pass";
    EXPECT_EQ(mvschema::buildDatabase(params, options).outcome,
              mvschema::BuildResult::Outcome::AlreadyExists);

    // The server's database holds what an embedded build of the same scripts holds.
    const std::string countRelations =
        "select count(*) from rdb$relations where coalesce(rdb$system_flag, 0) = 0";
    testing_support::TempDir dir;
    db::ConnectionParams local{dir.file("local.fdb")};
    ASSERT_EQ(mvschema::buildDatabase(local, options).outcome,
              mvschema::BuildResult::Outcome::Created);
    db::Connection localConnection(local);
    const Rows expected = query(localConnection, countRelations);
    localConnection.close();

    db::Connection connection(params);
    EXPECT_EQ(query(connection, countRelations), expected);
    const Rows users = query(connection, "select PASSWORD1 from USERS");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_TRUE(mvschema::verifyPassword(users[0][0], "Server-Pass"));
    // Firebird refuses to drop a database that others are attached to, so this connection ends
    // before TearDown opens its own.
    connection.close();
}

}  // namespace
