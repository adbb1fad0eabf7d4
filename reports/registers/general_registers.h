#pragma once
// The general coupon register: sales, refunds, exchanges, voids and the
// МСО register over every blank type or the one chosen by name, on the
// general sale template and the shared Report34/33/36/S7MCO templates.
//
// Their runs need the office's texts (ShortName, Code, Phone, Email,
// Director, Buhgalter), Carriage, ReportCarryType, BlankChosen and
// BlankName.

#include "reports/common/register_engine.h"

namespace registers {

reports::RegisterLayout generalSaleRegister();
reports::RegisterLayout generalRefundRegister();
reports::RegisterLayout generalExchangeRegister();
reports::RegisterLayout generalVoidRegister();
reports::RegisterLayout generalMcoRegister();

}  // namespace registers
