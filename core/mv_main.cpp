/*
 * Wires the menu and tool bar to the actions handed to the constructor, then carries the window
 * from its first show to the end of the session. A click runs the item's onClick, which leads
 * either to a method of this window or through runBinding to the matching action. Settings, the
 * verified user and the datasets are reached through the global dmMain. The window's close and the
 * exit item both ask the child windows first; the exit work itself sits in mnuExitClick, where
 * m_sessionClosed limits the database steps to one run. The update check is asynchronous: its
 * reply is compared with the label text that setCaptionAndVersion wrote.
 */
#include "core/mv_main.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/app_control.h"
#include "core/login_stamp.h"
#include "core/main_menu_layout.h"
#include "core/mv_dm.h"
#include "platform/log/error_log.h"
#include "platform/ui/application.h"
#include "platform/ui/version.h"
#include "schema/fixed_ids.h"

TfrmMain* frmMain = nullptr;

namespace {

// Items the main window handles itself; the bindings may not name them.
// N6 and N67 have no handler: a click does nothing.
const char* const kOwnItems[] = {"mnuExit", "N22", "N6", "N67"};

// Pairs an exchange item with the mode it stands for. bindItem looks names up in the table below
// and wraps a match in runExchangeItem, so a click on "N105" sets ExchangeMode to emExportData
// before its bound action runs.
struct ExchangeItem {
    const char* name;
    int mode;
};
const ExchangeItem kExchangeItems[] = {
    {"N104", mvschema::emImportData},
    {"N105", mvschema::emExportData},
    {"N112", mvschema::emImportDirectories},
    {"N113", mvschema::emExportDirectories},
};

// Compares text, not pointers, because the left side is a std::string. bindMenuItems uses it to
// refuse bindings to these items, bindItem to leave them enabled although nothing is bound.
bool isOwnItem(const std::string& name) {
    return std::any_of(std::begin(kOwnItems), std::end(kOwnItems),
                       [&](const char* own) { return name == own; });
}

}  // namespace

// The panel is initialised before the label and the link because both take it as their parent; the
// members' declaration order in the class decides this. In the body, buildMainMenu has to come
// before bindMenuItems and buildToolBar, which both look items up by name.
TfrmMain::TfrmMain(core::MenuBindings bindings)
    : ui::MainWindowBase("frmMain"),
      tbMain(new QToolBar(this)),
      Version(new QLabel("Version", this)),
      pnlURL(new QWidget(this)),
      lblVersion(new QLabel("Доступна новая версия: ", pnlURL)),
      dxHyperLinkEdit1(new ui::HyperLinkEdit("dxHyperLinkEdit1", pnlURL)),
      m_bindings(std::move(bindings)) {
    // [Name] SoftName replaces the design caption; the period follows later.
    const bool softName = dmMain && dmMain->SoftName;
    setWindowTitle(softName ? QString::fromStdString(*dmMain->SoftName) : kDesignCaption);
    Version->setObjectName("Version");
    statusBar()->addPermanentWidget(Version);
    core::buildMainMenu(mainMenu());
    bindMenuItems();
    buildToolBar();
    buildUpdateNotice();
    watchDatabaseLink();
    // Last: a constructor that throws leaves no dangling frmMain behind.
    frmMain = this;
}

TfrmMain::~TfrmMain() {
    // The handlers set by watchDatabaseLink capture this window, so they are removed before it
    // goes. The test that follows clears frmMain only while it still points here.
    stopWatchingDatabaseLink();
    if (frmMain == this) frmMain = nullptr;
}

// ---------------------------------------------------------------- menu and tool bar

bool TfrmMain::hasBinding(const std::string& name) const {
    // An entry whose action is empty does not count, so its item is disabled just like one with no
    // entry at all.
    return std::any_of(m_bindings.begin(), m_bindings.end(),
                       [&](const core::MenuBinding& b) { return b.item == name && b.action; });
}

// The first entry with this name and a non-empty action wins; later duplicates are not run.
// Without a match the call does nothing.
void TfrmMain::runBinding(const std::string& name) {
    for (const core::MenuBinding& b : m_bindings)
        if (b.item == name && b.action) return b.action(*this);
}

// The exchange window reads the mode the item sets; the hourglass shows
// while it is built for the items that always had it.
void TfrmMain::runExchangeItem(const std::string& name, int mode) {
    dmMain->ExchangeMode = mode;
    if (mode == mvschema::emExportData) {
        runBinding(name);
        return;
    }
    {
        // The inner block ends the life of the busy cursor before the status text below is
        // written, and also when the action throws. A throw skips that text, so completion is
        // reported only after the action returned.
        ui::BusyCursor busy;
        runBinding(name);
    }
    if (mode == mvschema::emExportDirectories) ui::showStatus("Экспорт справочников завершен");
}

