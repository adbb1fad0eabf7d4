// Start-up: the error log, the settings file, the connection and its
// failures, the database made on first run.
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "core/app_control.h"
#include "core/program.h"
#include "core/program_files.h"
#include "core/database_component.h"
#include "core/login_stamp.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "core/mv_about.h"
#include "schema/upgrade.h"
#include "platform/log/error_log.h"
#include "tests/core/core_fixture.h"

namespace core_test {
namespace {

// The stamp has a fixed length, with the day padded by a blank: 3+1+3+1+2+1+8+1+4 characters and
// the line feed make 25. The tests rely on this, taking a log of 25 characters as "only the stamp"
// and substr(25) as "what came after it".
const std::string kStampPattern = "^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n";

class StartupTest : public CoreTest {};

TEST_F(StartupTest, GoodSettingsConnectReadEveryKindOfRuleAndLogTheStart) {
    copyDatabase();
    // The values are chosen to tell the reading rules apart: a "0", an empty value, a value with a
    // leading blank, the text *Null*, and keys left out altogether such as Fuel, ReportMA and
    // DownloadPage, which must come out as their defaults.
    writeStandardSettings(
        "Afes=1\nNoUpdate=0\nVA=\nIDFirm=7\nReportIA=1\n"
        "[Sign]\nDirector=Сидоров\n"
        "[Report]\nCarryType= 1\nReportFine=5\nKA=31\nРГП=1\nReportAP=2\nReportOP=17\n"
        "ReportDNS=0\nReport11=*Null*\n"
        "[Name]\nSoftName=Касса №1\nShortName=Морвел-Юг\nPhone=123\n"
        "[Menu]\nN75=1\nN37=0\n"
        "[Update]\nVersionPage=http://updates.example/version.txt\n");
    script({typeLogin(kAdminLogin, kAdminPassword)});
    ASSERT_TRUE(start());
    const TdmMain& dm = *dmMain;

    EXPECT_TRUE(dm.IBDatabase.connected());
    EXPECT_TRUE(dm.IBTransactionSell->active());
    EXPECT_EQ(dm.IBDatabase.Params, (std::vector<std::string>{"user_name=SYSDBA", "password=gravelpit"}))
        << "the design-time parameters, the password being a setting's default";
    EXPECT_EQ(dm.DateBegin, "01.01.2010");
    EXPECT_EQ(dm.DateEnd, "31.01.2010");
    EXPECT_TRUE(dm.Afes);
    EXPECT_FALSE(dm.Fuel) << "absent: off";
    // The field has the opposite sense of its key: NoUpdate switched off means that overwriting is
    // allowed.
    EXPECT_TRUE(dm.AllowOverwrite) << "NoUpdate reads on at \"0\"";
    EXPECT_EQ(dm.ReportVA, "") << "present and empty is not absent";
    EXPECT_EQ(dm.DefaultFirmId, 7);
    EXPECT_TRUE(dm.ReportIA);
    EXPECT_EQ(dm.Director, "Сидоров");
    EXPECT_EQ(dm.Buhgalter, "") << "text if present keeps its empty start";
    EXPECT_TRUE(dm.ReportCarryType) << "values are trimmed, as the profile reader does";
    EXPECT_TRUE(dm.ReportFine) << "on unless \"0\"";
    EXPECT_EQ(dm.ReportKA, "31");
    // ReportMA is not in the settings above, so this is its default, while ReportKA beside it
    // shows a given value taking the default's place.
    EXPECT_EQ(dm.ReportMA, "13");
    EXPECT_TRUE(dm.RGP) << "a Cyrillic key";
    EXPECT_EQ(dm.ReportAP, 2);
    EXPECT_EQ(dm.Report277, 0);
    EXPECT_EQ(dm.ReportOP, 17);
    EXPECT_TRUE(dm.ReportDNS) << "on when present, \"0\" included";
    EXPECT_EQ(dm.Report11, "1") << "\"*Null*\" counts as absent";
    EXPECT_EQ(dm.Report20, "15");
    // This is an ASSERT because the next line dereferences the optional, which must not be done
    // when it is empty.
    ASSERT_TRUE(dm.SoftName.has_value());
    EXPECT_EQ(*dm.SoftName, "Касса №1");
    EXPECT_EQ(dm.ShortName, "Морвел-Юг");
    EXPECT_EQ(dm.Phone, "123");
    EXPECT_TRUE(dm.ShowN74);
    EXPECT_FALSE(dm.HideN37);
    EXPECT_EQ(dm.UpdateVersionPage, "http://updates.example/version.txt");
    // DownloadPage is not given, so the address of the version page serves for both.
    EXPECT_EQ(dm.UpdateDownloadPage, dm.UpdateVersionPage);
    // The ordering clause has to be the last line of the statement. It is looked up by count() - 1
    // so the test does not depend on how many lines stand before it.
    EXPECT_EQ(dm.qryBSOOrder.sql().line(dm.qryBSOOrder.sql().count() - 1), "Order by SERIA, NUMBER");

    const std::string log = errorLog();
    ASSERT_EQ(log.size(), 25u) << "a clean start writes only its stamp";
    EXPECT_THAT(log, ::testing::MatchesRegex(kStampPattern));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(services.busyDepth, 0) << "the hourglass of the start is gone";
}

TEST_F(StartupTest, WithoutASettingsFileTheEmbeddedDatabaseBesideItIsMadeAndUsed) {
    // The password set here becomes that of the administrator in the new database, which is why
    // the scripted login below types the same one.
    newDatabasePassword = "First-Run1";
    script({typeLogin(kAdminLogin, "First-Run1")});
    ASSERT_TRUE(start());
    EXPECT_TRUE(std::filesystem::exists(databaseFile()));
    EXPECT_EQ(dmMain->IBDatabase.DatabaseName, databaseFile());
    // Binary mode keeps the line ends as written, so the comparison covers them too. The name is
    // stored without a folder, although DatabaseName holds the full path.
    std::ifstream written(settingsFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "[Database]\nName=Morvel.fdb\n")
        << "the settings of a first start name the database they made";
    // With no settings file there is no period, and the field holds the text that the reader
    // elsewhere takes as "absent". The lines below are likewise the defaults of keys nobody gave.
    EXPECT_EQ(dmMain->DateBegin, "*Null*");
    EXPECT_EQ(dmMain->ReportVA, "13");
    EXPECT_TRUE(dmMain->ReportFine);
    EXPECT_EQ(dmMain->ReportOP, 44);
    EXPECT_FALSE(dmMain->SoftName.has_value());
    EXPECT_TRUE(services.messages.empty()) << "a given password is not shown";
}

TEST_F(StartupTest, ADatabaseMadeOnFirstRunShowsItsPasswordOnce) {
    ::setenv("MORVEL_ADMIN_PASSWORD", "", 1);
    // The generated password is not known to the test, so it cannot log in. Cancelling ends the
    // start, by which time the box with the password has been shown.
    script({cancel()});
    EXPECT_FALSE(start());
    ::unsetenv("MORVEL_ADMIN_PASSWORD");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("пароль: "), std::string::npos);
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Information);
}

