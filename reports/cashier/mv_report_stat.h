#pragma once
// The cash-desk statistics window ("Статистика по кассирам"): the period,
// set on every activation; OK makes its three workbooks.

#include "reports/common/report_window.h"

class TfrmReportStat : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportStat();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    std::vector<reports::ReportJob> ChooseReports() override;
};