// Goes down to the leaves, since an item with children only opens its submenu and gets no handler.
// For a leaf the order of the tests matters: the window's own items are settled before the
// bindings are consulted, otherwise they would be disabled as unbound.
void TfrmMain::bindItem(ui::MenuItem& item) {
    if (item.count() > 0) {
        for (int i = 0; i < item.count(); ++i) bindItem(item.at(i));
        return;
    }
    const std::string name = item.objectName().toStdString();
    if (name == "mnuExit") {
        item.onClick = [this] { closeProgram(); };
        return;
    }
    if (name == "N22") {
        item.onClick = [this] { N22Click(); };
        return;
    }
    if (isOwnItem(name)) return;
    if (!hasBinding(name)) {
        // Its window comes with a later part of the program.
        item.setEnabled(false);
        return;
    }
    for (const ExchangeItem& exchange : kExchangeItems) {
        if (name == exchange.name) {
            // The name and the mode are captured by value because the handler runs long after this
            // call and its locals are gone. The binding itself is looked up again at each click.
            item.onClick = [this, name, mode = exchange.mode] { runExchangeItem(name, mode); };
            return;
        }
    }
    item.onClick = [this, name] { runBinding(name); };
}

void TfrmMain::bindMenuItems() {
    // Every binding is checked before the first item is touched, so a wrong name throws with no
    // handler set yet. "ToolButton11" is passed over because it names a tool button that
    // buildToolBar creates without a menu item.
    for (const core::MenuBinding& b : m_bindings) {
        if (b.item == "ToolButton11") continue;
        ui::MenuItem* item = mainMenu().byName(QString::fromStdString(b.item));
        // An item with children is refused too: bindItem would only walk through it, and the
        // binding would never run. The null test has to stay first, as count() needs an item.
        if (!item || item->count() > 0 || isOwnItem(b.item))
            throw std::invalid_argument("the main menu has no item " + b.item + " to bind");
    }
    for (int i = 0; i < mainMenu().count(); ++i) bindItem(mainMenu().at(i));
}

// The menu items are dereferenced straight from byName, so every name used here must exist in the
// menu that buildMainMenu made. Renaming an item there means changing it here as well.
void TfrmMain::buildToolBar() {
    tbMain->setObjectName("tbMain");
    tbMain->setMovable(false);
    tbMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, tbMain);
    ui::MainMenu& menu = mainMenu();
    addToolButton(tbMain, "ToolButton2", *menu.byName("mnuSell"));
    QToolButton* find = addToolButton(tbMain, "ToolButton11", "Поиск", "Поиск авиабилета",
                                      [this] { runBinding("ToolButton11"); });
    // bindItem never meets this button, so its enabled state is set here by the same hasBinding
    // test that menu items get.
    find->defaultAction()->setEnabled(hasBinding("ToolButton11"));
    tbMain->addSeparator()->setObjectName("ToolButton1");
    addToolButton(tbMain, "ToolButton3", *menu.byName("mnuSpravochnik"));
    addToolButton(tbMain, "ToolButton6", *menu.byName("mnuToKassir"));
    tbMain->addSeparator()->setObjectName("ToolButton5");
    addToolButton(tbMain, "ToolButton7", *menu.byName("ReportRP"));
    addToolButton(tbMain, "ToolButton9", *menu.byName("ReportRK"));
    addToolButton(tbMain, "ToolButton10", *menu.byName("mnuKassirDay"));
    addToolButton(tbMain, "ToolButton12", *menu.byName("N3"));
    tbMain->addSeparator()->setObjectName("ToolButton8");
    addToolButton(tbMain, "ToolButton4", *menu.byName("mnuExit"));
}

// Enabling the menu bar again enables every submenu with it, and with them
// the items that carry them: each item gets back the state it had. A hidden
// item reads as disabled only because it is hidden; it is left alone, so
// the rights can still show it enabled.
void TfrmMain::setMenuEnabled(bool enabled) {
    if (!enabled) {
        m_itemStates.clear();
        // Recorded before the bar is switched off, so the saved states are the items' own and not
        // an effect of the switch.
        for (ui::MenuItem* item : menuBar()->findChildren<ui::MenuItem*>())
            if (item->isVisible()) m_itemStates.emplace_back(item, item->isEnabled());
    }
    menuBar()->setEnabled(enabled);
    tbMain->setEnabled(enabled);
    if (enabled) {
        // Runs after the bar is enabled, because that step would overwrite the states restored
        // here. The pointers are QPointers: an item deleted while the menu was disabled reads as
        // null and is skipped.
        for (const auto& [item, state] : m_itemStates)
            if (item) item->setEnabled(state);
        m_itemStates.clear();
    }
}

