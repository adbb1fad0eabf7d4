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
// workbook) is derived only where it was their sum to less than a kopeck:
// then what tells it from the sum of the rounded parts is rounding alone.
// A sale made from a workbook keeps its service fee on the sale row alone
// (SELL.AGS) and its total with the fee in (the workbook's TOTAL, the
// coupon's ITOGO): such a total, their sum with the fee to less than a
// kopeck, is derived from the rounded parts and the rounded fee. So is a
// sale's total (ITOGO, VSEGO, VSEGOSPASS) that holds its own fee beside its
// coupons' totals, which do not; and a sale re-totalled from its coupons
// keeps such a fee beside them. An amount known only as stored here before
// (rounded once already) may be half a kopeck off what it was given as, and
// such amounts widen "less than a kopeck" by as many half kopecks. A total
// that was an amount of its own (a net less a commission since changed), a
// total with no part given (a sale whose coupons did not come) and one
// among amounts beyond what a double counts in kopecks are rounded on their
// own, so nothing a row says is lost.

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

// The column of SELL (and of CUPON) that holds a service fee.
inline constexpr std::string_view kSaleFeeColumn = "AGS";

// The service fee a SELL row holds (its AGS); nothing when NULL or missing.
std::optional<double> saleFeeOf(const NamedRow& sale);

// Whether the coupon's ITOGO holds `saleFee`, its sale's own fee, beside its
// parts: it is not its parts alone but their sum with the fee, to less than
// a kopeck. Never without a fee.
bool totalHoldsSaleFee(const NamedRow& coupon, std::optional<double> saleFee);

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

// Which rows are known only as stored here before, in whole kopecks already.
struct StoredBefore {
    bool sale = false;
    std::vector<bool> coupons;  // in the order of the coupons; a missing one was given
};

// Whether `sale`'s totals that may hold its own fee (ITOGO, VSEGO and
// VSEGOSPASS, see kSaleSums) hold it beside `coupons`' totals, which do
// not: each such total the sale gives is not its coupons' sum but their sum
// with the fee, to less than a kopeck. Never without a fee, nor where a
// coupon's total holds the fee (totalHoldsSaleFee).
bool saleTotalsHoldFeeBeside(const NamedRow& sale, const std::vector<NamedRow>& coupons);

// The money columns of a SELL row in whole kopecks beside its coupons as
// given (before couponInKopecks, with the sale's fee): each column of
// kSaleSums the sum of its rounded coupons as the rule above says, with the
// sale's own fee where its total holds it; TAXNDS, an integer column, is
// left alone.
void saleInKopecks(NamedRow& sale, const std::vector<NamedRow>& coupons,
                   const StoredBefore& storedBefore = {});

// The sale's sums over `coupons`, each coupon amount taken in kopecks: the
// value of each column of kSaleSums, kopecks as an amount (the doubles'
// sum rounded where an amount is beyond what kopecks are counted in),
// TAXNDS their sum in whole roubles half up. A sale without coupons gets 0
// in each. `saleFee`, the sale's own fee (saleFeeOf), stays its AGS where a
// coupon's total holds it (totalHoldsSaleFee): the fee is on the sale row
// alone. So it does with `feeBesideCoupons`, where the sale's totals held it
// beside its coupons' as the sale stood before (saleTotalsHoldFeeBeside):
// then its ITOGO, VSEGO and VSEGOSPASS are its coupons' sums and the fee.
std::vector<std::pair<std::string_view, db::Value>> saleSumsOf(
    const std::vector<NamedRow>& coupons, std::optional<double> saleFee = std::nullopt,
    bool feeBesideCoupons = false);

}  // namespace mvschema
