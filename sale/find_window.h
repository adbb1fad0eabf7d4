#pragma once
// The sale search TfrmFind ("Поиск авиабилета"): every sale of the working
// period in one grid that can be grouped, sorted, searched by typing and filtered, so
// that a ticket is found by any of its columns. A double click opens the sale
// in a new sale window, on the sale's cashier and day. A user with the
// cashier role lists and opens only his own sales. A group of sales shows
// its count of blanks, its fares and its totals.
//
// The list is the window's own (the query text of "Sell.qry" in the current
// folder with the period appended), so a sale being entered in a sale window
// is never dropped by a search. Every activation reads the file and the
// period again.

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

class TfrmSell;

class TfrmFind : public ui::ChildWindow {
    Q_OBJECT
public:
    // Builds the grid over the window's own sale list; dmMain must exist.
    TfrmFind();
    ~TfrmFind() override;

    // The list: the sales of the working period, newest first.
    db::Query qrySell;
    db::DataSource dsSell;

    ui::CheckBox* cbxFilter;  // "Фильтр"
    ui::DbGrid* dxDBGrid;

    // Opens the current sale of the list in a new sale window: its cashier
    // becomes the current one, the window opens the sale's day and stands on
    // the sale; the search window then closes. Returns the sale window, or
    // nullptr when the list has no current sale or the sale is not the
    // cashier's own (then a message says so). Throws what opening the day throws.
    TfrmSell* dxDBGridDblClick();

protected:
    // The status line and the log line of the window's opening.
    void FormCreate() override;
    // Opens the directories the grid shows and reloads the list. A failure
    // (no "Sell.qry", a database error) is logged and shown; the grid keeps
    // what it had.
    void FormActivate() override;

private:
    void cbxFilterClick();
    void loadSales();
};
