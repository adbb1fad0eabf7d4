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

  private:
    db::Transaction& m_transaction;
    std::map<std::string, std::unique_ptr<db::Statement>> m_statements;
};

}  // namespace sale
