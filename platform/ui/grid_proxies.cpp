/*
 * The rows of a table model pass through two stages on their way to a view: the first filters and
 * sorts them, the second lays them out flat or under group rows. The grouping stage answers from
 * index tables: m_rows leads from a shown row to its source row or group, m_fromSource leads back,
 * and rebuild() fills both. follow() ties those tables to the source's signals, so filtering or
 * sorting in the first stage regroups the second. While rows are grouped, each change runs as
 * beginLayoutChange(), then the change, then endLayoutChange(), since persistent indexes must be
 * saved before the tables are replaced.
 */
#include "platform/ui/grid_proxies.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <algorithm>

#include "platform/ui/grid_model.h"

namespace ui {
namespace {

// Orders group values: empty first, numbers and dates by value, text as the
// user's locale sorts it.
bool lessValue(const QVariant& a, const QVariant& b) {
    // Two empty values are equivalent, neither less than the other, which keeps this a strict
    // ordering as std::stable_sort requires.
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    const auto number = [](const QVariant& v) {
        const int type = v.metaType().id();
        return type == QMetaType::LongLong || type == QMetaType::Double;
    };
    // Integers and doubles compare with each other as doubles, so 9 comes before 10.5; as text,
    // "10.5" would come first.
    if (number(a) && number(b)) return a.toDouble() < b.toDouble();
    if (a.metaType().id() == QMetaType::QDateTime && b.metaType().id() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime();
    // Values of other or mixed types, a number against a date for example, compare by their text.
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

}  // namespace

// ---- filtering and sorting -------------------------------------------------

GridProxy::GridProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    // Sorting reads the typed value, not the displayed text, so formatting does not affect the
    // order.
    setSortRole(kSortRole);
}

void GridProxy::setFilters(std::vector<QString> filters, bool active) {
    m_filters = std::move(filters);
    m_active = active;
    invalidateFilter();
}

bool GridProxy::filterAcceptsRow(int sourceRow, const QModelIndex& parent) const {
    if (!m_active) return true;
    // Filters are matched to source columns by position. Columns beyond the end of the list are
    // not filtered, and each non-empty filter must match.
    for (size_t c = 0; c < m_filters.size(); ++c) {
        if (m_filters[c].isEmpty()) continue;
        const QModelIndex cell = sourceModel()->index(sourceRow, static_cast<int>(c), parent);
        QString text = cell.data(Qt::DisplayRole).toString();
        // A cell that displays no text is matched by its edit value instead, so its row can still
        // be found.
        if (text.isEmpty()) text = cell.data(Qt::EditRole).toString();
        if (!text.contains(m_filters[c], Qt::CaseInsensitive)) return false;
    }
    return true;
}

// ---- grouping ----------------------------------------------------------------

GroupProxy::GroupProxy(QObject* parent, SummaryText summary)
    : QAbstractProxyModel(parent), m_summary(std::move(summary)) {}

void GroupProxy::setSourceModel(QAbstractItemModel* source) {
    if (sourceModel()) disconnect(sourceModel(), nullptr, this, nullptr);
    beginResetModel();
    QAbstractProxyModel::setSourceModel(source);
    if (source) follow(*source);
    rebuild();
    endResetModel();
}

// The column must change between the two calls: the first maps the persistent indexes to source
// rows by the old grouping, the second maps them back by the new one.
void GroupProxy::setGroupColumn(int column) {
    beginLayoutChange();
    m_column = column;
    endLayoutChange();
}

void GroupProxy::refresh() {
    if (!grouped()) return;
    beginLayoutChange();
    endLayoutChange();
}

bool GroupProxy::isGroupRow(int row) const {
    return grouped() && row >= 0 && row < static_cast<int>(m_rows.size()) &&
           m_rows[static_cast<size_t>(row)] < 0;
}

// Group rows and data rows are siblings in one flat table, so an index under a valid parent does
// not exist and the index needs no internal pointer.
QModelIndex GroupProxy::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

int GroupProxy::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !sourceModel()) return 0;
    return grouped() ? static_cast<int>(m_rows.size()) : sourceModel()->rowCount();
}

