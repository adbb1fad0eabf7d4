#pragma once
// TfrmInkassa, "Инкасация": a cashier's cash movements other than sales
// (collections handed in, expenses, cash handed to another cashier or to a
// firm), kept in INKASSA through the shared dataset qryInkassa. Closing the
// window is a commit point of the shared transaction.

#include <QCloseEvent>

#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/navigator.h"

class TfrmInkassa : public ui::ChildWindow {
    Q_OBJECT
public:
    // Builds the controls bound to dmMain's datasets; opens nothing.
    // dmMain must exist.
    TfrmInkassa();

    // OK: writes what the window's edits hold typed (ui::commitTypedControls),
    // then posts the row being edited or inserted; nothing otherwise. Throws
    // db::Error when a text does not convert or the post is refused (the
    // row stays pending). A click whose press an edit's refusal answered
    // (the focus leaving it) does not run it: that refusal was told.
    void btnOKClick();
    // Cancel: drops the pending change; nothing otherwise. Never throws.
    void btnCancelClick();

    ui::DbNavigator* DBNavigator1;
    ui::DbGrid* dxDBGrid1;
    ui::DbDateEdit* dedInkassaDate;    // "Дата"
    ui::DbLookupEdit* ledPerson;       // "Касир": the cashier whose cash moves
    ui::DbCurrencyEdit* dedSumma;      // "Сумма"
    ui::DbLookupEdit* ledCode;         // "Расход": the income/expense code
    ui::DbLookupEdit* ledToPerson;     // "Передача кассиру"
    ui::DbLookupEdit* ledToFirm;       // "Юр. лицо"
    ui::Button* btnOK;
    ui::Button* btnCancel;

protected:
    // Opens qryInkassa, qryPerson, qryFirm, qryPersonAll and qryInkassaCode,
    // each only when it is closed.
    void FormActivate() override;
    // Commits the shared transaction and starts it again. Throws db::Error
    // when the commit fails; the window then stays open.
    void FormClose() override;
    // A row still being edited is not lost silently: the user is asked to
    // save it, drop it, or keep the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildGrid();
    void buildEditPanel(QWidget* panel);
};
