#pragma once
// The database Pelmora works on, as Morvel's settings file names it: only
// the section [Database] of Morvel.ini, read with the office's usual rules
// (an absent key reads "*Null*").
//
//   Name         the database: a file for the embedded engine, or host:path
//   Params       one connection-parameter line ("user_name=..."), read only
//                with Name; it replaces the built-in lines
//   LoginPrompt  "1": ask for the user and password when connecting; read
//                only with Name
//   Password     the password of the built-in parameter lines; default
//                "gravelpit"
//
// Without Name the embedded database Morvel.fdb beside the settings file is
// used, as Morvel uses it; a relative Name lies beside the settings file too.
// Pelmora never creates a database.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection_params.h"
#include "platform/db/database.h"

namespace pelmora {

inline constexpr const char* kSettingsFileName = "Morvel.ini";
inline constexpr const char* kDefaultDatabaseFileName = "Morvel.fdb";
// The password of the built-in parameters unless [Database] Password names another.
inline constexpr const char* kDefaultPassword = "gravelpit";

struct DatabaseSettings {
    std::string name;                // file path or host:path
    std::vector<std::string> params;  // one "name=value" a line
    bool loginPrompt = false;
    bool defaultDatabase = true;     // no Name: Morvel.fdb beside the settings file
};

// Reads [Database] of `settingsFile`; an absent file or section gives the
// default database with the built-in parameters. Throws ini::Error when the
// file exists but cannot be read.
DatabaseSettings readDatabaseSettings(const std::filesystem::path& settingsFile);

// The connection parameters of the settings (db::parseConnectionParams).
db::ConnectionParams connectionParams(const DatabaseSettings& settings);

using DatabaseLogin = db::DatabaseLogin;
using LoginPrompt = db::DatabaseLoginPrompt;

// Connects as the settings say. Throws std::runtime_error naming the file
// when an embedded database file does not exist (Pelmora does not make one),
// db::Error (Connection) when the prompt is cancelled or the database cannot
// be opened (a server that cannot be reached told in Russian, by
// reachable()), std::logic_error when the prompt is on and none is given.
std::unique_ptr<db::Connection> connect(const DatabaseSettings& settings, const LoginPrompt& prompt);

// Runs `attach` (a connect or a reconnect to the database `name`); a server
// it cannot reach is told in Russian, the server's words after. Other
// failures go on as they are.
template <class Attach>
auto reachable(const std::string& name, Attach&& attach) -> decltype(attach()) {
    try {
        return attach();
    } catch (const db::Error& e) {
        if (!e.networkFailure()) throw;
        throw db::Error(db::Error::Category::Connection,
                        "Сервер базы данных недоступен: не удалось подключиться к " + name +
                            ". Проверьте, что сервер запущен и компьютер с ним доступен по сети, "
                            "и повторите.\n\nОтвет сервера: " + e.message(),
                        e.sqlCode(), e.gdsCode());
    }
}

}  // namespace pelmora