int GroupProxy::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

bool GroupProxy::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && rowCount() > 0;
}

// A group row has no source cell and maps to an invalid index. The row is looked up in m_rows
// without a range check, so the index must belong to the current layout.
QModelIndex GroupProxy::mapToSource(const QModelIndex& proxy) const {
    if (!proxy.isValid() || !sourceModel()) return {};
    const int row = grouped() ? m_rows[static_cast<size_t>(proxy.row())] : proxy.row();
    return row < 0 ? QModelIndex() : sourceModel()->index(row, proxy.column());
}

QModelIndex GroupProxy::mapFromSource(const QModelIndex& source) const {
    if (!source.isValid()) return {};
    int row = source.row();
    // A source row that the tables do not cover maps to an invalid index.
    if (grouped())
        row = row < static_cast<int>(m_fromSource.size()) ? m_fromSource[static_cast<size_t>(row)] : -1;
    return row < 0 ? QModelIndex() : index(row, source.column());
}

QVariant GroupProxy::data(const QModelIndex& index, int role) const {
    // Rows with data take the base class's path, which reads the source through mapToSource(). A
    // group row is answered here, with the same text in each column.
    if (!index.isValid() || !isGroupRow(index.row())) return QAbstractProxyModel::data(index, role);
    switch (role) {
        case Qt::DisplayRole: return group(index.row()).text;
        case Qt::FontRole: {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        case Qt::BackgroundRole: return QColor(0xe8, 0xe8, 0xe8);
        default: return {};
    }
}

Qt::ItemFlags GroupProxy::flags(const QModelIndex& index) const {
    if (index.isValid() && isGroupRow(index.row())) return Qt::ItemIsEnabled;  // selects nothing
    return QAbstractProxyModel::flags(index);
}

// Columns are the same on both sides, so the section passes on unmapped. Mapping it through a cell
// of row 0 would fail when grouped, because that row is a group row.
QVariant GroupProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

// The source does the sorting; the new order comes back through its layout signals, and the groups
// are rebuilt then.
void GroupProxy::sort(int column, Qt::SortOrder order) {
    if (sourceModel()) sourceModel()->sort(column, order);
}

void GroupProxy::follow(QAbstractItemModel& source) {
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&source, &QAbstractItemModel::modelReset, this, [this] {
        rebuild();
        endResetModel();
    });
    connect(&source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginLayoutChange(); });
    connect(&source, &QAbstractItemModel::layoutChanged, this, [this] { endLayoutChange(); });
    // Flat row numbers equal the source's, so the range passes on as it is. Grouped, one inserted
    // range may scatter over several groups or create new ones, which no single insertion could
    // describe.
    connect(&source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                if (grouped()) beginLayoutChange();
                else beginInsertRows({}, first, last);
            });
    connect(&source, &QAbstractItemModel::rowsInserted, this, [this] {
        if (grouped()) endLayoutChange();
        else endInsertRows();
    });
    // Saved source indexes of removed rows turn invalid by themselves, so endLayoutChange() makes
    // the matching proxy indexes invalid too.
    connect(&source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                if (grouped()) beginLayoutChange();
                else beginRemoveRows({}, first, last);
            });
    connect(&source, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (grouped()) endLayoutChange();
        else endRemoveRows();
    });
    connect(&source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                if (!grouped()) {
                    emit dataChanged(mapFromSource(from), mapFromSource(to), roles);
                } else {  // a value may move its row to another group
                    beginLayoutChange();
                    endLayoutChange();
                }
            });
    // The rows' columns change only through a reset of the dataset's model.
    const auto reset = [this] {
        beginResetModel();
        rebuild();
        endResetModel();
    };
    connect(&source, &QAbstractItemModel::columnsInserted, this, reset);
    connect(&source, &QAbstractItemModel::columnsRemoved, this, reset);
    connect(&source, &QAbstractItemModel::columnsMoved, this, reset);
    connect(&source, &QAbstractItemModel::rowsMoved, this, reset);
}

