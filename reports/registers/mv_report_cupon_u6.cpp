/*
 * Maps six operations to register jobs and sets the blank type from a setting. The carriage choice
 * is turned into a flag that goes into the sale and both refund layouts, while the blank type
 * travels separately through AddParams.
 */
#include "reports/registers/mv_report_cupon_u6.h"

#include "core/mv_dm.h"
#include "reports/registers/uralavia_registers.h"

namespace {

TfrmReportWindow::Form uralaviaForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponU6";
    form.caption = "Реестр купонов АК УралАвиа";
    form.variants = {"Продажа", "Возврат", "Обмен", "Штраф", "Продажа по ВПД", "Возврат по ВПД"};
    form.carriageItems = {"ВВЛ", "МВЛ"};
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportCuponU6::TfrmReportCuponU6() : TfrmReportWindow(uralaviaForm()) {}

std::optional<reports::ReportJob> TfrmReportCuponU6::ChooseReport() {
    // Index 1 is "МВЛ" in carriageItems. Index 0, or any other value, counts as domestic, so
    // reordering the items would swap the templates.
    bool international = carriage() == 1;
    switch (variant()) {
    case 0: return reports::registerJob(registers::uralaviaSaleRegister(international));
    case 1: return reports::registerJob(registers::uralaviaRefundRegister(international, false));
    case 2: return reports::registerJob(registers::uralaviaExchangeRegister());
    case 3: return reports::registerJob(registers::uralaviaMcoRegister());
    case 4: return reports::registerJob(registers::uralaviaVoucherSaleRegister());
    // Shares its builder with variant 1; only the second argument, true for the voucher refund,
    // differs.
    case 5: return reports::registerJob(registers::uralaviaRefundRegister(international, true));
    default: return std::nullopt;
    }
}

void TfrmReportCuponU6::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    params.set(reports::param::kBlank, dmMain->ReportU6 ? 22 : 12);
}
