#pragma once
// The coupon registers of Аэрофлот (blank type 1) in two families. The (SU)
// registers (sale, refund, exchange on the refund's template) insert their
// rows at row 12 under a title naming the carriage item. The Реестр
// Аэрофлот registers write their rows forward from row 9 under a totals row
// whose sums the records feed with their own fields (the refund's take the
// payment-order parts its rows leave out), count lines and signatures.
//
// Their runs need Carriage, ReportCarryType, Fuel, ShortName, Director and
// Buhgalter.

#include "reports/common/register_engine.h"

namespace registers {

reports::RegisterLayout aeroflotSuSaleRegister();
reports::RegisterLayout aeroflotSuRefundRegister();
reports::RegisterLayout aeroflotSuExchangeRegister();

reports::RegisterLayout aeroflotSaleRegister();
reports::RegisterLayout aeroflotRefundRegister();
reports::RegisterLayout aeroflotExchangeRegister();

}  // namespace registers
