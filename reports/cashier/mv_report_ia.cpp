/*
 * Sets up a one-date window with a cashier box and fills the params of the daily report's query
 * and heading. The cashier travels by shown name, not by key, because the report's query compares
 * PERSONNAME with it.
 */
#include "reports/cashier/mv_report_ia.h"

#include "core/mv_dm.h"
#include "reports/cashier/daily_report.h"

namespace {

TfrmReportWindow::Form dailyForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportIA";
    form.caption = "Ежедневный отчет";
    form.lookups = {&dmMain->qryPerson, &dmMain->qryBSO, &dmMain->qryPlace};
    form.datePolicy = TfrmReportWindow::DatePolicy::TodayEveryActivation;
    form.singleDateCaption = "Дата";
    return form;
}

}  // namespace

TfrmReportIA::TfrmReportIA() : TfrmReportWindow(dailyForm()) {
    Label1 = new ui::Label("Label1", "Кассир", this);
    lcbPerson = new ui::DbLookupEdit("lcbPerson", this);
    lcbPerson->setList(&dmMain->dsPerson, "IDPERSON", "PERSONNAME");
    addControlRow(Label1, lcbPerson);
}

std::optional<reports::ReportJob> TfrmReportIA::ChooseReport() {
    return reports::sectionedJob(cashier::dailyReport());
}

void TfrmReportIA::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    // The cashier is the box's own choice; the point of sale, which the
    // window does not offer, is the places' current row.
    params.setFlag("PersonChosen", !lcbPerson->text().isEmpty());
    // The report filters by this name and prints it only under PersonChosen, so the empty text of
    // an empty box is never matched against a cashier.
    params.set("PersonName", lcbPerson->text().toStdString());
    params.set("DayText", reports::dateText(period().begin));
    db::Query& places = dmMain->qryPlace;
    // The field is read only when the query is open and has a row; otherwise the heading gets an
    // empty string.
    params.set("PlaceName", places.active() && !places.isEmpty() ? places.fieldByName("PLACE_NAME").value()
                                                                 : db::Value(std::string()));
}
