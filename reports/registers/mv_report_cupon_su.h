#pragma once
// The coupon registers of Аэрофлот: "Продажа", "Возврат", "Обмен". The
// setting ReportSU picks the family at every press: 2 the (SU) registers,
// 0 the Реестр Аэрофлот ones, anything else none. The carriage group starts
// disabled and is enabled on activation unless ReportCarryType is set.

#include "reports/common/report_window.h"

class TfrmReportCuponSU : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponSU();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
