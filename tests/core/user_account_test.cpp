// Logins made from the command line (Morvel --set-user), and what the
// shipped menu rights show a cashier who logs in with one.
#include <gtest/gtest.h>

#include <QToolButton>
#include <sstream>
#include <tuple>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "core/user_account.h"
#include "schema/password_hash.h"
#include "tests/core/core_fixture.h"

namespace core_test {
namespace {

// What one run of the command left behind. The two streams are kept apart so that a test can tell
// which of them carried the message.
struct CommandRun {
    int code = -1;
    std::string out;
    std::string err;
    bool passwordAsked = false;
};

// Runs core::setUserCommand inside the test process against a private copy of the database, then
// reads the USERS table back. The copy is made in the constructor, so each test starts from the
// same rows.
class UserAccountTest : public CoreTest {
protected:
    UserAccountTest() { copyDatabase(); }

    // The command on the copy, the password given as the terminal would give it.
    CommandRun setUser(const std::vector<std::string>& arguments,
                       std::optional<std::string> password = "New-Pass1") {
        CommandRun run;
        core::UserCommandInput input;
        // The command gets a way to connect, not an open connection, so it opens its own one on
        // the copied file.
        input.connect = [this] { return std::make_unique<db::Connection>(db::ConnectionParams{databaseFile()}); };
        // Notes that the password was asked for, then hands over the prepared one; nullopt stands
        // for none given, which differs from an empty string. It writes into the local run, so it
        // may be called only while setUser is still running.
        input.password = [&run, password] {
            run.passwordAsked = true;
            return password;
        };
        std::ostringstream out, err;
        run.code = core::setUserCommand(arguments, input, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    // Leaves out the password column, so comparing two results does not reveal a changed password;
    // hashOf is there for that. The order by key makes the comparison independent of how the rows
    // are stored.
    Rows users() { return query("select IDUSERS, LOGIN, IDPERSON, IDROLE from USERS order by IDUSERS"); }
    // Throws when the login has no row, which ends the test with an error instead of comparing an
    // empty value.
    std::string hashOf(const std::string& login) {
        return query("select PASSWORD1 from USERS where LOGIN = '" + login + "'").at(0).at(0);
    }
};

TEST_F(UserAccountTest, AddsAUserOrSetsAPasswordAndRefusesWhatTheDatabaseLacks) {
    // Each case gives the arguments and password, then the expected code, message and whether the
    // password was asked for. The message may be a part of the real text, as it is searched for
    // and not compared whole. The login of 32 characters is one over the limit of 31.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::optional<std::string> password;
        int code;
        const char* says;   // on the output when done, else on the errors
        bool passwordAsked;
    } cases[] = {
        {"a new cashier", {"ivanova", "--person", "101", "--role", "3"}, "New-Pass1", core::ucDone,
         "Добавлен пользователь ivanova.", true},
        {"a new administrator needs no person", {"chief", "--role", "1"}, "New-Pass1", core::ucDone,
         "Добавлен пользователь chief.", true},
        {"a new password", {kCashierLogin}, "New-Pass1", core::ucDone,
         "Изменен пароль пользователя kassa.", true},
        {"an unknown person", {"petrova", "--role", "3", "--person", "999"}, "New-Pass1", core::ucRefused,
         "Нет сотрудника с номером 999.", false},
        {"an unknown role", {"petrova", "--person", "101", "--role", "9"}, "New-Pass1", core::ucRefused,
         "Нет роли с номером 9. Роли базы: 1 Администратор, 2 Бухгалтер, 3 Кассир.", false},
        {"a new login without a role", {"petrova", "--person", "101"}, "New-Pass1", core::ucRefused,
         "для нового пользователя укажите --role", false},
        {"a cashier without a person", {"petrova", "--role", "3"}, "New-Pass1", core::ucRefused,
         "Кассиру нужен сотрудник: укажите --person.", false},
        {"no password", {"petrova", "--person", "101", "--role", "3"}, std::nullopt, core::ucRefused,
         "Пароль не задан: укажите его в переменной MORVEL_USER_PASSWORD", true},
        {"an empty password", {"petrova", "--person", "101", "--role", "3"}, "", core::ucRefused,
         "Пароль не задан", true},
        {"no login", {}, "New-Pass1", core::ucUsage, "Не указан логин.", false},
        {"an option for a login", {"--role", "3"}, "New-Pass1", core::ucUsage, "Не указан логин.", false},
        {"a word for a number", {"petrova", "--person", "Петрова"}, "New-Pass1", core::ucUsage,
         "После --person нужен номер, а не \"Петрова\".", false},
        {"a number missing", {"petrova", "--role"}, "New-Pass1", core::ucUsage, "После --role нужен номер.",
         false},
        {"an unknown option", {"petrova", "--password", "x"}, "New-Pass1", core::ucUsage,
         "Неизвестный параметр \"--password\".", false},
        {"an option twice", {"petrova", "--role", "3", "--role", "2"}, "New-Pass1", core::ucUsage,
         "Параметр --role указан дважды.", false},
        {"a login longer than the column", {std::string(32, 'x'), "--role", "1"}, "New-Pass1",
         core::ucUsage, "Логин длиннее 31 знака.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, because the successful ones change the table: the first adds
        // ivanova and the third replaces the password of the kassa login. The state to compare
        // with is read after the copy and before the command.
        copyDatabase();
        const Rows before = users();
        const std::string kassaHash = hashOf(kCashierLogin);
        const CommandRun run = setUser(c.arguments, c.password);
        EXPECT_EQ(run.code, c.code) << run.err;
        // Success is reported on the output and a refusal on the errors, so a message on the wrong
        // stream fails the case.
        EXPECT_NE((c.code == core::ucDone ? run.out : run.err).find(c.says), std::string::npos)
            << run.out << run.err;
        EXPECT_EQ(run.passwordAsked, c.passwordAsked) << "a refusal comes before the password is asked";
        EXPECT_EQ((run.out + run.err).find("New-Pass1"), std::string::npos) << "the password is never shown";
        // The rows and the hash are compared separately, since users() does not read the password
        // column.
        if (c.code != core::ucDone) {
            EXPECT_EQ(users(), before) << "nothing written";
            EXPECT_EQ(hashOf(kCashierLogin), kassaHash);
        }
    }
}

// Follows one login that is added and one that is changed, checking the stored rows directly
// without starting the program.
TEST_F(UserAccountTest, TheStoredHashMatchesTheNewPasswordOnlyAndTheRestOfTheRowStays) {
    ASSERT_EQ(setUser({"ivanova", "--person", "101", "--role", "3"}).code, core::ucDone);
    const Rows added = query("select IDUSERS, IDPERSON, IDROLE, PASSWORD1 from USERS where LOGIN = 'ivanova'");
    ASSERT_EQ(added.size(), 1u);
    // The highest key in the copied database is 3, so the new row gets 4.
    EXPECT_EQ(added[0][0], "4") << "the key after the highest one";
    EXPECT_EQ(added[0][1], "101");
    EXPECT_EQ(added[0][2], "3");
    EXPECT_TRUE(mvschema::isPasswordHash(added[0][3]));
    EXPECT_TRUE(mvschema::verifyPassword(added[0][3], "New-Pass1"));

    // A second row of the same login (from an old import): both get the
    // password, whichever the login check reads; person and role change
    // only when given.
    exec("insert into USERS (IDUSERS, LOGIN, IDPERSON, IDROLE, PASSWORD1) values (9, 'kassa', 100, 3, 'old')");
    // The added row holds 'old', which does not match the new password, so a command that updated
    // just one of the two rows would fail in the loop below. No person or role is given here, and
    // both must keep 100 and 3.
    ASSERT_EQ(setUser({kCashierLogin}, "Other-Pass2").code, core::ucDone);
    for (const auto& row : query("select IDPERSON, IDROLE, PASSWORD1 from USERS where LOGIN = 'kassa'")) {
        EXPECT_EQ(row[0], "100");
        EXPECT_EQ(row[1], "3");
        EXPECT_TRUE(mvschema::verifyPassword(row[2], "Other-Pass2"));
        EXPECT_FALSE(mvschema::verifyPassword(row[2], kCashierPassword));
    }
    ASSERT_EQ(setUser({kCashierLogin, "--person", "101", "--role", "2"}, "Third-Pass3").code, core::ucDone);
    // With distinct, two rows changed alike come back as one. Had either kept 100 and 3, there
    // would be two rows and the comparison would fail.
    EXPECT_EQ(query("select distinct IDPERSON, IDROLE from USERS where LOGIN = 'kassa'"),
              (Rows{{"101", "2"}}));
}

// Goes the whole way from the command to the menu: the login is created, the program is started
// with it, and the visible items are compared with the rights of role 3. Then one right is added
// to the database and the program is started again for two roles.
TEST_F(UserAccountTest, ANewCashierLogsInAndSeesTheShippedRightsOfHisRole) {
    ASSERT_EQ(setUser({"ivanova", "--person", "101", "--role", "3"}, "Ivanova-1").code, core::ucDone);
    writeStandardSettings();
    script({typeLogin("ivanova", "Ivanova-1")});
    ASSERT_TRUE(start());
    // Stops the test at once if the login did not give a cashier, as the menu checks below would
    // then describe another role.
    ASSERT_TRUE(dmMain->IsCashier);
    EXPECT_EQ(dmMain->LoginUser->personId, 101);
    EXPECT_EQ(errorLog().size(), 25u) << "every shipped right names an item of the menu";

    ui::MainMenu& menu = frmMain->mainMenu();
    const auto shown = [&menu](const char* name) { return menu.byName(name)->isVisible(); };
    // His sale, cash, blanks, day report and working period.
    for (const char* name : {"mnuSell", "N27", "N28", "N26", "N8", "mnuBSO", "N19", "mnuToKassir", "N25",
                             "mnuReport", "mnuKassirDay", "System1", "N7", "N109", "mnuHelp", "mnuExit"})
        EXPECT_TRUE(shown(name)) << name;
    // The office's directories, books and maintenance.
    for (const char* name : {"mnuSpravochnik", "N37", "N3", "ReportRP", "ReportRK", "N5", "N6", "N21",
                             "N36", "N39", "N48", "N120", "N98", "N106", "Fix1", "N46", "N97", "N118",
                             "N101", "N103", "N104", "N105", "N112", "N113"})
        EXPECT_FALSE(shown(name)) << name;
    // A report or directory hidden from the menu is gone from the tool bar too.
    for (const char* button : {"ToolButton3", "ToolButton7", "ToolButton9", "ToolButton12"})
        EXPECT_FALSE(frmMain->findChild<QToolButton*>(button)->isVisibleTo(frmMain->tbMain)) << button;
    // Asks the button's action, whereas the loop above asks the widget. isVisibleTo tells whether
    // a button would show if the tool bar did, so that check does not depend on the window being
    // on the screen.
    EXPECT_TRUE(frmMain->findChild<QToolButton*>("ToolButton10")->defaultAction()->isVisible())
        << "his day report stays";
    // The first run ends before the right is added, and the next start has to pick the new row up.
    // The menu reference taken above belongs to that run, so the loop below gets the menu from
    // frmMain again.
    stop();

    // The rights are the cashier's alone; a row the office adds wins over them.
    exec("insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) "
         "select 1, IDMENU, 3, 1 from MENU where ITEM1 = 7 and ITEM2 = 6 and ITEM3 is null");
    // N103 was hidden from the cashier above, so seeing it now comes from the added row, while the
    // directories stay hidden because that row opens one item. The accountant has another role and
    // sees both. The c_str() calls give both tuples the same type, which the list in braces needs.
    for (const auto& [login, password, monitorShown, directoriesShown] :
         {std::tuple{"ivanova", "Ivanova-1", true, false}, std::tuple{kAccountantLogin.c_str(),
                                                                     kAccountantPassword.c_str(), true, true}}) {
        SCOPED_TRACE(login);
        // The login is scripted anew for each start; the settings written before the first one are
        // not written again.
        script({typeLogin(login, password)});
        ASSERT_TRUE(start());
        EXPECT_EQ(frmMain->mainMenu().byName("N103")->isVisible(), monitorShown);
        EXPECT_EQ(frmMain->mainMenu().byName("mnuSpravochnik")->isVisible(), directoriesShown);
        // Each pass ends its own run, so the second login starts from a closed program.
        stop();
    }
}

}  // namespace
}  // namespace core_test
