/*
 * Keeps a snapshot of a sale and its coupons and, once the coupons have changed, works out what
 * the sale's sums become. judge takes the snapshot and must come before settle, which reads the
 * coupons again and matches them to the snapshot by key. From the differences it decides where the
 * sale's fee now belongs, may rewrite coupon totals that held the fee, and returns the new sums to
 * the caller without storing them in the sale row. settle leaves the snapshot as it was, so a
 * later call measures from the same start.
 */
#include "sale/sale_judgement.h"

#include <algorithm>
#include <string_view>

#include "platform/db/database.h"
#include "sale/statement_cache.h"
#include "schema/coupon_totals.h"
#include "schema/money_sums.h"

namespace sale {
namespace {

const db::Value& keyOf(const mvschema::NamedRow& coupon) {
    return mvschema::valueIn(coupon, "CUPONID");
}

// The same stored amount, a NULL counting as none: a recount that writes 0
// where a peer's row held no amount moves nothing.
bool sameAmount(const db::Value& a, const db::Value& b) {
    // The comparison is exact, with no rounding to kopecks: 10 against 10.004 counts as a change.
    return (a.isNull() ? 0.0 : a.toDouble()) == (b.isNull() ? 0.0 : b.toDouble());
}

// The same coupon holding the same amount in each column.
bool sameAmountsIn(const mvschema::NamedRow& a, const mvschema::NamedRow& b) {
    // Columns are compared position by position, so both rows must list them in the same order.
    // The size test comes first because std::equal reads as many items of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && sameAmount(x.second, y.second);
           });
}

// The coupon's fee in kopecks, 0 for none.
mvschema::Kopecks feeOf(const mvschema::NamedRow& coupon) {
    return mvschema::kopecksOf(mvschema::saleFeeOf(coupon).value_or(0.0));
}

}  // namespace

void SaleJudgement::judge(const mvschema::NamedRow& sale, StatementCache& committed,
                          const db::Value& saleId) {
    // The old snapshot goes first and the new key is set last: if reading the coupons throws, no
    // sale counts as judged, since holds and settle go by the key.
    forget();
    std::vector<mvschema::NamedRow> coupons = saleCoupons(committed, saleId);
    m_place = mvschema::feePlaceOf(sale, coupons);
    m_fee = mvschema::saleFeeOf(sale);
    m_sumOfCoupons = mvschema::isSumOfCoupons(sale, coupons);
    m_sale = sale;
    m_coupons = std::move(coupons);
    m_saleId = saleId;
}

bool SaleJudgement::holds(const db::Value& saleId) const {
    // A NULL key marks an empty snapshot, so nothing is held then, not even for a NULL saleId.
    return !m_saleId.isNull() && m_saleId == saleId;
}

void SaleJudgement::forget() {
    m_saleId = db::Value();
    m_sale.clear();
    m_coupons.clear();
    m_place = mvschema::FeePlace::Coupons;
    m_fee.reset();
    m_sumOfCoupons = true;
}

std::optional<double> SaleJudgement::feeHeldBy(const db::Value& couponId) const {
    const mvschema::NamedRow* coupon = judgedCoupon(couponId);
    // No fee comes back for a coupon outside the snapshot or one whose judged total does not hold
    // the fee.
    return coupon && mvschema::totalHoldsSaleFee(*coupon, m_fee) ? m_fee : std::nullopt;
}

SaleJudgement::Settled SaleJudgement::settle(StatementCache& statements) const {
    if (m_saleId.isNull())
        throw db::Error(db::Error::Category::Usage, "продажа для записи изменения не определена");
    std::vector<mvschema::NamedRow> coupons = saleCoupons(statements, m_saleId);
    // With no amount moved the sums are absent, not an empty list, and the place stays as judged.
    if (movesNoAmount(coupons)) return {m_place, false, std::nullopt};
    const bool typed = feeTyped(coupons);
    // Must run before the sums are computed: it recounts the totals inside `coupons`, and the sums
    // are taken from those rows.
    const bool written =
        typed && m_place == mvschema::FeePlace::CouponTotal && releaseHeldFee(statements, coupons);
    const mvschema::FeePlace place = placeAfter(coupons, typed);
    std::vector<SaleColumnValue> sums;
    for (auto& [column, value] :
         mvschema::saleSumsAfterChange(m_sale, m_coupons, m_place, coupons, place))
        sums.push_back({std::string(column), value});
    return {place, written, std::move(sums)};
}

