/*
 * Windows that each hand one settlement letter to the report run. The constructor gives the form
 * its name and caption, ChooseReport wraps a letter layout in a job, and AddParams supplies the
 * blank type where the letter's SQL expects one as a parameter. A window without its own AddParams
 * adds nothing to the base window's parameters.
 */
#include "reports/partners/kordis_windows.h"

#include "core/mv_dm.h"
#include "reports/common/letter_engine.h"
#include "reports/partners/kordis_letters.h"
#include "schema/fixed_ids.h"

namespace {

TfrmReportWindow::Form letterForm(const char* name, const char* caption) {
    TfrmReportWindow::Form form;
    form.name = name;
    form.caption = caption;
    form.okName = "BitBtn1";
    return form;
}

}  // namespace

TfrmReportTKP_Kordis::TfrmReportTKP_Kordis()
    : TfrmReportWindow(letterForm("frmReportTKP_Kordis", "Ежедекадный отчет ТКП")) {}

std::optional<reports::ReportJob> TfrmReportTKP_Kordis::ChooseReport() {
    return reports::letterJob(partners::kordisTenDayReport());
}

TfrmReport423::TfrmReport423() : TfrmReportWindow(letterForm("frmReport423", "Расчетное письмо АК КМВ")) {
    RadioGroup1 = new reports::RadioGroup("RadioGroup1", "Вид БСО", {"ТКП", "КМВ"}, this);
    // Preselects "КМВ", so an untouched window uses the configured blank type.
    RadioGroup1->setItemIndex(1);
    addControl(RadioGroup1);
}

std::optional<reports::ReportJob> TfrmReport423::ChooseReport() { return reports::letterJob(partners::kmvLetter()); }

void TfrmReport423::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    // Any index other than 0 counts as "КМВ", which keeps the title and the blank type below in
    // step.
    const bool clearingHouse = RadioGroup1->itemIndex() == 0;
    params.set(partners::kKmvChoice, clearingHouse ? 0 : 1);
    // The fixed number is wrapped in db::Value so that both branches give one type. The setting is
    // converted only when "КМВ" is chosen, so a malformed value does not stop "ТКП".
    params.set(reports::param::kBlank, clearingHouse ? db::Value(static_cast<int>(mvschema::btTKP))
                                                     : reports::blankTypeSetting("KMV", dmMain->ReportKMV));
}

TfrmReportOP::TfrmReportOP() : TfrmReportWindow(letterForm("frmReportOP", "Расчетное письмо АК ГазПромАвиа")) {}

std::optional<reports::ReportJob> TfrmReportOP::ChooseReport() {
    return reports::letterJob(partners::gazPromAviaLetter());
}

void TfrmReportOP::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    params.set(reports::param::kBlank, dmMain->ReportOP);
}

TfrmReportTZL_RP::TfrmReportTZL_RP() : TfrmReportWindow(letterForm("frmReportTZL_RP", "Расчетное письмо")) {}

std::optional<reports::ReportJob> TfrmReportTZL_RP::ChooseReport() { return reports::letterJob(partners::tzlLetter()); }
