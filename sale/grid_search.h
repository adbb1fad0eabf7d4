#pragma once
// Typing into a read-only grid finds a row: the first row, from the current
// one on and round again from the top, whose cell in the search column
// begins with the typed text (case ignored). Keys typed within the desktop's
// key interval add to the text; a longer pause starts a new one. The search
// column is the one the user last clicked, the first column at first.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTableView>

namespace ui {
class DbGrid;
}

namespace sale {

class GridSearch : public QObject {
    Q_OBJECT
public:
    // Watches the keys and clicks of `grid`, which it belongs to.
    explicit GridSearch(ui::DbGrid& grid);

    int column() const { return m_column; }
    // Adds `text` to the search (or starts a new one after a pause) and
    // moves to the row found. Returns false when no row matches (the current
    // row stays). Throws what moving the grid's dataset throws.
    bool type(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentRow() const;

    ui::DbGrid& m_grid;
    // The grid's view, watched; its events may arrive while the grid itself
    // is being destroyed, when the grid must not be asked for anything.
    QPointer<QTableView> m_view;
    int m_column = 0;
    QString m_text;
    QElapsedTimer m_lastKey;
};

}  // namespace sale
