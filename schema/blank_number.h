#pragma once
// Blank numbers as the stock keeps them: decimal digits as text
// (BSOORDER.NUMBER, at most 14 characters), leading zeros included. A run of
// blanks is consecutive numbers of one width, so "0000100" is followed by
// "0000101". Numbers are never taken through a floating value. Plain text
// rules with no database or widgets: the stock windows, the sale's blank
// check and the edits that take a blank number all use them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mvschema {

// The most digits BSOORDER.NUMBER holds.
inline constexpr std::size_t kBlankNumberDigits = 14;

// The refusal of a blank number longer than a field takes, `digits`
// characters (the stock's by default): "Номер БСО <number> длиннее <digits>
// знаков". One text wherever a number is typed, pasted or checked.
std::string blankNumberTooLong(const std::string& number,
                               std::size_t digits = kBlankNumberDigits);

// True for 1 to 14 decimal digits and nothing else.
bool isBlankNumber(std::string_view text);

// The numeric value of a stored number: plain digits, or digits followed by
// "." and zeros only (as numbers once stored through a floating value read,
// "123.000"). Nothing for anything else (empty, letters, a real fraction,
// more than 14 digits). Never throws.
std::optional<std::uint64_t> blankNumberValue(std::string_view stored);

// `number` + `offset`, written with at least as many digits as `number`
// (leading zeros kept: "0099" + 1 = "0100"; "999" + 1 = "1000"). Throws
// std::invalid_argument when `number` is not a blank number and
// std::out_of_range when the result needs more than 14 digits.
std::string addToBlankNumber(std::string_view number, std::uint64_t offset);

}  // namespace mvschema
