/*
 * Turns key presses in a grid into a row search. The event filter passes printable keys to type(),
 * which extends or restarts the prefix and scans the visible rows in the column set by the last
 * mouse press.
 */
#include "sale/grid_search.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/ui/events.h"
#include "platform/ui/grid.h"

namespace sale {

GridSearch::GridSearch(ui::DbGrid& grid) : QObject(&grid), m_grid(grid), m_view(grid.view()) {
    m_view->installEventFilter(this);
    // The grid puts its current cell back to the first column whenever its
    // dataset moves, so the column is taken from the click itself.
    connect(m_view, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& cell) { m_column = cell.column(); });
}

int GridSearch::currentRow() const {
    const int row = m_view->currentIndex().row();
    // With no current cell the index row is -1, so the search starts at row 0.
    return row < 0 ? 0 : row;
}

bool GridSearch::type(const QString& text) {
    // An unstarted timer has no usable elapsed(), so isValid() is tested first.
    if (!m_lastKey.isValid() || m_lastKey.elapsed() > QApplication::keyboardInputInterval())
        m_text.clear();
    m_lastKey.restart();
    m_text += text;
    const int rows = m_grid.visibleRowCount();
    if (rows == 0 || m_column < 0 || m_column >= m_grid.columnCount()) return false;
    const std::string& field = m_grid.column(m_column).fieldName();
    const int start = currentRow();
    for (int i = 0; i < rows; ++i) {
        // With 5 rows and start 3 the order is 3, 4, 0, 1, 2, so a longer prefix keeps a current
        // row that still matches.
        const int row = (start + i) % rows;
        if (!m_grid.cellText(row, field).startsWith(m_text, Qt::CaseInsensitive)) continue;
        if (row != m_view->currentIndex().row()) m_grid.selectVisibleRow(row);
        return true;
    }
    return false;
}

bool GridSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || watched != m_view.data())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!typed) return QObject::eventFilter(watched, event);
    ui::runHandler([&] { type(text); });
    // The key is consumed even without a match, which keeps the view's own keyboard search from
    // running too.
    return true;
}

}  // namespace sale
