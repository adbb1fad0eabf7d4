/*
 * Checks, reads and advances blank numbers held as text. One test of length and digits guards both
 * conversions, so the arithmetic runs on unsigned 64-bit integers that 14 digits cannot overflow,
 * and the width is restored when a sum is written back.
 */
#include "schema/blank_number.h"

#include <stdexcept>

namespace mvschema {
namespace {

bool allDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::uint64_t digitsValue(std::string_view digits) {
    std::uint64_t value = 0;
    for (char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

}  // namespace

std::string blankNumberTooLong(const std::string& number, std::size_t digits) {
    return "Номер БСО " + number + " длиннее " + std::to_string(digits) + " знаков";
}

bool isBlankNumber(std::string_view text) {
    return !text.empty() && text.size() <= kBlankNumberDigits && allDigits(text);
}

std::optional<std::uint64_t> blankNumberValue(std::string_view stored) {
    const std::size_t point = stored.find('.');
    // Without a point, find gives npos and substr takes the whole text. "123.00" and "123." both
    // give 123, while "123.50" gives nothing.
    const std::string_view digits = stored.substr(0, point);
    if (!isBlankNumber(digits)) return std::nullopt;
    if (point != std::string_view::npos) {
        const std::string_view fraction = stored.substr(point + 1);
        if (fraction.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    }
    return digitsValue(digits);
}

std::string addToBlankNumber(std::string_view number, std::uint64_t offset) {
    if (!isBlankNumber(number))
        throw std::invalid_argument("«" + std::string(number) + "» не номер БСО");
    constexpr std::uint64_t kLimit = 100'000'000'000'000ULL;  // 10^14
    const std::uint64_t first = digitsValue(number);
    // Compared by subtraction because first + offset could wrap around for a huge offset; first is
    // always below the limit. "99999999999999" + 1 throws here.
    if (offset >= kLimit - first)
        throw std::out_of_range("номер БСО длиннее " + std::to_string(kBlankNumberDigits) +
                                " цифр");
    std::string digits = std::to_string(first + offset);
    // For "007" + 5 the sum prints as "12", so one zero goes in front: "012".
    if (digits.size() < number.size()) digits.insert(0, number.size() - digits.size(), '0');
    return digits;
}

}  // namespace mvschema
