#pragma once
// Small pieces the steps share: keys drawn from a generator and lookups of
// a code in a directory, each a statement prepared once per step.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/db/database.h"

namespace pelmora::detail {

// The next keys of one generator, inside the step's transaction.
class KeyGenerator {
public:
    // `generator` comes from the program's own list (a plain identifier).
    KeyGenerator(db::Transaction& transaction, const std::string& generator);
    // Throws db::Error.
    std::int64_t next();

private:
    db::Statement m_statement;
};

// The id of the first row whose code column equals a value, 0 when there is
// none: `sql` selects one integer with a single "?" for the code, ordered by
// key. A NULL code matches nothing. With `cached` on, each code is asked
// once per step (for directories, which the step does not change).
class CodeLookup {
public:
    CodeLookup(db::Transaction& transaction, const std::string& sql, bool cached);
    // Throws db::Error.
    std::int64_t find(const db::Value& code);

private:
    std::int64_t ask(const db::Value& code);

    db::Statement m_statement;
    bool m_cached;
    std::unordered_map<std::string, std::int64_t> m_cache;
};

// The declared width, in characters, of a text column of a table.
// Throws db::Error when there is no such column.
std::size_t columnWidth(db::Transaction& transaction, const std::string& table,
                        const std::string& column);

// The column's value as text; NULL gives "".
inline std::string textOf(const db::Statement& row, std::size_t column) {
    return row.isNull(column) ? std::string() : row.getString(column);
}

// NULL for an empty text, so empty cells and parts are stored as NULL.
inline db::Value textOrNull(const std::string& text) {
    return text.empty() ? db::Value() : db::Value(text);
}

}  // namespace pelmora::detail
