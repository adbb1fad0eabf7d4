/*
 * Presents a dataset to Qt's view classes as a flat table, one model row per dataset row and one
 * model column per grid column. Cell values are read from the dataset on each request; what is
 * kept here is the row count and one field pointer per column, and both must be rebuilt whenever
 * the dataset's shape changes. Notifications from the data source therefore either rebuild
 * everything through reset() or hand a single row to the grid. Edits travel the other way:
 * setData() moves the dataset to the cell's row, starts editing and writes the field.
 */
#include "platform/ui/grid_model.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>

#include "platform/db/text_column.h"
#include "platform/ui/display_format.h"
#include "platform/ui/events.h"
#include "platform/ui/field_link.h"
#include "platform/ui/grid.h"
#include "platform/ui/number_typing.h"
#include "platform/ui/qt_convert.h"

namespace ui {
namespace {

bool isNumber(const db::Value& v) {
    return v.kind() == db::Value::Kind::Integer || v.kind() == db::Value::Kind::Double ||
           v.kind() == db::Value::Kind::Numeric;
}

// A field of amounts and rates: what is typed into it is a number as the
// office types one (whole-number fields read their own strict form).
bool isNumberField(const db::Field& field) {
    return field.type() == db::FieldType::Float || field.type() == db::FieldType::Numeric;
}

// Keeps the value's own type, so that numbers and dates need not be compared as text; NULL becomes
// an invalid QVariant. Used for the sort role and for choosing a column's image.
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

// Without this the source would go on notifying a model that is gone.
DatasetModel::~DatasetModel() {
    if (m_source) m_source->removeObserver(this);
}

// A null source is allowed and leaves an empty table. The old source is left first, so that one
// source at a time notifies this model.
void DatasetModel::bind(db::DataSource* source) {
    if (m_source) m_source->removeObserver(this);
    m_source = source;
    m_destroyed = nullptr;
    if (m_source) m_source->addObserver(this);
    readAll();
}

// The pointer is compared with m_destroyed before active() is called, so a dataset already
// reported as destroyed is not touched again.
db::Dataset* DatasetModel::dataset() const {
    db::Dataset* set = m_source ? m_source->dataset() : nullptr;
    return set == m_destroyed || !set || !set->active() ? nullptr : set;
}

// Field pointers and row count are replaced together between the begin and end calls. The grid's
// layout, footer and selection follow after endResetModel(), when the new rows can be addressed.
void DatasetModel::reset() {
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

// Needs at least one column: with none, the right-hand index would be column -1, which is invalid.
void DatasetModel::redrawRow(int row) {
    emit dataChanged(index(row, 0), index(row, static_cast<int>(m_fields.size()) - 1));
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

// The row is checked against the dataset's present count, not m_rows, because the two can differ
// until a notification arrives. The column is not checked and must lie within m_fields.
db::Value DatasetModel::valueAt(int row, int column) const {
    db::Dataset* set = dataset();
    const db::Field* f = m_fields[static_cast<size_t>(column)];
    if (!set || !f || row < 0 || row >= static_cast<int>(set->rowCount())) return {};
    return set->valueAt(static_cast<size_t>(row), *f);
}

// The display role goes through the column's lookup and format, while the edit and sort roles use
// the stored value.
QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const DbGridColumn& col = m_grid.column(index.column());
    const db::Value v = valueAt(index.row(), index.column());
    switch (role) {
        case Qt::DisplayRole:
            return col.kind() == ColumnKind::Text ? displayText(col, col.shownValue(v)) : QVariant();
        case Qt::EditRole: return toQString(v.toString());
        case kSortRole: return typedValue(v);
        case Qt::CheckStateRole:
            if (col.kind() != ColumnKind::Check) return {};
            // Surrounding blanks are ignored, so " 1 " is ticked, but "01" is not.
            return QString::fromStdString(v.toString()).trimmed() == "1" ? Qt::Checked : Qt::Unchecked;
        case Qt::DecorationRole: {
            if (col.kind() != ColumnKind::Image) return {};
            const int image = col.imageFor(typedValue(v));
            if (image < 0 || image >= m_grid.images().size()) return {};
            return m_grid.images().at(image);
        }
        // A new row not stored yet, where the grid asks, is drawn apart from
        // the stored ones: another window over the same list shows it too.
        case Qt::FontRole: {
            if (!isNewRow(index.row())) return {};
            QFont font = QApplication::font();
            font.setItalic(true);
            return font;
        }
        case Qt::ForegroundRole:
            if (!isNewRow(index.row())) return {};
            return QBrush(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        case Qt::TextAlignmentRole:
            // An empty value shown as 0 lines up with the numbers around it.
            if (isNumber(v) || (v.isNull() && col.nullAsZero()))
                return QVariant::fromValue<int>(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default: return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_grid.columnCount())
        return {};
    return m_grid.column(section).caption();
}

// A check column gets a tick box in place of a text editor, so the two flags are never given
// together.
Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!index.isValid() || !writable(index.column())) return f;
    return m_grid.column(index.column()).kind() == ColumnKind::Check ? f | Qt::ItemIsUserCheckable
                                                                     : f | Qt::ItemIsEditable;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !writable(index.column())) return false;
    const DbGridColumn& col = m_grid.column(index.column());
    std::string text;
    if (role == Qt::CheckStateRole && col.kind() == ColumnKind::Check) {
        // Qt::Checked is 2, so 2 stores "1", while 0 and the partial state 1 store "0".
        text.assign(1, value.toInt() == Qt::Checked ? '1' : '0');
    } else if (role == Qt::EditRole) {
        text = toStdString(value.toString());
    } else {
        return false;
    }
    db::Field* field = m_fields[static_cast<size_t>(index.column())];
    return runHandler([&] {
        // writable() has already required an active dataset, so the pointer is not null here.
        db::Dataset& set = *dataset();
        // Fields belong to the dataset's current row, so the move must come before edit(). Staying
        // on the same row keeps a pending edit open.
        if (set.currentIndex() != index.row()) set.moveTo(static_cast<size_t>(index.row()));
        if (!set.editing() && !m_source->edit())
            throw db::Error(db::Error::Category::Usage, "Запись нельзя изменить");
        // A number typed is read as the office types one; the cell's own
        // text given back unchanged is its value as it stands.
        if (isNumberField(*field) && text != toStdString(data(index, Qt::EditRole).toString()))
            text = typedNumber(toQString(text), col.caption());
        // Refused in the window's words (the column's caption), never cut.
        if (!db::textFits(text, field->size()))
            throw Refusal("«" + toStdString(col.caption()) + "»: не более " +
                          std::to_string(field->size()) + " знаков. Текст «" + text +
                          "» не записан.");
        // Reached only when the number was read and the length fits. A refusal above leaves the
        // field as it was, though the dataset may already have moved and begun editing.
        field->setAsString(text);
    });
}

// NULL is handled first, so a format reaches it only through nullAsZero. Text values ignore the
// format.
QVariant DatasetModel::displayText(const DbGridColumn& col, const db::Value& v) const {
    if (v.isNull()) return col.nullAsZero() ? toQString(formatFloat(0.0, col.displayFormat())) : QString();
    if (isNumber(v) && !col.displayFormat().empty())
        return toQString(formatFloat(v.toDouble(), col.displayFormat()));
    return toQString(v.toString());
}

bool DatasetModel::isNewRow(int row) const {
    const db::Dataset* set = dataset();
    return m_grid.newRowApart() && set && set->state() == db::DatasetState::Insert &&
           set->currentIndex() == row;
}

// Both flags() and setData() ask this, so what the view offers for editing and what the model
// accepts agree.
bool DatasetModel::writable(int column) const {
    db::Dataset* set = dataset();
    const db::Field* f = m_fields[static_cast<size_t>(column)];
    return set && f && !f->readOnly() && !m_grid.isReadOnly() &&
           !m_grid.column(column).readOnly() && set->canModify();
}

// Fetching comes first because reset() stores the row count it finds.
void DatasetModel::readAll() {
    if (db::Dataset* set = dataset()) set->fetchAll();
    reset();
}

// Only the counts are compared: 11 rows against an m_rows of 10 rebuilds the model, while equal
// counts just move the selection.
void DatasetModel::resetIfRowsDiffer() {
    db::Dataset* set = dataset();
    if ((set ? static_cast<int>(set->rowCount()) : 0) != m_rows) {
        reset();
    } else {
        m_grid.selectDatasetRow();
    }
}

void DatasetModel::datasetOpened(db::Dataset&) {
    // A new dataset may be allocated at the destroyed one's address, and dataset() would then keep
    // hiding it.
    m_destroyed = nullptr;
    readAll();
}

void DatasetModel::datasetClosed(db::Dataset&) { reset(); }

void DatasetModel::rowsChanged(db::Dataset&) { reset(); }

// A post leaves the rows as they are: re-reading all of them, and measuring
// every value again for the columns' widths, would cost more than the post.
void DatasetModel::rowChanged(db::Dataset& set, size_t row) {
    const int changed = static_cast<int>(row);
    // One row can be refreshed alone only while the cached count still holds. With m_rows at 10,
    // row 9 is refreshed, and a count of 11 causes a reset.
    if (&set != dataset() || static_cast<int>(set.rowCount()) != m_rows || changed >= m_rows ||
        m_fields.empty()) {
        reset();
        return;
    }
    m_grid.rowValuesChanged(changed);
}

void DatasetModel::recordMoved(db::Dataset&) { resetIfRowsDiffer(); }

// Starting or cancelling an insert can change the number of rows.
void DatasetModel::stateChanged(db::Dataset&) { resetIfRowsDiffer(); }

void DatasetModel::fieldChanged(db::Dataset& set, db::Field&) {
    const int row = static_cast<int>(set.currentIndex());
    // A change in a row the model has not counted yet is skipped; a later reset reads it with the
    // rest.
    if (row < 0 || row >= m_rows || m_fields.empty()) return;
    m_grid.showRowValues(row);
}

void DatasetModel::datasetDestroyed(db::Dataset& set) {
    // Must be set before reset(), which asks dataset() again and would otherwise look up fields in
    // the dying dataset.
    m_destroyed = &set;
    reset();
}

void DatasetModel::dataSourceDestroyed(db::DataSource&) {
    // Cleared so that neither the destructor nor bind() calls removeObserver() on a source that no
    // longer exists.
    m_source = nullptr;
    reset();
}

}  // namespace ui
