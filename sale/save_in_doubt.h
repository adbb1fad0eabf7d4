#pragma once
// A save whose commit met the lost link may have reached the server, which
// then lost only its answer: once connected again, the database tells
// whether it holds the save. The server keeps a transaction's work whole or
// none of it.
//
// Nothing of the sale itself tells: its key is handed out again after a
// hard end of the server (a generator's last step is lost with it), so
// another sale may be stored under it; and another desk may write every
// row of the sale again, its date and blank included, before this desk
// asks. So each save also writes a mark of its own, in its own transaction:
// the desk's row of SALESAVEMARK (the desk drawn at random as the program
// starts, the number of the save counted by it), which no other desk, no
// import and no report touches. The save is stored exactly when the desk's
// row holds its mark.

#include <cstdint>
#include <string>

namespace db {
class Connection;
class Transaction;
}  // namespace db

namespace sale {

class StatementCache;

// What tells whether a save is stored.
struct SaveMark {
    std::string desk;        // SALESAVEMARK.DESK of this run
    std::int32_t number = 0;  // SALESAVEMARK.MARK the save wrote; 0: none written
};

// Whether the database keeps the marks. One an earlier version made lacks
// their table until the upgrade adds it, which a login that may not change
// the schema cannot: its saves write none, and a save in doubt there is not
// known either way. Throws db::Error.
bool keepsSaveMarks(db::Transaction& transaction);

// Writes the next mark of this desk in the transaction `statements` work
// in, which the save's commit ends, and returns it. Throws db::Error.
SaveMark writeSaveMark(StatementCache& statements);

// Whether the database holds the save `mark` names, read afresh in a read
// of its own on `connection`. Throws db::Error.
bool saveStored(db::Connection& connection, const SaveMark& mark);

}  // namespace sale
