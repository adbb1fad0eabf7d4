#pragma once
// Statements a window runs on every save, prepared once: preparing one costs
// the server more than running it. A statement belongs to its connection and
// runs in the transaction it was prepared for; the cache lives no longer than
// that transaction.

#include <map>
#include <memory>
#include <string>

namespace db {
class Statement;
class Transaction;
}  // namespace db

namespace sale {

class StatementCache {
  public:
    explicit StatementCache(db::Transaction& transaction);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    db::Transaction& transaction() const { return m_transaction; }

    // The statement of `sql`, prepared on its first use and the same one
    // every time after (its parameters are those last set). Throws db::Error.
    db::Statement& statement(const std::string& sql);

    // The statements that read as committed: a read-only read-committed
    // transaction on the same connection, started at the first read and kept
    // open as long as this cache. Each read sees every commit, and nothing
    // this cache's own transaction has written and not committed (a sale
    // being entered). Such a transaction writes nothing and holds back no
    // other work, nor the server's cleanup of old rows: the server counts it
    // committed from its start. So a check that must read as committed
    // starts no transaction and prepares nothing of its own on each call.
    StatementCache& committed();

  private:
    db::Transaction& m_transaction;
    std::map<std::string, std::unique_ptr<db::Statement>> m_statements;
    // Declared in this order so that its statements go before it.
    std::unique_ptr<db::Transaction> m_committedTransaction;
    std::unique_ptr<StatementCache> m_committed;
};

}  // namespace sale
