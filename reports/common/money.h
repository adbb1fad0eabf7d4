#pragma once
// The numeric rules by which reports turn amounts read from the database
// into cell values. Money is kept in double precision throughout. Every
// rounding or truncation is the program's one rounding (platform/value/
// rounding.h): it works on the value first rounded to 1e-6, so an amount
// such as 0.29, whose double lies just below 0.29, is not cut to 0.28, and
// 0.0049996 is a kopeck here as it is in a sale.

#include <cstdint>

#include "platform/workbook/cell_value.h"

namespace reports::money {

// The value rounded to the nearest millionth (values too large for that
// to matter come back unchanged).
double toMillionths(double value);

// To the nearest whole number, a value exactly halfway going to the even
// neighbour (2.5 -> 2, 3.5 -> 4, -1234.5 -> -1234).
std::int64_t roundHalfEven(double value);

// Cut toward zero to a whole number (2.9 -> 2, -1234.9 -> -1234).
std::int64_t truncate(double value);

// |roundHalfEven(value)|: refund sums shown as positive whole numbers.
std::int64_t roundedAbsolute(double value);
// |truncate(value)|: refund and penalty amounts shown as whole numbers.
std::int64_t truncatedAbsolute(double value);

// To kopecks, halves away from zero: how an amount the old program kept in
// single precision is written now.
double toKopecks(double value);

// A commission cut toward zero to kopecks and made positive:
// -45.678 -> 45.67, -0.29 -> 0.29.
double truncatedCommission(double value);

// A commission raised to the next kopeck and made positive: a refund's
// negative commission loses its fraction of a kopeck toward zero,
// -12.345 -> 12.34, -0.29 -> 0.29, 0.019 -> 0.02.
double ceilingCommission(double value);

// A refund rounded to a whole number, halves to the even neighbour, with
// its sign turned: -1234.5 -> 1234, -1234.6 -> 1235, 10.4 -> -10.
std::int64_t negatedWhole(double value);

// A currency amount (four decimals) of the value. Throws std::out_of_range
// for an amount the currency type cannot hold.
workbook::Currency currency(double value);

// A whole number as a cell: a 32-bit integer where it fits, else the same
// number as a double, so no amount is ever cut to 32 bits.
workbook::CellValue wholeCell(std::int64_t value);

}  // namespace reports::money
