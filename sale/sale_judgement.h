#pragma once
// A change of a stored sale judged once, from the sale and its coupons as
// they stood when the change began, never from what has been posted since:
// whether the sale is its coupons' sums or keeps amounts of its own, and
// where its own service fee stands. A coupon the coupon navigator has
// already posted leaves the sale's stored totals neither its coupons' sums
// nor those and the fee, which would put the fee on the sale row alone and
// out of every total. The sale window's save of a change settles the sale
// by it.

#include <optional>
#include <vector>

#include "platform/db/value.h"
#include "sale/sale_totals.h"
#include "schema/money_sums.h"

namespace sale {

class StatementCache;

class SaleJudgement {
  public:
    // Judges stored sale `saleId` from `sale`, its money columns (kSaleSums)
    // as stored, and its CUPON rows as the transaction of `committed` sees
    // them, through a statement prepared once there; that transaction must
    // hold no work of the change (it then sees the rows as committed). Any
    // judgement held before is replaced. Throws db::Error.
    void judge(const mvschema::NamedRow& sale, StatementCache& committed, const db::Value& saleId);
    // Whether a judgement of sale `saleId` is held.
    bool holds(const db::Value& saleId) const;
    // The change is saved or dropped: the next one is judged afresh.
    void forget();

    // The sale's own fee where coupon `couponId` held it in its ITOGO beside
    // its parts as judged (mvschema::totalHoldsSaleFee): a recount of the
    // coupon keeps it there. Nothing for another coupon.
    std::optional<double> feeHeldBy(const db::Value& couponId) const;

    struct Settled {
        mvschema::FeePlace place;  // where the fee stands once the change is written
        bool couponsWritten;       // settling wrote a coupon again
        // The sale's money columns to store; nothing where the change moved
        // no amount of its coupons: the sale keeps every sum as stored.
        std::optional<std::vector<SaleColumnValue>> sums;
    };
    // Settles the sale for the save of the change, its coupons as
    // `statements` sees them with the change written:
    //  - a change that moved no amount of any coupon (nothing typed, a move
    //    through the coupons) changes nothing: the sale keeps its sums, its
    //    fee where it stood;
    //  - a fee typed on any coupon (an AGS other than judged, and not 0)
    //    takes the place of the sale's own: the sale's AGS is its coupons'
    //    fees, and a coupon whose ITOGO held the sale's own fee is written
    //    again without it, so no total counts both;
    //  - a fee held in a coupon's ITOGO whose coupon is deleted stays the
    //    sale's, in its totals beside its coupons: the office still took it;
    //  - a fee on the sale row alone of a sale that is its coupons' sums
    //    joins its totals beside its coupons: every report counts the sale's
    //    AGS, so a total without it would count the sale otherwise than they
    //    do. A sale keeping amounts of its own keeps it where it is: while
    //    its totals are not its coupons', they cannot tell whether they
    //    hold it;
    //  - otherwise it stays where it stood.
    // The sums are then mvschema::saleSumsAfterChange: a sale that was its
    // coupons' sums is their sums again, one keeping amounts of its own
    // moves by what its coupons moved. Requires a judgement of the sale
    // (holds). Throws db::Error.
    Settled settle(StatementCache& statements) const;

  private:
    mvschema::FeePlace placeAfter(const std::vector<mvschema::NamedRow>& coupons,
                                  bool feeTyped) const;
    bool movesNoAmount(const std::vector<mvschema::NamedRow>& coupons) const;
    bool feeTyped(const std::vector<mvschema::NamedRow>& coupons) const;
    bool holderKept(const std::vector<mvschema::NamedRow>& coupons) const;
    bool releaseHeldFee(StatementCache& statements, std::vector<mvschema::NamedRow>& coupons) const;
    const mvschema::NamedRow* judgedCoupon(const db::Value& couponId) const;

    db::Value m_saleId;
    mvschema::NamedRow m_sale;                  // its money columns as judged
    std::vector<mvschema::NamedRow> m_coupons;  // as judged
    mvschema::FeePlace m_place = mvschema::FeePlace::Coupons;
    std::optional<double> m_fee;  // the sale's AGS
    bool m_sumOfCoupons = true;
};

}  // namespace sale
