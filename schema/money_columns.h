#pragma once
// The columns of the sales and the cash desk that hold an amount of roubles,
// and how such an amount is written: in whole kopecks, by the program's one
// rounding (half away from zero). The reports add the stored amounts as
// they are, so an amount written with a fraction of a kopeck makes a total
// that its own rows, each shown in kopecks, do not add up to. A writer that
// repeats rows it did not compute (the copier, the exchange import) writes
// a sale's and a coupon's amounts through money_sums.h, which also derives
// their totals from the rounded parts, and any other such column through
// moneyInKopecks. The percentages (PERSENT), the
// fare in another currency (CURS) and the whole-rouble VAT of a sale
// (SELL.TAXNDS, an integer column) are no such amounts.

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/value/rounding.h"
#include "platform/value/value.h"

namespace mvschema {

// SELL and CUPON share these; SELL.COMMISIONP is stored, CUPON's computed.
inline constexpr std::string_view kSaleCouponMoney[] = {
    "COMMISION", "TAXRU", "CKS",    "AGS",    "IVU",   "BACKPAY",    "PRICE", "BRON",
    "FINE",      "ITOGO", "VSEGO",  "SBORVPD", "VSEGOSPASS", "PRICEP", "TAXRUP", "CKSP",
    "AGSP",      "ITOGP", "FUEL",   "AFES",   "IVUP",
};
inline constexpr std::string_view kCouponOnlyMoney[] = {"TAXNDS", "FUELP", "BACKPAYP", "SBORVPDP", "BRONP"};

// Whether `column` of `table` (both upper case) holds roubles and kopecks.
inline bool isMoneyColumn(std::string_view table, std::string_view column) {
    const auto among = [column](const auto& columns) {
        return std::find(std::begin(columns), std::end(columns), column) != std::end(columns);
    };
    if (table == "SELL") return among(kSaleCouponMoney) || column == "COMMISIONP";
    if (table == "CUPON") return among(kSaleCouponMoney) || among(kCouponOnlyMoney);
    if (table == "TAXES") return column == "TAXSUMMA";
    if (table == "INKASSA") return column == "SUMMA";
    return false;
}

// An amount in whole kopecks.
inline double inKopecks(double amount) {
    return rounding::toDecimals(amount, 2, rounding::Rule::HalfAwayFromZero);
}

// `value` of `column` of `table` as it is written: a money column's number
// in whole kopecks; NULL, any other column and any other kind as it is.
inline db::Value moneyInKopecks(std::string_view table, std::string_view column, const db::Value& value) {
    if (!isMoneyColumn(table, column)) return value;
    if (value.kind() != db::Value::Kind::Double) return value;
    return db::Value(inKopecks(value.toDouble()));
}

}  // namespace mvschema
