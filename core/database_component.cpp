/*
 * Makes, hands out and closes the run's single database connection, which the other methods reach
 * through one owning pointer.
 */
#include "core/database_component.h"

#include <stdexcept>

#include "platform/db/error.h"

namespace core {

void DatabaseComponent::open() {
    // Transactions keep a reference to the connection object: it is made once.
    if (m_connection) throw std::logic_error("the database has already been connected");
    // Parsed before the prompt, so a bad parameter line fails first and the prompt can propose the
    // configured user.
    db::ConnectionParams params = db::parseConnectionParams(DatabaseName, Params);
    if (LoginPrompt) {
        if (!m_prompt) throw std::logic_error("no login prompt for the database connection");
        std::optional<DatabaseLogin> login = m_prompt(DatabaseName, params.user);
        if (!login)
            throw db::Error(db::Error::Category::Connection, "вход в базу данных отменен");
        params.user = login->user;
        params.password = login->password;
    }
    // The pointer is set only once the connection is made: after a failure here it stays empty and
    // open() may be called again.
    m_connection = std::make_unique<db::Connection>(params);
}

db::Connection& DatabaseComponent::connection() const {
    if (!m_connection) throw std::logic_error("the database has not been connected");
    return *m_connection;
}

void DatabaseComponent::close() {
    if (connected()) m_connection->close();
}

}  // namespace core
