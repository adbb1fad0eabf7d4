/*
 * Builds a report window's controls from its Form and turns them into report runs. The constructor
 * makes only the controls the form asks for, so later methods test a control's pointer to learn
 * which kind of window they serve. Activation opens the lookup datasets, then applies the date and
 * carriage policies. On OK, RunReport asks the derived window for its jobs, collects the params
 * and period, and produces the jobs one after another in a single ReportRun.
 */
#include "reports/common/report_window.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "core/mv_dm.h"
#include "platform/ui/services.h"

namespace {

// Turns a working period text of the data module into a date; a text that does not parse throws,
// which ends the activation that called setDates.
db::DateTime workingDate(const std::string& text) {
    std::optional<db::DateTime> date = db::DateTime::parse(text);
    if (!date) throw std::invalid_argument("\"" + text + "\" не является правильной датой и временем");
    return *date;
}

// The order matters: period() takes the item index plus one as the month number, so "Март" at
// index 2 gives month 3.
const QStringList kMonths{"Январь", "Февраль", "Март",     "Апрель",   "Май",    "Июнь",
                          "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// The list of a lookup box: data source, dataset, key and shown fields.
std::tuple<db::DataSource*, db::Dataset*, std::string, std::string> directory(
    TfrmReportWindow::LookupBox::List list) {
    using List = TfrmReportWindow::LookupBox::List;
    switch (list) {
    case List::Place: return {&dmMain->dsPlace, &dmMain->qryPlace, "PLACE_ID", "PLACE_NAME"};
    case List::Person: return {&dmMain->dsPerson, &dmMain->qryPerson, "IDPERSON", "PERSONNAME"};
    case List::BSO: return {&dmMain->dsBSO, &dmMain->qryBSO, "IDBSO", "BSONAME"};
    case List::AirCompany: return {&dmMain->dsAirCompany, &dmMain->qryAirCompany, "IDAIRCOMPANY", "AIRCOMPANYCODE"};
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new list is added without its case.
    throw std::logic_error("Нет такого справочника");
}

// The column of controls, which the window's layout holds top left.
QVBoxLayout* controlColumn(QWidget& window) {
    // Relies on the constructor adding this column to the outer layout before anything else;
    // another item at index 0 would make the cast wrong.
    return static_cast<QVBoxLayout*>(window.layout()->itemAt(0)->layout());
}

}  // namespace

TfrmReportWindow::TfrmReportWindow(const Form& form) : ui::ChildWindow(form.name), m_form(form) {
    setWindowTitle(form.caption);
    // The controls sit top left at their natural size, also in a maximised window.
    auto* outer = new QGridLayout(this);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout, 0, 0);
    // Row 1 and column 1 stay empty and take all the surplus space, which keeps cell (0, 0) from
    // growing.
    outer->setRowStretch(1, 1);
    outer->setColumnStretch(1, 1);
    auto* grid = new QGridLayout;
    if (form.monthPeriod) {
        Label1 = new ui::Label("Label1", "Месяц", this);
        cmbMonth = new reports::VariantList("cmbMonth", kMonths, this);
        Label2 = new ui::Label("Label2", "Год", this);
        spedtYear = new ui::SpinEdit("spedtYear", 2008, 2100, 2008, this);
        grid->addWidget(Label1, 0, 0);
        grid->addWidget(cmbMonth, 0, 1);
        grid->addWidget(Label2, 0, 2);
        grid->addWidget(spedtYear, 0, 3);
    } else if (form.singleDateCaption.isEmpty()) {
        Label1 = new ui::Label("Label1", "С", this);
        dteBegin = new ui::DatePicker("dteBegin", this);
        Label2 = new ui::Label("Label2", "по", this);
        dteEnd = new ui::DatePicker("dteEnd", this);
        grid->addWidget(Label1, 0, 0);
        grid->addWidget(dteBegin, 0, 1);
        grid->addWidget(Label2, 0, 2);
        grid->addWidget(dteEnd, 0, 3);
    } else {
        Label2 = new ui::Label("Label2", form.singleDateCaption, this);
        dteBegin = new ui::DatePicker("dteBegin", this);
        grid->addWidget(Label2, 0, 0);
        grid->addWidget(dteBegin, 0, 1);
    }
    if (form.blankList) {
        Label3 = new ui::Label("Label3", "БСО", this);
        DBLookupComboBox3 = new ui::DbLookupEdit("DBLookupComboBox3", this);
        DBLookupComboBox3->setList(&dmMain->dsBSO, "IDBSO", "BSONAME");
        grid->addWidget(Label3, 1, 0, 1, 2);
        grid->addWidget(DBLookupComboBox3, 1, 2, 1, 2);
        // The dataset joins the activation list only if the form has not named it already, so it
        // appears there once and the form's own order is kept.
        if (std::find(m_form.lookups.begin(), m_form.lookups.end(), &dmMain->qryBSO) == m_form.lookups.end())
            m_form.lookups.push_back(&dmMain->qryBSO);
    }
    if (!form.variants.isEmpty()) {
        Label3 = new ui::Label("Label3", "Тип операции", this);
        cmbCuponType = new reports::VariantList("cmbCuponType", form.variants, this);
        const int row = form.blankList ? 2 : 1;  // below the blank list, never over it
        grid->addWidget(Label3, row, 0, 1, 2);
        grid->addWidget(cmbCuponType, row, 2, 1, 2);
    }
    layout->addLayout(grid);
    if (!form.carriageItems.isEmpty()) {
        rgpCarry = new reports::RadioGroup("rgpCarry", form.carriageCaption, form.carriageItems, this);
        // Item 0 is chosen from the start, so carriage() gives 0 until the user or the window
        // picks another.
        rgpCarry->setItemIndex(0);
        rgpCarry->setVisible(form.carriageVisible);
        rgpCarry->setEnabled(form.carriageEnabled);
        layout->addWidget(rgpCarry);
    }
    // Walks the member's copy of the form, not the argument: m_lookupBoxes keeps the address of
    // each box, and the argument may be gone after construction. For the same reason
    // m_form.lookupBoxes must not be resized or replaced later.
    for (const LookupBox& box : m_form.lookupBoxes) {
        auto* label = new ui::Label(box.labelName, box.caption, this);
        auto* edit = new ui::DbLookupEdit(box.name, this);
        auto [source, dataset, key, shown] = directory(box.list);
        edit->setList(source, key, shown);
        if (std::find(m_form.lookups.begin(), m_form.lookups.end(), dataset) == m_form.lookups.end())
            m_form.lookups.push_back(dataset);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(edit, 1);
        layout->addLayout(row);
        m_lookupBoxes.emplace_back(&box, edit);
    }
    if (form.intApart) {
        chbFlag_INT = new ui::CheckBox("chbFlag_INT", "ИНТ отдельно", this);
        layout->addWidget(chbFlag_INT);
    }
    btnOK = new ui::Button(form.okName, "OK", this);
    btnOK->setDefault(true);
    btnOK->onClick = [this] { RunReport(); };
    layout->addWidget(btnOK, 0, Qt::AlignHCenter);
}

void TfrmReportWindow::FormCreate() {
    // The other policies are applied in FormActivate, so a window with this one keeps the user's
    // dates when it is left and entered again.
    if (m_form.datePolicy == DatePolicy::AtCreation) setDates();
}

void TfrmReportWindow::FormActivate() {
    // Comes before the dates, so the lists are already open if a working period text then fails to
    // parse.
    for (db::Dataset* lookup : m_form.lookups)
        if (!lookup->active()) lookup->open();
    // The working period (or today) replaces whatever the user picked before leaving.
    if (m_form.datePolicy == DatePolicy::EveryActivation) setDates();
    // A month window has no dteBegin. Only the first picker is set here; dteEnd, where there is
    // one, keeps its value.
    if (m_form.datePolicy == DatePolicy::TodayEveryActivation && dteBegin) {
        QDate today = QDate::currentDate();
        dteBegin->setValue(db::DateTime::date(today.year(), today.month(), today.day()));
    }
    applyCarriagePolicy();
}

void TfrmReportWindow::setDates() {
    if (!dteBegin) return;  // a month window keeps the user's month
    dteBegin->setValue(workingDate(dmMain->DateBegin));
    if (dteEnd) dteEnd->setValue(workingDate(dmMain->DateEnd));
}

// Inserting at the OK button's index pushes the button down by one, so adding A and then B gives
// A, B, OK. Must be called after the base constructor has placed btnOK.
void TfrmReportWindow::addControl(QWidget* control) {
    QVBoxLayout* box = controlColumn(*this);
    box->insertWidget(box->indexOf(btnOK), control);
}

void TfrmReportWindow::addControlRow(QWidget* caption, QWidget* control) {
    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(control, 1);
    QVBoxLayout* box = controlColumn(*this);
    box->insertLayout(box->indexOf(btnOK), row);
}

void TfrmReportWindow::applyCarriagePolicy() {
    if (!rgpCarry) return;
    switch (m_form.carriagePolicy) {
    case CarriagePolicy::LeaveAsForm: break;
    case CarriagePolicy::DisableWhenCarryTypeSet:
        // Only ever disables: once the setting has been on during an activation, switching it off
        // does not enable the group again.
        if (dmMain->ReportCarryType) rgpCarry->setEnabled(false);
        break;
    // Sets the state both ways on each activation, so it overrides the form's carriageEnabled.
    case CarriagePolicy::EnableUnlessCarryTypeSet: rgpCarry->setEnabled(!dmMain->ReportCarryType); break;
    }
}

int TfrmReportWindow::carriage() const { return rgpCarry ? rgpCarry->itemIndex() : 0; }

// An override that adds its own values should call this too, or the run lacks the office texts and
// the selectors' choices. Values tied to a control are set only on windows that have it.
void TfrmReportWindow::AddParams(reports::Params& params) const {
    using namespace reports::param;
    params.set(kShortName, dmMain->ShortName);
    params.set(kCode, dmMain->Code);
    params.set(kPhone, dmMain->Phone);
    params.set(kEmail, dmMain->Email);
    params.set(kDirector, dmMain->Director);
    params.set(kBuhgalter, dmMain->Buhgalter);
    params.setFlag(kFuel, dmMain->Fuel);
    params.setFlag("Afes", dmMain->Afes);
    params.setFlag(kCarryTypeOff, dmMain->ReportCarryType);
    params.set(kCarriage, carriage());
    if (chbFlag_INT) params.setFlag(kIntApart, chbFlag_INT->isChecked());
    if (DBLookupComboBox3) {
        db::Value key = DBLookupComboBox3->keyValue();
        params.setFlag(kBlankChosen, !key.isNull());
        params.set(kBlankName, DBLookupComboBox3->text().toStdString());
        // With nothing chosen the key's param is left unset, so a query must test the chosen flag
        // before it uses the key.
        if (!key.isNull()) params.set(kBlank, key);
    }
    for (const auto& [box, edit] : m_lookupBoxes) {
        db::Value key = edit->keyValue();
        // A box whose param is "Kassa" gives the flag "KassaChosen", the text "KassaName" and,
        // when something is chosen, the key "Kassa".
        params.setFlag(box->param + "Chosen", !key.isNull());
        params.set(box->param + "Name", edit->text().toStdString());
        if (!key.isNull()) params.set(box->param, key);
    }
    // spedtYear is made together with cmbMonth, so this one test covers both.
    if (cmbMonth) {
        params.set(kMonthName, cmbMonth->currentText().toStdString());
        params.set(kYear, spedtYear->text().toStdString());
    }
}

ui::DbLookupEdit* TfrmReportWindow::lookupBoxNamed(const QString& name) const {
    for (const auto& [box, edit] : m_lookupBoxes)
        if (box->name == name) return edit;
    throw std::out_of_range("Нет поля " + name.toStdString());
}

// Adapts the single choice to the list RunReport works through; a window that makes several
// workbooks per press overrides this one.
std::vector<reports::ReportJob> TfrmReportWindow::ChooseReports() {
    std::optional<reports::ReportJob> job = ChooseReport();
    if (!job) return {};
    return {std::move(*job)};
}

void TfrmReportWindow::RunReport() {
    ui::BusyCursor busy;
    // Must come before period(), which throws on a month window with no month chosen.
    if (cmbMonth && cmbMonth->itemIndex() < 0) return;  // no month, no period: nothing to make
    std::vector<reports::ReportJob> jobs = ChooseReports();
    // Leaves before ReportRun is made, so an empty choice starts no transaction.
    if (jobs.empty()) return;
    reports::Params params;
    AddParams(params);
    // One run serves all the jobs, so their workbooks read the same snapshot and the same params.
    // It ends on leaving the function, also when a job throws.
    reports::ReportRun run(dmMain->IBDatabase.connection(), period(), std::move(params));
    // A job that is not ready or whose template does not open stops the jobs after it; workbooks
    // already made stay.
    for (const reports::ReportJob& job : jobs)
        if (!reports::produce(job, run)) return;
}

std::string TfrmReportWindow::PeriodText(std::string_view prefix, std::string_view joint) const {
    return reports::PeriodText(period(), prefix, joint);
}

reports::SqlLine TfrmReportWindow::PeriodClause(const std::string& qualifier) {
    return reports::SqlLine::period(qualifier);
}

bool TfrmReportWindow::OpenTemplate(const std::string& fileName) { return reports::OpenTemplate(fileName); }

reports::Period TfrmReportWindow::period() const {
    if (cmbMonth) {
        if (cmbMonth->itemIndex() < 0) throw std::logic_error("Месяц не выбран");
        return reports::monthPeriod(spedtYear->value(), cmbMonth->itemIndex() + 1);
    }
    // Any window without cmbMonth has dteBegin, so it needs no test. The time of day is dropped,
    // and without dteEnd the same day serves as first and last: 5 March alone gives 5 March to 5
    // March.
    db::DateTime first = dteBegin->value().dateOnly();
    return reports::Period{first, dteEnd ? dteEnd->value().dateOnly() : first};
}
