#include "sale/save_in_doubt.h"

#include <cstdio>
#include <random>

#include "platform/db/database.h"
#include "sale/statement_cache.h"
#include "schema/given_amounts.h"

namespace sale {
namespace {

// This run's desk: 64 bits drawn once, as 16 hex digits. Two runs drawing
// the same are as likely as never.
const std::string& thisDesk() {
    static const std::string desk = [] {
        std::random_device random;
        const std::uint64_t bits = (std::uint64_t{random()} << 32) ^ random();
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
        return std::string(text);
    }();
    return desk;
}

std::int32_t g_lastMark = 0;  // the number of this run's last save

}  // namespace

bool keepsSaveMarks(db::Transaction& transaction) {
    return mvschema::holdsTable(transaction, "SALESAVEMARK");
}

SaveMark writeSaveMark(StatementCache& statements) {
    const SaveMark mark{thisDesk(), ++g_lastMark};
    db::Statement& write = statements.statement(
        "update or insert into SALESAVEMARK (DESK, MARK) values (:DESK, :MARK) matching (DESK)");
    write.setParam("DESK", db::Value(mark.desk));
    write.setParam("MARK", db::Value(mark.number));
    write.execute();
    return mark;
}

bool saveStored(db::Connection& connection, const SaveMark& mark) {
    // Read committed: what the server holds now.
    db::Transaction read(connection, db::Isolation::ReadCommittedReadOnly);
    db::Statement row(read, "select count(*) from SALESAVEMARK where DESK = :DESK and MARK = :MARK");
    row.setParam("DESK", db::Value(mark.desk));
    row.setParam("MARK", db::Value(mark.number));
    row.execute();
    const bool stored = row.fetch() && row.getInt64(0) > 0;
    row.closeCursor();
    read.commit();
    return stored;
}

}  // namespace sale
