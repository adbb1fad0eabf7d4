/*
 * Each function only fixes the digits and the rule handed to the shared rounding.
 */
#include "sale/money.h"

#include "platform/value/rounding.h"

namespace sale {

double roundMicro(double x) { return rounding::toMillionths(x); }

double roundKopecks(double x) {
    return rounding::toDecimals(x, 2, rounding::Rule::HalfAwayFromZero);
}

// A tie goes upward: -2.5 gives -2, not -3.
double roundHalfUp(double x) { return rounding::toDecimals(x, 0, rounding::Rule::HalfUp); }

double roundUp(double x) { return rounding::toDecimals(x, 0, rounding::Rule::Up); }

}  // namespace sale
