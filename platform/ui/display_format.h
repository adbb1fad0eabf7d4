#pragma once
// Display formats of numbers as the program's controls and grids write them
// (",0.00;-,0.00", ",0.0;-,0.0", "0"): the fixed Russian forms, a decimal
// comma and a blank between thousands, whatever the process locale.

#include <string>

namespace ui {

// Formats `value` by `format`. A format has up to three sections separated
// by ';': positive, negative, zero (a missing one uses the first; the
// negative value is written without its sign in a negative section, which
// carries its own "-"). In a section '0' is a digit always written, '#' a
// digit written when needed, '.' the decimal point (written as ','), ','
// anywhere before it asks for a blank between thousands; other text around
// the number is written as it stands (quotes only protect it), and a section
// without digits is written as its text alone. The value is first rounded to
// 1e-6, then to the section's decimals (at most 6), half away from zero
// (the program's one rounding, platform/value/rounding.h). An empty format,
// a value of 9e12 and more, or one that is no finite number, gives the plain
// form (db::formatNumber). Throws std::invalid_argument for a malformed section
// or a first section without digits.
std::string formatFloat(double value, const std::string& format);

}  // namespace ui