TEST_F(StartupTest, ANumberSettingThatIsNoNumberIsShownAndTheRestIsRead) {
    copyDatabase();
    // "abc" has no digits at all, while "1x" begins with one. Both are refused whole, so ReportAP
    // ends as 0 and not 1. The two keys after them show that reading goes on.
    writeStandardSettings("[Report]\nReportSU=abc\nReportAP=1x\nReport11=9\n[Name]\nShortName=Юг\n");
    script({typeLogin(kAdminLogin, kAdminPassword)});
    ASSERT_TRUE(start());
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_NE(services.messages[0].text.find("ReportSU"), std::string::npos);
    EXPECT_NE(services.messages[1].text.find("ReportAP"), std::string::npos);
    EXPECT_EQ(dmMain->ReportSU, 0);
    EXPECT_EQ(dmMain->ReportAP, 0);
    // A missing number takes its default of 44 without a message. Just the two keys with bad text
    // are reported, in the order they stand in the file.
    EXPECT_EQ(dmMain->ReportOP, 44);
    EXPECT_EQ(dmMain->Report11, "9");
    EXPECT_EQ(dmMain->ShortName, "Юг");
    EXPECT_EQ(services.busyDepth, 0);
    // The blank stock's statement is completed even after bad numbers, so a refused value does not
    // cut short the rest of the preparation.
    EXPECT_EQ(dmMain->qryBSOOrder.sql().line(dmMain->qryBSOOrder.sql().count() - 1),
              "Order by SERIA, NUMBER");
}

TEST_F(StartupTest, ASettingsFileThatCannotBeReadEndsTheProgramWithTheReason) {
    copyDatabase();
    writeSettings("[Date]\nDateBegin=01.01.2010\x98\n");  // 0x98 is no Windows-1251 letter
    script({});
    EXPECT_FALSE(start());
    EXPECT_EQ(dialogsShown(), 0) << "no login without a start";
    // A start that fails ends with code 1, where the ordinary exit of the main window ends with 0.
    EXPECT_EQ(core::terminationCode(), 1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, "Ошибка");
    // rfind with position 0 can match only at the very beginning, so a result of 0 means "starts
    // with". The same form is used for the other log lines in these tests.
    EXPECT_EQ(services.messages[0].text.rfind("- сбой чтения файла настроек ", 0), 0u);
    EXPECT_NE(errorLog().find(services.messages[0].text), std::string::npos);
}

