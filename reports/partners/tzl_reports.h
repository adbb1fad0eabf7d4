#pragma once
// The reports of the partner ТЗЛ: its six coupon registers, its monthly
// cash report and its statement of a cash desk's takings by day.

#include "reports/common/day_rows.h"
#include "reports/common/register_engine.h"

namespace partners {

inline constexpr const char* kTzlCashTemplate = "Кассовый отчет.xlt";
inline constexpr const char* kTzlTakingsTemplate = "справка по кассе.xlt";

// The names the cash report's window gives its choices (lookup boxes):
// "<name>Name" is the box's text.
inline constexpr const char* kPlace = "Place";
inline constexpr const char* kPerson = "Person";

// The six registers by the item of the window's group: 0 "Тариф по п/п",
// 1 "Продаж S7", 2 "Возврат S7", 3 "Использования К-95", 4 "МСО S7",
// 5 "Аннулированных". Each reads the blank type of the window's own list
// (BlankChosen, Blank, BlankName) or its default (5 for the Сибирь
// registers, 15 for МСО, every blank type for the rest), and Director.
// Throws std::out_of_range for another item.
reports::RegisterLayout tzlRegister(int item);

// The cash report of one cashier at one point of sale over the run's month:
// one row per day with the day's totals by pay kind, fees and taxes,
// penalties, refunds and clearing-house blanks. Reads MonthName, Year,
// Code, PlaceName, PersonName.
reports::DayRowsLayout tzlCashReport();

// How the takings of one point of sale divided over the run's month: one
// row per day from row 9 with the day's takings without refunds (2), fares
// (3), fees (4), penalties (5) and taxes (6), all shown on a day with any
// record but a refund, and the day's refunds as stored (7, a currency
// amount) on a day with refunds. Reads MonthName, Year and PlaceName.
reports::DayRowsLayout tzlTakingsStatement();

}  // namespace partners
