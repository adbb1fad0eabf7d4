#pragma once
// One run of a report: its own transaction, the period, the named values;
// and the steps every report shares: open the template into a workbook of
// the report's own, fill it, save it under Reports/ and hand it to the
// desktop. The engines write only into the workbook they are given, never
// into the one the spreadsheet unit holds for the windows that write cell
// by cell, so two reports filling at once never touch each other.

#include <functional>
#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/workbook/workbook.h"
#include "reports/common/definition.h"
#include "reports/common/params.h"
#include "reports/common/period.h"

namespace reports {

class ReportRun {
public:
    // Starts the reports' own transaction on `connection`: a read-only
    // snapshot, so the report sees what every desk had committed when it
    // started, the same in each of its statements (a count above the list,
    // a lookup read before the rows and a second pass over them agree with
    // the rows even while the desks go on selling), and can change nothing.
    // Sets the period params (param::kPeriodBegin,
    // param::kPeriodDayAfter). Throws db::Error when the transaction cannot
    // start, std::out_of_range for a period day that does not exist.
    ReportRun(db::Connection& connection, Period period, Params params);
    // Ends the transaction (a read-only one: nothing to keep).
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    db::Transaction& transaction() { return *m_transaction; }
    const Period& period() const { return m_period; }
    const Params& params() const { return m_params; }

    // The lines' statement in this run (addLines), its values bound and
    // executed: a cursor whose rows come as they are fetched.
    std::unique_ptr<db::Statement> openCursor(const std::vector<SqlLine>& lines);
    // The same with values of the caller's own (one blank type of a list).
    std::unique_ptr<db::Statement> openCursor(const std::vector<SqlLine>& lines, const Params& params);
    // The same with `keys` in the lines' key list (a lookup's batch).
    std::unique_ptr<db::Statement> openCursor(const std::vector<SqlLine>& lines, const std::vector<db::Value>& keys);

private:
    std::unique_ptr<db::Statement> open(const std::vector<SqlLine>& lines, const Params& params,
                                        const std::vector<db::Value>& keys);

    std::unique_ptr<db::Transaction> m_transaction;
    Period m_period;
    Params m_params;
};

// Opens the template "<current directory>/templates/<fileName>" (the old
// names "X.xlt", "X.xls" found as X.xltx, X.xlsx) as the workbook the
// spreadsheet unit holds, through the report facade, for a window that
// writes it cell by cell. Returns false when it cannot be opened: the
// facade has then logged it and shown its one message, and the report
// stops there.
[[nodiscard]] bool OpenTemplate(const std::string& fileName);

// A report from the template, found as OpenTemplate finds it but opened as
// a workbook of its own: `fill` writes the cells into it, then it is saved
// and shown. Returns false, without running `fill`, when the template could
// not be opened (one message). When `fill` throws, the cells written so far
// are saved and shown all the same and the exception goes on (a failure to
// save then goes to the error log).
bool produceReport(const std::string& templateName, const std::function<void(workbook::Workbook&)>& fill);

// What a window's choices select: the template and what fills it.
struct ReportJob {
    std::string templateName;
    std::function<void(ReportRun&, workbook::Workbook&)> fill;
    // Asked before the template is opened (none: always ready); false makes
    // no workbook and ends the press (the check has said why).
    std::function<bool(ReportRun&)> ready;
};

// produceReport of the job's template with the job filling it in `run`;
// false without a workbook when the job is not ready. Returns and throws as
// produceReport.
bool produce(const ReportJob& job, ReportRun& run);

}  // namespace reports
