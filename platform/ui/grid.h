#pragma once
// Grids over a data source's dataset (TDBGrid, TdxDBGrid, TdxDBTreeList).
//
// Columns are bound by field name; a column whose field the dataset lacks
// shows empty cells and fails nothing. Columns can be hidden, read-only,
// check boxes ("1" ticked, "0" not) or pictures (a value picks an image of
// the grid's image list). Clicking a header sorts when header sorting is on.
// A filter row above the rows holds a text per column; while the filter is
// active only rows whose cells contain every text (ignoring case) are shown.
// A footer under the rows shows counts and sums of the rows shown.
// A group panel above the rows (shown when the window asks for it) lets the
// user group the rows by one column: each value of the column gets a group
// row, holding the value and the group's summaries, above the rows that have
// it. Groups follow the column's order; rows inside a group keep the grid's
// sorting and filter. A group row is no dataset row: choosing it moves nothing.
//
// A grid over a list another window inserts into may draw the row being
// inserted and not stored yet apart from the stored rows (grey italics).
//
// The grid's current row is the dataset's current row: choosing a row moves
// the dataset (a pending edit is posted first, as any move does) and a move
// of the dataset selects its row. The grid reads every row of the dataset
// when it opens, so sorting, filtering and sums see all of them.

#include <QIcon>
#include <QMenu>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/ui/events.h"

namespace ui {

class DbGrid;
class DatasetModel;
class GridProxy;
class GridStrip;
class GroupPanel;
class GroupProxy;

enum class ColumnKind { Text, Check, Image };
enum class SummaryKind { Count, Sum };

class DbGridColumn {
public:
    DbGridColumn(DbGrid& grid, std::string fieldName, QString caption);

    const std::string& fieldName() const { return m_fieldName; }
    const QString& caption() const { return m_caption; }
    bool visible() const { return m_visible; }
    bool readOnly() const { return m_readOnly; }
    ColumnKind kind() const { return m_kind; }
    const std::string& displayFormat() const { return m_format; }
    bool nullAsZero() const { return m_nullAsZero; }
    // The image index for a value; -1 for none.
    int imageFor(const QVariant& value) const;

    DbGridColumn& setCaption(const QString& caption);
    DbGridColumn& setVisible(bool visible);
    DbGridColumn& setReadOnly(bool readOnly);
    // Numbers shown by this format (display_format.h); throws
    // std::invalid_argument for a bad format.
    DbGridColumn& setDisplayFormat(const std::string& format);
    // An empty value shown as 0 (in the display format).
    DbGridColumn& setNullAsZero(bool nullAsZero);
    DbGridColumn& setKind(ColumnKind kind);
    // For a picture column: the value (an integer) and the image it shows.
    DbGridColumn& setImageMap(std::map<int, int> valueToImage);
    // A width of the window's choice; other columns fit their caption and
    // values when the grid is first shown with rows.
    DbGridColumn& setWidth(int pixels);
    bool hasWidth() const { return m_hasWidth; }
    // Shows, for the field's key, the `listField` of the row of `list`'s
    // dataset whose `keyField` equals it (a cashier's name for his id);
    // nothing when no row has it. Sorting still goes by the key.
    DbGridColumn& setLookup(db::DataSource* list, std::string keyField, std::string listField);
    // The text shown for `value`: the looked-up one, or the value itself.
    db::Value shownValue(const db::Value& value) const;

private:
    DbGrid& m_grid;
    std::string m_fieldName;
    QString m_caption;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_nullAsZero = false;
    bool m_hasWidth = false;
    ColumnKind m_kind = ColumnKind::Text;
    std::string m_format;
    std::map<int, int> m_images;
    db::DataSource* m_lookupList = nullptr;
    std::string m_lookupKey;
    std::string m_lookupField;
};

class DbGrid : public QWidget {
    Q_OBJECT
public:
    explicit DbGrid(const QString& name, QWidget* parent = nullptr);
    ~DbGrid() override;

    void bind(db::DataSource* source);
    db::DataSource* dataSource() const;

    // Adds a column at the end; the caption defaults to the field's name.
    DbGridColumn& addColumn(const std::string& fieldName, const QString& caption = {});
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    DbGridColumn& column(int index) const { return *m_columns.at(static_cast<size_t>(index)); }
    // The first column of this field (case-insensitive), or nullptr.
    DbGridColumn* columnByField(const std::string& fieldName) const;
    int columnIndex(const std::string& fieldName) const;  // -1 when absent

    // No editing in place at all (the grid's columns may still be writable
    // one by one when this is off).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setImages(QList<QIcon> images);
    const QList<QIcon>& images() const { return m_images; }
    // Draws the dataset's row being inserted (not stored yet) in grey italics.
    void setNewRowApart(bool apart) { m_newRowApart = apart; }
    bool newRowApart() const { return m_newRowApart; }

    void setHeaderSorting(bool on);
    // Sorts by a column's values (also without header sorting).
    void sortBy(const std::string& fieldName, Qt::SortOrder order = Qt::AscendingOrder);

