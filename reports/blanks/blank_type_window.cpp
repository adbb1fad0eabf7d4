/*
 * Builds a report window that adds a blank type list and a series field to the common report form,
 * and makes sure the list has its data when the form is created.
 */
#include "reports/blanks/blank_type_window.h"

#include "core/mv_dm.h"

namespace {

TfrmReportWindow::Form form(const QString& name) {
    TfrmReportWindow::Form f;
    f.name = name;
    f.caption = "Отчет по  движению БСО по АК";
    f.okName = "BitBtn1";
    f.datePolicy = TfrmReportWindow::DatePolicy::AtCreation;
    return f;
}

}  // namespace

BlankTypeWindow::BlankTypeWindow(const QString& name) : TfrmReportWindow(form(name)) {
    Label3 = new ui::Label("Label3", "Бланк", this);
    DBLookupComboBox1 = new ui::DbLookupEdit("DBLookupComboBox1", this);
    DBLookupComboBox1->setList(&dmMain->dsBSO, "IDBSO", "BSONAME");
    addControlRow(Label3, DBLookupComboBox1);
    Label4 = new ui::Label("Label4", "Серия", this);
    Edit1 = new ui::Edit("Edit1", this);
    addControlRow(Label4, Edit1);
    btnOK->setText("ОК");
}

void BlankTypeWindow::FormCreate() {
    // The query belongs to dmMain, not to this window, so it may already be open and is then left
    // as it stands.
    if (!dmMain->qryBSO.active()) dmMain->qryBSO.open();
    TfrmReportWindow::FormCreate();
}
