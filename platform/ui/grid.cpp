#include "platform/ui/grid.h"

#include <QAbstractProxyModel>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "platform/db/value.h"
#include "platform/ui/display_format.h"
#include "platform/ui/field_link.h"
#include "platform/ui/qt_convert.h"

namespace ui {
namespace {

constexpr int kSortRole = Qt::UserRole + 1;  // the typed value, for sorting and sums

bool sameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

bool isNumber(const db::Value& v) {
    return v.kind() == db::Value::Kind::Integer || v.kind() == db::Value::Kind::Double ||
           v.kind() == db::Value::Kind::Numeric;
}

QVariant typedValue(const db::Value& v) {
    switch (v.kind()) {
        case db::Value::Kind::Null: return {};
        case db::Value::Kind::Integer: return QVariant::fromValue<qlonglong>(v.integer());
        case db::Value::Kind::Double:
        case db::Value::Kind::Numeric: return v.toDouble();
        case db::Value::Kind::DateTime: return toQDateTime(v.dateTime());
        case db::Value::Kind::Text: return toQString(v.text());
    }
    return {};
}

// Orders group values: empty first, numbers and dates by value, text as the
// user's locale sorts it.
bool lessValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    const auto number = [](const QVariant& v) {
        const int type = v.metaType().id();
        return type == QMetaType::LongLong || type == QMetaType::Double;
    };
    if (number(a) && number(b)) return a.toDouble() < b.toDouble();
    if (a.metaType().id() == QMetaType::QDateTime && b.metaType().id() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime();
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

}  // namespace

// ---- the model over the dataset --------------------------------------------

class DatasetModel final : public QAbstractTableModel, private db::DatasetObserver {
public:
    explicit DatasetModel(DbGrid& grid) : m_grid(grid) {}
    ~DatasetModel() override {
        if (m_source) m_source->removeObserver(this);
    }

    void bind(db::DataSource* source) {
        if (m_source) m_source->removeObserver(this);
        m_source = source;
        m_destroyed = nullptr;
        if (m_source) m_source->addObserver(this);
        readAll();
    }
    db::DataSource* source() const { return m_source; }
    db::Dataset* dataset() const {
        db::Dataset* set = m_source ? m_source->dataset() : nullptr;
        return set == m_destroyed || !set || !set->active() ? nullptr : set;
    }

    // Re-reads everything: rows, fields, headers.
    void reset() {
        beginResetModel();
        m_fields.clear();
        db::Dataset* set = dataset();
        for (int c = 0; c < m_grid.columnCount(); ++c)
            m_fields.push_back(set ? set->findField(m_grid.column(c).fieldName()) : nullptr);
        m_rows = set ? static_cast<int>(set->rowCount()) : 0;
        endResetModel();
        m_grid.applyColumnLayout();
        m_grid.updateFooter();
        m_grid.selectDatasetRow();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
    }

