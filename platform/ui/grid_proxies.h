#pragma once
// The two proxies between a DbGrid's dataset model and its view: the filter
// row and header sorting (GridProxy), then the group rows (GroupProxy).
// Used by the grid only (grid.cpp).

#include <QAbstractProxyModel>
#include <QSortFilterProxyModel>
#include <functional>
#include <vector>

namespace ui {

class GridProxy final : public QSortFilterProxyModel {
public:
    explicit GridProxy(QObject* parent);
    // One text per column; while active, a row is shown when each of its
    // cells contains its column's text (ignoring case).
    void setFilters(std::vector<QString> filters, bool active);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& parent) const override;

private:
    std::vector<QString> m_filters;
    bool m_active = false;
};

// The sorted and filtered rows, flat or under one group row per value of the
// grouping column. Flat, it passes every change through unchanged; grouped,
// every change of the rows is a change of layout, so the current row and the
// columns' widths survive sorting, filtering and grouping itself.
class GroupProxy final : public QAbstractProxyModel {
public:
    // `summary` gives a group's summary text from its rows (rows of the source).
    using SummaryText = std::function<QString(const std::vector<int>&)>;
    GroupProxy(QObject* parent, SummaryText summary);

    void setSourceModel(QAbstractItemModel* source) override;

    bool grouped() const { return m_column >= 0; }
    // Groups by a source column; -1 for the flat list.
    void setGroupColumn(int column);
    // Re-reads the groups (their summaries changed).
    void refresh();
    bool isGroupRow(int row) const;
    QString groupText(int row) const { return isGroupRow(row) ? group(row).text : QString(); }
    QString groupSummary(int row) const { return isGroupRow(row) ? group(row).summary : QString(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    QModelIndex sibling(int row, int column, const QModelIndex&) const override {
        return index(row, column);
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;

    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    struct Group {
        QString text;     // "Caption: value (summary)"
        QString summary;
    };
    const Group& group(int row) const {
        return m_groups[static_cast<size_t>(-m_rows[static_cast<size_t>(row)] - 1)];
    }

    void follow(QAbstractItemModel& source);
    void beginLayoutChange();
    void endLayoutChange();
    void rebuild();

    SummaryText m_summary;
    int m_column = -1;
    std::vector<int> m_rows;        // per shown row: its source row, or -(group + 1)
    std::vector<int> m_fromSource;  // per source row: its shown row
    std::vector<Group> m_groups;
    QModelIndexList m_savedProxy;
    std::vector<QPersistentModelIndex> m_savedSource;
};

}  // namespace ui
