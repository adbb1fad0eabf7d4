#pragma once
// The coupon register windows of the Брилон, Ровенд and Зарвик packs.

#include "reports/common/report_window.h"

// "Реестр купонов Брилон": the register chosen in cmbCuponType ("Продажа",
// "Возврат", "Обмен", "Аннулирование", "Реестр МСО"; none chosen: nothing
// is made), the carriage group of four items and the blank-type list.
class TfrmReportCuponBrilon : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponBrilon();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// "Реестр купонов МСО" of Ровенд: cmbCuponType stays disabled and chooses
// nothing; the carriage group is enabled unless [Report] CarryType is set.
class TfrmReportCuponRovendMSO : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponRovendMSO();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// "Реестр купонов Зарвик": cmbCuponType "Продажа" or "Возврат" (none
// chosen: nothing is made), rgpCarry "Вид билета" electronic or paper.
class TfrmReportCuponZarvik : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponZarvik();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
