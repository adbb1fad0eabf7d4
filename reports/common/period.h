#pragma once
// The period of a report: its texts for headers and its bounds for SQL.
//
// Dates in text are the fixed Russian form dd.mm.yyyy, never the process
// locale. In SQL the period is bound, never spliced, and includes its whole
// last day: SellDate >= first day and SellDate < the day after the last,
// whatever time of day a row carries.

#include <string>
#include <string_view>

#include "platform/db/value.h"

namespace reports {

struct Period {
    db::DateTime begin;  // the first day (a time of day is ignored)
    db::DateTime end;    // the last day, included whole

    // Midnight of the first day.
    db::DateTime firstDay() const { return begin.dateOnly(); }
    // Midnight of the day after the last day: the bound rows stay below.
    db::DateTime dayAfterEnd() const;
};

// The calendar day after `day`, at midnight. Throws std::out_of_range for
// a day that does not exist.
db::DateTime nextDay(const db::DateTime& day);

// The calendar month `month` (1 to 12) of `year`: its first day to its real
// last day (29 February in a leap year). Throws std::out_of_range for a
// month that does not exist.
Period monthPeriod(int year, int month);

// "dd.mm.yyyy" of the day.
std::string dateText(const db::DateTime& day);

// prefix + first day + joint + last day, as the report headers write the
// period: PeriodText(p, "За период с ") -> "За период с 01.03.2024 по 31.03.2024".
std::string PeriodText(const Period& period, std::string_view prefix,
                       std::string_view joint = " по ");

}  // namespace reports
