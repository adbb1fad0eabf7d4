/*
 * Describes the form the airline register windows share and turns the chosen variant into a report
 * job. The constructor keeps the two template names, and ChooseReport later hands the matching one
 * to the standard sale or refund layout.
 */
#include "reports/registers/airline_register_window.h"

#include "core/mv_dm.h"
#include "reports/registers/airline_registers.h"

namespace registers {

namespace {

TfrmReportWindow::Form registerForm(const char* name, const char* caption, bool carriageVisible) {
    TfrmReportWindow::Form form;
    form.name = name;
    form.caption = caption;
    // The order follows the Variant enum (Sale = 0, Refund = 1), which ChooseReport switches on;
    // reordering one without the other would swap the registers.
    form.variants = {"Продажа", "Возврат"};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ"};
    form.carriageVisible = carriageVisible;
    form.carriagePolicy = TfrmReportWindow::CarriagePolicy::DisableWhenCarryTypeSet;
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

AirlineRegisterWindow::AirlineRegisterWindow(const char* name, const char* caption, bool carriageVisible,
                                             RegisterTemplates templates)
    : TfrmReportWindow(registerForm(name, caption, carriageVisible)), m_templates(templates) {}

std::optional<reports::ReportJob> AirlineRegisterWindow::ChooseReport() {
    switch (variant()) {
    case Sale: return reports::registerJob(standardSaleRegister(m_templates.sale));
    case Refund: return reports::registerJob(standardRefundRegister(m_templates.refund));
    default: return std::nullopt;
    }
}

}  // namespace registers
