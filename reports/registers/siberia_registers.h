#pragma once
// The coupon registers of Сибирь (blank type 5) on the shared office
// templates: sales, refunds, exchanges, voids and the МСО register, each
// narrowed to the airline chosen by code (AirlineChosen, Airline) and,
// but for the voids and МСО, to the carriage item.
//
// Their runs need the office's texts (ShortName, Code, Phone, Email,
// Director, Buhgalter), Carriage, ReportCarryType, AirlineChosen and
// Airline.

#include "reports/common/register_engine.h"

namespace registers {

reports::RegisterLayout siberiaSaleRegister();
reports::RegisterLayout siberiaRefundRegister();
reports::RegisterLayout siberiaExchangeRegister();
reports::RegisterLayout siberiaVoidRegister();
reports::RegisterLayout siberiaMcoRegister();

}  // namespace registers
