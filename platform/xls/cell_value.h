#pragma once
// The value of one cell of an .xls workbook, with the kind the file gives it,
// and the text the spreadsheet program hands over for it.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/value/value.h"

namespace xls {

class CellValue {
public:
    // Date, DateTime and Time are numbers shown with a date or time format:
    // the format decides the kind and what is kept (a date format gives a
    // Date without the time of day the number may carry; a time format the
    // time alone). Error is an error value such as #N/A.
    enum class Kind { Empty, Integer, Double, Text, Date, DateTime, Time, Boolean, Error };

    CellValue() = default;
    static CellValue integer(std::int64_t value) { return CellValue(Kind::Integer, value); }
    static CellValue number(double value) { return CellValue(Kind::Double, value); }
    static CellValue text(std::string value) { return CellValue(Kind::Text, std::move(value)); }
    static CellValue date(const db::DateTime& value) { return CellValue(Kind::Date, value); }
    static CellValue dateTime(const db::DateTime& value) { return CellValue(Kind::DateTime, value); }
    // A time of day; its date is the spreadsheet's day zero, 30.12.1899.
    static CellValue time(const db::DateTime& value) { return CellValue(Kind::Time, value); }
    static CellValue boolean(bool value) { return CellValue(Kind::Boolean, value); }
    // `code` is the error as the spreadsheet shows it: "#N/A", "#DIV/0!"...
    static CellValue error(std::string code) { return CellValue(Kind::Error, std::move(code)); }

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }

    // The held value; each throws std::bad_variant_access for another kind.
    std::int64_t integerValue() const { return std::get<std::int64_t>(m_value); }
    double doubleValue() const { return std::get<double>(m_value); }
    // The text of a Text cell, or the code of an Error cell.
    const std::string& textValue() const { return std::get<std::string>(m_value); }
    // The value of a Date, DateTime or Time cell.
    const db::DateTime& dateTimeValue() const { return std::get<db::DateTime>(m_value); }
    bool booleanValue() const { return std::get<bool>(m_value); }

    // The value converted to text the way the office's programs converted a
    // cell value under the Russian regional settings: "" for an empty cell;
    // integers as digits; doubles with up to 15 significant digits and a
    // decimal comma ("1234,56", never "1200,0"); text as stored; every date,
    // date-time and time as a date-time: "dd.mm.yyyy", followed by " h:mm:ss"
    // when the time of day is not midnight (a time alone therefore reads
    // "30.12.1899 8:15:30"); flags "True"/"False"; an error its code. Never throws.
    std::string toText() const;

    friend bool operator==(const CellValue&, const CellValue&) = default;

private:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string, db::DateTime, bool>;
    CellValue(Kind kind, Storage value) : m_kind(kind), m_value(std::move(value)) {}

    Kind m_kind = Kind::Empty;
    Storage m_value;
};

}  // namespace xls
