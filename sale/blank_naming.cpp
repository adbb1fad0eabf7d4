#include "sale/blank_naming.h"

#include <functional>
#include <string>

#include "core/delete_rules.h"
#include "platform/db/database.h"
#include "schema/fixed_ids.h"

namespace sale {

namespace {

// The first sale `sql` finds with `bind`'s parameters, read as committed.
db::Value firstNamer(db::Connection& connection, const std::string& sql,
                     const std::function<void(db::Statement&)>& bind) {
    db::Transaction committed(connection, db::Isolation::ReadCommittedReadOnly);
    committed.start();
    db::Value namer;
    {
        db::Statement read(committed, sql);
        bind(read);
        read.execute();
        if (read.fetch()) {
            namer = read.value(0);
            read.closeCursor();
        }
    }
    committed.commit();
    return namer;
}

}  // namespace

bool namedByAnotherSale(db::Connection& connection, const db::Value& stockId,
                        const db::Value& saleId) {
    static const std::string sql = core::saleNamingStatement("BSOORDER");
    const db::Value namer = firstNamer(connection, sql, [&](db::Statement& read) {
        read.setParam("KEY", stockId);
        read.setParam("SALE", saleId);
    });
    if (namer.isNull()) return false;
    return saleId.isNull() || namer.toInt64() != saleId.toInt64();
}

bool numberNamedByAnotherSale(db::Connection& connection, const db::Value& blankType,
                              const std::string& number, const std::string& series,
                              const db::Value& saleId) {
    // As the blank's delete rule names it: the sale's own blank, or its К-95
    // companion where the number is of a К-95 blank.
    static const std::string sql =
        "select first 1 IDSELL from SELL where IDSELL <> :SALE and ((BSONUMBER = :NUMBER and "
        "IDBSO = :IDBSO and (coalesce(BSOSERIA, '') = '' or cast(:SERIA as varchar(3)) = '' or "
        "BSOSERIA = :SERIA)) or (K95NUMBER = cast(:NUMBER as varchar(16)) and "
        "cast(:IDBSO as integer) = " + std::to_string(mvschema::btK95) + "))";
    return !firstNamer(connection, sql, [&](db::Statement& read) {
                read.setParam("SALE", saleId.isNull() ? db::Value(-1LL) : saleId);
                read.setParam("NUMBER", number);
                read.setParam("IDBSO", blankType);
                read.setParam("SERIA", series);
            }).isNull();
}

}  // namespace sale
