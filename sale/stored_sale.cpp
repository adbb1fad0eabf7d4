/*
 * Reads a sale with its coupons, route points and tax lines into rows of names and values, tells
 * whether a sale is closed, and rounds a sale's money. readStoredSale runs its four queries
 * through readRows in the caller's transaction; moneyInKopecks then works on a copy in memory and
 * leaves the database alone.
 */
#include "sale/stored_sale.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/db/database.h"
#include "sale/statement_cache.h"
#include "schema/fixed_ids.h"
#include "schema/money_columns.h"
#include "schema/money_sums.h"

namespace sale {
namespace {

std::vector<StoredRow> readRows(db::Transaction& transaction, const std::string& sql, const db::Value& saleId) {
    db::Statement select(transaction, sql);
    select.setParam("ID", saleId);
    select.execute();
    std::vector<StoredRow> rows;
    while (select.fetch()) {
        StoredRow row;
        for (size_t i = 0; i < select.columnCount(); ++i) row.emplace_back(select.column(i).name, select.value(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

void roundMoneyColumns(std::string_view table, StoredRow& row) {
    for (auto& [column, value] : row) value = mvschema::moneyInKopecks(table, column, value);
}

}  // namespace

bool storedSaleClosed(StatementCache& statements, const db::Value& saleId) {
    db::Statement& select = statements.statement("select CLOSED from SELL where IDSELL = :IDSELL");
    select.setParam("IDSELL", saleId);
    select.execute();
    // No such row and a NULL in CLOSED both count as not closed; the order of the tests keeps
    // column 0 from being read when nothing was fetched.
    const bool closed = select.fetch() && !select.isNull(0) && select.getInt64(0) == mvschema::cfClosed;
    // The statement stays in the cache for the next call, so its cursor must not be left open.
    select.closeCursor();
    return closed;
}

StoredSale readStoredSale(db::Transaction& transaction, const db::Value& saleId) {
    transaction.ensureActive();
    const std::vector<StoredRow> sales = readRows(transaction, "select * from SELL where IDSELL = :ID", saleId);
    if (sales.empty()) throw std::runtime_error("Продажа " + saleId.toString() + " не найдена в базе.");
    StoredSale s;
    s.sale = sales.front();
    s.coupons = readRows(transaction, "select * from CUPON where SELLID = :ID order by CUPONID", saleId);
    s.route = readRows(transaction, "select * from TRACE where IDSELL = :ID order by IDTRACE", saleId);
    s.taxes = readRows(transaction, "select * from TAXES where IDSELL = :ID order by IDTAXES", saleId);
    return s;
}

StoredSale moneyInKopecks(StoredSale stored) {
    // The sale's sums from its coupons as read, before they are rounded.
    const std::optional<double> fee = mvschema::saleFeeOf(stored.sale);
    mvschema::saleInKopecks(stored.sale, stored.coupons);
    // The fee passed here was taken from the sale row before saleInKopecks worked on it.
    for (StoredRow& coupon : stored.coupons) mvschema::couponInKopecks(coupon, fee);
    for (StoredRow& tax : stored.taxes) roundMoneyColumns("TAXES", tax);
    return stored;
}

}  // namespace sale
