#pragma once
// The link between a dataset and what shows it: bound controls and detail
// datasets observe a data source, which passes on its dataset's news.

#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/observer_list.h"

namespace db {

class DataSource : private DatasetObserver {
public:
    explicit DataSource(Dataset* dataset = nullptr);
    ~DataSource() override;
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    Dataset* dataset() const { return m_dataset; }
    // Binds another dataset; observers are told datasetClosed() for the old
    // one and, when the new one is open, datasetOpened() and recordMoved().
    void setDataset(Dataset* dataset);

    // Typing into a bound control puts the dataset into edit (on by default).
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
    // Inactive when no dataset is bound.
    DatasetState state() const;
    // What a control calls before writing a field: starts editing when the
    // dataset is open in browse state, not empty, and autoEdit is on. Returns
    // whether the dataset is now in edit or insert state. Throws what
    // Dataset::edit() throws.
    bool edit();

    // The dataset's news are passed on to every observer.
    void addObserver(DatasetObserver* observer);
    void removeObserver(DatasetObserver* observer);

private:
    void datasetOpened(Dataset&) override;
    void datasetClosed(Dataset&) override;
    void recordMoved(Dataset&) override;
    void stateChanged(Dataset&) override;
    void fieldChanged(Dataset&, Field&) override;
    void rowsChanged(Dataset&) override;
    void rowChanged(Dataset&, size_t row) override;
    void datasetDestroyed(Dataset&) override;

    Dataset* m_dataset = nullptr;
    bool m_autoEdit = true;
    ObserverList<DatasetObserver> m_observers;
};

}  // namespace db
