/*
 * Converts values to exchange text and back, one branch per kind, with valueText and
 * parseFieldText as the entry points. Fixed-point numbers stay in integer arithmetic as long as
 * their digits allow, and go through double only when they are too long or come in the E form.
 * Failures leave as std::invalid_argument with a message for the user; callers add the table, key
 * and column.
 */
#include "exchange/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "exchange/errors.h"

namespace exchange {
namespace {

constexpr int kSignificantDigits = 15;
// Longer fractions are rounded, not cut: 123456 at scale 5 becomes 12346 at scale 4, written
// "1,2346".
constexpr int kMostDecimalsOfFixedPoint = 4;

// The argument must not exceed 18, as 10^19 does not fit in 64 signed bits; zero or less gives 1.
std::int64_t powerOfTen(int n) {
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Negates in unsigned arithmetic, because the lowest int64 has no positive counterpart in the
// signed type.
std::uint64_t magnitude(std::int64_t v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Divides by 10^digits, rounding half away from zero.
std::int64_t dropDigitsRounded(std::int64_t v, int digits) {
    const std::uint64_t p = static_cast<std::uint64_t>(powerOfTen(digits));
    // The sign is set aside until the end so that both signs round alike: -12345 less one digit
    // gives quotient 1234, remainder 5, then 1235 and finally -1235.
    const std::uint64_t m = magnitude(v);
    std::uint64_t q = m / p;
    if (m % p * 2 >= p) ++q;  // a half rounds away from zero
    return v < 0 ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q);
}

// "-123,45" from a scaled integer, trailing zeros of the fraction dropped.
std::string plainDecimalText(std::int64_t scaled, int scale) {
    const std::uint64_t m = magnitude(scaled);
    const std::uint64_t p = static_cast<std::uint64_t>(powerOfTen(scale));
    // The sign is taken from the scaled value because the whole part may be zero: -29 at scale 2
    // is "-0,29".
    std::string text = scaled < 0 ? "-" : "";
    text += std::to_string(m / p);
    std::string fraction = scale > 0 ? std::to_string(m % p) : "";
    // Restores the zeros that to_string loses: 12005 at scale 3 leaves remainder 5, which must
    // become "005" to give "12,005" and not "12,5".
    fraction.insert(0, static_cast<std::size_t>(scale) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "," + fraction;
    return text;
}

// Trailing zeros count as digits too; zero itself has none.
int significantDigits(std::uint64_t m) {
    int n = 0;
    for (; m != 0; m /= 10) ++n;
    return n;
}

std::string fixedPointText(const db::Value::Numeric& n) {
    std::int64_t scaled = n.scaled;
    int scale = n.scale < 0 ? 0 : n.scale;
    if (scale > kMostDecimalsOfFixedPoint) {
        scaled = dropDigitsRounded(scaled, scale - kMostDecimalsOfFixedPoint);
        scale = kMostDecimalsOfFixedPoint;
    }
    // Up to 15 digits the general form is the exact decimal; beyond, it is
    // the 15-digit rounding (and the E form past 15 whole digits).
    if (significantDigits(magnitude(scaled)) <= kSignificantDigits) return plainDecimalText(scaled, scale);
    // For example, 1234567890123456 at scale 4 has 16 digits and is written as "123456789012,346".
    return generalNumberText(static_cast<double>(scaled) / static_cast<double>(powerOfTen(scale)));
}

std::string invalidText(std::string_view text, const char* what) {
    return "\"" + quotedText(text) + "\" не является " + what;
}

std::int64_t parseInteger(std::string_view text) {
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, v);
    // from_chars skips no blanks and takes no '+', and it stops at the first foreign character, so
    // comparing with the end refuses "12a". A number too large for 64 bits is refused through ec.
    if (ec != std::errc() || stop != end) throw std::invalid_argument(invalidText(text, "целым числом"));
    return v;
}

double parseDouble(std::string_view text) {
    const std::optional<double> v = db::parseNumber(std::string(text));
    if (!v || !std::isfinite(*v)) throw std::invalid_argument(invalidText(text, "числом"));
    return *v;
}

// "-12,345" read exactly into a scaled integer of `scale` digits, rounding
// half away from zero; nothing when the text is not of that plain form.
std::optional<db::Value> parsePlainDecimal(std::string_view text, int scale) {
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++pos;
    std::string whole, fraction;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') whole += text[pos++];
    if (pos < text.size() && (text[pos] == ',' || text[pos] == '.')) {
        ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') fraction += text[pos++];
    }
    // Text left over, such as the exponent of "9,9E-6", sends the caller to the double route; so
    // does a text without digits, such as "-" or ",".
    if (pos != text.size() || (whole.empty() && fraction.empty())) return std::nullopt;
    // The first dropped digit must be looked at before resize() cuts it off. "-12,345" at scale 2
    // keeps "34", sees '5', and 1234 becomes 1235, stored as -1235. A shorter fraction is padded
    // with zeros instead.
    const bool roundUp = fraction.size() > static_cast<std::size_t>(scale) && fraction[static_cast<std::size_t>(scale)] >= '5';
    fraction.resize(static_cast<std::size_t>(scale), '0');
    const std::string digits = whole + fraction;
    // Eighteen digits fit in int64 even after rounding up, since 999999999999999999 + 1 is 10^18.
    // Longer texts are left to the double route.
    if (digits.size() > 18) return std::nullopt;
    std::uint64_t m = digits.empty() ? 0 : std::strtoull(digits.c_str(), nullptr, 10);
    if (roundUp) ++m;
    const auto scaled = static_cast<std::int64_t>(m);
    return db::Value::numeric(negative ? -scaled : scaled, scale);
}

db::Value parseFixedPoint(std::string_view text, int scale) {
    // Tried first because a double cannot hold most decimal fractions exactly, and scaling one
    // could tip a half the wrong way.
    if (std::optional<db::Value> exact = parsePlainDecimal(text, scale)) return *exact;
    const double v = parseDouble(text) * static_cast<double>(powerOfTen(scale));
    // The bound lies just under the int64 limit of about 9.223e18, so llround cannot overflow.
    if (std::fabs(v) >= 9.2e18) throw std::invalid_argument(invalidText(text, "числом допустимой величины"));
    return db::Value::numeric(static_cast<std::int64_t>(std::llround(v)), scale);
}

db::DateTime parseDateTime(std::string_view text) {
    const std::optional<db::DateTime> v = db::DateTime::parse(std::string(text));
    if (!v) throw std::invalid_argument(invalidText(text, "датой"));
    return *v;
}

}  // namespace

std::string generalNumberText(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("число не конечно: его нельзя записать в файл");
    return db::formatNumber(value);
}

std::string dateTimeText(const db::DateTime& value) { return value.toString(); }

std::string valueText(const db::Value& value) {
    using Kind = db::Value::Kind;
    switch (value.kind()) {
        case Kind::Null: return {};
        case Kind::Integer: return std::to_string(value.integer());
        case Kind::Double: return generalNumberText(value.doubleValue());
        case Kind::Numeric: return fixedPointText(value.numericValue());
        case Kind::Text: return value.text();
        case Kind::DateTime: return dateTimeText(value.dateTime());
    }
    return {};
}

db::Value parseFieldText(std::string_view text, const FieldSpec& field) {
    // Tested before the kind, so a text field is NULL here too: an empty string written by
    // valueText comes back as NULL.
    if (text.empty()) return {};
    switch (field.kind) {
        case FieldKind::Integer: return db::Value(static_cast<long long>(parseInteger(text)));
        case FieldKind::Double: return db::Value(parseDouble(text));
        case FieldKind::Numeric: return parseFixedPoint(text, field.scale);
        case FieldKind::Text: return db::Value(std::string(text));
        case FieldKind::DateTime: return db::Value(parseDateTime(text));
    }
    return {};
}

}  // namespace exchange
