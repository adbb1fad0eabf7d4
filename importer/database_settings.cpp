#include "importer/database_settings.h"

#include <stdexcept>

#include "platform/db/error.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/setting_rules.h"

namespace pelmora {
namespace {

constexpr const char* kSection = "Database";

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

db::Error unknownParam(const std::string& line) {
    return db::Error(db::Error::Category::Connection,
                     "неизвестный параметр соединения \"" + line + "\"");
}

}  // namespace

DatabaseSettings readDatabaseSettings(const std::filesystem::path& settingsFile) {
    const ini::IniFile file(settingsFile);
    const std::string password = ini::readTextOr(file, kSection, "Password", kDefaultPassword);
    DatabaseSettings settings;
    settings.name = (std::filesystem::absolute(settingsFile).parent_path() / kDefaultDatabaseFileName).string();
    settings.params = {"user_name=SYSDBA", "password=" + password};
    const std::string name = ini::readText(file, kSection, "Name");
    if (name == ini::kAbsent) return settings;
    settings.name = name;
    settings.defaultDatabase = false;
    const std::string params = ini::readText(file, kSection, "Params");
    if (params != ini::kAbsent) settings.params = {params};
    settings.loginPrompt = ini::readOnAtOne(file, kSection, "LoginPrompt");
    return settings;
}

db::ConnectionParams connectionParams(const DatabaseSettings& settings) {
    db::ConnectionParams params{settings.name};
    for (const std::string& raw : settings.params) {
        const std::string line = trim(raw);
        if (line.empty()) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) throw unknownParam(line);
        const std::string name = lowerAscii(trim(line.substr(0, eq)));
        const std::string value = trim(line.substr(eq + 1));
        if (name == "user_name") {
            params.user = value;
        } else if (name == "password") {
            params.password = value;
        } else if (name == "sql_role_name") {
            params.role = value;
        } else if (name != "lc_ctype") {
            throw unknownParam(line);
        }
    }
    return params;
}

std::unique_ptr<db::Connection> connect(const DatabaseSettings& settings, const LoginPrompt& prompt) {
    if (settings.defaultDatabase && !std::filesystem::exists(settings.name))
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
    return std::make_unique<db::Connection>(params);
}

}  // namespace pelmora
