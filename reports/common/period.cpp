/*
 * Calendar arithmetic for report periods, done with std::chrono, and the period's header text.
 * nextDay and monthPeriod check the date before building a result, and dayAfterEnd gets its
 * exclusive bound through nextDay, so it throws on a bad end date too.
 */
#include "reports/common/period.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace reports {

db::DateTime nextDay(const db::DateTime& day) {
    using namespace std::chrono;
    year_month_day date{year{day.year}, month{static_cast<unsigned>(day.month)},
                        std::chrono::day{static_cast<unsigned>(day.day)}};
    // Must precede the conversion to sys_days, which would silently turn 31.04 into 1 May.
    if (!date.ok()) throw std::out_of_range("Несуществующая дата: " + day.dateText());
    // Counting in days carries over month and year ends: 31.12.2024 gives 01.01.2025.
    year_month_day next{sys_days{date} + days{1}};
    return db::DateTime::date(static_cast<int>(next.year()), static_cast<int>(unsigned(next.month())),
                              static_cast<int>(unsigned(next.day())));
}

Period monthPeriod(int year, int month) {
    using namespace std::chrono;
    year_month_day_last last{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last};
    if (!last.ok()) throw std::out_of_range("Несуществующий месяц: " + std::to_string(month) + "." + std::to_string(year));
    return Period{db::DateTime::date(year, month, 1),
                  db::DateTime::date(year, month, static_cast<int>(unsigned(last.day())))};
}

db::DateTime Period::dayAfterEnd() const { return nextDay(end.dateOnly()); }

std::string dateText(const db::DateTime& day) { return day.dateText(); }

std::string PeriodText(const Period& period, std::string_view prefix, std::string_view joint) {
    std::string text(prefix);
    text += dateText(period.begin);
    text += joint;
    text += dateText(period.end);
    return text;
}

}  // namespace reports
