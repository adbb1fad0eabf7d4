/*
 * Describes the window's form and turns the chosen operation into a register job. The choice
 * travels as a position in the list of variants.
 */
#include "reports/registers/mv_report2.h"

#include "core/mv_dm.h"
#include "reports/registers/numbered_registers.h"

namespace {

TfrmReportWindow::Form orisantForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReport2";
    form.caption = "Реестр купонов";
    // ChooseReport switches on these positions, 0 for "Продажа" up to 4 for "Аннулирование", so
    // reordering the names means reordering its cases.
    form.variants = {"Продажа", "Возврат", "Обмен", "по ВПД", "Аннулирование"};
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReport2::TfrmReport2() : NumberedRegisterWindow(orisantForm(), true) {}

std::optional<reports::ReportJob> TfrmReport2::ChooseReport() {
    using namespace registers;
    switch (variant()) {
    case 0: return reports::registerJob(orisantSaleRegister());
    case 1: return reports::registerJob(orisantRefundRegister());
    case 2: return reports::registerJob(orisantExchangeRegister());
    case 3: return reports::registerJob(orisantVpdRegister());
    case 4: return reports::registerJob(orisantVoidRegister());
    // With no operation chosen there is no job.
    default: return std::nullopt;
    }
}
