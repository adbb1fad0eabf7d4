/*
 * Relays a dataset's notifications to the observers of the source. The source registers itself
 * with the bound dataset and passes on what it hears with the same arguments. Rebinding is
 * reported as a close of the old dataset and, if the new one is active, an open, so observers need
 * no separate case for it.
 */
#include "platform/db/data_source.h"

#include <algorithm>

namespace db {

DataSource::DataSource(Dataset* dataset) {
    setDataset(dataset);
}

DataSource::~DataSource() {
    // Unregistering comes first, so the dataset does not go on notifying a source that is being
    // destroyed.
    if (m_dataset) m_dataset->removeObserver(this);
    for (DatasetObserver* o : m_observers.snapshot())
        if (o) o->dataSourceDestroyed(*this);
}

void DataSource::setDataset(Dataset* dataset) {
    if (dataset == m_dataset) return;
    if (m_dataset) {
        m_dataset->removeObserver(this);
        Dataset& old = *m_dataset;
        // Cleared before the observers are told, so a handler that asks this source for its state
        // gets Inactive, not the old dataset's.
        m_dataset = nullptr;
        m_observers.forEach([&](DatasetObserver& o) { o.datasetClosed(old); });
    }
    m_dataset = dataset;
    if (!m_dataset) return;
    m_dataset->addObserver(this);
    if (m_dataset->active()) {
        m_observers.forEach([&](DatasetObserver& o) { o.datasetOpened(*m_dataset); });
        // A second pass, so that every observer has heard of the opening before the first one
        // hears of a record.
        m_observers.forEach([&](DatasetObserver& o) { o.recordMoved(*m_dataset); });
    }
}

DatasetState DataSource::state() const {
    return m_dataset ? m_dataset->state() : DatasetState::Inactive;
}

bool DataSource::edit() {
    if (!m_dataset || !m_dataset->active()) return false;
    // Tested before m_autoEdit: an edit already begun may go on even with automatic editing off.
    if (m_dataset->editing()) return true;
    if (!m_autoEdit || m_dataset->isEmpty() || !m_dataset->canModify()) return false;
    m_dataset->edit();
    return m_dataset->editing();
}

void DataSource::addObserver(DatasetObserver* observer) {
    m_observers.add(observer);
}

void DataSource::removeObserver(DatasetObserver* observer) {
    m_observers.remove(observer);
}

void DataSource::datasetOpened(Dataset& d) {
    m_observers.forEach([&](DatasetObserver& o) { o.datasetOpened(d); });
}
void DataSource::datasetClosed(Dataset& d) {
    m_observers.forEach([&](DatasetObserver& o) { o.datasetClosed(d); });
}
void DataSource::recordMoved(Dataset& d) {
    m_observers.forEach([&](DatasetObserver& o) { o.recordMoved(d); });
}
void DataSource::stateChanged(Dataset& d) {
    m_observers.forEach([&](DatasetObserver& o) { o.stateChanged(d); });
}
void DataSource::rowsChanged(Dataset& d) {
    m_observers.forEach([&](DatasetObserver& o) { o.rowsChanged(d); });
}
void DataSource::rowChanged(Dataset& d, size_t row) {
    m_observers.forEach([&](DatasetObserver& o) { o.rowChanged(d, row); });
}

void DataSource::fieldChanged(Dataset& d, Field& f) {
    m_observers.forEach([&](DatasetObserver& o) { o.fieldChanged(d, f); });
}

void DataSource::datasetDestroyed(Dataset& d) {
    // Forgotten at once, so neither the destructor nor a later setDataset() calls removeObserver()
    // on a dataset that is gone.
    m_dataset = nullptr;
    m_observers.forEach([&](DatasetObserver& o) { o.datasetDestroyed(d); });
}

}  // namespace db
