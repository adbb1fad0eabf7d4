// The program's commands: Morvel --build-database <file>, Morvel --set-user.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>

#include "schema/password_hash.h"
#include "tests/core/core_fixture.h"
#include "tests/support/books_check.h"
#include "tests/support/temp_dir.h"

namespace {

struct CommandRun {
    int code;
    std::string out;
    std::string err;
};

// The program at `program` (the built one unless named), its input no
// terminal; `more` adds to its environment.
CommandRun morvel(const QStringList& arguments, const QString& program = QString::fromUtf8(MV_MORVEL_PROGRAM),
                  const std::vector<std::pair<QString, QString>>& more = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MORVEL_ADMIN_PASSWORD", "Command-Pass1");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    environment.remove("MORVEL_USER_PASSWORD");
    for (const auto& [name, value] : more) environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) return {-1, {}, "did not finish"};
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

TEST(BuildDatabaseCommand, MakesTheDatabaseOnceAndSaysWhatItDid) {
    testing_support::TempDir dir;
    const std::string file = dir.file("office.fdb");

    const CommandRun made = morvel({"--build-database", QString::fromStdString(file)});
    EXPECT_EQ(made.code, 0) << made.err;
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(made.out.find("Создана база данных"), std::string::npos) << made.out;
    EXPECT_EQ(made.out.find("Command-Pass1"), std::string::npos) << "a given password is not printed";

    const CommandRun again = morvel({"--build-database", QString::fromStdString(file)});
    EXPECT_EQ(again.code, 3) << "an existing database is left alone";

    const CommandRun bare = morvel({"--build-database"});
    EXPECT_EQ(bare.code, 2);
    EXPECT_NE(bare.err.find("--build-database"), std::string::npos);
}

// The program's own dispatch of --set-user; what the command does with a
// database is the user account test's (the program works on the database
// beside it, which a test must not touch).
TEST(SetUserCommand, WrongArgumentsEndWithTheUsageAndCode2) {
    for (const QStringList& arguments :
         {QStringList{"--set-user"}, QStringList{"--set-user", "ivanova", "--persona", "11"},
          QStringList{"--set-user", "ivanova", "--role", "three"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CommandRun run = morvel(arguments);
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_NE(run.err.find("--set-user ЛОГИН [--person НОМЕР] [--role НОМЕР]"), std::string::npos)
            << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

// The program beside its settings file and database, as an office has it:
// the command works on the database the settings name.
TEST(SetUserCommand, WorksOnTheDatabaseOfTheSettingsBesideTheProgram) {
    testing_support::TempDir dir;
    const std::filesystem::path program = dir.path() / "Morvel";
    // A second name of the same file where the folders share a disk: the
    // program finds its settings by the name it was started under.
    std::error_code noLink;
    std::filesystem::create_hard_link(MV_MORVEL_PROGRAM, program, noLink);
    if (noLink) std::filesystem::copy_file(MV_MORVEL_PROGRAM, program);
    std::filesystem::copy_file(core_test::templateDatabase(), dir.file("office.fdb"));
    std::ofstream(dir.file("Morvel.ini")) << "[Database]\nName=office.fdb\n";
    const QString path = QString::fromStdString(program.string());
    const QStringList arguments{"--set-user", "ivanova", "--person", "101", "--role", "3"};

    {
        // The books as the command leaves them, checked before the file goes.
        testing_support::BooksChecked books({dir.file("office.fdb")}, core_test::templateDatabase());
        const CommandRun unasked = morvel(arguments, path);
        EXPECT_EQ(unasked.code, 4) << "no password in the environment and no terminal to ask on";
        EXPECT_NE(unasked.err.find("Пароль не задан"), std::string::npos) << unasked.err;

        const CommandRun added = morvel(arguments, path, {{"MORVEL_USER_PASSWORD", "Ivanova-1"}});
        EXPECT_EQ(added.code, 0) << added.err;
        EXPECT_EQ(added.out, "Добавлен пользователь ivanova.\n");
        const auto rows = testing_support::queryRows(
            dir.file("office.fdb"), "select PASSWORD1 from USERS where LOGIN = 'ivanova'");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(mvschema::verifyPassword(rows[0][0], "Ivanova-1"));
    }

    std::filesystem::remove(dir.file("office.fdb"));
    const CommandRun missing = morvel({"--set-user", "ivanova"}, path, {{"MORVEL_USER_PASSWORD", "x"}});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("нет базы данных " + dir.file("office.fdb")), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("office.fdb"))) << "the command never makes one";
}

}  // namespace
