#include "platform/db/savepoint.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/db/database.h"

namespace db {
namespace {

std::string nextName() {
    static std::atomic<unsigned long> counter{0};
    return "MV_STEP_" + std::to_string(++counter);
}

// The transaction of every open step, once per step.
struct OpenSteps {
    std::mutex lock;
    std::vector<const Transaction*> transactions;
};

OpenSteps& openSteps() {
    static OpenSteps steps;
    return steps;
}

}  // namespace

Savepoint::Savepoint(Transaction& transaction) : m_transaction(transaction), m_name(nextName()) {
    m_transaction.ensureActive();
    run("SAVEPOINT " + m_name);
    setOpen(true);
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
    if (m_open) setOpen(false);
}

bool Savepoint::openIn(const Transaction& transaction) {
    OpenSteps& steps = openSteps();
    std::lock_guard<std::mutex> guard(steps.lock);
    return std::find(steps.transactions.begin(), steps.transactions.end(), &transaction) !=
           steps.transactions.end();
}

void Savepoint::setOpen(bool open) {
    m_open = open;
    OpenSteps& steps = openSteps();
    std::lock_guard<std::mutex> guard(steps.lock);
    if (open) {
        steps.transactions.push_back(&m_transaction);
        return;
    }
    const auto own = std::find(steps.transactions.begin(), steps.transactions.end(), &m_transaction);
    if (own != steps.transactions.end()) steps.transactions.erase(own);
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
    setOpen(false);
}

// A commit ends every savepoint of the transaction, so a commit that held
// leaves nothing to release; one that failed leaves the savepoint in place.
void Savepoint::commitRetaining() {
    if (!m_open) throw Error(Error::Category::Usage, "Шаг работы уже завершен");
    m_transaction.commitRetaining();
    setOpen(false);
}

void Savepoint::rollback() {
    if (!m_open) return;
    if (m_transaction.active()) {
        run("ROLLBACK TO SAVEPOINT " + m_name);
        setOpen(false);
        run("RELEASE SAVEPOINT " + m_name + " ONLY");
    }
    if (m_open) setOpen(false);
}

}  // namespace db
