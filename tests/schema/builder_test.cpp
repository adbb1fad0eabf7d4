// The database builder: a new database with its first administrator, never a
// password in clear, and an existing database left as it was.

#include "schema/builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "schema/fixed_ids.h"
#include "schema/password_hash.h"
#include "tests/schema/schema_test_support.h"

namespace {

using namespace mvschema;
using schema_test::query;
using schema_test::Rows;

// Runs the database builder on files in temporary folders and checks the outcome it reports, the
// administrator row it stores and the bytes it leaves on disk. Tests that give no password in the
// options first fix the environment variable through a scoped guard, since the builder falls back
// on it. One helper reads the stored row back and verifies the hash; this one returns a file's raw
// bytes, to search for a clear password or to compare before and after. The last tests cover a
// failing script and the command's exit codes and texts.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Sets or clears the administrator password variable for one test.
class ScopedAdminPassword {
public:
    explicit ScopedAdminPassword(const char* value) {
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // or unsetenv below.
        if (const char* old = std::getenv(kAdminPasswordVariable)) m_old = old;
        if (value) {
            setenv(kAdminPasswordVariable, value, 1);
        } else {
            unsetenv(kAdminPasswordVariable);
        }
    }
    // A variable that was absent is removed again, not left empty, so later tests in this process
    // find the environment as it was.
    ~ScopedAdminPassword() {
        if (m_old) {
            setenv(kAdminPasswordVariable, m_old->c_str(), 1);
        } else {
            unsetenv(kAdminPasswordVariable);
        }
    }

private:
    std::optional<std::string> m_old;
};

// The one USERS row: login, role, person, and whether its hash takes `password`.
void expectAdministrator(const std::string& database, const std::string& password) {
    db::Connection conn({database});
    const Rows users = query(conn, "select IDUSERS, LOGIN, IDROLE, IDPERSON, PASSWORD1 from USERS");
    // A fatal assertion leaves only this helper, and the calling test goes on with its next
    // statement. It still keeps users[0] from being read when there is no row.
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0][1], kAdminLogin);
    EXPECT_EQ(users[0][2], std::to_string(urAdministrator));
    // Rows hold text, and a null column reads as this marker: the first administrator is tied to
    // no person.
    EXPECT_EQ(users[0][3], "<null>");
    EXPECT_TRUE(verifyPassword(users[0][4], password));
    conn.close();
}

TEST(SchemaScriptsTest, BuiltIntoTheLibraryInOrder) {
    const auto& scripts = schemaScripts();
    // Fatal, because the lines below index up to scripts[7]. A script added, renamed or moved has
    // to be entered here too.
    ASSERT_EQ(scripts.size(), 8u);
    EXPECT_EQ(scripts[0].name, "10_tables.sql");
    EXPECT_EQ(scripts[1].name, "20_indexes.sql");
    EXPECT_EQ(scripts[2].name, "30_views.sql");
    EXPECT_EQ(scripts[3].name, "40_seed.sql");
    EXPECT_EQ(scripts[4].name, "45_menu_rights.sql");
    EXPECT_EQ(scripts[5].name, "50_amadeus.sql");
    EXPECT_EQ(scripts[6].name, "60_period_lock.sql");
    EXPECT_EQ(scripts[7].name, "70_schema_version.sql");
    EXPECT_NE(scripts[3].text.find("'Наличными'"), std::string::npos) << "UTF-8 kept byte for byte";
}

TEST(BuilderTest, NewDatabaseHasTheAdministratorAndNoPasswordInClear) {
    const std::string& database = schema_test::templateDatabase();
    expectAdministrator(database, schema_test::kTemplatePassword);
    EXPECT_EQ(fileBytes(database).find(schema_test::kTemplatePassword), std::string::npos);
}

TEST(BuilderTest, PasswordFromTheEnvironmentIsNotReported) {
    ScopedAdminPassword variable("Env-Pass-42");
    testing_support::TempDir dir;
    const BuildResult result = buildDatabase({dir.file("env.fdb")});
    EXPECT_EQ(result.outcome, BuildResult::Outcome::Created);
    // Only a password the builder made up is handed back; one the caller supplied stays out of the
    // result.
    EXPECT_TRUE(result.generatedPassword.empty());
    expectAdministrator(dir.file("env.fdb"), "Env-Pass-42");
}

