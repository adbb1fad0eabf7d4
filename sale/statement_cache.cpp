#include "sale/statement_cache.h"

#include "platform/db/database.h"

namespace sale {

StatementCache::StatementCache(db::Transaction& transaction) : m_transaction(transaction) {}

StatementCache::~StatementCache() = default;

db::Statement& StatementCache::statement(const std::string& sql) {
    std::unique_ptr<db::Statement>& kept = m_statements[sql];
    if (!kept) kept = std::make_unique<db::Statement>(m_transaction, sql);
    return *kept;
}

}  // namespace sale
