/*
 * Adds the choice boxes to the report frame and turns their shown texts into report parameters.
 * The constructor decides once whether the blank-type box exists, and AddParams reads that
 * decision back from the pointer. A window built without the box therefore adds only the airline's
 * flag and code to what the base class supplies.
 */
#include "reports/registers/numbered_register_window.h"

#include "core/mv_dm.h"
#include "reports/registers/numbered_registers.h"

namespace registers {

NumberedRegisterWindow::NumberedRegisterWindow(const Form& form, bool blankTypeBox) : TfrmReportWindow(form) {
    cmbCuponType->setEditable(true);
    cmbCuponType->setCurrentIndex(-1);
    cmbCuponType->setEditText(QString());
    if (blankTypeBox) {
        Label5 = new ui::Label("Label5", "Тип бланка", this);
        DBLookupComboBox2 = new ui::DbLookupEdit("DBLookupComboBox2", this);
        DBLookupComboBox2->setList(&dmMain->dsBSO, "IDBSO", "BSONAME");
        addControlRow(Label5, DBLookupComboBox2);
    }
    Label4 = new ui::Label("Label4", "Авиакомпания", this);
    DBLookupComboBox1 = new ui::DbLookupEdit("DBLookupComboBox1", this);
    DBLookupComboBox1->setList(&dmMain->dsAirCompany, "IDAIRCOMPANY", "AIRCOMPANYCODE");
    addControlRow(Label4, DBLookupComboBox1);
}

void NumberedRegisterWindow::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    params.setFlag(kAirlineChosen, airlineChosen());
    params.set(kAirline, DBLookupComboBox1->text().toStdString());
    // The pointer is still null when the constructor got blankTypeBox false, and the next line
    // would dereference it.
    if (!DBLookupComboBox2) return;
    std::string blank = DBLookupComboBox2->text().toStdString();
    params.setFlag(reports::param::kBlankChosen, !blank.empty());
    params.set(reports::param::kBlankName, blank);
}

}  // namespace registers
