#pragma once
// A stored ticket recounted outside the sale window: the current coupon's
// totals by the rule of the sale window's recount (coupon_amounts.h) and the
// sale's money columns as the sums over its coupons, the rule of the sale
// window's save. Used by the accounting view's "Сохранить".

#include <optional>
#include <string>
#include <vector>

#include "platform/db/value.h"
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

// One money column of a sale and the value the sums over its coupons give it.
struct SaleColumnValue {
    std::string column;  // a column of SELL
    db::Value value;     // a double in kopecks; TAXNDS a whole number
};

// The sale's money columns from the coupons of sale `saleId` as the save
// sets them: each column the sum of the same coupon column, IVU, BACKPAY,
// BRON and FUEL with their payment-order parts added, SBORVPD both parts (a
// part no coupon has counts nothing), a column no coupon fills 0. Rounded to
// kopecks, TAXNDS to whole roubles half up. Reads in `transaction`. Throws
// db::Error.
std::vector<SaleColumnValue> saleTotalsFromCoupons(db::Transaction& transaction,
                                                   const db::Value& saleId);

}  // namespace sale
