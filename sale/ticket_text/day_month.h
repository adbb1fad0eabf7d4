#pragma once
// Dates written as day and three-letter month (05MAR, 05ОКТ), as the ticket
// texts carry them.

#include <optional>

#include "platform/value/value.h"
#include "sale/ticket_text/text_columns.h"

namespace sale::ticket_text {

// "DD.MM" from a text beginning with DDMMM: the first two characters, a
// point and the month's two digits; empty when characters 3..5 are not one of
// the twelve English or Russian abbreviations (upper case, exact).
Line dayMonth(std::u32string_view dateText);

// The date of a "DD.MM" text in `year`: the day may carry blanks around its
// one or two digits. Nothing when the text is empty or the day and month make
// no date in that year (day 0 or 32, 30 February, a letter in the day).
std::optional<db::DateTime> dateOfDayMonth(std::u32string_view dayMonthText, int year);

}  // namespace sale::ticket_text
