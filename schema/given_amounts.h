#pragma once
// The amounts of a peer's sales and coupons as its exchange files gave them,
// kept beside the rows where the exchange import stored others (in whole
// kopecks; a total derived from its rounded parts): GIVENAMOUNT, one row
// per amount, by table, row key and column. A database made before that
// table keeps none until the upgrade adds it (schema/upgrade.h).

#include <string>
#include <string_view>

#include "platform/db/database.h"

namespace mvschema {

inline constexpr const char* kGivenAmountTable = "GIVENAMOUNT";

// Whether rows of `table` may keep amounts as given: the sales and coupons.
inline bool keepsGivenAmountsOf(std::string_view table) { return table == "SELL" || table == "CUPON"; }

// Whether the database of `transaction` holds the table `table`: one made
// by an earlier version lacks what the schema added since until the upgrade
// adds it, which a login that may not change the schema cannot. Throws
// db::Error.
bool holdsTable(db::Transaction& transaction, const std::string& table);

// Whether the database of `transaction` keeps amounts as given. Throws
// db::Error.
inline bool keepsGivenAmounts(db::Transaction& transaction) {
    return holdsTable(transaction, kGivenAmountTable);
}

// An amount kept beside its row: as its record gave it, and as the import
// stored it.
struct KeptAmount {
    std::string column;
    double given = 0;
    double stored = 0;
};

// The amount `value` of a row stands for as given: `kept.given` while the
// row still holds what was written from it (`kept.stored`); otherwise the
// row was changed since, and its value is what counts.
db::Value asGiven(const db::Value& value, const KeptAmount& kept);

}  // namespace mvschema
