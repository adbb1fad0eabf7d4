#pragma once
// The partner firm's blank movement window: the period (set once, when the
// window is made); the blank type and series boxes are the form's, the
// report covers every type and series.

#include "reports/common/report_window.h"

class TfrmReportBSO_TZL : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportBSO_TZL();

    ui::Label* Label4;
    ui::DbLookupEdit* DBLookupComboBox1;
    ui::Edit* Edit1;

protected:
    void FormCreate() override;
    std::optional<reports::ReportJob> ChooseReport() override;
};
