#pragma once
// A save whose commit met the lost link may have reached the server, which
// then lost only its answer: once connected again, the database tells
// whether it holds the save. The server keeps a transaction's work whole or
// none of it, and every row version names the transaction that wrote it.

#include <cstdint>
#include <optional>

#include "platform/db/value.h"

namespace db {
class Connection;
}

namespace sale {

class StatementCache;

// What tells whether a save is stored.
struct SaveMark {
    db::Value saleId;  // SELL.IDSELL
    // A stored sale edited: the transaction the save's commit ends. None for
    // a new sale, whose row is there only once its save held.
    std::optional<std::int64_t> transaction;
};

// The number of the transaction `statements` work in, which their next
// commit ends. Throws db::Error.
std::int64_t currentTransaction(StatementCache& statements);

// Whether the database holds the save `mark` names, read afresh in a read
// of its own on `connection`: a new sale's row is there; an edited sale has
// a row (its own, a coupon, route point or tax line, its passenger) that
// the save's transaction wrote. Throws db::Error.
bool saveStored(db::Connection& connection, const SaveMark& mark);

}  // namespace sale
