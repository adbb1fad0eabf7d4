// The database Pelmora opens, from the [Database] section of Morvel's
// settings file, and Pelmora beside Morvel on one embedded database.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "importer/database_settings.h"
#include "importer/import_steps.h"
#include "importer/u_pelmora_dm.h"
#include "platform/db/error.h"
#include "platform/ui/recording_services.h"
#include "tests/importer/importer_fixture.h"
#include "tests/support/child_test.h"

namespace {

using importer_test::Rows;
using importer_test::query;
using importer_test::writeSettings;

// An empty name in a case stands for Morvel.fdb in that case's own folder, whose path isn't known
// until the loop runs. Params replaces both built-in lines at once, so the password line goes too,
// while Password replaces only its own line. The prompt needs exactly 1; yes leaves it off.
TEST(DatabaseSettings, TheDatabaseSectionOfMorvelsFile) {
    struct Case {
        const char* what;
        std::string lines;  // under [Database]; "" for no section
        std::string name;   // "" for the default database beside the file
        std::vector<std::string> params;
        bool prompt;
    };
    const std::vector<std::string> builtIn = {"user_name=SYSDBA", "password=gravelpit"};
    const Case cases[] = {
        {"no section", "", "", builtIn, false},
        {"Params and LoginPrompt count only with a Name", "Params=user_name=X\nLoginPrompt=1\n", "", builtIn,
         false},
        {"a name keeps the built-in lines", "Name=srv:/db/m.fdb\n", "srv:/db/m.fdb", builtIn, false},
        {"Params is the one line", "Name=srv:/db/m.fdb\nParams=user_name=KASSA\n", "srv:/db/m.fdb",
         {"user_name=KASSA"}, false},
        {"the password is a setting", "Name=srv:/db/m.fdb\nPassword=s3cret\n", "srv:/db/m.fdb",
         {"user_name=SYSDBA", "password=s3cret"}, false},
        {"the prompt at \"1\"", "Name=srv:/db/m.fdb\nLoginPrompt=1\n", "srv:/db/m.fdb", builtIn, true},
        {"no prompt otherwise", "Name=srv:/db/m.fdb\nLoginPrompt=yes\n", "srv:/db/m.fdb", builtIn, false},
        {"an absent key's mark is absent", "Name=*Null*\n", "", builtIn, false},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const auto file = writeSettings(dir, c.lines);
        const pelmora::DatabaseSettings s = pelmora::readDatabaseSettings(file);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(s.name, c.name.empty() ? dir.file("Morvel.fdb") : c.name);
        EXPECT_EQ(s.defaultDatabase, c.name.empty());
        EXPECT_EQ(s.params, c.params);
        EXPECT_EQ(s.loginPrompt, c.prompt);
    }
    testing_support::TempDir none;
    // No settings file is written here at all, and the result must be the same default as for a
    // file without the section.
    EXPECT_EQ(pelmora::readDatabaseSettings(none.path() / "Morvel.ini").name, none.file("Morvel.fdb"));
    testing_support::TempDir plain;
    const pelmora::DatabaseSettings named = pelmora::readDatabaseSettings(writeSettings(plain, "Name=Office.fdb\n"));
    // Only a bare file name is placed beside the settings file; srv:/db/m.fdb above keeps its
    // text. Unlike the fallback, it doesn't count as the default database even though it lies in
    // the same folder.
    EXPECT_EQ(named.name, plain.file("Office.fdb")) << "a plain name lies beside the file, as for Morvel";
    EXPECT_FALSE(named.defaultDatabase);
}

// Each line is one key and one value, split at the first equals sign. Keys match in any case,
// blanks around key and value are dropped, and an empty line is passed over.
TEST(DatabaseSettings, ParameterLines) {
    pelmora::DatabaseSettings s;
    s.name = "srv:/db/m.fdb";
    s.params = {" user_name = KASSA ", "PASSWORD=pw", "sql_role_name=CASHIER", "lc_ctype=WIN1251", ""};
    const db::ConnectionParams p = pelmora::connectionParams(s);
    EXPECT_EQ(p.database, "srv:/db/m.fdb");
    EXPECT_EQ(p.user, "KASSA");
    EXPECT_EQ(p.password, "pw");
    EXPECT_EQ(p.role, "CASHIER");
    // Two settings on one line aren't taken apart: everything after the first equals sign becomes
    // the user.
    s.params = {"user_name=SYSDBA password=x"};
    EXPECT_EQ(pelmora::connectionParams(s).user, "SYSDBA password=x");
    // A line with no equals sign and a line with an unknown key both throw, whereas lc_ctype above
    // is accepted.
    for (const char* bad : {"SYSDBA", "charset=UTF8"}) {
        s.params = {bad};
        EXPECT_THROW(pelmora::connectionParams(s), db::Error) << bad;
    }
}

// Both forms lead to the same path, once by default and once by name. The error has to show that
// path and tell the user to start Morvel first, and the file must still be absent afterwards.
TEST(DatabaseSettings, NoDatabaseIsEverMade) {
    testing_support::TempDir dir;
    for (const std::string lines : {"", "Name=Morvel.fdb\n"}) {
        SCOPED_TRACE(lines);
        const pelmora::DatabaseSettings s = pelmora::readDatabaseSettings(writeSettings(dir, lines));
        try {
            pelmora::connect(s, {});
            // ADD_FAILURE lets the test go on, so the check for a created file below still runs.
            ADD_FAILURE() << "connected to a database that does not exist";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(dir.file("Morvel.fdb")), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("запустите сначала Morvel"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(dir.file("Morvel.fdb")));
    }

    // The settings are read while the database is still absent and used once it is there, so the
    // same settings that failed above must now connect.
    const pelmora::DatabaseSettings s = pelmora::readDatabaseSettings(writeSettings(dir, ""));

    importer_test::copyOfficeDatabase(dir);
    EXPECT_TRUE(pelmora::connect(s, {})->connected());
}

// The callback is handed the user from the settings, here the built-in SYSDBA, to offer in the
// prompt. What it returns replaces the user and password of the connection.
TEST(DatabaseSettings, TheLoginPromptGivesUserAndPassword) {
    testing_support::TempDir dir;
    const std::string database = importer_test::copyOfficeDatabase(dir);
    const pelmora::DatabaseSettings s =
        pelmora::readDatabaseSettings(writeSettings(dir, "Name=" + database + "\nLoginPrompt=1\n"));
    std::string askedUser;
    auto connection = pelmora::connect(s, [&](const std::string&, const std::string& user) {
        askedUser = user;
        return std::optional<pelmora::DatabaseLogin>({"SYSDBA", "typed"});
    });
    EXPECT_EQ(askedUser, "SYSDBA");
    EXPECT_EQ(connection->params().password, "typed");
    try {
        // An empty answer stands for a cancelled prompt and must end in an error of category
        // Connection, not in a login with the built-in values.
        pelmora::connect(s, [](const std::string&, const std::string&) { return std::nullopt; });
        FAIL() << "a cancelled prompt connected";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.category(), db::Error::Category::Connection);
    }
}

// Morvel holds the embedded database open, with its shared transaction
// active, while Pelmora, another process, loads, checks and transfers.
TEST(SharedDatabase, PelmoraRunsWhileMorvelHoldsTheDatabaseOpen) {
    const auto workbook = importer_test::salesWorkbook();
    if (!workbook) GTEST_SKIP() << "LibreOffice is not installed";
    // The folder is declared before the connection, so the connection closes first and the folder
    // goes last.
    testing_support::TempDir dir;
    auto morvel = importer_test::openOfficeDatabase(dir);
    db::Transaction shared(*morvel);
    shared.start();
    db::Statement read(shared, "select count(*) from SELL");
    read.execute();
    read.fetch();
    // Closing the cursor leaves the transaction active. It stays so until the commit after
    // waitpid, and thus spans the child's whole import.
    read.closeCursor();
    writeSettings(dir, "");  // the default database: Morvel.fdb beside the file

    // The name has to match the suite and test at the end of this file; rename them together. The
    // paths travel in the environment, which the child test reads back.
    const pid_t pid = testing_support::startChildTest(
        "PelmoraChildProcess.ImportsTheWorkbook",
        {{"PELMORA_CHILD_SETTINGS", (dir.path() / "Morvel.ini").string()},
         {"PELMORA_CHILD_WORKBOOK", workbook->string()}});
    // This must stop the test before waitpid, where a pid of -1 would mean any child process.
    ASSERT_GE(pid, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    shared.commit();
    // A child that skipped itself would also exit with 0, so this count is the proof that rows
    // arrived. The bound on IDSELL leaves out the fixture's own sale 900, which has the same
    // IDPERSON.
    EXPECT_EQ(query(*morvel, "select count(*) from SELL where IDPERSON = 1 and IDSELL < 900"), (Rows{{"6"}}));
}

// Listed with the other tests but skipped unless the parent set both variables. It runs the import
// in its required order: Load fills the table from the workbook, Check goes over the rows, and
// Transmite makes the sales.
TEST(PelmoraChildProcess, ImportsTheWorkbook) {
    const char* settings = std::getenv("PELMORA_CHILD_SETTINGS");
    const char* workbook = std::getenv("PELMORA_CHILD_WORKBOOK");
    if (!settings || !workbook) GTEST_SKIP() << "runs only as the child of the shared-database test";
    ui::RecordingServices services;
    TDataModule2 dataModule({settings, {}});
    dataModule.DataModuleCreate();
    const auto ignore = [](const std::string&) {};
    // Ten is the number of ticket rows above the totals line in salesRows. ASSERT ends the test
    // here, as the later steps mean nothing after a wrong load.
    ASSERT_EQ(dataModule.Load(pelmora::openWorkbook(workbook), ignore), 10);
    dataModule.Check(ignore);
    // The parent expects the same 6 when it counts the rows in SELL, so change both together.
    EXPECT_EQ(dataModule.Transmite(ignore).sales, 6);
}

}  // namespace
