#pragma once
// The coupon registers of ТрансАэро: "Продажа" and "Возврат" of the blank
// type of the setting [Report] UN; [Report] Report277 = 1 picks the UN1
// templates, anything else the UN ones, at every press. No carriage group.

#include "reports/common/report_window.h"

class TfrmReportCuponUn : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponUn();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    // Throws std::invalid_argument when the setting is not a whole number.
    void AddParams(reports::Params& params) const override;
};
