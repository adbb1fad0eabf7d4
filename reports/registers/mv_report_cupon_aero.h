#pragma once
// The coupon registers for the airport: "Продажа", "Возврат", "Обмен",
// "Аннулирование", "Реестр МСО" over the blank types the report
// configuration assigns to the airport. The carriage group is hidden and
// stays on "ВВЛ"; activation leaves it alone.

#include "reports/common/report_window.h"

class TfrmReportCuponAero : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponAero();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
