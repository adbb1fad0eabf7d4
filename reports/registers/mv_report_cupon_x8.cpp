/*
 * Maps five operations, by their position in the form's list, to register jobs. The window adds no
 * parameters of its own, so whatever distinguishes one job from another here lies in the layout
 * builder that is called.
 */
#include "reports/registers/mv_report_cupon_x8.h"

#include "core/mv_dm.h"
#include "reports/registers/numbered_registers.h"

namespace {

TfrmReportWindow::Form x8Form() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponX8";
    form.caption = "Реестр купонов АК ДальАвиа";
    form.variants = {"Продажа", "Возврат", "по ВПД МВД", "по ВПД МО", "Реестр по перевозкам"};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ"};
    form.carriagePolicy = TfrmReportWindow::CarriagePolicy::DisableWhenCarryTypeSet;
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportCuponX8::TfrmReportCuponX8() : TfrmReportWindow(x8Form()) {}

std::optional<reports::ReportJob> TfrmReportCuponX8::ChooseReport() {
    using namespace registers;
    switch (variant()) {
    // The sale layout alone is built from the carriage index and ReportCarryType. The other
    // builders take neither, so the group cannot alter their layouts.
    case 0: return reports::registerJob(x8SaleRegister(carriage(), dmMain->ReportCarryType));
    case 1: return reports::registerJob(x8RefundRegister());
    case 2: return reports::registerJob(x8InteriorVoucherRegister());
    case 3: return reports::registerJob(x8DefenceVoucherRegister());
    case 4: return reports::registerJob(x8CarriageRegister());
    default: return std::nullopt;
    }
}
