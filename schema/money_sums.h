#pragma once
// Which money columns of a sale and its coupons are totals of others, and
// how a writer puts such a row in whole kopecks so that it still adds up.
//
// Rounding each column on its own breaks the sums: a fare of 1234.565 and
// taxes of 100.005 make 1234.57 + 100.01 against a total of 1334.57, and two
// coupons of 1000.005 make 2000.02 against a sale of 2000.01. So every
// writer rounds the parts and derives each total from the rounded parts, in
// whole kopecks held as integers (no 9876.540000000001 from adding doubles):
//   coupon ITOGO      = PRICE + TAXRU + CKS + AGS + FUEL
//   coupon ITOGP      = PRICEP + TAXRUP + CKSP + AGSP + FUELP
//   coupon VSEGO      = ITOGO + ITOGP - COMMISION
//   coupon VSEGOSPASS = ITOGO + ITOGP + the fees (IVU, BACKPAY, BRON with
//                       their payment-order parts, FINE, SBORVPD, SBORVPDP)
//   sale column       = the sum of that column over its coupons (IVU,
//                       BACKPAY, BRON, FUEL and SBORVPD with their
//                       payment-order parts; see kSaleSums)
// A total given with its parts (a peer's row, a row stored long ago, a
// workbook) is derived only where it was their sum: so in whole kopecks as
// written, or to less than a kopeck as given (what tells it from the sum of
// the rounded parts is then rounding alone). Any other total is an amount
// of its own and is rounded on its own, so nothing a row says is lost; so
// is a total with no part given and one among amounts beyond what a double
// counts in kopecks.
//
// A sale's own service fee (SELL.AGS where its coupons' fees are not it)
// stands in one place, judged once for the sale (FeePlace): in a coupon's
// ITOGO beside the coupon's parts (a sale made from a workbook), in the
// sale's ITOGO, VSEGO and VSEGOSPASS beside its coupons' totals (a peer's
// files), or on the sale row alone. A total holding it is derived from the
// rounded parts and the rounded fee.
//
// A sale is its coupons' sums in every column or in none: one decision for
// the sale. A peer's sale whose coupons are still coming keeps its own
// amounts until they have come. The decision takes every row as given,
// whatever day it came: rows stored before are handed to it with the
// amounts they were given as (the exchange import keeps those beside its
// rows), so a sale whose coupons come over several days is stored as if
// all had come in one day.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/value/value.h"

