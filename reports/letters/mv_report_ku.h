#pragma once
// The settlement letter window of КатэкАвиа: the period and OK; the letter
// covers the blank type of the setting [Report] MA.

#include "reports/common/report_window.h"

class TfrmReportKU : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportKU();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    // Adds the blank type of the setting [Report] MA. Throws
    // std::invalid_argument when it is not a whole number.
    void AddParams(reports::Params& params) const override;
};
