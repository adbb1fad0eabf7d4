/*
 * Describes the general register window, adds a list of blank types to it and turns the chosen
 * operation into a register job. The chosen blank reaches the layouts through two parameters, a
 * flag and a name.
 */
#include "reports/registers/mv_report_cupon_all.h"

#include "core/mv_dm.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"
#include "reports/registers/general_registers.h"

namespace {

TfrmReportWindow::Form generalForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponAll";
    form.caption = "Реестр купонов общий";
    form.variants = {"Продажа", "Возврат", "Обмен", "Аннулирование", "Реестр МСО"};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ", "МВЛ+ИНТ"};
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportCuponAll::TfrmReportCuponAll() : TfrmReportWindow(generalForm()) {
    Label4 = new ui::Label("Label4", "БСО", this);
    DBLookupComboBox1 = new ui::DbLookupEdit("DBLookupComboBox1", this);
    // The list is keyed by IDBSO but shows BSONAME, and it is the shown name that AddParams passes
    // on.
    DBLookupComboBox1->setList(&dmMain->dsBSO, "IDBSO", "BSONAME");
    addControlRow(Label4, DBLookupComboBox1);
}

std::optional<reports::ReportJob> TfrmReportCuponAll::ChooseReport() {
    switch (variant()) {
    case 0: return reports::registerJob(registers::generalSaleRegister());
    case 1: return reports::registerJob(registers::generalRefundRegister());
    case 2: return reports::registerJob(registers::generalExchangeRegister());
    case 3: return reports::registerJob(registers::generalVoidRegister());
    case 4: return reports::registerJob(registers::generalMcoRegister());
    default:
        // Nothing is chosen when the window opens; an OK that made nothing
        // without a word looked broken.
        ui::showRefusal("Выберите тип операции.");
        return std::nullopt;
    }
}

void TfrmReportCuponAll::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    std::string name = DBLookupComboBox1->text().toStdString();
    // The flag decides whether the query is narrowed to one blank type. With an empty list text it
    // is off and every type is listed.
    params.setFlag(reports::param::kBlankChosen, !name.empty());
    // Set even when empty, since the register header prints this parameter whether or not a blank
    // is chosen.
    params.set(reports::param::kBlankName, name);
}
