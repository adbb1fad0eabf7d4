#pragma once
// A sale's money columns are the sums over its coupons. One rule for every
// writer that recounts a sale: the sale window's save (a change of a stored
// sale through sale_judgement.h). The copier recounts nothing: a copy keeps
// its source's amounts, in kopecks as schema/money_sums.h says.

#include <optional>
#include <string>
#include <vector>

#include "platform/db/value.h"
#include "schema/money_sums.h"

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
// `saleFee` is the sale's own AGS and `place` where it stood before the save
// (feePlaceBeforeSave): a fee of the sale's own stays its AGS, and is added
// to ITOGO, VSEGO and VSEGOSPASS where it stood beside its coupons' totals.
// Throws db::Error.
std::vector<SaleColumnValue> saleTotalsFromCoupons(
    db::Transaction& transaction, const db::Value& saleId, std::optional<double> saleFee = std::nullopt,
    mvschema::FeePlace place = mvschema::FeePlace::Coupons);
// The same read with the statement prepared once, in the cache's transaction.
std::vector<SaleColumnValue> saleTotalsFromCoupons(
    StatementCache& statements, const db::Value& saleId, std::optional<double> saleFee = std::nullopt,
    mvschema::FeePlace place = mvschema::FeePlace::Coupons);

// Whether the edit of `coupon` (a dataset over CUPON) typed a fee on it: its
// AGS is not what it was when the edit began, and not 0. Such a fee takes
// the place of the sale's own.
bool typesOwnFee(const db::Dataset& coupon);

// Where the fee of a new sale stands before its save writes its coupon
// `coupon` (schema/money_sums.h, feePlaceOf): judged once for the save,
// from the current row of `sale` as it shows and its coupons as the cache's
// transaction sees them, before the coupon's edit is posted; a fee the edit
// types on the coupon (typesOwnFee) puts it among the coupons' fees. A
// change of a stored sale is judged as it began (sale_judgement.h). Throws
// db::Error.
mvschema::FeePlace feePlaceBeforeSave(const db::Dataset& sale, const db::Dataset& coupon,
                                      StatementCache& statements);

// The coupons of sale `saleId` as the cache's transaction sees them: each
// its CUPONID and the columns the sale's sums take. Throws db::Error.
std::vector<mvschema::NamedRow> saleCoupons(StatementCache& statements, const db::Value& saleId);

// The money columns of stored sale `saleId` (kSaleSums) as the cache's
// transaction sees them; empty when there is no such sale. Throws
// db::Error.
mvschema::NamedRow storedSaleSums(StatementCache& statements, const db::Value& saleId);

// The money columns (kSaleSums) of the current row of `sale` (a dataset
// over SELL) as they were when its edit began: as stored, when the edit
// read the row again.
mvschema::NamedRow saleSumsAsEditBegan(const db::Dataset& sale);

// Writes `sums` into the stored row of sale `saleId`, through a statement
// the cache keeps. Throws db::Error.
void storeSaleSums(StatementCache& statements, const db::Value& saleId,
                   const std::vector<SaleColumnValue>& sums);

// Gives the current row of `sale` (a dataset over SELL, put in edit when it
// is browsing) the values of `sums`; the caller posts.
void putSaleSums(db::Dataset& sale, const std::vector<SaleColumnValue>& sums);

// Gives the current row of `sale` (a dataset over SELL, put in edit when it
// is browsing) the totals of its coupons, read in the dataset's own
// transaction, its own fee as the row shows it standing in `place` (without
// one, where the sale and its coupons as they stand now put it); the caller
// posts. Throws db::Error.
void setSaleTotals(db::Dataset& sale, std::optional<mvschema::FeePlace> place = std::nullopt);
// The same read through `statements`, whose transaction must be the dataset's.
void setSaleTotals(db::Dataset& sale, StatementCache& statements,
                   std::optional<mvschema::FeePlace> place = std::nullopt);

// Writes the totals of its coupons into the stored row of sale `saleId`,
// its fee in `place` as setSaleTotals says. Throws db::Error.
void storeSaleTotals(db::Transaction& transaction, const db::Value& saleId,
                     std::optional<mvschema::FeePlace> place = std::nullopt);

}  // namespace sale
