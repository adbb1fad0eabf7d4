#include "schema/given_amounts.h"

namespace mvschema {

bool keepsGivenAmounts(db::Transaction& transaction) {
    db::Statement select(transaction, "select count(*) from rdb$relations where rdb$relation_name = ?");
    select.setParam(0, db::Value(kGivenAmountTable));
    select.execute();
    const bool kept = select.fetch() && select.getInt64(0) > 0;
    select.closeCursor();
    return kept;
}

}  // namespace mvschema