    // The filter row: shown and applied exactly while active; the texts
    // stay while it is off.
    void setFilterActive(bool active);
    bool filterActive() const { return m_filterActive; }
    // Sets a column's filter text as the user types it in the filter row.
    void setFilterText(const std::string& fieldName, const QString& text);

    // The footer and its summaries. A Count counts the shown rows whose
    // `ofField` (the column's field when empty) is not NULL; a Sum adds the
    // column's values and shows them in the column's display format.
    void setFooterVisible(bool visible);
    bool footerVisible() const;
    void addSummary(const std::string& columnField, SummaryKind kind,
                    const std::string& ofField = {});
    // The footer's text under a column ("" when it has no summary).
    QString footerText(const std::string& columnField) const;

    // The group panel, where the user groups the rows by a column (the
    // header's context menu offers grouping while the panel is shown).
    void setGroupPanelVisible(bool visible);
    bool groupPanelVisible() const;
    // Groups the rows by a column's values (one level: a new grouping
    // replaces the old one), also without the panel. Throws
    // std::invalid_argument when the grid has no column for the field.
    void groupBy(const std::string& fieldName);
    // Back to the flat list; nothing happens when the rows are not grouped.
    void ungroup();
    // The grouping column's field; empty when the rows are not grouped.
    const std::string& groupField() const { return m_groupField; }
    // An item of the group rows' summary, as addSummary's items are for the
    // footer; a group row shows its items joined by ", ". Throws
    // std::invalid_argument when the grid has no column for `columnField`.
    void addGroupSummary(const std::string& columnField, SummaryKind kind,
                         const std::string& ofField = {});
    // Whether a shown row is a group row; its whole text ("Caption: value
    // (summary)") and its summary alone ("" for a row of data).
    bool isGroupRow(int visibleRow) const;
    QString groupRowText(int visibleRow) const;
    QString groupSummaryText(int visibleRow) const;
    // The header's context menu for a column, as a right click shows it:
    // "Группировать по этому столбцу" and "Разгруппировать". Owned by `parent`.
    QMenu* createHeaderMenu(int column, QWidget* parent);

    // Rows shown now (after the filter; group rows included), and a shown
    // cell's text ("" in a group row).
    int visibleRowCount() const;
    QString cellText(int visibleRow, const std::string& fieldName) const;
    // Plays a user's choice of a shown row (moves the dataset).
    void selectVisibleRow(int visibleRow);

    QTableView* view() const { return m_view; }

    Event<> onClick;
    Event<> onDblClick;
    // Runs when the user chooses another row (a click, the keys), before the
    // dataset leaves its row; false keeps the dataset where it is, and the
    // grid shows that row again.
    std::function<bool()> beforeRowChange;

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class DbGridColumn;
    friend class DatasetModel;
    friend class GroupProxy;
    struct Summary {
        std::string columnField;
        SummaryKind kind;
        std::string ofField;
    };
    void columnsChanged();
    void applyColumnLayout();
    // A value of a row changed: the view and the footer follow.
    void showRowValues(int datasetRow);
    // A row's values were stored (posted): as above, and its columns widen.
    void rowValuesChanged(int datasetRow);
    void updateFooter();
    // A summary's text over rows of the sorted and filtered list.
    QString summaryText(const Summary& summary, const std::vector<int>& shownRows) const;
    QString groupSummary(const std::vector<int>& shownRows) const;
    void groupingChanged();
    void updateGroupSpans();
    int datasetRowOf(const QModelIndex& viewIndex) const;
    // The view's cell of a dataset row; invalid when the row is not shown.
    QModelIndex viewIndexOf(int datasetRow, int column) const;
    void currentRowChosen(const QModelIndex& current);
    void selectDatasetRow();
    // Fits the columns without a width of their own to their captions and
    // values: once on the first show, and once more when rows first come.
    void fitColumns();
    // Widens the columns without a width of their own that would cut a
    // value of this shown row.
    void widenColumnsFor(const QModelIndex& viewRow);
    void widenColumn(int c, int wanted);

    std::vector<std::unique_ptr<DbGridColumn>> m_columns;
    std::vector<Summary> m_summaries;
    std::vector<Summary> m_groupSummaries;
    std::string m_groupField;
    QList<QIcon> m_images;
    std::unique_ptr<DatasetModel> m_model;
    GridProxy* m_proxy;
    GroupProxy* m_groups;
    QTableView* m_view;
    GroupPanel* m_groupPanel;
    GridStrip* m_filterRow;
    GridStrip* m_footer;
    bool m_readOnly = false;
    bool m_filterActive = false;
    bool m_newRowApart = false;
    bool m_groupSpans = false;  // the view holds the group rows' spans
    bool m_fittedRows = false;  // the columns were fitted to rows already
    int m_syncing = 0;
};

// A tree list used as a flat list: every row at the top level.
class DbTreeList : public DbGrid {
    Q_OBJECT
public:
    using DbGrid::DbGrid;
};

}  // namespace ui
