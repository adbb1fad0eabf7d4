// The sale window's life: building, creation, activation and closing.

#include "sale/mv_sell.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "sale/sale_window_state.h"
#include "sale/save_in_doubt.h"
#include "sale/statement_cache.h"
#include "sale/trace_window.h"
#include "sale/working_period.h"

namespace {

// The top-level items an open sale window hides: all but "Помощь" (5) and "Выход" (6).
constexpr int kHiddenItems[] = {0, 1, 2, 3, 4, 7, 8};

}  // namespace

TfrmSell::TfrmSell() : ui::ChildWindow("frmSell") {
    setWindowTitle("Продажа авиабилета");
    buildButtonPanel();
    buildGridPanel();
    buildEntryPanel();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(pnlGrid, 1);
    column->addWidget(pnlMain);
    column->addWidget(pnlButton);
    bindControls();
    bindHandlers();
    bindEntryHandlers();
    dxDBGrid1->view()->viewport()->installEventFilter(this);
    // A sale is stored by "OK" alone, whole with its coupons: leaving a sale
    // being entered (another row, "+", a refresh) drops it rather than
    // storing it half entered. The datasets are shared, so the rule names no window.
    dmMain->qrySell.setOnLeavePending([](db::Dataset&) { dropPendingEntry(); });
    dmMain->qryCupon.setOnNewRecord([](db::Dataset& coupon) { newCouponDefaults(coupon); });
    dmMain->qryTaxes.setOnNewRecord([](db::Dataset& taxes) { newTaxLineDefaults(taxes); });
}

TfrmSell::~TfrmSell() {
    // A window destroyed without being closed (the program ends) still
    // stops counting among the open sale windows.
    if (m_registered) {
        try {
            forgetWindow();
        } catch (...) {
        }
    }
}

// Made again when the data module has started another shared transaction.
sale::StatementCache& TfrmSell::statements() {
    db::Transaction& shared = *dmMain->IBTransactionSell;
    if (!m_statements || &m_statements->transaction() != &shared)
        m_statements = std::make_unique<sale::StatementCache>(shared);
    return *m_statements;
}

void TfrmSell::bindHandlers() {
    btnOK->onClick = [this] { btnOKClick(); };
    // The sale navigator's "post" saves as "OK" does, never the sale row alone.
    // Its "cancel" drops the sale's parts with it, as "Отмена" does; its
    // other buttons that leave the sale being entered ask as "Отмена" does.
    DBNavigator->beforeAction = [this](ui::DbNavigator::Button button) {
        using Nav = ui::DbNavigator::Button;
        switch (button) {
            case Nav::Cancel:
                btnCancelClick();
                return false;
            case Nav::Post:
                if (btnOK->isEnabled()) btnOKClick();
                return false;
            case Nav::First:
            case Nav::Prior:
            case Nav::Next:
            case Nav::Last:
            case Nav::Insert:
            case Nav::Refresh:
                return entryMayBeDropped(EntryDrop::Leave);
            case Nav::Delete:
            case Nav::Edit:
                return true;
        }
        return true;
    };
    dxDBGrid->beforeRowChange = [this] { return entryMayBeDropped(EntryDrop::Leave); };
    // Amount edits: leaving one recounts the coupon (and its VAT).
    dedPrice->onExit = [this] { dedPriceExit(); };
    for (ui::DbNumberEdit* e : {static_cast<ui::DbNumberEdit*>(cedTakcaRU),
                                static_cast<ui::DbNumberEdit*>(cedTakcaRUPP)})
        e->onExit = [this] { cedTakcaRUExit(); };
    for (ui::DbNumberEdit* e : {dedCKS, dedCKSPP}) e->onExit = [this] { dedCKSExit(); };
    for (ui::DbNumberEdit* e : {dedAGS, dedAGSPP}) e->onExit = [this] { dedAGSExit(); };
    for (ui::DbNumberEdit* e : {dedIVU, dedBronP, dedFuel, dedFuelP, edtAfes,
                                static_cast<ui::DbNumberEdit*>(cedPriceUE)})
        e->onExit = [this] { dedIVUExit(); };
    for (ui::DbNumberEdit* e : {dedBron, dedIVUP}) e->onExit = [this] { dedBronExit(); };
    for (ui::DbNumberEdit* e : {dedBackPay, dedBackPayP}) e->onExit = [this] { dedBackPayExit(); };
    for (ui::DbNumberEdit* e : {edtSborVPD, edtSborVPDP}) e->onExit = [this] { edtSborVPDExit(); };
    edtFine->onExit = [this] { edtFineExit(); };
    dedTaxNDS->onExit = [this] { dedTaxNDSExit(); };
    dxDBCurrencyEdit1->onExit = [this] { dxDBCurrencyEdit1Exit(); };
    dedPriceP->onExit = [this] { dedPrice1Exit(); };
    dedPriceP->onChange = [this] { dedPrice1Change(); };
    dedCommission->onChange = [this] { dedCommissionChange(); };
    CheckBox1->onClick = [this] { CheckBox1Click(); };
    dxDBCheckEdit1->onClick = [this] { dxDBCheckEdit1Click(); };
    DBGridTrace->onDblClick = [this] { DBGridTraceDblClick(); };
    edtNumber->onChange = [this] { edtNumber1Change(); };
    dxDBLookupEdit1->onChoosing = [this] { dxDBLookupEdit1Change(); };
    dxDBLookupEdit1->onChange = [this] { dxDBLookupEdit1Change(); };
    dedCPUI->onKeyPress = [this](QChar& key) { dedCPUIKeyPress(key); };
    edBronNumber->onChange = [this] { edBronNumberChange(); };
    edBronNumber->onExit = [this] { edBronNumberExit(); };
}

