#pragma once
// The firm register window ("Выборка по организациям"): a surname, a firm
// (from the window's own list of firms not deleted), the period (either
// editor may be left empty: no bound on that side), an exact total, all pay
// kinds, IVU and booking together, and OK. The dates are set from the
// working period on every activation.

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "reports/common/params.h"

class TfrmFirm : public ui::ChildWindow {
    Q_OBJECT
public:
    TfrmFirm();

    // The OK handler: the register of the window's choices. A total that is
    // no number is named in a message and nothing is opened.
    void RunReport();

    ui::Edit* Edit1;
    ui::DbLookupEdit* lcbFirm;
    ui::DbDateEdit* dteBegin;
    ui::DbDateEdit* dteEnd;
    ui::Edit* Edit3;
    ui::CheckBox* chkedtAllType;
    ui::CheckBox* chkBoxIVU;
    ui::Button* BitBtn1;

protected:
    void FormActivate() override;

private:
    db::Query m_firms;
    db::DataSource m_dsFirms;
};
