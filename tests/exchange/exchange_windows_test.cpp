// The exchange window and the 1C window driven through the main menu as a
// user drives them: each window keeps the task it was opened for, the day is
// taken from the chosen file, a day's import ends the program through the
// normal exit, a broken day and a refused one change nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <fstream>
#include <map>
#include <sstream>

#include "core/app_control.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "exchange/ext_file_window.h"
#include "exchange/import_window.h"
#include "exchange/menu_bindings.h"
#include "platform/text/cp1251.h"
#include "schema/fixed_ids.h"
#include "tests/core/core_fixture.h"

namespace {

namespace fs = std::filesystem;
using core_test::kAdminLogin;
using core_test::kAdminPassword;
using core_test::kCashierLogin;
using core_test::kCashierPassword;
using core_test::Rows;

// Builds one row of an exchange file. Fields are numbered from 1 and each is followed by a tab,
// the last one too; fields not in the map come out empty. So record(3, {{1, "7"}, {3, "x"}}) gives
// 7, tab, tab, x, tab, newline. A key of 0 or above count is dropped without a word, so count must
// cover the highest field a test sets.
std::string record(std::size_t count, const std::map<std::size_t, std::string>& texts) {
    std::string line;
    for (std::size_t i = 1; i <= count; ++i) {
        auto it = texts.find(i);
        line += (it == texts.end() ? "" : it->second) + "\t";
    }
    return text::fromUtf8(line) + "\n";
}

// Returns the plain files of a folder by name; a subfolder such as Arc is not listed. The names
// are sorted because a directory is walked in no fixed order. The sort goes by bytes, so capitals
// come before small letters: export_Sell5.txt stands before export_cupon5.txt, and expected lists
// must be written in that order.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // Iterating a folder that does not exist would throw. Here it counts as empty, so a test can
    // ask before anything was exported or archived.
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ExchangeWindows : public core_test::CoreTest {
protected:
    // Hides the base class's startAs to add the exchange menu bindings, which the menu items
    // clicked by openByMenu need.
    bool startAs(const std::string& login, const std::string& password) {
        return core_test::CoreTest::startAs(login, password, {}, exchange::menuBindings());
    }
    // Starts again on the same database and files, as the next run would.
    bool restartAs(const std::string& login, const std::string& password) {
        stop();
        // The run before may have ended by asking for termination. Without this reset,
        // terminationRequested() would still answer for that run during the next one.
        core::resetTermination();
        script({core_test::typeLogin(login, password)});
        return start(exchange::menuBindings());
    }
    // Clicks a main menu item by name and returns the child window that is active afterwards. The
    // cast gives null when that window is of another type or there is none, so callers assert the
    // result. The click is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value. Imports and exports share TfrmImport, so the type alone does not tell which
    // task was opened.
    template <class W = TfrmImport>
    W* openByMenu(const char* item) {
        EXPECT_TRUE(frmMain->mainMenu().byName(item)->click()) << item;
        return dynamic_cast<W*>(frmMain->activeChild());
    }
    // Brings an already open window to the front. The pending events are processed here so that
    // whatever the window does on activation has happened before the test looks at it.
    void activate(ui::ChildWindow* window) {
        frmMain->mdiArea()->setActiveSubWindow(window->subWindow());
        QApplication::processEvents();
    }
    // Selects a file as a user would, by a real click in the middle of its row. The row must be
    // listed exactly once. A failed ASSERT leaves only this helper, and the calling test runs on.
    void chooseFile(TfrmImport* window, const QString& name) {
        const auto items = window->lbFiles->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        window->lbFiles->setCurrentItem(items.front());
        // The click goes to the viewport, since that is the widget of an item view that receives
        // mouse events and the one visualItemRect measures in.
        QTest::mouseClick(window->lbFiles->viewport(), Qt::LeftButton, {},
                          window->lbFiles->visualItemRect(items.front()).center());
    }
    // Finds the button by its object name, so the same helper serves both the exchange window and
    // TfrmExtFile.
    static void pressOk(ui::ChildWindow* window) {
        QTest::mouseClick(window->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    }
    fs::path exportFolder() const { return m_dir.path() / "Export"; }
    // Reads in binary mode, so the line ends and the encoded text reach the comparison byte for
    // byte.
    std::string ticketFile() const {
        std::ifstream in(exportFolder() / "tickets.txt", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Makes the folder first, because tests lay out their files before the program has started. A
    // file of the same name is replaced. The stream is a temporary, so the file is closed and
    // complete when the statement ends.
    void writeExchangeFile(const std::string& name, const std::string& bytes) {
        fs::create_directories(exportFolder());
        std::ofstream(exportFolder() / name, std::ios::binary) << bytes;
    }
    static QStringList items(const QListWidget* list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        return names;
    }
    // Tells whether the last log row returned for the login has its DATEOUT filled. A null arrives
    // from query as the text <null>, and a login without any row gives false.
    bool logoutStamped(const std::string& login) {
        const Rows rows = query("select l.DATEOUT from USERLOG l join USERS u on u.IDUSERS = l.IDUSERS "
                                "where u.LOGIN = '" + login + "'");
        return !rows.empty() && rows.back()[0] != "<null>";
    }
};

// The day of the month becomes the number in the export names: with the 5th of March the sales go
// to export_Sell5.txt.
const db::DateTime kFifthOfMarch = db::DateTime::date(2026, 3, 5);

// Two export windows are open at once while the data module holds a single ExchangeMode. Each
// window has to act on the task it was opened with, whatever the shared mode says by the time OK
// is pressed.
TEST_F(ExchangeWindows, EachWindowKeepsTheTaskItWasOpenedFor) {
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    TfrmImport* directories = openByMenu("N113");
    TfrmImport* data = openByMenu("N105");
    ASSERT_TRUE(directories && data);
    // The window opened second has set the shared mode. An OK in the first window that read the
    // mode now would export the wrong data.
    EXPECT_EQ(dmMain->ExchangeMode, mvschema::emExportData);
    for (TfrmImport* window : {directories, data}) {
        window->setClock([] { return kFifthOfMarch; });
        EXPECT_EQ(window->windowTitle(), "Экспорт данных");
        EXPECT_TRUE(window->Label3->isVisibleTo(window));
        // An export needs no file list, day box or progress bar. isVisibleTo asks whether a widget
        // would show if the window did, so the answer does not depend on the window being on
        // screen. The casts give the braced list one element type, which the loop needs.
        for (QWidget* hidden : {static_cast<QWidget*>(window->lbFiles), static_cast<QWidget*>(window->Edit1),
                                static_cast<QWidget*>(window->ProgressBar), static_cast<QWidget*>(window->Label2)})
            EXPECT_FALSE(hidden->isVisibleTo(window)) << hidden->objectName().toStdString();
    }

    pressOk(directories);  // opened first: still the directory export
    EXPECT_TRUE(fs::exists(exportFolder() / "export_AIRCOMPANY5.txt"));
    // The absence of the sales file is what proves that the first window did not follow the mode
    // set by the second.
    EXPECT_FALSE(fs::exists(exportFolder() / "export_Sell5.txt"));
    EXPECT_EQ(services.statusLines.back(), "Экспорт справочных данных завершен");

    TfrmImport* import = openByMenu("N104");
    ASSERT_TRUE(import);
    EXPECT_EQ(import->windowTitle(), "Импорт данных");
    pressOk(data);  // the import window opened since does not change it
    EXPECT_TRUE(fs::exists(exportFolder() / "export_Sell5.txt"));
    EXPECT_EQ(services.statusLines.back(), "Данные обновлены");
    // Unlike a successful import, neither export ends the program.
    EXPECT_FALSE(core::terminationRequested());
    EXPECT_NE(errorLog().find("- экспорта данных кассира завершен \n\r"), std::string::npos);
    // Each busy state that was entered has also been left, after both exports.
    EXPECT_EQ(services.busyDepth, 0);
}

// The label's size hint is the width its whole text needs, so a narrower label would be cut off.
// The check runs on the same window first as opened and then maximised, because the layout is
// worked out anew for the larger size.
TEST_F(ExchangeWindows, TheImportWindowShowsItsLabelWholeBesideTheDaysBox) {
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    TfrmImport* window = openByMenu("N104");
    ASSERT_TRUE(window);
    for (bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "as opened");
        if (maximised) window->subWindow()->showMaximized();
        QApplication::processEvents();
        const QRect label = window->Label1->geometry();
        EXPECT_GE(label.width(), window->Label1->sizeHint().width());
        EXPECT_FALSE(label.intersects(window->Edit1->geometry()));
        EXPECT_TRUE(window->Edit1->isVisibleTo(window));
    }
}

TEST_F(ExchangeWindows, TheImportWindowListsTheDaysFilesOnceAndTakesTheDayOfTheChosenOne) {
    // Five names for two lists. The data import offers sales files only, in either letter case,
    // and leaves out the coupon file of the same day. The directory import offers airline files
    // only, with or without a day number.
    writeExchangeFile("export_Sell5.txt", "");
    writeExchangeFile("EXPORT_SELL17.TXT", "");
    writeExchangeFile("export_cupon5.txt", "");
    writeExchangeFile("export_AIRCOMPANY7.txt", "");
    writeExchangeFile("export_aircompany.txt", "");
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));

    TfrmImport* data = openByMenu("N104");
    ASSERT_TRUE(data);
    EXPECT_EQ(items(data->lbFiles), (QStringList{"EXPORT_SELL17.TXT", "export_Sell5.txt"}));
    TfrmImport* directories = openByMenu("N112");
    ASSERT_TRUE(directories);
    EXPECT_EQ(items(directories->lbFiles), (QStringList{"export_AIRCOMPANY7.txt", "export_aircompany.txt"}));
    activate(data);
    // Coming back to the window must not append the same names a second time.
    EXPECT_EQ(items(data->lbFiles), (QStringList{"EXPORT_SELL17.TXT", "export_Sell5.txt"})) << "listed once";

    chooseFile(data, "EXPORT_SELL17.TXT");
    EXPECT_EQ(data->Edit1->text(), "17");
    chooseFile(data, "export_Sell5.txt");
    EXPECT_EQ(data->Edit1->text(), "5");
    activate(directories);
    chooseFile(directories, "export_AIRCOMPANY7.txt");
    EXPECT_EQ(directories->Edit1->text(), "7");

    // A name without a day gives none, and OK refuses it.
    chooseFile(directories, "export_aircompany.txt");
    EXPECT_EQ(directories->Edit1->text(), "");
    pressOk(directories);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("от 1 до 31"), std::string::npos);
    EXPECT_EQ(services.messages[0].caption, "Внимание!");
    EXPECT_FALSE(core::terminationRequested());
    // All five files are still in the folder itself, so the refused OK archived nothing.
    EXPECT_EQ(namesIn(exportFolder()).size(), 5u);
}

