/*
 * Runs a report's queries and its template work. ReportRun starts one transaction and keeps the
 * run's params, and the three openCursor forms differ only in which params and keys they hand to
 * open, which returns an executed statement. produce asks the job whether it is ready, then lets
 * it fill the workbook that the report facade opens.
 */
#include "reports/common/report_run.h"

#include "spreadsheet/report.h"
#include "spreadsheet/uopenoffice.h"

namespace reports {

ReportRun::ReportRun(db::Connection& connection, Period period, Params params)
    : m_transaction(std::make_unique<db::Transaction>(connection, db::Isolation::SnapshotReadOnly)),
      m_period(period),
      m_params(std::move(params)) {
    // The period's two values replace whatever the caller's params held under these names, and are
    // set before the start, so a bad day throws with no transaction started.
    m_params.set(param::kPeriodBegin, m_period.firstDay());
    m_params.set(param::kPeriodDayAfter, m_period.dayAfterEnd());
    m_transaction->start();
}

// The transaction rolls back as it is destroyed: read only, it holds nothing to keep.
ReportRun::~ReportRun() = default;

std::unique_ptr<db::Statement> ReportRun::openCursor(const std::vector<SqlLine>& lines) {
    return open(lines, m_params, {});
}

// The given params stand in for the run's own and are not merged with them, so they must hold
// every name the lines use.
std::unique_ptr<db::Statement> ReportRun::openCursor(const std::vector<SqlLine>& lines, const Params& params) {
    return open(lines, params, {});
}

std::unique_ptr<db::Statement> ReportRun::openCursor(const std::vector<SqlLine>& lines,
                                                     const std::vector<db::Value>& keys) {
    return open(lines, m_params, keys);
}

std::unique_ptr<db::Statement> ReportRun::open(const std::vector<SqlLine>& lines, const Params& params,
                                               const std::vector<db::Value>& keys) {
    db::SqlText sql;
    // Fills both the text and the values it refers to, so binding has to wait until the statement
    // is made from that text.
    addLines(sql, lines, params, keys);
    auto statement = std::make_unique<db::Statement>(*m_transaction, sql.text());
    for (const auto& [name, value] : sql.boundValues()) statement->setParam(name, value);
    statement->execute();
    return statement;
}

bool OpenTemplate(const std::string& fileName) {
    return Uopenoffice::OpenWorkBook(report::templatePath(fileName).string());
}

bool produceReport(const std::string& templateName, const std::function<void(workbook::Workbook&)>& fill) {
    // report::runReport finds the template as OpenTemplate does, reports a
    // failed open the same way and saves the workbook on every path.
    return report::runReport(templateName, fill);
}

bool produce(const ReportJob& job, ReportRun& run) {
    if (job.ready && !job.ready(run)) return false;
    // The lambda refers to job and run without copying them; both must outlive the call.
    return produceReport(job.templateName, [&](workbook::Workbook& book) { job.fill(run, book); });
}

}  // namespace reports
