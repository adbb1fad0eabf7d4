#pragma once
// The cashier picker TfrmPersonTree ("Каталог кассиров"): the first step of
// a sale. The user clicks a cashier; the picker makes that cashier the data
// module's current one, shows the name in the main window's caption, opens
// a sale window for the cashier and closes itself. A user with the cashier
// role finds only himself in the list.

#include "platform/ui/child_window.h"
#include "platform/ui/grid.h"

class TfrmPersonTree : public ui::ChildWindow {
    Q_OBJECT
public:
    // Builds the list over the data module's cashiers; dmMain must exist.
    TfrmPersonTree();

    ui::DbTreeList* dxDBTreeList1;

protected:
    // Opens the cashier list when it is closed and centres the window.
    // Throws db::Error when the list cannot be opened.
    void FormCreate() override;

private:
    void dxDBTreeList1Click();
};
