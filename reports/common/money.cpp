#include "reports/common/money.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace reports::money {

namespace {

// Beyond this a double has no digits left below the millionth.
constexpr double kExactLimit = 4.0e9;

std::int64_t toInt64(double whole) {
    if (!std::isfinite(whole) || std::fabs(whole) >= 9.2e18)
        throw std::out_of_range("Сумма вне допустимого диапазона");
    return static_cast<std::int64_t>(whole);
}

}  // namespace

double toMillionths(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= kExactLimit) return value;
    return std::round(value * 1e6) / 1e6;
}

std::int64_t roundHalfEven(double value) {
    double v = toMillionths(value);
    double whole = std::floor(v);
    double fraction = v - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return toInt64(whole);
}

std::int64_t truncate(double value) { return toInt64(std::trunc(toMillionths(value))); }

std::int64_t roundedAbsolute(double value) {
    std::int64_t whole = roundHalfEven(value);
    return whole < 0 ? -whole : whole;
}

std::int64_t truncatedAbsolute(double value) {
    std::int64_t whole = truncate(value);
    return whole < 0 ? -whole : whole;
}

double toKopecks(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= kExactLimit) return value;
    // Scaled first, then rounded to millionths: -5.555 * 100 is -555.4999...
    return std::round(toMillionths(value * 100.0)) / 100.0;
}

double truncatedCommission(double value) {
    double kopecks = std::fabs(std::trunc(toMillionths(value * 100.0)));
    return kopecks / 100.0;
}

double ceilingCommission(double value) {
    double kopecks = std::fabs(std::ceil(toMillionths(value * 100.0)));
    return kopecks / 100.0;
}

std::int64_t negatedWhole(double value) { return -roundHalfEven(value); }

workbook::Currency currency(double value) {
    return workbook::Currency::fromDouble(toMillionths(value));
}

workbook::CellValue wholeCell(std::int64_t value) {
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max())
        return workbook::CellValue(static_cast<std::int32_t>(value));
    return workbook::CellValue(static_cast<double>(value));
}

}  // namespace reports::money
