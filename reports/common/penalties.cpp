/*
 * Builds the SQL text that joins vFine to sales and coupons; no statement is run here. A coupon
 * join starts in blankPenalties, which puts the condition from carriesPenalties into the ON clause
 * and passes it to penaltiesPerBlank, where it closes a grouped sub-select. penaltyRows uses the
 * same condition over ungrouped rows. The coupon joins write the alias c themselves, so the
 * calling statement must name its coupons c.
 */
#include "reports/common/penalties.h"

namespace reports {

std::string isFirstCoupon(const std::string& couponNumber, const std::string& saleId) {
    // The minimum is taken over CUPON itself, so coupons the outer statement filters out still
    // count: if coupon 1 of 1 and 2 is filtered out, coupon 2 does not become the first.
    return couponNumber + " = (select min(k.CUPONNUMBER) from CUPON k where k.SELLID = " + saleId + ")";
}

SqlLine penaltiesPerBlank(const std::string& join, const std::string& alias, const std::string& on,
                          PenaltyDates dates) {
    const std::string summed = join +
                               " (select BSOFINE, sum(FINE) FINE, sum(COMMISION) COMMISION, max(PERSENT) PERSENT, "
                               "sum(TAXRUFINE) TAXRUFINE from vFine ";
    const std::string joined = "group by BSOFINE) " + alias + " on (" + on + ")";
    if (dates == PenaltyDates::Any) return SqlLine(summed + joined);
    // The dates limit the rows before grouping, so penalties outside the period stay out of the
    // sums.
    return SqlLine(summed + "where SellDate >= ", bound(param::kPeriodBegin), " and SellDate < ",
                   bound(param::kPeriodDayAfter), " " + joined);
}

std::string carriesPenalties(const std::string& coupon, PenaltyCoupon carrier) {
    if (carrier == PenaltyCoupon::Second) return coupon + ".CUPONNUMBER = 2";
    return isFirstCouponOf(coupon);
}

SqlLine blankPenalties(const std::string& join, const std::string& alias, const std::string& blank,
                       PenaltyDates dates, const std::string& also, PenaltyCoupon carrier) {
    // Kept in the ON clause: under a left join the other coupons keep their rows, which a WHERE
    // would drop.
    std::string on = blank + " = " + alias + ".BSOFINE and " + carriesPenalties("c", carrier);
    if (!also.empty()) on += " and " + also;
    return penaltiesPerBlank(join, alias, on, dates);
}

SqlLine penaltyRows(const std::string& join, const std::string& alias) {
    return SqlLine(join + " vFine " + alias + " on (c.NUMBER = " + alias + ".BSOFINE and " + carriesPenalties("c") +
                   ")");
}

SqlLine firstPenaltySale() {
    // The "+ 0"s keep out the operation's index, which would be read over
    // every penalty of the database for each coupon, and the key's, read up
    // to the penalty's key.
    return SqlLine(
        "left join SELL f on f.IDBSOFINE = c.NUMBER and f.IDOPERATIONTYPE + 0 = 4 and f.IDSELL <> c.IDSELL "
        "and not exists (select 1 from SELL e where e.IDBSOFINE = c.NUMBER and e.IDOPERATIONTYPE + 0 = 4 "
        "and e.IDSELL <> c.IDSELL and e.IDSELL + 0 < f.IDSELL)");
}

}  // namespace reports
