#pragma once
// The two-variant airline registers (ВладивостокАвиа, Энкор, КатэкАвиа,
// МАВИАЛ): a sale register (sales, voids, free tickets, exchanges) and a
// refund register of the window's blank type at data row 9, in the
// standard layout or, for ВладивостокАвиа by setting, the alternative one
// (layout 1) with route, tariff code, counts and amounts to settle.
//
// Their runs need the params ShortName, Director, Buhgalter, Fuel,
// ReportCarryType, Carriage, Blank and, in layout 1, CarriageSuffix.

#include <string>

#include "reports/common/register_engine.h"

namespace registers {

// The title suffix of layout 1 (" по  ВВЛ"...), set by the window.
inline constexpr const char* kCarriageSuffix = "CarriageSuffix";

reports::RegisterLayout standardSaleRegister(const std::string& templateName);
reports::RegisterLayout standardRefundRegister(const std::string& templateName);
reports::RegisterLayout layoutOneSaleRegister(const std::string& templateName);
reports::RegisterLayout layoutOneRefundRegister(const std::string& templateName);

}  // namespace registers
