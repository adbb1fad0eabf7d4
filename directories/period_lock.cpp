/*
 * Sets the CLOSED flag on the sales and blanks of a date range, either to lock or to unlock them.
 * One dialog class does the work for both; a Kind constant supplies its texts, the flag value and
 * the menu position used for the rights check. The OK handler checks the right, asks for
 * confirmation, then runs two updates inside one savepoint and commits them together. The start
 * dates come from the working period held in dmMain.
 */
#include "directories/period_lock.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <exception>
#include <optional>
#include <stdexcept>

#include "core/menu_rights.h"
#include "core/mv_dm.h"
#include "platform/db/savepoint.h"
#include "platform/log/error_log.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"
#include "schema/cash_desk_days.h"
#include "schema/fixed_ids.h"

namespace {

// Positions of "System" > "Закрыть период" and "Открыть период".
constexpr int kSystemMenu = 7;

// The values are matched to the fields of Kind by position, so they must keep its order. The last
// two are the menu and item positions that userMayRun checks; moving the item in the menu means
// changing them here.
const TfrmPeriodLock::Kind kClose{
    "frmClosePeriod",
    "Закрытие периода от изменений",
    "Закрываем период от изменений? ",
    mvschema::cfClosed,
    "сбой закрытия Sell ",
    "сбой закрытия BSOOrder ",
    "У вас нет прав на закрытие периода.",
    "Период не закрыт",
    kSystemMenu,
    3};

// Differs from kClose in its flag value, item position and texts; the procedure is the same.
const TfrmPeriodLock::Kind kOpen{
    "frmOpenPeriod",
    "Открытие периода для изменений",
    "Открываем период для изменений? ",
    mvschema::cfOpen,
    "сбой открытия Sell ",
    "сбой открытия BSOOrder ",
    "У вас нет прав на открытие периода.",
    "Период не открыт",
    kSystemMenu,
    4};

// Turns a settings text into a day without time. A text that does not parse or is no valid date
// throws, and the message names the key and quotes the text, so the user can find the entry.
db::DateTime periodDay(const std::string& text, const char* key) {
    const auto day = db::DateTime::parse(text);
    if (!day || !day->isValid())
        throw std::runtime_error("В настройках нет рабочего периода: [Date] " + std::string(key) +
                                 " = \"" + text + "\"");
    return day->dateOnly();
}

}  // namespace


