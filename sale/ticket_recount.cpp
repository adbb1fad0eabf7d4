/*
 * Reads the current coupon for a recount: its amounts from the fields as they now stand, and the
 * sale's fee from the old values, as they were before the edit.
 */
#include "sale/ticket_recount.h"

#include <optional>

#include "platform/db/dataset.h"
#include "sale/sale_totals.h"
#include "schema/money_sums.h"

namespace sale {
namespace {

std::optional<double> amountOf(const db::Dataset& coupon, const char* column) {
    const db::Field& field = coupon.fieldByName(column);
    if (field.isNull()) return std::nullopt;
    return field.asFloat();
}

}  // namespace

CouponMoney couponMoneyOf(const db::Dataset& coupon) {
    CouponMoney m;
    // c.amount is a pointer to a member of CouponMoney, so the table alone decides which column
    // fills which amount.
    for (const CouponMoneyColumn& c : kCouponMoneyColumns) m.*c.amount = amountOf(coupon, c.column);
    return m;
}

std::optional<double> feeHeldByCoupon(const db::Dataset& coupon, std::optional<double> saleFee) {
    if (typesOwnFee(coupon)) return std::nullopt;
    mvschema::NamedRow before;
    for (const CouponMoneyColumn& c : kCouponMoneyColumns)
        before.emplace_back(c.column, coupon.fieldByName(c.column).oldValue());
    before.emplace_back("ITOGO", coupon.fieldByName("ITOGO").oldValue());
    return mvschema::totalHoldsSaleFee(before, saleFee) ? saleFee : std::nullopt;
}

}  // namespace sale
