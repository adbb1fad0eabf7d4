/*
 * Shows a dataset's rows in a table with a filter row, a footer and group rows, and keeps the
 * table's current row and the dataset's record together. Rows pass from m_model through m_proxy,
 * which sorts and filters, and m_groups, which adds the group rows, to m_view. A row number
 * therefore belongs to one stage only; datasetRowOf and viewIndexOf convert between the two ends.
 * A row chosen in the view moves the dataset in currentRowChosen, and selectDatasetRow carries the
 * dataset's row back, with m_syncing raised so that the one does not set off the other.
 */
#include "platform/ui/grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "platform/ui/display_format.h"
#include "platform/ui/field_link.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/grid_proxies.h"
#include "platform/ui/qt_convert.h"

namespace ui {
namespace {

// Compares through QString so that letters outside ASCII match regardless of case too.
bool sameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---- the parts of the widget around the rows --------------------------------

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
        // Without a focus policy the click leaves the keyboard focus, and text being typed, where
        // they are.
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
        // With no grouping the label tells how to make one, and the button, which would have
        // nothing to undo, is hidden.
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
        // Both views must scroll by pixels: the scroll bars are tied by their plain values, and a
        // strip scrolling by items would read a pixel offset as a column number.
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                 : QAbstractItemView::NoEditTriggers);
        setSelectionMode(editable ? QAbstractItemView::SingleSelection
                                  : QAbstractItemView::NoSelection);
        setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        // One row and the frame above and below it: a row of 24 pixels in a frame of 1 gives 26.
        setFixedHeight(verticalHeader()->defaultSectionSize() + 2 * frameWidth());
        // A width dragged in the grid's header arrives here at once; the number of columns and the
        // hidden ones come only with follow().
        connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int column, int, int width) { setColumnWidth(column, width); });
        connect(grid.horizontalScrollBar(), &QScrollBar::valueChanged,
                horizontalScrollBar(), &QScrollBar::setValue);
    }

    // Follows the grid's columns: count, widths, hidden ones.
    void follow(const QTableView& grid, const std::vector<bool>& hidden) {
        // The caller passes one flag for each column, so the length of the list is also the column
        // count.
        const int columns = static_cast<int>(hidden.size());
        if (m_model.columnCount() != columns) m_model.setColumnCount(columns);
        for (int c = 0; c < columns; ++c) {
            // Only a column without a cell gets a new one, so text already typed in the filter row
            // stays at its column number.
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
        // A column has no cell until follow() has made it; text set before that is dropped.
        if (!cell) return;
        cell->setText(text);
        cell->setTextAlignment(alignment | Qt::AlignVCenter);
    }
    QStandardItemModel& stripModel() { return m_model; }

private:
    // The strip is also this model's QObject parent. Members are destroyed before the QObject base
    // deletes its children, so the model has left the child list by then and is not deleted twice.
    QStandardItemModel m_model;
};

// ---- columns ---------------------------------------------------------------

DbGridColumn::DbGridColumn(DbGrid& grid, std::string fieldName, QString caption)
    : m_grid(grid), m_fieldName(std::move(fieldName)), m_caption(std::move(caption)) {
    if (m_caption.isEmpty()) m_caption = toQString(m_fieldName);
}

// Finds the image number for a cell's value, -1 for none. With the map {1: 3} the value 1 gives 3,
// while 2, which is not in the map, and "abc", which is no whole number, both give -1.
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
    // Hiding changes only the layout, so the model is not reset as it is for a caption or a
    // format.
    m_grid.applyColumnLayout();
    return *this;
}

DbGridColumn& DbGridColumn::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    return *this;
}

DbGridColumn& DbGridColumn::setDisplayFormat(const std::string& format) {
    formatFloat(0.0, format);  // a bad format fails here, not in painting
    // Stored only after the check has passed, so a refused format leaves the old one in force.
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
    // The flag takes the column out of the automatic fitting in fitColumns and widenColumnsFor,
    // which would otherwise override the width given here.
    m_hasWidth = true;
    const int index = m_grid.columnIndex(m_fieldName);
    if (index >= 0) m_grid.view()->setColumnWidth(index, pixels);
    return *this;
}

