#pragma once
// The arithmetic behind a coupon's totals, commission and VAT, apart from
// the window that reads and writes the coupon's fields. Amounts are roubles
// in double; every result is rounded to kopecks (VAT to whole roubles).

#include <optional>
#include <string>

namespace sale {

// A coupon's money columns as read; an empty value is a NULL column.
struct CouponMoney {
    std::optional<double> price, taxRu, cks, ags, fuel;       // cash part
    std::optional<double> priceP, taxRuP, cksP, agsP, fuelP;  // payment-order part
    std::optional<double> ivu, backPay, bron, ivuP, backPayP, bronP, fine;
    std::optional<double> sborVpd, sborVpdP;
    std::optional<double> persent;  // commission percent
};

// The CUPON column each amount of CouponMoney is.
struct CouponMoneyColumn {
    const char* column;
    std::optional<double> CouponMoney::*amount;
};
inline constexpr CouponMoneyColumn kCouponMoneyColumns[] = {
    {"PRICE", &CouponMoney::price},       {"TAXRU", &CouponMoney::taxRu},
    {"CKS", &CouponMoney::cks},           {"AGS", &CouponMoney::ags},
    {"FUEL", &CouponMoney::fuel},         {"PRICEP", &CouponMoney::priceP},
    {"TAXRUP", &CouponMoney::taxRuP},     {"CKSP", &CouponMoney::cksP},
    {"AGSP", &CouponMoney::agsP},         {"FUELP", &CouponMoney::fuelP},
    {"IVU", &CouponMoney::ivu},           {"BACKPAY", &CouponMoney::backPay},
    {"BRON", &CouponMoney::bron},         {"IVUP", &CouponMoney::ivuP},
    {"BACKPAYP", &CouponMoney::backPayP}, {"BRONP", &CouponMoney::bronP},
    {"FINE", &CouponMoney::fine},         {"SBORVPD", &CouponMoney::sborVpd},
    {"SBORVPDP", &CouponMoney::sborVpdP}, {"PERSENT", &CouponMoney::persent},
};

// What a recount writes into the coupon.
struct CouponTotals {
    double itogo = 0;       // ITOGO: fare, tax and fees, cash part
    double itogP = 0;       // ITOGP: the same, payment-order part
    double vsego = 0;       // VSEGO: both parts less the commission shown
    double vsegoPass = 0;   // VSEGOSPASS: what the passenger pays
    double commission = 0;  // COMMISION: the percent of both fares
};

// The totals of one coupon, made of the parts schema/money_sums.h lists.
// `commissionShown` is the commission the window shows before this recount
// (nothing when its edit is empty): VSEGO subtracts it, while COMMISION is
// computed afresh from the percent. Every amount is taken in whole kopecks,
// so each total is the sum of its parts as they show (ITOGO the fare and
// taxes, VSEGO both totals less the commission shown), whatever fraction a
// stored part carries. `heldSaleFee` is the sale's own fee where the
// coupon's ITOGO held it beside its parts (feeHeldByCoupon, ticket_recount.h):
// it stays in ITOGO and the totals over it.
CouponTotals recountCoupon(const CouponMoney& money, std::optional<double> commissionShown,
                           std::optional<double> heldSaleFee = std::nullopt);

// The commission on a fare at a percent (nothing counts as 0), in kopecks.
double commissionFor(double fare, std::optional<double> persent);

// How VAT is worked out for a pay kind, chosen by the pay kind's name as
// shown (exact, case-sensitive): "Наличными" and "Наличные + п/п" round
// half up, "Взаимозачет" and "ВПД" round up; any other leaves VAT alone.
enum class VatRule { Unchanged, HalfUp, RoundUp };
VatRule vatRuleFor(const std::string& payKindName);

// 5% of IVU + BACKPAY + BRON + FUEL in whole roubles by `rule`; nothing for
// VatRule::Unchanged.
std::optional<double> couponVat(const CouponMoney& money, VatRule rule);

}  // namespace sale