TEST_F(StartupTest, AFailedConnectionLogsOneLineShowsItAndEndsWithoutLogin) {
    // The folder "missing" is never created, so the database can be neither opened nor made there.
    writeSettings("[Database]\nName=" + m_dir.file("missing/nothing.fdb") + "\n");
    script({});
    EXPECT_FALSE(start());
    EXPECT_EQ(dialogsShown(), 0);
    EXPECT_TRUE(core::terminationRequested());
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("missing/nothing.fdb")))
        << "a named file is made, but not in a folder that is not there";

    const std::string log = errorLog();
    const std::string line = log.substr(25);
    EXPECT_EQ(line.rfind("- сбой открытия базы данных ", 0), 0u);
    // The compared text is the line as it would be with an empty reason, the two blanks being the
    // one before the reason and the one before the line end. A longer line must therefore carry a
    // reason.
    EXPECT_GT(line.size(), std::string("- сбой открытия базы данных  \n\r").size())
        << "the server's reason follows";
    EXPECT_EQ(line.substr(line.size() - 3), " \n\r");
    EXPECT_EQ(line.find(" \n\r"), line.size() - 3) << "exactly one line";
    ASSERT_EQ(services.messages.size(), 1u);
    // The box shows the very line that was logged, its line end included, so the two can be
    // compared without trimming.
    EXPECT_EQ(services.messages[0].text, line);
    EXPECT_EQ(services.messages[0].caption, "Ошибка");
    EXPECT_EQ(services.messages[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(services.messages[0].icon, ui::Icon::None);
    EXPECT_EQ(services.busyDepth, 0);
}

// Only a database the settings name is ever made: a settings file that lost
// its key, or cannot be read, must not open a fresh database beside the
// program while the office's own one is elsewhere.
struct SettingsCase {
    const char* what;
    std::optional<std::string> settings;  // nothing: no settings file at all
    bool databaseThere = false;           // Morvel.fdb is beside the settings file
    bool elsewhere = false;               // the current folder is another one
    // The defaults are those of a start that succeeds, so a row that expects success leaves out
    // the last two fields. A row with starts = false has to give the failure text as well.
    bool starts = true;
    std::string failure;                  // the start of the line logged and shown
};

// Joining the fixture with the parameter interface gives each row a fresh folder and services from
// the one and GetParam() from the other.
class FirstStartTest : public StartupTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(FirstStartTest, TheEmbeddedDatabaseIsMadeOnlyWhereTheSettingsNameIt) {
    const SettingsCase& c = GetParam();
    if (c.settings) writeSettings(*c.settings);
    if (c.databaseThere) copyDatabase();
    newDatabasePassword = "First-Run1";
    // The other folder is made for every row, also for those that stay where they are, so the
    // later check that it holds no database always looks into a folder that exists.
    std::filesystem::create_directory(m_dir.path() / "elsewhere");
    // The optional lets the current folder change in some rows only. Its destructor puts the old
    // folder back however the test is left, including by the early return below.
    std::optional<testing_support::ScopedCurrentDir> cwd;
    if (c.elsewhere) cwd.emplace(m_dir.path() / "elsewhere");
    // A copied database has the fixture's administrator password, a new one the password set
    // above. A start that must fail gets an empty script, because it may not reach any dialog.
    if (c.starts) script({typeLogin(kAdminLogin, c.databaseThere ? kAdminPassword : "First-Run1")});
    else script({});

    EXPECT_EQ(start(), c.starts);
    // The file is there exactly when the start succeeds. In the rows that fail none was copied
    // beforehand, so finding one would mean the program had made it.
    EXPECT_EQ(std::filesystem::exists(databaseFile()), c.starts);
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("elsewhere/Morvel.fdb")));
    if (c.starts) {
        EXPECT_EQ(dmMain->IBDatabase.DatabaseName, databaseFile());
        EXPECT_TRUE(services.messages.empty());
        return;
    }
    EXPECT_EQ(dialogsShown(), 0);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, "Ошибка");
    EXPECT_EQ(services.messages[0].text.rfind(c.failure, 0), 0u) << services.messages[0].text;
    EXPECT_NE(errorLog().find(services.messages[0].text), std::string::npos);
}

// The last row names a database and still makes none, because the bad byte stops the reading
// first. Its failure is that of the settings file, not of the database. The suite names its cases
// by number, since test names may hold neither the blanks nor the commas of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Settings, FirstStartTest,
    ::testing::Values(
        SettingsCase{"no settings file: a new one names the new database", std::nullopt},
        SettingsCase{"a plain name lies beside the settings, not in the current folder",
                     "[Database]\nName=Morvel.fdb\n", false, true},
        SettingsCase{"without the key the file beside the settings is opened", "[Date]\nDateBegin=01.01.2010\n",
                     true},
        SettingsCase{"a file that lost the key makes no database", "[Date]\nDateBegin=01.01.2010\n", false,
                     false, false, "- сбой открытия базы данных "},
        SettingsCase{"an emptied file makes no database", "", false, false, false, "- сбой открытия базы данных "},
        SettingsCase{"an empty name makes no database", "[Database]\nName=\n", false, false, false,
                     "- сбой открытия базы данных "},
        SettingsCase{"an unreadable file makes no database", "[Database]\nName=Morvel.fdb\x98\n", false, false,
                     false, "- сбой чтения файла настроек "}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(StartupTest, ASecondCopyInTheSameFolderIsToldThatItCannotLog) {
    copyDatabase();
    writeStandardSettings();
    // The object lives to the end of the test and keeps the log open all that time, so the start
    // below meets a log in use.
    mvlog::ErrorLog first;  // the log of a copy already running here
    ASSERT_EQ(first.open("Error.log"), mvlog::ErrorLog::OpenResult::Opened);
    script({typeLogin(kAdminLogin, kAdminPassword)});
    ASSERT_TRUE(start()) << "the program works on without its log";
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("другая копия программы"), std::string::npos);
    // The stamp counted here was written by the open() above. The started program added neither a
    // stamp nor a line.
    EXPECT_EQ(errorLog().size(), 25u) << "only the first copy's stamp";
}

