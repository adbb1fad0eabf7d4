#pragma once
// "Реестр купонов ТКП": the clearing house's blanks. With both boxes empty
// the four-section register; otherwise the operation chosen in
// cmbCuponType ("Продажа", "Возврат", "Обмен", "по ВПД"), of the airline
// chosen or of all.

#include "reports/registers/numbered_register_window.h"

class TfrmReportTKP : public registers::NumberedRegisterWindow {
    Q_OBJECT
public:
    TfrmReportTKP();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
