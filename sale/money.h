#pragma once
// Money as the sale window computes it: in double, rounded to kopecks where
// a value is written, by the program's one rounding (platform/value/
// rounding.h): every rounding first rounds to 1e-6, so a value such as 0.29
// (held as 0.28999999999999998) rounds as the 0.29 the cashier typed.

namespace sale {

// x rounded to 1e-6, half away from zero.
double roundMicro(double x);
// x rounded to kopecks (1e-2), half away from zero, after roundMicro.
double roundKopecks(double x);
// Whole units, half up: floor(x + 0.5), after roundMicro.
double roundHalfUp(double x);
// Whole units, the smallest not below x, after roundMicro.
double roundUp(double x);

}  // namespace sale
