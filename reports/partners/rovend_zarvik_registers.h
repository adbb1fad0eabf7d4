#pragma once
// The МСО register of the Ровенд pack and the clearing-house register of
// Зарвик.

#include "reports/common/register_engine.h"

namespace partners {

// The coupons of refunds and exchanges that carry a penalty blank, one row
// each however many penalties the blank has, by the carriage item (0 also
// takes coupons without a carriage type).
reports::RegisterLayout rovendMsoRegister();

// Clearing-house coupons (blank type 2): `refunds` false lists sales, voids,
// free tickets and exchanges, true refunds; the carriage param's item 0
// takes electronic tickets (no IDNUMBER), 1 paper ones.
reports::RegisterLayout zarvikRegister(bool refunds);

}  // namespace partners
