/*
 * Builds new strings byte by byte, so UTF-8 letters beyond ASCII pass through unchanged.
 */
#include "platform/text/text_rules.h"

namespace text {

std::string trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    // With blanks only, substr would get npos as its start and throw std::out_of_range.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upperAscii(c);
    return out;
}

std::string listed(const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // With three words, i = 1 adds the comma and i = 2 the " и ".
        if (i > 0) out += i + 1 == words.size() ? " и " : ", ";
        out += words[i];
    }
    return out;
}

}  // namespace text
