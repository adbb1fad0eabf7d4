#include "sale/ticket_recount.h"

#include <optional>

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/savepoint.h"
#include "sale/sale_totals.h"
#include "schema/money_sums.h"

namespace sale {
namespace {

std::optional<double> amountOf(const db::Dataset& coupon, const char* column) {
    const db::Field& field = coupon.fieldByName(column);
    if (field.isNull()) return std::nullopt;
    return field.asFloat();
}

}  // namespace

CouponMoney couponMoneyOf(const db::Dataset& coupon) {
    CouponMoney m;
    for (const CouponMoneyColumn& c : kCouponMoneyColumns) m.*c.amount = amountOf(coupon, c.column);
    return m;
}

std::optional<double> feeHeldByCoupon(const db::Dataset& coupon, std::optional<double> saleFee) {
    if (typesOwnFee(coupon)) return std::nullopt;
    mvschema::NamedRow before;
    for (const CouponMoneyColumn& c : kCouponMoneyColumns)
        before.emplace_back(c.column, coupon.fieldByName(c.column).oldValue());
    before.emplace_back("ITOGO", coupon.fieldByName("ITOGO").oldValue());
    return mvschema::totalHoldsSaleFee(before, saleFee) ? saleFee : std::nullopt;
}

void recountStoredTicket(db::Transaction& transaction, const db::Dataset& coupon) {
    const db::Field& shown = coupon.fieldByName("COMMISION");
    const db::Value saleId = coupon.fieldByName("SELLID").value();
    // Where the fee stands is judged once, from the rows before the write.
    const mvschema::FeePlace place = feePlaceBeforeSave(transaction, saleId, coupon);
    const CouponTotals t = recountCoupon(
        couponMoneyOf(coupon), shown.isNull() ? std::nullopt : std::optional(shown.asFloat()),
        feeHeldByCoupon(coupon, storedSaleFee(transaction, saleId)));
    db::Savepoint step(transaction);
    db::Statement update(transaction,
                         "update CUPON set ITOGO = :ITOGO, ITOGP = :ITOGP, VSEGO = :VSEGO, "
                         "VSEGOSPASS = :VSEGOSPASS, COMMISION = :COMMISION where CUPONID = :CUPONID");
    update.setParam("ITOGO", t.itogo);
    update.setParam("ITOGP", t.itogP);
    update.setParam("VSEGO", t.vsego);
    update.setParam("VSEGOSPASS", t.vsegoPass);
    update.setParam("COMMISION", t.commission);
    update.setParam("CUPONID", coupon.fieldByName("CUPONID").value());
    update.execute();
    storeSaleTotals(transaction, saleId, place);
    step.release();
}

}  // namespace sale
