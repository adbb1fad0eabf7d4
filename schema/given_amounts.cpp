/*
 * Looks a table up in the server's catalogue, and chooses between an amount's stored and given
 * forms.
 */
#include "schema/given_amounts.h"

namespace mvschema {

bool holdsTable(db::Transaction& transaction, const std::string& table) {
    // The catalogue holds unquoted names in upper case, so `table` must match that.
    db::Statement select(transaction, "select count(*) from rdb$relations where rdb$relation_name = ?");
    select.setParam(0, db::Value(table));
    select.execute();
    const bool kept = select.fetch() && select.getInt64(0) > 0;
    select.closeCursor();
    return kept;
}

db::Value asGiven(const db::Value& value, const KeptAmount& kept) {
    switch (value.kind()) {
        case db::Value::Kind::Integer:
        case db::Value::Kind::Double:
        case db::Value::Kind::Numeric:
            // Compared exactly: with given 10.349 and stored 10.35, a row at 10.35 yields 10.349,
            // one at 10.36 keeps 10.36.
            return value.toDouble() == kept.stored ? db::Value(kept.given) : value;
        default:
            return value;
    }
}

}  // namespace mvschema
