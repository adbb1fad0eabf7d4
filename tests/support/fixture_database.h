#pragma once
// The fixture databases of the tests: made by the schema's builder once per
// test binary (once per ctest run, shared by the processes of its tests),
// then copied by each test that writes to one.

#include <functional>
#include <string>

#include "platform/db/database.h"

namespace testing_support {

// The database of this name, a file of this process's own in a temporary
// folder kept for the whole process, built at the first call (under ctest,
// copied from the run's build of this binary): the schema's builder with `adminPassword` for
// the first administrator, then `addRows` on a connection of its own. Later
// calls with the same name return the same file (their other arguments are
// not looked at). Throws what the builder and `addRows` throw.
const std::string& builtOnce(const std::string& name, const std::string& adminPassword,
                             const std::function<void(db::Connection&)>& addRows = {});

// Runs one statement in a transaction of its own and commits it.
void execIn(db::Connection& connection, const std::string& sql);

// Runs one statement on a connection of its own to `databaseFile` and commits it.
void execInFile(const std::string& databaseFile, const std::string& sql);

// Adds a user with a hashed password: `person` is the SQL text of its
// IDPERSON ("100" or "null").
void addUser(db::Connection& connection, int id, const std::string& login, const std::string& password,
             int role, const std::string& person);

}  // namespace testing_support
