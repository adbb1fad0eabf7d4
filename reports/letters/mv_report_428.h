#pragma once
// The settlement letter window of МАВИАЛ: the period and OK; the letter
// covers the blank type of the setting [Report] KA.

#include "reports/common/report_window.h"

class TfrmReport428 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReport428();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    // Adds the blank type of the setting [Report] KA. Throws
    // std::invalid_argument when it is not a whole number.
    void AddParams(reports::Params& params) const override;
};
