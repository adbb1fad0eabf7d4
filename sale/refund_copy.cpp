#include "sale/refund_copy.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/delete_rules.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/savepoint.h"
#include "sale/blank_check.h"
#include "schema/fixed_ids.h"
#include "schema/money_columns.h"
#include "schema/money_sums.h"

namespace sale {
namespace {

// A sale column copied into the refund: as it is, or with its sign turned
// (an amount; a missing amount becomes 0).
enum class Copy { Same, Negated };
struct CopiedColumn {
    const char* name;
    Copy how;
};

// The sale columns a refund takes over from the ticket sold on its blank. The
// refund keeps its own key, cashier, operation, date, blank number, К-95,
// place, CPUI, lock flag, and the amounts the save totals from its coupons.
const CopiedColumn kRefundSaleColumns[] = {
    {"IDBSO", Copy::Same},         {"IDTARIFF", Copy::Same},     {"IDCARRYTYPE", Copy::Same},
    {"IDPAYTYPE", Copy::Same},     {"IDBSOEXCHANGE", Copy::Same}, {"IDAIR", Copy::Same},
    {"PASSENGER", Copy::Same},     {"DEPARTUREDATE", Copy::Same}, {"FIRM", Copy::Same},
    {"DOCTYPE", Copy::Same},       {"BSOSERIA", Copy::Same},     {"IDBSOFINE", Copy::Same},
    {"PERSENT", Copy::Same},       {"DOVERENNOST", Copy::Same},  {"COMMISION", Copy::Negated},
    {"TAXRU", Copy::Negated},      {"CKS", Copy::Negated},       {"PRICE", Copy::Negated},
    {"AGS", Copy::Negated},        {"ITOGO", Copy::Negated},     {"VSEGO", Copy::Negated},
    {"PRICEP", Copy::Negated},     {"TAXRUP", Copy::Negated},    {"CKSP", Copy::Negated},
    {"AGSP", Copy::Negated},       {"ITOGP", Copy::Negated},     {"COMMISIONP", Copy::Negated},
    {"FUEL", Copy::Negated},       {"AFES", Copy::Negated},      {"CURS", Copy::Negated},
    {"NOTES", Copy::Same},         {"FLIGHT", Copy::Same},       {"TARIF_CODE", Copy::Same},
    {"BRONCLASS", Copy::Same},     {"IDCURRENCY", Copy::Same},   {"NDS", Copy::Same},
    {"IDNUMBER", Copy::Same},      {"BRONNUMBER", Copy::Same},   {"PAYCODE", Copy::Same},
    {"TRACE_RZD", Copy::Same},     {"IDPKP", Copy::Same},        {"IDCOUNTRY", Copy::Same},
};

// The coupon columns copied; the key comes from the generator, the sale is
// the refund. Not copied: К-95 number, the computed COMMISIONP, the stamps.
const CopiedColumn kRefundCouponColumns[] = {
    {"AIRID", Copy::Same},        {"CUPONNUMBER", Copy::Same},  {"IDBSOFINE", Copy::Same},
    {"PERSENT", Copy::Same},      {"COMMISION", Copy::Negated}, {"TAXRU", Copy::Negated},
    {"CKS", Copy::Negated},       {"AGS", Copy::Negated},       {"IVU", Copy::Negated},
    {"BACKPAY", Copy::Negated},   {"TAXNDS", Copy::Negated},    {"PRICE", Copy::Negated},
    {"BRON", Copy::Negated},      {"FINE", Copy::Negated},      {"ITOGO", Copy::Negated},
    {"VSEGO", Copy::Negated},     {"SBORVPD", Copy::Negated},   {"PRICEP", Copy::Negated},
    {"TAXRUP", Copy::Negated},    {"CKSP", Copy::Negated},      {"AGSP", Copy::Negated},
    {"ITOGP", Copy::Negated},     {"VSEGOSPASS", Copy::Negated}, {"FUEL", Copy::Negated},
    {"AFES", Copy::Negated},      {"FUELP", Copy::Negated},     {"BACKPAYP", Copy::Negated},
    {"SBORVPDP", Copy::Negated},  {"BRONP", Copy::Negated},     {"IVUP", Copy::Negated},
    {"FLIGHT", Copy::Same},       {"TARIF_CODE", Copy::Same},   {"DATEDEPART", Copy::Same},
    {"STO", Copy::Same},
};

// Route points keep their city; tax lines keep code and amount (a tax line
// is not turned negative).
const CopiedColumn kRefundTraceColumns[] = {{"CITYFROM", Copy::Same}};
const CopiedColumn kRefundTaxColumns[] = {{"TAXCODE", Copy::Same}, {"TAXSUMMA", Copy::Same}};

db::Value negated(const db::Value& value) {
    const double amount = value.isNull() ? 0.0 : value.toDouble();
    return db::Value(amount == 0 ? 0.0 : -amount);
}

db::Value copied(const db::Value& value, Copy how) {
    return how == Copy::Negated ? negated(value) : value;
}

// A part of a sale (its coupons, route points or tax lines).
struct SalePart {
    const char* table;
    const char* key;
    const char* generator;
    const char* saleColumn;
};
const SalePart kCoupons{"CUPON", "CUPONID", "GEN_CUPON_ID", "SELLID"};
const SalePart kRoute{"TRACE", "IDTRACE", "GEN_TRACE_ID", "IDSELL"};
const SalePart kTaxes{"TAXES", "IDTAXES", "GEN_TAXES_ID", "IDSELL"};

// A row's amounts in whole kopecks as they are written: a ticket stored long
// ago may carry fractions, and a coupon's totals are then derived from its
// rounded parts and, where its total holds it, the sale's own fee
// (schema/money_sums.h). The sale's own sums are totalled from its coupons
// when it is saved.
void roundAmounts(std::string_view table, mvschema::NamedRow& row, std::optional<double> saleFee) {
    if (table == "CUPON") {
        mvschema::couponInKopecks(row, saleFee);
        return;
    }
    for (auto& [column, value] : row) value = mvschema::moneyInKopecks(table, column, value);
}

template <size_t N>
void copyPart(db::Transaction& t, const SalePart& part, const CopiedColumn (&columns)[N],
              const db::Value& sourceId, const db::Value& refundId, std::optional<double> saleFee = std::nullopt) {
    std::string list, places;
    for (const CopiedColumn& c : columns) {
        list += std::string(", ") + c.name;
        places += std::string(", :") + c.name;
    }
    // In the order of the source rows: the refund's route runs as the ticket's did.
    db::Statement source(t, std::string("select ") + (list.c_str() + 2) + " from " + part.table +
                                " where " + part.saleColumn + " = :SALE order by " + part.key);
    source.setParam("SALE", sourceId);
    db::Statement insert(t, std::string("insert into ") + part.table + " (" + part.key + ", " +
                                part.saleColumn + list + ") values (gen_id(" + part.generator +
                                ", 1), :REFUND" + places + ")");
    source.execute();
    while (source.fetch()) {
        mvschema::NamedRow row;
        for (size_t i = 0; i < N; ++i) row.emplace_back(columns[i].name, source.value(i));
        roundAmounts(part.table, row, saleFee);
        insert.setParam("REFUND", refundId);
        for (size_t i = 0; i < N; ++i) insert.setParam(columns[i].name, copied(row[i].second, columns[i].how));
        insert.execute();
    }
}

// The refund's stored rows of `part` go, each with its own parts (a coupon's
// amounts kept as given), as every delete of such a row takes them.
void deletePart(db::Transaction& t, const SalePart& part, const db::Value& saleId) {
    if (const core::DeleteRule* rule = core::deleteRuleOf(part.table); rule && !rule->parts.empty()) {
        db::Statement rows(t, std::string("select ") + part.key + " from " + part.table + " where " +
                                  part.saleColumn + " = :SALE");
        rows.setParam("SALE", saleId);
        rows.execute();
        std::vector<db::Value> keys;
        while (rows.fetch()) keys.push_back(rows.value(0));
        for (const db::Value& key : keys) core::deleteOwnParts(t, *rule, key);
    }
    db::Statement remove(t, std::string("delete from ") + part.table + " where " + part.saleColumn +
                                " = :SALE");
    remove.setParam("SALE", saleId);
    remove.execute();
}

}  // namespace

db::Value findSoldTicket(db::Transaction& transaction, const db::Dataset& refund) {
    db::Statement find(transaction,
                       "select first 1 IDSELL from SELL where IDBSO = :IDBSO and BSONUMBER = :NUMBER "
                       "and IDOPERATIONTYPE = :SALE and IDSELL <> :REFUND order by IDSELL");
    find.setParam("IDBSO", refund.fieldByName("IDBSO").value());
    find.setParam("NUMBER", refund.fieldByName("BSONUMBER").value());
    find.setParam("SALE", db::Value(static_cast<int>(mvschema::otSale)));
    find.setParam("REFUND", refund.fieldByName("IDSELL").value());
    find.execute();
    if (!find.fetch()) return {};
    db::Value sold = find.value(0);
    find.closeCursor();
    return sold;
}

void copySoldTicket(db::Transaction& transaction, const db::Value& soldId, db::Dataset& refund) {
    db::Statement source(transaction, "select * from SELL where IDSELL = :ID");
    source.setParam("ID", soldId);
    source.execute();
    if (!source.fetch())
        throw db::Error(db::Error::Category::Usage, "Продажа " + soldId.toString() + " не найдена в базе.");
    auto column = [&](const char* name) { return source.value(static_cast<size_t>(source.columnIndex(name))); };
    if (!refund.editing()) refund.edit();
    for (const CopiedColumn& c : kRefundSaleColumns) {
        db::Field& field = refund.fieldByName(c.name);
        if (field.readOnly()) continue;
        field.setValue(copied(mvschema::moneyInKopecks("SELL", c.name, column(c.name)), c.how));
    }
    refund.fieldByName("FIRSTDATE").setValue(column("SELLDATE"));
    const db::Value fee = column("AGS");
    source.closeCursor();

    const db::Value refundId = refund.fieldByName("IDSELL").value();
    db::Savepoint step(transaction);
    // Leaving the number again copies afresh, never twice.
    for (const SalePart* part : {&kCoupons, &kRoute, &kTaxes}) deletePart(transaction, *part, refundId);
    copyPart(transaction, kCoupons, kRefundCouponColumns, soldId, refundId,
             fee.isNull() ? std::nullopt : std::optional(fee.toDouble()));
    copyPart(transaction, kRoute, kRefundTraceColumns, soldId, refundId);
    copyPart(transaction, kTaxes, kRefundTaxColumns, soldId, refundId);
    step.release();
}

void dropRowsOfUnsavedSale(db::Transaction& transaction, const db::Value& saleId) {
    releaseBlanksOfUnsavedSale(transaction, saleId);
    db::Statement stored(transaction, "select IDSELL from SELL where IDSELL = :ID");
    stored.setParam("ID", saleId);
    stored.execute();
    if (stored.fetch()) {
        stored.closeCursor();
        return;
    }
    for (const SalePart* part : {&kCoupons, &kRoute, &kTaxes}) deletePart(transaction, *part, saleId);
}

}  // namespace sale
