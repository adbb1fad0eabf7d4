/*
 * Gives the common report window its name, caption and the two shared queries it uses as lookups,
 * and answers its request for a report with the airline turnover.
 */
#include "reports/turnover/mv_report_company.h"

#include "core/mv_dm.h"
#include "reports/turnover/airline_turnover.h"

namespace {

TfrmReportWindow::Form companyForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCompany";
    form.caption = "Отчет о работе компании";
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportCompany::TfrmReportCompany() : TfrmReportWindow(companyForm()) {}

std::optional<reports::ReportJob> TfrmReportCompany::ChooseReport() {
    return reports::registerJob(turnover::airlineTurnover());
}
