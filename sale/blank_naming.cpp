#include "sale/blank_naming.h"

#include <functional>
#include <string>

#include "core/delete_rules.h"
#include "platform/db/database.h"
#include "sale/statement_cache.h"
#include "schema/fixed_ids.h"

namespace sale {

namespace {

bool sharesItsSalesBlank(const db::Value& operation) {
    if (operation.isNull()) return false;
    const auto kind = operation.toInt64();
    return kind == mvschema::otRefund || kind == mvschema::otPenalty;
}

// Whether `sql` (IDSELL, IDOPERATIONTYPE of the naming sales, `saleId`'s
// first where it is one) finds a sale other than `saleId` that keeps the
// blank from it: read as committed or in the writer's transaction, as `read`
// says.
bool readNamers(StatementCache& statements, const NamingRead& read, const std::string& sql,
                const std::function<void(db::Statement&)>& bind, const db::Value& saleId) {
    db::Statement& namers = (read.committed ? statements.committed() : statements).statement(sql);
    bind(namers);
    namers.execute();
    bool first = true;
    bool another = false;
    while (!another && namers.fetch()) {
        const db::Value namer = namers.value(0);
        // The sale itself stands on the blank already.
        if (first && !saleId.isNull() && namer.toInt64() == saleId.toInt64()) break;
        first = false;
        another = !(read.refundsShare && sharesItsSalesBlank(namers.value(1)));
    }
    namers.closeCursor();
    return another;
}

// The sale being asked about first, so that it is seen standing on its blank.
const char* const kSaleFirst = " order by iif(IDSELL = cast(:SALE as integer), 0, 1), IDSELL";

}  // namespace

bool namedByAnotherSale(StatementCache& statements, const NamingRead& read,
                        const db::Value& stockId, const db::Value& saleId) {
    const auto blank = [](const char* column) {
        return std::string("(select ") + column + " from BSOORDER where IDBSOORDER = :KEY)";
    };
    static const std::string sql =
        "select IDSELL, IDOPERATIONTYPE from SELL where IDSELL = " + blank("IDSELL") + " or " +
        core::saleNamesBlank("", blank) + kSaleFirst;
    return readNamers(statements, read, sql, [&](db::Statement& namers) {
        namers.setParam("KEY", stockId);
        namers.setParam("SALE", saleId.isNull() ? db::Value(-1LL) : saleId);
    }, saleId);
}

bool numberNamedByAnotherSale(StatementCache& statements, const NamingRead& read,
                              const db::Value& blankType, const std::string& number,
                              const std::string& series, const db::Value& saleId) {
    // As the blank's delete rule names it: the sale's own blank, or its К-95
    // companion where the number is of a К-95 blank; sought by the number
    // (core::saleNamesBlank). In no order: any of them may keep the blank,
    // and an order by key would walk every sale's key to find them.
    static const std::string sql =
        "select IDSELL, IDOPERATIONTYPE from SELL where IDSELL <> :SALE and ((BSONUMBER = :NUMBER "
        "and IDBSO + 0 = :IDBSO and (coalesce(BSOSERIA, '') = '' or cast(:SERIA as varchar(3)) = '' or "
        "BSOSERIA = :SERIA)) or (K95NUMBER = cast(:NUMBER as varchar(16)) and "
        "cast(:IDBSO as integer) = " + std::to_string(mvschema::btK95) + "))";
    return readNamers(statements, read, sql, [&](db::Statement& namers) {
        namers.setParam("SALE", saleId.isNull() ? db::Value(-1LL) : saleId);
        namers.setParam("NUMBER", number);
        namers.setParam("IDBSO", blankType);
        namers.setParam("SERIA", series);
    }, db::Value());
}

}  // namespace sale