TEST_F(StartupTest, LoginPromptAsksForTheDatabaseUserBeforeConnecting) {
    copyDatabase();
    writeStandardSettings("LoginPrompt=1\nParams=user_name=CLERK\n");
    // The dialogs are answered in this order: first the database's user, then the program's own.
    // The arbitrary password does not stop the start, so this connection does not depend on it.
    script({typeLogin("SYSDBA", "whatever"), typeLogin(kAdminLogin, kAdminPassword)});
    ASSERT_TRUE(start());
    EXPECT_EQ(dialogsShown(), 2) << "the database's login, then the program's";
    // The user typed in the prompt wins over the CLERK of the settings. Params below still holds
    // CLERK, so the answer goes to the connection and is not written back to the list.
    EXPECT_EQ(dmMain->IBDatabase.connection().params().user, "SYSDBA");
    EXPECT_EQ(dmMain->IBDatabase.Params, std::vector<std::string>{"user_name=CLERK"})
        << "Params replaces the whole list";
}

TEST_F(StartupTest, CancellingTheDatabaseLoginIsAFailedConnection) {
    copyDatabase();
    writeStandardSettings("LoginPrompt=1\n");
    script({cancel()});
    EXPECT_FALSE(start());
    ASSERT_EQ(services.messages.size(), 1u);
    // The wording begins like that of any failed connection, and only the reason differs, so the
    // user and the log see a cancelled login as one more failure to open.
    EXPECT_EQ(services.messages[0].text,
              "- сбой открытия базы данных вход в базу данных отменен \n\r");
}

TEST(DatabaseParams, LinesOfTheSettingsBecomeConnectionParameters) {
    // The second line tests two rules at once: names match in any case, and blanks around the name
    // and the value are dropped. The empty last line is skipped.
    const db::ConnectionParams params = db::parseConnectionParams(
        "srv:/data/m.fdb", {"user_name=CLERK", " PASSWORD = s3cret ", "sql_role_name=KASSA",
                            "lc_ctype=WIN1251", ""});
    EXPECT_EQ(params.database, "srv:/data/m.fdb");
    EXPECT_EQ(params.user, "CLERK");
    EXPECT_EQ(params.password, "s3cret");
    EXPECT_EQ(params.role, "KASSA");
    // With no lines at all the user is still filled in, so a caller need not give one.
    EXPECT_EQ(db::parseConnectionParams("x", {}).user, "SYSDBA");
    // "user" is not accepted as a short form of user_name, and a line without an equals sign is
    // refused too. A mistyped setting thus stops with an error instead of being ignored.
    EXPECT_THROW(db::parseConnectionParams("x", {"user=CLERK"}), db::Error);
    EXPECT_THROW(db::parseConnectionParams("x", {"CLERK"}), db::Error);
}

TEST(SettingsFile, IsTheProgramsPathWithIni) {
    // A path without an extension gets .ini added. In the next line .exe is replaced, so the
    // result is Morvel.ini and not Morvel.exe.ini.
    EXPECT_EQ(core::settingsFileFor("/opt/office/bin/Morvel"), "/opt/office/bin/Morvel.ini");
    EXPECT_EQ(core::settingsFileFor("/opt/office/Morvel.exe"), "/opt/office/Morvel.ini");
}

// What the splash shows as each line of the program's message line comes.
class SplashWatch : public ui::StatusService {
public:
    // Only the status service is exchanged, and the other services of the copy stay those of the
    // fixture. The watch must be made before start(), or the first lines pass unseen.
    SplashWatch() : m_installed(ui::services()) {
        ui::Services watched = m_installed;
        watched.status = this;
        ui::installServices(watched);
    }
    // The fixture's services are put back here. The watch has to live in a scope inside the test,
    // or the program would keep calling an object that is gone.
    ~SplashWatch() override { ui::installServices(m_installed); }

    void showStatus(const std::string& text) override {
        // The line is passed on before the splash is read, so the entry holds what the splash
        // shows after the line and not before it.
        m_installed.status->showStatus(text);
        // The start makes and removes the splash itself, so it is searched for afresh at each
        // line. With no visible splash nothing is recorded, and a hidden status label is recorded
        // as an empty text, which the test below expects as the last entry.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* splash = qobject_cast<TfrmAboutBox*>(widget); splash && splash->isVisible())
                shown.push_back(splash->StartStatus->isVisible() ? splash->StartStatus->text().toStdString()
                                                                 : "");
    }

    std::vector<std::string> shown;

private:
    ui::Services m_installed;
};

