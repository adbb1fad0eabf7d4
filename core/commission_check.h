#pragma once
// "Отчеты > Проверка комиссий": the sales whose commission percent differs
// from the percent their commission rule gives (the view vTariff), listed
// on the template "коммиссия.xls".

#include "platform/db/database.h"

namespace core {

// The template the list fills; its data row and stored selection is row 3.
inline constexpr const char* kCommissionTemplate = "коммиссия.xls";

// Makes the list: the hourglass, the template from templates/ of the current
// folder, one row per sale whose two percents differ, read in a read-only
// transaction of its own on `connection`, then the workbook saved under
// Reports/ and shown (report::runReport). Each sale is written into row 3
// before a row is inserted there, so row 3 stays empty and the sales stand
// from row 4 down, in ascending key order; columns: cashier, blank type,
// blank number, sale date (text), airline code, tariff type, carriage type,
// pay kind (texts), the rule's percent and the sale's percent (numbers).
// A template that cannot be opened has been reported when it returns.
// Throws db::Error when the query fails and what the workbook throws; the
// rows written by then are saved and shown first.
void runCommissionCheck(db::Connection& connection);

}  // namespace core
