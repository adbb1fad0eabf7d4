#pragma once
// "Реестр купонов АК ДальАвиа": Дальавиа's blanks (type 9). cmbCuponType
// chooses the sale or refund register, the voucher registers of the two
// authorities or the carriage register; the carriage group ("ВВЛ", "МВЛ",
// "ИНТ") is disabled while ReportCarryType is on.

#include "reports/common/report_window.h"

class TfrmReportCuponX8 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponX8();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