    db::Value valueAt(int row, int column) const {
        db::Dataset* set = dataset();
        const db::Field* f = m_fields[static_cast<size_t>(column)];
        if (!set || !f || row < 0 || row >= static_cast<int>(set->rowCount())) return {};
        return set->valueAt(static_cast<size_t>(row), *f);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const DbGridColumn& col = m_grid.column(index.column());
        const db::Value v = valueAt(index.row(), index.column());
        switch (role) {
            case Qt::DisplayRole: return col.kind() == ColumnKind::Text ? displayText(col, v) : QVariant();
            case Qt::EditRole: return toQString(v.toString());
            case kSortRole: return typedValue(v);
            case Qt::CheckStateRole:
                if (col.kind() != ColumnKind::Check) return {};
                return QString::fromStdString(v.toString()).trimmed() == "1" ? Qt::Checked : Qt::Unchecked;
            case Qt::DecorationRole: {
                if (col.kind() != ColumnKind::Image) return {};
                const int image = col.imageFor(typedValue(v));
                if (image < 0 || image >= m_grid.images().size()) return {};
                return m_grid.images().at(image);
            }
            case Qt::TextAlignmentRole:
                if (isNumber(v) || (v.isNull() && col.nullAsZero()))
                    return QVariant::fromValue<int>(Qt::AlignRight | Qt::AlignVCenter);
                return {};
            default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= m_grid.columnCount())
            return {};
        return m_grid.column(section).caption();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!index.isValid() || !writable(index.column())) return f;
        return m_grid.column(index.column()).kind() == ColumnKind::Check ? f | Qt::ItemIsUserCheckable
                                                                         : f | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || !writable(index.column())) return false;
        const DbGridColumn& col = m_grid.column(index.column());
        std::string text;
        if (role == Qt::CheckStateRole && col.kind() == ColumnKind::Check) {
            text = value.toInt() == Qt::Checked ? "1" : "0";
        } else if (role == Qt::EditRole) {
            text = toStdString(value.toString());
        } else {
            return false;
        }
        db::Field* field = m_fields[static_cast<size_t>(index.column())];
        return runHandler([&] {
            db::Dataset& set = *dataset();
            if (set.currentIndex() != index.row()) set.moveTo(static_cast<size_t>(index.row()));
            if (!set.editing() && !m_source->edit())
                throw db::Error(db::Error::Category::Usage, "Запись нельзя изменить");
            field->setAsString(text);
        });
    }

private:
    QVariant displayText(const DbGridColumn& col, const db::Value& v) const {
        if (v.isNull()) return col.nullAsZero() ? toQString(formatFloat(0.0, col.displayFormat())) : QString();
        if (isNumber(v) && !col.displayFormat().empty())
            return toQString(formatFloat(v.toDouble(), col.displayFormat()));
        return toQString(v.toString());
    }

    bool writable(int column) const {
        db::Dataset* set = dataset();
        const db::Field* f = m_fields[static_cast<size_t>(column)];
        return set && f && !f->readOnly() && !m_grid.isReadOnly() &&
               !m_grid.column(column).readOnly() && set->canModify();
    }

    void readAll() {
        if (db::Dataset* set = dataset()) set->fetchAll();
        reset();
    }
    void resetIfRowsDiffer() {
        db::Dataset* set = dataset();
        if ((set ? static_cast<int>(set->rowCount()) : 0) != m_rows) {
            reset();
        } else {
            m_grid.selectDatasetRow();
        }
    }

    void datasetOpened(db::Dataset&) override {
        m_destroyed = nullptr;
        readAll();
    }
    void datasetClosed(db::Dataset&) override { reset(); }
    void rowsChanged(db::Dataset&) override { reset(); }
    void recordMoved(db::Dataset&) override { resetIfRowsDiffer(); }
    void stateChanged(db::Dataset&) override { resetIfRowsDiffer(); }
    void fieldChanged(db::Dataset& set, db::Field&) override {
        const int row = static_cast<int>(set.currentIndex());
        if (row < 0 || row >= m_rows || m_fields.empty()) return;
        emit dataChanged(index(row, 0), index(row, static_cast<int>(m_fields.size()) - 1));
        m_grid.updateFooter();
    }
    void datasetDestroyed(db::Dataset& set) override {
        m_destroyed = &set;
        reset();
    }
    void dataSourceDestroyed(db::DataSource&) override {
        m_source = nullptr;
        reset();
    }

    DbGrid& m_grid;
    db::DataSource* m_source = nullptr;
    db::Dataset* m_destroyed = nullptr;
    std::vector<db::Field*> m_fields;  // per column; nullptr for a missing field
    int m_rows = 0;
};

// ---- filtering and sorting -------------------------------------------------

class GridProxy final : public QSortFilterProxyModel {
public:
    explicit GridProxy(QObject* parent) : QSortFilterProxyModel(parent) {
        setSortRole(kSortRole);
    }
    void setFilters(std::vector<QString> filters, bool active) {
        m_filters = std::move(filters);
        m_active = active;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& parent) const override {
        if (!m_active) return true;
        for (size_t c = 0; c < m_filters.size(); ++c) {
            if (m_filters[c].isEmpty()) continue;
            const QModelIndex cell = sourceModel()->index(sourceRow, static_cast<int>(c), parent);
            QString text = cell.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) text = cell.data(Qt::EditRole).toString();
            if (!text.contains(m_filters[c], Qt::CaseInsensitive)) return false;
        }
        return true;
    }

