#pragma once
// The turnover per airline window ("Отчет о работе компании"): the period,
// set from the working period on every activation, and OK.

#include "reports/common/report_window.h"

class TfrmReportCompany : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCompany();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
