#include "sale/money.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/db/value.h"

namespace sale {
namespace {

// The value in millionths, as a whole number: every later rounding works on
// it exactly, so no binary neighbour (1.00499999... for 1.005) decides.
std::int64_t micro(double x) { return std::llround(x * 1e6); }

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

double roundMicro(double x) { return static_cast<double>(micro(x)) / 1e6; }

double roundKopecks(double x) {
    const std::int64_t m = micro(x);
    const std::int64_t kopecks = m >= 0 ? (m + 5000) / 10000 : -((-m + 5000) / 10000);
    return static_cast<double>(kopecks) / 100.0;
}

double roundHalfUp(double x) { return static_cast<double>(floorDiv(micro(x) + 500000, 1000000)); }

double roundUp(double x) { return static_cast<double>(-floorDiv(-micro(x), 1000000)); }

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
