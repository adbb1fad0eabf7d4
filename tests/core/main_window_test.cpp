// The main window: caption and version, the update notice, the items and
// what they open, help, the directories, and the exit routine.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QToolButton>
#include <fstream>

#include "core/app_control.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/ui/child_window.h"
#include "platform/ui/version.h"
#include "schema/fixed_ids.h"
#include "tests/core/core_fixture.h"

namespace core_test {
namespace {

// An empty child window with nothing of its own, so the tests can count what openWindow adds
// without starting one of the program's real forms.
class TfrmTestChild : public ui::ChildWindow {
public:
    TfrmTestChild() : ui::ChildWindow("frmTestChild") {}
};

class MainWindowTest : public CoreTest {};

// The two halves differ only in SoftName. Without it the caption begins with the built-in name,
// and with it the given text takes that place while the period part is built the same way.
TEST_F(MainWindowTest, CaptionCarriesThePeriodAndTheLabelTheVersion) {
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    EXPECT_EQ(frmMain->windowTitle().toStdString(),
              "Учет продаж Morvel Период с 01.01.2010 по 31.01.2010");
    EXPECT_EQ(frmMain->Version->text().toStdString(), "Версия: " + ui::programVersion());
    stop();

    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword, "[Name]\nSoftName=Касса №2\n"));
    EXPECT_EQ(frmMain->windowTitle().toStdString(), "Касса №2 Период с 01.01.2010 по 31.01.2010");
}

TEST_F(MainWindowTest, ReportIAShowsTheDailyReportItemWhenTheWindowIsShown) {
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword, "ReportIA=1\n"));
    // The item is still hidden after a complete start, so the setting takes effect when the window
    // is shown and not when it is read.
    EXPECT_FALSE(frmMain->mainMenu().at(4, 15).isVisible());
    frmMain->show();
    EXPECT_TRUE(frmMain->mainMenu().at(4, 15).isVisible());
}

struct UpdateCase {
    const char* name;
    ui::HttpReply reply;
    bool noticeShown;
};

TEST_F(MainWindowTest, TheUpdateNoticeShowsOnlyForAnotherPublishedVersion) {
    const std::string url = "http://updates.example/morvel.txt";
    const std::string version = ui::programVersion();
    // The first two rows show that just the first line is compared, with blanks and CR trimmed.
    // The failed request carries "9.9.9", which as a good reply would raise the notice, so that
    // row proves the outcome of the request is looked at before its text.
    const UpdateCase cases[] = {
        {"same version", {true, 200, version + "\nnotes", {}}, false},
        {"same, with blanks and CR", {true, 200, "  " + version + " \r\n", {}}, false},
        {"another version", {true, 200, "9.9.9\n", {}}, true},
        {"empty page", {true, 200, "", {}}, false},
        {"failed request", {false, 404, "9.9.9", "Not Found"}, false},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword,
                            "[Update]\nVersionPage=" + url +
                                "\nDownloadPage=https://updates.example/get\n"));
        services.scriptHttp(url, c.reply);
        frmMain->checkForUpdate();
        frmMain->checkForUpdate();  // an activation while the answer is awaited asks nothing more
        // Two checks were made but one answer is delivered, because the second check found the
        // first still waiting.
        EXPECT_EQ(services.deliverHttp(), 1u);
        // The window is never shown in this test, so isVisible() would be false in every row.
        // isVisibleTo asks whether the panel would show if the window did.
        EXPECT_EQ(frmMain->pnlURL->isVisibleTo(frmMain), c.noticeShown);
        if (c.noticeShown) {
            EXPECT_EQ(frmMain->dxHyperLinkEdit1->link().toStdString(), "https://updates.example/get");
            EXPECT_EQ(frmMain->lblVersion->text().toStdString(), "Доступна новая версия: ");
        }
        EXPECT_TRUE(services.messages.empty()) << "nothing is said about the check";
        stop();
        // The recording services outlive stop(), so the requests of one row have to be dropped by
        // hand before the next.
        services.httpRequests.clear();
    }
}

TEST_F(MainWindowTest, WithoutAnAddressThereIsNoRequest) {
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    frmMain->checkForUpdate();
    EXPECT_TRUE(services.httpRequests.empty());
}

