#pragma once
// The connection as a settings file describes it: the database name and
// parameter lines "name=value", and the login prompt's answer.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace db {

// The user and password typed into a login prompt.
struct DatabaseLogin {
    std::string user;
    std::string password;
};

// Asks for the user and password of `database`, proposing `user`; nothing
// when the user cancels.
using DatabaseLoginPrompt =
    std::function<std::optional<DatabaseLogin>(const std::string& database, const std::string& user)>;

// The parameters of `lines` for `database`: user SYSDBA unless a line names
// another. Known names (any case): user_name, password, sql_role_name, and
// lc_ctype, which is accepted and ignored (the connection always speaks
// UTF8). Blank lines are skipped. Throws Error (Category::Connection) naming
// a line that is not "name=value" with a known name.
ConnectionParams parseConnectionParams(const std::string& database,
                                       const std::vector<std::string>& lines);

// The database a settings file names, as both programs open it: a server
// name ("host:path") as written, an absolute file path as written, a relative
// one (a plain "Morvel.fdb") taken from `folder`, the settings file's own
// folder beside the programs, whatever the current folder is.
std::string databaseBeside(const std::string& name, const std::filesystem::path& folder);

}  // namespace db
