/*
 * Offers the blank type as the one choice besides the period and runs the commission documents on
 * it. ChooseReports gives the whole list in order, ChooseReport just the first job.
 */
#include "reports/cashier/mv_report_akt.h"

#include "core/mv_dm.h"
#include "reports/cashier/commission_documents.h"

namespace {

TfrmReportWindow::Form aktForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportAkt";
    form.caption = "Формирование акта и счет-фактуры";
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportAkt::TfrmReportAkt() : TfrmReportWindow(aktForm()) {
    DBLookupComboBox1 = new ui::DbLookupEdit("DBLookupComboBox1", this);
    DBLookupComboBox1->setList(&dmMain->dsBSO, "IDBSO", "BSONAME");
    addControlRow(new ui::Label("Label3", "БСО", this), DBLookupComboBox1);
}

// front() needs a non-empty list, so commissionDocuments() must keep returning at least one job.
std::optional<reports::ReportJob> TfrmReportAkt::ChooseReport() { return cashier::commissionDocuments().front(); }

std::vector<reports::ReportJob> TfrmReportAkt::ChooseReports() { return cashier::commissionDocuments(); }

// The blank type by the name the box shows, bound as a value.
void TfrmReportAkt::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    params.setFlag("NDS", dmMain->NDS);
    const std::string name = DBLookupComboBox1->text().toStdString();
    // An empty box clears the flag and still sets the name, to an empty string.
    params.setFlag(reports::param::kBlankChosen, !name.empty());
    params.set(reports::param::kBlankName, name);
}