DbGridColumn& DbGridColumn::setLookup(db::DataSource* list, std::string keyField, std::string listField) {
    // A null list turns the lookup off: shownValue then returns the field's own value.
    m_lookupList = list;
    m_lookupKey = std::move(keyField);
    m_lookupField = std::move(listField);
    m_grid.columnsChanged();
    return *this;
}

// Turns a stored key into the text of its directory row. A null key stays null; a closed
// directory, an unknown field name or a key found in no row gives an empty value rather than the
// bare key.
db::Value DbGridColumn::shownValue(const db::Value& value) const {
    if (!m_lookupList || value.isNull()) return value;
    const db::Dataset* list = m_lookupList->dataset();
    const db::Field* key = list && list->active() ? list->findField(m_lookupKey) : nullptr;
    const db::Field* shown = list && list->active() ? list->findField(m_lookupField) : nullptr;
    if (!key || !shown) return {};
    // A directory of a few dozen rows: a scan costs less than an index kept in step.
    for (size_t row = 0; row < list->rowCount(); ++row) {
        const db::Value k = list->valueAt(row, *key);
        // Keys are compared as text, so the two fields need not have the same type. The first
        // matching row wins.
        if (!k.isNull() && k.toString() == value.toString()) return list->valueAt(row, *shown);
    }
    return {};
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
    // Grouping comes after sorting and filtering, so m_groups works on the rows in their shown
    // order and without those the filter hides.
    m_proxy->setSourceModel(m_model.get());
    m_groups->setSourceModel(m_proxy);
    m_view->setModel(m_groups);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    // The row height follows the font: a font 16 pixels high gives rows of 22.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);

    // The strips attach themselves to the view's header and scroll bar as they are built, so the
    // view has to exist first.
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
    // Only the rows take spare height; the strips keep the fixed one they set themselves.
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    // The selection model is the one setModel created above. Connecting before that call, or
    // giving the view another model later, would leave currentRowChosen without its signal.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentRowChosen(current); });
    // After the view has followed a regrouping, the group rows span the row
    // and the dataset's row is selected again.
    connect(m_groups, &QAbstractItemModel::layoutChanged, this, [this] {
        updateGroupSpans();
        if (!m_groupField.empty()) selectDatasetRow();
    });
    // The header sends this signal only under the custom menu policy, which setGroupPanelVisible
    // switches on.
    connect(m_view->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& at) {
                QHeaderView* header = m_view->horizontalHeader();
                QMenu* menu = createHeaderMenu(header->logicalIndexAt(at), this);
                // popup() returns while the menu is still open, so the menu has to delete itself
                // when it closes.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(header->mapToGlobal(at));
            });
    connect(m_view, &QTableView::clicked, this, [this] { onClick(); });
    connect(m_view, &QTableView::doubleClicked, this, [this] { onDblClick(); });
    // A change in the filter row re-reads the filters with the active flag as it was, so typing
    // neither shows nor hides the row.
    connect(&m_filterRow->stripModel(), &QStandardItemModel::itemChanged, this,
            [this] { setFilterActive(m_filterActive); });
    // The footer sums the rows of m_proxy, so it follows that model and not m_groups, whose group
    // rows do not count.
    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(m_proxy)}) {
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { updateFooter(); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { updateFooter(); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { updateFooter(); });
    }
}

// The chain is taken apart from the view back to the dataset model. m_model, a member, would
// otherwise go before the QWidget base deletes the view and the proxies, which would still be
// attached to it.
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
    // The reset follows the push so that the model already finds the new column. Columns are held
    // by pointer, so the reference returned stays valid when later columns make the vector grow.
    m_model->reset();
    return *m_columns.back();
}

DbGridColumn* DbGrid::columnByField(const std::string& fieldName) const {
    const int index = columnIndex(fieldName);
    return index < 0 ? nullptr : m_columns[static_cast<size_t>(index)].get();
}

// Returns the first column of that field, -1 when there is none. The number is the column's place
// in m_columns, which the models, the view and the strips share.
int DbGrid::columnIndex(const std::string& fieldName) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (sameName(m_columns[i]->fieldName(), fieldName)) return static_cast<int>(i);
    return -1;
}

void DbGrid::columnsChanged() {
    m_model->reset();
}

