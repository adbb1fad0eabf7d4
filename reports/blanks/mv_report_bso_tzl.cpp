#include "reports/blanks/mv_report_bso_tzl.h"

#include "core/mv_dm.h"
#include "reports/blanks/blank_partner.h"

namespace {

TfrmReportWindow::Form form() {
    TfrmReportWindow::Form f;
    f.name = "frmReportBSO_TZL";
    f.caption = "Отчет по  движению БСО по АК";
    f.okName = "BitBtn1";
    f.datePolicy = TfrmReportWindow::DatePolicy::AtCreation;
    return f;
}

}  // namespace

TfrmReportBSO_TZL::TfrmReportBSO_TZL() : TfrmReportWindow(form()) {
    Label3 = new ui::Label("Label3", "Бланк", this);
    DBLookupComboBox1 = new ui::DbLookupEdit("DBLookupComboBox1", this);
    DBLookupComboBox1->setList(&dmMain->dsBSO, "IDBSO", "BSONAME");
    addControlRow(Label3, DBLookupComboBox1);
    Label4 = new ui::Label("Label4", "Серия", this);
    Edit1 = new ui::Edit("Edit1", this);
    addControlRow(Label4, Edit1);
    btnOK->setText("ОК");
}

void TfrmReportBSO_TZL::FormCreate() {
    if (!dmMain->qryBSO.active()) dmMain->qryBSO.open();
    TfrmReportWindow::FormCreate();
}

std::optional<reports::ReportJob> TfrmReportBSO_TZL::ChooseReport() { return reports::blanks::partnerMovementJob(); }
