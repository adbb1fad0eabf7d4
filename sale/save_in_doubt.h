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
// transaction's number is never handed out again, but a row keeps it only
// until the row is written again: another desk may change every row of the
// sale before this desk asks. A new sale is found then by its key together
// with what only it has: a blank is sold once, so a sale under a key handed
// out again never carries the same blank, cashier and date.

#include <cstdint>
#include <optional>

#include "platform/db/value.h"

namespace db {
class Connection;
class Dataset;
}

namespace sale {

class StatementCache;

// What only a new sale has besides its key, as its row holds it.
struct SaleOwnMarks {
    db::Value blankType;    // SELL.IDBSO
    db::Value blankNumber;  // SELL.BSONUMBER
    db::Value person;       // SELL.IDPERSON
    db::Value sellDate;     // SELL.SELLDATE
};

// What tells whether a save is stored.
struct SaveMark {
    db::Value saleId;  // SELL.IDSELL
    // The transaction the save's commit ends.
    std::int64_t transaction = 0;
    // A new sale's own marks. None for an edit: its sale is stored whatever
    // became of the save, so only the transaction tells.
    std::optional<SaleOwnMarks> newSale;
};

// The mark of a save whose sale row `sale` stands on as the save wrote it,
// in `transaction`; `newSale` for a sale stored for the first time.
SaveMark saveMark(const db::Dataset& sale, bool newSale, std::int64_t transaction);

// The number of the transaction `statements` work in, which their next
// commit ends. Throws db::Error.
std::int64_t currentTransaction(StatementCache& statements);

// Whether the database holds the save `mark` names, read afresh in a read
// of its own on `connection`: a row of the sale (its own, a coupon, route
// point or tax line, its passenger) that the save's transaction wrote, or,
// for a new sale, its row under its key with its own blank, cashier and
// date, whatever wrote it since. Another sale stored under the same key is
// not it. A sale without a blank number is found by its transaction alone.
// Throws db::Error.
bool saveStored(db::Connection& connection, const SaveMark& mark);

}  // namespace sale