// The order matters: hidden flags first, since fitting skips hidden columns; then the widths,
// which the strips copy; last the spans, which start at the first shown column.
void DbGrid::applyColumnLayout() {
    std::vector<bool> hidden;
    for (int c = 0; c < columnCount(); ++c) {
        hidden.push_back(!column(c).visible());
        m_view->setColumnHidden(c, hidden.back());
    }
    if (isVisible()) fitColumns();
    m_filterRow->follow(*m_view, hidden);
    m_footer->follow(*m_view, hidden);
    updateGroupSpans();
}

void DbGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs at each showing until a fit has included rows; after that, showing the grid again
    // leaves the widths alone.
    if (!m_fittedRows) applyColumnLayout();
}

// Until rows have been measured, columns are set to their contents and may shrink. Afterwards they
// only grow: at a width of 70 a hint of 90 widens the column, and one of 50 changes nothing.
void DbGrid::fitColumns() {
    for (int c = 0; c < columnCount(); ++c) {
        if (column(c).hasWidth() || m_view->isColumnHidden(c)) continue;
        if (!m_fittedRows) {
            m_view->resizeColumnToContents(c);
            continue;
        }
        // Later rows widen a column that would cut their values ("9 …" for
        // 9 000,00).
        const QAbstractItemView* rows = m_view;  // QTableView hides the hint it overrides
        widenColumn(c, std::max(rows->sizeHintForColumn(c), m_view->horizontalHeader()->sectionSizeHint(c)));
    }
    // A fit over the headers alone does not count, so the first rows to arrive still get a full
    // one.
    if (m_model->rowCount() > 0) m_fittedRows = true;
}

void DbGrid::showRowValues(int datasetRow) {
    // Sorting may move the row and the filter hide it: the view follows,
    // the dataset stays on its row.
    ++m_syncing;
    // Redrawing can re-sort the rows and so change the view's current row; with m_syncing raised,
    // currentRowChosen does not take that for the user's choice and move the dataset.
    m_model->redrawRow(datasetRow);
    --m_syncing;
    updateFooter();
    selectDatasetRow();
}

// Called with the dataset's row number after its values changed. Once the columns have been
// fitted, only this row's cells are measured, not the whole column.
void DbGrid::rowValuesChanged(int datasetRow) {
    showRowValues(datasetRow);
    if (!isVisible()) return;  // the first show fits the columns
    if (!m_fittedRows) {
        fitColumns();
        return;
    }
    const QModelIndex shown = viewIndexOf(datasetRow, 0);
    // A row the filter hides has no place in the view and widens nothing.
    if (shown.isValid()) widenColumnsFor(shown);
}

void DbGrid::widenColumnsFor(const QModelIndex& viewRow) {
    const int gridLine = m_view->showGrid() ? 1 : 0;  // counted as QTableView counts a column's hint
    for (int c = 0; c < columnCount(); ++c) {
        if (column(c).hasWidth() || m_view->isColumnHidden(c)) continue;
        // A cell hint of 80 with the grid line shown asks for 81 pixels.
        widenColumn(c, m_view->sizeHintForIndex(viewRow.siblingAtColumn(c)).width() + gridLine);
    }
}

// A column is never narrowed under the user's hand.
void DbGrid::widenColumn(int c, int wanted) {
    if (wanted > m_view->columnWidth(c)) m_view->setColumnWidth(c, wanted);
}

void DbGrid::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    // Read-only takes away the triggers that open an editor. The set given back repeats the one in
    // the constructor, so the two must be changed together.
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
    // A new indicator sorts by itself only while header sorting is on; this call sorts in the
    // other case too.
    m_proxy->sort(index, order);
    selectDatasetRow();
}

