#pragma once
// The table model under a DbGrid: one row per row of its data source's
// dataset, one column per grid column. It reads every row when the dataset
// opens and re-reads on every change the dataset reports, but for a change
// of one row's values (a post), which redraws that row alone. Used by the
// grid only (grid.cpp).

#include <QAbstractTableModel>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/value.h"

namespace ui {

class DbGrid;
class DbGridColumn;

// The role that gives a cell's typed value, for sorting, sums and groups.
constexpr int kSortRole = Qt::UserRole + 1;

class DatasetModel final : public QAbstractTableModel, private db::DatasetObserver {
public:
    explicit DatasetModel(DbGrid& grid) : m_grid(grid) {}
    ~DatasetModel() override;

    void bind(db::DataSource* source);
    db::DataSource* source() const { return m_source; }
    // The bound dataset while it is open; nullptr otherwise.
    db::Dataset* dataset() const;

    // Re-reads everything: rows, fields, headers.
    void reset();
    // Tells the views that one row's values changed.
    void redrawRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    db::Value valueAt(int row, int column) const;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QVariant displayText(const DbGridColumn& col, const db::Value& v) const;
    bool writable(int column) const;
    // The dataset's row being inserted (shown, not stored yet).
    bool isNewRow(int row) const;
    void readAll();
    void resetIfRowsDiffer();

    void datasetOpened(db::Dataset&) override;
    void datasetClosed(db::Dataset&) override;
    void rowsChanged(db::Dataset&) override;
    void rowChanged(db::Dataset& set, size_t row) override;
    void recordMoved(db::Dataset&) override;
    void stateChanged(db::Dataset&) override;
    void fieldChanged(db::Dataset& set, db::Field&) override;
    void datasetDestroyed(db::Dataset& set) override;
    void dataSourceDestroyed(db::DataSource&) override;

    DbGrid& m_grid;
    db::DataSource* m_source = nullptr;
    db::Dataset* m_destroyed = nullptr;
    std::vector<db::Field*> m_fields;  // per column; nullptr for a missing field
    int m_rows = 0;
};

}  // namespace ui
