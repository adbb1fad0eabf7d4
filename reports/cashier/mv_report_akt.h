#pragma once
// The commission documents window ("Формирование акта и счет-фактуры"): the
// period, set on every activation (its last day dates the documents), and
// "БСО", a blank type whose sales alone count. OK makes the invoice, then
// the act.

#include "platform/ui/bound_controls.h"
#include "reports/common/report_window.h"

class TfrmReportAkt : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportAkt();

    ui::DbLookupEdit* DBLookupComboBox1;  // "БСО"

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    std::vector<reports::ReportJob> ChooseReports() override;
    void AddParams(reports::Params& params) const override;
};
