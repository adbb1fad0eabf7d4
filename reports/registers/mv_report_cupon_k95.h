#pragma once
// The К-95 documents of the period: the radio group cmbReport chooses the
// summary of the fee columns ("Сводный") or the register by coupon
// ("по купонам"). Activation sets only the dates.

#include "reports/common/report_window.h"

class TfrmReportCuponK95 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponK95();

    reports::RadioGroup* cmbReport;

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
