#pragma once
// The rows the program was entering when a step of work (a db::Savepoint)
// was undone, so that the user sees them again as typed and can mend them
// and try again.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/value.h"

namespace sale {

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
