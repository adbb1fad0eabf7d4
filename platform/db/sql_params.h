#pragma once
// Named parameters in SQL text: ":name" becomes "?" for the server, and the
// names are kept in the order they stand.

#include <string>
#include <vector>

namespace db {

struct ParsedSql {
    std::string text;                 // the SQL with every parameter as "?"
    std::vector<std::string> params;  // one name per "?", upper case; "" for a bare "?"
};

// Replaces ":name" outside quoted strings and comments with "?". With
// `scanNames` off the text goes to the server unchanged (a statement whose
// text holds colons of its own) and only bare "?" count as parameters.
ParsedSql parseSqlParams(const std::string& sql, bool scanNames = true);

}  // namespace db
