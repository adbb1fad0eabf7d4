#pragma once
// "Реестр купонов АК Самара": the operation chosen in cmbCuponType
// ("Продажа", "Возврат", "Обмен", "по ВПД") on blank type 3, of the airline
// chosen or of all; the carriage group ("ВВЛ", "МВЛ", "ИНТ") always usable
// picks the coupons and, for all but the voucher register, the template.

#include "reports/registers/numbered_register_window.h"

class TfrmReportE5 : public registers::NumberedRegisterWindow {
    Q_OBJECT
public:
    TfrmReportE5();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
