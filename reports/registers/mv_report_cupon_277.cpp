/*
 * Runs the ВладивостокАвиа registers, either through the base window with the two templates given
 * to it or through the alternative layouts.
 */
#include "reports/registers/mv_report_cupon_277.h"

#include "core/mv_dm.h"
#include "reports/common/labels.h"
#include "reports/registers/airline_registers.h"

TfrmReportCupon277::TfrmReportCupon277()
    : AirlineRegisterWindow("frmReportCupon277", "Реестр купонов АК ВладивостокАвиа", true,
                            {"Реестр купонов продажа(ДД).xlt", "Реестр купонов возврат(ДД).xlt"}) {}

std::optional<reports::ReportJob> TfrmReportCupon277::ChooseReport() {
    // Only the value 1 switches to the alternative layouts; with any other the base class makes
    // the choice.
    if (dmMain->Report277 != 1) return AirlineRegisterWindow::ChooseReport();
    switch (variant()) {
    case Sale: return reports::registerJob(registers::layoutOneSaleRegister("Реестр купонов продажа(ДД)1.xlt"));
    case Refund:
        return reports::registerJob(registers::layoutOneRefundRegister("Реестр купонов возврат(ДД)1.xlt"));
    default: return std::nullopt;
    }
}

void TfrmReportCupon277::AddParams(reports::Params& params) const {
    AirlineRegisterWindow::AddParams(params);
    // A setting that is not a whole number throws here, before the title suffix is set, and the
    // parameters stay incomplete.
    params.set(reports::param::kBlank, reports::blankTypeSetting("VA", dmMain->ReportVA));
    params.set(registers::kCarriageSuffix, reports::carriage::titleSuffix(carriage()));
}
