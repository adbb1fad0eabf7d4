#pragma once
// The data module's connection (IBDatabase): the database name, the lines of
// its connection parameters and the login-prompt switch, as the settings file
// gives them, and the one db::Connection of the run.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection_params.h"
#include "platform/db/database.h"

namespace core {

using DatabaseLogin = db::DatabaseLogin;
using DatabaseLoginPrompt = db::DatabaseLoginPrompt;

class DatabaseComponent {
public:
    DatabaseComponent() = default;
    DatabaseComponent(const DatabaseComponent&) = delete;
    DatabaseComponent& operator=(const DatabaseComponent&) = delete;

    // A file path (embedded engine) or "host:path" (a server).
    std::string DatabaseName;
    // One parameter a line, as "name=value": user_name, password,
    // sql_role_name; lc_ctype is accepted and ignored (the connection always
    // speaks UTF8).
    std::vector<std::string> Params;
    // Ask for the user and password at connection (through the prompt).
    bool LoginPrompt = false;

    void setLoginPrompt(DatabaseLoginPrompt prompt) { m_prompt = std::move(prompt); }

    // Connects with the name and parameters above. Throws db::Error
    // (Category::Connection) when a parameter line is malformed or unknown,
    // the login prompt is cancelled, or the database cannot be opened.
    // Throws std::logic_error when it was connected before (a connection is
    // made once per run), or when LoginPrompt is on and no prompt is set.
    void open();
    bool connected() const { return m_connection && m_connection->connected(); }
    // The connection; throws std::logic_error before the first open().
    db::Connection& connection() const;
    // Commits what is active and detaches; nothing when not connected. The
    // connection object stays, so the transactions made on it can still be
    // destroyed. Throws db::Error when a commit fails (the link is kept).
    void close();

private:
    std::unique_ptr<db::Connection> m_connection;
    DatabaseLoginPrompt m_prompt;
};

}  // namespace core
