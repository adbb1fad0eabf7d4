#pragma once
// The main window TfrmMain: the frame of the program. Its menu and tool bar
// open the other windows inside it, its caption shows the working period,
// its status bar is every window's message line, and it tells the user when
// a newer version is published. Creating it runs the login; closing it (or
// the item "Выход") runs the exit routine.

#include <QLabel>
#include <QPointer>
#include <QToolBar>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/menu_bindings.h"
#include "platform/ui/controls.h"
#include "platform/ui/main_window_base.h"
#include "platform/ui/services.h"

namespace db {
class DatasetPlace;
}

class TfrmMain : public ui::MainWindowBase {
    Q_OBJECT
public:
    // The caption before the period is added: [Name] SoftName, or this.
    static constexpr const char* kDesignCaption = "Учет продаж Morvel";

    // Builds the menu, tool bar, version label and update notice; sets
    // frmMain. `bindings` say what the items open (menu_bindings.h); an item
    // without one is disabled. Throws std::invalid_argument when a binding
    // names no item of the menu or an item the window handles itself.
    explicit TfrmMain(core::MenuBindings bindings = {});
    ~TfrmMain() override;

    // The exit routine: stamps the logout of the verified user in every open
    // USERLOG row of that user, commits when the sale list is open, closes
    // the connection, and asks the program to end. Runs its database steps
    // once per run; a failure of them is logged ("- сбой закрытия базы ")
    // and the program ends all the same. Never throws.
    void mnuExitClick();
    // "Выход": every window is closed as the user closes it (see
    // childrenClosedByUser), then the exit routine runs. A window holding
    // typed work that the user keeps open keeps the program open.
    void closeProgram();
    // Opens the sixteen directory datasets that lookups bind to, each after
    // its status text; an open one is left as it is. A failure stops there
    // and is logged ("- сбой операции открытие справочников "). Never throws.
    void OpenDirectories();
    // "Справка": the help file in the current folder through the desktop;
    // a message when it is missing. Throws std::runtime_error when the
    // desktop cannot open it.
    void N22Click();
    // Asks for the version page (the [Update] VersionPage setting) in the
    // background, unless no address is set or a request is under way; the
    // answer shows the update notice when the version differs.
    void checkForUpdate();
    // The key of this run's login record in USERLOG; 0 before the login.
    std::int64_t loginRecordId() const { return m_loginRecordId; }

    // Components, named as the windows of the program know them.
    QToolBar* tbMain;
    QLabel* Version;           // "Версия: " + the program's version
    QWidget* pnlURL;           // the update notice, hidden until a newer version is found
    QLabel* lblVersion;        // "Доступна новая версия: "
    ui::HyperLinkEdit* dxHyperLinkEdit1;  // the update page

protected:
    // The login and everything it decides: the login record, the menu
    // switches of the settings, the cashier restriction, the rights of the
    // role, then the caption and the version.
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    // The user closing the window ends the program: see childrenClosedByUser().
    void closeEvent(QCloseEvent* event) override;

private:
    // The user ends the program (the window's close, closeProgram): every child
    // window is closed first as the user closes it, so one holding unsaved
    // work asks whether to drop it (the sale window: "Продажа не сохранена.
    // Закрыть окно без сохранения?"). False, the program kept open, when one
    // stays open. True at once when the program is ending already (a signal,
    // a lost link), with nobody to answer.
    bool childrenClosedByUser();
    void buildToolBar();
    void buildUpdateNotice();
    void bindMenuItems();
    void bindItem(ui::MenuItem& item);
    void runBinding(const std::string& name);
    void runExchangeItem(const std::string& name, int mode);
    bool hasBinding(const std::string& name) const;
    void setMenuEnabled(bool enabled);

    bool runLogin();
    void writeLoginRecord();
    void applyMenuSwitches();
    void restrictCashier();
    void applyMenuRights();
    void setCaptionAndVersion();
    void closeSession();
    void showUpdateNotice(const ui::HttpReply& reply);

    // ---- a lost database link (mv_main_link.cpp) ---------------------------
    // Set up by the constructor: the data module calls askToReconnect once
    // the action that found the link lost is over.
    void watchDatabaseLink();
    void stopWatchingDatabaseLink();
    // One box names the loss, says what became of unsaved work and offers
    // to connect again (the server's words last); while it is open the
    // status line says the link is lost. While the database cannot be
    // reached a box says so and offers another try. Connected again, every
    // dataset that was open is opened again at its row and every window
    // shows what it showed; then the status line says the link is back.
    // The link lost again under that return shows no box of its own: the
    // question asks again, saying the link is lost again, and the return
    // starts over from the places noted at the first loss. Ending shows why,
    // asks the program to end with code 1 and closes every window (this one
    // runs its exit routine). Nothing when the link is not lost or when the
    // program ends.
    void askToReconnect();
    std::string lostQuestion(const std::string& loss) const;
    std::optional<std::vector<std::string>> windowsOfRowsTyped() const;
    bool connectAgain(const std::string& question);
    bool returnEverything(const std::vector<db::DatasetPlace>& places);
    void endWithoutConnection();

    core::MenuBindings m_bindings;
    std::vector<std::pair<QPointer<ui::MenuItem>, bool>> m_itemStates;  // while the menu is disabled
    std::int64_t m_loginRecordId = 0;
    bool m_sessionClosed = false;
    bool m_updatePending = false;
    bool m_updateDisabled = false;
};

// The main window of the run; null before it is built and after it is gone.
extern TfrmMain* frmMain;

namespace core {

// The action that opens a new window of class W inside the main window (W
// derives from ui::ChildWindow and is built without arguments).
template <class W>
MenuAction openWindow() {
    return [](TfrmMain& main) { main.openChild<W>(); };
}

// The program's end after a window's own work is done (a blank receipt, an
// import): TfrmMain::closeProgram, so each window holding typed work asks
// first. Without a main window no other window is open: the end is asked for.
void closeProgram();

}  // namespace core
