/*
 * Selects a register job from two inputs, the airline and the operation, with a separate register
 * for the case where neither is given.
 */
#include "reports/registers/mv_report_tkp.h"

#include "core/mv_dm.h"
#include "reports/registers/numbered_registers.h"

namespace {

TfrmReportWindow::Form tkpForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportTKP";
    form.caption = "Реестр купонов ТКП";
    form.variants = {"Продажа", "Возврат", "Обмен", "по ВПД"};
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportTKP::TfrmReportTKP() : NumberedRegisterWindow(tkpForm(), false) {}

std::optional<reports::ReportJob> TfrmReportTKP::ChooseReport() {
    using namespace registers;
    // Tested before the switch, so the section register is built whatever variant() returns. Once
    // either box is filled, the operation alone decides.
    if (!airlineChosen() && operationEmpty()) return reports::registerJob(tkpSectionRegister());
    switch (variant()) {
    case 0: return reports::registerJob(tkpSaleRegister());
    case 1: return reports::registerJob(tkpRefundRegister());
    case 2: return reports::registerJob(tkpExchangeRegister());
    case 3: return reports::registerJob(tkpVpdRegister());
    default: return std::nullopt;
    }
}
