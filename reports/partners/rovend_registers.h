#pragma once
// The coupon registers of the Ровенд pack (7J, the pack register, the
// clearing-house register) and the КМВ register of Кордис-И, as register
// definitions. Every run needs the office's params (ShortName, Buhgalter,
// ReportCarryType, Carriage); each function says what else it reads.

#include "reports/common/register_engine.h"

namespace partners {

// The text of the chosen carriage item ("ВВЛ", "МВЛ", "ИНТ") that the
// registers' titles end with.
inline constexpr const char* kCarriageName = "CarriageName";
// The airline lookup box of the clearing-house register: "<name>Name" is the
// chosen code, "<name>Chosen" whether one is chosen.
inline constexpr const char* kAirline = "Airline";

// 7J: sales with voids and free tickets, refunds, exchanges (the refund
// template); every blank type. CarriageName.
reports::RegisterLayout rovend7JSaleRegister();
reports::RegisterLayout rovend7JRefundRegister();
reports::RegisterLayout rovend7JExchangeRegister();

// The pack register: the numbers and fares of sales, voids and free tickets.
reports::RegisterLayout rovendPackRegister();

// The clearing-house register (blank type 2), optionally of one airline
// (AirlineChosen, AirlineName), with the currency columns. CarriageName.
reports::RegisterLayout rovendClearingSaleRegister();
reports::RegisterLayout rovendClearingRefundRegister();
reports::RegisterLayout rovendClearingExchangeRegister();

// КМВ: sales and voids of the blank type Blank on their own template; the
// return and exchange registers are ВимАвиа's with that blank type.
reports::RegisterLayout kmvSaleRegister();

}  // namespace partners
