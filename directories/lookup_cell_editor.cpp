/*
 * Lets the user change a lookup field in place, through a drop-down editor laid over its grid
 * cell. A double click or F2 on the view leads to open(), which checks the cell with canChoose(),
 * moves the dataset to that row and binds a new editor to the grid's data source. At most one
 * editor is current, held in m_editor; closeEditor() and detach() clear that pointer before they
 * dismantle the editor, so a callback arriving meanwhile finds nothing to close.
 */
#include "directories/lookup_cell_editor.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTableView>
#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/text/text_rules.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"

namespace directories {
LookupCellEditor::LookupCellEditor(ui::DbGrid& grid)
    : QObject(&grid), m_grid(grid), m_view(grid.view()) {
    QTableView* view = m_view;
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        const std::string field = m_grid.column(index.column()).fieldName();
        ui::runHandler([&] { open(index.row(), field); });
    });
    view->installEventFilter(this);
}

// Names are keyed in upper case, so "IdFirm" and "IDFIRM" share one entry, and a second call for a
// field replaces its list. A field without an entry uses its own lookup dataset.
void LookupCellEditor::setList(const std::string& fieldName, db::DataSource* list,
                               const std::string& keyField, const std::string& listField) {
    m_lists[text::upperAscii(fieldName)] = List{list, keyField, listField};
}

bool LookupCellEditor::canChoose(int column) const {
    db::DataSource* source = m_grid.dataSource();
    db::Dataset* set = source ? source->dataset() : nullptr;
    if (!set || !set->active() || !set->canModify() || m_grid.isReadOnly()) return false;
    const ui::DbGridColumn& col = m_grid.column(column);
    if (col.readOnly() || !col.visible()) return false;
    const db::Field* field = set->findField(col.fieldName());
    if (!field || !field->isLookup()) return false;
    // The lookup value follows from its key field, so a missing or read-only key rules out a
    // choice even when the column itself is writable.
    const db::Field* key = set->findField(field->lookup().keyFields);
    return key && !key->readOnly();
}

ui::DbLookupEdit* LookupCellEditor::open(int visibleRow, const std::string& fieldName) {
    const int column = m_grid.columnIndex(fieldName);
    // Rows count from 0: with 5 visible rows, 4 is accepted and 5 gives nullptr, before an editor
    // already open is disturbed.
    if (column < 0 || visibleRow < 0 || visibleRow >= m_grid.visibleRowCount() ||
        !canChoose(column))
        return nullptr;
    // The previous editor is bound to the same data source, so it goes before the dataset moves to
    // another row.
    closeEditor();
    m_grid.selectVisibleRow(visibleRow);  // the dataset stands on the row

    QTableView* view = m_grid.view();
    const QModelIndex cell = view->model()->index(visibleRow, column);
    // The list is read now when a commit has closed it since.
    const auto list = m_lists.find(text::upperAscii(fieldName));
    db::Dataset* rows = list != m_lists.end()
                            ? list->second.source->dataset()
                            : m_grid.dataSource()->dataset()->fieldByName(fieldName).lookup().lookupDataset;
    if (rows && !rows->active()) rows->open();

    auto* editor = new ui::DbLookupEdit(m_grid.objectName() + "LookupEditor", view->viewport());
    if (list != m_lists.end())
        editor->setList(list->second.source, list->second.keyField, list->second.listField);
    editor->bind(m_grid.dataSource(), m_grid.column(column).fieldName());
    editor->setGeometry(view->visualRect(cell));
    // A choice is written at once; the list has done its work then, and
    // once the focus leaves it, chosen or not.
    editor->onChange = [this] { closeEditor(); };
    // The comparison keeps a late focus loss of an earlier editor, hidden but not yet deleted,
    // from closing its successor.
    new ui::FocusWatcher(editor, nullptr, [this, editor] {
        if (m_editor == editor) closeEditor();
    });
    m_editor = editor;
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    return editor;
}

// Stops double clicks and F2 from reaching this object, then deletes the editor at once, without
// handing focus back to the grid.
void LookupCellEditor::detach() {
    m_view->removeEventFilter(this);
    disconnect(m_view, nullptr, this, nullptr);
    if (!m_editor) return;
    // Forgotten first: the focus it loses as it goes closes nothing.
    ui::DbLookupEdit* editor = std::exchange(m_editor, nullptr);
    editor->onChange = nullptr;
    delete editor;
}

void LookupCellEditor::closeEditor() {
    if (!m_editor) return;
    ui::DbLookupEdit* editor = std::exchange(m_editor, nullptr);
    editor->onChange = nullptr;
    editor->hide();
    // This may run inside the editor's own change or focus callback, so the object has to outlive
    // the call.
    editor->deleteLater();
    m_grid.view()->setFocus(Qt::OtherFocusReason);
}

bool LookupCellEditor::eventFilter(QObject* watched, QEvent* event) {
    // The view also reports events while the grid is being destroyed: the
    // grid is touched only for a key press on its view.
    if (watched == m_view && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        const QModelIndex current = m_grid.view()->currentIndex();
        if (current.isValid() && canChoose(current.column())) {
            const std::string field = m_grid.column(current.column()).fieldName();
            ui::runHandler([&] {
                if (ui::DbLookupEdit* editor = open(current.row(), field)) editor->showPopup();
            });
            // F2 is consumed once the cell qualifies, even if open() returned no editor; for other
            // cells the key goes on to the view.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace directories
