#pragma once
// Brings an office's existing database up to the schema this program makes.
// A database made by an earlier version lacks what the schema scripts added
// since (the amounts kept as given, an index, the period lock's pass for the
// exchange import); the program's rules rely on them, so the program adds
// them before it writes, once: the database then records this version of
// the schema, and a later start finds nothing to do. What the program did
// not make (a newer version's objects, an office's own change) is never
// touched.

#include <functional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "schema/builder.h"

namespace mvschema {

// The version of the schema the scripts make. A database records the version
// that made it or last brought it up to date (table SCHEMAVERSION, written by
// schema/sql/70_schema_version.sql and by the upgrade); one made before
// versions were recorded reads as 0. A change of the scripts raises it.
inline constexpr int kSchemaVersion = 1;

// How many times a change is tried while other desks' work holds what it
// needs, each try waiting the server's lock wait (a few seconds).
inline constexpr int kUpgradeAttempts = 20;

// The version `transaction`'s database records (0 for none). Throws db::Error.
int schemaVersionOf(db::Transaction& transaction);

// The views and triggers as earlier versions made them
// (schema/earlier/*.sql): the texts the upgrade may replace.
const std::vector<SchemaScript>& earlierSchemaTexts();

struct UpgradeResult {
    // What this run added or replaced, one line each ("таблица GIVENAMOUNT
    // добавлена"), in the order it was done; the version written last
    // ("версия устройства базы 1 записана").
    std::vector<std::string> done;
    // What the database still lacks because the server refused to add it.
    struct Lacking {
        std::string what;         // "таблица GIVENAMOUNT"
        std::string serverWords;  // the server's own message
        // Other desks' work held what it needs through every attempt (a desk
        // writing in the table it changes), rather than the server refusing it.
        bool heldByOthers = false;
    };
    std::vector<Lacking> lacking;
    // Whether a refusal in `lacking` was for want of the right to change the
    // schema (a login that is not the database's owner); what it leaves out
    // may fail in turn (an index of a table not made).
    bool refusedForRights = false;
    // Views and triggers the database holds in a text no version of this
    // program made (an office's own line, a newer version's column): left as
    // they are, one line each ("триггер SELL_PERIOD_LOCK оставлен как есть").
    std::vector<std::string> left;
    // The version the database records where it is newer than this program's
    // (kSchemaVersion); 0 otherwise. Such a database is not changed at all.
    int newerVersion = 0;
};

// What the upgrade is doing, as it begins each change and while a change
// waits on other desks' work ("Дополнение базы данных: таблица
// GIVENAMOUNT..."); nothing is said of a database that needs nothing.
using UpgradeProgress = std::function<void(const std::string& text)>;

// Reads the version the database records, and does nothing more where it is
// this program's or newer. Otherwise compares the database with the schema
// scripts by name and brings it to them, by the scripts' own statements, in
// their order:
// - each table, generator, exception, index, view and trigger the scripts
//   make that the database does not hold is added (a generator made so
//   starts at 0);
// - each view and trigger whose text differs from the script's is replaced
//   where it holds a text an earlier version made (earlierSchemaTexts());
//   any other text is left and listed in `left`;
// - a constraint the schema no longer has is dropped (CK_PAYTYPE_CODE_IS_KEY:
//   a peer's pay kind may stand under a key other than its code, and the
//   exchange stores it as sent);
// - once nothing is lacking, the version is recorded.
// Fixed rows and generator values are never touched: an office's
// directories, rights and keys are its own.
// Each change runs in a transaction of its own, committed at once, which
// first reads whether the database still lacks it. One that another
// connection made meanwhile (two desks starting at once) is found done and
// is not counted. While other desks' work holds what a change needs (a desk
// writing in the table it alters; a desk making the same change, not yet
// committed, whose new object's name makes the server refuse ours as a
// duplicate) the change is tried again, up to `attempts` times in all, and
// is found done once the other desk's commit holds. One the server refuses,
// or that stays held through every attempt, is listed in `lacking`, and the
// others go on. Throws db::Error when the database cannot be read.
UpgradeResult upgradeDatabase(db::Connection& connection, const UpgradeProgress& progress = {},
                              int attempts = kUpgradeAttempts);

}  // namespace mvschema
