/*
 * Turns the [Database] section into a DatabaseSettings value and opens a connection from it.
 * Reading only fills the struct. Connecting checks a file target, builds the parameters, lets the
 * prompt replace the user and password, and attaches last.
 */
#include "importer/database_settings.h"

#include <stdexcept>

#include "platform/db/error.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/setting_rules.h"

namespace pelmora {
namespace {

constexpr const char* kSection = "Database";

}  // namespace

DatabaseSettings readDatabaseSettings(const std::filesystem::path& settingsFile) {
    const ini::IniFile file(settingsFile);
    const std::string password = ini::readTextOr(file, kSection, "Password", kDefaultPassword);
    DatabaseSettings settings;
    // The path is made absolute first: a bare "Morvel.ini" has an empty parent_path(), while its
    // absolute form gives the current directory.
    settings.name = (std::filesystem::absolute(settingsFile).parent_path() / kDefaultDatabaseFileName).string();
    // A Name without Params keeps these two lines; a Params value replaces both, so Password then
    // has no effect.
    settings.params = {"user_name=SYSDBA", "password=" + password};
    const std::string name = ini::readText(file, kSection, "Name");
    if (name == ini::kAbsent) return settings;
    settings.name = db::databaseBeside(name, std::filesystem::absolute(settingsFile).parent_path());
    settings.defaultDatabase = false;
    const std::string params = ini::readText(file, kSection, "Params");
    if (params != ini::kAbsent) settings.params = {params};
    settings.loginPrompt = ini::readOnAtOne(file, kSection, "LoginPrompt");
    return settings;
}

db::ConnectionParams connectionParams(const DatabaseSettings& settings) {
    return db::parseConnectionParams(settings.name, settings.params);
}

std::unique_ptr<db::Connection> connect(const DatabaseSettings& settings, const LoginPrompt& prompt) {
    // A server name is not tested as a local file. The check precedes the prompt, so nobody types
    // a password for a missing file.
    if (!db::isServerName(settings.name) && !std::filesystem::exists(settings.name))
        throw std::runtime_error("Не найдена база данных " + settings.name +
                                 ". Pelmora работает с базой программы Morvel: запустите сначала "
                                 "Morvel, чтобы создать её, или укажите базу в разделе [Database] "
                                 "файла " + kSettingsFileName + ".");
    db::ConnectionParams params = connectionParams(settings);
    if (settings.loginPrompt) {
        if (!prompt) throw std::logic_error("no login prompt for the database connection");
        const std::optional<DatabaseLogin> login = prompt(settings.name, params.user);
        if (!login) throw db::Error(db::Error::Category::Connection, "вход в базу данных отменен");
        params.user = login->user;
        params.password = login->password;
    }
    // The connection is built inside the lambda so that its db::Error is thrown within the try
    // block of reachable() and can be reworded.
    return reachable(settings.name, [&] { return std::make_unique<db::Connection>(params); });
}

}  // namespace pelmora
