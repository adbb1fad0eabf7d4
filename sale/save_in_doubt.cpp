#include "sale/save_in_doubt.h"

#include <string>

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "sale/statement_cache.h"

namespace sale {
namespace {

// The first column of the statement's one row (0 with none), its cursor closed.
std::int64_t firstValue(db::Statement& statement) {
    statement.execute();
    const std::int64_t count = statement.fetch() ? statement.getInt64(0) : 0;
    statement.closeCursor();
    return count;
}

// A row of the sale written by transaction :WORK.
constexpr const char* kWrittenBy =
    "select count(*) from RDB$DATABASE where"
    " exists (select 1 from SELL where IDSELL = :SALE and RDB$RECORD_VERSION = :WORK)"
    " or exists (select 1 from CUPON where SELLID = :SALE and RDB$RECORD_VERSION = :WORK)"
    " or exists (select 1 from TRACE where IDSELL = :SALE and RDB$RECORD_VERSION = :WORK)"
    " or exists (select 1 from TAXES where IDSELL = :SALE and RDB$RECORD_VERSION = :WORK)"
    " or exists (select 1 from SELL s join PASSENGER p on p.IDPASSENGER = s.PASSENGER"
    "            where s.IDSELL = :SALE and p.RDB$RECORD_VERSION = :WORK)";

// The new sale under its key with what only it has (a null blank number
// matches nothing).
constexpr const char* kOwnRow =
    "select count(*) from SELL where IDSELL = :SALE and IDBSO = :BLANKTYPE and BSONUMBER = :BLANK"
    " and IDPERSON = :PERSON and SELLDATE = :SOLD";

bool ownRowStored(db::Transaction& read, const db::Value& saleId, const SaleOwnMarks& own) {
    db::Statement row(read, kOwnRow);
    row.setParam("SALE", saleId);
    row.setParam("BLANKTYPE", own.blankType);
    row.setParam("BLANK", own.blankNumber);
    row.setParam("PERSON", own.person);
    row.setParam("SOLD", own.sellDate);
    return firstValue(row) > 0;
}

}  // namespace

SaveMark saveMark(const db::Dataset& sale, bool newSale, std::int64_t transaction) {
    SaveMark mark{sale.fieldByName("IDSELL").value(), transaction, std::nullopt};
    if (newSale)
        mark.newSale = SaleOwnMarks{
            sale.fieldByName("IDBSO").value(), sale.fieldByName("BSONUMBER").value(),
            sale.fieldByName("IDPERSON").value(), sale.fieldByName("SELLDATE").value()};
    return mark;
}

std::int64_t currentTransaction(StatementCache& statements) {
    return firstValue(statements.statement("select CURRENT_TRANSACTION from RDB$DATABASE"));
}

bool saveStored(db::Connection& connection, const SaveMark& mark) {
    // Read committed: what the server holds now.
    db::Transaction read(connection, db::Isolation::ReadCommittedReadOnly);
    db::Statement written(read, kWrittenBy);
    written.setParam("SALE", mark.saleId);
    written.setParam("WORK", db::Value(static_cast<long long>(mark.transaction)));
    const bool stored =
        firstValue(written) > 0 || (mark.newSale && ownRowStored(read, mark.saleId, *mark.newSale));
    read.commit();
    return stored;
}

}  // namespace sale
