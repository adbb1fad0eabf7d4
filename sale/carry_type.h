#pragma once
// The carriage type a sale's first coupon gives it.

#include "platform/db/value.h"

namespace db {
class Transaction;
}

namespace sale {

// Interline (ИНТ) when the airline of the coupon (`airline`, an
// IDAIRCOMPANY) has another code than the airline owning the blank type
// `blankType`, except on the clearing-house, Ангара and railway ("РЖД",
// "СПЖД") blanks; domestic (ВВЛ) otherwise, and when either is NULL.
// Throws db::Error.
db::Value carryTypeForAirline(db::Transaction& transaction, const db::Value& blankType,
                              const db::Value& airline);

}  // namespace sale
