#include "reports/cashier/mv_report_stat.h"

#include "core/mv_dm.h"
#include "reports/cashier/desk_statistics.h"

namespace {

TfrmReportWindow::Form statForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportStat";
    form.caption = "Статистика по кассирам";
    form.lookups = {&dmMain->qryPerson};
    return form;
}

}  // namespace

TfrmReportStat::TfrmReportStat() : TfrmReportWindow(statForm()) {}

// The statistics read their own lists: the shared persons and places keep
// their statements (a cashier's own row stays the only one she sees).
std::optional<reports::ReportJob> TfrmReportStat::ChooseReport() {
    return reports::crossTabJob(cashier::deskStatistics().front());
}

std::vector<reports::ReportJob> TfrmReportStat::ChooseReports() {
    std::vector<reports::ReportJob> jobs;
    for (reports::CrossTabLayout& layout : cashier::deskStatistics())
        jobs.push_back(reports::crossTabJob(std::move(layout)));
    return jobs;
}
