#pragma once
// "System > Fix": links blanks in stock to the sales that used them, from
// the repair views vTmp, vTmp1 and vTmpK95, while nobody else works in the
// database.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/database.h"

class TfrmMain;

namespace core {

// Who else is working in the database, as a text for the user; nothing
// when nobody is. Two sources, read in a read-only transaction of its own:
// - the login records still open in USERLOG other than `ownLoginRecord`
//   (every desk writes and commits one at login and closes it at exit), which
//   every user can read; it names the newest one's login and login time;
// - the server's attachments (MON$ATTACHMENTS) other than this one, which
//   catch programs that keep no login record; the server shows another
//   user's attachments only to the administrator and the database's owner,
//   so for other users this part sees nothing. It names the newest one's
//   address (or process or user).
// A record left open by a desk that ended without its exit routine counts
// until that user's next exit closes it. Throws db::Error when reading fails.
std::optional<std::string> otherUserOfDatabase(db::Connection& connection,
                                               std::int64_t ownLoginRecord);

// The item "Fix" (Fix1). Refused with a box when the user's rights do not
// allow it now (userMayRunMenuItem). Under the hourglass: when someone else
// works in the database, shows "База используется на другом компьютере:"
// with who it is (caption "Внимание!") and changes nothing. Otherwise logs
// "Корректировка базы (Fix) ", opens dmMain->qryBSOOrder when closed, and for
// each row of vTmp, vTmp1, vTmpK95 in turn sets IDSELL of the blank with the
// row's IDBSOORDER to the row's SELLS, through qryBSOOrder: a blank that
// qryBSOOrder does not hold is skipped. Each link is committed by its post,
// as every post is. A failure stops the repair (the blanks linked before stay
// linked), is logged ("- сбой Fix ") and shown.
// Throws only what the user services and the rights check throw.
void runBlankLinkRepair(TfrmMain& main);

}  // namespace core
