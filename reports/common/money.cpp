/*
 * Thin wrappers that give each report rule its number of decimals and rounding direction, leaving
 * the arithmetic to the rounding library. Whole results pass through one checked conversion to 64
 * bits, and signs are changed only after rounding.
 */
#include "reports/common/money.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/value/rounding.h"

namespace reports::money {

namespace {

using rounding::Rule;

// The bound lies just under 2^63 (about 9.223e18), because casting a double outside the range is
// undefined. It also keeps the lowest 64-bit value out, so callers can negate the result without
// overflow.
std::int64_t toInt64(double whole) {
    if (!std::isfinite(whole) || std::fabs(whole) >= 9.2e18)
        throw std::out_of_range("Сумма вне допустимого диапазона");
    return static_cast<std::int64_t>(whole);
}

}  // namespace

double toMillionths(double value) { return rounding::toMillionths(value); }

std::int64_t roundHalfEven(double value) {
    return toInt64(rounding::wholeUnits(value, 0, Rule::HalfEven));
}

std::int64_t truncate(double value) {
    return toInt64(rounding::wholeUnits(value, 0, Rule::TowardZero));
}

std::int64_t roundedAbsolute(double value) {
    std::int64_t whole = roundHalfEven(value);
    return whole < 0 ? -whole : whole;
}

std::int64_t truncatedAbsolute(double value) {
    std::int64_t whole = truncate(value);
    return whole < 0 ? -whole : whole;
}

double toKopecks(double value) { return rounding::toDecimals(value, 2, Rule::HalfAwayFromZero); }

double truncatedCommission(double value) {
    return std::fabs(rounding::toDecimals(value, 2, Rule::TowardZero));
}

double ceilingCommission(double value) {
    // The sign is dropped last: -12.345 goes up to -12.34 and becomes 12.34, whereas dropping it
    // first would give 12.35.
    return std::fabs(rounding::toDecimals(value, 2, Rule::Up));
}

std::int64_t negatedWhole(double value) { return -roundHalfEven(value); }

workbook::Currency currency(double value) {
    return workbook::Currency::fromDouble(rounding::toDecimals(value, 4, Rule::HalfAwayFromZero));
}

workbook::CellValue wholeCell(std::int64_t value) {
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max())
        return workbook::CellValue(static_cast<std::int32_t>(value));
    return workbook::CellValue(static_cast<double>(value));
}

}  // namespace reports::money
