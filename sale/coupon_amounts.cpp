/*
 * Recounts one coupon's totals, commission and VAT from its money columns, without writing to the
 * database itself. recountCoupon lays the amounts out as a named row, lets
 * mvschema::recountCouponTotals work on that row and reads the four totals back, while the
 * commission is computed apart. vatRuleFor turns a pay kind's name into the rule that couponVat
 * takes. No state is kept between calls.
 */
#include "sale/coupon_amounts.h"

#include "sale/money.h"
#include "schema/money_sums.h"

namespace sale {
namespace {

double v(const std::optional<double>& x) { return x.value_or(0.0); }

// An amount as the coupon shows it, in kopecks: a row stored with a fraction
// of a kopeck (long ago, or by another office) adds up as its columns read.
double k(const std::optional<double>& x) { return roundKopecks(v(x)); }

}  // namespace

double commissionFor(double fare, std::optional<double> persent) {
    return roundKopecks(fare * v(persent) * 0.01);
}

CouponTotals recountCoupon(const CouponMoney& m, std::optional<double> commissionShown,
                           std::optional<double> heldSaleFee) {
    mvschema::NamedRow coupon;
    auto add = [&coupon](const char* column, const std::optional<double>& amount) {
        coupon.emplace_back(column, amount ? db::Value(*amount) : db::Value());
    };
    for (const CouponMoneyColumn& c : kCouponMoneyColumns) add(c.column, m.*c.amount);
    add("COMMISION", commissionShown);
    mvschema::recountCouponTotals(coupon, heldSaleFee);
    auto total = [&coupon](std::string_view column) {
        return mvschema::valueIn(coupon, column).toDouble();
    };
    CouponTotals t;
    t.itogo = total("ITOGO");
    t.itogP = total("ITOGP");
    t.vsego = total("VSEGO");
    t.vsegoPass = total("VSEGOSPASS");
    // Each fare is rounded to kopecks before the two are added: 1000.00 and 500.00 at 5 percent
    // give 75.00.
    t.commission = commissionFor(k(m.price) + k(m.priceP), m.persent);
    return t;
}

VatRule vatRuleFor(const std::string& payKindName) {
    if (payKindName == "Наличными" || payKindName == "Наличные + п/п") return VatRule::HalfUp;
    if (payKindName == "Взаимозачет" || payKindName == "ВПД") return VatRule::RoundUp;
    return VatRule::Unchanged;
}

// A base of 1005.00 gives 50.25, so HalfUp returns 50 and RoundUp 51. An empty result is not a VAT
// of 0: it means there is no new figure.
std::optional<double> couponVat(const CouponMoney& m, VatRule rule) {
    const double base = v(m.ivu) + v(m.backPay) + v(m.bron) + v(m.fuel);
    const double x = base * 0.05;
    switch (rule) {
        case VatRule::HalfUp: return roundHalfUp(x);
        case VatRule::RoundUp: return roundUp(x);
        case VatRule::Unchanged: break;
    }
    return std::nullopt;
}

}  // namespace sale
