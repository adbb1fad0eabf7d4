#pragma once
// The blank movement of the whole office ("Отчет по  движению БСО"): the
// warehouse (opening balance, received, issued, closing balance) and then
// the cashiers (opening balance, released, received, sold, closing
// balance, each run with its holder), per blank type side by side; every
// type, or the one chosen (param::kBlankChosen, kBlank, kBlankName).

#include "reports/common/blank_runs.h"
#include "reports/common/report_run.h"

namespace reports::blanks {

// The blank types are read from BSO in id order, each selected by its own
// id and name. Throws db::Error.
void fillOfficeMovement(ReportRun& run, CellSink& sink);

ReportJob officeMovementJob();

}  // namespace reports::blanks
