#pragma once
// The penalties of vFine as the reports join them to sales and coupons.
//
// A penalty belongs to its blank, not to a coupon: a statement whose rows
// are coupons joins a blank's penalties to the blank's first coupon alone
// (its lowest coupon number), so a register shows them on that row and
// leaves them empty on the others, and every sum over coupons counts each
// penalty once.

#include <string>

#include "reports/common/definition.h"

namespace reports {

enum class PenaltyDates { Any, InPeriod };

// The condition that the coupon whose number is `couponNumber`
// ("c.CUPONNUMBER") is the first of its sale `saleId` ("c.IDSELL"): the
// lowest coupon number the sale has.
std::string isFirstCoupon(const std::string& couponNumber, const std::string& saleId);

// The same for the coupon `coupon` of a coupon view (its CUPONNUMBER and IDSELL).
inline std::string isFirstCouponOf(const std::string& coupon) {
    return isFirstCoupon(coupon + ".CUPONNUMBER", coupon + ".IDSELL");
}

// The coupon of a blank that carries its penalties: the first; or, in the
// exchange registers on the office template that shows an exchange's
// penalty document on its second coupon's row, coupon number 2.
enum class PenaltyCoupon { First, Second };

// The condition that the coupon `coupon` carries its blank's penalties.
std::string carriesPenalties(const std::string& coupon, PenaltyCoupon carrier = PenaltyCoupon::First);

// vFine summed into one row per blank (BSOFINE): FINE, COMMISION and
// TAXRUFINE added up, PERSENT the highest, under vFine's own names, so a
// statement reads the columns it read from vFine ("FINE1" beside a coupon's
// FINE). Joined to sales, a refunded or exchanged blank stays one row
// however many penalties it has, and its amounts count once.
//
// `join` is "left join" or "inner join", `alias` names the source and `on`
// is the join condition ("s.BSONUMBER = v.BSOFINE"); with
// PenaltyDates::InPeriod only the penalties dated in the run's period count.
// Rows that are coupons take blankPenalties.
SqlLine penaltiesPerBlank(const std::string& join, const std::string& alias, const std::string& on,
                          PenaltyDates dates = PenaltyDates::Any);

// The same joined as v to the sales s of a statement on the sale's blank.
inline SqlLine salePenalties(const std::string& join, PenaltyDates dates = PenaltyDates::Any) {
    return penaltiesPerBlank(join, "v", "s.BSONUMBER = v.BSOFINE", dates);
}

// The same joined to the coupons c of a statement, on the blank number
// `blank` holds (the coupon's own, "c.NUMBER", or the blank an exchange
// took, "c.IDBSOFINE"), and on the coupon that carries the blank's
// penalties alone; `also` narrows the join further ("" for nothing).
SqlLine blankPenalties(const std::string& join, const std::string& alias, const std::string& blank,
                       PenaltyDates dates = PenaltyDates::Any, const std::string& also = "",
                       PenaltyCoupon carrier = PenaltyCoupon::First);

// The penalties of each coupon's own blank, joined as v to the coupons c.
inline SqlLine couponPenalties(const std::string& join = "left join", PenaltyDates dates = PenaltyDates::Any,
                               PenaltyCoupon carrier = PenaltyCoupon::First) {
    return blankPenalties(join, "v", "c.NUMBER", dates, "", carrier);
}

// vFine's own rows, one per penalty, joined as `alias` to the first coupon
// of the blank each names: the МСО registers, whose rows are the penalties.
SqlLine penaltyRows(const std::string& join, const std::string& alias = "v");

// The penalty sale whose blank is the penalty number (NUMB1) of each coupon
// c, left joined as f: its blank's first penalty by key, at most one row per
// coupon, so `f.BSONUMBER` is the coupon's NUMB1. The lazy view's own NUMB1
// is a sub-select that walks the sales in key order, up to the whole table
// for a blank without penalty; this costs two probes of the penalty number's
// index per coupon.
SqlLine firstPenaltySale();

// The condition that the coupon c carries a penalty number, over firstPenaltySale.
inline constexpr const char* kCarriesPenaltyNumber = "and f.BSONUMBER is not null";

}  // namespace reports
