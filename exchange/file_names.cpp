/*
 * Builds the names of exchange files from a table word and a day of the month, and finds such
 * files in a folder whatever the case of their letters. Writing and searching both go through
 * exchangeFileName(), so they agree on the form of a name.
 */
#include "exchange/file_names.h"

#include <algorithm>
#include <stdexcept>

#include "exchange/ascii.h"

namespace exchange {

namespace fs = std::filesystem;

std::string daySuffix(int day) {
    if (day < 1 || day > 31) throw std::invalid_argument("день месяца " + std::to_string(day) + " вне 1..31");
    return std::to_string(day);
}

std::optional<int> parseDaySuffix(std::string_view suffix) {
    // The day must be written as daySuffix() writes it: "7" and "31" pass, while "07", "0" and
    // "123" do not. With two digits at most, the sum below cannot pass 99.
    if (suffix.empty() || suffix.size() > 2 || suffix[0] == '0') return std::nullopt;
    int day = 0;
    for (char c : suffix) {
        if (c < '0' || c > '9') return std::nullopt;
        day = day * 10 + (c - '0');
    }
    if (day > 31) return std::nullopt;
    return day;
}

std::string exchangeFileName(std::string_view word, int day) {
    return "export_" + std::string(word) + daySuffix(day) + ".txt";
}

std::vector<fs::path> entriesNamedIgnoringCase(const fs::path& folder, std::string_view name) {
    std::vector<fs::path> found;
    if (!fs::is_directory(folder)) return found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (equalsIgnoringAsciiCase(entry.path().filename().string(), name)) found.push_back(entry.path());
    }
    // A directory is listed in no fixed order; sorting keeps the result and the error text built
    // from it stable.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<fs::path> findExchangeFile(const fs::path& folder, std::string_view word,
                                         std::string_view suffix) {
    const std::optional<int> day = parseDaySuffix(suffix);
    if (!day) throw std::invalid_argument("\"" + std::string(suffix) + "\" не является днем месяца (1..31)");
    const std::string name = exchangeFileName(word, *day);
    const std::vector<fs::path> found = entriesNamedIgnoringCase(folder, name);
    if (found.empty()) return std::nullopt;
    if (found.size() == 1) return found.front();
    // Several names can differ only in case where the file system allows it. The exact spelling
    // then wins; without one the choice would be a guess, so the search fails and lists them.
    for (const fs::path& path : found)
        if (path.filename() == name) return path;
    std::string names;
    for (const fs::path& path : found) names += (names.empty() ? "" : ", ") + path.filename().string();
    throw std::runtime_error("в папке " + folder.string() + " несколько файлов " + name + ": " + names);
}

}  // namespace exchange
