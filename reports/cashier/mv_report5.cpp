/*
 * Narrows a cashier's day by six lookup boxes, a cashiers-only choice and a departure range, and
 * picks the detailed or the summary report. The constructor ties the boxes to dmMain's shared
 * lists; ChooseReport looks at the check box alone, while AddParams writes the same set of params
 * for either report. The boxes reach the reports as flags, keys and texts under fixed names, so a
 * name changed here must change wherever it is read.
 */
#include "reports/cashier/mv_report5.h"

#include <QHBoxLayout>

#include "core/mv_dm.h"
#include "reports/cashier/cashier_day.h"

namespace {

TfrmReportWindow::Form dayForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReport5";
    form.caption = "Отчет за день по кассиру";
    form.okName = "BitBtn1";
    form.lookups = {&dmMain->qryPerson,   &dmMain->qryBSO,        &dmMain->qryOperationType,
                    &dmMain->qryCarryType, &dmMain->qryAirCompany, &dmMain->qryPayType};
    return form;
}

// `key` is the list's field that addChoice later takes through keyValue(), `shown` the field whose
// text the user sees.
ui::DbLookupEdit* lookupBox(const char* name, db::DataSource& list, const char* key, const char* shown,
                            QWidget* parent) {
    auto* box = new ui::DbLookupEdit(name, parent);
    box->setList(&list, key, shown);
    return box;
}

// A box's choice: set when it shows a text; its key and its text.
void addChoice(reports::Params& params, const std::string& name, const ui::DbLookupEdit* box,
               const std::string& keyParam, const std::string& textParam) {
    // The shown text decides, not the key: an empty box gives a null key and an empty text,
    // whatever keyValue() would return.
    bool chosen = !box->text().isEmpty();
    // Only the flag's name is derived: "Airline" gives AirlineChosen. The key and text names are
    // passed separately because they follow no single pattern (AirlineId with Airline, but Person
    // with PersonName).
    params.setFlag(name + "Chosen", chosen);
    params.set(keyParam, chosen ? box->keyValue() : db::Value());
    params.set(textParam, box->text().toStdString());
}

}  // namespace

TfrmReport5::TfrmReport5() : TfrmReportWindow(dayForm()) {
    DBLookupComboBox1 = lookupBox("DBLookupComboBox1", dmMain->dsPerson, "IDPERSON", "PERSONNAME", this);
    addControlRow(new ui::Label("lblPerson", "Кассир", this), DBLookupComboBox1);
    DBLookupComboBox2 = lookupBox("DBLookupComboBox2", dmMain->dsAirCompany, "IDAIRCOMPANY", "AIRCOMPANYCODE", this);
    addControlRow(new ui::Label("Label4", "АК", this), DBLookupComboBox2);
    DBLookupComboBox3 = lookupBox("DBLookupComboBox3", dmMain->dsBSO, "IDBSO", "BSONAME", this);
    addControlRow(new ui::Label("Label5", "БСО", this), DBLookupComboBox3);
    DBLookupComboBox4 = lookupBox("DBLookupComboBox4", dmMain->dsOperationType, "IDOPERATIONTYPE", "OPERATIONNAME", this);
    addControlRow(new ui::Label("Label6", "Тип операции", this), DBLookupComboBox4);
    DBLookupComboBox5 = lookupBox("DBLookupComboBox5", dmMain->dsCarryType, "IDCARRYTYPE", "CARRYTYPENAME", this);
    addControlRow(new ui::Label("Label7", "Вид перевозки", this), DBLookupComboBox5);
    DBLookupComboBox6 = lookupBox("DBLookupComboBox6", dmMain->dsPayType, "IDPAYTYPE", "PAYTYPENAME", this);
    addControlRow(new ui::Label("Label8", "Вид оплаты", this), DBLookupComboBox6);
    rgpPerson = new reports::RadioGroup("rgpPerson", "Выборка", {"Общая", "Кассиры"}, this);
    rgpPerson->setItemIndex(0);
    addControl(rgpPerson);
    CheckBox1 = new ui::CheckBox("CheckBox1", "Расшифровка", this);
    addControl(CheckBox1);
    GroupBox1 = new ui::GroupBox("GroupBox1", "Дата вылета", this);
    auto* departure = new QHBoxLayout(GroupBox1);
    dedDepB = new ui::DbDateEdit("dedDepB", GroupBox1);
    dedDepE = new ui::DbDateEdit("dedDepE", GroupBox1);
    departure->addWidget(dedDepB);
    departure->addWidget(dedDepE);
    addControl(GroupBox1);
}

std::optional<reports::ReportJob> TfrmReport5::ChooseReport() {
    if (CheckBox1->isChecked()) return reports::sectionedJob(cashier::cashierDayDetail());
    return cashier::cashierDaySummaryJob();
}

void TfrmReport5::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    addChoice(params, "Person", DBLookupComboBox1, "Person", "PersonName");
    addChoice(params, "Airline", DBLookupComboBox2, "AirlineId", "Airline");
    addChoice(params, "Blank", DBLookupComboBox3, reports::param::kBlank, "BlankName");
    params.setFlag("BlankIsK95", DBLookupComboBox3->text() == "К-95");
    // Reads the two flags set just above, so it must stay after them. At most one of BlankIsK95
    // and BlankById is true: an empty box sets neither, "К-95" sets the first, another type the
    // second.
    params.setFlag("BlankById", params.flag("BlankChosen") && !params.flag("BlankIsK95"));
    addChoice(params, "Operation", DBLookupComboBox4, "Operation", "OperationName");
    // The flag is tested first, so the null key of an empty box is never read as an integer. Key 1
    // sets OperationIsSale, key 6 sets OperationIsOther, and no choice leaves both false.
    bool sale = params.flag("OperationChosen") && params.integer("Operation") == 1;
    params.setFlag("OperationIsSale", sale);
    params.setFlag("OperationIsOther", params.flag("OperationChosen") && !sale);
    addChoice(params, "CarryType", DBLookupComboBox5, "CarryType", "CarryTypeName");
    addChoice(params, "Pay", DBLookupComboBox6, "PayType", "PayTypeName");
    params.setFlag("OnlyCashiers", rgpPerson->itemIndex() == 1);
    // The departure range of the detailed form: an empty end leaves it open.
    auto day = [](const ui::DbDateEdit* edit) {
        // Called below only for an edit that is not blank, so an empty date is never split into
        // year, month and day.
        QDate d = edit->date();
        return db::DateTime::date(d.year(), d.month(), d.day());
    };
    params.setFlag("DepartureChosen", !dedDepB->isBlank());
    params.set("DepartureBegin", dedDepB->isBlank() ? db::Value() : db::Value(day(dedDepB)));
    params.setFlag("DepartureEndChosen", !dedDepE->isBlank());
    // The end is kept as the day after the chosen one, an exclusive bound: 31.03 becomes 01.04,
    // which leaves room for every hour of the 31st.
    params.set("DepartureDayAfter", dedDepE->isBlank() ? db::Value() : db::Value(reports::nextDay(day(dedDepE))));
}
