#pragma once
// The route editor TfrmTrace ("Формирование маршрута"): the route points of
// the current sale, one city each, edited on the data module's route
// dataset, so the sale window's route grid shows every change at once. Each
// stored point sets off the route's rule that derives the sale's carriage
// type from its cities. A stored point is committed at once; one of a sale
// being entered, or one that changed the sale's carriage type, belongs to
// that sale and is committed with its OK. The route of a sale of a closed
// period is kept as stored.
//
// Opening or returning to the editor starts a new point unless one is being
// entered; "OK" stores the point being entered (a new one with the current
// sale's key) and the editor stays open for the next; "Отмена" drops it.
// Closing the editor asks about a point typed in it (a city chosen, a stored
// point edited); the new point it began itself and nobody typed is dropped.

#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/navigator.h"
#include "platform/ui/pending_row.h"

class TfrmTrace : public ui::ChildWindow {
    Q_OBJECT
public:
    // Builds the controls over the data module's route dataset; dmMain must exist.
    TfrmTrace();

    ui::DbNavigator* DBNavigator;
    ui::DbGrid* dxDBGrid1;
    ui::Label* Label1;  // "Город"
    ui::DbLookupEdit* dxDBLookupEdit1;
    ui::Button* SpeedButton1;  // "Добавить город"
    ui::Button* btnOK;
    ui::Button* btnCancel;

protected:
    // Centres the editor on the main window.
    void FormCreate() override;
    // Opens the route when it is closed and starts a new point unless one is
    // being entered. Throws db::Error when the route cannot be opened.
    void FormActivate() override;
    // A point typed here is saved, dropped or kept with the editor open, as
    // the user answers; a point another window types is left alone.
    bool FormCloseQuery() override;
    // Drops the untouched new point the editor began.
    void FormClose() override;

private:
    // Stores the point being entered: an edited one as it is, a new one with
    // the current sale's key. Throws std::runtime_error when no sale is
    // current or the new point has no city (the point stays pending), and
    // db::Error when the database refuses it.
    void btnOKClick();
    void btnCancelClick();
    // Whether a point of the current sale may be written now; refused (with
    // the box, the point begun dropped) for a sale of a closed period that
    // is not being entered. Throws db::Error.
    bool routeMayChange();
    // Stores a new point that has its city, then starts the next one.
    void SpeedButton1Click();
    void startNewPoint();
    // The point being entered is the one the editor began and nobody typed in.
    bool untouchedNewPoint() const;

    ui::RowBegunHere m_pointBegun;
};