// The sales, coupons, cash movements and taxes of the day arrive; the files
// go to the archive; the summary goes to the log; the program ends through
// the exit routine, which stamps the logout.
TEST_F(ExchangeWindows, TheDaysImportAppliesEverythingArchivesAndEndsTheProgram) {
    // One row for each of four tables, tied together by key: the coupon names sale 3001 in its
    // field 2 and the tax names it in its field 4. Amounts are written with a decimal comma, as in
    // 2650,5, and are read back from the database in the same form below.
    writeExchangeFile("export_Sell5.txt", record(63, {{1, "3001"}, {11, "05.03.2026"}, {59, "1"}}));
    writeExchangeFile("export_cupon5.txt", record(41, {{1, "4001"}, {2, "3001"}, {28, "2650,5"}}));
    writeExchangeFile("export_Inkassa5.txt", record(10, {{1, "6001"}, {2, "100"}, {4, "-5000"}}));
    writeExchangeFile("export_taxes5.txt", record(7, {{1, "7001"}, {2, "YQ"}, {3, "12,5"}, {4, "3001"}}));
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    TfrmImport* window = openByMenu("N104");
    ASSERT_TRUE(window);
    // Only the sales file is chosen. The other three files are found by its day, 5.
    chooseFile(window, "export_Sell5.txt");
    pressOk(window);

    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(core::terminationRequested());
    EXPECT_FALSE(dmMain->IBDatabase.connected());
    // The summary counts one added row although four files brought a row each, so it is not a
    // total over the files.
    EXPECT_NE(errorLog().find("+ Импорт данных. добавлено: 1, перезаписано: 0 \n\r"), std::string::npos);
    // Failures are logged on lines that begin with a minus, so no such text may appear after a
    // clean day.
    EXPECT_EQ(errorLog().find("- "), std::string::npos) << errorLog();
    stop();

    EXPECT_EQ(query("select IDSELL, CLOSED from SELL where IDSELL = 3001"), (Rows{{"3001", "0"}}));
    EXPECT_EQ(query("select SELLID, VSEGOSPASS from CUPON where CUPONID = 4001"), (Rows{{"3001", "2650,5"}}));
    EXPECT_EQ(query("select IDPERSON, SUMMA, TOFIRM from INKASSA where IDINKASSA = 6001"),
              (Rows{{"100", "-5000", "<null>"}}));
    EXPECT_EQ(query("select IDSELL, TAXSUMMA from TAXES where IDTAXES = 7001"), (Rows{{"3001", "12,5"}}));
    EXPECT_EQ(namesIn(exportFolder()), std::vector<std::string>{});
    // The archived files keep their names. The order is by bytes again: I, S, c, t.
    EXPECT_EQ(namesIn(exportFolder() / "Arc"),
              (std::vector<std::string>{"export_Inkassa5.txt", "export_Sell5.txt", "export_cupon5.txt",
                                        "export_taxes5.txt"}));
    EXPECT_TRUE(logoutStamped(kAdminLogin));
}

