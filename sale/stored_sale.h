#pragma once
// A stored sale read whole, every column of its rows by name: what the
// copier repeats in each copy.

#include <string>
#include <utility>
#include <vector>

#include "platform/db/value.h"
#include "schema/money_sums.h"

namespace db {
class Transaction;
}

namespace sale {

class StatementCache;

// Whether stored sale `saleId` lies in a closed period, by its CLOSED as the
// cache's transaction reads it now, not as a list read earlier shows it;
// false when there is no such sale. Throws db::Error.
bool storedSaleClosed(StatementCache& statements, const db::Value& saleId);

// One row, its columns by name in the table's order; a column is read with
// mvschema::valueIn.
using StoredRow = mvschema::NamedRow;

struct StoredSale {
    StoredRow sale;
    std::vector<StoredRow> coupons;  // by key
    std::vector<StoredRow> route;    // by key: the order of the points
    std::vector<StoredRow> taxes;    // by key
};

// Sale `saleId` with its coupons, route points and tax lines as
// `transaction` sees them. Throws std::runtime_error when there is no such
// sale, db::Error.
StoredSale readStoredSale(db::Transaction& transaction, const db::Value& saleId);

// The sale as a copy writes it: every money column of its sale row, coupons
// and tax lines in whole kopecks, whatever a row stored long ago holds, each
// coupon's totals and the sale's sums over its coupons worked out from the
// rounded parts where the stored total was their sum (schema/money_sums.h);
// every other column as it is.
StoredSale moneyInKopecks(StoredSale stored);

}  // namespace sale