TfrmPeriodLock::TfrmPeriodLock(const Kind& kind) : ui::ChildWindow(kind.formName), m_kind(kind) {
    setWindowTitle(kind.caption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Label1 = new ui::Label("Label1", "С", this);
    dteBegin = new ui::DatePicker("dteBegin", this);
    form->addRow(Label1, dteBegin);
    Label2 = new ui::Label("Label2", "по", this);
    dteEnd = new ui::DatePicker("dteEnd", this);
    form->addRow(Label2, dteEnd);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnOK = new ui::Button("btnOK", "OK", this);
    btnOK->onClick = [this] { btnOKClick(); };
    buttons->addStretch();
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
}

// A fixed dialog border with the system menu only, centred on the main window.
void TfrmPeriodLock::FormCreate() {
    QMdiSubWindow* frame = subWindow();
    // Without an MDI frame there is nothing to size or centre.
    if (!frame) return;
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size is taken after the flags are set, since the frame's decoration is part of it, and
    // the centring below needs the final size: a 300-wide frame in a 1000-wide area lands at x =
    // 350.
    frame->adjustSize();
    frame->setFixedSize(frame->sizeHint());
    if (QWidget* area = frame->parentWidget())
        frame->move((area->width() - frame->width()) / 2, (area->height() - frame->height()) / 2);
}

// Puts the working period back into both pickers whenever it runs, replacing dates the user
// changed. A bad DateEnd throws after dteBegin has already been set.
void TfrmPeriodLock::FormActivate() {
    dteBegin->setValue(periodDay(dmMain->DateBegin, "DateBegin"));
    dteEnd->setValue(periodDay(dmMain->DateEnd, "DateEnd"));
}

// The login is tested before it is dereferenced; with nobody logged in the answer is no, and no
// rights lookup takes place.
bool TfrmPeriodLock::userMayRun() const {
    TdmMain& dm = *dmMain;
    return dm.LoginUser && core::userMayRunMenuItem(dm.IBDatabase.connection(), *dm.LoginUser,
                                                     m_kind.menuTop, m_kind.menuSub);
}

void TfrmPeriodLock::btnOKClick() {
    // One OK ends the dialog, whatever the answer or the outcome.
    struct CloseAfter {
        // The destructor runs on every way out of the handler. Being declared first, this object
        // is destroyed last, so the dialog closes only after the savepoint and the busy cursor are
        // gone.
        TfrmPeriodLock& dialog;
        ~CloseAfter() { dialog.closeWindow(); }
    } closeAfter{*this};

    bool allowed = false;
    // A rights check that fails ends the handler here, apart from the case below where it succeeds
    // and says no.
    if (!ui::runHandler([&] { allowed = userMayRun(); })) return;
    if (!allowed) {
        ui::showRefusal(m_kind.noRight);
        return;
    }
    if (dmMain->saleEnteredStops()) return;
    if (ui::showMessage(m_kind.question, "Внимание!", ui::Buttons::YesNo, ui::Icon::None) !=
        ui::Answer::Yes)
        return;
    ui::BusyCursor busy;
    // The sales and the blanks of the range change together or not at all:
    // a failure of either leaves both as they were.
    std::optional<db::Savepoint> step;
    // The optional lets the savepoint be created inside the guarded call and yet live until the
    // handler ends. A return before commitStep destroys it uncommitted, which is what undoes a
    // first update when the second fails.
    if (!ui::runHandler([&] { step.emplace(*dmMain->IBTransactionSell); })) return;
    if (!runUpdate("SELL", "SELLDATE", m_kind.salesFailure)) return;
    if (!runUpdate("BSOORDER", "BSODATAOUT", m_kind.blanksFailure)) return;
    ui::runHandler([&] { dmMain->commitStep(*step); });
}

// Sets the flag on the rows of `table` whose `dateColumn` lies in the range,
// both days whole. A failure is logged and shown, and false returned.
bool TfrmPeriodLock::runUpdate(const char* table, const char* dateColumn, const char* failure) {
    const db::DateTime begin = dteBegin->value().dateOnly();
    // The end is excluded: 1 to 31 March becomes >= 1 March and < 1 April, so all of the 31st is
    // included.
    const db::DateTime end = cash_desk::nextDay(dteEnd->value());
    db::Query& q = dmMain->qryCommand;
    try {
        q.close();
        q.sql().clear();
        // Table and column names cannot be passed as values, so they are joined into the text;
        // they must stay literals of this code, as both calls in btnOKClick have them.
        q.sql().add(std::string("update ") + table);
        q.sql().add("set CLOSED = ", m_kind.closedFlag);
        // A row whose date column is null fails the comparison and keeps its flag. Rows already
        // carrying the flag are simply set again, so repeating a range does no harm.
        q.sql().add(std::string("where ") + dateColumn + " >= ", begin);
        q.sql().add(std::string("and ") + dateColumn + " < ", end);
        q.execSql();
    } catch (const std::exception& e) {
        // Logged before any message appears, so the record exists while the box waits for the
        // user. The general error box is shown only when showAsRefusal has not dealt with the
        // exception.
        mvlog::errorLog().writeFailure(failure, e.what());
        // Another desk's work on the rows of the range is a refusal.
        if (!ui::showAsRefusal(m_kind.notDone, e))
            ui::showMessage("- " + std::string(failure) + e.what(), "Ошибка", ui::Buttons::Ok,
                            ui::Icon::Error);
        return false;
    }
    return true;
}

TfrmClosePeriod::TfrmClosePeriod() : TfrmPeriodLock(kClose) {}

TfrmOpenPeriod::TfrmOpenPeriod() : TfrmPeriodLock(kOpen) {}
