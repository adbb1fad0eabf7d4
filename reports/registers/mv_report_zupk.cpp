/*
 * Builds a window with a firm lookup and one fixed register job. The choice of firm does not
 * affect the layout; it reaches the run only as a parameter.
 */
#include "reports/registers/mv_report_zupk.h"

#include "core/mv_dm.h"
#include "reports/registers/zupk_registers.h"

namespace {

TfrmReportWindow::Form zupkForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportZUPK";
    form.caption = "Реестр купонов для ЗУПКа";
    form.okName = "BitBtn1";
    form.lookups = {&dmMain->qryFirm};
    return form;
}

}  // namespace

TfrmReportZUPK::TfrmReportZUPK() : TfrmReportWindow(zupkForm()) {
    Label3 = new ui::Label("Label3", "Организация", this);
    lcbFirm = new ui::DbLookupEdit("lcbFirm", this);
    lcbFirm->setList(&dmMain->dsFirm, "IDFIRM", "FIRMNAME");
    addControlRow(Label3, lcbFirm);
}

std::optional<reports::ReportJob> TfrmReportZUPK::ChooseReport() {
    return reports::registerJob(registers::zupkRegister());
}

void TfrmReportZUPK::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    // The shown FIRMNAME goes into the run, not the IDFIRM key, so the register has to match on
    // the name.
    params.set(registers::kFirmName, lcbFirm->text().toStdString());
}
