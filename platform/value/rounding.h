#pragma once
// Rounding to decimals: one rule for the whole program. Money is computed in
// double, where 0.29 is held as 0.28999999999999998 and 1.005 as
// 1.00499999999999989; a rule applied to such a double lets its binary
// neighbour decide. So every rounding here first rounds the value to the
// nearest millionth (half away from zero), then applies its own rule to
// that, worked in whole millionths: 0.0049996 -> 0.005 -> 0.01 and -5.555 ->
// -5.56 half away from zero, whatever their doubles. A result that is zero
// is never a negative zero.
//
// From 2^33 on, neighbouring doubles lie more than a millionth apart, so
// there is nothing below the millionth to round away: the rule applies to
// the double itself. Infinities and NaN come back as they are.

namespace rounding {

enum class Rule {
    HalfAwayFromZero,  // 2.5 -> 3, -2.5 -> -3
    HalfEven,          // 2.5 -> 2, 3.5 -> 4, -2.5 -> -2
    HalfUp,            // floor(x + 0.5): 2.5 -> 3, -2.5 -> -2
    TowardZero,        // truncation: 2.9 -> 2, -2.9 -> -2
    Up,                // ceiling: 2.1 -> 3, -2.9 -> -2
};

// The value in whole units of 10^-decimals (kopecks for 2, roubles for 0),
// rounded by the rule after the first rounding to millionths: 12.345 at 2
// decimals is 1235.0. A whole number held as a double, so a caller that
// needs an integer checks the range it can hold. Throws
// std::invalid_argument for decimals outside 0..18.
double wholeUnits(double value, int decimals, Rule rule);

// The value rounded to `decimals` decimals by the rule: wholeUnits divided
// back, so 0.29 comes back as the double 0.29 is written as. Throws as
// wholeUnits does.
double toDecimals(double value, int decimals, Rule rule);

// The value rounded to the nearest millionth; values from 2^33 on come back
// unchanged.
double toMillionths(double value);

}  // namespace rounding
