#pragma once
// The coupon registers of Сибирь: "Продажа", "Возврат", "Обмен",
// "Аннулирование", "Реестр МСО", narrowed to the airline chosen by code in
// DBLookupComboBox1 (none chosen: every airline); the carriage group is
// disabled while ReportCarryType is set.

#include "platform/ui/bound_controls.h"
#include "platform/ui/controls.h"
#include "reports/common/report_window.h"

class TfrmReportCuponS7 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponS7();

    ui::Label* Label4;
    ui::DbLookupEdit* DBLookupComboBox1;

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    // The airline is the list's shown code: chosen when it is not empty.
    void AddParams(reports::Params& params) const override;
};