// A broken coupon in the middle of the day: nothing of the day is applied,
// the files stay, the failure is logged and shown, and the program still
// ends through its normal exit on a working transaction.
TEST_F(ExchangeWindows, ABrokenDayChangesNothingAndTheProgramEndsNormally) {
    writeExchangeFile("export_Sell5.txt", record(63, {{1, "3001"}}));
    // The first coupon is sound. The second has the letter O in the middle of its sale number,
    // 30O1, which cannot be read as a key. That is why the log is expected to name row 2 and ID
    // 4002.
    writeExchangeFile("export_cupon5.txt",
                      record(41, {{1, "4001"}, {2, "3001"}}) + record(41, {{1, "4002"}, {2, "30O1"}}));
    writeExchangeFile("export_trace5.txt", record(6, {{1, "5001"}, {2, "1"}, {3, "3001"}}));
    // Written in the order namesIn returns, since it is compared with that result directly.
    const std::vector<std::string> files = {"export_Sell5.txt", "export_cupon5.txt", "export_trace5.txt"};
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    TfrmImport* window = openByMenu("N104");
    ASSERT_TRUE(window);
    chooseFile(window, "export_Sell5.txt");
    pressOk(window);

    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Ошибка импорта данных");
    EXPECT_EQ(services.messages[0].caption, "Внимание!");
    EXPECT_NE(std::find(services.statusLines.begin(), services.statusLines.end(), "Ошибка импорта данных"),
              services.statusLines.end());
    const std::string log = errorLog();
    EXPECT_NE(log.find("- Ошибка импорта данных файл export_cupon5.txt, строка 2"), std::string::npos) << log;
    EXPECT_NE(log.find(", cupon, ID = 4002 \n\r"), std::string::npos) << log;
    // The rollback must leave the database in a state the exit can close without logging a
    // failure.
    EXPECT_EQ(log.find("сбой закрытия базы"), std::string::npos) << log;
    EXPECT_TRUE(core::terminationRequested());
    stop();

    EXPECT_EQ(query("select count(*) from SELL where IDSELL = 3001"), (Rows{{"0"}}));
    // Coupon 4001 was readable and came before the broken one, yet it must be gone as well: the
    // day is applied whole or not at all.
    EXPECT_EQ(query("select count(*) from CUPON"), (Rows{{"0"}}));
    EXPECT_EQ(namesIn(exportFolder()), files);
    EXPECT_FALSE(fs::exists(exportFolder() / "Arc"));
    EXPECT_TRUE(logoutStamped(kAdminLogin));
}

