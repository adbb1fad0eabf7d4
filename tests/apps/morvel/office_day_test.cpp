// A desk's day as the office meets it: four cities and a cashier entered in
// their directories and confirmed with OK, a hand-in of 20 000 recorded with
// its window left open. While the desk still runs, another desk reads the
// rows and counts the hand-in in the cashier's day, and the real program's
// "--set-user" finds the new cashier; the desk is then killed outright, and
// everything it confirmed is still there.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "directories/directory_window.h"
#include "directories/inkassa_window.h"
#include "schema/cash_desk.h"
#include "tests/directories/directory_test_fixture.h"
#include "tests/support/books_check.h"
#include "tests/support/child_test.h"
#include "tests/support/db_rows.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::Rows;
using B = ui::DbNavigator::Button;

const char* const kReportVariable = "MORVEL_OFFICE_DAY_REPORT";
constexpr int kBoundSeconds = 300;  // a bound for a hang under the sanitizers, not a measure

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The desk that is killed: it enters the day, tells the test where its
// folder is, and waits for its end.
class OfficeDesk : public directories_test::DirectoryTest {};

TEST_F(OfficeDesk, EntersTheDayThenWaits) {
    const char* report = std::getenv(kReportVariable);
    if (!report) GTEST_SKIP() << "runs only as the child of OfficeDay";
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);

    ASSERT_TRUE(clickMenu("N12"));
    auto* cities = active<directories::TfrmDirectory>();
    ASSERT_NE(cities, nullptr);
    const char* const entered[][2] = {{"Омск", "OMS"}, {"Томск", "TOF"}, {"Курган", "KRO"}, {"Тюмень", "TJM"}};
    for (const auto& city : entered) {
        ASSERT_TRUE(cities->DBNavigator->click(B::Insert));
        const int row = cities->dxDBGrid1->view()->currentIndex().row();
        typeInCell(*cities->dxDBGrid1, row, "CITYNAME", city[0]);
        typeInCell(*cities->dxDBGrid1, row, "CITYCODE", city[1]);
        typeInCell(*cities->dxDBGrid1, row, "CITYTYPE", "ВВЛ");
        cities->btnOK->click();
    }

    ASSERT_TRUE(clickMenu("N14"));
    auto* staff = active<directories::TfrmDirectory>();
    ASSERT_NE(staff, nullptr);
    ASSERT_TRUE(staff->DBNavigator->click(B::Insert));
    const int row = staff->dxDBGrid1->view()->currentIndex().row();
    typeInCell(*staff->dxDBGrid1, row, "IDPERSON", "11");
    typeInCell(*staff->dxDBGrid1, row, "PERSONNAME", "Иванова А.А.");
    staff->btnOK->click();

    ASSERT_TRUE(clickMenu("N28"));
    auto* cash = active<TfrmInkassa>();
    ASSERT_NE(cash, nullptr);
    ASSERT_TRUE(cash->DBNavigator1->click(B::Insert));
    cash->dedInkassaDate->setValue(db::DateTime::date(2010, 1, 20));
    choose(cash->ledPerson, "Иванова А.А.");
    focus(cash->dedSumma);
    typeText(cash->dedSumma, "20000");
    cash->btnOK->click();
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;

    {
        std::ofstream out(std::string(report) + ".part");
        out << fs::current_path().string();
    }
    fs::rename(std::string(report) + ".part", report);
    for (;;) ::pause();
}

// Runs `program` with `args`; its exit code, or below 0 when it did not end normally in time.
int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& moreEnvironment) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = moreEnvironment;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return testing_support::exitCodeWithin(pid, kBoundSeconds);
}

// What the cashier of person 11 handed in on 20.01.2010, as another desk's
// "За день по кассиру" reads it.
double handedIn(const std::string& database) {
    db::Connection desk({database});
    db::Transaction reading(desk, db::Isolation::SnapshotReadOnly);
    const double handed = cash_desk::cashBalance(reading, {11}, db::DateTime::date(2010, 1, 20),
                                                 db::DateTime::date(2010, 1, 21))
                              .handedIn;
    reading.commit();
    return handed;
}

TEST(OfficeDay, WhatADeskConfirmedIsThereForTheOthersAtOnceAndAfterTheDeskIsKilled) {
    testing_support::TempDir dir;
    const std::string report = dir.file("desk.txt");
    const pid_t pid = testing_support::startChildTest("OfficeDesk.EntersTheDayThenWaits",
                                                      {{kReportVariable, report}});
    ASSERT_GE(pid, 0);
    int status = 0;
    ASSERT_TRUE(testing_support::waitForChildFile(pid, report, kBoundSeconds, status))
        << "the desk ended by itself or did not enter its day in time: " << status;
    const fs::path desk = readFile(report);
    const std::string database = (desk / "Morvel.fdb").string();
    // The desk's books, checked whole before its folder goes: it started
    // from a copy of the core fixture's database.
    auto books = std::make_unique<testing_support::BooksChecked>(db::ConnectionParams{database},
                                                                 core_test::templateDatabase());
    const char* const cities = "select CITYNAME from CITY where CITYCODE in ('OMS', 'TOF', 'KRO', 'TJM') "
                               "order by CITYCODE";
    const char* const cashier = "select PERSONNAME from PERSON where IDPERSON = 11";
    const Rows citiesEntered{{"Курган"}, {"Омск"}, {"Тюмень"}, {"Томск"}};

    // Another desk, while this one still runs with the cash window open.
    EXPECT_EQ(testing_support::queryRows(database, cities), citiesEntered);
    EXPECT_EQ(testing_support::queryRows(database, cashier), (Rows{{"Иванова А.А."}}));
    EXPECT_EQ(handedIn(database), 20000.0);

    // The real program, run beside the open desk, finds the new cashier.
    const fs::path program = desk / "Morvel";
    std::error_code linkError;
    fs::create_hard_link(MV_MORVEL_PROGRAM, program, linkError);
    if (linkError) fs::copy_file(MV_MORVEL_PROGRAM, program);
    EXPECT_EQ(runProgram(program.string(), {"--set-user", "ivanova", "--person", "11", "--role", "3"},
                         {"MORVEL_USER_PASSWORD=Ivanova-Pass1", "QT_QPA_PLATFORM=offscreen"}),
              0);
    EXPECT_EQ(testing_support::queryRows(database,
                                         "select IDPERSON, IDROLE from USERS where LOGIN = 'ivanova'"),
              (Rows{{"11", "3"}}));

    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(testing_support::queryRows(database, cities), citiesEntered);
    EXPECT_EQ(testing_support::queryRows(database, cashier), (Rows{{"Иванова А.А."}}));
    EXPECT_EQ(handedIn(database), 20000.0);
    books.reset();
    fs::remove_all(desk);
}

}  // namespace