// A database made before the amounts kept as given (and before versions
// were recorded) gains their table at the start, before anything is
// written, the splash saying what it adds while it does; the log says so
// once: the next start finds the version recorded and writes nothing but
// its stamp.
TEST_F(StartupTest, ADatabaseOfAnEarlierVersionGainsWhatItLacksAtTheFirstStartOnly) {
    copyDatabase();
    // Dropping both tables turns the copy into an earlier database: one that lacks a table and has
    // no record of its version.
    exec("drop table GIVENAMOUNT");
    exec("drop table SCHEMAVERSION");
    writeStandardSettings();
    // The comparison below is with the whole text, so the order counts: the tables come first and
    // the version last. The version number is taken from the program's constant, so the test
    // survives a new one.
    const std::string added =
        "+ База данных дополнена: таблица GIVENAMOUNT добавлена \n\r"
        "+ База данных дополнена: таблица SCHEMAVERSION добавлена \n\r"
        "+ База данных дополнена: версия устройства базы " +
        std::to_string(mvschema::kSchemaVersion) + " записана \n\r";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("start " + std::to_string(run));
        // The log is carried on from start to start. Its length before each run marks where that
        // run's own stamp begins.
        const std::size_t logBefore = errorLog().size();
        script({typeLogin(kAdminLogin, kAdminPassword)});
        SplashWatch splash;
        ASSERT_TRUE(start());
        EXPECT_TRUE(services.messages.empty());
        const std::string log = errorLog().substr(logBefore);
        // substr throws when the position lies past the end. Taking the smaller of 25 and the size
        // turns a log that is too short into a failed comparison with a readable message.
        EXPECT_EQ(log.substr(std::min<std::size_t>(25, log.size())), run == 1 ? added : "") << log;
        if (run == 1) {
            EXPECT_THAT(splash.shown, ::testing::Contains("Дополнение базы данных: таблица GIVENAMOUNT"));
            ASSERT_FALSE(splash.shown.empty());
            EXPECT_EQ(splash.shown.back(), "") << "the status line is left empty";
        } else {
            EXPECT_EQ(splash.shown, std::vector<std::string>{}) << "nothing to do, nothing said";
        }
        stop();
    }
    // The table is there again and holds no rows: the upgrade adds the structure and does not fill
    // in amounts for sales already stored.
    EXPECT_EQ(query("select count(*) from GIVENAMOUNT"), (Rows{{"0"}}));
}

// A login that may not change the schema (not the database's owner) is told
// once, in the program's words, what the database lacks and who can add it;
// the log has the server's words. The start goes on to the login. Later
// starts of that desk tell nothing more until there is something else to
// tell; once the owner has brought the database up to date nothing is told.
TEST_F(StartupTest, ALoginThatMayNotChangeTheSchemaIsToldOnceWhatTheDatabaseLacks) {
    copyDatabase();
    exec("drop table GIVENAMOUNT");
    exec("drop table SCHEMAVERSION");
    // The connection is made as KASSA, who does not own the database, so the attempts to add the
    // tables are refused by the server.
    writeStandardSettings("Params=user_name=KASSA\n");
    script({cancel()});
    start();
    EXPECT_EQ(dialogsShown(), 1) << "the start went on to the login";
    ASSERT_EQ(services.messages.size(), 1u);
    const ui::RecordingServices::Message& told = services.messages[0];
    EXPECT_EQ(told.icon, ui::Icon::Warning);
    EXPECT_THAT(told.text, ::testing::HasSubstr("создана прежней версией программы"));
    EXPECT_THAT(told.text, ::testing::HasSubstr("\nтаблица GIVENAMOUNT\nтаблица SCHEMAVERSION\n"));
    EXPECT_THAT(told.text, ::testing::HasSubstr("У пользователя KASSA нет прав"));
    EXPECT_THAT(told.text, ::testing::HasSubstr("SYSDBA"));
    // The pattern looks for two Latin words in a row, the second in small letters, as in an
    // English sentence. Names such as GIVENAMOUNT or SYSDBA stand alone among Russian words or
    // before a line break and do not match.
    EXPECT_THAT(told.text, ::testing::Not(::testing::ContainsRegex("[A-Za-z]{3,} [a-z]{3,}")))
        << "no English of the server's";
    EXPECT_THAT(errorLog(), ::testing::HasSubstr("- сбой дополнения базы данных таблица GIVENAMOUNT: "));
    // The system table is asked whether the relation exists at all, since a count on GIVENAMOUNT
    // itself would fail with an error.
    EXPECT_EQ(query("select count(*) from rdb$relations where rdb$relation_name = 'GIVENAMOUNT'"), (Rows{{"0"}}));
    stop();

    const std::size_t logBefore = errorLog().size();
    services.messages.clear();
    script({cancel()});
    start();
    // The same login meets the same lacking tables again, so the silence comes from the earlier
    // telling being remembered and not from a database put right.
    EXPECT_EQ(services.messages.size(), 0u) << "told once";
    EXPECT_EQ(errorLog().size() - logBefore, 25u) << "the log has its stamp alone";
    stop();

    // The owner's start brings it up to date: the desk's next start reads
    // the version recorded (the table is every login's to read) and has
    // nothing to tell.
    writeStandardSettings();
    script({cancel()});
    start();
    stop();
    writeStandardSettings("Params=user_name=KASSA\n");
    services.messages.clear();
    script({cancel()});
    start();
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_EQ(services.messages.size(), 0u) << services.messages.front().text;
    EXPECT_EQ(query("select count(*) from GIVENAMOUNT"), (Rows{{"0"}}));
}