// Users and rights from a file change who may do what here: a cashier's
// import of them is refused and changes nothing; an administrator's applies
// them, and a password in clear from an old office works as a hash.
TEST_F(ExchangeWindows, DirectoryImportOfUsersIsAnAdministratorsTask) {
    writeExchangeFile("export_AIRCOMPANY6.txt", record(7, {{1, "1"}, {2, "Аэрофлот-Дон"}, {3, "SU"}}));
    writeExchangeFile("export_USERS6.txt",
                      record(8, {{1, "7"}, {2, "newcomer"}, {3, "100"}, {4, "2"}, {5, "Welcome-1"}}));
    // An office that shows its cashiers the import, which their shipped rights hide.
    copyDatabase();
    // The rows are added between copying the database and starting the program, so the rights are
    // in place at login. This is why the test goes through the start steps by hand instead of
    // calling startAs.
    exec("insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) select 1, IDMENU, 3, 1 "
         "from MENU where ITEM1 = 7 and ITEM2 = 9 and ITEM3 is null");
    writeStandardSettings();
    script({core_test::typeLogin(kCashierLogin, kCashierPassword)});
    ASSERT_TRUE(start(exchange::menuBindings()));
    TfrmImport* window = openByMenu("N112");
    ASSERT_TRUE(window);
    // The chosen file holds only airlines, but the day 6 also has a users file, and that alone is
    // enough to have the whole import refused.
    chooseFile(window, "export_AIRCOMPANY6.txt");
    pressOk(window);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("export_USERS6.txt"), std::string::npos) << services.messages[0].text;
    EXPECT_NE(services.messages[0].text.find("администратора"), std::string::npos);
    EXPECT_FALSE(core::terminationRequested());
    EXPECT_EQ(frmMain->childWindows().size(), 1) << "the window stays";
    EXPECT_NE(errorLog().find("- Ошибка импорта данных Файл export_USERS6.txt"), std::string::npos) << errorLog();
    EXPECT_EQ(namesIn(exportFolder()).size(), 2u);

    ASSERT_TRUE(restartAs(kAdminLogin, kAdminPassword));
    // The messages of the first run are still in the list, so the administrator's run is judged by
    // the count not growing.
    const size_t messagesBefore = services.messages.size();
    window = openByMenu("N112");
    ASSERT_TRUE(window);
    chooseFile(window, "export_AIRCOMPANY6.txt");
    pressOk(window);
    EXPECT_EQ(services.messages.size(), messagesBefore) << services.messages.back().text;
    // A directory import that succeeds ends the program, while a refused or failed one leaves it
    // running.
    EXPECT_TRUE(core::terminationRequested());
    stop();
    EXPECT_EQ(query("select AIRCOMPANYNAME from AIRCOMPANY where IDAIRCOMPANY = 1"), (Rows{{"Аэрофлот-Дон"}}));
    const Rows stored = query("select PASSWORD1 from USERS where IDUSERS = 7");
    ASSERT_EQ(stored.size(), 1u);
    // rfind with position 0 returns 0 only if the text starts with the prefix, so this is a
    // starts-with check on the stored hash.
    EXPECT_EQ(stored[0][0].rfind("$argon2id$", 0), 0u) << "never the password itself";
    EXPECT_TRUE(namesIn(exportFolder()).empty());

    ASSERT_TRUE(restartAs("newcomer", "Welcome-1")) << "the new user logs in";
}

