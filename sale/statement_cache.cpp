/*
 * Keeps prepared statements under their exact SQL text, and a second such cache, made on demand,
 * for read-committed reads.
 */
#include "sale/statement_cache.h"

#include "platform/db/database.h"

namespace sale {

StatementCache::StatementCache(db::Transaction& transaction) : m_transaction(transaction) {}

StatementCache::~StatementCache() = default;

db::Statement& StatementCache::statement(const std::string& sql) {
    // A new text gets an empty pointer here; if preparing throws, it stays empty and the next call
    // tries again.
    std::unique_ptr<db::Statement>& kept = m_statements[sql];
    if (!kept) kept = std::make_unique<db::Statement>(m_transaction, sql);
    return *kept;
}

StatementCache& StatementCache::committed() {
    if (!m_committed) {
        m_committedTransaction = std::make_unique<db::Transaction>(
            m_transaction.connection(), db::Isolation::ReadCommittedReadOnly);
        m_committed = std::make_unique<StatementCache>(*m_committedTransaction);
    }
    return *m_committed;
}

}  // namespace sale
