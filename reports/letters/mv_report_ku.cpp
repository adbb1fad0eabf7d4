/*
 * Runs the same ku428Letter layout as its sibling window, differing in template, form name and
 * blank type setting. ChooseReport supplies the layout, and AddParams puts Blank after the base's
 * params.
 */
#include "reports/letters/mv_report_ku.h"

#include "core/mv_dm.h"
#include "reports/letters/ku_428_letter.h"
#include "reports/letters/letter_window.h"

TfrmReportKU::TfrmReportKU()
    : TfrmReportWindow(letters::letterForm("frmReportKU", "Расчетное письмо АК КатэкАвиа")) {}

std::optional<reports::ReportJob> TfrmReportKU::ChooseReport() {
    return reports::letterJob(letters::ku428Letter(letters::kKatekAviaTemplate));
}

void TfrmReportKU::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    params.set(reports::param::kBlank, reports::blankTypeSetting("MA", dmMain->ReportMA));
}
