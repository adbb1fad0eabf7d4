/*
 * Hands the shared ku428Letter layout, on this window's own template, over as the report job.
 * AddParams lets the base add its params, then sets the Blank that the layout's run needs.
 */
#include "reports/letters/mv_report_428.h"

#include "core/mv_dm.h"
#include "reports/letters/ku_428_letter.h"
#include "reports/letters/letter_window.h"

TfrmReport428::TfrmReport428()
    : TfrmReportWindow(letters::letterForm("frmReport428", "Расчетное письмо АК МАВИАЛ")) {}

std::optional<reports::ReportJob> TfrmReport428::ChooseReport() {
    return reports::letterJob(letters::ku428Letter(letters::kMavialTemplate));
}

void TfrmReport428::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    params.set(reports::param::kBlank, reports::blankTypeSetting("KA", dmMain->ReportKA));
}
