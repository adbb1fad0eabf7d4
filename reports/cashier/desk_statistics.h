#pragma once
// The cash-desk statistics: the takings of every day of the period per
// cashier, in three workbooks from "Статистика по кассам.xls": the
// office's own cashiers, the sub-agents, and each pair of point of sale and
// cashier that sold in the period. A cell is the day's sum of the fares,
// fees, taxes and fines of both parts.

#include <vector>

#include "reports/common/cross_tab.h"

namespace cashier {

std::vector<reports::CrossTabLayout> deskStatistics();

}  // namespace cashier
