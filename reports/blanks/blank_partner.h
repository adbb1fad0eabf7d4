#pragma once
// The summary blank movement for the partner firm: every blank type's
// opening balance, receipts, use and closing balance side by side, each run
// on two rows (first number above, last number and count below), and a
// total row "ИТОГО" under a type with an opening balance or receipts.

#include "reports/common/blank_runs.h"
#include "reports/common/report_run.h"

namespace reports::blanks {

// The blank types are listed from BSO in id order; each section is read
// once and split per type. Throws db::Error.
void fillPartnerMovement(ReportRun& run, CellSink& sink);

// The statements the report runs, each once for every blank type (both
// balances by one). For the plan check.
std::vector<std::vector<SqlLine>> partnerMovementStatements();

ReportJob partnerMovementJob();

}  // namespace reports::blanks
