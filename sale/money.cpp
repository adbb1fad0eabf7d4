#include "sale/money.h"

#include <stdexcept>

#include "platform/db/value.h"
#include "platform/value/rounding.h"

namespace sale {

double roundMicro(double x) { return rounding::toMillionths(x); }

double roundKopecks(double x) {
    return rounding::toDecimals(x, 2, rounding::Rule::HalfAwayFromZero);
}

double roundHalfUp(double x) { return rounding::toDecimals(x, 0, rounding::Rule::HalfUp); }

double roundUp(double x) { return rounding::toDecimals(x, 0, rounding::Rule::Up); }

std::optional<double> parseAmount(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        // A no-break space (U+00A0) and a narrow one (U+202F) group digits too.
        if (text.compare(i, 2, "\xC2\xA0") == 0) {
            ++i;
            continue;
        }
        if (text.compare(i, 3, "\xE2\x80\xAF") == 0) {
            i += 2;
            continue;
        }
        plain += text[i];
    }
    if (plain.empty()) return std::nullopt;
    if (auto value = db::parseNumber(plain)) return value;
    throw std::invalid_argument("\"" + text + "\" не является числом");
}

}  // namespace sale
