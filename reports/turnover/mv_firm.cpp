/*
 * Turns the choices of a small form into the parameters of the firm register and runs it.
 * Activation rereads the firm list and resets both dates to the working period, so dates typed
 * earlier are lost when the window is activated again. The OK button checks the total first, then
 * packs each choice as a flag with its value, and hands the parameters and a period to the report
 * engine.
 */
#include "reports/turnover/mv_firm.h"

#include <QGridLayout>

#include "core/mv_dm.h"
#include "platform/ui/services.h"
#include "reports/common/period.h"
#include "reports/common/report_run.h"
#include "reports/turnover/firm_register.h"

namespace {

// Keeps "no date" apart from a date, so that an empty editor becomes a false flag in RunReport
// instead of a bound.
std::optional<db::DateTime> dateOf(const ui::DbDateEdit& edit) {
    if (edit.isBlank()) return std::nullopt;
    const QDate d = edit.date();
    return db::DateTime::date(d.year(), d.month(), d.day());
}

// Throws std::invalid_argument when the text is no date, which also ends the activation that
// called it. The time of day is cut off, as the editor holds a day.
void setWorkingDate(ui::DbDateEdit& edit, const std::string& text) {
    std::optional<db::DateTime> date = db::DateTime::parse(text);
    if (!date) throw std::invalid_argument("\"" + text + "\" не является правильной датой и временем");
    edit.setValue(date->dateOnly());
}

}  // namespace

TfrmFirm::TfrmFirm()
    : ui::ChildWindow("frmFirm"),
      Edit1(new ui::Edit("Edit1", this)),
      lcbFirm(new ui::DbLookupEdit("lcbFirm", this)),
      dteBegin(new ui::DbDateEdit("dteBegin", this)),
      dteEnd(new ui::DbDateEdit("dteEnd", this)),
      Edit3(new ui::Edit("Edit3", this)),
      chkedtAllType(new ui::CheckBox("chkedtAllType", "по всем видам оплат", this)),
      chkBoxIVU(new ui::CheckBox("chkBoxIVU", "Суммировать ИВУ и Бронь", this)),
      BitBtn1(new ui::Button("BitBtn1", "OK", this)),
      m_firms(dmMain->IBTransactionSell.get()),
      m_dsFirms(&m_firms) {
    setWindowTitle("Выборка по организациям");
    // The window's own list: the shared firm list stays as other windows left it.
    m_firms.setName("qryFirmList");
    m_firms.sql().add("Select * from Firm");
    m_firms.sql().add("Where deleted is null");
    m_firms.sql().add("Order by FirmName");
    lcbFirm->setList(&m_dsFirms, "IDFIRM", "FIRMNAME");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new ui::Label("Label1", "По фамилии", this), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 3);
    grid->addWidget(new ui::Label("Label2", "По названию", this), 1, 0);
    grid->addWidget(lcbFirm, 1, 1, 1, 3);
    grid->addWidget(new ui::Label("Label3", "C", this), 2, 0);
    grid->addWidget(dteBegin, 2, 1);
    grid->addWidget(new ui::Label("Label4", "по", this), 2, 2);
    grid->addWidget(dteEnd, 2, 3);
    grid->addWidget(new ui::Label("Label5", "По сумме", this), 3, 0);
    grid->addWidget(Edit3, 3, 1, 1, 3);
    grid->addWidget(chkedtAllType, 4, 0, 1, 4);
    grid->addWidget(chkBoxIVU, 5, 0, 1, 4);
    grid->addWidget(BitBtn1, 6, 3);
    BitBtn1->onClick = [this] { RunReport(); };
}

void TfrmFirm::FormActivate() {
    m_firms.close();  // read again at every activation
    m_firms.open();
    setWorkingDate(*dteBegin, dmMain->DateBegin);
    setWorkingDate(*dteEnd, dmMain->DateEnd);
}

void TfrmFirm::RunReport() {
    const std::string totalText = Edit3->text().trimmed().toStdString();
    std::optional<double> total;
    if (!totalText.empty()) {
        // Three outcomes: an empty text leaves `total` unset and the run goes on without that
        // filter, a number sets it, and anything else stops here before a report is begun.
        total = db::parseNumber(totalText);
        if (!total) {
            ui::showMessage("«По сумме»: «" + totalText + "» не число", "", ui::Buttons::Ok, ui::Icon::Warning);
            return;
        }
    }
    ui::BusyCursor busy;
    const std::optional<db::DateTime> begin = dateOf(*dteBegin);
    const std::optional<db::DateTime> end = dateOf(*dteEnd);
    reports::Params params;
    const std::string surname = Edit1->text().toStdString();
    params.setFlag("SurnameChosen", !surname.empty());
    // The pattern is set even when nothing was typed, and is then "%%"; SurnameChosen is what
    // tells an absent choice from a real one. The firm's pattern below works the same way.
    params.set("SurnamePattern", "%" + surname + "%");
    const std::string firm = lcbFirm->text().toStdString();
    params.setFlag("FirmChosen", !firm.empty());
    params.set("FirmPattern", "%" + firm + "%");
    // The id comes from the list's key while FirmPattern comes from the editor's text, so both
    // describe the firm and are passed on separately.
    params.set("FirmId", lcbFirm->keyValue());
    params.setFlag("BeginChosen", begin.has_value());
    params.setFlag("EndChosen", end.has_value());
    params.set("BeginText", begin ? reports::dateText(*begin) : std::string());
    params.set("EndText", end ? reports::dateText(*end) : std::string());
    params.setFlag("AllPayTypes", chkedtAllType->isChecked());
    params.setFlag("TotalChosen", total.has_value());
    // The 0 only fills the place when no total was typed; TotalChosen is then false, while a typed
    // 0 comes with TotalChosen true.
    params.set("Total", total.value_or(0));
    params.setFlag("IvuTogether", chkBoxIVU->isChecked());
    params.setFlag("RGP", dmMain->RGP);
    // An empty editor bounds nothing; the run still needs days to hold.
    const db::DateTime first = begin ? *begin : end ? *end : db::DateTime::date(2000, 1, 1);
    // With one date missing both days of the period are the other one: only an end of 31 March
    // gives 31 March to 31 March, and with neither both are 1 January 2000. The real bounds are in
    // the flags and texts. `params` is moved away here, so everything must be set before.
    reports::ReportRun run(dmMain->IBDatabase.connection(), {first, end ? *end : first}, std::move(params));
    reports::produce(reports::sectionedJob(turnover::firmRegister()), run);
}