private:
    std::vector<QString> m_filters;
    bool m_active = false;
};

// ---- grouping ----------------------------------------------------------------

// The sorted and filtered rows, flat or under one group row per value of the
// grouping column. Flat, it passes every change through unchanged; grouped,
// every change of the rows is a change of layout, so the current row and the
// columns' widths survive sorting, filtering and grouping itself.
class GroupProxy final : public QAbstractProxyModel {
public:
    // `summary` gives a group's summary text from its rows (rows of the source).
    using SummaryText = std::function<QString(const std::vector<int>&)>;
    GroupProxy(QObject* parent, SummaryText summary)
        : QAbstractProxyModel(parent), m_summary(std::move(summary)) {}

    void setSourceModel(QAbstractItemModel* source) override {
        if (sourceModel()) disconnect(sourceModel(), nullptr, this, nullptr);
        beginResetModel();
        QAbstractProxyModel::setSourceModel(source);
        if (source) follow(*source);
        rebuild();
        endResetModel();
    }

    bool grouped() const { return m_column >= 0; }
    // Groups by a source column; -1 for the flat list.
    void setGroupColumn(int column) {
        beginLayoutChange();
        m_column = column;
        endLayoutChange();
    }
    // Re-reads the groups (their summaries changed).
    void refresh() {
        if (!grouped()) return;
        beginLayoutChange();
        endLayoutChange();
    }
    bool isGroupRow(int row) const {
        return grouped() && row >= 0 && row < static_cast<int>(m_rows.size()) &&
               m_rows[static_cast<size_t>(row)] < 0;
    }
    QString groupText(int row) const { return isGroupRow(row) ? group(row).text : QString(); }
    QString groupSummary(int row) const { return isGroupRow(row) ? group(row).summary : QString(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    QModelIndex sibling(int row, int column, const QModelIndex&) const override {
        return index(row, column);
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid() || !sourceModel()) return 0;
        return grouped() ? static_cast<int>(m_rows.size()) : sourceModel()->rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
    }
    bool hasChildren(const QModelIndex& parent = {}) const override {
        return !parent.isValid() && rowCount() > 0;
    }

    QModelIndex mapToSource(const QModelIndex& proxy) const override {
        if (!proxy.isValid() || !sourceModel()) return {};
        const int row = grouped() ? m_rows[static_cast<size_t>(proxy.row())] : proxy.row();
        return row < 0 ? QModelIndex() : sourceModel()->index(row, proxy.column());
    }
    QModelIndex mapFromSource(const QModelIndex& source) const override {
        if (!source.isValid()) return {};
        int row = source.row();
        if (grouped())
            row = row < static_cast<int>(m_fromSource.size()) ? m_fromSource[static_cast<size_t>(row)] : -1;
        return row < 0 ? QModelIndex() : index(row, source.column());
    }

    QVariant data(const QModelIndex& index, int role) const override {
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
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (index.isValid() && isGroupRow(index.row())) return Qt::ItemIsEnabled;  // selects nothing
        return QAbstractProxyModel::flags(index);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
    }
    void sort(int column, Qt::SortOrder order) override {
        if (sourceModel()) sourceModel()->sort(column, order);
    }

private:
    struct Group {
        QString text;     // "Caption: value (summary)"
        QString summary;
    };
    const Group& group(int row) const {
        return m_groups[static_cast<size_t>(-m_rows[static_cast<size_t>(row)] - 1)];
    }

    void follow(QAbstractItemModel& source) {
        connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(&source, &QAbstractItemModel::modelReset, this, [this] {
            rebuild();
            endResetModel();
        });
        connect(&source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginLayoutChange(); });
        connect(&source, &QAbstractItemModel::layoutChanged, this, [this] { endLayoutChange(); });
        connect(&source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    if (grouped()) beginLayoutChange();
                    else beginInsertRows({}, first, last);
                });
        connect(&source, &QAbstractItemModel::rowsInserted, this, [this] {
            if (grouped()) endLayoutChange();
            else endInsertRows();
        });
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
    void beginLayoutChange() {
        emit layoutAboutToBeChanged();
        m_savedProxy = persistentIndexList();
        m_savedSource.clear();
        for (const QModelIndex& proxy : m_savedProxy) m_savedSource.emplace_back(mapToSource(proxy));
    }
    void endLayoutChange() {
        rebuild();
        QModelIndexList moved;
        for (const QPersistentModelIndex& source : m_savedSource) moved.push_back(mapFromSource(source));
        changePersistentIndexList(m_savedProxy, moved);
        m_savedProxy.clear();
        m_savedSource.clear();
        emit layoutChanged();
    }

