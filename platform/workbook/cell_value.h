#pragma once
// The value of one spreadsheet cell as the report code hands it over: text,
// a 32-bit integer, a double, a currency amount, a date, or nothing (NULL).
//
// The kind decides how the cell is stored: text stays text even when it
// looks like a number ("007" keeps its zeros), every numeric kind becomes a
// number cell, a date becomes a date serial number with a date format.

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

namespace workbook {

// A money amount in ten-thousandths of the unit, as the currency type of the
// database and of the old automation interface stores it: exact to four
// decimal places.
struct Currency {
    std::int64_t tenThousandths = 0;

    // Rounds to the nearest ten-thousandth, halves away from zero.
    // Throws std::out_of_range when the amount does not fit.
    static Currency fromDouble(double amount);
    double toDouble() const { return static_cast<double>(tenThousandths) / 10000.0; }
    friend bool operator==(const Currency&, const Currency&) = default;
};

// A calendar date with an optional time of day (local time, no zone).
struct CellDate {
    std::chrono::year_month_day day{};
    std::chrono::seconds timeOfDay{0};  // 0 .. 86399

    friend bool operator==(const CellDate&, const CellDate&) = default;
};

class CellValue {
public:
    enum class Kind { Null, Text, Int32, Double, Currency, Date };

    CellValue() = default;
    CellValue(std::string text) : m_value(std::move(text)) {}
    CellValue(const char* text) : m_value(std::string(text)) {}
    CellValue(std::int32_t number) : m_value(number) {}
    CellValue(double number) : m_value(number) {}
    CellValue(Currency amount) : m_value(amount) {}
    CellValue(CellDate date) : m_value(date) {}
    // A flag is not a cell kind of ours: say which number or text is meant.
    CellValue(bool) = delete;

    // A date (and time) value. Throws std::out_of_range for a day or time
    // that does not exist.
    static CellValue date(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                          int second = 0);

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // The held value; each throws std::bad_variant_access for another kind.
    const std::string& text() const { return std::get<std::string>(m_value); }
    std::int32_t int32() const { return std::get<std::int32_t>(m_value); }
    double number() const { return std::get<double>(m_value); }
    Currency currency() const { return std::get<Currency>(m_value); }
    const CellDate& dateValue() const { return std::get<CellDate>(m_value); }

    // The value as a field shows it as text, in the fixed Russian forms:
    // NULL gives "", integers their digits, doubles up to 15 significant
    // digits with a decimal comma ("1,5"), currency up to 4 decimals,
    // dates "dd.mm.yyyy" (with " h:mm:ss" when the time is not midnight).
    std::string asText() const;

    friend bool operator==(const CellValue&, const CellValue&) = default;

private:
    std::variant<std::monostate, std::string, std::int32_t, double, Currency, CellDate> m_value;
};

// Date serial numbers of the spreadsheet's 1900 date system (or 1904 system
// when `date1904`). Throws std::out_of_range for dates the system cannot hold
// (before 1 January 1900, resp. 1904, or after 31 December 9999).
double toSerial(const CellDate& date, bool date1904 = false);
// The inverse; throws std::out_of_range for serials outside the same range.
CellDate fromSerial(double serial, bool date1904 = false);

// The kind's name for messages ("text", "int32", ...).
const char* kindName(CellValue::Kind kind);

}  // namespace workbook
