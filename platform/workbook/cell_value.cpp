/*
 * Builds cell values, renders them as Russian-style text and converts dates to and from
 * spreadsheet serial numbers. A value's kind is the index of its variant alternative, so the Kind
 * enumeration and the variant must list the kinds in the same order. Both date conversions count
 * days from the same epochs and correct for the 1900 system's extra leap day, and both reject days
 * after the last supported one.
 */
#include "platform/workbook/cell_value.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace workbook {
namespace {
using namespace std::chrono;

// With this epoch the plain day count equals the 1900 serial from 1 March 1900 on, which is day
// 61.
constexpr sys_days kOleEpoch = sys_days{1899y / December / 30};
constexpr sys_days k1904Epoch = sys_days{1904y / January / 1};
constexpr sys_days kFirst1900 = sys_days{1900y / January / 1};
constexpr sys_days kFirstReal1900 = sys_days{1900y / March / 1};
constexpr sys_days kLastDay = sys_days{9999y / December / 31};
constexpr double kSecondsPerDay = 86400.0;

// "1.5e+20" -> "1,5E20": the way the Russian desktop writes a double.
std::string russianDouble(double v) {
    char buf[64];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3, not
    // 0.30000000000000004.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string out;
    for (const char* p = buf; *p; ++p) {
        if (*p == '.') {
            out.push_back(',');
        } else if (*p == 'e') {
            out.push_back('E');
            // Moves to the exponent's sign, which printf always writes; "1e-05" ends up as "1E-5".
            ++p;
            if (*p == '-') out.push_back('-');
            while (p[1] == '0') ++p;  // drop the sign's '+' and leading zeros
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

// Splits the amount into whole units and four decimals using integers only, so no digit is lost.
// 10500 gives "1" and "0500", trimmed to "1,05"; 20000 gives "2" with no comma.
std::string currencyText(Currency c) {
    std::int64_t v = c.tenThousandths;
    bool negative = v < 0;
    // Work in unsigned to take the most negative value too.
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string out = negative ? "-" : "";
    out += std::to_string(u / 10000);
    std::uint64_t frac = u % 10000;
    if (frac != 0) {
        char digits[8];
        // The zero padding keeps the decimal places: 500 ten-thousandths must read "0500", not
        // "500".
        std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(frac));
        std::string f(digits);
        while (!f.empty() && f.back() == '0') f.pop_back();
        out += "," + f;
    }
    return out;
}

std::string dateText(const CellDate& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02u.%02u.%04d", static_cast<unsigned>(d.day.day()),
                  static_cast<unsigned>(d.day.month()), static_cast<int>(d.day.year()));
    std::string out(buf);
    long long s = d.timeOfDay.count();
    if (s != 0) {
        // Hours are not padded: 32707 seconds print as " 9:05:07".
        std::snprintf(buf, sizeof buf, " %lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
        out += buf;
    }
    return out;
}
}  // namespace

Currency Currency::fromDouble(double amount) {
    double scaled = std::round(amount * 10000.0);
    // The limit lies a little below the 64-bit maximum of about 9.22e18, so the cast below cannot
    // overflow. NaN and infinities are refused here too.
    if (!std::isfinite(scaled) || scaled >= 9.2e18 || scaled <= -9.2e18)
        throw std::out_of_range("currency amount out of range");
    return Currency{static_cast<std::int64_t>(scaled)};
}

CellValue CellValue::date(int year, unsigned month, unsigned day, int hour, int minute,
                          int second) {
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    // ok() knows month lengths and leap years, so 29 February 2023 is refused.
    if (!ymd.ok()) throw std::out_of_range("invalid date");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("invalid time of day");
    return CellValue(CellDate{ymd, seconds{hour * 3600 + minute * 60 + second}});
}

std::string CellValue::asText() const {
    switch (kind()) {
        case Kind::Null: return {};
        case Kind::Text: return text();
        case Kind::Int32: return std::to_string(int32());
        case Kind::Double: return russianDouble(number());
        case Kind::Currency: return currencyText(currency());
        case Kind::Date: return dateText(dateValue());
    }
    return {};
}

double toSerial(const CellDate& date, bool date1904) {
    if (!date.day.ok()) throw std::out_of_range("invalid date");
    if (date.timeOfDay < seconds{0} || date.timeOfDay >= days{1})
        throw std::out_of_range("time of day out of range");
    sys_days day{date.day};
    sys_days first = date1904 ? k1904Epoch : kFirst1900;
    if (day < first || day > kLastDay)
        throw std::out_of_range("date outside the spreadsheet's date range");
    double whole;
    if (date1904) {
        whole = static_cast<double>((day - k1904Epoch).count());
    } else {
        // 1 January 1900 is 2 days after the epoch and becomes serial 1 after the correction
        // below; 28 February 1900 becomes 59 and 1 March 61.
        whole = static_cast<double>((day - kOleEpoch).count());
        // The 1900 system counts a 29 February 1900 that never was: days
        // before March 1900 are one lower than the plain day count.
        if (day < kFirstReal1900) whole -= 1;
    }
    // The time is the fraction of a day: noon adds 0.5.
    return whole + static_cast<double>(date.timeOfDay.count()) / kSecondsPerDay;
}

CellDate fromSerial(double serial, bool date1904) {
    // A coarse bound that also keeps the conversion to a day count in range; the exact last day is
    // checked at the end, for either date system.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466.0)
        throw std::out_of_range("date serial out of range");
    double whole = std::floor(serial);
    long long secs = std::llround((serial - whole) * kSecondsPerDay);
    long long dayCount = static_cast<long long>(whole);
    // Rounding to whole seconds can reach a full day: 1.999999 leaves 86399.91 seconds, which
    // round to 86400 and become midnight of the next day.
    if (secs >= 86400) {
        ++dayCount;
        secs -= 86400;
    }
    sys_days day;
    if (date1904) {
        day = k1904Epoch + days{dayCount};
    } else {
        // Serials below 61 lie before the phantom 29 February (60 itself is
        // read as 1 March).
        day = kOleEpoch + days{dayCount < 61 ? dayCount + 1 : dayCount};
    }
    // Needed after the carry, which can push a serial late on the last day past it, and for the
    // 1904 system, whose last serial is smaller.
    if (day > kLastDay) throw std::out_of_range("date serial out of range");
    return CellDate{year_month_day{day}, seconds{secs}};
}

const char* kindName(CellValue::Kind kind) {
    switch (kind) {
        case CellValue::Kind::Null: return "null";
        case CellValue::Kind::Text: return "text";
        case CellValue::Kind::Int32: return "int32";
        case CellValue::Kind::Double: return "double";
        case CellValue::Kind::Currency: return "currency";
        case CellValue::Kind::Date: return "date";
    }
    return "?";
}

}  // namespace workbook