    void rebuild() {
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
            const QString value = cell.data(Qt::EditRole).toString();
            auto found = byValue.constFind(value);
            if (found == byValue.constEnd()) {
                QString shown = cell.data(Qt::DisplayRole).toString();
                found = byValue.insert(value, pending.size());
                pending.push_back({cell.data(kSortRole), shown.isEmpty() ? value : shown, {}});
            }
            pending[*found].rows.push_back(row);
        }
        std::stable_sort(pending.begin(), pending.end(),
                         [](const Pending& a, const Pending& b) { return lessValue(a.key, b.key); });
        const auto* sorted = qobject_cast<const QSortFilterProxyModel*>(source);
        if (sorted && sorted->sortColumn() == m_column && sorted->sortOrder() == Qt::DescendingOrder)
            std::reverse(pending.begin(), pending.end());

        const QString caption = source->headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString();
        m_fromSource.assign(static_cast<size_t>(rows), -1);
        for (const Pending& p : pending) {
            const QString summary = m_summary(p.rows);
            QString text = caption + ": " + p.value;
            if (!summary.isEmpty()) text += " (" + summary + ")";
            m_groups.push_back({text, summary});
            m_rows.push_back(-static_cast<int>(m_groups.size()));
            for (int row : p.rows) {
                m_fromSource[static_cast<size_t>(row)] = static_cast<int>(m_rows.size());
                m_rows.push_back(row);
            }
        }
    }

    SummaryText m_summary;
    int m_column = -1;
    std::vector<int> m_rows;        // per shown row: its source row, or -(group + 1)
    std::vector<int> m_fromSource;  // per source row: its shown row
    std::vector<Group> m_groups;
    QModelIndexList m_savedProxy;
    std::vector<QPersistentModelIndex> m_savedSource;
};

// The panel above the rows that names the grouping and undoes it.
class GroupPanel final : public QFrame {
public:
    explicit GroupPanel(DbGrid& grid) : QFrame(&grid) {
        setObjectName("GroupPanel");
        setFrameShape(QFrame::StyledPanel);
        m_label = new QLabel(this);
        m_label->setObjectName("GroupPanelLabel");
        m_ungroup = new QToolButton(this);
        m_ungroup->setObjectName("GroupPanelUngroup");
        m_ungroup->setText("Разгруппировать");
        m_ungroup->setFocusPolicy(Qt::NoFocus);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 3, 6, 3);
        layout->addWidget(m_label);
        layout->addWidget(m_ungroup);
        layout->addStretch();
        connect(m_ungroup, &QToolButton::clicked, &grid, [&grid] { grid.ungroup(); });
        showGrouping({});
    }
    // The grouping column's caption; empty when the rows are not grouped.
    void showGrouping(const QString& caption) {
        m_label->setText(caption.isEmpty()
                             ? QString("Группировка: правая кнопка мыши на заголовке столбца")
                             : "Группировка: " + caption);
        m_ungroup->setVisible(!caption.isEmpty());
    }

private:
    QLabel* m_label;
    QToolButton* m_ungroup;
};

// ---- a one-row strip that follows the grid's columns (filter row, footer) --

