#pragma once
// Row maps of the refund, exchange, void and МСО registers on the shared
// office templates (Report34/33/36, ReportS7MCO) that the general and the
// airport registers fill alike.

#include <string>
#include <vector>

#include "reports/common/register_engine.h"

namespace registers {

// "Report34.xlt": numbers and date as text; a coupon without a penalty
// document shows the penalty's blank number and its own; a first coupon's
// amounts: whole fare, tax, fuel and fees, the penalty (`fineFields`
// added), the percentage, the commission and the net refund with their
// signs turned as stored; the pay label.
std::vector<reports::RegisterColumn> officeRefundColumns(std::vector<std::string> fineFields);
// "Report33.xlt": the second coupon carries the exchange's penalty
// document and tax; the others the new blank's whole amounts and its
// commission; the sum to pay and the pay label on every row.
std::vector<reports::RegisterColumn> officeExchangeColumns();
// "Report36.xlt": the number and the date.
std::vector<reports::RegisterColumn> officeVoidColumns();
// "ReportS7MCO.xlt": the penalty document, its whole amounts, a first
// coupon's penalty in column 11 for a refund and 10 for an exchange, the
// amount sum.
std::vector<reports::RegisterColumn> officeMcoColumns();

}  // namespace registers
