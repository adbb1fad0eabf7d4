/*
 * Describes the Ангара window, turns the position of the chosen operation into a register job and
 * fixes the blank type among the parameters.
 */
#include "reports/registers/mv_report_cupon_ap.h"

#include "core/mv_dm.h"
#include "reports/registers/angara_registers.h"
#include "schema/fixed_ids.h"

namespace {

TfrmReportWindow::Form angaraForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponAP";
    form.caption = "Реестр купонов АК Ангара";
    // ChooseReport knows these three by position, 0 to 2; a name added here without a case there
    // yields no report.
    form.variants = {"Продажа", "Возврат", "Обмен"};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ"};
    form.carriagePolicy = TfrmReportWindow::CarriagePolicy::DisableWhenCarryTypeSet;
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportCuponAP::TfrmReportCuponAP() : TfrmReportWindow(angaraForm()) {}

std::optional<reports::ReportJob> TfrmReportCuponAP::ChooseReport() {
    switch (variant()) {
    case 0: return reports::registerJob(registers::angaraSaleRegister());
    case 1: return reports::registerJob(registers::angaraRefundRegister());
    case 2: return reports::registerJob(registers::angaraExchangeRegister());
    default: return std::nullopt;
    }
}

void TfrmReportCuponAP::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    // The blank type is a constant of the schema, so no setting can change it, and it is passed as
    // a plain int.
    params.set(reports::param::kBlank, static_cast<int>(mvschema::btAP));
}
