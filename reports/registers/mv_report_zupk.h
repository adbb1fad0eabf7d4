#pragma once
// The register of one firm's travel documents for the ЗУПК: the firm is
// the one shown in lcbFirm (none chosen: the documents without a firm name
// ""); every press builds one register.

#include "platform/ui/bound_controls.h"
#include "reports/common/report_window.h"

class TfrmReportZUPK : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportZUPK();

    ui::DbLookupEdit* lcbFirm;

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    void AddParams(reports::Params& params) const override;
};
