#pragma once
// The accounting view TfrmSellBuh ("Просмотр билетов"): the days of every
// cashier over the whole stored history, the tickets of a chosen day and
// cashier as the view vBuhView presents them, and the full detail of a
// chosen ticket, every control read-only. A user with the cashier role sees
// only his own days and tickets.
//
// The window reads through datasets of its own, so browsing here never
// disturbs a sale window at work on the shared ones. It writes nothing:
// "Сохранить" asks for the recount of a coupon typed into, and none is typed
// into here.

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

class TfrmSellBuh : public ui::ChildWindow {
    Q_OBJECT
public:
    // Builds the grids and the detail over the window's own datasets; dmMain must exist.
    TfrmSellBuh();
    ~TfrmSellBuh() override;

    // The days (every cashier, or the cashier's own), newest first.
    db::Query qryvSells;
    db::DataSource dsvSells;
    // The tickets of the chosen day and cashier.
    db::Query qryvBuhView;
    db::DataSource dsvBuhView;
    // The chosen ticket and its parts.
    db::Query qrySell;
    db::DataSource dsSell;
    db::Query qryPassenger;
    db::DataSource dsPassenger;
    db::Query qryCupon;
    db::DataSource dsCupon;
    db::Query qryTrace;
    db::DataSource dsTrace;

    ui::DbGrid* dxDBGrid1;  // the days
    ui::DbGrid* dxDBGrid;   // the tickets of a day
    QWidget* pnlMain;       // the chosen ticket
    ui::DbGrid* DBGridTrace;
    ui::Button* BitBtn1;    // "Сохранить"

    // Opens the tickets of the day and cashier current in the day list and
    // shows them with the detail panel. Throws db::Error.
    void dxDBGrid1DblClick();
    // Shows the ticket current in the ticket list in the detail panel.
    // Throws db::Error.
    void dxDBGridClick();
    // "Сохранить": writes nothing, whatever ticket is shown (no coupon is
    // typed into here, and a coupon typed in a sale window is that
    // window's). Never throws.
    void BitBtn1Click();

protected:
    // Reads "vSells.qry" and opens the day list. Throws std::runtime_error
    // naming a missing file, db::Error: the window then does not open.
    void FormCreate() override;
    // Maximises the window; opens the day list again when a commit closed it.
    // Throws db::Error.
    void FormActivate() override;

private:
    void buildGrids();
    void buildDetail();
    void openDirectories();
    void showTicket(const db::Value& saleId, const db::Value& couponId);
};
