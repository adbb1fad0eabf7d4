#pragma once
// A stored ticket recounted outside the sale window: the current coupon's
// totals by the rule of the sale window's recount (coupon_amounts.h), and
// its sale settled as a change of a stored sale is (sale_judgement.h). Used
// by the accounting view's "Сохранить".

#include <optional>

#include "sale/coupon_amounts.h"

namespace db {
class Dataset;
}  // namespace db

namespace sale {

class StatementCache;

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

// Recounts the stored coupon current in `coupon` (a dataset over CUPON) and
// stores its ITOGO, ITOGP, VSEGO, VSEGOSPASS and COMMISION, VSEGO leaving out
// the commission the dataset shows before the recount and ITOGO keeping its
// sale's own fee where it held it; then settles its sale as judged from the
// sale and its coupons before the write (SaleJudgement): a recount that
// moves no amount of the coupon leaves the sale's sums as stored. Both or
// neither, in a savepoint of the cache's transaction, which holds no work
// when called; nothing is committed. Throws db::Error.
void recountStoredTicket(StatementCache& statements, const db::Dataset& coupon);

}  // namespace sale
