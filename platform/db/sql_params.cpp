/*
 * Walks the SQL once from left to right, copying quoted parts and comments through as they stand
 * and writing "?" for each :name found elsewhere. A name or an empty string joins the parameter
 * list together with its "?", so entry i of the list belongs to parameter i.
 */
#include "platform/db/sql_params.h"

#include <cctype>

namespace db {
namespace {
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}
}  // namespace

ParsedSql parseSqlParams(const std::string& sql, bool scanNames) {
    ParsedSql out;
    out.text.reserve(sql.size());
    size_t i = 0;
    const size_t n = sql.size();
    while (i < n) {
        char c = sql[i];
        if (c == '\'' || c == '"') {  // a quoted string or identifier, '' doubled inside
            size_t end = i + 1;
            while (end < n) {
                if (sql[end] == c) {
                    if (end + 1 < n && sql[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // An unclosed quote runs to the end of the text, and i never passes n.
            end = end < n ? end + 1 : n;
            out.text.append(sql, i, end - i);
            i = end;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            size_t end = sql.find('\n', i);
            // The newline stays for the next pass, which copies it as an ordinary character.
            end = end == std::string::npos ? n : end;
            out.text.append(sql, i, end - i);
            i = end;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t end = sql.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
            out.text.append(sql, i, end - i);
            i = end;
        } else if (c == '?') {
            out.params.emplace_back();
            out.text.push_back(c);
            ++i;
        } else if (scanNames && c == ':' && i + 1 < n && isNameChar(sql[i + 1])) {
            size_t end = i + 1;
            std::string name;
            while (end < n && isNameChar(sql[end])) {
                name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(sql[end]))));
                ++end;
            }
            // A repeated name gets an entry each time: "A = :id or B = :ID" becomes "A = ? or B =
            // ?" with the names ID, ID.
            out.params.push_back(name);
            out.text.push_back('?');
            i = end;
        } else {
            out.text.push_back(c);
            ++i;
        }
    }
    return out;
}

}  // namespace db
