#include "platform/db/data_source.h"

#include <algorithm>

namespace db {

DataSource::DataSource(Dataset* dataset) { setDataset(dataset); }

DataSource::~DataSource() {
    if (m_dataset) m_dataset->removeObserver(this);
    auto observers = m_observers;
    for (DatasetObserver* o : observers)
        if (o) o->dataSourceDestroyed(*this);
}

void DataSource::setDataset(Dataset* dataset) {
    if (dataset == m_dataset) return;
    if (m_dataset) {
        m_dataset->removeObserver(this);
        Dataset& old = *m_dataset;
        m_dataset = nullptr;
        forEach([&](DatasetObserver& o) { o.datasetClosed(old); });
    }
    m_dataset = dataset;
    if (!m_dataset) return;
    m_dataset->addObserver(this);
    if (m_dataset->active()) {
        forEach([&](DatasetObserver& o) { o.datasetOpened(*m_dataset); });
        forEach([&](DatasetObserver& o) { o.recordMoved(*m_dataset); });
    }
}

DatasetState DataSource::state() const {
    return m_dataset ? m_dataset->state() : DatasetState::Inactive;
}

bool DataSource::edit() {
    if (!m_dataset || !m_dataset->active()) return false;
    if (m_dataset->editing()) return true;
    if (!m_autoEdit || m_dataset->isEmpty() || !m_dataset->canModify()) return false;
    m_dataset->edit();
    return m_dataset->editing();
}

void DataSource::addObserver(DatasetObserver* observer) {
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void DataSource::removeObserver(DatasetObserver* observer) {
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end()) return;
    if (m_notifying) *it = nullptr;
    else m_observers.erase(it);
}

template <typename F>
void DataSource::forEach(F&& f) {
    ++m_notifying;
    try {
        for (size_t i = 0; i < m_observers.size(); ++i)
            if (m_observers[i]) f(*m_observers[i]);
    } catch (...) {
        if (--m_notifying == 0) std::erase(m_observers, nullptr);
        throw;
    }
    if (--m_notifying == 0) std::erase(m_observers, nullptr);
}

void DataSource::datasetOpened(Dataset& d) { forEach([&](DatasetObserver& o) { o.datasetOpened(d); }); }
void DataSource::datasetClosed(Dataset& d) { forEach([&](DatasetObserver& o) { o.datasetClosed(d); }); }
void DataSource::recordMoved(Dataset& d) { forEach([&](DatasetObserver& o) { o.recordMoved(d); }); }
void DataSource::stateChanged(Dataset& d) { forEach([&](DatasetObserver& o) { o.stateChanged(d); }); }
void DataSource::rowsChanged(Dataset& d) { forEach([&](DatasetObserver& o) { o.rowsChanged(d); }); }

void DataSource::fieldChanged(Dataset& d, Field& f) {
    forEach([&](DatasetObserver& o) { o.fieldChanged(d, f); });
}

void DataSource::datasetDestroyed(Dataset& d) {
    m_dataset = nullptr;
    forEach([&](DatasetObserver& o) { o.datasetDestroyed(d); });
}

}  // namespace db
