#pragma once
// The transfer window TfrmBSOOrderMoveTo ("Передача  БСО от касира"): moves
// blanks that a cashier holds to another cashier. It lists the open custody
// rows (view vBSOLog1); the user stands on the first row of a run, enters the
// receiving cashier and the transfer date, sets the number of rows and
// presses "Передать". Each blank of the run gets the receiver as holder, its
// open custody row is closed with the transfer date, and a custody row opens
// for the receiver.

#include <QDate>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "directories/stock_rules.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/navigator.h"

class TfrmBSOOrderMoveTo : public ui::ChildWindow {
    Q_OBJECT
public:
    TfrmBSOOrderMoveTo();

    ui::DbGrid* dxDBGrid1;
    ui::DbNavigator* DBNavigator1;
    QWidget* pnlMain;
    ui::SpinEdit* dxSpinEdit1;     // "Количество": custody rows in the run
    ui::DbDateEdit* edtDataOut;    // the transfer date (an input of its own)
    ui::DbLookupEdit* edtPerson;   // the receiving cashier (an input of its own)
    ui::CheckBox* CheckBox1;       // "Показать все": closed custody rows too
    ui::Button* btnCancel;
    ui::Button* btnRemove;         // "Передать"

    // The transfer of the run: the selected row and the rows after it in the
    // list, count rows in all, each blank once. Refused with a message
    // (nothing written) without a receiving cashier or a date. Each blank
    // moves only while its giver still holds it (the cashier of its custody
    // row as listed open; for a closed row, its holder now) and, when listed
    // unsold, still unsold; only the giver's open custody rows of it are
    // closed. One run is all or nothing: a blank another desk moved or sold
    // meanwhile (or is moving, past the wait) undoes the run and the user is
    // told which; any other failure is logged ("- сбой передачи БСО "),
    // shown and undoes the run; the count and the typed input stay either
    // way. Afterwards the count is 0 and the list is read again, standing on
    // its last row. Never throws.
    void btnRemoveClick();
    void btnCancelClick();
    // Reloads the list: every custody row while ticked, the open ones
    // otherwise; ordered by blank. A cashier sees only his own open rows and
    // cannot tick the box.
    void CheckBox1Click();

protected:
    // Opens persons, custody rows, stock and the list, on its last row.
    void FormCreate() override;
    // A receiver or a date entered and not yet transferred, or a row begun
    // in the list, is asked about, as the issue window asks, before it goes
    // with the window.
    bool FormCloseQuery() override;
    // Closes the list and gives it back the text of the data module (the
    // open custody rows; a cashier's own), so no other window sees what
    // the check box chose.
    void FormClose() override;

private:
    // A blank of the run and what the run read of it.
    struct RunBlank {
        std::int64_t id;
        directories::BlankAsRead read;
    };
    void build();
    bool transfer();
    std::vector<RunBlank> runBlanks(int count);
    std::optional<directories::BlankAsRead> readAsListed(std::int64_t custodyRow, bool listedOpen,
                                                         bool listedUnsold);
    static std::string takenText(const directories::BlankTaken& taken,
                                 const std::vector<RunBlank>& run);
    static std::string personName(std::int64_t person);
    void reloadList();
    // What is entered here and no transfer has used, as the user knows it
    // ("передача БСО кассиру Петров П.П. от 15.01.2010"); "" for nothing.
    std::string typedWork() const;

    // The receiver and date the last transfer used: entered again, they are
    // no new work.
    db::Value m_doneReceiver;
    QDate m_doneDate;
};
