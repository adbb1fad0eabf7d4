#pragma once
// The coupon registers of Ангара (blank type 6): "Продажа", "Возврат",
// "Обмен"; the carriage group is disabled while ReportCarryType is on, and
// then every carriage type is listed.

#include "reports/common/report_window.h"

class TfrmReportCuponAP : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponAP();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    void AddParams(reports::Params& params) const override;
};