TEST_F(MainWindowTest, BoundItemsOpenTheirWindowsTheOthersWaitDisabled) {
    std::vector<int> modesSeen;
    // The two lambdas record ExchangeMode at the moment they are called. They see the right value
    // only if the window sets the mode before it runs the bound handler.
    core::MenuBindings bindings{
        {"N9", core::openWindow<TfrmTestChild>()},
        {"N105", [&](TfrmMain&) { modesSeen.push_back(dmMain->ExchangeMode); }},
        {"N113", [&](TfrmMain&) { modesSeen.push_back(dmMain->ExchangeMode); }},
        {"ToolButton11", core::openWindow<TfrmTestChild>()},
    };
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword, {}, bindings));
    ui::MainMenu& menu = frmMain->mainMenu();

    ASSERT_TRUE(menu.byName("N9")->click());
    ASSERT_TRUE(menu.byName("N9")->click());
    EXPECT_EQ(frmMain->childWindows().size(), 2) << "each click opens one more";

    // N10 and mnuSell have no entry in the bindings, and that alone disables them. N6 and N67
    // below have none either but stay enabled, and their clicks open no window.
    EXPECT_FALSE(menu.byName("N10")->isEnabled());
    EXPECT_TRUE(menu.byName("N10")->isVisible()) << "waiting, not hidden";
    EXPECT_FALSE(menu.byName("mnuSell")->isEnabled());
    EXPECT_FALSE(frmMain->findChild<QToolButton*>("ToolButton2")->isEnabled());

    EXPECT_TRUE(menu.byName("N6")->click()) << "no handler: a click does nothing";
    EXPECT_TRUE(menu.byName("N67")->click());
    EXPECT_EQ(frmMain->childWindows().size(), 2);

    ASSERT_TRUE(menu.byName("N105")->click());
    ASSERT_TRUE(menu.byName("N113")->click());
    // N105 is clicked first and N113 second, so the order of the two modes also shows that each
    // item sets its own instead of keeping the one left before.
    EXPECT_EQ(modesSeen, (std::vector<int>{mvschema::emExportData, mvschema::emExportDirectories}));
    EXPECT_EQ(services.statusLines.back(), "Экспорт справочников завершен");
    EXPECT_FALSE(menu.byName("N104")->isEnabled());

    // Two windows came from N9, and this click makes the third. The tool button is bound under its
    // own name, not through a menu item.
    frmMain->findChild<QToolButton*>("ToolButton11")->click();
    EXPECT_EQ(frmMain->childWindows().size(), 3) << "the tool button \"Поиск\" has its own entry";
    EXPECT_EQ(services.busyDepth, 0);
}

TEST_F(MainWindowTest, ABindingForAnItemTheMenuLacksIsRefused) {
    copyDatabase();
    writeStandardSettings();
    script({});
    // The script is empty because the refusal has to come before any login dialog. The test calls
    // start() itself, since startAs would go through a login.
    EXPECT_THROW(start({{"N999", core::openWindow<TfrmTestChild>()}}), std::invalid_argument);
    EXPECT_EQ(frmMain, nullptr) << "nothing dangling";
    stop();
    // The refused start has to be cleared away, with the termination state, before a second one
    // can be tried in the same process.
    core::resetTermination();
    // Unlike N999 this item exists, but the window handles it itself, so a binding for it is
    // refused as well.
    EXPECT_THROW(start({{"mnuExit", core::openWindow<TfrmTestChild>()}}), std::invalid_argument);
}

TEST_F(MainWindowTest, HelpOpensTheHelpFileOfTheCurrentFolderOrSaysItIsMissing) {
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    ASSERT_TRUE(frmMain->mainMenu().byName("N22")->click());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("\"Программа учета продаж АБ.chm\" не найден"),
              std::string::npos);
    EXPECT_TRUE(services.openedFiles.empty());

    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the next click looks for it.
    std::ofstream(m_dir.file("Программа учета продаж АБ.chm")) << "help";
    ASSERT_TRUE(frmMain->mainMenu().byName("N22")->click());
    ASSERT_EQ(services.openedFiles.size(), 1u);
    EXPECT_EQ(services.openedFiles[0], m_dir.file("Программа учета продаж АБ.chm"));
}

