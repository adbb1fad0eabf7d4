#pragma once
// A save whose commit met the lost link may have reached the server, which
// then lost only its answer: once connected again, the database tells
// whether it holds the save. The server keeps a transaction's work whole or
// none of it, and every row version names the transaction that wrote it.
//
// The sale's key tells nothing on its own: a generator's last value, taken
// by a save the server never committed, is handed out again after a hard
// end of the server (a crash, a power cut), so another desk or the import
// may store its own sale under that key before this desk asks. A
// transaction's number is never handed out again.

#include <cstdint>

#include "platform/db/value.h"

namespace db {
class Connection;
}

namespace sale {

class StatementCache;

// What tells whether a save is stored.
struct SaveMark {
    db::Value saleId;  // SELL.IDSELL
    // The transaction the save's commit ends.
    std::int64_t transaction = 0;
};

// The number of the transaction `statements` work in, which their next
// commit ends. Throws db::Error.
std::int64_t currentTransaction(StatementCache& statements);

// Whether the database holds the save `mark` names, read afresh in a read
// of its own on `connection`: a row of the sale (its own, a coupon, route
// point or tax line, its passenger) that the save's transaction wrote. A
// new sale's or an edit's alike; another sale stored under the same key
// is not it. Throws db::Error.
bool saveStored(db::Connection& connection, const SaveMark& mark);

}  // namespace sale
