#pragma once
// The coupon registers of Пулково: "Продажа" and "Возврат" over every
// carriage type (the carriage group is hidden and never read).

#include "reports/common/report_window.h"

class TfrmReportCuponPL : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponPL();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
