/*
 * Turns the day and month that open a ticket text into "DD.MM", and such a text into a date.
 * dayMonth finds the month in kMonths; dateOfDayMonth splits at the point and checks both numbers
 * against a year. The work is done on char32_t, where a Cyrillic letter is one character, and
 * readDayMonth converts from and to UTF-8 around it.
 */
#include "sale/ticket_text/day_month.h"

#include <array>

#include "sale/ticket_text/ticket_text.h"

namespace sale::ticket_text {
namespace {

struct Month {
    std::u32string_view english;
    std::u32string_view russian;
    std::u32string_view digits;
};

constexpr std::array<Month, 12> kMonths = {{
    {U"JAN", U"ЯНВ", U"01"}, {U"FEB", U"ФЕВ", U"02"}, {U"MAR", U"МАР", U"03"},
    {U"APR", U"АПР", U"04"}, {U"MAY", U"МАЙ", U"05"}, {U"JUN", U"ИЮН", U"06"},
    {U"JUL", U"ИЮЛ", U"07"}, {U"AUG", U"АВГ", U"08"}, {U"SEP", U"СЕН", U"09"},
    {U"OCT", U"ОКТ", U"10"}, {U"NOV", U"НОЯ", U"11"}, {U"DEC", U"ДЕК", U"12"},
}};

// English abbreviations are tried before Russian ones; no text is both, so
// the order only matters for being faithful to how the office reads them.
std::u32string_view monthDigits(std::u32string_view abbreviation) {
    for (const Month& month : kMonths)
        if (abbreviation == month.english) return month.digits;
    for (const Month& month : kMonths)
        if (abbreviation == month.russian) return month.digits;
    return {};
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// One or two digits, blanks allowed around them.
std::optional<int> readNumber(std::u32string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == U' ') ++pos;
    int value = 0;
    int digits = 0;
    // Stops after two digits, so "123" leaves a 3 over and is refused by the size test below,
    // while " 5 " gives 5.
    while (pos < text.size() && isDigit(text[pos]) && digits < 2) {
        value = value * 10 + static_cast<int>(text[pos] - U'0');
        ++digits;
        ++pos;
    }
    while (pos < text.size() && text[pos] == U' ') ++pos;
    if (digits == 0 || pos != text.size()) return std::nullopt;
    return value;
}

}  // namespace

Line dayMonth(std::u32string_view dateText) {
    // For 05MAR, characters 3 to 5 are MAR, which gives 03 and the result 05.03. The day is copied
    // as text.
    const auto digits = monthDigits(field(dateText, 3, 3));
    if (digits.empty()) return {};
    return field(dateText, 1, 2) + U"." + Line(digits);
}

std::optional<db::DateTime> dateOfDayMonth(std::u32string_view dayMonthText, int year) {
    const auto point = dayMonthText.find(U'.');
    if (point == std::u32string_view::npos) return std::nullopt;
    const auto day = readNumber(dayMonthText.substr(0, point));
    const auto month = readNumber(dayMonthText.substr(point + 1));
    if (!day || !month) return std::nullopt;
    const auto date = db::DateTime::date(year, *month, *day);
    // readNumber passes anything from 0 to 99, so the calendar is applied here: 29.02 is a date in
    // 2024 and nothing in 2023.
    if (!date.isValid()) return std::nullopt;
    return date;
}

}  // namespace sale::ticket_text

namespace sale {

std::string readDayMonth(std::string_view utf8Text) {
    return ticket_text::encodeUtf8(ticket_text::dayMonth(ticket_text::decodeUtf8(utf8Text)));
}

}  // namespace sale
