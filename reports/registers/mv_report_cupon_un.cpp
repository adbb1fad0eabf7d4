/*
 * Selects a sale or refund register in one of two template families and supplies the blank type.
 * Two separate settings are at work: Report277 decides the template in ChooseReport, and ReportUN
 * decides the blank type in AddParams, so changing one does not affect the other.
 */
#include "reports/registers/mv_report_cupon_un.h"

#include "core/mv_dm.h"
#include "reports/registers/transaero_registers.h"

namespace {

TfrmReportWindow::Form transaeroForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponUn";
    form.caption = "Реестр купонов АК ТрансАэро";
    form.variants = {"Продажа", "Возврат"};
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportCuponUn::TfrmReportCuponUn() : TfrmReportWindow(transaeroForm()) {}

std::optional<reports::ReportJob> TfrmReportCuponUn::ChooseReport() {
    // The value is read on each call and not kept, so both cases below see the same family within
    // one choice.
    bool un1 = dmMain->Report277 == 1;
    switch (variant()) {
    case 0:
        return reports::registerJob(un1 ? registers::transaeroUn1SaleRegister()
                                        : registers::transaeroUnSaleRegister());
    case 1:
        return reports::registerJob(un1 ? registers::transaeroUn1RefundRegister()
                                        : registers::transaeroUnRefundRegister());
    default: return std::nullopt;
    }
}

void TfrmReportCuponUn::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    params.set(reports::param::kBlank, reports::blankTypeSetting("UN", dmMain->ReportUN));
}
