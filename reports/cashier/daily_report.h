#pragma once
// The daily report ("Ежедневный отчет"): every coupon of one sale day, for
// one cashier or all, in six sections (sales and refunds or exchanges, each
// paid in cash, by military voucher, by bank transfer), a heading, the
// coupon rows with one running number and a totals row per section.
//
// Params: "PersonChosen" (flag), "PersonName", "DayText" (dd.mm.yyyy),
// "PlaceName"; the day is the run's period.

#include "reports/common/sectioned_fill.h"

namespace cashier {

reports::SectionedLayout dailyReport();

}  // namespace cashier
