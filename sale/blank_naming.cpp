#include "sale/blank_naming.h"

#include <string>

#include "core/delete_rules.h"
#include "platform/db/database.h"

namespace sale {

bool namedByAnotherSale(db::Connection& connection, const db::Value& stockId,
                        const db::Value& saleId) {
    static const std::string sql = core::saleNamingStatement("BSOORDER");
    db::Transaction committed(connection, db::Isolation::ReadCommittedReadOnly);
    committed.start();
    db::Value namer;
    {
        db::Statement read(committed, sql);
        read.setParam("KEY", stockId);
        read.setParam("SALE", saleId);
        read.execute();
        if (read.fetch()) {
            namer = read.value(0);
            read.closeCursor();
        }
    }
    committed.commit();
    if (namer.isNull()) return false;
    return saleId.isNull() || namer.toInt64() != saleId.toInt64();
}

}  // namespace sale
