/*
 * Describes the КрасЭйр window and turns the position of the chosen operation into a register job,
 * passing two settings on to the builders.
 */
#include "reports/registers/mv_report_499.h"

#include "core/mv_dm.h"
#include "reports/registers/numbered_registers.h"

namespace {

TfrmReportWindow::Form krasairForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReport499";
    form.caption = "Реестр купонов АК КрасЭйр";
    // The cases of ChooseReport follow this order, from 0 to 3.
    form.variants = {"Продажа", "Возврат", "Обмен", "по ВПД"};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ"};
    form.carriageVisible = false;
    form.carriagePolicy = TfrmReportWindow::CarriagePolicy::DisableWhenCarryTypeSet;
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReport499::TfrmReport499() : TfrmReportWindow(krasairForm()) {}

std::optional<reports::ReportJob> TfrmReport499::ChooseReport() {
    using namespace registers;
    switch (variant()) {
    case 0: return reports::registerJob(krasairSaleRegister());
    // Report499 here and ReportCarryType below are read at each choice, so a changed setting takes
    // effect with the next report.
    case 1: return reports::registerJob(krasairRefundRegister(dmMain->Report499));
    case 2: return reports::registerJob(krasairExchangeRegister(dmMain->ReportCarryType));
    case 3: return reports::registerJob(krasairVpdRegister());
    default: return std::nullopt;
    }
}
