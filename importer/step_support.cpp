/*
 * Draws generator keys and looks up ids through statements built once in a constructor and run
 * again on later calls. A run executes, fetches one row, reads it and then closes the cursor,
 * ready for the next. Column widths come from a separate probe.
 */
#include "importer/step_support.h"

#include "platform/db/error.h"

namespace pelmora::detail {

KeyGenerator::KeyGenerator(db::Transaction& transaction, const std::string& generator)
    : m_statement(transaction, "select gen_id(" + generator + ", 1) from rdb$database") {}

std::int64_t KeyGenerator::next() {
    m_statement.execute();
    if (!m_statement.fetch())
        throw db::Error(db::Error::Category::Other, "генератор не вернул значение", 0, 0,
                        m_statement.sql());
    const std::int64_t key = m_statement.getInt64(0);
    m_statement.closeCursor();
    return key;
}

CodeLookup::CodeLookup(db::Transaction& transaction, const std::string& sql, bool cached)
    : m_statement(transaction, sql), m_cached(cached) {}

std::int64_t CodeLookup::find(const db::Value& code) {
    if (code.isNull()) return 0;
    if (!m_cached) return ask(code);
    const std::string key = code.toString();
    const auto known = m_cache.find(key);
    if (known != m_cache.end()) return known->second;
    const std::int64_t id = ask(code);
    // A miss is stored as 0 too, so an unknown code repeated on 50 rows is asked once.
    m_cache.emplace(key, id);
    return id;
}

std::int64_t CodeLookup::ask(const db::Value& code) {
    m_statement.setParam(0, code);
    m_statement.execute();
    const std::int64_t id = m_statement.fetch() ? m_statement.getInt64(0) : 0;
    m_statement.closeCursor();
    return id;
}

std::size_t columnWidth(db::Transaction& transaction, const std::string& table,
                        const std::string& column) {
    // The condition matches no row and the statement is not executed here: the width comes from
    // the column's description.
    db::Statement probe(transaction, "select " + column + " from " + table + " where 1 = 0");
    return probe.column(0).length;
}

}  // namespace pelmora::detail
