/*
 * Decides where a sale's own service fee stands while the sale is being changed, and rewrites
 * coupon totals that would count it beside a newly typed fee. judge keeps a snapshot of the sale's
 * fee, its place and the coupons as committed; settle later compares it with the coupons that the
 * save's statements see, pairing them by CUPONID. settle must therefore run after judge and before
 * forget, and it leaves the snapshot unchanged.
 */
#include "sale/fee_judgement.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/db/database.h"
#include "sale/sale_totals.h"
#include "sale/statement_cache.h"

namespace sale {
namespace {

// A missing column yields a shared NULL value, static so that the returned reference outlives the
// call.
const db::Value& valueIn(const mvschema::NamedRow& row, std::string_view column) {
    static const db::Value none;
    for (const auto& [name, value] : row)
        if (name == column) return value;
    return none;
}

const db::Value& keyOf(const mvschema::NamedRow& coupon) { return valueIn(coupon, "CUPONID"); }

// The coupon's fee in kopecks, 0 for none.
mvschema::Kopecks feeOf(const mvschema::NamedRow& coupon) {
    return mvschema::kopecksOf(mvschema::saleFeeOf(coupon).value_or(0.0));
}

}  // namespace

void FeeJudgement::judge(db::Connection& connection, const db::Value& saleId) {
    // The old judgement goes first and the members are filled only after the commit, so a read
    // that throws leaves none held and holds returns false.
    forget();
    db::Transaction committed(connection, db::Isolation::ReadCommittedReadOnly);
    committed.start();
    mvschema::NamedRow sale = storedFeeRow(committed, saleId);
    std::vector<mvschema::NamedRow> coupons;
    {
        StatementCache reads(committed);
        coupons = saleCoupons(reads, saleId);
    }
    committed.commit();
    m_place = mvschema::feePlaceOf(sale, coupons);
    m_fee = mvschema::saleFeeOf(sale);
    m_coupons = std::move(coupons);
    m_saleId = saleId;
}

bool FeeJudgement::holds(const db::Value& saleId) const {
    return !m_saleId.isNull() && m_saleId == saleId;
}

void FeeJudgement::forget() {
    m_saleId = db::Value();
    m_place = mvschema::FeePlace::Coupons;
    m_fee.reset();
    m_coupons.clear();
}

FeeJudgement::Settled FeeJudgement::settle(StatementCache& statements) const {
    using mvschema::FeePlace;
    if (m_saleId.isNull())
        throw db::Error(db::Error::Category::Usage, "место сбора продажи не определено");
    const std::vector<mvschema::NamedRow> coupons = saleCoupons(statements, m_saleId);
    // A typed fee outweighs the judged place. The && skips releaseHeldFee unless the place was
    // CouponTotal, so no coupon is written in the other cases.
    if (feeTyped(coupons))
        return {FeePlace::Coupons,
                m_place == FeePlace::CouponTotal && releaseHeldFee(statements, coupons)};
    switch (m_place) {
        case FeePlace::CouponTotal:
            return {holderKept(coupons) ? m_place : FeePlace::BesideCoupons, false};
        case FeePlace::SaleRow:
            return {FeePlace::BesideCoupons, false};
        default:
            return {m_place, false};
    }
}

// Null means the coupon has no committed row, as one added since judge. The pointer goes into
// m_coupons and is good only until the next judge or forget.
const mvschema::NamedRow* FeeJudgement::committedCoupon(const mvschema::NamedRow& coupon) const {
    const auto found =
        std::find_if(m_coupons.begin(), m_coupons.end(),
                     [&](const mvschema::NamedRow& c) { return keyOf(c) == keyOf(coupon); });
    return found == m_coupons.end() ? nullptr : &*found;
}

// A fee of 300 changed to 500 counts as typed; 300 left alone or cleared to 0 does not. A coupon
// with no committed row counts when its fee is not 0.
bool FeeJudgement::feeTyped(const std::vector<mvschema::NamedRow>& coupons) const {
    return std::any_of(coupons.begin(), coupons.end(), [this](const mvschema::NamedRow& coupon) {
        const mvschema::NamedRow* before = committedCoupon(coupon);
        return feeOf(coupon) != 0 && (!before || feeOf(*before) != feeOf(coupon));
    });
}

// Whether a coupon whose ITOGO held the sale's fee is still the sale's.
bool FeeJudgement::holderKept(const std::vector<mvschema::NamedRow>& coupons) const {
    // The committed row is tested, not the present one, whose ITOGO may have been recounted since.
    return std::any_of(coupons.begin(), coupons.end(), [this](const mvschema::NamedRow& coupon) {
        const mvschema::NamedRow* before = committedCoupon(coupon);
        return before && mvschema::totalHoldsSaleFee(*before, m_fee);
    });
}

// Each coupon whose ITOGO held the sale's fee gets the totals of its parts;
// true when there was one.
bool FeeJudgement::releaseHeldFee(StatementCache& statements,
                                  const std::vector<mvschema::NamedRow>& coupons) const {
    static const std::string sql = [] {
        std::string set;
        for (std::string_view total : mvschema::kCouponTotalColumns)
            set += (set.empty() ? "" : ", ") + std::string(total) + " = :" + std::string(total);
        return "update CUPON set " + set + " where CUPONID = :CUPONID";
    }();
    db::Statement& update = statements.statement(sql);
    bool written = false;
    // Taken by value because the recount overwrites the totals in the row.
    for (mvschema::NamedRow coupon : coupons) {
        const mvschema::NamedRow* before = committedCoupon(coupon);
        if (!before || !mvschema::totalHoldsSaleFee(*before, m_fee)) continue;
        // No held fee is passed, unlike in recountCoupon, so the sale's own fee drops out of the
        // totals.
        mvschema::recountCouponTotals(coupon);
        for (std::string_view total : mvschema::kCouponTotalColumns)
            update.setParam(std::string(total), valueIn(coupon, total));
        update.setParam("CUPONID", keyOf(coupon));
        update.execute();
        written = true;
    }
    return written;
}

}  // namespace sale
