#pragma once
// One step of work inside a longer transaction that happens whole or not at
// all, the transaction itself going on either way: a savepoint.

#include <string>

namespace db {

class Transaction;

// A savepoint in `transaction`, set when it is made. release() keeps what the
// transaction wrote since; rollback() undoes exactly that, and so does the
// destructor of a savepoint neither released nor rolled back (an exception
// leaving the step). Committing or rolling back the transaction stays with
// its owner, but for commitRetaining(): a step that must be kept for good or
// not at all commits inside itself.
//
// Steps nest. As in the engine, an end of the transaction (a commit, with
// retaining or not, or a rollback) ends every step in it, and rolling back a
// step ends the steps set inside it: such a step is no longer open, and its
// rollback does nothing.
//
//     db::Savepoint step(transaction);
//     ... writes that belong together ...
//     step.release();
class Savepoint {
public:
    // Starts the transaction when it is not active and sets the savepoint.
    // Throws Error.
    explicit Savepoint(Transaction& transaction);
    // Rolls back to the savepoint when it is still open. Should even that
    // fail, the whole transaction is rolled back, so that half a step can
    // never be committed.
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    // Keeps what the step wrote. Throws Error.
    void release();
    // Undoes what the step wrote; nothing when the step is closed or the
    // transaction has ended since. Throws Error.
    void rollback();
    // Commits the transaction, retaining it, with the step in it: what the
    // step (and the transaction before it) wrote is kept for good, and the
    // step is closed. A commit the database refuses (a rule checked at
    // commit, a lost connection) throws Error and leaves the step open, so
    // rollback() or the destructor undoes exactly it and the transaction goes
    // on as it was before the step.
    void commitRetaining();
    // Neither released nor rolled back yet, and not ended with the
    // transaction or with a step it was set inside of.
    bool open() const;
    // Whether a step is open in `transaction`: a commit now would make its
    // half permanent, so the transaction's owner leaves the commit to the
    // step's owner, once the step has held.
    static bool openIn(const Transaction& transaction);

private:
    void run(const std::string& sql);
    void setOpen(bool open);
    // Closes the steps set in the same transaction after this one.
    void closeInnerSteps();

    Transaction& m_transaction;
    std::string m_name;  // unique in the process, so steps may nest
    unsigned long m_ends = 0;  // the transaction's ends() when the step was set
    bool m_open = false;
};

}  // namespace db
