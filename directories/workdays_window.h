#pragma once
// TfrmWorkDays, "Табель": the cashiers' working days (WORKDAYS), a plain
// list kept by hand through the shared dataset qryWorkDays; a posted row is
// committed at once.

#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/navigator.h"

class TfrmWorkDays : public ui::ChildWindow {
    Q_OBJECT
public:
    // Builds the controls bound to dmMain's datasets; opens nothing.
    // dmMain must exist.
    TfrmWorkDays();

    // OK: posts the row being edited or inserted; nothing otherwise.
    // Throws db::Error when the post is refused (the row stays pending).
    void btnOKClick();
    // Cancel: drops the pending change; nothing otherwise. Never throws.
    void btnCancelClick();

    ui::DbNavigator* DBNavigator1;
    ui::DbGrid* dxDBGrid1;
    ui::DbDateEdit* dedWorkDate;  // "Дата поступления"
    ui::DbLookupEdit* ledPerson;  // "Касир"
    ui::Button* btnOK;
    ui::Button* btnCancel;

protected:
    // Opens qryPerson, then qryWorkDays, each only when closed, and stands
    // on the last working day, unless a day is being typed.
    void FormActivate() override;
    // A working day still typed is not lost silently: the user is asked to
    // save it, drop it, or keep the window open.
    bool FormCloseQuery() override;

private:
    void DBNavigator1Click(ui::DbNavigator::Button button);
};