// A change of layout keeps the persistent indexes (the current row) on
// their source rows; a group row's become invalid.
void GroupProxy::beginLayoutChange() {
    // The signal goes out before the list is read, so that persistent indexes a view creates in
    // response are saved as well.
    emit layoutAboutToBeChanged();
    m_savedProxy = persistentIndexList();
    m_savedSource.clear();
    // Entry i here belongs to entry i of m_savedProxy. The source keeps these persistent indexes
    // on their rows while it sorts or filters.
    for (const QModelIndex& proxy : m_savedProxy) m_savedSource.emplace_back(mapToSource(proxy));
}

void GroupProxy::endLayoutChange() {
    // The tables must be new before mapFromSource() is asked for the new places.
    rebuild();
    QModelIndexList moved;
    for (const QPersistentModelIndex& source : m_savedSource) moved.push_back(mapFromSource(source));
    changePersistentIndexList(m_savedProxy, moved);
    m_savedProxy.clear();
    m_savedSource.clear();
    emit layoutChanged();
}

// Collects the source rows by value, sorts the groups, then lays them out. For source rows 0 to 2
// with the values B, A, B, m_rows becomes {-1, 1, -2, 0, 2} and m_fromSource {3, 1, 4}.
void GroupProxy::rebuild() {
    m_rows.clear();
    m_fromSource.clear();
    m_groups.clear();
    QAbstractItemModel* source = sourceModel();
    if (!grouped() || !source || m_column >= source->columnCount()) return;
    struct Pending {
        QVariant key;
        QString value;
        std::vector<int> rows;
    };
    std::vector<Pending> pending;
    QHash<QString, size_t> byValue;
    const int rows = source->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex cell = source->index(row, m_column);
        // Rows belong together when their edit texts are equal, even if other values display the
        // same.
        const QString value = cell.data(Qt::EditRole).toString();
        auto found = byValue.constFind(value);
        if (found == byValue.constEnd()) {
            QString shown = cell.data(Qt::DisplayRole).toString();
            found = byValue.insert(value, pending.size());
            // The first row found with a value supplies its group's sort key and caption text. The
            // hash holds a position in `pending`, which stays right when the vector grows.
            pending.push_back({cell.data(kSortRole), shown.isEmpty() ? value : shown, {}});
        }
        // Rows are added in ascending order, so a group keeps the source's sorting within itself.
        pending[*found].rows.push_back(row);
    }
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return lessValue(a.key, b.key); });
    const auto* sorted = qobject_cast<const QSortFilterProxyModel*>(source);
    // Groups follow a descending sort on the grouping column, which puts the empty group last. A
    // sort on another column leaves the groups ascending.
    if (sorted && sorted->sortColumn() == m_column && sorted->sortOrder() == Qt::DescendingOrder)
        std::reverse(pending.begin(), pending.end());

    const QString caption = source->headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString();
    m_fromSource.assign(static_cast<size_t>(rows), -1);
    for (const Pending& p : pending) {
        // The callback runs while m_rows is half built, so it must read the source rows it is
        // given, not this model.
        const QString summary = m_summary(p.rows);
        QString text = caption + ": " + p.value;
        if (!summary.isEmpty()) text += " (" + summary + ")";
        m_groups.push_back({text, summary});
        // The size after the push makes the first group -1, the second -2; 0 stays free for source
        // row 0. group() turns -2 back into position 1.
        m_rows.push_back(-static_cast<int>(m_groups.size()));
        for (int row : p.rows) {
            // The size before the push is the shown row that this source row is about to take.
            m_fromSource[static_cast<size_t>(row)] = static_cast<int>(m_rows.size());
            m_rows.push_back(row);
        }
    }
}

}  // namespace ui
