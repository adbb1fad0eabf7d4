// The program's commands: Morvel --build-database <file>, Morvel --set-user.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

struct CommandRun {
    int code;
    std::string out;
    std::string err;
};

CommandRun morvel(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MORVEL_ADMIN_PASSWORD", "Command-Pass1");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(MV_MORVEL_PROGRAM), arguments);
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

}  // namespace
