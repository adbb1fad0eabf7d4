#pragma once
// The penalties of vFine as the reports join them to coupons.

#include <string>

#include "reports/common/definition.h"

namespace reports {

enum class PenaltyDates { Any, InPeriod };

// vFine summed into one row per blank (BSOFINE): FINE, COMMISION and
// TAXRUFINE added up, PERSENT the highest, under vFine's own names, so a
// statement reads the columns it read from vFine ("FINE1" beside a coupon's
// FINE). Joined to the coupons, a refunded or exchanged blank stays one row
// however many penalties it has, and its amounts count once. Where a
// penalty itself is the row (the МСО registers) vFine is joined as it is.
//
// `join` is "left join" or "inner join", `alias` names the source and `on`
// is the join condition ("c.NUMBER = v.BSOFINE"); with PenaltyDates::InPeriod
// only the penalties dated in the run's period count.
SqlLine penaltiesPerBlank(const std::string& join, const std::string& alias, const std::string& on,
                          PenaltyDates dates = PenaltyDates::Any);

// The same joined as v to the coupons c of a statement, on the coupon's
// blank number.
inline SqlLine couponPenalties(const std::string& join = "left join", PenaltyDates dates = PenaltyDates::Any) {
    return penaltiesPerBlank(join, "v", "c.NUMBER = v.BSOFINE", dates);
}

}  // namespace reports
