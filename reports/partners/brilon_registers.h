#pragma once
// The coupon registers of the Брилон pack: sales, refunds, exchanges, voids
// and the МСО register, the first coupon of each ticket, of the blank type
// chosen by name (param::kBlankName while param::kBlankChosen is set; none:
// every blank type) and the carriage item of the four-item group.

#include "reports/common/register_engine.h"

namespace partners {

enum class BrilonRegister { Sales = 0, Refunds = 1, Exchanges = 2, Voids = 3, Mso = 4 };

reports::RegisterLayout brilonRegister(BrilonRegister which);

// A coupon's total as the partner registers show it: fare, taxes and fees
// with their order parts (the fuel's order part not), less the commission.
double ticketTotal(const reports::ResultRow& row);

}  // namespace partners
