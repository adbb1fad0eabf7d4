// The program's command that makes a database: Morvel --build-database <file>.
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

}  // namespace
