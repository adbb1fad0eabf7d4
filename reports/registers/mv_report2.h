#pragma once
// "Реестр купонов" of the partner office Орисант: the operation chosen in
// cmbCuponType ("Продажа", "Возврат", "Обмен", "по ВПД", "Аннулирование")
// on blank types 1 and 2 or the one chosen in DBLookupComboBox2, of the
// airline chosen in DBLookupComboBox1 or of all.

#include "reports/registers/numbered_register_window.h"

class TfrmReport2 : public registers::NumberedRegisterWindow {
    Q_OBJECT
public:
    TfrmReport2();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
