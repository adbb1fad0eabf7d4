/*
 * Copies a dataset's current row before an undo and puts it back into the dataset afterwards.
 * capture must run while the row is still there; restore then follows the recorded state to
 * append, edit or merely locate it.
 */
#include "sale/save_step.h"

namespace sale {

PendingRow PendingRow::capture(const db::Dataset& dataset, const std::string& keyField) {
    PendingRow row;
    row.m_keyField = keyField;
    // The state stays Inactive here, and restore then returns true without touching the dataset.
    if (!dataset.active() || dataset.currentIndex() < 0) return row;
    row.m_state = dataset.state();
    row.m_modified = dataset.modified();
    row.m_key = dataset.fieldByName(keyField).value();
    for (size_t i = 0; i < dataset.fieldCount(); ++i) {
        const db::Field& f = dataset.field(i);
        if (f.readOnly()) continue;
        row.m_values.emplace_back(f.name(), f.value());
    }
    return row;
}

void PendingRow::writeValues(db::Dataset& dataset) const {
    for (const auto& [name, value] : m_values) {
        db::Field& f = dataset.fieldByName(name);
        // Setting only the values that differ leaves fields that already match untouched.
        if (!(f.value() == value)) f.setValue(value);
    }
}

bool PendingRow::restore(db::Dataset& dataset) const {
    switch (m_state) {
        case db::DatasetState::Inactive:
            return true;
        case db::DatasetState::Insert:
            if (!dataset.active()) dataset.open();
            dataset.append();
            // A new row nobody typed into stays one: it is dropped, not stored.
            if (m_modified) writeValues(dataset);
            return true;
        case db::DatasetState::Edit:
        case db::DatasetState::Browse:
            if (!dataset.active()) dataset.open();
            // A row without a key cannot be looked up, so a null key counts as a row that is gone.
            if (m_key.isNull() || !dataset.locate(m_keyField, m_key)) return false;
            if (m_state == db::DatasetState::Edit) {
                dataset.edit();
                writeValues(dataset);
            }
            return true;
    }
    return false;
}

}  // namespace sale
