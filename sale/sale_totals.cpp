#include "sale/sale_totals.h"

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "schema/money_sums.h"
#include "sale/statement_cache.h"

namespace sale {
namespace {

// The coupon columns the sale's sums take.
std::string couponsSelect() {
    std::string columns;
    for (const mvschema::SaleSum& sum : mvschema::kSaleSums)
        for (std::string_view column : {sum.couponColumn, sum.paymentOrderColumn})
            if (!column.empty()) columns += (columns.empty() ? "" : ", ") + std::string(column);
    return "select " + columns + " from CUPON where SELLID = :SELLID";
}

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

std::vector<mvschema::NamedRow> couponsOf(StatementCache& statements, const db::Value& saleId) {
    static const std::string select = couponsSelect();
    db::Statement& read = statements.statement(select);
    read.setParam("SELLID", saleId);
    read.execute();
    std::vector<mvschema::NamedRow> coupons;
    while (read.fetch()) {
        mvschema::NamedRow coupon;
        for (size_t i = 0; i < read.columnCount(); ++i) coupon.emplace_back(read.column(i).name, read.value(i));
        coupons.push_back(std::move(coupon));
    }
    return coupons;
}

}  // namespace

std::optional<double> storedSaleFee(db::Transaction& transaction, const db::Value& saleId) {
    db::Statement select(transaction, "select " + std::string(mvschema::kSaleFeeColumn) +
                                          " from SELL where IDSELL = :IDSELL");
    select.setParam("IDSELL", saleId);
    select.execute();
    std::optional<double> fee;
    if (select.fetch() && !select.isNull(0)) fee = select.getDouble(0);
    select.closeCursor();
    return fee;
}

std::vector<SaleColumnValue> saleTotalsFromCoupons(StatementCache& statements,
                                                   const db::Value& saleId,
                                                   std::optional<double> saleFee, bool feeBeside) {
    std::vector<SaleColumnValue> totals;
    for (auto& [column, value] :
         mvschema::saleSumsOf(couponsOf(statements, saleId), saleFee, feeBeside))
        totals.push_back({std::string(column), value});
    return totals;
}

std::vector<SaleColumnValue> saleTotalsFromCoupons(db::Transaction& transaction,
                                                   const db::Value& saleId,
                                                   std::optional<double> saleFee, bool feeBeside) {
    StatementCache once(transaction);
    return saleTotalsFromCoupons(once, saleId, saleFee, feeBeside);
}

bool feeBesideCoupons(const db::Dataset& sale, StatementCache& statements) {
    mvschema::NamedRow row;
    for (const std::string& column : feeColumns())
        row.emplace_back(column, sale.fieldByName(column).value());
    return mvschema::saleTotalsHoldFeeBeside(
        row, couponsOf(statements, sale.fieldByName("IDSELL").value()));
}

bool feeBesideCoupons(db::Transaction& transaction, const db::Value& saleId) {
    std::string columns;
    for (const std::string& column : feeColumns())
        columns += (columns.empty() ? "" : ", ") + column;
    db::Statement select(transaction, "select " + columns + " from SELL where IDSELL = :IDSELL");
    select.setParam("IDSELL", saleId);
    select.execute();
    mvschema::NamedRow row;
    if (select.fetch())
        for (size_t i = 0; i < select.columnCount(); ++i)
            row.emplace_back(select.column(i).name, select.value(i));
    select.closeCursor();
    StatementCache once(transaction);
    return mvschema::saleTotalsHoldFeeBeside(row, couponsOf(once, saleId));
}

void setSaleTotals(db::Dataset& sale, StatementCache& statements, bool feeBeside) {
    if (sale.transaction() != &statements.transaction())
        throw db::Error(db::Error::Category::Usage, "набор продаж в другой транзакции");
    const db::Value saleId = sale.fieldByName("IDSELL").value();
    const std::vector<SaleColumnValue> totals = saleTotalsFromCoupons(
        statements, saleId, feeOf(sale.fieldByName(std::string(mvschema::kSaleFeeColumn))),
        feeBeside);
    if (!sale.editing()) sale.edit();
    for (const SaleColumnValue& total : totals) sale.fieldByName(total.column).setValue(total.value);
}

void setSaleTotals(db::Dataset& sale, bool feeBeside) {
    if (!sale.transaction())
        throw db::Error(db::Error::Category::Usage, "набор продаж без транзакции");
    StatementCache once(*sale.transaction());
    setSaleTotals(sale, once, feeBeside);
}

void storeSaleTotals(db::Transaction& transaction, const db::Value& saleId, bool feeBeside) {
    const std::vector<SaleColumnValue> totals =
        saleTotalsFromCoupons(transaction, saleId, storedSaleFee(transaction, saleId), feeBeside);
    std::string update = "update SELL set ";
    for (size_t i = 0; i < totals.size(); ++i)
        update += (i ? ", " : "") + totals[i].column + " = :" + totals[i].column;
    update += " where IDSELL = :IDSELL_KEY";
    db::Statement sale(transaction, update);
    for (const SaleColumnValue& total : totals) sale.setParam(total.column, total.value);
    sale.setParam("IDSELL_KEY", saleId);
    sale.execute();
}

}  // namespace sale
