#pragma once
// The coupon registers on numbered templates, one set per window: each a
// register layout chosen by the window's boxes and the office's settings.

#include "reports/common/register_engine.h"

namespace registers {

// The airline chosen in a window's airline box: its code, and whether one is.
inline constexpr const char* kAirline = "Airline";
inline constexpr const char* kAirlineChosen = "AirlineChosen";

// ---- the clearing house's blanks (type 2) ----
// Voids, exchanges, sales and refunds written down from row 7 under their
// headings, and the totals row.
reports::RegisterLayout tkpSectionRegister();
// Sales, voids and free tickets not paid by military voucher.
reports::RegisterLayout tkpSaleRegister();
reports::RegisterLayout tkpRefundRegister();
reports::RegisterLayout tkpExchangeRegister();
// Every coupon paid by military voucher.
reports::RegisterLayout tkpVpdRegister();

// ---- Орисант: blank types 1 and 2, or the one chosen by name ----
// Sales and free tickets, and voids unless the Afes setting is on; none paid
// by military voucher.
reports::RegisterLayout orisantSaleRegister();
reports::RegisterLayout orisantRefundRegister();
reports::RegisterLayout orisantExchangeRegister();
// Every operation paid by military voucher.
reports::RegisterLayout orisantVpdRegister();
// Voids not paid by military voucher.
reports::RegisterLayout orisantVoidRegister();

// ---- Самара: blank type 3, the carriage line whatever ReportCarryType says ----
// `carriage`: the item of the carriage group (0 ВВЛ, 1 МВЛ, 2 ИНТ), which
// also picks the template.
reports::RegisterLayout samaraSaleRegister(int carriage);
reports::RegisterLayout samaraRefundRegister(int carriage);
reports::RegisterLayout samaraExchangeRegister(int carriage);
reports::RegisterLayout samaraVpdRegister();

// ---- Дальавиа: blank type 9 ----
// The sale register; `carriage` and `carryTypeOff` (the group's item and
// ReportCarryType) choose its title.
reports::RegisterLayout x8SaleRegister(int carriage, bool carryTypeOff);
reports::RegisterLayout x8RefundRegister();
// Sales paid by military voucher in the layouts of the two authorities.
reports::RegisterLayout x8InteriorVoucherRegister();
reports::RegisterLayout x8DefenceVoucherRegister();
// Voids, sales and refunds, each section under its label.
reports::RegisterLayout x8CarriageRegister();

// ---- КрасЭйр: blank type 11 ----
// Sales, voids and free tickets by coupon: ВВЛ (and no carriage type) in at
// row 10, then МВЛ in at row 7 above them.
reports::RegisterLayout krasairSaleRegister();
// `report499`: the Report499 setting, which picks the template.
reports::RegisterLayout krasairRefundRegister(bool report499);
// `carryTypeOff`: the ReportCarryType setting, which picks the template.
reports::RegisterLayout krasairExchangeRegister(bool carryTypeOff);
reports::RegisterLayout krasairVpdRegister();

// ---- ДАЛ: blank type 4, the carriage line whatever ReportCarryType says ----
// `carriage`: the item of the carriage group, which also picks the template.
reports::RegisterLayout dalSaleRegister(int carriage);
// Every operation paid by military voucher, by coupon.
reports::RegisterLayout dalVoucherSaleRegister();
// Every sale paid by mutual offset, one row per sale.
reports::RegisterLayout dalOffsetSaleRegister();
reports::RegisterLayout dalRefundRegister(int carriage);
reports::RegisterLayout dalVoucherRefundRegister();
reports::RegisterLayout dalOffsetRefundRegister();
// Sales, voids and free tickets, and refunds, of pay kind "КР".
reports::RegisterLayout dalKrCarriageRegister();
reports::RegisterLayout dalKrRefundRegister();

}  // namespace registers
