#pragma once
// The accounting report window ("Отчет для бухгалтерии"): the period, set
// on every activation, and "Кассиры" choosing every person, the office's
// own cashiers or the sub-agents. The window reads its own person and firm
// lists: the shared ones keep their statements (a cashier's own row stays
// the only one she sees).

#include "reports/common/report_controls.h"
#include "reports/common/report_window.h"

class TfrmReport : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReport();

    reports::RadioGroup* rgpPerson;  // "Кассиры": "Общий", "агенты", "субагенты"

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    // The window's params and the office's report settings. Throws
    // std::invalid_argument naming a group id setting that is not a whole
    // number (no workbook is opened).
    void AddParams(reports::Params& params) const override;
};
