#pragma once
// The coupon registers of ВимАвиа: the blank type of the setting [Report]
// NN; "Продажа", "Возврат", "Обмен", "Аннулирование". The carriage group
// is hidden and never read.

#include "reports/common/report_window.h"

class TfrmReportCupon823 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCupon823();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    // Throws std::invalid_argument when the setting is not a whole number.
    void AddParams(reports::Params& params) const override;
};
