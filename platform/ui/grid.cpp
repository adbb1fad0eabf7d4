#include "platform/ui/grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>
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
      m_view(new QTableView(this)) {
    setObjectName(name);
    m_view->setObjectName(name + "View");
    m_proxy->setSourceModel(m_model.get());
    m_view->setModel(m_proxy);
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

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterRow);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentRowChosen(current); });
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
    db::Dataset* set = m_model->dataset();
    for (const Summary& s : m_summaries) {
        const int columnNo = columnIndex(s.columnField);
        const db::Field* of = set ? set->findField(s.ofField) : nullptr;
        double total = 0;
        long count = 0;
        for (int row = 0; of && row < m_proxy->rowCount(); ++row) {
            const int source = m_proxy->mapToSource(m_proxy->index(row, 0)).row();
            const db::Value v = set->valueAt(static_cast<size_t>(source), *of);
            if (v.isNull()) continue;
            ++count;
            if (s.kind == SummaryKind::Sum) total += v.toDouble();
        }
        const QString text = s.kind == SummaryKind::Count
                                 ? QString::number(count)
                                 : toQString(formatFloat(total, column(columnNo).displayFormat()));
        m_footer->setText(columnNo, text, Qt::AlignRight);
    }
}

QString DbGrid::footerText(const std::string& columnField) const {
    const int index = columnIndex(columnField);
    return index < 0 ? QString() : m_footer->text(index);
}

int DbGrid::visibleRowCount() const { return m_proxy->rowCount(); }

QString DbGrid::cellText(int visibleRow, const std::string& fieldName) const {
    const int column = columnIndex(fieldName);
    if (column < 0) throw std::invalid_argument("no column for field " + fieldName);
    return m_proxy->index(visibleRow, column).data(Qt::DisplayRole).toString();
}

void DbGrid::selectVisibleRow(int visibleRow) {
    m_view->setCurrentIndex(m_proxy->index(visibleRow, 0));
}

void DbGrid::currentRowChosen(const QModelIndex& current) {
    if (m_syncing || !current.isValid()) return;
    db::Dataset* set = m_model->dataset();
    if (!set) return;
    const int row = m_proxy->mapToSource(current).row();
    if (row == set->currentIndex()) return;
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
        const int column = current.isValid() ? m_proxy->mapToSource(current).column() : 0;
        const QModelIndex cell = m_proxy->mapFromSource(
            m_model->index(static_cast<int>(set->currentIndex()), column));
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
