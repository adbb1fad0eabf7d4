#pragma once
// The coupon registers of Пулково (blank type 15, every carriage type):
// the sale (with voids and free tickets) and the refund, written forward
// from row 9 under a totals row of four sums. Their runs need ShortName.

#include "reports/common/register_engine.h"

namespace registers {

reports::RegisterLayout pulkovoSaleRegister();
// The fare, taxes and fuel shown with their sign turned, the commission and
// the penalty as stored.
reports::RegisterLayout pulkovoRefundRegister();

}  // namespace registers
