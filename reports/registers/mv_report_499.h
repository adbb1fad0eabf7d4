#pragma once
// "Реестр купонов АК КрасЭйр": КрасЭйр's blanks (type 11), the operation
// chosen in cmbCuponType ("Продажа", "Возврат", "Обмен", "по ВПД"). The
// carriage group is hidden and stays on "ВВЛ"; the settings Report499 and
// ReportCarryType pick the refund and exchange templates.

#include "reports/common/report_window.h"

class TfrmReport499 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReport499();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