// A desk of the earlier version writes in the sales through the whole wait
// of the start's upgrade: the index on the sales is given up, the rest is
// added, and the box says so in the program's words, the server's own only
// after «Ответ сервера:». Nothing is lost: the desk's sale is stored, and
// the next start, the desk gone, adds the index and tells nothing.
TEST_F(StartupTest, AChangeOtherDesksHoldThroughTheWaitIsGivenUpInTheProgramsWords) {
    copyDatabase();
    // The index is what the start will fail to add. Without the version table the program takes
    // the database for an earlier one and looks for what it lacks.
    exec("drop index IX_SELL_IDPAYTYPE_SELLDATE");
    exec("drop table SCHEMAVERSION");
    writeStandardSettings();
    // One attempt keeps the test short. It has to be set before start(), which is where the
    // waiting happens.
    upgradeAttempts = 1;
    // This connection plays the other desk. Its insert is carried out but not committed, so its
    // transaction holds the sales table through the whole start, and an index on that table cannot
    // be made meanwhile.
    db::Connection desk({databaseFile()});
    db::Transaction work(desk, db::Isolation::ReadCommitted);
    work.start();
    // The statement is held in an optional so that it can be released before its transaction is
    // committed and the connection closed further down.
    std::optional<db::Statement> sale(std::in_place, work,
                                      "insert into SELL (IDSELL, SELLDATE) values (9001, '01.01.2010')");
    sale->execute();

    script({cancel()});
    start();
    ASSERT_EQ(services.messages.size(), 1u);
    const std::string& told = services.messages[0].text;
    // The marker divides the box in two. The part before it must have no English, the part after
    // it must have some, so the server's words are shown but kept apart.
    const std::size_t serverAt = told.find("\n\nОтвет сервера: ");
    ASSERT_NE(serverAt, std::string::npos) << told;
    const std::string words = told.substr(0, serverAt);
    EXPECT_THAT(words, ::testing::HasSubstr("создана прежней версией программы"));
    EXPECT_THAT(words, ::testing::HasSubstr(
                           "\nиндекс IX_SELL_IDPAYTYPE_SELLDATE: с базой все это время работали другие "
                           "рабочие места\n"));
    EXPECT_THAT(words, ::testing::HasSubstr("когда другие рабочие места не работают с базой"));
    EXPECT_THAT(words, ::testing::Not(::testing::ContainsRegex("[A-Za-z]{3,} [a-z]{3,}")))
        << "no English of the server's";
    EXPECT_THAT(told.substr(serverAt), ::testing::ContainsRegex("[A-Za-z]{3,} [a-z]{3,}"));
    EXPECT_THAT(errorLog(),
                ::testing::HasSubstr("- сбой дополнения базы данных индекс IX_SELL_IDPAYTYPE_SELLDATE: "));
    stop();
    // The order matters: the statement goes first, then the transaction it ran in is committed,
    // then the connection is closed. After this nothing holds the sales table, and the next start
    // can build the index.
    sale.reset();
    work.commit();
    desk.close();

    services.messages.clear();
    const std::size_t logBefore = errorLog().size();
    script({cancel()});
    start();
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    // Looking only past logBefore makes sure the line about the added index comes from this start.
    // The one before logged a failure for the same index.
    EXPECT_THAT(errorLog().substr(logBefore),
                ::testing::HasSubstr("+ База данных дополнена: индекс IX_SELL_IDPAYTYPE_SELLDATE добавлен"));
    stop();
    // The desk's sale is still there after both starts, so neither the refused index nor the later
    // one cost it its row.
    EXPECT_EQ(query("select count(*) from SELL where IDSELL = 9001"), (Rows{{"1"}}));
}

// An older program on a database a newer version brought up to date changes
// nothing of it and says so truly, once; a view the newer version rewrote
// keeps its ninth column.
TEST_F(StartupTest, AnOlderProgramOnANewerDatabaseChangesNothingAndSaysSoOnce) {
    copyDatabase();
    // The view gets IDSELL as its ninth column. A program that put its own definition of the view
    // back would drop that column, and the last check counts the columns.
    exec("create or alter view VFINE (BSOFINE, SELLDATE, FINE, COMMISION, PERSENT, TAXRUFINE, PAYTYPEFINE, "
         "BACKPAYFINE, IDSELL) as select s.IDBSOFINE, s.SELLDATE, s.PRICE, s.COMMISION, s.PERSENT, s.TAXRU, "
         "s.IDPAYTYPE, s.BACKPAY, s.IDSELL from SELL s where s.IDOPERATIONTYPE = 4");
    // A version one above the program's own is what marks the database as newer. Adding to the
    // constant keeps this true whatever its value.
    exec("insert into SCHEMAVERSION (VERSION) values (" + std::to_string(mvschema::kSchemaVersion + 1) + ")");
    writeStandardSettings();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("start " + std::to_string(run));
        services.messages.clear();
        const std::size_t logBefore = errorLog().size();
        script({typeLogin(kAdminLogin, kAdminPassword)});
        ASSERT_TRUE(start());
        const std::string log = errorLog().substr(logBefore);
        if (run == 1) {
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_THAT(services.messages[0].text, ::testing::HasSubstr("более новая версия программы"));
            // The text for an earlier database would be wrong here, since it asks for an upgrade.
            // The check makes sure the two cases are not mixed up.
            EXPECT_THAT(services.messages[0].text, ::testing::Not(::testing::HasSubstr("прежней")));
            EXPECT_EQ(services.messages[0].icon, ui::Icon::Information);
            EXPECT_THAT(log, ::testing::HasSubstr("программа ее не меняет"));
        } else {
            EXPECT_TRUE(services.messages.empty());
            EXPECT_EQ(log.size(), 25u) << log;
        }
        stop();
    }
    // The system table has one row for each column of a relation, so the count is the number of
    // columns the view still has.
    EXPECT_EQ(query("select count(*) from rdb$relation_fields where rdb$relation_name = 'VFINE'"), (Rows{{"9"}}));
}