TEST_F(MainWindowTest, ExitClosesEveryOpenRecordOfTheUserCommitsAndDisconnects) {
    copyDatabase();
    // A record left open by a run that ended without the exit routine, and
    // another user's open record.
    exec("insert into USERLOG (IDUSERLOG, IDUSERS, DATEIN) values (900, 1, '01.01.2010 9:00')");
    exec("insert into USERLOG (IDUSERLOG, IDUSERS, DATEIN) values (901, 2, '01.01.2010 9:00')");
    writeStandardSettings();
    script({typeLogin(kAdminLogin, kAdminPassword)});
    ASSERT_TRUE(start());
    frmMain->mainMenu().byName("mnuExit")->click();
    EXPECT_TRUE(core::terminationRequested());
    EXPECT_EQ(core::terminationCode(), 0);
    EXPECT_FALSE(dmMain->IBDatabase.connected());
    // The log holds its 25-character opening stamp and nothing else. A failure on the way out
    // would have added a line.
    EXPECT_EQ(errorLog().size(), 25u) << "no failure";
    stop();

    // User 1 has two rows, the leftover 900 and the one this login wrote. They are read after
    // stop(), so only what the exit committed can be seen.
    const Rows rows = query("select IDUSERLOG, DATEOUT from USERLOG where IDUSERS = 1 order by 1");
    ASSERT_EQ(rows.size(), 2u) << "the login record was committed";
    EXPECT_NE(rows[0][1], "<null>");
    EXPECT_EQ(rows[0][1], rows[1][1]) << "one logout time for both";
    EXPECT_EQ(query("select DATEOUT from USERLOG where IDUSERLOG = 901")[0][0], "<null>");
}

TEST_F(MainWindowTest, ClosingTheWindowRunsTheSameExit) {
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    frmMain->show();
    EXPECT_TRUE(frmMain->close());
    EXPECT_TRUE(core::terminationRequested());
    EXPECT_FALSE(dmMain->IBDatabase.connected());
    // The window's close has already run the exit, so the direct call finds the work done. The log
    // size and the single USERLOG row below would show a second pass.
    frmMain->mnuExitClick();  // a second exit writes nothing more
    EXPECT_EQ(errorLog().size(), 25u);
    stop();
    const Rows rows = query("select DATEOUT from USERLOG");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0][0], "<null>");
}

TEST_F(MainWindowTest, OpenDirectoriesOpensTheSixteenListsAndReportsEachStep) {
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    TdmMain& dm = *dmMain;
    dm.qryCity.open();
    // The list is opened ahead and left at its end. Had OpenDirectories closed and reopened it,
    // the cursor would be back on the first row and the eof() check below would fail.
    dm.qryCity.last();
    services.statusLines.clear();
    frmMain->OpenDirectories();
    EXPECT_EQ(services.statusLines.size(), 16u);
    EXPECT_EQ(services.statusLines.back(), "Открывается справочник Валидаторов");
    // The casts give the four lists one common type, which the braced list of the loop needs.
    // qryValidator is the last list to be opened, so its being active shows the run went to the
    // end.
    for (db::Dataset* d : {static_cast<db::Dataset*>(&dm.qryAirCompany), static_cast<db::Dataset*>(&dm.tblBSO),
                           static_cast<db::Dataset*>(&dm.qryMenu), static_cast<db::Dataset*>(&dm.qryValidator)})
        EXPECT_TRUE(d->active()) << d->name();
    EXPECT_TRUE(dm.qryCity.eof()) << "an open list keeps its row";

    services.statusLines.clear();
    frmMain->OpenDirectories();
    EXPECT_EQ(services.statusLines.size(), 16u) << "all open: only the texts pass";
    EXPECT_EQ(errorLog().size(), 25u);
}

TEST_F(MainWindowTest, AFailingDirectoryStopsTheRestAndIsOnlyLogged) {
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    TdmMain& dm = *dmMain;
    // The broken statement sits in the middle of the order: qryCity is opened before it,
    // qryDocType and qryValidator would come after. The checks below see the run stop at this
    // point.
    dm.qryOperationType.sql().clear();
    dm.qryOperationType.sql().add("select * from NO_SUCH_TABLE");
    frmMain->OpenDirectories();
    EXPECT_TRUE(dm.qryCity.active());
    EXPECT_FALSE(dm.qryDocType.active());
    EXPECT_FALSE(dm.qryValidator.active());
    // The text is shown before the list is opened, so the last line names the directory that
    // failed.
    EXPECT_EQ(services.statusLines.back(), "Открывается справочник типов операций");
    EXPECT_TRUE(services.messages.empty());
    const std::string log = errorLog().substr(25);
    EXPECT_EQ(log.rfind("- сбой операции открытие справочников ", 0), 0u);
    // The first line end found is also the last three characters, so the log gained exactly one
    // line after its stamp.
    EXPECT_EQ(log.find(" \n\r"), log.size() - 3);
}

}  // namespace
}  // namespace core_test
