#pragma once
// "Реестр купонов АК ДАЛ": ДАЛ's blanks (type 4), the register chosen in
// cmbCuponType (sales, by voucher, by offset, refunds, refunds by voucher,
// by offset, carriage and refunds of pay kind "КР"; "Обмен " and the empty
// last entry make none), of the airline chosen or of all; the carriage
// group ("ВВЛ", "МВЛ", "ИНТ") always usable.

#include "reports/registers/numbered_register_window.h"

class TfrmReportE3 : public registers::NumberedRegisterWindow {
    Q_OBJECT
public:
    TfrmReportE3();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