// A failed directory import keeps the program running on a started
// transaction: the other windows go on working.
TEST_F(ExchangeWindows, AFailedDirectoryImportLeavesTheProgramWorking) {
    // The second row has x for its key, which makes the import fail after a good first row.
    writeExchangeFile("export_AIRCOMPANY6.txt", record(7, {{1, "1"}, {2, "Аэрофлот"}}) + record(7, {{1, "x"}}));
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    TfrmImport* window = openByMenu("N112");
    ASSERT_TRUE(window);
    chooseFile(window, "export_AIRCOMPANY6.txt");
    pressOk(window);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Ошибка импорта данных");
    EXPECT_NE(errorLog().find(" ID=x \n\r"), std::string::npos) << errorLog();
    EXPECT_FALSE(core::terminationRequested());
    // The data module's queries run on this transaction. Opening the airline list and finding a
    // row in it shows that the transaction can really be used and is not merely marked active.
    ASSERT_TRUE(dmMain->IBTransactionSell->active());
    dmMain->qryAirCompany.open();
    EXPECT_TRUE(dmMain->qryAirCompany.locate("IDAIRCOMPANY", db::Value(1)));
    EXPECT_EQ(dmMain->qryAirCompany.fieldByName("AIRCOMPANYNAME").asString(), "Аэрофлот");
    EXPECT_EQ(namesIn(exportFolder()), std::vector<std::string>{"export_AIRCOMPANY6.txt"});
}