class GridStrip final : public QTableView {
public:
    GridStrip(QTableView& grid, bool editable, QWidget* parent)
        : QTableView(parent), m_model(1, 0, this) {
        setModel(&m_model);
        horizontalHeader()->hide();
        verticalHeader()->hide();
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                 : QAbstractItemView::NoEditTriggers);
        setSelectionMode(editable ? QAbstractItemView::SingleSelection
                                  : QAbstractItemView::NoSelection);
        setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        setFixedHeight(verticalHeader()->defaultSectionSize() + 2 * frameWidth());
        connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int column, int, int width) { setColumnWidth(column, width); });
        connect(grid.horizontalScrollBar(), &QScrollBar::valueChanged,
                horizontalScrollBar(), &QScrollBar::setValue);
    }

    // Follows the grid's columns: count, widths, hidden ones.
    void follow(const QTableView& grid, const std::vector<bool>& hidden) {
        const int columns = static_cast<int>(hidden.size());
        if (m_model.columnCount() != columns) m_model.setColumnCount(columns);
        for (int c = 0; c < columns; ++c) {
            if (!m_model.item(0, c)) m_model.setItem(0, c, new QStandardItem);
            setColumnHidden(c, hidden[static_cast<size_t>(c)]);
            setColumnWidth(c, grid.columnWidth(c));
        }
    }
    QString text(int column) const {
        const QStandardItem* cell = m_model.item(0, column);
        return cell ? cell->text() : QString();
    }
    void setText(int column, const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
        QStandardItem* cell = m_model.item(0, column);
        if (!cell) return;
        cell->setText(text);
        cell->setTextAlignment(alignment | Qt::AlignVCenter);
    }
    QStandardItemModel& stripModel() { return m_model; }

private:
    QStandardItemModel m_model;
};

// ---- columns ---------------------------------------------------------------

DbGridColumn::DbGridColumn(DbGrid& grid, std::string fieldName, QString caption)
    : m_grid(grid), m_fieldName(std::move(fieldName)), m_caption(std::move(caption)) {
    if (m_caption.isEmpty()) m_caption = toQString(m_fieldName);
}

int DbGridColumn::imageFor(const QVariant& value) const {
    bool ok = false;
    const qlonglong key = value.toLongLong(&ok);
    if (!ok) return -1;
    const auto found = m_images.find(static_cast<int>(key));
    return found == m_images.end() ? -1 : found->second;
}

DbGridColumn& DbGridColumn::setCaption(const QString& caption) {
    m_caption = caption;
    m_grid.columnsChanged();
    return *this;
}

DbGridColumn& DbGridColumn::setVisible(bool visible) {
    m_visible = visible;
    m_grid.applyColumnLayout();
    return *this;
}

DbGridColumn& DbGridColumn::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    return *this;
}

DbGridColumn& DbGridColumn::setDisplayFormat(const std::string& format) {
    formatFloat(0.0, format);  // a bad format fails here, not in painting
    m_format = format;
    m_grid.columnsChanged();
    return *this;
}

DbGridColumn& DbGridColumn::setNullAsZero(bool nullAsZero) {
    m_nullAsZero = nullAsZero;
    m_grid.columnsChanged();
    return *this;
}

DbGridColumn& DbGridColumn::setKind(ColumnKind kind) {
    m_kind = kind;
    m_grid.columnsChanged();
    return *this;
}

DbGridColumn& DbGridColumn::setImageMap(std::map<int, int> valueToImage) {
    m_images = std::move(valueToImage);
    m_grid.columnsChanged();
    return *this;
}

DbGridColumn& DbGridColumn::setWidth(int pixels) {
    const int index = m_grid.columnIndex(m_fieldName);
    if (index >= 0) m_grid.view()->setColumnWidth(index, pixels);
    return *this;
}

// ---- the grid ------------------------------------------------------------

