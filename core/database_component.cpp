#include "core/database_component.h"

#include <stdexcept>

#include "platform/db/error.h"

namespace core {
namespace {

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

db::Error badParam(const std::string& line) {
    return db::Error(db::Error::Category::Connection,
                     "неизвестный параметр соединения \"" + line + "\"");
}

}  // namespace

db::ConnectionParams DatabaseComponent::parseParams(const std::string& database,
                                                    const std::vector<std::string>& lines) {
    db::ConnectionParams params{database};
    for (const std::string& raw : lines) {
        const std::string line = trim(raw);
        if (line.empty()) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) throw badParam(line);
        const std::string name = lowerAscii(trim(line.substr(0, eq)));
        const std::string value = trim(line.substr(eq + 1));
        if (name == "user_name") {
            params.user = value;
        } else if (name == "password") {
            params.password = value;
        } else if (name == "sql_role_name") {
            params.role = value;
        } else if (name != "lc_ctype") {
            throw badParam(line);
        }
    }
    return params;
}

void DatabaseComponent::open() {
    // Transactions keep a reference to the connection object: it is made once.
    if (m_connection) throw std::logic_error("the database has already been connected");
    db::ConnectionParams params = parseParams(DatabaseName, Params);
    if (LoginPrompt) {
        if (!m_prompt) throw std::logic_error("no login prompt for the database connection");
        std::optional<DatabaseLogin> login = m_prompt(DatabaseName, params.user);
        if (!login)
            throw db::Error(db::Error::Category::Connection, "вход в базу данных отменен");
        params.user = login->user;
        params.password = login->password;
    }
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
