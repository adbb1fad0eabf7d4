#pragma once
// The commission invoice and act ("Счет-фактура.xlt", then "Акт.xlt"): the
// office bills the airlines for its commission over the period. The invoice
// lists one row per airline (inserted from row 24 in query order, so what
// the template holds below moves down); the act states the whole amount T,
// the sum of the invoice rows, and spells it, and its VAT, in words.
//
// VAT: with the setting NDS off the commission includes VAT at kVatRate
// (net = amount × kNetFactor); with it on, the documents carry none ("0%").
//
// Params: "NDS" (flag); param::kBlankChosen, param::kBlankName (the blank
// type whose sales alone count); param::kShortName, kDirector, kBuhgalter.
// The document date and month are the period's last day.

#include <string>
#include <vector>

#include "platform/db/value.h"
#include "reports/common/letter_engine.h"
#include "reports/common/register_engine.h"

namespace cashier {

namespace commission {
inline constexpr double kVatRate = 0.18;
inline constexpr double kNetFactor = 1.0 / (1.0 + kVatRate);  // the amount without its VAT
}  // namespace commission

// "Март 2024": the month's name, capitalised, in the nominative, and the year.
std::string monthYearText(const db::DateTime& day);

// The amount rounded up to whole kopecks, after rounding it to millionths
// (15.2542... -> 15.26, 18.0000000000002 -> 18.00).
double kopecksUp(double amount);

reports::RegisterLayout commissionInvoice();
reports::LetterLayout commissionAct();

// The two documents of one press, in order. The act is not made when the
// commission total of the period is negative: a message says so, and the
// invoice stays as made.
std::vector<reports::ReportJob> commissionDocuments();

}  // namespace cashier