// A line an office added to a trigger of a database made by an earlier
// version stays, and the log names the trigger once.
TEST_F(StartupTest, ATriggerAnOfficeChangedStaysAndIsNamedOnceInTheLog) {
    copyDatabase();
    // Without the recorded version the start goes through the whole upgrade and so compares the
    // triggers as well. With it the changed trigger would not be looked at.
    exec("drop table SCHEMAVERSION");
    exec("create or alter trigger SELL_PERIOD_LOCK for SELL active before update position 0 as "
         "begin new.DATE_CHANGE = 'now'; end");
    writeStandardSettings();
    const std::string named = "+ Дополнение базы данных: триггер SELL_PERIOD_LOCK оставлен как есть: его "
                              "изменили в офисе или более новая версия программы \n\r";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("start " + std::to_string(run));
        const std::size_t logBefore = errorLog().size();
        script({typeLogin(kAdminLogin, kAdminPassword)});
        ASSERT_TRUE(start());
        EXPECT_TRUE(services.messages.empty());
        const std::string log = errorLog().substr(logBefore);
        // The two sides are equal only if the line is found in the first run and missing from the
        // second, so one check covers both starts.
        EXPECT_EQ(log.find(named) != std::string::npos, run == 1) << log;
        stop();
    }
    // The source is read from the system table to see that the office's own line is still in the
    // trigger, and not merely that the log says so.
    EXPECT_THAT(query("select rdb$trigger_source from rdb$triggers where rdb$trigger_name = 'SELL_PERIOD_LOCK'")
                    .front()
                    .front(),
                ::testing::HasSubstr("new.DATE_CHANGE = 'now'"));
}

TEST_F(StartupTest, APasswordSettingReplacesTheBuiltInOne) {
    copyDatabase();
    writeStandardSettings("Password=Office-Secret\n");
    script({typeLogin(kAdminLogin, kAdminPassword)});
    ASSERT_TRUE(start());
    // The password takes the place of the built-in entry in the list. Were it added instead, the
    // list would have three lines.
    EXPECT_EQ(dmMain->IBDatabase.Params,
              (std::vector<std::string>{"user_name=SYSDBA", "password=Office-Secret"}));
}

// The process, while it lives, has the rights of an office's user with no
// name on this machine (root plays him, and is root again after).
class AsOfficeUser {
public:
    static constexpr uid_t kUser = 64021;
    static constexpr gid_t kGroup = 64021;
    // Called with a size of 0, getgroups only returns the number of groups. The vector gets that
    // size here and is filled by the second call.
    AsOfficeUser() : m_groups(static_cast<size_t>(::getgroups(0, nullptr))) {
        ::getgroups(static_cast<int>(m_groups.size()), m_groups.data());
        const gid_t own = kGroup;
        // The user id has to change last. Once the effective user is no longer root, the process
        // may not change its groups any more.
        EXPECT_EQ(::setgroups(1, &own), 0);
        EXPECT_EQ(::setegid(kGroup), 0);
        EXPECT_EQ(::seteuid(kUser), 0);
    }
    ~AsOfficeUser() {
        // The way back runs in the opposite order: root's rights come first, as the other two
        // calls need them. It works because only the effective ids were changed and the real user
        // is still root.
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
        EXPECT_EQ(::setgroups(m_groups.size(), m_groups.data()), 0);
    }
    // A copy would restore the rights a second time, at a moment when another object may be
    // counting on the office user's.
    AsOfficeUser(const AsOfficeUser&) = delete;
    AsOfficeUser& operator=(const AsOfficeUser&) = delete;

private:
    std::vector<gid_t> m_groups;
};