// The notice sits at the bottom of the window, under the child windows.
void TfrmMain::buildUpdateNotice() {
    pnlURL->setObjectName("pnlURL");
    lblVersion->setObjectName("lblVersion");
    auto* row = new QHBoxLayout(pnlURL);
    row->addStretch();
    row->addWidget(lblVersion);
    row->addWidget(dxHyperLinkEdit1);
    row->addStretch();
    pnlURL->hide();

    // takeCentralWidget hands the child window area over without deleting it; setCentralWidget
    // alone would destroy the old central widget. The layout then makes the new frame the parent
    // of both the area and the notice.
    QWidget* area = takeCentralWidget();
    auto* frame = new QWidget(this);
    frame->setObjectName("pnlClient");
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch of 1 gives the area all spare height, so the notice takes only what it needs
    // while shown and nothing while hidden.
    column->addWidget(area, 1);
    column->addWidget(pnlURL);
    setCentralWidget(frame);
}

// ---------------------------------------------------------------- life of the window

void TfrmMain::FormShow() {
    // The item is addressed by position, so adding or moving menu entries ahead of it changes
    // which one appears. Without the setting nothing is hidden here; the item stays as it was.
    if (dmMain && dmMain->ReportIA) mainMenu().at(4, 15).setVisible(true);
}

void TfrmMain::FormActivate() { checkForUpdate(); }

void TfrmMain::FormClose() { mnuExitClick(); }

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!childrenClosedByUser()) {
        // Ignoring the event keeps the window open, and returning here keeps the base class from
        // handling the close.
        event->ignore();
        return;
    }
    ui::MainWindowBase::closeEvent(event);
}

bool TfrmMain::childrenClosedByUser() {
    if (core::terminationRequested() || ui::Application::stopRequested()) return true;
    // Stops at the first window that stays open. Those closed before it are not brought back, so a
    // refused exit can still leave fewer windows than before.
    for (ui::ChildWindow* child : childWindows())
        if (!child->closeWindow()) return false;
    return true;
}

void TfrmMain::setCaptionAndVersion() {
    // Appends to the current title, so the base caption must already be set and a second call
    // would add the period twice.
    setWindowTitle(windowTitle() + " Период с " + QString::fromStdString(dmMain->DateBegin) +
                   " по " + QString::fromStdString(dmMain->DateEnd));
    Version->setText(QString::fromStdString(ui::programVersion()));
    // showUpdateNotice builds the same prefix for its comparison; changing it in one place only
    // would make every published version look different.
    Version->setText("Версия: " + Version->text());
}

// ---------------------------------------------------------------- exit

void TfrmMain::closeProgram() {
    if (childrenClosedByUser()) mnuExitClick();
}

void TfrmMain::mnuExitClick() {
    if (!m_sessionClosed) {
        // Set before the work starts, so neither a failure in closeSession nor a second call on
        // the way out repeats the database steps. The request to end is made on every call.
        m_sessionClosed = true;
        closeSession();
    }
    core::requestTermination(0);
}

// Without a connection there is nothing to stamp or close. All steps share one try: a failure
// skips the ones after it but does not leave the routine, so mnuExitClick still gets to ask for
// the end.
void TfrmMain::closeSession() {
    if (!dmMain || !dmMain->IBDatabase.connected()) return;
    TdmMain& dm = *dmMain;
    try {
        const core::LoginStamp stamp = core::loginStamp();
        dm.IBTransactionSell->ensureActive();
        // Every open record of the user: this login's, and any left open by
        // a run that ended without this routine.
        if (!dm.LoginFailed && dm.LoginUser) {
            db::Query& command = dm.qryCommand;
            command.sql().clear();
            command.sql().add("Update UserLog");
            // All matching rows get the same time, so a record left open by an earlier run
            // receives this logout's time. Rows that already have a DateOut keep it.
            command.sql().add("Set DateOut = ", stamp.time);
            command.sql().add("Where idusers = ", static_cast<long long>(dm.LoginUser->id));
            command.sql().add("and DateOut is null");
            command.execSql();
        }
        if (dm.qrySell.active()) dm.IBTransactionSell->commit();
        // Closing commits what is still pending.
        dm.IBDatabase.close();
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой закрытия базы ", e.what());
    }
}

