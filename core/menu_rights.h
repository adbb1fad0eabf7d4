#pragma once
// Whether the user of this run may run one of the main menu's maintenance
// tasks, decided when the task runs rather than by what the menu showed at
// login: the rights may have changed since, and a hidden item is no guard.

#include <cstdint>

#include "platform/db/database.h"

struct VerifiedUser;

namespace core {

// True when `user` may run the item at `top`.`sub` of the main menu, as
// the database says now: the user's role is read again from USERS, the
// cashier role (who works only with his own data) never may, and for the
// other roles the rows of USERMENU joined with MENU decide as at login (the
// item and its menu are shown unless a row of the role hides them; later
// rows win). Reads in a read-only transaction of its own on `connection`.
// A user no longer in USERS may not. Throws db::Error when reading fails.
bool userMayRunMenuItem(db::Connection& connection, const VerifiedUser& user, int top, int sub);

}  // namespace core
