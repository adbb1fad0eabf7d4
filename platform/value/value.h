#pragma once
// Values that travel between the program and the database: a date-time with
// the Russian text forms the office uses, and a small variant with explicit NULL.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace db {

// A calendar date with an optional time of day (a dialect-1 DATE carries
// both). Fractions are in 1/10000 s, as the server keeps them.
struct DateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int fraction = 0;

    static DateTime date(int year, int month, int day) { return {year, month, day}; }
    bool hasTime() const { return hour || minute || second || fraction; }
    DateTime dateOnly() const { return date(year, month, day); }
    // Days since 1899-12-30 plus the time as a fraction of a day: the
    // number a spreadsheet stores for a date.
    double serial() const;

    // "dd.mm.yyyy", and " h:mm:ss" after it when the time of day (to the
    // second) is not zero.
    std::string toString() const;
    // "dd.mm.yyyy"
    std::string dateText() const;
    // Reads "d.m.yyyy" with an optional " h:mm" or " h:mm:ss"; two-digit
    // years are taken as 20yy below 50 and 19yy above. Nothing else is accepted.
    static std::optional<DateTime> parse(const std::string& text);
    bool isValid() const;

    auto operator<=>(const DateTime&) const = default;
};

// The fixed Russian general number form: 15 significant digits, trailing
// zeros dropped, decimal comma, no thousands separator ("1234,5", "-0,29",
// "0,00005"); the E form below 1E-5 and from 1E15 on ("1,5E-7", "1E20").
std::string formatNumber(double value);
// Reads a number written with a decimal comma or point; surrounding blanks
// are allowed. Returns nothing for anything else.
std::optional<double> parseNumber(const std::string& text);

// A value with its kind. Numeric keeps a scaled integer (NUMERIC(9,2) 12.35
// is 1235 with scale 2) so nothing is lost on the way.
class Value {
public:
    enum class Kind { Null, Integer, Double, Numeric, Text, DateTime };

    struct Numeric {
        std::int64_t scaled = 0;
        int scale = 0;  // digits after the point
        bool operator==(const Numeric&) const = default;
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : m_v(std::int64_t{v}) {}
    Value(long v) : m_v(std::int64_t{v}) {}
    Value(long long v) : m_v(std::int64_t{v}) {}
    Value(double v) : m_v(v) {}
    Value(std::string v) : m_v(std::move(v)) {}
    Value(const char* v) : m_v(std::string(v)) {}
    Value(const DateTime& v) : m_v(v) {}
    static Value numeric(std::int64_t scaled, int scale) { return Value(Numeric{scaled, scale}); }

    Kind kind() const { return static_cast<Kind>(m_v.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Conversions as the office's programs expect them: NULL reads as 0, "",
    // or throws for a date; text is parsed with the fixed Russian forms and
    // throws std::invalid_argument when it is not a number or date.
    std::int64_t toInt64() const;
    double toDouble() const;
    std::string toString() const;
    DateTime toDateTime() const;

    // Direct access for code that checked the kind.
    const std::string& text() const { return std::get<std::string>(m_v); }
    const DateTime& dateTime() const { return std::get<DateTime>(m_v); }
    const Numeric& numericValue() const { return std::get<Numeric>(m_v); }
    std::int64_t integer() const { return std::get<std::int64_t>(m_v); }
    double doubleValue() const { return std::get<double>(m_v); }

    bool operator==(const Value&) const = default;

private:
    explicit Value(Numeric n) : m_v(n) {}
    std::variant<std::monostate, std::int64_t, double, Numeric, std::string, DateTime> m_v;
};

}  // namespace db
