#pragma once
// The turnover per airline ("Отчет о работе компании"): one row per airline
// of the period with its fares, commission, fees, taxes, penalties and fuel
// charges, inserted at row 6 in the order of the result, unnumbered, no
// totals. The order parts (pay kind 7) are added to their cash twins.

#include "reports/common/register_engine.h"

namespace turnover {

reports::RegisterLayout airlineTurnover();

}  // namespace turnover
