#pragma once
// The text of a value in an exchange file and in the 1C file, in the fixed
// Russian forms a peer office reads (never the process locale), and the way
// back from such a text to a value of a field's kind.

#include <string>
#include <string_view>

#include "exchange/layouts.h"
#include "platform/db/value.h"

namespace exchange {

// A number in the general form: at most 15 significant digits, no trailing
// zeros, a decimal comma, no grouping; "1234,5", "1500", "-0,29". The E form
// (mantissa, "E", exponent with a minus only when negative: "9,9E-6", "1E15")
// is used when 0 < |value| < 0.00001 or when the value needs more than 15
// digits before the comma. Throws std::invalid_argument for NaN or infinity.
std::string generalNumberText(double value);

// A date "dd.mm.yyyy", followed by " h:mm:ss" only when the hour, minute or
// second is not zero (fractions of a second are not written).
std::string dateTimeText(const db::DateTime& value);

// The text of any value: NULL empty, integers in decimal, doubles by
// generalNumberText, fixed-point values in the same form with at most four
// decimals, dates by dateTimeText, texts unchanged (UTF-8).
// Throws std::invalid_argument for a double that is NaN or infinite.
std::string valueText(const db::Value& value);

// The value a field text stands for, of the field's kind: an empty text is
// NULL whatever the kind; Integer takes an optional '-' and decimal digits;
// Double and Numeric a number with a decimal comma (a point is accepted too)
// or in the E form, Numeric rounded half away from zero to the field's scale;
// DateTime "d.m.yyyy" with an optional " h:mm[:ss]"; Text is taken as it is.
// Throws std::invalid_argument naming the text and what it should have been.
db::Value parseFieldText(std::string_view text, const FieldSpec& field);

}  // namespace exchange
