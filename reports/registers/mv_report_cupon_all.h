#pragma once
// The general coupon register: "Продажа", "Возврат", "Обмен",
// "Аннулирование", "Реестр МСО" over every blank type or the one chosen by
// name in DBLookupComboBox1; the carriage group ("ВВЛ", "МВЛ", "ИНТ",
// "МВЛ+ИНТ") stays usable whatever ReportCarryType says.

#include "platform/ui/bound_controls.h"
#include "platform/ui/controls.h"
#include "reports/common/report_window.h"

class TfrmReportCuponAll : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponAll();

    ui::Label* Label4;
    ui::DbLookupEdit* DBLookupComboBox1;

protected:
    // The register of the chosen operation; with none chosen, nothing, after
    // saying what is missing.
    std::optional<reports::ReportJob> ChooseReport() override;
    // The blank type is the list's shown name: chosen when it is not empty.
    void AddParams(reports::Params& params) const override;
};
