#pragma once
// The coupon registers for the airport on the shared office templates:
// sales with a heading row per blank type, refunds, exchanges, voids and
// the МСО register, over the blank types the report configuration assigns
// to the airport (REPORT rows of code 1).
//
// Their runs need the office's texts (ShortName, Code, Phone, Email,
// Director, Buhgalter) and ReportCarryType.

#include "reports/common/register_engine.h"

namespace registers {

reports::RegisterLayout airportSaleRegister();
reports::RegisterLayout airportRefundRegister();
reports::RegisterLayout airportExchangeRegister();
reports::RegisterLayout airportVoidRegister();
reports::RegisterLayout airportMcoRegister();

}  // namespace registers
