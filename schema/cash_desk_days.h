#pragma once
// Small helpers of the cash-desk windows: whole days for the SQL ranges and
// money rounded to kopecks for what they show and write.

#include "platform/db/value.h"

namespace cash_desk {

// The date part of `day` moved one day on (midnight). A range
// [day, nextDay(day)) holds every row of that day, whatever its time of day.
// Never throws.
db::DateTime nextDay(const db::DateTime& day);

// The amount rounded to kopecks, halves away from zero, by the program's one
// rounding (a first rounding to 1e-6, so that sums like 0.1 + 0.2 keep
// their kopecks exact). Never throws.
double roundKopecks(double amount);

}  // namespace cash_desk
