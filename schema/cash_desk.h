#pragma once
// The cash a cashier, or the whole office, holds: one rule for every window
// and report that shows it ("Остатки по касиру", the cashier's day report),
// so that a day's closing figure is the next day's opening one, wherever it
// is read, and for the archive, which carries the cash of the sales it
// deletes. It stands below all of them.
//
// Cash is what passengers paid in cash or in cash by power of attorney, and
// the cash part of cash plus payment order: a coupon's paid columns
// (kPaidColumns), never the payment-order part that pay kind 7 keeps in its
// P columns. A sale takes its cash through its coupons; a penalty
// (operation 4) through its own sale row, on its own day, for the cashier
// who took it and by its own pay kind, not through the refund it belongs to.
// Refunds, stored negative, take cash away.
//
// A cash movement (INKASSA) with a positive SUMMA is cash its cashier
// (IDPERSON) handed in, a negative one cash he received. Cash handed over to
// another cashier (TOPERSON) leaves the one and reaches the other; for the
// office, which holds both cashiers' cash, it neither leaves nor arrives.
//
// Every row counts on its own calendar day, whatever its time of day.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/value.h"
#include "schema/fixed_ids.h"

namespace db {
class Transaction;
}

namespace cash_desk {

// The pay kinds (SELL.IDPAYTYPE) whose money is cash, for pay kind 7 its
// cash part alone.
inline constexpr std::array<int, 3> kCashPayKinds{mvschema::ptCash, mvschema::ptCashByProxy,
                                                  mvschema::ptCashTransfer};

// The money columns of a coupon that hold what its passenger paid: all of
// it, but for pay kind 7 the payment-order part, which it keeps in the P
// columns. A penalty's sale row has the same columns, the penalty in PRICE.
inline constexpr std::array<const char*, 10> kPaidColumns{"PRICE", "TAXRU", "CKS", "AGS", "FINE",
                                                          "IVU", "BRON", "BACKPAY", "SBORVPD", "FUEL"};

// "(<column> = 1 or <column> = 5 or <column> = 7)": the cash pay kinds as
// an SQL condition on the pay-kind column named (an alias of the code's
// own, never a user's text). Never throws.
std::string cashPayKindCondition(const std::string& column);

// Whose cash: one cashier (PERSON.IDPERSON), or, with no person, the office.
struct CashHolder {
    std::optional<std::int64_t> person;
};

// The holder's cash over a range of time [from, to).
struct CashBalance {
    double opening = 0.0;    // held at `from`: taken before it, less what left, plus what came
    double taken = 0.0;      // taken in the range (refunds lower it)
    double handedIn = 0.0;   // that left the holder in the range, as a positive amount
    double received = 0.0;   // that reached the holder in the range other than by sales
    bool anyBefore = false;  // a cash sale, penalty or movement stands before `from`
    bool anyTaken = false;   // a cash sale or penalty stands in the range
    bool anyMoved = false;   // a movement stands in the range
    // Held at `to`.
    double closing() const { return opening + taken - handedIn + received; }
};

// The holder's cash over [from, to), summed by the server over all history
// before `to` in `transaction`. Amounts as stored, not rounded. Throws
// db::Error (std::logic_error should the server give a sum no row).
CashBalance cashBalance(db::Transaction& transaction, const CashHolder& holder, const db::DateTime& from,
                        const db::DateTime& to);

}  // namespace cash_desk
