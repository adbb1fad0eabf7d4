#pragma once
// Row maps of the refund, exchange, void and МСО registers on the shared
// office templates (Report34/33/36, ReportS7MCO) that the general and the
// airport registers fill alike.

#include <string>
#include <vector>

#include "reports/common/register_engine.h"

namespace registers {

// The columns the refund, exchange and МСО office columns read, named over
// the coupons c beside the penalties v joined to them (a blank's summed, or
// vFine's own rows): the penalty's FINE and COMMISION beside the coupon's as
// FINE1 and COMMISION1, and nothing else sorted. They show the penalty's МСО
// number (NUMB1), which vCupons joins by the number's index; the lazy view's
// search for it walks the sales in key order for every row.
inline constexpr const char* kOfficeColumnList =
    "c.NUMBER, c.NUMB1, c.IDNUMBER, c.IDBSOFINE, c.SELLDATE, c.CUPONNUMBER, c.IDOPERATIONTYPE, c.IDPAYTYPE,"
    " c.PERSENT, c.COMMISION, c.PRICE, c.PRICEP, c.TAXRU, c.TAXRUP, c.FUEL, c.AGS, c.AGSP, c.CKS, c.CKSP, c.FINE,"
    " v.FINE as FINE1, v.COMMISION as COMMISION1, v.TAXRUFINE";
inline const std::string kOfficeColumns = std::string("Select ") + kOfficeColumnList + " From VCUPONS c";
// The МСО register's, a row per penalty: FIRSTOFCOUPON is 1 on the first
// row of each coupon, which alone shows the coupon's own amounts, so a
// refund with two penalties counts once in every sum.
inline const std::string kOfficeMcoColumns =
    std::string("Select ") + kOfficeColumnList +
    ", iif(row_number() over (partition by c.IDSELL, c.CUPONNUMBER order by v.SELLDATE, v.FINE) = 1, 1, 0)"
    " FIRSTOFCOUPON From VCUPONS c";
// Its order: the coupons of one blank in coupon order, each coupon's first
// row on top.
inline constexpr const char* kOfficeMcoOrder = "Order by BSONAME, SERIA, NUMBER, CUPONNUMBER, FIRSTOFCOUPON desc";
// The void register's, which reads no directory value: the number and the date.
inline constexpr const char* kOfficeVoidColumns = "Select NUMBER, SELLDATE From VCUPONS_LAZY";

// "Report34.xlt": numbers and date as text; a coupon without a penalty
// document shows the penalty's blank number and its own; a first coupon's
// amounts: whole fare, tax, fuel and fees, the penalty (`fineFields`
// added), the percentage, the commission and the net refund with their
// signs turned as stored; the pay label.
std::vector<reports::RegisterColumn> officeRefundColumns(std::vector<std::string> fineFields);
// "Report33.xlt": the second coupon carries the exchange's penalty
// document and tax (the penalties joined to it, PenaltyCoupon::Second); the
// others the new blank's whole amounts and its commission; the sum to pay
// and the pay label on every row.
std::vector<reports::RegisterColumn> officeExchangeColumns();
// "Report36.xlt": the number and the date.
std::vector<reports::RegisterColumn> officeVoidColumns();
// "ReportS7MCO.xlt" over kOfficeMcoColumns: the penalty document, the
// coupon's whole amounts on its first row, a first coupon's penalty in
// column 11 for a refund and 10 for an exchange, the amount sum.
std::vector<reports::RegisterColumn> officeMcoColumns();

}  // namespace registers