namespace mvschema {

// An amount in whole kopecks.
using Kopecks = std::int64_t;

// `amount` in whole kopecks, half away from zero (rounding.h). Throws
// std::range_error for an amount that is no number or whose kopecks a
// double cannot count exactly (beyond 2^53 kopecks).
Kopecks kopecksOf(double amount);
// The amount as it is written: kopecks / 100, the double "9876.54" reads as.
double amountOf(Kopecks kopecks);

// The total written beside `parts` (each rounded to kopecks): the sum of the
// rounded parts when `total` is the sum of `parts` to the kopeck, the sum of
// the rounded parts and the rounded `fee` when it is their sum with the fee,
// otherwise `total` rounded on its own. Throws as kopecksOf for any of them.
Kopecks totalOfParts(double total, std::initializer_list<double> parts, double fee = 0);

// One row's columns by name, in any order; a NULL or missing column is no
// amount.
using NamedRow = std::vector<std::pair<std::string, db::Value>>;

// Where `row` holds `column`; nullptr when it has no such column.
const db::Value* columnIn(const NamedRow& row, std::string_view column);
db::Value* columnIn(NamedRow& row, std::string_view column);
// The value of `column` in `row`; NULL when the row has no such column.
const db::Value& valueIn(const NamedRow& row, std::string_view column);
// The amount `column` holds; nothing for NULL, a missing column or a value
// that is no number.
std::optional<double> amountIn(const NamedRow& row, std::string_view column);

// A column of SELL and the coupon columns summed into it.
struct SaleSum {
    std::string_view column;
    std::string_view couponColumn;
    std::string_view paymentOrderColumn;  // added to it; empty when none
    bool wholeRoubles;                    // TAXNDS: whole roubles in SELL
    bool mayHoldSaleFee;                  // the sale's own fee may be in it beside its coupons'
};
inline constexpr SaleSum kSaleSums[] = {
    {"PRICE", "PRICE", "", false, false},
    {"TAXRU", "TAXRU", "", false, false},
    {"COMMISION", "COMMISION", "", false, false},
    {"COMMISIONP", "COMMISIONP", "", false, false},
    {"CKS", "CKS", "", false, false},
    {"AGS", "AGS", "", false, false},
    {"IVU", "IVU", "IVUP", false, false},
    {"BACKPAY", "BACKPAY", "BACKPAYP", false, false},
    {"TAXNDS", "TAXNDS", "", true, false},
    {"BRON", "BRON", "BRONP", false, false},
    {"FINE", "FINE", "", false, false},
    {"ITOGO", "ITOGO", "", false, true},
    {"VSEGO", "VSEGO", "", false, true},
    {"SBORVPD", "SBORVPD", "SBORVPDP", false, false},
    {"PRICEP", "PRICEP", "", false, false},
    {"TAXRUP", "TAXRUP", "", false, false},
    {"CKSP", "CKSP", "", false, false},
    {"AGSP", "AGSP", "", false, false},
    {"ITOGP", "ITOGP", "", false, false},
    {"VSEGOSPASS", "VSEGOSPASS", "", false, true},
    {"FUEL", "FUEL", "FUELP", false, false},
};

// The totals of a coupon, each derived from its parts as listed above.
inline constexpr std::string_view kCouponTotalColumns[] = {"ITOGO", "ITOGP", "VSEGO", "VSEGOSPASS"};

// The column of SELL (and of CUPON) that holds a service fee.
inline constexpr std::string_view kSaleFeeColumn = "AGS";

// The service fee a SELL row holds (its AGS); nothing when NULL or missing.
std::optional<double> saleFeeOf(const NamedRow& sale);

// Where a sale's service fee (its AGS) is counted.
enum class FeePlace {
    Coupons,        // it is its coupons' fees, or there is none
    CouponTotal,    // its own, held in a coupon's ITOGO beside that coupon's parts
    BesideCoupons,  // its own, in the sale's ITOGO, VSEGO, VSEGOSPASS beside its coupons' totals
    SaleRow,        // its own, on the sale row alone, in no total
};

// Whether the coupon's ITOGO holds `saleFee`, its sale's own fee, beside its
// parts: it is not its parts alone but their sum with the fee. Never
// without a fee.
bool totalHoldsSaleFee(const NamedRow& coupon, std::optional<double> saleFee);

// Where the fee of `sale` stands, judged from the sale and its coupons as
// given: its coupons' where their fees add up to it, else held in a
// coupon's total (totalHoldsSaleFee), else beside its coupons' totals where
// each of the sale's ITOGO, VSEGO and VSEGOSPASS it gives is their sum and
// the fee, else on the sale row alone.
FeePlace feePlaceOf(const NamedRow& sale, const std::vector<NamedRow>& coupons);

// The money columns of a CUPON row in whole kopecks, its totals derived from
// its rounded parts as the rule above says; `saleFee` is its sale's
// saleFeeOf(), which its ITOGO may hold beside its parts.
void couponInKopecks(NamedRow& coupon, std::optional<double> saleFee = std::nullopt);

// A recount of a coupon as its parts show: ITOGO, ITOGP, VSEGO and
// VSEGOSPASS (added to the row when missing) each the sum of its parts,
// every part taken in kopecks and a NULL or missing one as nothing, whatever
// the row held for the totals; VSEGO takes away the COMMISION the row holds.
// `heldSaleFee`, the sale's own fee where the coupon's ITOGO held it before
// (totalHoldsSaleFee), stays in ITOGO and in the totals over it.
void recountCouponTotals(NamedRow& coupon, std::optional<double> heldSaleFee = std::nullopt);

// The money columns of a SELL row in whole kopecks beside its coupons as
// given (before couponInKopecks). One decision for the sale: where its
// coupons give a column it gives and each such column is their sum (its fee
// where feePlaceOf puts it), each of them is the sum of its rounded coupons,
// with the rounded fee where the fee is beside them; otherwise, as for a
// sale whose coupons are still coming, every column is rounded on its own.
// A fee of the sale's own stays its AGS, rounded on its own; TAXNDS, an
// integer column, is left alone.
void saleInKopecks(NamedRow& sale, const std::vector<NamedRow>& coupons);

// The sale's sums over `coupons`, each coupon amount taken in kopecks: the
// value of each column of kSaleSums, kopecks as an amount (the doubles'
// sum rounded where an amount is beyond what kopecks are counted in),
// TAXNDS their sum in whole roubles half up. A sale without coupons gets 0
// in each. `saleFee` is the sale's AGS and `place` where it stands, judged
// before the coupons were written: a fee of the sale's own stays its AGS,
// and where it is beside its coupons it is added to ITOGO, VSEGO and
// VSEGOSPASS.
std::vector<std::pair<std::string_view, db::Value>> saleSumsOf(
    const std::vector<NamedRow>& coupons, std::optional<double> saleFee = std::nullopt,
    FeePlace place = FeePlace::Coupons);

// Whether the money columns of `sale` are the sums of `coupons`, its fee
// where feePlaceOf puts it: the one decision saleInKopecks takes. Not so for
// a sale that keeps amounts of its own (a peer's sale whose coupons are
// still coming, one with amounts and none of its coupons come yet, or one
// whose totals are not quite its coupons').
bool isSumOfCoupons(const NamedRow& sale, const std::vector<NamedRow>& coupons);

// The money columns of stored sale `sale` (as stored) once a change has left
// its coupons `after`, from `before` (as stored when the change began); its
// fee stood in `placeBefore` and stands in `placeAfter`. A sale that was its
// coupons' sums (isSumOfCoupons over `before`) is their sums again
// (saleSumsOf over `after`). A sale keeping amounts of its own keeps them,
// each moved by what the change moved its coupons' sums by: a column the
// change did not move keeps its stored value as it is. TAXNDS moves in
// whole roubles.
std::vector<std::pair<std::string_view, db::Value>> saleSumsAfterChange(
    const NamedRow& sale, const std::vector<NamedRow>& before, FeePlace placeBefore,
    const std::vector<NamedRow>& after, FeePlace placeAfter);

}  // namespace mvschema
