#include "platform/ui/display_format.h"

#include <cmath>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/value/rounding.h"
#include "platform/value/value.h"

namespace ui {
namespace {

struct Section {
    std::string prefix;       // literal text before the number
    std::string suffix;       // literal text after it
    int minIntegerDigits = 0; // '0's before the point
    int minDecimals = 0;      // '0's after the point
    int maxDecimals = 0;      // '0's and '#'s after the point
    bool thousands = false;
    bool literalOnly = false;  // no number at all, only text
};

std::vector<std::string> splitSections(const std::string& format) {
    std::vector<std::string> sections(1);
    for (char c : format) {
        if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    return sections;
}

Section parseSection(const std::string& text) {
    Section s;
    std::string plain;  // quotes only protect literal text: drop them
    for (char c : text)
        if (c != '"' && c != '\'') plain += c;
    const auto first = plain.find_first_of("0#");
    if (first == std::string::npos) {
        s.prefix = plain;  // a section of literal text only ("ноль")
        s.literalOnly = true;
        return s;
    }
    const auto start = plain.find_first_of("0#.,");
    const auto last = plain.find_last_of("0#.,");
    s.prefix = plain.substr(0, start);
    s.suffix = plain.substr(last + 1);
    bool afterPoint = false;
    for (size_t i = start; i <= last; ++i) {
        const char c = plain[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            if (!afterPoint) s.thousands = true;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++s.maxDecimals;
                if (c == '0') s.minDecimals = s.maxDecimals;
            } else if (c == '0') {
                ++s.minIntegerDigits;
            }
        } else {
            throw std::invalid_argument("display format: unexpected '" + std::string(1, c) +
                                        "' in \"" + text + "\"");
        }
    }
    if (s.maxDecimals > 6) throw std::invalid_argument("display format: more than 6 decimals");
    return s;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

// The magnitude in units of 10^-decimals, by the program's one rounding:
// first to 1e-6, so that 0.285 (kept as 0.28499999...) still rounds up to
// 0.29, then half away from zero.
long long scaledValue(double magnitude, int decimals) {
    return static_cast<long long>(
        rounding::wholeUnits(magnitude, decimals, rounding::Rule::HalfAwayFromZero));
}

std::string formatSection(double magnitude, const Section& s) {
    if (s.literalOnly) return s.prefix;
    const long long scaled = scaledValue(magnitude, s.maxDecimals);
    long long unit = 1;
    for (int i = 0; i < s.maxDecimals; ++i) unit *= 10;
    std::string integer = std::to_string(scaled / unit);
    std::string fraction = std::to_string(scaled % unit);
    if (s.maxDecimals == 0) {
        fraction.clear();
    } else {
        const size_t width = static_cast<size_t>(s.maxDecimals);
        if (fraction.size() < width) fraction.insert(0, width - fraction.size(), '0');
    }
    while (static_cast<int>(fraction.size()) > s.minDecimals && fraction.back() == '0')
        fraction.pop_back();
    if (integer == "0" && s.minIntegerDigits == 0) integer.clear();
    const size_t integerWidth = static_cast<size_t>(std::max(s.minIntegerDigits, 0));
    if (integer.size() < integerWidth) integer.insert(0, integerWidth - integer.size(), '0');
    if (s.thousands) integer = groupThousands(integer);
    std::string number = integer;
    if (!fraction.empty()) number.append(",").append(fraction);
    if (number.empty()) number.assign(1, '0');
    return std::string(s.prefix).append(number).append(s.suffix);
}

}  // namespace

std::string formatFloat(double value, const std::string& format) {
    if (format.empty()) return db::formatNumber(value);
    const std::vector<std::string> texts = splitSections(format);
    const Section positive = parseSection(texts[0]);
    if (positive.literalOnly)
        throw std::invalid_argument("display format without digits: \"" + format + "\"");
    // Beyond what six decimals' units hold in 64 bits, or no number: the plain form.
    if (!(std::fabs(value) < 9e12)) return db::formatNumber(value);
    const bool hasNegative = texts.size() > 1 && !texts[1].empty();
    const bool hasZero = texts.size() > 2 && !texts[2].empty();
    const Section negative = hasNegative ? parseSection(texts[1]) : positive;

    const bool isNegative = value < 0;
    const Section& section = isNegative ? negative : positive;
    std::string text = formatSection(std::fabs(value), section);
    // A value that rounds to zero is written by the zero section, or without a sign.
    const bool roundsToZero = !section.literalOnly &&
                              scaledValue(std::fabs(value), section.maxDecimals) == 0;
    if (roundsToZero) {
        return hasZero ? formatSection(0.0, parseSection(texts[2])) : formatSection(0.0, positive);
    }
    if (isNegative && !hasNegative) text.insert(section.prefix.size(), 1, '-');
    return text;
}

}  // namespace ui
