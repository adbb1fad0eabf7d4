#pragma once
// The daily report window ("Ежедневный отчет"): one date, today on every
// activation, and a cashier (none: every cashier of the day).

#include "platform/ui/bound_controls.h"
#include "reports/common/report_window.h"

class TfrmReportIA : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportIA();

    ui::DbLookupEdit* lcbPerson;

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    void AddParams(reports::Params& params) const override;
};
