#pragma once
// The partner firm's blank movement window: the period (set once, when the
// window is made); the blank type and series boxes are the form's, the
// report covers every type and series.

#include "reports/blanks/blank_type_window.h"

class TfrmReportBSO_TZL : public BlankTypeWindow {
    Q_OBJECT
public:
    TfrmReportBSO_TZL();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
