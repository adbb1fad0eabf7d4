/*
 * Turns database values into text, numbers and dates and back, using the decimal comma and
 * day-first dates. The Value conversions switch on the stored kind and hand the work to the
 * helpers above them: text goes through DateTime::parse or parseNumber, doubles through
 * formatNumber, scaled integers through formatNumeric. The parsers report bad input as an empty
 * optional, and the Value methods turn that into std::invalid_argument with the offending text
 * quoted. Dates become numbers by counting days from 1899-12-30.
 */
#include "platform/value/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/text/text_rules.h"

namespace db {
namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must already be 1 to 12, because it indexes the table directly.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 (the civil-from-days algorithm in reverse).
long daysFromCivil(int y, int m, int d) {
    // Counts years from March, so that the leap day falls at the end of a year and the month
    // formula needs no leap case.
    y -= m <= 2;
    // Shifts negative years by 399 so that the division rounds down, not toward zero.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days, and 719468 moves the zero to 1970-01-01. For that date y
    // is 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

// Reads an unsigned decimal from text[pos...], advancing pos.
bool readUInt(const std::string& text, size_t& pos, int& out, int maxDigits) {
    // Stops after maxDigits and leaves further digits unread, so a caller expecting a separator
    // next rejects "123." as a day. The callers ask for four digits at most, which keeps v far
    // from overflow.
    size_t start = pos;
    int v = 0;
    while (pos < text.size() && pos - start < static_cast<size_t>(maxDigits) &&
           text[pos] >= '0' && text[pos] <= '9') {
        v = v * 10 + (text[pos] - '0');
        ++pos;
    }
    out = v;
    return pos > start;
}

std::string formatNumeric(const Value::Numeric& n) {
    if (n.scale <= 0) return std::to_string(n.scaled);
    // p becomes 10^scale, which fits 64 bits up to scale 18.
    std::int64_t p = 1;
    for (int i = 0; i < n.scale; ++i) p *= 10;
    // Negates in unsigned arithmetic, because the lowest int64 has no positive counterpart.
    std::uint64_t a = n.scaled < 0 ? 0 - static_cast<std::uint64_t>(n.scaled)
                                   : static_cast<std::uint64_t>(n.scaled);
    std::string frac = std::to_string(a % static_cast<std::uint64_t>(p));
    // Restores the leading zeros that to_string drops: 1205 at scale 2 leaves 5, which must become
    // "05" to give "12,05".
    frac.insert(0, n.scale - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    // The sign comes from the scaled number, since the whole part can be zero: -50 at scale 2
    // gives "-0,5".
    std::string s = n.scaled < 0 ? "-" : "";
    s += std::to_string(a / static_cast<std::uint64_t>(p));
    if (!frac.empty()) s += "," + frac;
    return s;
}

double numericToDouble(const Value::Numeric& n) {
    return static_cast<double>(n.scaled) / std::pow(10.0, n.scale);
}

}  // namespace

bool DateTime::isValid() const {
    // The month is tested before daysInMonth is called, and the short circuit keeps a bad month
    // away from its table.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60 && fraction >= 0 && fraction < 10000;
}

double DateTime::serial() const {
    // Taking the difference of two day counts cancels the 1970 origin; 1900-01-01 gives 2, and
    // noon on that day 2.5.
    double days = static_cast<double>(daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30));
    double secs = hour * 3600.0 + minute * 60.0 + second + fraction / 10000.0;
    return days + secs / 86400.0;
}

std::string DateTime::dateText() const {
    char buf[16];
    // The remainders bound the width of each field, so even an invalid date fits the buffer.
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day % 100, month % 100, year % 10000);
    return buf;
}

std::string DateTime::toString() const {
    // Fractions of a second alone do not make a time worth showing.
    if (!hour && !minute && !second) return dateText();
    char buf[16];
    std::snprintf(buf, sizeof buf, " %d:%02d:%02d", hour % 100, minute % 100, second % 100);
    return dateText() + buf;
}

std::optional<DateTime> DateTime::parse(const std::string& input) {
    const std::string text = text::trimmed(input);
    DateTime dt;
    size_t pos = 0;
    if (!readUInt(text, pos, dt.day, 2) || pos >= text.size() || text[pos++] != '.') return {};
    if (!readUInt(text, pos, dt.month, 2) || pos >= text.size() || text[pos++] != '.') return {};
    size_t yearStart = pos;
    if (!readUInt(text, pos, dt.year, 4)) return {};
    // Only a year typed with exactly two digits gets a century: "49" becomes 2049 and "50" becomes
    // 1950, while "0049" stays year 49 and three digits are refused.
    if (pos - yearStart == 2) dt.year += dt.year < 50 ? 2000 : 1900;
    else if (pos - yearStart != 4) return {};
    if (pos < text.size()) {
        if (text[pos++] != ' ') return {};
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (!readUInt(text, pos, dt.hour, 2) || pos >= text.size() || text[pos++] != ':') return {};
        if (!readUInt(text, pos, dt.minute, 2)) return {};
        // Seconds may be left out, but once anything follows the minutes it must be a colon and
        // digits, with nothing after them.
        if (pos < text.size()) {
            if (text[pos++] != ':' || !readUInt(text, pos, dt.second, 2)) return {};
        }
        if (pos != text.size()) return {};
    }
    // The digits alone let "31.02.2024" through; this check refuses it.
    if (!dt.isValid()) return {};
    return dt;
}

