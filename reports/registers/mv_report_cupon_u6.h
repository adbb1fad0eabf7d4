#pragma once
// The coupon registers of УралАвиа: "Продажа", "Возврат", "Обмен",
// "Штраф", "Продажа по ВПД", "Возврат по ВПД". The blank type is 22 while
// the setting ReportU6 is on, 12 otherwise; the carriage group ("ВВЛ",
// "МВЛ") picks the sale and refund templates and narrows them whatever
// ReportCarryType says.

#include "reports/common/report_window.h"

class TfrmReportCuponU6 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponU6();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    void AddParams(reports::Params& params) const override;
};
