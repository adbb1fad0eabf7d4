#include "platform/value/rounding.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rounding {
namespace {

constexpr int kMostDecimals = 18;
constexpr int kMillionthDecimals = 6;
// From here on neighbouring doubles lie more than a millionth apart.
constexpr double kMillionthsLimit = 8589934592.0;  // 2^33

constexpr std::array<double, kMostDecimals + 1> kPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// Whether a quotient q whose dropped remainder is r (r != 0, of the value's
// sign) of a unit `divisor` moves one step away from zero.
bool stepsAway(Rule rule, std::int64_t q, std::int64_t r, std::int64_t divisor) {
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    switch (rule) {
        case Rule::HalfAwayFromZero:
            return twice >= divisor;
        case Rule::HalfEven:
            return twice > divisor || (twice == divisor && q % 2 != 0);
        case Rule::HalfUp:
            return r > 0 ? twice >= divisor : twice > divisor;
        case Rule::TowardZero:
            return false;
        case Rule::Up:
            return r > 0;
    }
    return false;
}

// Millionths counted exactly, so the rule sees 1.005 as 1005000 and not as
// the 1.00499999999999989 its double is.
double wholeUnitsOfMillionths(std::int64_t millionths, int decimals, Rule rule) {
    if (decimals >= kMillionthDecimals)
        return static_cast<double>(millionths) * kPowersOfTen[decimals - kMillionthDecimals];
    const auto divisor = static_cast<std::int64_t>(kPowersOfTen[kMillionthDecimals - decimals]);
    std::int64_t q = millionths / divisor;
    const std::int64_t r = millionths % divisor;
    if (r != 0 && stepsAway(rule, q, r, divisor)) q += r > 0 ? 1 : -1;
    return static_cast<double>(q);
}

// The rule on a double with no digits below the millionth (or no number).
double wholeUnitsOfDouble(double scaled, Rule rule) {
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    switch (rule) {
        case Rule::HalfAwayFromZero:
            return std::round(scaled);
        case Rule::HalfEven:
            return fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0) ? below + 1.0
                                                                                       : below;
        case Rule::HalfUp:
            return fraction >= 0.5 ? below + 1.0 : below;
        case Rule::TowardZero:
            return std::trunc(scaled);
        case Rule::Up:
            return std::ceil(scaled);
    }
    return scaled;
}

bool heldInMillionths(double value) {
    return std::fabs(value) < kMillionthsLimit;
}

}  // namespace

double wholeUnits(double value, int decimals, Rule rule) {
    if (decimals < 0 || decimals > kMostDecimals)
        throw std::invalid_argument("rounding to " + std::to_string(decimals) + " decimals");
    if (heldInMillionths(value))
        return wholeUnitsOfMillionths(std::llround(value * 1e6), decimals, rule);
    return wholeUnitsOfDouble(value * kPowersOfTen[decimals], rule);
}

double toDecimals(double value, int decimals, Rule rule) {
    const double units = wholeUnits(value, decimals, rule);
    if (units == 0.0) return 0.0;
    // Already whole in those units beyond the limit: the value itself, not
    // the product divided back, which may land a binary step away.
    if (!heldInMillionths(value) && units == value * kPowersOfTen[decimals]) return value;
    return units / kPowersOfTen[decimals];
}

double toMillionths(double value) {
    return toDecimals(value, kMillionthDecimals, Rule::HalfAwayFromZero);
}

}  // namespace rounding