DbGrid::DbGrid(const QString& name, QWidget* parent)
    : QWidget(parent),
      m_model(std::make_unique<DatasetModel>(*this)),
      m_proxy(new GridProxy(this)),
      m_groups(new GroupProxy(this, [this](const std::vector<int>& rows) { return groupSummary(rows); })),
      m_view(new QTableView(this)),
      m_groupPanel(new GroupPanel(*this)) {
    setObjectName(name);
    m_view->setObjectName(name + "View");
    m_proxy->setSourceModel(m_model.get());
    m_groups->setSourceModel(m_proxy);
    m_view->setModel(m_groups);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);

    m_filterRow = new GridStrip(*m_view, /*editable=*/true, this);
    m_filterRow->setObjectName(name + "FilterRow");
    m_filterRow->setStyleSheet("QTableView { background: #fffbe6; }");  // set apart from the rows
    m_filterRow->hide();
    m_footer = new GridStrip(*m_view, /*editable=*/false, this);
    m_footer->setObjectName(name + "Footer");
    m_footer->hide();

    m_groupPanel->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupPanel);
    layout->addWidget(m_filterRow);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentRowChosen(current); });
    // After the view has followed a regrouping, the group rows span the row
    // and the dataset's row is selected again.
    connect(m_groups, &QAbstractItemModel::layoutChanged, this, [this] {
        updateGroupSpans();
        if (!m_groupField.empty()) selectDatasetRow();
    });
    connect(m_view->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& at) {
                QHeaderView* header = m_view->horizontalHeader();
                QMenu* menu = createHeaderMenu(header->logicalIndexAt(at), this);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(header->mapToGlobal(at));
            });
    connect(m_view, &QTableView::clicked, this, [this] { onClick(); });
    connect(m_view, &QTableView::doubleClicked, this, [this] { onDblClick(); });
    connect(&m_filterRow->stripModel(), &QStandardItemModel::itemChanged, this,
            [this] { setFilterActive(m_filterActive); });
    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(m_proxy)}) {
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { updateFooter(); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { updateFooter(); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { updateFooter(); });
    }
}

DbGrid::~DbGrid() {
    m_view->setModel(nullptr);
    m_groups->setSourceModel(nullptr);
    m_proxy->setSourceModel(nullptr);
    m_model.reset();
}

void DbGrid::bind(db::DataSource* source) { m_model->bind(source); }

db::DataSource* DbGrid::dataSource() const { return m_model->source(); }

DbGridColumn& DbGrid::addColumn(const std::string& fieldName, const QString& caption) {
    m_columns.push_back(std::make_unique<DbGridColumn>(*this, fieldName, caption));
    m_model->reset();
    return *m_columns.back();
}

DbGridColumn* DbGrid::columnByField(const std::string& fieldName) const {
    const int index = columnIndex(fieldName);
    return index < 0 ? nullptr : m_columns[static_cast<size_t>(index)].get();
}

int DbGrid::columnIndex(const std::string& fieldName) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (sameName(m_columns[i]->fieldName(), fieldName)) return static_cast<int>(i);
    return -1;
}

void DbGrid::columnsChanged() {
    m_model->reset();
}

void DbGrid::applyColumnLayout() {
    std::vector<bool> hidden;
    for (int c = 0; c < columnCount(); ++c) {
        hidden.push_back(!column(c).visible());
        m_view->setColumnHidden(c, hidden.back());
    }
    m_filterRow->follow(*m_view, hidden);
    m_footer->follow(*m_view, hidden);
    updateGroupSpans();
}

void DbGrid::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    m_view->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked |
                                           QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);
}

void DbGrid::setImages(QList<QIcon> images) {
    m_images = std::move(images);
    m_model->reset();
}

void DbGrid::setHeaderSorting(bool on) {
    // Rows keep the dataset's order (or the one sortBy chose) until the user
    // clicks a header; Qt would otherwise sort by its default indicator.
    if (on && !m_view->isSortingEnabled() && m_proxy->sortColumn() < 0)
        m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(on);
    m_view->horizontalHeader()->setSortIndicatorShown(on);
}

void DbGrid::sortBy(const std::string& fieldName, Qt::SortOrder order) {
    const int index = columnIndex(fieldName);
    if (index < 0) throw std::invalid_argument("no column for field " + fieldName);
    m_view->horizontalHeader()->setSortIndicator(index, order);
    m_proxy->sort(index, order);
    selectDatasetRow();
}

