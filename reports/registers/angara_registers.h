#pragma once
// The Ангара registers (blank type 6, data row 8): sales with voids and
// free tickets, refunds with their penalty and the blank's sale date,
// exchanges. The carriage line is the plain one of the carriage group,
// left out while the ReportCarryType setting is on.
//
// Their runs need the params ShortName, Director, Buhgalter, Fuel,
// ReportCarryType, Carriage and Blank.

#include "reports/common/register_engine.h"

namespace registers {

inline constexpr const char* kAngaraSaleTemplate = "Report40.xls";
inline constexpr const char* kAngaraRefundTemplate = "Report41.xls";
inline constexpr const char* kAngaraExchangeTemplate = "Report42.xlt";

reports::RegisterLayout angaraSaleRegister();
reports::RegisterLayout angaraRefundRegister();
reports::RegisterLayout angaraExchangeRegister();

}  // namespace registers
