#pragma once
// A stored ticket recounted outside the sale window: the current coupon's
// totals by the rule of the sale window's recount (coupon_amounts.h) and the
// sale's money columns from its coupons (sale_totals.h). Used by the
// accounting view's "Сохранить".

#include "sale/coupon_amounts.h"

namespace db {
class Dataset;
class Transaction;
}  // namespace db

namespace sale {

// The money columns of the current row of `coupon` (a dataset over CUPON);
// a NULL column is nothing. Throws db::Error (Usage) naming a column the
// dataset lacks.
CouponMoney couponMoneyOf(const db::Dataset& coupon);

// Recounts the stored coupon current in `coupon` (a dataset over CUPON) and
// stores its ITOGO, ITOGP, VSEGO, VSEGOSPASS and COMMISION, VSEGO leaving out
// the commission the dataset shows before the recount; then stores the
// totals of its sale from its coupons. Both or neither, in a savepoint of
// `transaction`; nothing is committed. Throws db::Error.
void recountStoredTicket(db::Transaction& transaction, const db::Dataset& coupon);

}  // namespace sale