void DbGrid::setFilterActive(bool active) {
    m_filterActive = active;
    m_filterRow->setVisible(active);
    std::vector<QString> filters;
    // A filter's place in the list is its column number. A column without a cell gives an empty
    // text, and blanks around the text are dropped: " 12 " filters as "12".
    for (int c = 0; c < columnCount(); ++c) filters.push_back(m_filterRow->text(c).trimmed());
    // The texts go along even when the filter is off, with the flag telling the proxy whether they
    // are in force.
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

// Asks for the footer's own flag: isVisible() would say false while the window around it is not
// shown.
bool DbGrid::footerVisible() const { return !m_footer->isHidden(); }

void DbGrid::addSummary(const std::string& columnField, SummaryKind kind,
                        const std::string& ofField) {
    // Only the column is checked. ofField is looked up in the dataset when the total is made, so
    // it may be a field that has no column.
    if (columnIndex(columnField) < 0)
        throw std::invalid_argument("no column for field " + columnField);
    m_summaries.push_back({columnField, kind, ofField.empty() ? columnField : ofField});
    updateFooter();
}

void DbGrid::updateFooter() {
    // Cleared first, so no total is left standing under a column that no longer has one.
    for (int c = 0; c < columnCount(); ++c) m_footer->setText(c, {});
    // The list names rows of m_proxy, as summaryText expects: with three rows left by the filter
    // it is 0, 1, 2.
    std::vector<int> shown(static_cast<size_t>(m_proxy->rowCount()));
    for (size_t row = 0; row < shown.size(); ++row) shown[row] = static_cast<int>(row);
    // Of two summaries on the same column the one added later is the one seen.
    for (const Summary& s : m_summaries)
        m_footer->setText(columnIndex(s.columnField), summaryText(s, shown), Qt::AlignRight);
}

// Works out one total over the given rows of m_proxy. Null values are skipped by both kinds: 10,
// null and 5 give a count of 2 and a sum of 15. With no dataset or no such field the total is
// zero.
QString DbGrid::summaryText(const Summary& summary, const std::vector<int>& shownRows) const {
    db::Dataset* set = m_model->dataset();
    const db::Field* of = set ? set->findField(summary.ofField) : nullptr;
    double total = 0;
    long count = 0;
    for (size_t i = 0; of && i < shownRows.size(); ++i) {
        // The proxy's row is turned into the dataset's, since sorting and filtering make the two
        // differ.
        const int source = m_proxy->mapToSource(m_proxy->index(shownRows[i], 0)).row();
        const db::Value v = set->valueAt(static_cast<size_t>(source), *of);
        if (v.isNull()) continue;
        ++count;
        if (summary.kind == SummaryKind::Sum) total += v.toDouble();
    }
    if (summary.kind == SummaryKind::Count) return QString::number(count);
    // A sum is written in the format of the column it stands under, not of the field it adds up.
    // Both methods that add summaries refuse an unknown column, so the index is valid here.
    return toQString(formatFloat(total, column(columnIndex(summary.columnField)).displayFormat()));
}

// m_groups calls this, through the function given to it in the constructor, for the rows of one
// group. A count of 2 and a sum of 15 in the format ",0.00" give "2, 15,00".
QString DbGrid::groupSummary(const std::vector<int>& shownRows) const {
    QStringList items;
    for (const Summary& s : m_groupSummaries) items.push_back(summaryText(s, shownRows));
    return items.join(", ");
}

void DbGrid::setGroupPanelVisible(bool visible) {
    m_groupPanel->setVisible(visible);
    // The header's grouping menu comes and goes with the panel, because this policy decides
    // whether the header asks for it.
    m_view->horizontalHeader()->setContextMenuPolicy(visible ? Qt::CustomContextMenu
                                                             : Qt::DefaultContextMenu);
}

bool DbGrid::groupPanelVisible() const { return !m_groupPanel->isHidden(); }

void DbGrid::groupBy(const std::string& fieldName) {
    const int index = columnIndex(fieldName);
    if (index < 0) throw std::invalid_argument("no column for field " + fieldName);
    // Set before m_groups is told, because the layoutChanged handler reads m_groupField to decide
    // on spans and selection; ungroup() clears it first for the same reason.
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
    // Kept apart from the footer's summaries: these run over one group's rows at a time, those
    // over all the rows the filter leaves.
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
    // The column number is -1 when the click fell on the header beyond its last column; the menu
    // then opens with this entry disabled.
    group->setEnabled(columnNo >= 0 && columnNo < columnCount());
    if (group->isEnabled()) {
        // The action keeps the field's name, not the column number, and groupBy looks the column
        // up again when it is chosen.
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
    // Spans belong to row numbers, so the old ones go before new ones are set; otherwise an
    // ordinary row that moved into a group row's place would stay merged.
    if (m_groupSpans) m_view->clearSpans();
    m_groupSpans = false;
    if (m_groupField.empty()) return;
    int first = 0;
    while (first < columnCount() && m_view->isColumnHidden(first)) ++first;
    // With five columns and the first one hidden, the span starts at column 1 and is 4 wide.
    const int width = columnCount() - first;
    // A single column already shows the text in its one cell, so there is nothing to merge.
    if (width < 2) return;
    for (int row = 0; row < m_groups->rowCount(); ++row) {
        if (!m_groups->isGroupRow(row)) continue;
        m_view->setSpan(row, first, 1, width);
        m_groupSpans = true;
    }
}

QString DbGrid::footerText(const std::string& columnField) const {
    const int index = columnIndex(columnField);
    // An unknown column gives an empty text here, where cellText throws.
    return index < 0 ? QString() : m_footer->text(index);
}

// Counts the group rows as well, as do the row numbers the other visible-row methods take.
int DbGrid::visibleRowCount() const { return m_groups->rowCount(); }

QString DbGrid::cellText(int visibleRow, const std::string& fieldName) const {
    const int column = columnIndex(fieldName);
    if (column < 0) throw std::invalid_argument("no column for field " + fieldName);
    // A group row has no cell values; its text comes from groupRowText.
    if (m_groups->isGroupRow(visibleRow)) return {};
    return m_groups->index(visibleRow, column).data(Qt::DisplayRole).toString();
}

void DbGrid::selectVisibleRow(int visibleRow) {
    // Takes the same path as the user's own choice: the change of the current row reaches
    // currentRowChosen, which moves the dataset or puts the selection back.
    m_view->setCurrentIndex(m_groups->index(visibleRow, 0));
}

// Gives -1 for a group row, which m_groups maps to no source row.
int DbGrid::datasetRowOf(const QModelIndex& viewIndex) const {
    const QModelIndex shown = m_groups->mapToSource(viewIndex);
    return shown.isValid() ? m_proxy->mapToSource(shown).row() : -1;
}

// The way back through both proxies; the index is invalid when the filter hides the row.
QModelIndex DbGrid::viewIndexOf(int datasetRow, int column) const {
    return m_groups->mapFromSource(m_proxy->mapFromSource(m_model->index(datasetRow, column)));
}

// Moves the dataset to the row chosen in the view. The move can be stopped by a typed value its
// field refuses, by beforeRowChange returning false or by an exception from the dataset; in each
// case the view goes back to the dataset's row.
void DbGrid::currentRowChosen(const QModelIndex& current) {
    if (m_syncing || !current.isValid()) return;
    db::Dataset* set = m_model->dataset();
    if (!set) return;
    const int row = datasetRowOf(current);
    if (row < 0 || row == set->currentIndex()) return;  // a group row is no dataset row
    bool moved = false;
    runHandler([&] {
        // Typed text belongs to the row being left, so it is written before the move. The target
        // is already a dataset row number, so a re-sort caused by this write does not change it.
        commitFocusedControl(m_model->source());
        if (beforeRowChange && !beforeRowChange()) return;
        set->moveTo(static_cast<size_t>(row));
        // Reached only when moveTo did not throw; runHandler has shown any exception by the time
        // the flag is read.
        moved = true;
    });
    if (!moved) selectDatasetRow();
}

void DbGrid::selectDatasetRow() {
    db::Dataset* set = m_model->dataset();
    // A counter, not a flag, so that a nested call does not end the outer one's protection.
    ++m_syncing;
    if (!set || set->currentIndex() < 0) {
        m_view->selectionModel()->clearCurrentIndex();
    } else {
        // The row follows the dataset; the column stays where the user is.
        const QModelIndex current = m_view->currentIndex();
        const int column = current.isValid() ? current.column() : 0;
        // Invalid when the filter hides the dataset's row; the dataset itself stays where it is.
        const QModelIndex cell = viewIndexOf(static_cast<int>(set->currentIndex()), column);
        if (cell.isValid()) {
            m_view->selectionModel()->setCurrentIndex(
                cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            m_view->selectionModel()->clear();  // filtered out: no row of the view is the current one
        }
    }
    --m_syncing;
}

}  // namespace ui
