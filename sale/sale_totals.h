#pragma once
// A sale's money columns are the sums over its coupons. One rule for every
// writer that recounts a sale: the sale window's save and the accounting
// view's recount. The copier recounts nothing: a copy keeps its source's
// amounts, in kopecks as schema/money_sums.h says.

#include <optional>
#include <string>
#include <vector>

#include "platform/db/value.h"

namespace db {
class Dataset;
class Transaction;
}  // namespace db

namespace sale {

class StatementCache;

// One money column of a sale and the value its coupons give it.
struct SaleColumnValue {
    std::string column;  // a column of SELL
    db::Value value;     // a double in kopecks; a whole number for TAXNDS
};

// The money columns of sale `saleId` from its coupons as `transaction` sees
// them (schema/money_sums.h): each column the sum of the same coupon column,
// each coupon's amount taken in kopecks, so the sale adds up to its coupons
// as they show even where a coupon stored long ago carries a fraction; IVU,
// BACKPAY, BRON, FUEL and SBORVPD with their payment-order parts added. A
// NULL part counts nothing; a column no coupon fills (or a sale without
// coupons) is 0. TAXNDS, whole roubles in SELL, is their sum half up.
// `saleFee`, the sale's own service fee, stays its AGS where a coupon's
// total holds it: the fee is on the sale row alone. So it does, added to
// ITOGO, VSEGO and VSEGOSPASS, with `feeBeside`: the sale's totals held it
// beside its coupons' before the save (feeBesideCoupons). Throws db::Error.
std::vector<SaleColumnValue> saleTotalsFromCoupons(db::Transaction& transaction,
                                                   const db::Value& saleId,
                                                   std::optional<double> saleFee = std::nullopt,
                                                   bool feeBeside = false);
// The same read with the statement prepared once, in the cache's transaction.
std::vector<SaleColumnValue> saleTotalsFromCoupons(StatementCache& statements,
                                                   const db::Value& saleId,
                                                   std::optional<double> saleFee = std::nullopt,
                                                   bool feeBeside = false);

// Whether the sale's totals hold its own fee beside its coupons' totals
// (schema/money_sums.h, saleTotalsHoldFeeBeside): the current row of `sale`
// as it shows, its coupons as the cache's transaction sees them. Asked
// before a save writes a coupon, so that a coupon fee the save clears
// leaves no fee behind. Throws db::Error.
bool feeBesideCoupons(const db::Dataset& sale, StatementCache& statements);
// The same for stored sale `saleId`, its row as stored.
bool feeBesideCoupons(db::Transaction& transaction, const db::Value& saleId);

// The service fee (AGS) of stored sale `saleId`; nothing when NULL or no
// such sale. Throws db::Error.
std::optional<double> storedSaleFee(db::Transaction& transaction, const db::Value& saleId);

// Gives the current row of `sale` (a dataset over SELL, put in edit when it
// is browsing) the totals of its coupons, read in the dataset's own
// transaction, its own fee as the row shows it and, with `feeBeside`, kept
// beside its coupons' totals; the caller posts. Throws db::Error.
void setSaleTotals(db::Dataset& sale, bool feeBeside = false);
// The same read through `statements`, whose transaction must be the dataset's.
void setSaleTotals(db::Dataset& sale, StatementCache& statements, bool feeBeside = false);

// Writes the totals of its coupons into the stored row of sale `saleId`,
// with `feeBeside` as saleTotalsFromCoupons. Throws db::Error.
void storeSaleTotals(db::Transaction& transaction, const db::Value& saleId, bool feeBeside = false);

}  // namespace sale
