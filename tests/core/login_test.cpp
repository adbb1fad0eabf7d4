// The login: accepted, refused, cancelled; no users; a failing check; the
// cashier's restriction; the menu switches of the settings and the rights of
// the role.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QToolBar>
#include <QTest>
#include <QToolButton>

#include "core/app_control.h"
#include "core/mv_dm.h"
#include "core/mv_login.h"
#include "core/mv_main.h"
#include "tests/core/core_fixture.h"

namespace core_test {
namespace {

// Runs the whole program start on a copied database and drives its login dialog from a script,
// then reads back what the login left behind. Data goes in through the database copy, the settings
// text and the scripted answers, all of which must be in place before start(); startAs() takes a
// login, a password and optional settings in one call. Results are read from the recorded status
// lines and message boxes, the error log, the datasets of dmMain and the menu of frmMain. Tests
// that look for login records in the database after a failed start call stop() first.
class LoginTest : public CoreTest {
protected:
    std::vector<std::string> statuses() const { return services.statusLines; }
    size_t openLoginRecords(const std::string& user) {
        return query("select IDUSERLOG from USERLOG where DATEOUT is null and IDUSERS = " + user)
            .size();
    }
    // The result of byName() is dereferenced unchecked, so the name must be one the main menu
    // holds.
    bool visible(const char* item) { return frmMain->mainMenu().byName(item)->isVisible(); }
};

TEST_F(LoginTest, AnAcceptedLoginIsRecordedAndOpensTheMenu) {
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    EXPECT_EQ(dialogsShown(), 1);
    const TdmMain& dm = *dmMain;
    EXPECT_FALSE(dm.LoginFailed);
    ASSERT_TRUE(dm.LoginUser.has_value());
    EXPECT_EQ(dm.LoginUser->id, 1);
    EXPECT_FALSE(dm.IsCashier);
    EXPECT_TRUE(frmMain->menuBar()->isEnabled());
    EXPECT_TRUE(frmMain->tbMain->isEnabled());
    // The whole list is compared, so order and count matter. The refusal text stands first even
    // when the first try succeeds: it is set before the check reports anything.
    const std::vector<std::string> expected{"Неверный логин или пароль", "проверяем логин и пароль",
                                            "Верный логин или пароль"};
    EXPECT_EQ(statuses(), expected);

    // The record waits in the shared transaction like any other change.
    db::Query& log = dmMain->qryLog;
    ASSERT_TRUE(log.active());
    // last() goes to the end of the rows before the count is read, an order the other tests keep
    // too. With a count of 1 it also leaves the query on the one row whose fields are checked
    // next.
    log.last();
    EXPECT_EQ(log.recordCount(), 1u);
    EXPECT_EQ(log.fieldByName("IDUSERS").asInteger(), 1);
    // A filled DATEIN with a null DATEOUT is what marks a record as still open.
    EXPECT_FALSE(log.fieldByName("DATEIN").isNull());
    EXPECT_TRUE(log.fieldByName("DATEOUT").isNull());
    EXPECT_EQ(log.fieldByName("IDUSERLOG").asInteger(), 1) << "key from GEN_USERLOG_ID";
}

TEST_F(LoginTest, RefusedAttemptsBringTheDialogBackEmptyUntilOneMatches) {
    copyDatabase();
    writeStandardSettings();
    // Each step answers one showing of the dialog, in order: seven refusals, then the pair that
    // matches, which makes the eight showings expected below.
    script({typeLogin(kAdminLogin, "wrong"),
            typeLogin(kAdminLogin, "ADM1N-PASS"),        // the case counts
            typeLogin(kAdminLogin, kAdminPassword + " "),  // so does a trailing blank
            typeLogin(kAdminLogin, ""),
            typeLogin("", kAdminPassword),
            typeLogin("o'brien", kAdminPassword),          // a quote is only a character
            typeLogin("ADMIN", kAdminPassword),
            typeLogin(kAdminLogin, kAdminPassword)});
    ASSERT_TRUE(start());
    EXPECT_EQ(dialogsShown(), 8);
    EXPECT_EQ(emptyOnShowing(), std::vector<bool>(8, true));
    EXPECT_TRUE(services.messages.empty()) << "a refusal shows no box";
    // The log starts with a stamp of 25 bytes, which other tests cut off with substr(25); a size
    // of exactly 25 means that nothing follows it.
    EXPECT_EQ(errorLog().size(), 25u) << "and logs nothing";
    EXPECT_FALSE(dmMain->LoginFailed);
}

// Typed as the user types: the main window's status line is not on the
// screen yet, so the dialog itself says why it came back.
TEST_F(LoginTest, ARefusedLoginComesBackEmptySayingWhy) {
    copyDatabase();
    writeStandardSettings();
    // What the dialog held when it appeared, noted before anything is typed and judged after
    // start() has returned.
    struct Showing {
        bool saysWhy;
        QString says;
        bool empty;
    };
    std::vector<Showing> showings;
    const std::vector<std::pair<QString, QString>> typed{
        {"admin", "wrong"}, {"", ""}, {"admin", QString::fromStdString(kAdminPassword)}};
    // The lambda holds showings and typed by reference, so both are declared before the driver and
    // outlive it.
    ui::ModalDriver driver([&](QDialog& dialog) {
        // A cast to a reference throws std::bad_cast if some other dialog turns up here.
        auto& login = dynamic_cast<TfrmLogin&>(dialog);
        login.show();
        // isVisible() of a child widget is true only while its window is shown, so the label can
        // be judged only after this.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&login));
        showings.push_back({login.lblRefused->isVisible(), login.lblRefused->text(),
                            login.edtLogin->text().isEmpty() && login.edtPassWord->text().isEmpty()});
        // The current showing is already in the list, so the first one has size 1 and takes
        // typed[0]. A fourth showing would make at() throw.
        const auto& [name, password] = typed.at(showings.size() - 1);
        QTest::keyClicks(login.edtLogin, name);
        QTest::keyClick(login.edtLogin, Qt::Key_Tab);
        QTest::keyClicks(login.edtPassWord, password);
        QTest::keyClick(login.edtPassWord, Qt::Key_Return);
        EXPECT_FALSE(login.isVisible()) << "Enter presses OK, which closes the dialog";
        return login.result();
    });
    ASSERT_TRUE(start());
    // Stops the test here if the count is wrong, since the lines below index showings 0 to 2.
    ASSERT_EQ(showings.size(), 3u);
    EXPECT_FALSE(showings[0].saysWhy) << "nothing to say before a try";
    for (const size_t again : {1u, 2u}) {
        EXPECT_TRUE(showings[again].saysWhy) << again;
        EXPECT_EQ(showings[again].says, "Неверный логин или пароль");
    }
    for (const Showing& showing : showings) EXPECT_TRUE(showing.empty);
    EXPECT_FALSE(dmMain->LoginFailed);
    EXPECT_TRUE(services.messages.empty()) << "no message box";
}

TEST_F(LoginTest, CancelOrEscEndsTheProgramTheCloseBoxDoesNot) {
    copyDatabase();
    writeStandardSettings();
    // Two showings from two steps: the close box only brings the dialog back, and Esc then ends
    // the program.
    script({{DialogStep::CloseBox, {}, {}}, {DialogStep::Escape, {}, {}}});
    EXPECT_FALSE(start());
    EXPECT_EQ(dialogsShown(), 2);
    EXPECT_EQ(core::terminationCode(), 0);
    EXPECT_EQ(statuses().back(), "Выход");
    stop();
    EXPECT_EQ(query("select * from USERLOG").size(), 0u);
}

TEST_F(LoginTest, AnEmptyUsersTableGivesNoAccess) {
    copyDatabase();
    exec("delete from USERS");
    writeStandardSettings();
    script({typeLogin("anyone", "anything")});
    EXPECT_FALSE(start());
    // Code 1 tells this end from the user's own cancel, which gives 0.
    EXPECT_EQ(core::terminationCode(), 1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "В базе данных нет ни одного пользователя: войти в программу нельзя.");
    EXPECT_TRUE(dmMain->LoginFailed);
    stop();
    EXPECT_EQ(query("select * from USERLOG").size(), 0u);
}

TEST_F(LoginTest, AFailingCheckRefusesInsteadOfLettingTheUserIn) {
    copyDatabase();
    exec("alter table USERS alter LOGIN to LOGIN_GONE");  // the check's query can no longer run
    writeStandardSettings();
    // The failing check counts as a refusal and the dialog returns, so a second step is needed to
    // end the login.
    script({typeLogin(kAdminLogin, kAdminPassword), cancel()});
    EXPECT_FALSE(start());
    EXPECT_EQ(dialogsShown(), 2) << "refused, so asked again";
    EXPECT_TRUE(dmMain->LoginFailed);
    EXPECT_FALSE(dmMain->LoginUser.has_value());
    const std::string log = errorLog().substr(25);
    // rfind() with position 0 tests for a prefix. Only the start and the last three bytes of the
    // entry are compared; the error text between them is left open.
    EXPECT_EQ(log.rfind("- ошибка проверки логина ", 0), 0u);
    EXPECT_EQ(log.substr(log.size() - 3), " \n\r");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, "Ошибка");
}

TEST_F(LoginTest, ACashierSeesOnlyHisOwnPersonBlanksAndBlankLog) {
    ASSERT_TRUE(startAs(kCashierLogin, kCashierPassword));
    TdmMain& dm = *dmMain;
    EXPECT_TRUE(dm.IsCashier);

    ASSERT_TRUE(dm.qryPerson.active());
    dm.qryPerson.last();
    EXPECT_EQ(dm.qryPerson.recordCount(), 1u);
    EXPECT_EQ(dm.qryPerson.fieldByName("IDPERSON").asInteger(), kCashierPerson);

    EXPECT_FALSE(dm.qryBSOOrder.active()) << "restricted, left closed";
    // The restriction must already be in the query, since the test opens it without adding any
    // condition.
    dm.qryBSOOrder.open();
    dm.qryBSOOrder.last();
    ASSERT_EQ(dm.qryBSOOrder.recordCount(), 1u);
    EXPECT_EQ(dm.qryBSOOrder.fieldByName("IDBSOORDER").asInteger(), 1);

    dm.qryvBSOLog.open();
    dm.qryvBSOLog.last();
    ASSERT_EQ(dm.qryvBSOLog.recordCount(), 1u);
    EXPECT_EQ(dm.qryvBSOLog.fieldByName("PERSONNAME").asString(), "Иванов И.И.");

    dm.qryPersonAll.open();
    dm.qryPersonAll.last();
    EXPECT_EQ(dm.qryPersonAll.recordCount(), query("select IDPERSON from PERSON").size())
        << "the unrestricted list stays whole";
    // Guards the comparison above: with a single person in the table, a restricted list would have
    // the same count.
    EXPECT_GT(dm.qryPersonAll.recordCount(), 1u);
}

TEST_F(LoginTest, OtherRolesSeeEveryPersonAndBlank) {
    ASSERT_TRUE(startAs(kAccountantLogin, kAccountantPassword));
    TdmMain& dm = *dmMain;
    EXPECT_FALSE(dm.IsCashier);
    dm.qryBSOOrder.open();
    dm.qryBSOOrder.last();
    // All three blanks, where the cashier's login gets one.
    EXPECT_EQ(dm.qryBSOOrder.recordCount(), 3u);
}

TEST_F(LoginTest, TheSettingsHideItemsAndOnlyN75ShowsZarvik) {
    // N74 is not named in these settings and is still expected hidden, because only N75=1 brings
    // it up.
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword,
                        "[Menu]\nmnuToKassir=1\nN25=1\nN37=1\nN8=1\nN21=1\nN5=1\nN6=1\n"));
    for (const char* hidden : {"mnuToKassir", "N25", "N37", "N8", "N21", "N5", "N6", "N74"})
        EXPECT_FALSE(visible(hidden)) << hidden;
    EXPECT_TRUE(visible("N19"));
    // The tool button of "Передача" goes with its item.
    EXPECT_FALSE(frmMain->findChild<QToolButton*>("ToolButton6")->isVisibleTo(frmMain->tbMain));
    stop();

    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword, "[Menu]\nN75=1\nN5=2\n"));
    EXPECT_TRUE(visible("N74"));
    EXPECT_FALSE(frmMain->mainMenu().byName("N74")->isEnabled()) << "shown, still disabled";
    EXPECT_TRUE(visible("N5")) << "only \"1\" hides";
}