// ---------------------------------------------------------------- creation

void TfrmSell::FormCreate() {
    ui::showStatus("Открывается форма продажи билета");
    PageControl->setActivePage(TabSheet1);
    sale::SaleWindowState& state = sale::saleWindowState();
    // The menu as it was before any sale window hid it: a second window
    // opened meanwhile finds it reduced and must not take that for the original.
    if (state.OpenWindows == 0 && frmMain) {
        for (int i = 0; i < sale::kTopMenuItems; ++i)
            if (ui::MenuItem* item = frmMain->mainMenu().find(i))
                state.SavedMenuVisibility[static_cast<size_t>(i)] = item->isVisible();
    }
    ++state.OpenWindows;
    m_registered = true;
    // The first 25 characters of "-> Открылась форма Sell \n\r": the line feed
    // ends it, the carriage return is cut off.
    mvlog::errorLog().writeRaw("-> Открылась форма Sell \n");
}

void TfrmSell::hideMainMenu() {
    if (!frmMain) return;
    for (int i : kHiddenItems)
        if (ui::MenuItem* item = frmMain->mainMenu().find(i)) item->setVisible(false);
}

void TfrmSell::restoreMainMenu() {
    if (!frmMain) return;
    const sale::SaleWindowState& state = sale::saleWindowState();
    for (int i = 0; i < sale::kTopMenuItems; ++i)
        if (ui::MenuItem* item = frmMain->mainMenu().find(i))
            item->setVisible(state.SavedMenuVisibility[static_cast<size_t>(i)]);
}

void TfrmSell::forgetWindow() {
    m_registered = false;
    sale::SaleWindowState& state = sale::saleWindowState();
    if (state.OpenWindows > 0) --state.OpenWindows;
    if (state.OpenWindows == 0) restoreMainMenu();
}

// ---------------------------------------------------------------- activation

void TfrmSell::FormActivate() {
    ui::BusyCursor busy;
    TdmMain& dm = *dmMain;
    sbnAdd->setEnabled(dm.NoAddFirm == 0);
    if (frmMain) frmMain->OpenDirectories();
    try {
        ui::showStatus("Открывается дерево билетов");
        hideMainMenu();
        openDayTotals();
        if (!dm.IBTransactionSell->active()) dm.IBTransactionSell->start();
        if (!dm.qryCupon.active()) dm.qryCupon.open();
        CheckBox1->setChecked(true);
        ui::showStatus("Ввод проданного билета");
    } catch (const std::exception& e) {
        mvlog::errorLog().writeLine("- ошибка открытия Sell " + std::string(e.what()));
        restoreMainMenu();
    }
    if (dm.Afes) {
        edtAfes->show();
        Label48->show();
    }
    if (subWindow() && !subWindow()->isMaximized()) setMaximized();
}

// ---------------------------------------------------------------- a new connection

void TfrmSell::keepPlace() {
    TdmMain& dm = *dmMain;
    m_place = Place{!dxDBGrid1->isVisibleTo(this), db::DatasetPlace(dm.qryvSells, "SELLDATE"),
                    db::DatasetPlace(dm.qrySell), db::DatasetPlace(dm.qryCupon)};
}

