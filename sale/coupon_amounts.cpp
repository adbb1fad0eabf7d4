#include "sale/coupon_amounts.h"

#include "sale/money.h"

namespace sale {
namespace {

double v(const std::optional<double>& x) { return x.value_or(0.0); }

}  // namespace

double commissionFor(double fare, std::optional<double> persent) {
    return roundKopecks(fare * v(persent) * 0.01);
}

CouponTotals recountCoupon(const CouponMoney& m, std::optional<double> commissionShown) {
    CouponTotals t;
    const double cash = v(m.price) + v(m.taxRu) + v(m.cks) + v(m.ags) + v(m.fuel);
    const double order = v(m.priceP) + v(m.taxRuP) + v(m.cksP) + v(m.agsP) + v(m.fuelP);
    t.itogo = roundKopecks(cash);
    t.itogP = roundKopecks(order);
    t.vsego = roundKopecks(cash + order - v(commissionShown));
    // A NULL fee adds nothing: skipping it and counting it as 0 agree.
    const double fees = v(m.ivu) + v(m.backPay) + v(m.bron) + v(m.ivuP) + v(m.backPayP) +
                        v(m.bronP) + v(m.fine) + v(m.sborVpdP) + v(m.sborVpd);
    t.vsegoPass = roundKopecks(cash + order + fees);
    t.commission = commissionFor(v(m.price) + v(m.priceP), m.persent);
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
