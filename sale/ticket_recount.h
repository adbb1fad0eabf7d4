#pragma once
// What the sale window's recount (coupon_amounts.h) reads of the coupon
// being typed: its amounts, and the sale's own fee its ITOGO held.

#include <optional>

#include "sale/coupon_amounts.h"

namespace db {
class Dataset;
}  // namespace db

namespace sale {

// The money columns of the current row of `coupon` (a dataset over CUPON);
// a NULL column is nothing. Throws db::Error (Usage) naming a column the
// dataset lacks.
CouponMoney couponMoneyOf(const db::Dataset& coupon);

// The sale's own fee `saleFee` where the current coupon of `coupon` held it
// in its ITOGO when its edit began (schema/money_sums.h, totalHoldsSaleFee):
// a recount keeps it there. Nothing for a coupon being inserted, nor where
// the edit typed a fee on the coupon (typesOwnFee, sale_totals.h), which
// takes the place of the sale's own.
std::optional<double> feeHeldByCoupon(const db::Dataset& coupon, std::optional<double> saleFee);

}  // namespace sale
