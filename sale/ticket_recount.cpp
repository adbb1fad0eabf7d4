#include "sale/ticket_recount.h"

#include <cstdint>

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "sale/money.h"

namespace sale {
namespace {

std::optional<double> amountOf(const db::Dataset& coupon, const char* column) {
    const db::Field& field = coupon.fieldByName(column);
    if (field.isNull()) return std::nullopt;
    return field.asFloat();
}

// A sale column, the coupon sum it takes, and the payment-order part added
// to it where the sale keeps one column for both parts.
struct SaleTotal {
    const char* column;
    const char* sum;
    const char* secondSum;
};
const SaleTotal kSaleTotals[] = {
    {"PRICE", "PRICE", nullptr},         {"TAXRU", "TAXRU", nullptr},
    {"COMMISION", "COMMISION", nullptr}, {"COMMISIONP", "COMMISIONP", nullptr},
    {"CKS", "CKS", nullptr},             {"AGS", "AGS", nullptr},
    {"IVU", "IVU", "IVUP"},              {"BACKPAY", "BACKPAY", "BACKPAYP"},
    {"TAXNDS", "TAXNDS", nullptr},       {"BRON", "BRON", "BRONP"},
    {"FINE", "FINE", nullptr},           {"ITOGO", "ITOGO", nullptr},
    {"VSEGO", "VSEGO", nullptr},         {"SBORVPD", "SBORVPD", "SBORVPDP"},
    {"PRICEP", "PRICEP", nullptr},       {"TAXRUP", "TAXRUP", nullptr},
    {"CKSP", "CKSP", nullptr},           {"AGSP", "AGSP", nullptr},
    {"ITOGP", "ITOGP", nullptr},         {"VSEGOSPASS", "VSEGOSPASS", nullptr},
    {"FUEL", "FUEL", "FUELP"},
};

}  // namespace

CouponMoney couponMoneyOf(const db::Dataset& coupon) {
    auto a = [&](const char* column) { return amountOf(coupon, column); };
    CouponMoney m;
    m.price = a("PRICE");
    m.taxRu = a("TAXRU");
    m.cks = a("CKS");
    m.ags = a("AGS");
    m.fuel = a("FUEL");
    m.priceP = a("PRICEP");
    m.taxRuP = a("TAXRUP");
    m.cksP = a("CKSP");
    m.agsP = a("AGSP");
    m.fuelP = a("FUELP");
    m.ivu = a("IVU");
    m.backPay = a("BACKPAY");
    m.bron = a("BRON");
    m.ivuP = a("IVUP");
    m.backPayP = a("BACKPAYP");
    m.bronP = a("BRONP");
    m.fine = a("FINE");
    m.sborVpd = a("SBORVPD");
    m.sborVpdP = a("SBORVPDP");
    m.persent = a("PERSENT");
    return m;
}

std::vector<SaleColumnValue> saleTotalsFromCoupons(db::Transaction& transaction,
                                                   const db::Value& saleId) {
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
    select += " from CUPON where SELLID = :SELLID";
    db::Statement sums(transaction, select);
    sums.setParam("SELLID", saleId);
    sums.execute();
    const bool found = sums.fetch();
    auto sumOf = [&](const char* column) {
        return found ? sums.getDouble(static_cast<size_t>(sums.columnIndex(column))) : 0.0;
    };
    std::vector<SaleColumnValue> totals;
    for (const SaleTotal& t : kSaleTotals) {
        double value = sumOf(t.sum);
        if (t.secondSum) value += sumOf(t.secondSum);
        if (std::string(t.column) == "TAXNDS") {
            totals.push_back({t.column, db::Value(static_cast<long long>(roundHalfUp(value)))});
        } else {
            totals.push_back({t.column, db::Value(roundKopecks(value))});
        }
    }
    if (found) sums.closeCursor();
    return totals;
}

}  // namespace sale
