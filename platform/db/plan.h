#pragma once
// The server's plan for a statement: how the optimizer would read it now.

#include <string>

#include "platform/db/database.h"

namespace db {

// The plan of `sql` prepared in `transaction` (started if not active), as
// the server words it ("PLAN JOIN (S INDEX (IX_SELL_SELLDATE), C INDEX
// (IX_CUPON_SELLID))"), one line per query of the statement. Parameters
// are written as for Statement. Throws Error (Syntax) when the server
// cannot prepare it.
std::string statementPlan(Transaction& transaction, const std::string& sql);

}  // namespace db
