#pragma once
// The coupon registers of ТрансАэро: sale (with voids and free tickets) and
// refund of the blank type of the run's param Blank, in two families of
// templates. The UN1 registers insert a row per record at the data row, the
// last record on top, unnumbered, under signatures; the UN registers write
// numbered rows forward under a totals row and a count line. Their runs
// need Blank, ShortName and, for UN1, Director and Buhgalter.

#include "reports/common/register_engine.h"

namespace registers {

reports::RegisterLayout transaeroUn1SaleRegister();
reports::RegisterLayout transaeroUn1RefundRegister();
reports::RegisterLayout transaeroUnSaleRegister();
reports::RegisterLayout transaeroUnRefundRegister();

}  // namespace registers
