/*
 * Writes sale keys into the blanks' rows from three repair views, once it has found nobody else in
 * the database. The entry point checks the user's rights, then rows still being typed, then other
 * users, and stops at the first obstacle. Only then does it change rows, through the data module's
 * own blank list. A failure during the changes is logged and shown here, while one from the
 * earlier checks goes to the caller.
 */
#include "core/db_repair.h"

#include "core/menu_rights.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/db/query.h"
#include "platform/log/error_log.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"

namespace core {
namespace {

// The item's position in the main menu (System > Fix).
constexpr int kSystemMenu = 7;
constexpr int kFixItem = 1;

// A login record without DATEOUT counts as a user still at work; the newest one other than our own
// is described.
std::optional<std::string> openLoginRecord(db::Transaction& reading, std::int64_t own) {
    db::Statement logins(reading,
                         "select first 1 u.LOGIN, l.IDUSERS, l.DATEIN from USERLOG l "
                         "left join USERS u on u.IDUSERS = l.IDUSERS "
                         "where l.DATEOUT is null and l.IDUSERLOG <> :OWN "
                         "order by l.IDUSERLOG desc");
    logins.setParam("OWN", static_cast<long long>(own));
    logins.execute();
    if (!logins.fetch()) return std::nullopt;
    // The left join keeps a login whose user row is missing, and the user's number then stands in
    // for the name, as in "пользователь 12".
    std::string who = logins.isNull(0) ? "пользователь " + logins.getString(1) : logins.getString(0);
    if (!logins.isNull(2)) who += ", вход " + logins.getDateTime(2).toString();
    logins.closeCursor();
    return who;
}

// Asks the engine itself for connections other than this one, leaving out its system ones. The
// description is the first of remote address, process and user that is not null.
std::optional<std::string> otherAttachment(db::Transaction& reading) {
    db::Statement attachments(
        reading,
        "select first 1 coalesce(a.MON$REMOTE_ADDRESS, a.MON$REMOTE_PROCESS, a.MON$USER) "
        "from MON$ATTACHMENTS a "
        "where a.MON$ATTACHMENT_ID <> current_connection and a.MON$SYSTEM_FLAG = 0 "
        "order by a.MON$ATTACHMENT_ID desc",
        false);
    attachments.execute();
    if (!attachments.fetch()) return std::nullopt;
    std::string where = attachments.getString(0);
    attachments.closeCursor();
    return where;
}

// Sets IDSELL of every blank a repair view names, as far as qryBSOOrder
// holds it.
void linkBlanks(TdmMain& dm) {
    if (!dm.qryBSOOrder.active()) dm.qryBSOOrder.open();
    db::Query views(dm.IBTransactionSell.get());
    views.setName("qryTMP");
    // The views are applied in this order, so a blank named more than once ends with the sale of
    // the last row read: 5 from vTmp, then 8 from vTmpK95, leaves 8.
    for (const char* view : {"vTmp", "vTmp1", "vTmpK95"}) {
        views.sql().clear();
        views.sql().add(std::string("Select * from ") + view);
        views.open();
        for (; !views.eof(); views.next()) {
            // The edit below acts on the row locate has moved to, so a blank that is not found has
            // to be skipped.
            if (!dm.qryBSOOrder.locate("IDBSOOrder", views.fieldByName("IDBSOOrder").value()))
                continue;
            dm.qryBSOOrder.edit();
            dm.qryBSOOrder.fieldByName("IDSell").setAsInteger(views.fieldByName("Sells").asInteger());
            dm.qryBSOOrder.post();
        }
    }
    views.close();
}

}  // namespace

// Login records come first because they can name the person; the attachments then catch a
// connection that has no open login record.
std::optional<std::string> otherUserOfDatabase(db::Connection& connection,
                                               std::int64_t ownLoginRecord) {
    db::Transaction reading(connection, db::Isolation::ReadCommittedReadOnly);
    if (auto who = openLoginRecord(reading, ownLoginRecord)) return who;
    return otherAttachment(reading);
}

void runBlankLinkRepair(TfrmMain& main) {
    TdmMain& dm = *dmMain;
    db::Connection& connection = dm.IBDatabase.connection();
    // The test for a logged-in user must stay first, as the rights check dereferences it; with no
    // user the repair is refused.
    if (!dm.LoginUser || !userMayRunMenuItem(connection, *dm.LoginUser, kSystemMenu, kFixItem)) {
        ui::showRefusal("У пользователя нет права на корректировку базы (Fix).");
        return;
    }
    // The repair moves through the stock list: a row typed in a stock window would be left.
    if (dm.typedRows.stops(dm.qryBSOOrder)) return;
    ui::BusyCursor busy;
    if (auto other = otherUserOfDatabase(connection, main.loginRecordId())) {
        ui::showRefusal("База используется на другом компьютере:" + *other);
        return;
    }
    mvlog::errorLog().writeLine("Корректировка базы (Fix) ");
    try {
        linkBlanks(dm);
    } catch (const std::exception& e) {
        // The blank being changed is dropped; those posted before stay.
        if (dm.qryBSOOrder.editing()) dm.qryBSOOrder.cancel();
        mvlog::errorLog().writeFailure("сбой Fix ", e.what());
        // The general error box appears only when showAsRefusal reports that it has not shown the
        // failure itself.
        if (!ui::showAsRefusal("Корректировка базы (Fix) прервана", e))
            ui::showMessage(std::string("Корректировка базы (Fix) прервана: ") + e.what(), "Ошибка",
                            ui::Buttons::Ok, ui::Icon::Error);
    }
}

}  // namespace core
