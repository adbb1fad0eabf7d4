#include "sale/coupon_amounts.h"

#include "sale/money.h"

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

CouponTotals recountCoupon(const CouponMoney& m, std::optional<double> commissionShown) {
    CouponTotals t;
    t.itogo = roundKopecks(k(m.price) + k(m.taxRu) + k(m.cks) + k(m.ags) + k(m.fuel));
    t.itogP = roundKopecks(k(m.priceP) + k(m.taxRuP) + k(m.cksP) + k(m.agsP) + k(m.fuelP));
    t.vsego = roundKopecks(t.itogo + t.itogP - k(commissionShown));
    // A NULL fee adds nothing: skipping it and counting it as 0 agree.
    const double fees = k(m.ivu) + k(m.backPay) + k(m.bron) + k(m.ivuP) + k(m.backPayP) + k(m.bronP) +
                        k(m.fine) + k(m.sborVpdP) + k(m.sborVpd);
    t.vsegoPass = roundKopecks(t.itogo + t.itogP + fees);
    t.commission = commissionFor(k(m.price) + k(m.priceP), m.persent);
    return t;
}

VatRule vatRuleFor(const std::string& payKindName) {
    if (payKindName == "Наличными" || payKindName == "Наличные + п/п") return VatRule::HalfUp;
    if (payKindName == "Взаимозачет" || payKindName == "ВПД") return VatRule::RoundUp;
    return VatRule::Unchanged;
}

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