TEST(BuilderTest, WithoutAPasswordOneIsMadeAndReportedOnce) {
    ScopedAdminPassword variable("");  // empty counts as none
    testing_support::TempDir dir;
    const BuildResult result = buildDatabase({dir.file("gen.fdb")});
    EXPECT_EQ(result.outcome, BuildResult::Outcome::Created);
    EXPECT_EQ(result.adminLogin, kAdminLogin);
    // The command test below cuts exactly 16 characters out of the printed text, so the two
    // lengths change together.
    ASSERT_EQ(result.generatedPassword.size(), 16u);
    expectAdministrator(dir.file("gen.fdb"), result.generatedPassword);
    EXPECT_EQ(fileBytes(dir.file("gen.fdb")).find(result.generatedPassword), std::string::npos);
}

TEST(BuilderTest, ExistingDatabaseOrFileIsLeftUntouched) {
    testing_support::TempDir dir;
    const std::string database = dir.file("existing.fdb");
    // A copy, because the template database is used by another test here and has to stay as built.
    std::filesystem::copy_file(schema_test::templateDatabase(), database);
    const std::string notADatabase = dir.file("notes.fdb");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loop reads it.
    std::ofstream(notADatabase, std::ios::binary) << "not a database";

    // Both paths get the same answer: a file that is no database counts as existing and is not
    // overwritten.
    for (const std::string& path : {database, notADatabase}) {
        const std::string before = fileBytes(path);
        // The time stamp would show a rewrite with identical bytes, which comparing contents
        // cannot.
        const auto stamp = std::filesystem::last_write_time(path);
        BuildOptions options;
        options.adminPassword = "Other-Pass";
        const BuildResult result = buildDatabase({path}, options);
        EXPECT_EQ(result.outcome, BuildResult::Outcome::AlreadyExists) << path;
        EXPECT_TRUE(result.generatedPassword.empty());
        EXPECT_EQ(fileBytes(path), before) << path;
        EXPECT_EQ(std::filesystem::last_write_time(path), stamp) << path;
    }
    expectAdministrator(database, schema_test::kTemplatePassword);
}

TEST(BuilderTest, FailedBuildLeavesNoDatabaseBehind) {
    testing_support::TempDir dir;
    const std::string path = dir.file("broken.fdb");
    BuildOptions options;
    options.adminPassword = "x-pass";
    // The first script succeeds, so the build fails midway with a table already made. Its USERS
    // columns are enough for the administrator's row, as the last build of this test, run with
    // that script alone, shows.
    const std::vector<SchemaScript> broken = {
        {"good.sql", "create table USERS (IDUSERS integer, LOGIN varchar(31), IDPERSON integer, "
                     "IDROLE integer, PASSWORD1 varchar(128));"},
        {"bad.sql", "create table;"}};
    EXPECT_THROW(buildDatabase({path}, options, broken), db::Error);
    EXPECT_FALSE(std::filesystem::exists(path));
    // A second run is not fooled into calling it an existing database.
    const std::vector<SchemaScript> fixed = {broken[0]};
    EXPECT_EQ(buildDatabase({path}, options, fixed).outcome, BuildResult::Outcome::Created);
}

TEST(BuilderCommandTest, SaysWhatHappenedAndShowsAMadePasswordOnce) {
    // Null removes the variable, so the command has to make a password and print it.
    ScopedAdminPassword variable(nullptr);
    testing_support::TempDir dir;
    const std::string path = dir.file("cli.fdb");

    std::ostringstream out, err;
    // The exit code tells the cases apart: 0 for created, 3 for already existing, 1 for failed.
    // The first two write to the output stream, a failure to the error stream.
    EXPECT_EQ(buildDatabaseCommand({path}, out, err), 0);
    EXPECT_NE(out.str().find("Создана база данных " + path), std::string::npos) << out.str();
    db::Connection conn({path});
    const std::string hash = query(conn, "select PASSWORD1 from USERS")[0][0];
    conn.close();
    const std::string text = out.str();
    const std::string marker = "пароль: ";
    const size_t at = text.find(marker);
    // Fatal, since npos plus the marker's length would wrap round to a wrong position. Both find
    // and size count bytes, so the sum lands just past the Cyrillic marker.
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_TRUE(verifyPassword(hash, text.substr(at + marker.size(), 16)));
    EXPECT_TRUE(err.str().empty());

    std::ostringstream out2, err2;
    EXPECT_EQ(buildDatabaseCommand({path}, out2, err2), 3);
    // The whole text is compared, so a password shown on the second run would fail here.
    EXPECT_EQ(out2.str(), "База данных " + path + " уже существует, ничего не изменено.\n");

    std::ostringstream out3, err3;
    // The parent folders do not exist and the builder does not make them.
    EXPECT_EQ(buildDatabaseCommand({dir.file("no/such/folder/x.fdb")}, out3, err3), 1);
    EXPECT_NE(err3.str().find("Не удалось создать базу данных"), std::string::npos);
}

}  // namespace
