#pragma once
// The amounts of a peer's sales and coupons as its exchange files gave them,
// kept beside the rows where the exchange import stored others (in whole
// kopecks; a total derived from its rounded parts): GIVENAMOUNT, one row
// per amount, by table, row key and column. A database made before that
// table keeps none.

#include "platform/db/database.h"

namespace mvschema {

inline constexpr const char* kGivenAmountTable = "GIVENAMOUNT";

// Whether the database of `transaction` keeps amounts as given. Throws
// db::Error.
bool keepsGivenAmounts(db::Transaction& transaction);

}  // namespace mvschema
