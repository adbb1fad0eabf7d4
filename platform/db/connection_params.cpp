/*
 * Turns "name=value" lines into connection parameters and places a relative database name in a
 * given folder.
 */
#include "platform/db/connection_params.h"

namespace db {
namespace {

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Changes A to Z only, whatever the locale, so the bytes of UTF-8 letters pass through untouched.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

Error unknownParam(const std::string& line) {
    return Error(Error::Category::Connection, "неизвестный параметр соединения \"" + line + "\"");
}

}  // namespace

ConnectionParams parseConnectionParams(const std::string& database,
                                       const std::vector<std::string>& lines) {
    ConnectionParams params{database};
    for (const std::string& raw : lines) {
        const std::string line = trim(raw);
        if (line.empty()) continue;
        // The first "=" splits the line, so "password = a=b" sets the password to "a=b". A value
        // may be empty, and a repeated name overwrites the earlier value.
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

std::string databaseBeside(const std::string& name, const std::filesystem::path& folder) {
    // An empty name must stay empty: joined to the folder it would name the folder itself. A
    // server name is no path on this machine.
    if (name.empty() || isServerName(name)) return name;
    const std::filesystem::path path(name);
    if (path.is_absolute()) return name;
    return (folder / path).string();
}

}  // namespace db