TEST_F(LoginTest, RightsOfTheRoleHideAndShowItemsByPositionLaterRowsWin) {
    copyDatabase();
    // The accountant's role (2): Справочники > БСО (1.9) hidden; Ежедневный
    // (4.15, hidden by design) shown; Реестр купонов (4.7) hidden;
    // Статистика (4.4) hidden, then shown by a later row; a sub-sub-item
    // (4.6.3) hidden; a row whose position the menu lacks is skipped.
    exec("insert into MENU (IDMENU, MENUNAME, ITEM1, ITEM2, ITEM3) values (500, 'нет', 4, 99, null)");
    // Each row is IDUSERMENU, IDMENU, ACCESS, with 0 hiding and 1 showing. Rows 4 and 6 both name
    // menu 39: the first hides it, the second shows it, so 4.4 ends up visible.
    const char* rows[][3] = {{"1", "12", "0"}, {"2", "92", "1"}, {"3", "62", "0"}, {"4", "39", "0"},
                             {"5", "500", "0"}, {"6", "39", "1"}, {"7", "45", "0"}};
    for (const auto& r : rows)
        exec(std::string("insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (") +
             r[0] + ", " + r[1] + ", 2, " + r[2] + ")");
    // A row for role 3, which must leave the accountant's menu alone.
    exec("insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (8, 1, 3, 0)");
    writeStandardSettings();
    script({typeLogin(kAccountantLogin, kAccountantPassword)});
    ASSERT_TRUE(start());

    ui::MainMenu& menu = frmMain->mainMenu();
    EXPECT_FALSE(menu.at(1, 9).isVisible());
    // Rights find items by position. If hiding took an item out, 1.10 would become 1.9 and later
    // rows would hit the wrong item.
    EXPECT_EQ(menu.at(1, 9).objectName(), "N2") << "a hidden item keeps its position";
    EXPECT_EQ(menu.at(1, 10).objectName(), "N24") << "and so do its neighbours";
    EXPECT_TRUE(menu.at(4, 15).isVisible());
    EXPECT_FALSE(menu.at(4, 7).isVisible());
    EXPECT_EQ(menu.at(4, 8).objectName(), "mnuKassirDay");
    EXPECT_TRUE(menu.at(4, 4).isVisible());
    EXPECT_FALSE(menu.at(4, 6, 3).isVisible());
    EXPECT_EQ(menu.at(4, 6, 4).objectName(), "N34");
    EXPECT_TRUE(menu.at(0).isVisible()) << "another role's right does not apply";
    // isVisibleTo() asks whether the button would show once the toolbar does, so the answer does
    // not depend on the window being on the screen.
    EXPECT_FALSE(frmMain->findChild<QToolButton*>("ToolButton9")->isVisibleTo(frmMain->tbMain))
        << "a hidden item's tool button goes too";
    const std::string log = errorLog().substr(25);
    // The whole text is compared, so the other rows must have logged nothing.
    EXPECT_EQ(log, "- сбой прав меню: нет пункта 4.99 (IDMENU 500) \n\r");
}

TEST_F(LoginTest, WithoutRightsEveryItemKeepsItsDesignState) {
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    ui::MainMenu& menu = frmMain->mainMenu();
    EXPECT_FALSE(menu.byName("ReportIA")->isVisible());
    EXPECT_FALSE(menu.byName("N102")->isVisible());
    for (const char* name : {"N69", "N74", "N79"}) EXPECT_FALSE(menu.byName(name)->isEnabled());
    EXPECT_FALSE(menu.byName("N74")->isVisible()) << "Зарвик is hidden unless N75 is set";
    // The counts pin the menu's shape, on which the positions in the MENU table depend; adding or
    // removing an item shifts those after it.
    EXPECT_EQ(menu.count(), 9);
    EXPECT_EQ(menu.at(4).count(), 23);
    EXPECT_EQ(menu.at(7).count(), 11);
}

}  // namespace
}  // namespace core_test
