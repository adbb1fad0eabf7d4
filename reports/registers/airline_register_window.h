#pragma once
// The frame the four two-variant airline register windows share: the
// period, "Продажа" / "Возврат" in cmbCuponType, the carriage group
// ("ВВЛ", "МВЛ", "ИНТ", disabled while ReportCarryType is on), the airline
// and blank-type lookups opened on activation.

#include "reports/common/report_window.h"

namespace registers {

struct RegisterTemplates {
    const char* sale;
    const char* refund;
};

class AirlineRegisterWindow : public TfrmReportWindow {
    Q_OBJECT
public:
    enum Variant { Sale = 0, Refund = 1 };

protected:
    AirlineRegisterWindow(const char* name, const char* caption, bool carriageVisible,
                          RegisterTemplates templates);
    // The standard layout of the chosen variant; nothing without a choice.
    std::optional<reports::ReportJob> ChooseReport() override;

private:
    RegisterTemplates m_templates;
};

}  // namespace registers
