/*
 * Sets up a period window with a cashier list and gives it the cashier movement job. The list
 * reads dmMain's person data, which FormCreate opens before the base class's own FormCreate runs.
 * AddParams then passes on the choice.
 */
#include "reports/blanks/mv_report_bso_kasir.h"

#include "core/mv_dm.h"
#include "reports/blanks/blank_custody.h"

namespace {

TfrmReportWindow::Form form() {
    TfrmReportWindow::Form f;
    f.name = "frmReportBSOKasir";
    f.caption = "Отчет по движению бланков";
    f.okName = "BitBtn1";
    f.datePolicy = TfrmReportWindow::DatePolicy::AtCreation;
    return f;
}

}  // namespace

TfrmReportBSOKasir::TfrmReportBSOKasir() : TfrmReportWindow(form()) {
    Label3 = new ui::Label("Label3", "Кассир", this);
    DBLookupComboBox1 = new ui::DbLookupEdit("DBLookupComboBox1", this);
    DBLookupComboBox1->setList(&dmMain->dsPerson, "IDPERSON", "PERSONNAME");
    addControlRow(Label3, DBLookupComboBox1);
}

void TfrmReportBSOKasir::FormCreate() {
    // Other windows use the same dmMain queries, so one already open is left as it is.
    if (!dmMain->qryPerson.active()) dmMain->qryPerson.open();
    if (!dmMain->qryBSO.active()) dmMain->qryBSO.open();
    TfrmReportWindow::FormCreate();
}

std::optional<reports::ReportJob> TfrmReportBSOKasir::ChooseReport() { return reports::blanks::cashierMovementJob(); }

void TfrmReportBSOKasir::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    using namespace reports::blanks::param;
    // The key decides whether a cashier is chosen; the report gets the shown name, not the key.
    params.setFlag(kPersonChosen, !DBLookupComboBox1->keyValue().isNull());
    params.set(kPerson, DBLookupComboBox1->text().toStdString());
}
