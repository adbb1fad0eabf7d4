/*
 * Fills a form description with two operations and maps the chosen index to a sale or refund
 * register job. The index is the position in the variants list, so that list and the switch must
 * change together.
 */
#include "reports/registers/mv_report_cupon_pl.h"

#include "core/mv_dm.h"
#include "reports/registers/pulkovo_registers.h"

namespace {

TfrmReportWindow::Form pulkovoForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponPL";
    form.caption = "Реестр купонов АК Пулково";
    form.variants = {"Продажа", "Возврат"};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ"};
    form.carriageVisible = false;
    // dmMain must already exist when the window is constructed.
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportCuponPL::TfrmReportCuponPL() : TfrmReportWindow(pulkovoForm()) {}

std::optional<reports::ReportJob> TfrmReportCuponPL::ChooseReport() {
    switch (variant()) {
    case 0: return reports::registerJob(registers::pulkovoSaleRegister());
    case 1: return reports::registerJob(registers::pulkovoRefundRegister());
    default: return std::nullopt;
    }
}
