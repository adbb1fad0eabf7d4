/*
 * Captures an open dataset's current row on construction; returnTo then reopens the dataset if
 * needed and looks for that row by key first, by number second.
 */
#include "platform/db/dataset_place.h"

#include <algorithm>
#include <utility>

#include "platform/db/dataset.h"

namespace db {

DatasetPlace::DatasetPlace(Dataset& dataset, std::string keyField)
    : m_dataset(&dataset),
      m_open(dataset.active()),
      m_keyField(keyField.empty() ? dataset.generatorField() : std::move(keyField)) {
    if (!m_open || dataset.currentIndex() < 0) return;
    m_row = dataset.currentIndex();
    if (!m_keyField.empty()) m_key = dataset.fieldByName(m_keyField).value();
}

void DatasetPlace::returnTo() const {
    Dataset& dataset = *m_dataset;
    if (!m_open) return;
    if (!dataset.active()) dataset.open();
    if (m_row < 0 || dataset.isEmpty()) return;
    if (!m_key.isNull() && dataset.locate(m_keyField, m_key)) return;
    // Row 7 needs 8 rows fetched; if only 5 exist, min(7, 4) picks the last.
    dataset.fetchMore(static_cast<size_t>(m_row) + 1);
    dataset.moveTo(std::min(static_cast<size_t>(m_row), dataset.recordCount() - 1));
}

}  // namespace db
