/*
 * Describes the airport window and turns the position of the chosen operation into a register job.
 * It adds no parameters of its own to those of the base window.
 */
#include "reports/registers/mv_report_cupon_aero.h"

#include "core/mv_dm.h"
#include "reports/registers/airport_registers.h"

namespace {

TfrmReportWindow::Form airportForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponAero";
    form.caption = "Реестр купонов для Аэропорта";
    // Positions 0 to 4 are the case numbers in ChooseReport, so "Реестр МСО" must stay fifth.
    form.variants = {"Продажа", "Возврат", "Обмен", "Аннулирование", "Реестр МСО"};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ", "МВЛ+ИНТ"};
    // No carriage policy is set beside this, unlike in the other windows here that hide the group.
    form.carriageVisible = false;
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportCuponAero::TfrmReportCuponAero() : TfrmReportWindow(airportForm()) {}

std::optional<reports::ReportJob> TfrmReportCuponAero::ChooseReport() {
    switch (variant()) {
    case 0: return reports::registerJob(registers::airportSaleRegister());
    case 1: return reports::registerJob(registers::airportRefundRegister());
    case 2: return reports::registerJob(registers::airportExchangeRegister());
    case 3: return reports::registerJob(registers::airportVoidRegister());
    case 4: return reports::registerJob(registers::airportMcoRegister());
    default: return std::nullopt;
    }
}
