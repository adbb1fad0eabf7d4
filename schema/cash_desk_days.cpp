/*
 * Calendar steps and money rounding as plain functions of their arguments, with no state kept
 * between calls.
 */
#include "schema/cash_desk_days.h"

#include <chrono>

#include "platform/value/rounding.h"

namespace cash_desk {

db::DateTime nextDay(const db::DateTime& day) {
    using namespace std::chrono;
    const year_month_day date{year{day.year}, month{static_cast<unsigned>(day.month)},
                              std::chrono::day{static_cast<unsigned>(day.day)}};
    // Counting in sys_days carries the step over month and year ends: 2023-12-31 becomes
    // 2024-01-01, and 2024-02-28 becomes 2024-02-29.
    const year_month_day next{sys_days{date} + days{1}};
    return db::DateTime::date(static_cast<int>(next.year()), static_cast<int>(unsigned{next.month()}),
                              static_cast<int>(unsigned{next.day()}));
}

double roundKopecks(double amount) {
    return rounding::toDecimals(amount, 2, rounding::Rule::HalfAwayFromZero);
}

}  // namespace cash_desk
