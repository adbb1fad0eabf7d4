/*
 * Groups blanks into runs of consecutive numbers within one series. findRuns sorts its own copy so
 * that neighbours meet, then walks it once, extending the latest run while nextNumber of its end
 * equals the blank's number. Numbers stay decimal text, so leading zeros count and no integer type
 * limits their length.
 */
#include "directories/blank_runs.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace blank_runs {
namespace {

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digits without leading zeros ("" for zero): equal values, equal text.
std::string_view significant(std::string_view digits) {
    // "007" gives "7", and "000" gives "".
    const auto first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// Numbers first, by value, then by width; anything else after them, by text.
bool numberBefore(const std::string& a, const std::string& b) {
    const bool aNumber = allDigits(a);
    const bool bNumber = allDigits(b);
    if (aNumber != bNumber) return aNumber;
    if (!aNumber) return a < b;
    const std::string_view va = significant(a);
    const std::string_view vb = significant(b);
    // Without leading zeros the longer number is the greater: "9" sorts before "10".
    if (va.size() != vb.size()) return va.size() < vb.size();
    if (va != vb) return va < vb;
    return a.size() < b.size();
}

}  // namespace

std::optional<std::string> nextNumber(const std::string& number) {
    if (!allDigits(number)) return std::nullopt;
    std::string next = number;
    // Carries from the right and keeps the width: "0199" becomes "0200".
    for (auto digit = next.rbegin(); digit != next.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return next;
        }
        *digit = '0';
    }
    // "999" becomes "1000", one digit wider.
    return "1" + next;  // every digit carried
}

std::vector<Run> findRuns(std::vector<Blank> blanks) {
    std::stable_sort(blanks.begin(), blanks.end(), [](const Blank& a, const Blank& b) {
        if (a.seria != b.seria) return a.seria < b.seria;
        return numberBefore(a.number, b.number);
    });
    std::vector<Run> runs;
    for (const Blank& blank : blanks) {
        if (!runs.empty()) {
            Run& run = runs.back();
            // A non-numeric end yields nullopt, which equals no number, so such a blank stays a
            // run of one. A duplicate starts a new run too.
            if (run.seria == blank.seria && nextNumber(run.last) == blank.number) {
                // Checked before the increment, because signed overflow is undefined.
                if (run.count == std::numeric_limits<std::int32_t>::max())
                    throw std::overflow_error("Слишком длинная серия бланков");
                run.last = blank.number;
                ++run.count;
                continue;
            }
        }
        runs.push_back({blank.seria, blank.number, blank.number, 1});
    }
    return runs;
}

}  // namespace blank_runs
