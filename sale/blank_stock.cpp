/*
 * Adds a step to a blank number on its decimal text, after refusing text that is not all digits
 * and a negative step.
 */
#include "sale/blank_stock.h"

#include <stdexcept>

namespace sale {

std::string blankNumberPlus(const std::string& number, std::int64_t step) {
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("Номер БСО \"" + number + "\" не является числом");
    if (step < 0) throw std::invalid_argument("a blank number only counts up");
    // Decimal addition on the digits themselves: no width is lost, no size limit.
    std::string digits = number;
    std::uint64_t carry = static_cast<std::uint64_t>(step);
    // The whole step starts as the carry. For "98" plus 15, 8 + 15 = 23 leaves 3 and carries 2,
    // then 9 + 2 = 11 leaves 1 and carries 1, which the loop below puts in front: "113".
    for (size_t i = digits.size(); i-- > 0 && carry;) {
        const std::uint64_t d = static_cast<std::uint64_t>(digits[i] - '0') + carry;
        digits[i] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    while (carry) {
        digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
    return digits;
}

}  // namespace sale
