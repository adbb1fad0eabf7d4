/*
 * Recounts a sale's money columns from its coupon rows and puts the result either into a dataset
 * row, left for the caller to post, or straight into SELL by an update. A recount reads the
 * coupons, takes the sale's own fee and the place where it stands, hands them to
 * mvschema::saleSumsOf and writes the columns it returns. The place of the fee is judged from the
 * old totals, so it must be known before they are overwritten. The column lists are built from
 * mvschema::kSaleSums, so reads and writes follow that one table.
 */
#include "sale/sale_totals.h"

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "schema/money_sums.h"
#include "sale/statement_cache.h"

namespace sale {
namespace {

// The coupon's key and the coupon columns the sale's sums take.
std::string couponsSelect() {
    // Starts with the key, then adds both columns of each sum; an empty column name is skipped, as
    // it would leave a stray comma in the list.
    std::string columns = "CUPONID";
    for (const mvschema::SaleSum& sum : mvschema::kSaleSums)
        for (std::string_view column : {sum.couponColumn, sum.paymentOrderColumn})
            if (!column.empty()) columns += ", " + std::string(column);
    return "select " + columns + " from CUPON where SELLID = :SELLID";
}

// Keeps NULL apart from a stored 0: NULL gives no fee, 0 gives a fee of 0.
std::optional<double> feeOf(const db::Field& fee) {
    if (fee.isNull()) return std::nullopt;
    return fee.asFloat();
}

// The columns of SELL a sale's own fee may stand in.
std::vector<std::string> feeColumns() {
    std::vector<std::string> columns{std::string(mvschema::kSaleFeeColumn)};
    for (const mvschema::SaleSum& sum : mvschema::kSaleSums)
        if (sum.mayHoldSaleFee) columns.emplace_back(sum.column);
    return columns;
}

// The row `select` is on, by column name.
mvschema::NamedRow rowOf(const db::Statement& select) {
    mvschema::NamedRow row;
    for (size_t i = 0; i < select.columnCount(); ++i)
        row.emplace_back(select.column(i).name, select.value(i));
    return row;
}

// The sale's fee and the totals it may stand in, as the dataset shows them.
mvschema::NamedRow feeRowOf(const db::Dataset& sale) {
    mvschema::NamedRow row;
    for (const std::string& column : feeColumns())
        row.emplace_back(column, sale.fieldByName(column).value());
    return row;
}

// A fee typed in the pending edit decides at once, as it is not yet among the coupon rows read
// from the database.
mvschema::FeePlace placeBeforeSave(const mvschema::NamedRow& sale,
                                   const std::vector<mvschema::NamedRow>& coupons,
                                   const db::Dataset& coupon) {
    if (typesOwnFee(coupon)) return mvschema::FeePlace::Coupons;
    return mvschema::feePlaceOf(sale, coupons);
}

}  // namespace

std::vector<mvschema::NamedRow> saleCoupons(StatementCache& statements, const db::Value& saleId) {
    static const std::string select = couponsSelect();
    db::Statement& read = statements.statement(select);
    read.setParam("SELLID", saleId);
    read.execute();
    std::vector<mvschema::NamedRow> coupons;
    while (read.fetch()) coupons.push_back(rowOf(read));
    return coupons;
}

// Fetches at most one row, so the cursor is closed by hand rather than left open on the cached
// statement. An unknown key leaves the row empty.
mvschema::NamedRow storedSaleSums(StatementCache& statements, const db::Value& saleId) {
    static const std::string sql = [] {
        std::string columns;
        for (const mvschema::SaleSum& sum : mvschema::kSaleSums)
            columns += (columns.empty() ? "" : ", ") + std::string(sum.column);
        return "select " + columns + " from SELL where IDSELL = :IDSELL";
    }();
    db::Statement& select = statements.statement(sql);
    select.setParam("IDSELL", saleId);
    select.execute();
    mvschema::NamedRow row;
    if (select.fetch()) row = rowOf(select);
    select.closeCursor();
    return row;
}

mvschema::NamedRow saleSumsAsEditBegan(const db::Dataset& sale) {
    mvschema::NamedRow row;
    for (const mvschema::SaleSum& sum : mvschema::kSaleSums)
        row.emplace_back(sum.column, sale.fieldByName(std::string(sum.column)).oldValue());
    return row;
}

// Needs at least one sum, since the set list is built from them. For TAXNDS alone the text is
// "update SELL set TAXNDS = :TAXNDS where IDSELL = :IDSELL_KEY"; the key's parameter has a name of
// its own so that it stays apart from the columns' parameters.
void storeSaleSums(StatementCache& statements, const db::Value& saleId,
                   const std::vector<SaleColumnValue>& sums) {
    std::string update = "update SELL set ";
    for (size_t i = 0; i < sums.size(); ++i)
        update += (i ? ", " : "") + sums[i].column + " = :" + sums[i].column;
    update += " where IDSELL = :IDSELL_KEY";
    db::Statement& sale = statements.statement(update);
    for (const SaleColumnValue& sum : sums) sale.setParam(sum.column, sum.value);
    sale.setParam("IDSELL_KEY", saleId);
    sale.execute();
}

void putSaleSums(db::Dataset& sale, const std::vector<SaleColumnValue>& sums) {
    if (!sale.editing()) sale.edit();
    for (const SaleColumnValue& sum : sums) sale.fieldByName(sum.column).setValue(sum.value);
}

std::vector<SaleColumnValue> saleTotalsFromCoupons(StatementCache& statements, const db::Value& saleId,
                                                   std::optional<double> saleFee, mvschema::FeePlace place) {
    std::vector<SaleColumnValue> totals;
    for (auto& [column, value] :
         mvschema::saleSumsOf(saleCoupons(statements, saleId), saleFee, place))
        totals.push_back({std::string(column), value});
    return totals;
}

std::vector<SaleColumnValue> saleTotalsFromCoupons(db::Transaction& transaction, const db::Value& saleId,
                                                   std::optional<double> saleFee, mvschema::FeePlace place) {
    StatementCache once(transaction);
    return saleTotalsFromCoupons(once, saleId, saleFee, place);
}

// Changing AGS from 0 to 500 counts as typed; leaving 500 as it was, setting it to 0 or clearing
// it to NULL does not. A dataset that is not editing gives false.
bool typesOwnFee(const db::Dataset& coupon) {
    const db::Field& fee = coupon.fieldByName(std::string(mvschema::kSaleFeeColumn));
    return coupon.editing() && !fee.isNull() && fee.asFloat() != 0 && !(fee.value() == fee.oldValue());
}

mvschema::FeePlace feePlaceBeforeSave(const db::Dataset& sale, const db::Dataset& coupon,
                                      StatementCache& statements) {
    return placeBeforeSave(feeRowOf(sale),
                           saleCoupons(statements, sale.fieldByName("IDSELL").value()), coupon);
}

void setSaleTotals(db::Dataset& sale, StatementCache& statements, std::optional<mvschema::FeePlace> place) {
    // Coupons read in another transaction might not match what the dataset's own one sees, its
    // uncommitted rows included.
    if (sale.transaction() != &statements.transaction())
        throw db::Error(db::Error::Category::Usage, "набор продаж в другой транзакции");
    const db::Value saleId = sale.fieldByName("IDSELL").value();
    // Judged while the row still shows its old totals; putSaleSums below replaces the very values
    // feePlaceOf is given.
    if (!place)
        place = mvschema::feePlaceOf(feeRowOf(sale), saleCoupons(statements, saleId));
    putSaleSums(sale, saleTotalsFromCoupons(
                          statements, saleId,
                          feeOf(sale.fieldByName(std::string(mvschema::kSaleFeeColumn))), *place));
}

void setSaleTotals(db::Dataset& sale, std::optional<mvschema::FeePlace> place) {
    if (!sale.transaction())
        throw db::Error(db::Error::Category::Usage, "набор продаж без транзакции");
    StatementCache once(*sale.transaction());
    setSaleTotals(sale, once, place);
}

void storeSaleTotals(db::Transaction& transaction, const db::Value& saleId,
                     std::optional<mvschema::FeePlace> place) {
    StatementCache once(transaction);
    // Read before the update, because the fee, and its place when none is given, are taken from
    // the stored row. One cache serves all the statements here, so they run in one transaction.
    const mvschema::NamedRow stored = storedSaleSums(once, saleId);
    if (!place) place = mvschema::feePlaceOf(stored, saleCoupons(once, saleId));
    storeSaleSums(once, saleId,
                  saleTotalsFromCoupons(once, saleId, mvschema::saleFeeOf(stored), *place));
}

}  // namespace sale
