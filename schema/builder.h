#pragma once
// The database builder: makes a new Morvel database from the schema scripts
// built into this library (tables, indexes, views, fixed rows) and gives it
// a first administrator. An existing database is never touched.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace mvschema {

// A schema script as built into the library: its file name and text.
struct SchemaScript {
    std::string name;  // "10_tables.sql", ...
    std::string text;
};

// The scripts in the order the builder runs them.
const std::vector<SchemaScript>& schemaScripts();

// The environment variable that may hold the first administrator's password.
inline constexpr const char* kAdminPasswordVariable = "MORVEL_ADMIN_PASSWORD";
// The first administrator's login.
inline constexpr const char* kAdminLogin = "admin";

struct BuildOptions {
    // The first administrator's password. When empty, the builder takes it
    // from MORVEL_ADMIN_PASSWORD, and when that is unset or empty it makes one.
    std::optional<std::string> adminPassword;
};

struct BuildResult {
    enum class Outcome {
        Created,        // a new database with the schema and an administrator
        AlreadyExists,  // the database (or a file of that name) exists; nothing changed
    };
    Outcome outcome = Outcome::AlreadyExists;
    std::string adminLogin;  // set when created
    // The password the builder made, to be shown to the user once; empty
    // when it was given (options or environment) or nothing was created.
    std::string generatedPassword;
};

// Creates the database named by `params` (a file path for the embedded
// engine, or "host:path" for a server): dialect 1, UTF8, every script of
// schemaScripts(), then the USERS row of the first administrator (role
// urAdministrator) with a salted hash of the password. The password itself
// is neither stored nor logged.
// For a file path that exists, and for a server database that accepts an
// attachment, nothing is done and Outcome::AlreadyExists is returned (a file
// is not even opened). When a step fails, the half-built database is
// dropped and the error rethrown: db::Error from the server, std::invalid_argument
// from a malformed script, std::runtime_error from the password hashing.
BuildResult buildDatabase(const db::ConnectionParams& params, const BuildOptions& options = {});

// The same with other scripts in place of schemaScripts() (tests; a USERS
// table must exist after them).
BuildResult buildDatabase(const db::ConnectionParams& params, const BuildOptions& options,
                          const std::vector<SchemaScript>& scripts);

// The command-line mode: builds `database` as buildDatabase does (password
// from the environment or made) and says what happened on `out`; a made
// password is printed there once. Failures are described on `err`.
// Returns 0 when created, 3 when the database already existed, 1 on failure.
int buildDatabaseCommand(const db::ConnectionParams& params, std::ostream& out, std::ostream& err);

}  // namespace mvschema