// The database refuses the commit of an import's day or of an export's
// stamps (a rule it checks at commit). Both commit by the data module's
// rule: the refusal is logged and told as every refused commit is, the day
// or the stamps are undone alone, and the lists open go on.
class RefusedCommit : public ExchangeWindows {
protected:
    // Prepares a database that refuses a commit once the given SQL condition holds, then starts
    // the program on it. The trigger fires at the commit of every transaction, so the condition
    // must be false until the tested import or export has written its rows; otherwise the setup or
    // the login could be refused too. Sale 1101 is the row the export test stamps.
    bool startRefusingWhen(const std::string& condition) {
        copyDatabase();
        exec("insert into SELL (IDSELL) values (1101)");
        exec("create exception E_REFUSED 'фиксация отклонена'");
        exec("create trigger T_REFUSE on transaction commit as begin if (" + condition +
             ") then exception E_REFUSED; end");
        writeStandardSettings();
        script({core_test::typeLogin(kAdminLogin, kAdminPassword)});
        if (!start(exchange::menuBindings())) return false;
        // Opened before the exchange so that expectToldAsARefusedCommit can check that the refused
        // commit did not close it.
        dmMain->qrySell.open();  // a list the sale window shows
        return dmMain->qrySell.active();
    }
    // Takes the message from its first character, since the general sentence has to stand at the
    // very start. The text of the database's own exception must follow somewhere after it, so the
    // user learns the actual reason.
    void expectToldAsARefusedCommit(const std::string& told) {
        EXPECT_EQ(told.rfind("Изменения не записаны в базу: сервер отказался их сохранить.", 0), 0u) << told;
        EXPECT_NE(told.find("фиксация отклонена"), std::string::npos) << told;
        EXPECT_NE(errorLog().find("сбой записи в базу"), std::string::npos) << errorLog();
        EXPECT_TRUE(dmMain->qrySell.active()) << "the list stays open";
        EXPECT_FALSE(core::terminationRequested());
    }
};

TEST_F(RefusedCommit, ADirectoryDayIsUndoneAlone) {
    writeExchangeFile("export_AIRCOMPANY6.txt", record(7, {{1, "1"}, {2, "Отказ"}}));
    // No row bears this name until the import writes it, so the first commit to be refused is the
    // import's own.
    ASSERT_TRUE(startRefusingWhen("exists(select 1 from AIRCOMPANY where AIRCOMPANYNAME = 'Отказ')"));
    TfrmImport* window = openByMenu("N112");
    ASSERT_TRUE(window);
    chooseFile(window, "export_AIRCOMPANY6.txt");
    pressOk(window);

    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Ошибка импорта данных");
    const std::string prefix = "- Ошибка импорта данных ";
    const std::size_t line = errorLog().find(prefix + "Изменения не записаны");
    ASSERT_NE(line, std::string::npos) << errorLog();
    // For an import the box shows only the short text and the reason stands in the log. The log is
    // therefore cut right after the prefix, and the rest is checked as the told message.
    expectToldAsARefusedCommit(errorLog().substr(line + prefix.size()));
    stop();
    EXPECT_EQ(query("select count(*) from AIRCOMPANY where AIRCOMPANYNAME = 'Отказ'"), (Rows{{"0"}}));
    EXPECT_EQ(namesIn(exportFolder()), std::vector<std::string>{"export_AIRCOMPANY6.txt"});
}

TEST_F(RefusedCommit, AnExportsStampsAreUndoneSoTheRowsGoAgain) {
    // The condition comes true when the export stamps DATE_REP on sale 1101, so the commit of the
    // stamps is the one refused.
    ASSERT_TRUE(startRefusingWhen("exists(select 1 from SELL where IDSELL = 1101 and DATE_REP is not null)"));
    TfrmImport* window = openByMenu("N105");
    ASSERT_TRUE(window);
    window->setClock([] { return kFifthOfMarch; });
    pressOk(window);

    ASSERT_EQ(services.messages.size(), 1u);
    // An export shows the full reason in the box itself, so no cutting from the log is needed
    // here.
    expectToldAsARefusedCommit(services.messages[0].text);
    stop();
    // Both columns are null again, as they were when the sale was inserted with nothing but its
    // key.
    EXPECT_EQ(query("select DATE_REP, CLOSED from SELL where IDSELL = 1101"), (Rows{{"<null>", "<null>"}}));
}

