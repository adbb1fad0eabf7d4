/*
 * Offers five register jobs by operation and lets the user narrow them by an airline from a lookup
 * list. The base window is built from the form description first, and the lookup row is then added
 * to it. ChooseReport selects the layout, while AddParams separately passes the airline on.
 */
#include "reports/registers/mv_report_cupon_s7.h"

#include "core/mv_dm.h"
#include "reports/registers/register_parts.h"
#include "reports/registers/siberia_registers.h"

namespace {

TfrmReportWindow::Form siberiaForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponS7";
    form.caption = "Реестр купонов АК Сибирь";
    form.variants = {"Продажа", "Возврат", "Обмен", "Аннулирование", "Реестр МСО"};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ", "МВЛ+ИНТ"};
    form.carriagePolicy = TfrmReportWindow::CarriagePolicy::DisableWhenCarryTypeSet;
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportCuponS7::TfrmReportCuponS7() : TfrmReportWindow(siberiaForm()) {
    Label4 = new ui::Label("Label4", "Авиакомпания", this);
    DBLookupComboBox1 = new ui::DbLookupEdit("DBLookupComboBox1", this);
    // The list is keyed by IDAIRCOMPANY but AddParams reads the shown text, so changing the shown
    // column would change the value used as the filter.
    DBLookupComboBox1->setList(&dmMain->dsAirCompany, "IDAIRCOMPANY", "AIRCOMPANYCODE");
    addControlRow(Label4, DBLookupComboBox1);
}

std::optional<reports::ReportJob> TfrmReportCuponS7::ChooseReport() {
    switch (variant()) {
    case 0: return reports::registerJob(registers::siberiaSaleRegister());
    case 1: return reports::registerJob(registers::siberiaRefundRegister());
    case 2: return reports::registerJob(registers::siberiaExchangeRegister());
    case 3: return reports::registerJob(registers::siberiaVoidRegister());
    case 4: return reports::registerJob(registers::siberiaMcoRegister());
    default: return std::nullopt;
    }
}

void TfrmReportCuponS7::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    std::string code = DBLookupComboBox1->text().toStdString();
    // With no text the flag is false and kAirline still receives an empty string, so a statement
    // has to test the flag.
    params.setFlag(registers::kAirlineChosen, !code.empty());
    params.set(registers::kAirline, code);
}
