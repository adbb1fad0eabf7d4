#include "directories/cash_desk_days.h"

#include <chrono>
#include <cmath>

namespace cash_desk {

db::DateTime nextDay(const db::DateTime& day) {
    using namespace std::chrono;
    const year_month_day date{year{day.year}, month{static_cast<unsigned>(day.month)},
                              std::chrono::day{static_cast<unsigned>(day.day)}};
    const year_month_day next{sys_days{date} + days{1}};
    return db::DateTime::date(static_cast<int>(next.year()), static_cast<int>(unsigned{next.month()}),
                              static_cast<int>(unsigned{next.day()}));
}

double roundKopecks(double amount) {
    // Beyond a trillion the micro-units would not fit; kopecks are exact there anyway.
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e12) return std::round(amount * 100.0) / 100.0;
    // In whole millionths, so that a half (0.285) is a half and not 0.28499999...
    const long long micro = std::llround(amount * 1e6);
    const long long magnitude = (micro < 0 ? -micro : micro);
    const long long kopecks = (magnitude + 5000) / 10000;
    if (kopecks == 0) return 0.0;  // no "-0"
    return static_cast<double>(micro < 0 ? -kopecks : kopecks) / 100.0;
}

}  // namespace cash_desk
