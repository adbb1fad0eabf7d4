#include "sale/sale_totals.h"

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "sale/money.h"
#include "sale/statement_cache.h"

namespace sale {
namespace {

// A sale column, the coupon column summed into it, and the payment-order
// part added where the sale keeps one column for both parts.
struct SaleTotal {
    const char* column;
    const char* sum;
    const char* secondSum;
    bool wholeRoubles;
};
const SaleTotal kSaleTotals[] = {
    {"PRICE", "PRICE", nullptr, false},
    {"TAXRU", "TAXRU", nullptr, false},
    {"COMMISION", "COMMISION", nullptr, false},
    {"COMMISIONP", "COMMISIONP", nullptr, false},
    {"CKS", "CKS", nullptr, false},
    {"AGS", "AGS", nullptr, false},
    {"IVU", "IVU", "IVUP", false},
    {"BACKPAY", "BACKPAY", "BACKPAYP", false},
    {"TAXNDS", "TAXNDS", nullptr, true},
    {"BRON", "BRON", "BRONP", false},
    {"FINE", "FINE", nullptr, false},
    {"ITOGO", "ITOGO", nullptr, false},
    {"VSEGO", "VSEGO", nullptr, false},
    {"SBORVPD", "SBORVPD", "SBORVPDP", false},
    {"PRICEP", "PRICEP", nullptr, false},
    {"TAXRUP", "TAXRUP", nullptr, false},
    {"CKSP", "CKSP", nullptr, false},
    {"AGSP", "AGSP", nullptr, false},
    {"ITOGP", "ITOGP", nullptr, false},
    {"VSEGOSPASS", "VSEGOSPASS", nullptr, false},
    {"FUEL", "FUEL", "FUELP", false},
};

std::string sumsSelect() {
    std::string select = "select ";
    bool first = true;
    for (const SaleTotal& t : kSaleTotals) {
        for (const char* column : {t.sum, t.secondSum}) {
            if (!column) continue;
            if (!first) select += ", ";
            first = false;
            select += std::string("sum(") + column + ") " + column;
        }
    }
    return select + " from CUPON where SELLID = :SELLID";
}

}  // namespace

std::vector<SaleColumnValue> saleTotalsFromCoupons(StatementCache& statements,
                                                   const db::Value& saleId) {
    static const std::string select = sumsSelect();
    db::Statement& sums = statements.statement(select);
    sums.setParam("SELLID", saleId);
    sums.execute();
    const bool found = sums.fetch();
    // An aggregate over no rows is NULL, read as 0.
    auto sumOf = [&](const char* column) {
        return found ? sums.getDouble(static_cast<size_t>(sums.columnIndex(column))) : 0.0;
    };
    std::vector<SaleColumnValue> totals;
    for (const SaleTotal& t : kSaleTotals) {
        double value = sumOf(t.sum);
        if (t.secondSum) value += sumOf(t.secondSum);
        totals.push_back({t.column, t.wholeRoubles ? db::Value(static_cast<long long>(roundHalfUp(value)))
                                                   : db::Value(roundKopecks(value))});
    }
    if (found) sums.closeCursor();
    return totals;
}

std::vector<SaleColumnValue> saleTotalsFromCoupons(db::Transaction& transaction,
                                                   const db::Value& saleId) {
    StatementCache once(transaction);
    return saleTotalsFromCoupons(once, saleId);
}

void setSaleTotals(db::Dataset& sale, StatementCache& statements) {
    if (sale.transaction() != &statements.transaction())
        throw db::Error(db::Error::Category::Usage, "набор продаж в другой транзакции");
    const db::Value saleId = sale.fieldByName("IDSELL").value();
    const std::vector<SaleColumnValue> totals = saleTotalsFromCoupons(statements, saleId);
    if (!sale.editing()) sale.edit();
    for (const SaleColumnValue& total : totals) sale.fieldByName(total.column).setValue(total.value);
}

void setSaleTotals(db::Dataset& sale) {
    if (!sale.transaction())
        throw db::Error(db::Error::Category::Usage, "набор продаж без транзакции");
    StatementCache once(*sale.transaction());
    setSaleTotals(sale, once);
}

void storeSaleTotals(db::Transaction& transaction, const db::Value& saleId) {
    const std::vector<SaleColumnValue> totals = saleTotalsFromCoupons(transaction, saleId);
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
