#pragma once
// Brings an office's existing database up to the schema this program makes.
// A database made by an earlier version lacks what the schema scripts added
// since (the amounts kept as given, an index, the period lock's pass for the
// exchange import); the program's rules rely on them, so the program adds
// them before it writes, once: a database that holds them is left alone.

#include <string>
#include <vector>

#include "platform/db/database.h"

namespace mvschema {

struct UpgradeResult {
    // What this run added or replaced, one line each ("таблица GIVENAMOUNT
    // добавлена"), in the order it was done.
    std::vector<std::string> done;
    // What the database still lacks because the server refused to add it,
    // each with the server's words ("таблица GIVENAMOUNT: ...").
    std::vector<std::string> lacking;
    // Whether a refusal in `lacking` was for want of the right to change the
    // schema (a login that is not the database's owner); what it leaves out
    // may fail in turn (an index of a table not made).
    bool refusedForRights = false;
};

// Compares the database with the schema scripts by name and adds what it
// lacks, by the scripts' own statements, in their order:
// - each table, generator, exception, index, view and trigger the scripts
//   make that the database does not hold (a generator made so starts at 0);
// - each view and trigger whose text differs from the script's is replaced;
// - a constraint the schema no longer has is dropped (CK_PAYTYPE_CODE_IS_KEY).
// Fixed rows and generator values are never touched: an office's
// directories, rights and keys are its own.
// Each change runs in a transaction of its own, committed at once. One that
// another connection made meanwhile (two desks starting at once) is found
// done and is not counted; one the server refuses is listed in `lacking`,
// and the others go on. Throws db::Error when the database cannot be read.
UpgradeResult upgradeDatabase(db::Connection& connection);

}  // namespace mvschema
