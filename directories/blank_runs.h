#pragma once
// Runs of consecutive blank numbers, as the expense order lists them.
//
// Blank numbers are digit strings ("0012"); their leading zeros and width
// are part of the blank's identity, so the arithmetic works on the digits
// and never through a floating-point number. Two blanks follow each other
// when they have the same series and the second number is the first plus
// one written in the same width ("0099" -> "0100"; a carry may add a digit:
// "999" -> "1000").

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace blank_runs {

struct Blank {
    std::string seria;
    std::string number;
};

struct Run {
    std::string seria;
    std::string first;   // number of the first blank, as stored
    std::string last;    // number of the last blank, as stored
    std::int32_t count;  // blanks in the run
};

// The number after `number` in the same width, or nothing when `number` is
// empty or holds anything but the digits 0-9. Never throws but bad_alloc.
std::optional<std::string> nextNumber(const std::string& number);

// Sorts the blanks by series, then by numeric value (then by width), and
// cuts them into runs of consecutive numbers, in that order. A number that
// is not made of digits forms a run of its own; a number listed twice ends
// the run at its first listing and starts a new one. Throws
// std::overflow_error for a run longer than 2^31 - 1 blanks.
std::vector<Run> findRuns(std::vector<Blank> blanks);

}  // namespace blank_runs