// The main window has opened the data module's datasets again at their rows
// (the day list and the sales of the day shown among them, in their own
// text); the day is found again by its date, as the list may have grown.
void TfrmSell::returnToPlace() {
    // The blank the lost sale marked was unmarked with it by the server.
    m_markedBlank.reset();
    btnOK->setEnabled(false);
    returnToDayAndSale();
    if (m_saveAtLoss) tellSaveAtLoss();
}

// The place stays kept until the next loss notes another: the link may be
// lost again before the return is done, and the next return starts over.
void TfrmSell::returnToDayAndSale() {
    if (!m_place) return;
    const Place& place = *m_place;
    place.day.returnTo();
    if (!place.dayOpen) return;
    if (!dmMain->qrySell.active()) dxDBGrid1DblClick();
    place.sale.returnTo();
    // Every part of the sale the window shows, whatever the loss left open:
    // a save it met, or a move whose reads it cut short, leaves some closed.
    for (db::Query* rows : dmMain->saleRows())
        if (!rows->active()) rows->open();
    place.coupon.returnTo();
}

void TfrmSell::noteSaveAtLoss(SaveRecord save, bool stored) {
    TdmMain& dm = *dmMain;
    (stored ? dm.SaleStoredAtLoss : dm.SaleInDoubt) = saleOf(save);
    m_saveAtLoss = SaveAtLoss{std::move(save), stored};
}

// A save known stored is shown as after any save that held: the question
// has said it is stored. For a save in doubt the server tells, read afresh,
// whether it kept it. Stored, the save is journaled as after any save that
// held, and known stored from then on: should the link be lost again
// before the sale is shown, the next question says it is stored. Not
// stored, the cashier enters the sale, or the changes to a stored one,
// again. A read that fails leaves the doubt for the next connection.
void TfrmSell::tellSaveAtLoss() {
    const bool doubted = !m_saveAtLoss->stored;
    if (doubted && !settleDoubt()) return;
    TdmMain& dm = *dmMain;
    try {
        reloadSales(m_saveAtLoss->save.keys);
    } catch (const std::exception&) {
        if (!dm.linkLost()) forgetSaveAtLoss();
        throw;
    }
    const SaveRecord save = std::move(m_saveAtLoss->save);
    forgetSaveAtLoss();
    if (!doubted) return;
    ui::showMessage(save.edit ? changesOf(save) + " записаны в базу: вносить их снова не нужно."
                              : saleOf(save) + " записана в базу: вводить ее снова не нужно.",
                    "", ui::Buttons::Ok, ui::Icon::Information);
}

// Whether the database holds the save in doubt. Held, it is journaled and
// known stored: true. Not, the cashier is told to enter it again: false;
// not known (no mark written), to look for it first: false.
bool TfrmSell::settleDoubt() {
    TdmMain& dm = *dmMain;
    SaveRecord& save = m_saveAtLoss->save;
    if (save.mark.number == 0) {
        // A database the upgrade could not give the marks' table.
        const std::string told =
            save.edit ? changesOf(save) +
                            " сохранялись в момент потери связи, и эта база данных не может "
                            "сказать, записаны ли они: проверьте продажу в списке продаж, прежде "
                            "чем вносить их снова."
                      : saleOf(save) +
                            " сохранялась в момент потери связи, и эта база данных не может "
                            "сказать, записана ли она: найдите ее в списке продаж, прежде чем "
                            "вводить ее снова.";
        mvlog::errorLog().writeRaw(told + " \n\r");
        forgetSaveAtLoss();
        ui::showMessage(told, "", ui::Buttons::Ok, ui::Icon::Warning);
        return false;
    }
    const bool stored = sale::saveStored(dm.IBDatabase.connection(), save.mark);
    mvlog::errorLog().writeRaw((save.edit ? changesOf(save) + (stored ? " записаны" : " не записаны")
                                          : saleOf(save) + (stored ? " записана" : " не записана")) +
                               " в базу до потери связи \n\r");
    if (!stored) {
        const bool edit = save.edit;
        const std::string told =
            edit ? changesOf(save) + " в базу не записаны: сервер их отменил. Внесите их снова."
                 : saleOf(save) + " в базу не записана: сервер ее отменил. Введите ее снова.";
        forgetSaveAtLoss();
        ui::showMessage(told, "", ui::Buttons::Ok, ui::Icon::Warning);
        return false;
    }
    if (!save.journal.empty()) writeJournal(save.journal, save.sellDateText);
    save.journal.clear();
    m_saveAtLoss->stored = true;
    dm.SaleStoredAtLoss = dm.SaleInDoubt;
    dm.SaleInDoubt.clear();
    return true;
}