void DbGrid::setFilterActive(bool active) {
    m_filterActive = active;
    m_filterRow->setVisible(active);
    std::vector<QString> filters;
    for (int c = 0; c < columnCount(); ++c) filters.push_back(m_filterRow->text(c).trimmed());
    m_proxy->setFilters(std::move(filters), active);
    updateFooter();
    selectDatasetRow();
}

void DbGrid::setFilterText(const std::string& fieldName, const QString& text) {
    const int index = columnIndex(fieldName);
    if (index < 0) throw std::invalid_argument("no column for field " + fieldName);
    m_filterRow->setText(index, text);  // re-applies through itemChanged
}

void DbGrid::setFooterVisible(bool visible) {
    m_footer->setVisible(visible);
    updateFooter();
}

bool DbGrid::footerVisible() const { return !m_footer->isHidden(); }

void DbGrid::addSummary(const std::string& columnField, SummaryKind kind,
                        const std::string& ofField) {
    if (columnIndex(columnField) < 0)
        throw std::invalid_argument("no column for field " + columnField);
    m_summaries.push_back({columnField, kind, ofField.empty() ? columnField : ofField});
    updateFooter();
}

void DbGrid::updateFooter() {
    for (int c = 0; c < columnCount(); ++c) m_footer->setText(c, {});
    std::vector<int> shown(static_cast<size_t>(m_proxy->rowCount()));
    for (size_t row = 0; row < shown.size(); ++row) shown[row] = static_cast<int>(row);
    for (const Summary& s : m_summaries)
        m_footer->setText(columnIndex(s.columnField), summaryText(s, shown), Qt::AlignRight);
}

QString DbGrid::summaryText(const Summary& summary, const std::vector<int>& shownRows) const {
    db::Dataset* set = m_model->dataset();
    const db::Field* of = set ? set->findField(summary.ofField) : nullptr;
    double total = 0;
    long count = 0;
    for (size_t i = 0; of && i < shownRows.size(); ++i) {
        const int source = m_proxy->mapToSource(m_proxy->index(shownRows[i], 0)).row();
        const db::Value v = set->valueAt(static_cast<size_t>(source), *of);
        if (v.isNull()) continue;
        ++count;
        if (summary.kind == SummaryKind::Sum) total += v.toDouble();
    }
    if (summary.kind == SummaryKind::Count) return QString::number(count);
    return toQString(formatFloat(total, column(columnIndex(summary.columnField)).displayFormat()));
}

QString DbGrid::groupSummary(const std::vector<int>& shownRows) const {
    QStringList items;
    for (const Summary& s : m_groupSummaries) items.push_back(summaryText(s, shownRows));
    return items.join(", ");
}

void DbGrid::setGroupPanelVisible(bool visible) {
    m_groupPanel->setVisible(visible);
    m_view->horizontalHeader()->setContextMenuPolicy(visible ? Qt::CustomContextMenu
                                                             : Qt::DefaultContextMenu);
}

bool DbGrid::groupPanelVisible() const { return !m_groupPanel->isHidden(); }

void DbGrid::groupBy(const std::string& fieldName) {
    const int index = columnIndex(fieldName);
    if (index < 0) throw std::invalid_argument("no column for field " + fieldName);
    m_groupField = column(index).fieldName();
    m_groups->setGroupColumn(index);
    groupingChanged();
}

void DbGrid::ungroup() {
    if (m_groupField.empty()) return;
    m_groupField.clear();
    m_groups->setGroupColumn(-1);
    groupingChanged();
}

void DbGrid::groupingChanged() {
    const DbGridColumn* grouping = m_groupField.empty() ? nullptr : columnByField(m_groupField);
    m_groupPanel->showGrouping(grouping ? grouping->caption() : QString());
    updateGroupSpans();
    selectDatasetRow();
}

void DbGrid::addGroupSummary(const std::string& columnField, SummaryKind kind,
                             const std::string& ofField) {
    if (columnIndex(columnField) < 0)
        throw std::invalid_argument("no column for field " + columnField);
    m_groupSummaries.push_back({columnField, kind, ofField.empty() ? columnField : ofField});
    m_groups->refresh();
}

