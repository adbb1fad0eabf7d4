#pragma once
// The working period of the settings (dd.mm.yyyy texts) as the bounds the
// sale window filters by. A period includes its whole last day, whatever
// time of day a sale carries: rows from `begin` to before `endExclusive`.

#include <string>

#include "platform/db/value.h"

namespace sale {

struct WorkingPeriod {
    db::DateTime begin;
    db::DateTime endExclusive;  // the day after the last day
};

// Throws std::runtime_error naming the setting when a text is not a date.
WorkingPeriod workingPeriod(const std::string& dateBegin, const std::string& dateEnd);

}  // namespace sale
