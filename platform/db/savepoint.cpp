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

// Every open step, in the order they were set.
struct OpenSteps {
    std::mutex lock;
    std::vector<Savepoint*> steps;
};

OpenSteps& openSteps() {
    static OpenSteps steps;
    return steps;
}

}  // namespace

Savepoint::Savepoint(Transaction& transaction) : m_transaction(transaction), m_name(nextName()) {
    m_transaction.ensureActive();
    run("SAVEPOINT " + m_name);
    m_ends = m_transaction.ends();
    setOpen(true);
}

Savepoint::~Savepoint() {
    if (!open()) {
        if (m_open) setOpen(false);
        return;
    }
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

bool Savepoint::open() const { return m_open && m_ends == m_transaction.ends(); }

bool Savepoint::openIn(const Transaction& transaction) {
    OpenSteps& steps = openSteps();
    std::lock_guard<std::mutex> guard(steps.lock);
    return std::any_of(steps.steps.begin(), steps.steps.end(), [&](const Savepoint* step) {
        return &step->m_transaction == &transaction && step->open();
    });
}

void Savepoint::setOpen(bool open) {
    m_open = open;
    OpenSteps& steps = openSteps();
    std::lock_guard<std::mutex> guard(steps.lock);
    if (open) {
        steps.steps.push_back(this);
        return;
    }
    const auto own = std::find(steps.steps.begin(), steps.steps.end(), this);
    if (own != steps.steps.end()) steps.steps.erase(own);
}

// The engine forgets the savepoints set after the one rolled back to.
void Savepoint::closeInnerSteps() {
    OpenSteps& steps = openSteps();
    std::lock_guard<std::mutex> guard(steps.lock);
    const auto own = std::find(steps.steps.begin(), steps.steps.end(), this);
    if (own == steps.steps.end()) return;
    const auto inner = std::remove_if(own + 1, steps.steps.end(), [this](Savepoint* step) {
        if (&step->m_transaction != &m_transaction) return false;
        step->m_open = false;
        return true;
    });
    steps.steps.erase(inner, steps.steps.end());
}

void Savepoint::run(const std::string& sql) {
    Statement statement(m_transaction, sql, false);
    statement.execute();
}

// The step stays open until its end has held: a failed release or rollback
// leaves the destructor to undo it.
void Savepoint::release() {
    if (!open()) {
        if (m_open) setOpen(false);
        return;
    }
    // A transaction ended inside the step took the savepoint with it.
    if (m_transaction.active()) run("RELEASE SAVEPOINT " + m_name + " ONLY");
    setOpen(false);
}

// A commit ends every savepoint of the transaction, so a commit that held
// leaves nothing to release; one that failed leaves the savepoint in place.
void Savepoint::commitRetaining() {
    if (!open()) throw Error(Error::Category::Usage, "Шаг работы уже завершен");
    m_transaction.commitRetaining();
    setOpen(false);
}

void Savepoint::rollback() {
    if (open() && m_transaction.active()) {
        run("ROLLBACK TO SAVEPOINT " + m_name);
        closeInnerSteps();
        setOpen(false);
        run("RELEASE SAVEPOINT " + m_name + " ONLY");
    }
    if (m_open) setOpen(false);
}

}  // namespace db