std::string formatNumber(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // Also catches negative zero, which would otherwise print as "-0".
    if (value == 0) return "0";
    // The general form of 15 significant digits: plain for exponents from
    // -5 to 14, "1,5E-7" / "1E20" outside them.
    constexpr int kDigits = 15;
    char buffer[40];
    // Rounding happens here, before the exponent is read, so a carry such as 9.99... to 10 is
    // already in the exponent. The sign is left out and added back later.
    std::snprintf(buffer, sizeof buffer, "%.*e", kDigits - 1, std::fabs(value));
    const std::string rounded(buffer);
    const size_t e = rounded.find('e');
    // Joins the digits around the decimal point. For 1234.5 the buffer holds
    // "1.23450000000000e+03", so digits end up as "12345" with exponent 3, whole is 4 and the
    // result is "1234,5".
    std::string digits = rounded.substr(0, 1) + rounded.substr(2, e - 2);
    const int exponent = std::atoi(rounded.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    if (exponent >= kDigits || exponent < -5) {
        text += digits.substr(0, 1);
        if (digits.size() > 1) text.append(",").append(digits, 1);
        return text + "E" + std::to_string(exponent);
    }
    if (exponent < 0) return text + "0," + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    const size_t whole = static_cast<size_t>(exponent) + 1;
    // Pads with the zeros stripped above: 1200 has digits "12" and needs four places.
    if (digits.size() <= whole) return text + digits + std::string(whole - digits.size(), '0');
    return text + digits.substr(0, whole) + "," + digits.substr(whole);
}

std::optional<double> parseNumber(const std::string& input) {
    std::string text = text::trimmed(input);
    if (text.empty()) return {};
    for (char& c : text)
        if (c == ',') c = '.';
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (text[0] == '+') text.erase(0, 1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Requires the whole text to be used: "1.234,5" becomes "1.234.5", stops at the second point
    // and is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return {};
    return v;
}

std::int64_t Value::toInt64() const {
    switch (kind()) {
        case Kind::Null: return 0;
        case Kind::Integer: return integer();
        // llround takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
        case Kind::Double: return static_cast<std::int64_t>(std::llround(doubleValue()));
        case Kind::Numeric: return static_cast<std::int64_t>(std::llround(numericToDouble(numericValue())));
        case Kind::Text: {
            std::string t = text::trimmed(text());
            std::int64_t v = 0;
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // Only a plain whole number passes; "12,5" throws instead of being rounded as a Double
            // would be.
            if (t.empty() || ec != std::errc() || end != t.data() + t.size())
                throw std::invalid_argument("\"" + text() + "\" не является целым числом");
            return v;
        }
        // The cast cuts off the time of day, where the numeric kinds round.
        case Kind::DateTime: return static_cast<std::int64_t>(dateTime().serial());
    }
    return 0;
}

double Value::toDouble() const {
    switch (kind()) {
        case Kind::Null: return 0;
        case Kind::Integer: return static_cast<double>(integer());
        case Kind::Double: return doubleValue();
        case Kind::Numeric: return numericToDouble(numericValue());
        case Kind::Text: {
            auto v = parseNumber(text());
            if (!v) throw std::invalid_argument("\"" + text() + "\" не является числом");
            return *v;
        }
        case Kind::DateTime: return dateTime().serial();
    }
    return 0;
}

std::string Value::toString() const {
    switch (kind()) {
        case Kind::Null: return {};
        case Kind::Integer: return std::to_string(integer());
        case Kind::Double: return formatNumber(doubleValue());
        case Kind::Numeric: return formatNumeric(numericValue());
        case Kind::Text: return text();
        case Kind::DateTime: return dateTime().toString();
    }
    return {};
}

DateTime Value::toDateTime() const {
    switch (kind()) {
        case Kind::DateTime: return dateTime();
        case Kind::Text: {
            auto d = DateTime::parse(text());
            if (!d) throw std::invalid_argument("\"" + text() + "\" не является датой");
            return *d;
        }
        // NULL has its own message, because its text form is empty and the quotes would hold
        // nothing.
        case Kind::Null: throw std::invalid_argument("пустое значение не является датой");
        default: throw std::invalid_argument("\"" + toString() + "\" не является датой");
    }
}

}  // namespace db
