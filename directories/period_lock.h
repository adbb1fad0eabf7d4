#pragma once
// Closing and opening periods: two twin dialogs that set the lock flag
// CLOSED on every sale of a date range (by SELLDATE) and on every blank
// issued in it (by BSODATAOUT): 1 closes, 0 opens. The lock concerns all
// cashiers at once; the database refuses changes to closed rows (see
// schema/sql/60_period_lock.sql). What OK wrote is committed at once.
//
// Only a user whose role may use the dialog's menu item ("System" >
// "Закрыть период" / "Открыть период", by the rights of USERMENU) may run
// it, and never a cashier: the lock guards the cashiers' work. The role and
// its rights are read again, as committed, when OK is pressed
// (core::userMayRunMenuItem).

#include <string>

#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"

class TfrmPeriodLock : public ui::ChildWindow {
    Q_OBJECT
public:
    // What tells the two dialogs apart.
    struct Kind {
        const char* formName;      // "frmClosePeriod"
        const char* caption;       // the window's caption
        const char* question;      // asked before anything is written
        int closedFlag;            // the value written (mvschema::TClosedFlag)
        const char* salesFailure;  // log line prefix for the sales statement
        const char* blanksFailure; // log line prefix for the blanks statement
        const char* noRight;       // told to a user whose role may not do it
        const char* notDone;       // a refused statement's box begins with it
        int menuTop;               // position of the dialog's menu item
        int menuSub;
    };

    // OK: checks the rights, refuses while a sale is being entered, asks the
    // question, then sets the flag on the sales and the blanks of the range
    // (both days whole) in one step, committed at once, and closes the dialog
    // whatever happened. A refused statement is logged and shown, and the
    // step is undone: both tables stay as they were. Throws only what the
    // user services throw.
    void btnOKClick();

    ui::Label* Label1;
    ui::DatePicker* dteBegin;  // "С"
    ui::Label* Label2;
    ui::DatePicker* dteEnd;    // "по"
    ui::Button* btnOK;

protected:
    explicit TfrmPeriodLock(const Kind& kind);
    void FormCreate() override;
    // Sets the pickers to the working period of the settings. Throws
    // std::runtime_error when the settings hold no valid period (the pickers
    // keep their dates).
    void FormActivate() override;

private:
    bool userMayRun() const;
    bool runUpdate(const char* table, const char* dateColumn, const char* failure);

    const Kind& m_kind;
};

// "Закрытие периода от изменений": CLOSED := 1.
class TfrmClosePeriod : public TfrmPeriodLock {
    Q_OBJECT
public:
    TfrmClosePeriod();
};

// "Открытие периода для изменений": CLOSED := 0.
class TfrmOpenPeriod : public TfrmPeriodLock {
    Q_OBJECT
public:
    TfrmOpenPeriod();
};
