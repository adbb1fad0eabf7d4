#pragma once
// The summary by firm ("Сводный отчет по организациям"): a period's sales
// totalled per firm and pay kind, shown in the window's grid, then
// exported to "Сводный по фирмам.xlt": (2,1) the period of the selection,
// rows inserted at row 7 numbered 1..N in the selection's order, the sums
// by field name (COMMISIONP is shown, not exported).

#include <vector>

#include "reports/common/register_engine.h"

namespace turnover {

// The selection over the run's period (param::kPeriodBegin, kPeriodDayAfter).
std::vector<reports::SqlLine> firmSummaryLines();

// The export of a selection's rows; its header names the run's period.
reports::RegisterLayout firmSummaryExport();

}  // namespace turnover
