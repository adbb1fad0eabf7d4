/*
 * Gives a period window the office movement job, with no controls or params added here: the form
 * only asks the base class for its blank list through blankList.
 */
#include "reports/blanks/mv_report_bso_moving.h"

#include "core/mv_dm.h"
#include "reports/blanks/blank_office.h"

namespace {

TfrmReportWindow::Form form() {
    TfrmReportWindow::Form f;
    f.name = "frmReportBSOMoving";
    f.caption = "Отчет по  движению БСО";
    f.okName = "BitBtn1";
    f.datePolicy = TfrmReportWindow::DatePolicy::AtCreation;
    f.blankList = true;
    return f;
}

}  // namespace

TfrmReportBSOMoving::TfrmReportBSOMoving() : TfrmReportWindow(form()) {}

void TfrmReportBSOMoving::FormCreate() {
    // An open query is left alone, as other windows use dmMain's queries too.
    if (!dmMain->qryBSO.active()) dmMain->qryBSO.open();
    if (!dmMain->qryPerson.active()) dmMain->qryPerson.open();
    TfrmReportWindow::FormCreate();
}

std::optional<reports::ReportJob> TfrmReportBSOMoving::ChooseReport() { return reports::blanks::officeMovementJob(); }