void TfrmSell::forgetSaveAtLoss() {
    m_saveAtLoss.reset();
    dmMain->SaleInDoubt.clear();
    dmMain->SaleStoredAtLoss.clear();
}

std::string TfrmSell::saleOf(const SaveRecord& save) {
    return save.blank.empty() ? "Продажа" : "Продажа по БСО " + save.blank;
}

std::string TfrmSell::changesOf(const SaveRecord& save) {
    return "Изменения продажи" + (save.blank.empty() ? "" : " по БСО " + save.blank);
}

// The cashier's days in the working period, newest first. The period
// includes its whole last day; the values are bound, never spliced.
void TfrmSell::openDayTotals() {
    TdmMain& dm = *dmMain;
    const sale::WorkingPeriod period = sale::workingPeriod(dm.DateBegin, dm.DateEnd);
    db::Query& days = dm.qryvSells;
    days.sql().loadFromFile("vSells.qry");
    days.sql().add("Where SellDate >= ", period.begin, " and SellDate < ", period.endExclusive);
    days.sql().add("and PersonName = ", dm.CurrentPerson);
    days.sql().add("Group by SellDate,PersonName");
    days.sql().add("Order by SellDate desc");
    days.open();
    lblNoDays->setVisible(days.isEmpty());
}

// ---------------------------------------------------------------- closing

bool TfrmSell::entryPending() const { return dmMain->saleBeingEntered(); }

std::string TfrmSell::droppedWithSale() {
    const std::vector<std::string> written = dmMain->writtenForSaleElsewhere();
    if (written.empty()) return {};
    std::string text = "\nВместе с ней будет удалено добавленное при ее вводе: ";
    for (size_t i = 0; i < written.size(); ++i) text += (i ? ", " : "") + written[i];
    return text + ".";
}

bool TfrmSell::entryMayBeDropped(EntryDrop by) {
    // What the cashier typed last counts: an edit only typed into is a sale being entered too.
    commitTypedText();
    const std::string alsoDropped = droppedWithSale();
    if (by == EntryDrop::Cancel ? alsoDropped.empty() : !entryPending()) return true;
    const std::string question = by == EntryDrop::Close
                                     ? "Продажа не сохранена. Закрыть окно без сохранения?"
                                     : "Отменить вводимую продажу?";
    return ui::showMessage(question + alsoDropped, "Внимание!", ui::Buttons::YesNo,
                           ui::Icon::Question) == ui::Answer::Yes;
}

void TfrmSell::closeEvent(QCloseEvent* event) {
    // The route editor types into this window's route, which closes with
    // it: the editor closes first, asking about a point typed in it.
    for (TfrmTrace* editor : frmMain->findChildren<TfrmTrace*>()) {
        if (!editor->closeWindow()) {
            event->ignore();
            return;
        }
    }
    if (!entryMayBeDropped(EntryDrop::Close)) {
        event->ignore();
        return;
    }
    ui::ChildWindow::closeEvent(event);
}

void TfrmSell::FormClose() {
    TdmMain& dm = *dmMain;
    // What is still being entered is dropped (the user agreed) with
    // whatever was written for it; everything posted is made permanent and
    // visible to the other desks by the data module's rule, retaining: the
    // other windows' lists, and the rows typed in them, stay as they are.
    m_markedBlank.reset();
    dropPendingEntry();
    try {
        dm.commitWork();
    } catch (const std::exception& e) {
        // The window stays open with its sales, for the user to try again.
        mvlog::errorLog().writeFailure("сбой записи в базу при закрытии окна продажи ", e.what());
        throw;
    }
    // The window's own lists, details before their masters.
    const auto rows = dm.saleRows();
    for (auto d = rows.rbegin(); d != rows.rend(); ++d) (*d)->close();
    dm.qryvSells.close();
    forgetWindow();
}

bool TfrmSell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dxDBGrid1->view()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double click on a row reaches the grid's own event; one beside the rows does not.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!dxDBGrid1->view()->indexAt(at).isValid()) ui::runHandler([this] { dxDBGrid1DblClick(); });
    }
    return ui::ChildWindow::eventFilter(watched, event);
}

// "OK" is the window's default button: Enter in a control that does not
// take it itself presses it, the focus staying where it is.
void TfrmSell::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && btnOK->isVisible() && btnOK->isEnabled()) {
        event->accept();
        btnOK->click();
        return;
    }
    ui::ChildWindow::keyPressEvent(event);
}
