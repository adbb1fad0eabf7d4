/*
 * Turns the two date texts of the settings into a half-open range: both pass the same parse and
 * check, and the end then moves one day on, so that a plain less-than comparison keeps the last
 * day.
 */
#include "sale/working_period.h"

#include <chrono>
#include <stdexcept>

namespace sale {
namespace {

db::DateTime periodDate(const std::string& text, const char* setting) {
    const auto date = text.empty() ? std::nullopt : db::DateTime::parse(text);
    if (!date || !date->isValid())
        throw std::runtime_error(std::string("неверная дата периода ") + setting + ": \"" + text + "\"");
    return date->dateOnly();
}

db::DateTime nextDay(const db::DateTime& day) {
    using namespace std::chrono;
    // Counting in sys_days carries over month and year ends: 31.12.2024 gives 01.01.2025.
    const year_month_day next{sys_days{year{day.year} / month{static_cast<unsigned>(day.month)} /
                                       std::chrono::day{static_cast<unsigned>(day.day)}} +
                              days{1}};
    return db::DateTime::date(static_cast<int>(next.year()), static_cast<int>(unsigned(next.month())),
                              static_cast<int>(unsigned(next.day())));
}

}  // namespace

WorkingPeriod workingPeriod(const std::string& dateBegin, const std::string& dateEnd) {
    return {periodDate(dateBegin, "DateBegin"), nextDay(periodDate(dateEnd, "DateEnd"))};
}

}  // namespace sale
