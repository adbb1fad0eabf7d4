#pragma once
// The blank movement window of the whole office ("Отчет по  движению БСО"):
// the period (set once, when the window is made) and one blank type or none
// (every type).

#include "reports/common/report_window.h"

class TfrmReportBSOMoving : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportBSOMoving();

protected:
    // Opens the blank-type and cashier lists, then sets the pickers.
    void FormCreate() override;
    std::optional<reports::ReportJob> ChooseReport() override;
};