bool DbGrid::isGroupRow(int visibleRow) const { return m_groups->isGroupRow(visibleRow); }

QString DbGrid::groupRowText(int visibleRow) const { return m_groups->groupText(visibleRow); }

QString DbGrid::groupSummaryText(int visibleRow) const { return m_groups->groupSummary(visibleRow); }

QMenu* DbGrid::createHeaderMenu(int columnNo, QWidget* parent) {
    auto* menu = new QMenu(parent);
    QAction* group = menu->addAction("Группировать по этому столбцу");
    group->setObjectName("actGroupBy");
    group->setEnabled(columnNo >= 0 && columnNo < columnCount());
    if (group->isEnabled()) {
        const std::string field = column(columnNo).fieldName();
        connect(group, &QAction::triggered, this, [this, field] { groupBy(field); });
    }
    QAction* ungrouping = menu->addAction("Разгруппировать");
    ungrouping->setObjectName("actUngroup");
    ungrouping->setEnabled(!m_groupField.empty());
    connect(ungrouping, &QAction::triggered, this, [this] { ungroup(); });
    return menu;
}

// A group row spans the row from the first shown column, so its text is
// read whole.
void DbGrid::updateGroupSpans() {
    if (m_groupSpans) m_view->clearSpans();
    m_groupSpans = false;
    if (m_groupField.empty()) return;
    int first = 0;
    while (first < columnCount() && m_view->isColumnHidden(first)) ++first;
    const int width = columnCount() - first;
    if (width < 2) return;
    for (int row = 0; row < m_groups->rowCount(); ++row) {
        if (!m_groups->isGroupRow(row)) continue;
        m_view->setSpan(row, first, 1, width);
        m_groupSpans = true;
    }
}

QString DbGrid::footerText(const std::string& columnField) const {
    const int index = columnIndex(columnField);
    return index < 0 ? QString() : m_footer->text(index);
}

int DbGrid::visibleRowCount() const { return m_groups->rowCount(); }

QString DbGrid::cellText(int visibleRow, const std::string& fieldName) const {
    const int column = columnIndex(fieldName);
    if (column < 0) throw std::invalid_argument("no column for field " + fieldName);
    if (m_groups->isGroupRow(visibleRow)) return {};
    return m_groups->index(visibleRow, column).data(Qt::DisplayRole).toString();
}

void DbGrid::selectVisibleRow(int visibleRow) {
    m_view->setCurrentIndex(m_groups->index(visibleRow, 0));
}

int DbGrid::datasetRowOf(const QModelIndex& viewIndex) const {
    const QModelIndex shown = m_groups->mapToSource(viewIndex);
    return shown.isValid() ? m_proxy->mapToSource(shown).row() : -1;
}

void DbGrid::currentRowChosen(const QModelIndex& current) {
    if (m_syncing || !current.isValid()) return;
    db::Dataset* set = m_model->dataset();
    if (!set) return;
    const int row = datasetRowOf(current);
    if (row < 0 || row == set->currentIndex()) return;  // a group row is no dataset row
    const bool moved = runHandler([&] {
        commitFocusedControl(m_model->source());
        set->moveTo(static_cast<size_t>(row));
    });
    if (!moved) selectDatasetRow();
}

void DbGrid::selectDatasetRow() {
    db::Dataset* set = m_model->dataset();
    ++m_syncing;
    if (!set || set->currentIndex() < 0) {
        m_view->selectionModel()->clearCurrentIndex();
    } else {
        // The row follows the dataset; the column stays where the user is.
        const QModelIndex current = m_view->currentIndex();
        const int column = current.isValid() ? current.column() : 0;
        const QModelIndex cell = m_groups->mapFromSource(m_proxy->mapFromSource(
            m_model->index(static_cast<int>(set->currentIndex()), column)));
        if (cell.isValid()) {
            m_view->selectionModel()->setCurrentIndex(
                cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            m_view->selectionModel()->clearSelection();  // filtered out
        }
    }
    --m_syncing;
}

}  // namespace ui
