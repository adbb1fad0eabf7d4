#pragma once
// Blank payments (BSOPAY): payments received per blank type and carriage
// type, each with its date and amount. The directory window over the shared
// dataset qryBsoInkassa, with an edit panel under the grid.

#include "directories/directory_window.h"
#include "platform/ui/bound_controls.h"

class TfrmBsoInkassa : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmBsoInkassa();

    QWidget* pnlMain;
    ui::DbDateEdit* edtPayDate;       // "Дата": PAYDATE
    ui::DbLookupEdit* ledBSO;         // "БСО": IDBSO
    ui::DbCurrencyEdit* cedSumma;     // "Сумма": SUMMA, never empty
    ui::DbLookupEdit* ledCarryType;   // "Перевозка": IDCARRYTYPE

    // OK: posts a pending edit or insert once; nothing without one. Throws
    // db::Error when the post is refused (a payment without a blank type);
    // the row then stays pending.
    void btnOKClick() override;

protected:
    // Opens the payments, then the blank types and the carriage types that
    // the editors offer, each only if closed.
    void FormActivate() override;
    void FormCreate() override;
};