// A first start as root leaves the program's files root's, and its folder
// too when root made the folder: the user's program names the administrator's
// command, and once it is run the user's program writes its settings and log
// and makes Reports, where every report goes. A folder of root that holds
// none of the program's files is no one's to hand over.
TEST(ProgramFiles, WhatARunAsRootLeftIsHandedBackWithTheProgramsFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "playing root and an office's user needs root (as CI runs)";
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    // The case folders lie inside this one, so the office's user must be allowed to read it and
    // pass through it. He still may not write in it.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    // The user has no name on the machine, so the command is expected with numbers: 64021:64021.
    const std::string owner = std::to_string(AsOfficeUser::kUser) + ":" +
                              std::to_string(AsOfficeUser::kGroup);
    enum class Whose { Roots, Users, None };  // None: not there
    struct Case {
        const char* name;
        Whose folder, files, reports;
        const char* command;  // "F" stands for the folder
    };
    // The folder itself is handed over without -R, and only when root owns it and the program's
    // files are there. The files and Reports follow with -R. Where nothing needs handing over the
    // command is empty.
    const Case cases[] = {
        {"root made the folder, no report yet", Whose::Roots, Whose::Roots, Whose::None,
         "sudo chown OWNER F && sudo chown -R OWNER F/Morvel.ini F/Error.log"},
        {"root made the folder and a report", Whose::Roots, Whose::Roots, Whose::Roots,
         "sudo chown OWNER F && sudo chown -R OWNER F/Morvel.ini F/Error.log F/Reports"},
        {"the folder is the user's", Whose::Users, Whose::Roots, Whose::Roots,
         "sudo chown -R OWNER F/Morvel.ini F/Error.log F/Reports"},
        {"nothing of root's", Whose::Users, Whose::Users, Whose::Users, ""},
        {"a folder of root's without the program's files", Whose::Roots, Whose::None, Whose::None, ""},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir.path() / std::to_string(++row);
        fs::create_directory(folder);
        // The mode is set outright because create_directory leaves it to the process's umask.
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        // For the case folder, which exists already, create_directory does nothing and reports no
        // error, so the call only changes its owner where the row asks for it.
        const auto make = [&](const fs::path& path, Whose whose, bool isFolder) {
            if (whose == Whose::None) return;
            if (isFolder) fs::create_directory(path);
            else std::ofstream(path) << "";
            if (whose == Whose::Users) {
                ASSERT_EQ(::chown(path.c_str(), AsOfficeUser::kUser, AsOfficeUser::kGroup), 0);
            }
        };
        make(folder, c.folder, true);
        make(folder / "Morvel.ini", c.files, false);
        make(folder / "Error.log", c.files, false);
        make(folder / "Reports", c.reports, true);

        std::string command;
        {
            // The braces end the office user's rights right after the question is asked. The
            // command further down has to run as root again.
            AsOfficeUser user;
            command = core::programFilesHandBack(folder, folder / "Morvel.ini", "Error.log");
        }
        std::string expected = c.command;
        // The search goes on after the inserted text, so a letter F inside the folder's path is
        // not replaced in its turn. OWNER is put in first, and its digits hold no F.
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"OWNER", owner},
                                          {"F", folder.string()}})
            for (size_t at = 0; (at = expected.find(mark, at)) != std::string::npos; at += value.size())
                expected.replace(at, mark.size(), value);
        EXPECT_EQ(command, expected);
        if (command.empty()) continue;
        // The test already runs as root, so "sudo " is cut out and the command works where sudo is
        // not installed.
        std::string asAdministrator = command;
        for (size_t at; (at = asAdministrator.find("sudo ")) != std::string::npos;)
            asAdministrator.erase(at, 5);
        ASSERT_EQ(std::system(asAdministrator.c_str()), 0) << asAdministrator;

        // From here the office's user tries what his program would do. The files are opened for
        // appending, so a success means they may be written and their contents are kept.
        AsOfficeUser user;
        EXPECT_TRUE(std::ofstream(folder / "Morvel.ini", std::ios::app).good());
        EXPECT_TRUE(std::ofstream(folder / "Error.log", std::ios::app).good());
        std::error_code ec;
        // A Reports folder that is already there is no error for this call, so the same line
        // serves the rows with and without one. The file written after it shows that the folder
        // can be used.
        fs::create_directory(folder / "Reports", ec);
        EXPECT_FALSE(ec) << ec.message();
        EXPECT_TRUE(std::ofstream(folder / "Reports" / "report.xlsx").good());
    }
}

// Root started in an office user's folder, on his database, is refused
// before anything is written there: no Error.log or settings file of root's
// meets the user's next start with a second refusal.
TEST_F(StartupTest, RootRefusedTheUsersDatabaseWritesNothingInHisFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "playing root and an office's user needs root (as CI runs)";
    namespace fs = std::filesystem;
    const auto give = [](const fs::path& path) {
        ASSERT_EQ(::chown(path.c_str(), AsOfficeUser::kUser, AsOfficeUser::kGroup), 0) << path;
    };
    give(m_dir.path());
    copyDatabase();
    // Given to the office's user, the copy is no more root's to open than
    // the program's: its books are checked as copied, and the test sees
    // that nothing is written.
    endBooksCheck();
    give(databaseFile());
    for (const bool withSettings : {true, false}) {
        SCOPED_TRACE(withSettings ? "the settings name the database" : "a first start, no settings");
        // Each row begins without a settings file, so the second is a true first start even though
        // the first has left one behind.
        fs::remove(settingsFile());
        if (withSettings) {
            writeStandardSettings();
            give(settingsFile());
        }
        services.messages.clear();
        EXPECT_FALSE(start());
        stop();
        ASSERT_FALSE(services.messages.empty());
        // The message has to tell how to start the program as the owner of the database, not
        // merely that the start was refused.
        EXPECT_NE(services.messages[0].text.find("sudo -u"), std::string::npos)
            << services.messages[0].text;
        EXPECT_FALSE(fs::exists(m_dir.path() / "Error.log")) << errorLog();
        // The settings file is there only when the test itself wrote it. The refused start has
        // neither removed it nor made one of its own.
        EXPECT_EQ(fs::exists(settingsFile()), withSettings);
    }
}

TEST(LoginStampText, DayMonthYearHourMinuteWithoutLeadingZeros) {
    std::tm tm{};
    tm.tm_year = 2010 - 1900;
    // Months count from 0 here, so 2 is March and appears as 3 in the text. The year counts from
    // 1900 in the same way.
    tm.tm_mon = 2;
    tm.tm_mday = 9;
    tm.tm_hour = 8;
    tm.tm_min = 5;
    tm.tm_sec = 41;
    // A negative value lets mktime find out whether summer time applies, so the hour stays 8 in
    // whatever zone the test runs.
    tm.tm_isdst = -1;
    const core::LoginStamp stamp = core::loginStamp(std::mktime(&tm));
    // The day, month, hour and minute are written without padding, so five past eight is 8:5. The
    // 41 seconds given above appear in neither the text nor the time, which therefore agree to the
    // minute.
    EXPECT_EQ(stamp.text, "9.3.2010 8:5");
    EXPECT_EQ(stamp.time, (db::DateTime{2010, 3, 9, 8, 5}));
}

}  // namespace
}  // namespace core_test