TEST_F(ExchangeWindows, TheTicketFileOfTheWorkingPeriod) {
    copyDatabase();
    exec("insert into CITY (IDCITY, CITYCODE) values (901, 'KJA')");
    exec("insert into CITY (IDCITY, CITYCODE) values (902, 'OVB')");
    // Sold on 15 January, inside the period the window offers. Its two trace rows, 901 and 902,
    // become the route KJA-OVB, the departure gains its seconds as 6:30:00, and the amount 2650.5
    // is written as 2650,5.
    exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, SELLDATE, DEPARTUREDATE, BSONUMBER) "
         "values (1101, 1, 1, 1, '15.01.2010', '17.01.2010 6:30', '1101')");
    exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, VSEGOSPASS) values (11011, 1101, 1, 2650.5)");
    exec("insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (1, 901, 1101)");
    exec("insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (2, 902, 1101)");
    // Sold on 1 February, one day after the period ends, so its coupon must not appear in the
    // file.
    exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, SELLDATE, BSONUMBER) "
         "values (1102, 1, 1, 1, '01.02.2010', '1102')");
    exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, VSEGOSPASS) values (11021, 1102, 1, 100)");
    writeStandardSettings();
    script({core_test::typeLogin(kAdminLogin, kAdminPassword)});
    ASSERT_TRUE(start(exchange::menuBindings()));

    auto* window = openByMenu<TfrmExtFile>("N101");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Выгрузка в файл");
    // The test sets no dates: the window opens with the first and last day of January 2010 already
    // filled in.
    EXPECT_EQ(window->dteBegin->value(), db::DateTime::date(2010, 1, 1));
    EXPECT_EQ(window->dteEnd->value(), db::DateTime::date(2010, 1, 31));
    pressOk(window);

    EXPECT_EQ(ticketFile(),
              text::fromUtf8("15.01.2010\tНаличными\tФизическое лицо\tKJA-OVB\t17.01.2010 6:30:00\t2650,5\n\r"));
    // Guards the index of the last but one status below. The status line announces the work and is
    // then cleared with an empty text.
    ASSERT_GE(services.statusLines.size(), 2u);
    EXPECT_EQ(services.statusLines[services.statusLines.size() - 2], "Формирование файла для бухгалтерии");
    EXPECT_EQ(services.statusLines.back(), "");
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(services.busyDepth, 0);
}

// A peer's sale naming its pay kind by a key whose row never came: its
// coupons are in the file with an empty pay type, and the export says which
// kind and sale in one box and in the log.
TEST_F(ExchangeWindows, CouponsOfAPayKindTheDirectoryLacksAreInTheFileAndTold) {
    copyDatabase();
    // Pay code 77 has no directory row. The sale has two coupons but no trace rows and no
    // departure, so the route and the departure are empty in the file along with the pay type.
    execOffice(
        {"insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, SELLDATE, BSONUMBER) "
         "values (1101, 1, 1, 77, '15.01.2010', '0001101')",
         "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, VSEGOSPASS) values (11011, 1101, 1, 100)",
         "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, VSEGOSPASS) values (11012, 1101, 2, 200)"},
        "a peer's sale naming a pay kind whose row never came");
    writeStandardSettings();
    script({core_test::typeLogin(kAdminLogin, kAdminPassword)});
    ASSERT_TRUE(start(exchange::menuBindings()));

    auto* window = openByMenu<TfrmExtFile>("N101");
    ASSERT_TRUE(window);
    pressOk(window);

    // One line for each coupon, 100 and 200, each with an empty second field where the pay type
    // would stand.
    EXPECT_EQ(ticketFile(), text::fromUtf8("15.01.2010\t\tФизическое лицо\t\t\t100\n\r"
                                           "15.01.2010\t\tФизическое лицо\t\t\t200\n\r"));
    const std::string told = "Вида оплаты № 77 нет в справочнике видов оплаты, а его называют продажи по "
                             "БСО 0001101: их купоны записаны в файл без вида оплаты.";
    // Both coupons lack the same pay kind, yet the user gets a single box that names the kind and
    // the sale once.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, told);
    EXPECT_EQ(services.messages[0].caption, "Выгрузка в файл");
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
    EXPECT_NE(errorLog().find("+ Выгрузка в файл: " + told + " \n\r"), std::string::npos) << errorLog();
}

}  // namespace
