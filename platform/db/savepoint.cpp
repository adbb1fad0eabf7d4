#include "platform/db/savepoint.h"

#include <atomic>

#include "platform/db/database.h"

namespace db {
namespace {

std::string nextName() {
    static std::atomic<unsigned long> counter{0};
    return "MV_STEP_" + std::to_string(++counter);
}

}  // namespace

Savepoint::Savepoint(Transaction& transaction) : m_transaction(transaction), m_name(nextName()) {
    m_transaction.ensureActive();
    run("SAVEPOINT " + m_name);
    m_open = true;
}

Savepoint::~Savepoint() {
    if (!m_open) return;
    try {
        rollback();
    } catch (...) {
        // A destructor may not throw, and the step must not survive half
        // done: the transaction goes back as a whole. When even that fails
        // the connection is gone, and with it everything the step wrote.
        try {
            if (m_transaction.active()) m_transaction.rollback();
        } catch (...) {
        }
    }
}

void Savepoint::run(const std::string& sql) {
    Statement statement(m_transaction, sql, false);
    statement.execute();
}

// The step stays open until its end has held: a failed release or rollback
// leaves the destructor to undo it.
void Savepoint::release() {
    if (!m_open) return;
    // A transaction ended inside the step took the savepoint with it.
    if (m_transaction.active()) run("RELEASE SAVEPOINT " + m_name + " ONLY");
    m_open = false;
}

// A commit ends every savepoint of the transaction, so a commit that held
// leaves nothing to release; one that failed leaves the savepoint in place.
void Savepoint::commitRetaining() {
    if (!m_open) throw Error(Error::Category::Usage, "Шаг работы уже завершен");
    m_transaction.commitRetaining();
    m_open = false;
}

void Savepoint::rollback() {
    if (!m_open) return;
    if (m_transaction.active()) {
        run("ROLLBACK TO SAVEPOINT " + m_name);
        m_open = false;
        run("RELEASE SAVEPOINT " + m_name + " ONLY");
    }
    m_open = false;
}

}  // namespace db
