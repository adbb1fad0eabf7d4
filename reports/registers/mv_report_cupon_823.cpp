/*
 * Describes the ВимАвиа window, turns the chosen operation into a register job and adds the
 * airline's blank type to the parameters. The position in the list of variants links the form to
 * ChooseReport.
 */
#include "reports/registers/mv_report_cupon_823.h"

#include "core/mv_dm.h"
#include "reports/registers/named_registers.h"

namespace {

TfrmReportWindow::Form vimaviaForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCupon823";
    form.caption = "Реестр купонов АК ВимАвиа";
    // A new operation goes at the end, or the case numbers in ChooseReport have to move with it.
    form.variants = {"Продажа", "Возврат", "Обмен", "Аннулирование"};
    form.carriageItems = {"ВВЛ", "МВЛ"};
    form.carriageVisible = false;
    form.carriagePolicy = TfrmReportWindow::CarriagePolicy::DisableWhenCarryTypeSet;
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportCupon823::TfrmReportCupon823() : TfrmReportWindow(vimaviaForm()) {}

std::optional<reports::ReportJob> TfrmReportCupon823::ChooseReport() {
    switch (variant()) {
    case 0: return reports::registerJob(registers::vimaviaSaleRegister());
    case 1: return reports::registerJob(registers::vimaviaReturnRegister());
    case 2: return reports::registerJob(registers::vimaviaExchangeRegister());
    case 3: return reports::registerJob(registers::vimaviaVoidRegister());
    default: return std::nullopt;
    }
}

void TfrmReportCupon823::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    // The setting is read anew for each set of parameters; text that is not a whole number ends in
    // an exception instead of a report.
    params.set(reports::param::kBlank, reports::blankTypeSetting("NN", dmMain->ReportNN));
}
