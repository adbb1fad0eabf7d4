#pragma once
// The commission rule (a PERSENT row) that fits a sale's coupon: the
// percentage of the fare or the fixed sum the office earns on it.
//
// A rule fits when its blank type is the sale's, it is not deleted, it gives a
// percentage or a sum, it is in force on the sale's day (ENDDATE empty or not
// later), and each of its other keys is empty or equal to the sale's: fare
// class (IDTRACE), pay kind (IDPAY), flight, first and second route city. A
// key the sale does not have (NULL) is met only by rules that leave it empty.
//
// Two passes. The first takes only rules that name the coupon's airline and
// the sale's carriage type, where the sale has them; when none fits, the
// second also takes rules that leave the airline and the carriage type empty.
// Among the fitting rules of a pass the first wins in this order: blank type,
// airline, carriage type, fare class, pay kind, flight, each a rule that
// leaves the key empty before one naming it; then the latest ENDDATE (an
// undated rule last); then first city, second city (empty first) and the
// rule's key, so the choice never depends on the server's row order.
//
// The view vTariff (schema/sql/30_views.sql) applies the same rule to stored
// sales; the two must agree.

#include <optional>

#include "platform/db/value.h"

namespace db {
class Transaction;
}

namespace sale {

// What a rule is matched against; NULL where the sale has no value.
struct CommissionKeys {
    db::Value blankType;    // SELL.IDBSO
    db::Value airline;      // CUPON.AIRID of the coupon
    db::Value carryType;    // SELL.IDCARRYTYPE
    db::Value tariffType;   // SELL.IDTARIFF
    db::Value payKind;      // SELL.IDPAYTYPE
    db::Value flight;       // CUPON.FLIGHT as typed (text); a number matches a rule's FLIGHT
    db::Value sellDate;     // SELL.SELLDATE; only its day counts
    db::Value city1;        // CITYFROM of the sale's first route point
    db::Value city2;        // of its second (the first again for a one-point route)
};

struct CommissionRule {
    double persent = 0;  // PERSENT: used when not 0
    double summa = 0;    // SUMMA: the fixed sum, used when PERSENT is 0
};

// The winning rule, or nothing when no rule fits (or the sale lacks a blank
// type or a fare class: no rule is looked for then). Throws db::Error.
std::optional<CommissionRule> findCommissionRule(db::Transaction& transaction,
                                                 const CommissionKeys& keys);

// The flight text as the number rules hold; nothing for an empty text or one
// that is not a whole number (such a flight matches only rules without one).
std::optional<long long> flightNumber(const std::string& flight);

}  // namespace sale
