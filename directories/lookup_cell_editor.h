#pragma once
// The drop-down list of a lookup column in a directory grid: a double click
// (or F2) on a cell of a column whose field is a lookup field opens a list of
// the lookup dataset's rows over the cell; choosing an entry writes its key
// into the row's key field (the row goes into edit as typing would) and the
// list closes. Leaving the list without a choice changes nothing.

#include <QObject>
#include <QTableView>
#include <map>
#include <string>

#include "platform/db/data_source.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/grid.h"

namespace directories {

class LookupCellEditor final : public QObject {
    Q_OBJECT
public:
    // Serves the lookup columns of `grid` for as long as both live.
    explicit LookupCellEditor(ui::DbGrid& grid);

    // Offers the rows of `list` (key column `keyField`, shown column
    // `listField`) for the column of `fieldName` instead of every row of the
    // lookup field's own dataset.
    void setList(const std::string& fieldName, db::DataSource* list, const std::string& keyField,
                 const std::string& listField);

    // Opens the list on a shown row's cell, as a double click does. Returns
    // the list, or nullptr when the cell cannot take a choice (not a lookup
    // column, a read-only grid, column or dataset). Throws db::Error when the
    // grid's dataset cannot move to that row.
    ui::DbLookupEdit* open(int visibleRow, const std::string& fieldName);
    // The list while it is open, else nullptr.
    ui::DbLookupEdit* editor() const { return m_editor; }

    // Closes the list at once and stops serving the grid: for the window's
    // destructor, before the grid and its view go.
    void detach();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct List {
        db::DataSource* source;
        std::string keyField;
        std::string listField;
    };
    bool canChoose(int column) const;
    void closeEditor();

    ui::DbGrid& m_grid;
    QTableView* m_view;  // the grid's view; compared before the grid is touched
    std::map<std::string, List> m_lists;  // by upper-case field name
    ui::DbLookupEdit* m_editor = nullptr;
};

}  // namespace directories