// ---------------------------------------------------------------- help

void TfrmMain::N22Click() {
    const std::string& name = core::helpFile();
    const std::filesystem::path file = std::filesystem::current_path() / name;
    // Anything that is not a regular file counts as missing, a folder of that name included.
    if (name.empty() || !std::filesystem::is_regular_file(file)) {
        ui::showMessage("Файл справки \"" + name + "\" не найден в папке " +
                            std::filesystem::current_path().string() + ".",
                        "", ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    ui::services().desktop->openFile(file.string());
}

// ---------------------------------------------------------------- update notice

void TfrmMain::checkForUpdate() {
    if (!dmMain || dmMain->UpdateVersionPage.empty() || m_updatePending || m_updateDisabled) return;
    // The reply may arrive after the window is destroyed; the QPointer is null by then and the
    // callback returns without touching it.
    QPointer<TfrmMain> self(this);
    try {
        // Raised before the request is sent, so that a callback clears it afterwards in any case.
        // While it is set, further activations send nothing; a failed reply clears it too, and the
        // next activation tries again.
        m_updatePending = true;
        ui::httpGet(dmMain->UpdateVersionPage, [self](const ui::HttpReply& reply) {
            if (!self) return;
            self->m_updatePending = false;
            self->showUpdateNotice(reply);
        });
    } catch (const std::invalid_argument& e) {
        // An address that is not http(s): said once, not at every activation.
        m_updatePending = false;
        m_updateDisabled = true;
        mvlog::errorLog().writeFailure("сбой проверки обновления ", e.what());
    }
}

// The page's first line is the published version. A failed request or an
// empty page shows nothing; once shown, the notice stays.
void TfrmMain::showUpdateNotice(const ui::HttpReply& reply) {
    if (!reply.ok) return;
    const QString body = QString::fromStdString(reply.body);
    // Trimming also drops the carriage return of a CRLF page: "2.9\r\nnotes" gives "2.9".
    const QString firstLine = body.section('\n', 0, 0).trimmed();
    if (firstLine.isEmpty()) return;
    // Tests for difference as text, not for order. With the label at "Версия: 2.10", a first line
    // of "2.10" shows nothing, while "2.11" and also "2.9" bring up the notice.
    if (QString("Версия: " + firstLine).trimmed() == Version->text().trimmed()) return;
    dxHyperLinkEdit1->setLink(QString::fromStdString(dmMain->UpdateDownloadPage));
    pnlURL->show();
}

// ---------------------------------------------------------------- directories

void TfrmMain::OpenDirectories() {
    TdmMain& dm = *dmMain;
    // The pairs hold addresses of dmMain's own datasets, and the array order is the order of
    // opening.
    const std::pair<const char*, db::Dataset*> steps[] = {
        {"Открывается справочник АК", &dm.qryAirCompany},
        {"Открывается справочник типов БСО", &dm.qryBSO},
        {"Открывается справочник вид перевозки", &dm.qryCarryType},
        {"Открывается справочник городов", &dm.qryCity},
        {"Открывается справочник типов операций", &dm.qryOperationType},
        {"Открывается справочник типов документов", &dm.qryDocType},
        {"Открывается справочник фирм", &dm.qryFirm},
        {"Открывается справочник остатков", &dm.qryOstatok},
        {"Открывается справочник инкасс", &dm.qryInkassa},
        {"Открывается справочник видов оплаты", &dm.qryPayType},
        {"Открывается справочник кассиров", &dm.qryPerson},
        {"Открывается справочник точек продажи", &dm.qryPlace},
        {"Открывается справочник тарифов", &dm.qryTariffType},
        {"Открывается справочник таблица БСО", &dm.tblBSO},
        {"Открывается справочник прав пользователей", &dm.qryMenu},
        {"Открывается справочник Валидаторов", &dm.qryValidator},
    };
    try {
        for (const auto& [text, dataset] : steps) {
            ui::showStatus(text);
            // Skipping open datasets makes the method repeatable: after a failure those already
            // opened stay open, and another call carries on with the rest.
            if (!dataset->active()) dataset->open();
        }
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой операции открытие справочников ", e.what());
    }
}

namespace core {

// frmMain is null until the constructor has finished, so a call made while the window is being
// built goes straight to the request to end, with no database steps.
void closeProgram() {
    if (frmMain) {
        frmMain->closeProgram();
    } else {
        requestTermination(0);
    }
}

}  // namespace core
