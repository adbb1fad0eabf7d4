#pragma once
// Where the own service fee of a stored sale stands, judged once for a
// change of the sale in the sale window: from the sale and its coupons as
// committed when the change began, never from what the window has posted
// since. A coupon the coupon navigator has already posted leaves the sale's
// stored totals neither its coupons' sums nor those and the fee, which would
// put the fee on the sale row alone and out of every total.

#include <optional>
#include <vector>

#include "platform/db/value.h"
#include "schema/money_sums.h"

namespace db {
class Connection;
}  // namespace db

namespace sale {

class StatementCache;

class FeeJudgement {
public:
    // Judges stored sale `saleId` from its SELL row and CUPON rows as
    // committed, read in a read-only read-committed transaction of its own
    // on `connection`; any judgement held before is replaced. Throws
    // db::Error.
    void judge(db::Connection& connection, const db::Value& saleId);
    // Whether a judgement of sale `saleId` is held.
    bool holds(const db::Value& saleId) const;
    // The change is saved or dropped: the next one is judged afresh.
    void forget();

    // Where the fee stands once the change is written, and whether settling
    // it wrote a coupon again.
    struct Settled {
        mvschema::FeePlace place;
        bool couponsWritten;
    };
    // Settles the fee for the save of the change, the sale's coupons as
    // `statements` sees them with the change written, and returns where it
    // stands then (setSaleTotals):
    //  - a fee typed on any coupon (an AGS other than committed, and not 0)
    //    takes the place of the sale's own: the sale's AGS is its coupons'
    //    fees, and a coupon whose ITOGO held the sale's own fee is written
    //    again without it, so no total counts both;
    //  - a fee held in a coupon's ITOGO whose coupon is deleted stays the
    //    sale's, in its totals beside its coupons: the office still took it;
    //  - a fee on the sale row alone joins the sale's totals beside its
    //    coupons: every report counts the sale's AGS, so a total without it
    //    would count the sale otherwise than they do;
    //  - otherwise it stays where it stood.
    // Requires a judgement of the sale (holds). Throws db::Error.
    Settled settle(StatementCache& statements) const;

private:
    bool feeTyped(const std::vector<mvschema::NamedRow>& coupons) const;
    bool holderKept(const std::vector<mvschema::NamedRow>& coupons) const;
    bool releaseHeldFee(StatementCache& statements,
                        const std::vector<mvschema::NamedRow>& coupons) const;
    const mvschema::NamedRow* committedCoupon(const mvschema::NamedRow& coupon) const;

    db::Value m_saleId;
    mvschema::FeePlace m_place = mvschema::FeePlace::Coupons;
    std::optional<double> m_fee;                // the sale's AGS
    std::vector<mvschema::NamedRow> m_coupons;  // as committed
};

}  // namespace sale
