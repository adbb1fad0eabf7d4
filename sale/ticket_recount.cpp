#include "sale/ticket_recount.h"

#include <optional>

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/savepoint.h"
#include "sale/sale_judgement.h"
#include "sale/sale_totals.h"
#include "sale/statement_cache.h"
#include "schema/coupon_totals.h"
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

void recountStoredTicket(StatementCache& statements, const db::Dataset& coupon) {
    db::Transaction& transaction = statements.transaction();
    const db::Field& shown = coupon.fieldByName("COMMISION");
    const db::Value saleId = coupon.fieldByName("SELLID").value();
    const db::Value couponId = coupon.fieldByName("CUPONID").value();
    // Judged once, from the rows before the write.
    SaleJudgement judgement;
    judgement.judge(storedSaleSums(statements, saleId), statements, saleId);
    const CouponTotals t = recountCoupon(
        couponMoneyOf(coupon), shown.isNull() ? std::nullopt : std::optional(shown.asFloat()),
        judgement.feeHeldBy(couponId));
    db::Savepoint step(transaction);
    mvschema::CouponTotalsWriter(transaction, true)
        .write({{"CUPONID", couponId},
                {"ITOGO", db::Value(t.itogo)},
                {"ITOGP", db::Value(t.itogP)},
                {"VSEGO", db::Value(t.vsego)},
                {"VSEGOSPASS", db::Value(t.vsegoPass)},
                {"COMMISION", db::Value(t.commission)}});
    const SaleJudgement::Settled settled = judgement.settle(statements);
    if (settled.sums) storeSaleSums(statements, saleId, *settled.sums);
    step.release();
}

}  // namespace sale
