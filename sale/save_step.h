#pragma once
// One step of work inside the shared transaction that either happens whole
// or leaves nothing behind: a savepoint, and the rows the program was
// entering, so that after an undo the user sees them as typed and can mend
// them and try again.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/value.h"

namespace db {
class Statement;
class Transaction;
}  // namespace db

namespace sale {

// A savepoint in `transaction`. Everything the transaction writes after
// begin() is kept by release() or undone by rollback(); committing or
// rolling back the transaction itself is left to its owner. A step neither
// released nor rolled back is rolled back by the destructor.
class SavePoint {
public:
    // `name` must be a plain identifier: it comes from the program's own code.
    SavePoint(db::Transaction& transaction, std::string name);
    ~SavePoint();
    SavePoint(const SavePoint&) = delete;
    SavePoint& operator=(const SavePoint&) = delete;

    // Starts the step (the transaction is started when it is not active).
    // Throws db::Error.
    void begin();
    // Keeps what the step wrote. Throws db::Error.
    void release();
    // Undoes what the step wrote. Throws db::Error.
    void rollback();
    bool open() const { return m_open; }

private:
    void run(const std::string& sql);

    db::Transaction& m_transaction;
    std::string m_name;
    bool m_open = false;
};

// The row a dataset is entering or showing, to be put back after an undo:
// its state, its key and the values of every field that can be written.
class PendingRow {
public:
    // Records the current row of `dataset` (nothing for a closed or empty one).
    static PendingRow capture(const db::Dataset& dataset, const std::string& keyField);

    db::DatasetState state() const { return m_state; }
    const db::Value& key() const { return m_key; }
    bool pending() const {
        return m_state == db::DatasetState::Edit || m_state == db::DatasetState::Insert;
    }

    // Brings `dataset` back to this row after the database has been put back:
    // a row being inserted is inserted again with its values (its key
    // included), a row being edited is found by its key and edited again with
    // its values, a row only shown is found again. Returns false when the
    // row is no longer there. Throws db::Error.
    bool restore(db::Dataset& dataset) const;

private:
    void writeValues(db::Dataset& dataset) const;

    db::DatasetState m_state = db::DatasetState::Inactive;
    bool m_modified = false;
    std::string m_keyField;
    db::Value m_key;
    std::vector<std::pair<std::string, db::Value>> m_values;
};

}  // namespace sale
