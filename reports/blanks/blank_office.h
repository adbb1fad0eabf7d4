#pragma once
// The blank movement of the whole office ("Отчет по  движению БСО"): the
// warehouse (opening balance, received, issued, closing balance) and then
// the cashiers (opening balance, released, received, sold, closing
// balance, each run with its holder), per blank type side by side; every
// type, or the one chosen (param::kBlankChosen, kBlank, kBlankName).

#include <functional>

#include "reports/common/blank_runs.h"
#include "reports/common/report_run.h"

namespace reports::blanks {

// The blank types are read from BSO in id order, each by its own id and
// name; each section is read once and split per type. Throws db::Error.
void fillOfficeMovement(ReportRun& run, CellSink& sink);

// Every statement the report runs: each section is read once for the one
// type chosen or for every type. For the plan check.
std::vector<std::vector<SqlLine>> officeMovementStatements(bool oneType);

// Each row of the custody read as the report takes it, the holder's name
// (PERSONNAME) and CASHIER looked up in memory; `params` as the report
// binds them (the type's name in param::kTypeName for one type). For the
// check against the custody view. Throws db::Error.
void eachOfficeCustodyRow(ReportRun& run, const Params& params, bool oneType,
                          const std::function<void(const ResultRow&)>& take);

ReportJob officeMovementJob();

}  // namespace reports::blanks