mvschema::FeePlace SaleJudgement::placeAfter(const std::vector<mvschema::NamedRow>& coupons,
                                             bool typed) const {
    using mvschema::FeePlace;
    // A fee typed into a coupon outranks the judged place. Otherwise the place changes in two
    // cases: the coupons whose total held the fee are all gone, or the fee stood in the sale row
    // while the sale was the sum of its coupons.
    if (typed) return FeePlace::Coupons;
    switch (m_place) {
        case FeePlace::CouponTotal:
            return holderKept(coupons) ? m_place : FeePlace::BesideCoupons;
        case FeePlace::SaleRow:
            return m_sumOfCoupons ? FeePlace::BesideCoupons : m_place;
        default:
            return m_place;
    }
}

const mvschema::NamedRow* SaleJudgement::judgedCoupon(const db::Value& couponId) const {
    const auto found =
        std::find_if(m_coupons.begin(), m_coupons.end(),
                     [&](const mvschema::NamedRow& c) { return keyOf(c) == couponId; });
    // Points into m_coupons, so it is valid only until the next judge or forget.
    return found == m_coupons.end() ? nullptr : &*found;
}

// Whether `coupons` are the judged coupons, each holding the same amount in
// every column the sale's sums take.
bool SaleJudgement::movesNoAmount(const std::vector<mvschema::NamedRow>& coupons) const {
    // Equal counts alone are not enough: one coupon deleted and another added keeps the count, but
    // the new key is not found in the snapshot.
    return coupons.size() == m_coupons.size() &&
           std::all_of(coupons.begin(), coupons.end(), [this](const mvschema::NamedRow& coupon) {
               const mvschema::NamedRow* before = judgedCoupon(keyOf(coupon));
               return before && sameAmountsIn(*before, coupon);
           });
}

bool SaleJudgement::feeTyped(const std::vector<mvschema::NamedRow>& coupons) const {
    return std::any_of(coupons.begin(), coupons.end(), [this](const mvschema::NamedRow& coupon) {
        const mvschema::NamedRow* before = judgedCoupon(keyOf(coupon));
        // A fee raised from 100 to 150 counts, as does a new coupon with 150; one cleared to 0
        // does not.
        return feeOf(coupon) != 0 && (!before || feeOf(*before) != feeOf(coupon));
    });
}

// Whether a coupon whose ITOGO held the sale's fee is still the sale's.
bool SaleJudgement::holderKept(const std::vector<mvschema::NamedRow>& coupons) const {
    return std::any_of(coupons.begin(), coupons.end(), [this](const mvschema::NamedRow& coupon) {
        const mvschema::NamedRow* before = judgedCoupon(keyOf(coupon));
        // The judged row is tested, not the present one, so a holder whose amounts were edited
        // still counts while its key remains.
        return before && mvschema::totalHoldsSaleFee(*before, m_fee);
    });
}

// Each coupon whose ITOGO held the sale's fee gets the totals of its parts,
// stored and in `coupons`; true when there was one.
bool SaleJudgement::releaseHeldFee(StatementCache& statements,
                                   std::vector<mvschema::NamedRow>& coupons) const {
    mvschema::CouponTotalsWriter totals(statements.transaction());
    bool written = false;
    for (mvschema::NamedRow& coupon : coupons) {
        const mvschema::NamedRow* before = judgedCoupon(keyOf(coupon));
        if (!before || !mvschema::totalHoldsSaleFee(*before, m_fee)) continue;
        mvschema::recountCouponTotals(coupon);
        totals.write(coupon);
        written = true;
    }
    return written;
}

}  // namespace sale
