#pragma once
// The cashier's day report ("Отчет за день по кассиру") in its two forms:
// the summary, one column of sums per group of pay kinds with the cash held
// at the period's start and the cash handed in and received over it, and
// the detailed listing, one row per coupon in four sections.
//
// Params the window gives (each "...Chosen" flag is set when its box shows
// a choice):
//   PersonChosen, Person (IDPERSON), PersonName;  AirlineChosen, Airline (code);
//   BlankChosen, Blank (IDBSO), BlankIsK95 (the box shows "К-95");
//   OperationChosen, Operation, OperationName, OperationIsSale (1 chosen),
//   OperationIsOther (another chosen);  CarryTypeChosen, CarryType, CarryTypeName;
//   PayChosen, PayType, PayTypeName;  OnlyCashiers ("Кассиры");
//   BlankById (chosen and not "К-95"); Afes: the setting's flag;
//   DepartureChosen, DepartureBegin, DepartureEndChosen, DepartureDayAfter
//   (the day after the range's last day).

#include <cstdint>
#include <string>

#include "reports/common/row_fold.h"
#include "reports/common/sectioned_fill.h"

namespace cashier {

// The summary form's sums on "Report81.xlt": columns 2 (cash, or the
// chosen pay kind), 3 (bank transfer and the order part of cash plus
// payment order) and 4 (military voucher and offset), rows 5 to 14 what
// passengers paid, 20 the commission, each penalty on its own day, for its
// own cashier, in the column of its own pay kind; the railway count.
reports::FoldLayout cashierDaySummary();

// The summary form: its sums, and the cash (cash_desk.h) of the chosen
// cashier, or of the office with none chosen: held at the first day's start
// (row 4), handed in (16) and received (17) over the whole period. With
// nothing but the cashier and the period chosen, the cash column's total
// is the cash taken, and the template's end balance (row 18) the cash held
// at the last day's end, as "Остатки по касиру" shows it.
reports::ReportJob cashierDaySummaryJob();

// The detailed form on "Report9.xlt": from row 5 down, sections 1 (cash, or
// the chosen pay kind; by departure date when a range is chosen), 2 (bank
// transfer), 3 (the order part of cash plus transfer), 4 (military voucher
// and offset), one row per coupon numbered on through the sections.
reports::SectionedLayout cashierDayDetail();

// The route's leg of coupon n: the 7 characters from character 4n - 3
// ("AAA-BBB-CCC", 2 -> "BBB-CCC"); a start below 1 counts as 1, beyond the
// end gives "".
std::string routeLeg(const std::string& route, std::int64_t coupon);

}  // namespace cashier
