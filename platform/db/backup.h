#pragma once
// A consistent copy of a live database, taken by Firebird itself: the
// backup service of the engine that holds the database (what "gbak -b
// -service" does), so the copy is sound while other desks keep working and
// works the same for an embedded file and for a server.

#include <string>

#include "platform/db/database.h"

namespace db {

// Backs up the database `params` name into `targetFile`, in gbak's backup
// format (restore it with "gbak -c"). The engine that holds the database
// does the work and writes the file: for a plain path the embedded engine
// of this process ("service_mgr"), for "host:path" the server on that host
// ("host:service_mgr"), so `targetFile` is a path on that machine. An
// existing file of that name is replaced. Blocks until the backup is done.
// The user and password of `params` must be allowed to back up the
// database (its owner or the administrator).
// Throws Error: Category::Connection when the service manager cannot be
// reached or refuses the user, Category::Other with the engine's message
// when the backup fails (the database is left as it was).
void backupDatabase(const ConnectionParams& params, const std::string& targetFile);

// The service manager's name for a database name: "service_mgr" for a
// local file, "host:service_mgr" (or "host/port:service_mgr") for a server.
std::string serviceManagerName(const std::string& database);

// The database's path as the engine that holds it names it: the name
// itself for a local file, the part after "host:" for a server.
std::string pathOnEngine(const std::string& database);

}  // namespace db
