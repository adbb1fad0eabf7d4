#pragma once
// "Отчеты > Сбойные БСО": blanks whose numbers look wrong, in three
// sections on the template "Сбойные БСО.xls": numbers that are too short,
// blanks without a receipt date, and repeated numbers.

#include "platform/db/database.h"

namespace core {

inline constexpr const char* kFaultyBlanksTemplate = "Сбойные БСО.xls";

// Makes the list, read in a read-only transaction of its own on
// `connection`, then saves and shows the workbook (report::runReport). Rows
// are written downwards without inserting, each section's blanks in blank
// type, number and key order:
//   row 2: "   Неверный номер БСО"; from row 4 the blanks (types AP and К-95
//     excepted) whose number is shorter than ten characters or not all digits;
//   one row further down "   Нет даты прихода БСО", its blanks right under it;
//   right under them "   Повторный номер БСО", then every blank whose type
//     and number equal those of the blank before it in that order.
// Columns: blank type, series, number (texts), receipt date (sections 1 and
// 3), issue date, holder; section 3 adds the sale date of the sale that used
// the blank, the blank's key (text) and the key of its twin listed before it
// (a number). Empty values leave their cells empty.
// A template that cannot be opened has been reported when it returns.
// Throws db::Error when a query fails and what the workbook throws; the rows
// written by then are saved and shown first.
void runFaultyBlankList(db::Connection& connection);

}  // namespace core
