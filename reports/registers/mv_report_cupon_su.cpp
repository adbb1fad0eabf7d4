/*
 * Pairs a setting with the chosen operation to select one of six register jobs. The form
 * description fixes the operation order, and both switches in ChooseReport rely on it, so a new
 * operation needs an entry in the list and a case in each switch.
 */
#include "reports/registers/mv_report_cupon_su.h"

#include "core/mv_dm.h"
#include "reports/registers/aeroflot_registers.h"

namespace {

TfrmReportWindow::Form aeroflotForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponSU";
    form.caption = "Реестр купонов АК Аэрофлот";
    form.variants = {"Продажа", "Возврат", "Обмен"};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ"};
    form.carriageEnabled = false;
    form.carriagePolicy = TfrmReportWindow::CarriagePolicy::EnableUnlessCarryTypeSet;
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportCuponSU::TfrmReportCuponSU() : TfrmReportWindow(aeroflotForm()) {}

std::optional<reports::ReportJob> TfrmReportCuponSU::ChooseReport() {
    // For variant 1 a setting of 2 gives aeroflotSuRefundRegister, and 0 gives
    // aeroflotRefundRegister. The inner switch returns on every path, so an unknown variant cannot
    // fall through to the other family.
    if (dmMain->ReportSU == 2) {
        switch (variant()) {
        case 0: return reports::registerJob(registers::aeroflotSuSaleRegister());
        case 1: return reports::registerJob(registers::aeroflotSuRefundRegister());
        case 2: return reports::registerJob(registers::aeroflotSuExchangeRegister());
        default: return std::nullopt;
        }
    }
    if (dmMain->ReportSU == 0) {
        switch (variant()) {
        case 0: return reports::registerJob(registers::aeroflotSaleRegister());
        case 1: return reports::registerJob(registers::aeroflotRefundRegister());
        case 2: return reports::registerJob(registers::aeroflotExchangeRegister());
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}
