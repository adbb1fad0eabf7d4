/*
 * Answers from two queries run in one read-only transaction that lasts for the call. The role
 * comes first; a vanished user or a cashier is turned away before the rights are read, and for the
 * rest the rows of the role settle two flags that must both hold.
 */
#include "core/menu_rights.h"

#include "core/mv_dm.h"
#include "schema/fixed_ids.h"

namespace core {
namespace {

// USERS.IDROLE of the user now; nothing when the row is gone.
std::optional<std::int64_t> currentRole(db::Transaction& reading, std::int64_t userId) {
    db::Statement role(reading, "select IDROLE from USERS where IDUSERS = :ID");
    role.setParam("ID", static_cast<long long>(userId));
    role.execute();
    if (!role.fetch()) return std::nullopt;
    const std::int64_t id = role.getInt64(0);
    role.closeCursor();
    return id;
}

}  // namespace

bool userMayRunMenuItem(db::Connection& connection, const VerifiedUser& user, int top, int sub) {
    db::Transaction reading(connection, db::Isolation::ReadCommittedReadOnly);
    const std::optional<std::int64_t> role = currentRole(reading, user.id);
    if (!role || *role == mvschema::urCashier) return false;

    db::Statement rights(reading,
                         "select m.ITEM2, um.ACCESS from USERMENU um "
                         "join MENU m on m.IDMENU = um.IDMENU "
                         "where um.IDROLE = :ROLE and m.ITEM1 = :TOP and m.ITEM3 is null "
                         "and (m.ITEM2 is null or m.ITEM2 = :SUB) "
                         "order by um.IDUSERMENU");
    rights.setParam("ROLE", static_cast<long long>(*role));
    rights.setParam("TOP", top);
    rights.setParam("SUB", sub);
    rights.execute();
    bool menuShown = true;
    bool itemShown = true;
    while (rights.fetch()) {
        // A null ACCESS, like a value other than the two tested below, leaves the flag as the
        // earlier rows set it.
        if (rights.isNull(1)) continue;
        const std::int64_t access = rights.getInt64(1);
        // A null ITEM2 speaks of the whole menu. With separate flags, a visible row for item 3.2
        // does not undo a hidden row for menu 3.
        bool& shown = rights.isNull(0) ? menuShown : itemShown;
        if (access == mvschema::maHidden) shown = false;
        if (access == mvschema::maVisible) shown = true;
    }
    return menuShown && itemShown;
}

}  // namespace core
