#pragma once
// The issue window TfrmBSOOrderMove ("Передача  БСО со склада касиру"): hands
// a run of warehouse blanks to a cashier. The user stands on the first blank
// of the run, enters the cashier and the issue date on it, sets how many
// blanks the run holds and presses "Передать"; each blank of the run gets
// the cashier as holder and the issue date, and a custody row (BSOLOG).

#include <QLabel>
#include <cstdint>
#include <string>
#include <vector>

#include "core/typed_rows.h"
#include "platform/db/value.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/navigator.h"

namespace directories {
class BlankTaken;
}

class TfrmBSOOrderMove : public ui::ChildWindow {
    Q_OBJECT
public:
    TfrmBSOOrderMove();

    ui::DbNavigator* DBNavigator;
    ui::DbGrid* dxDBGrid1;
    QWidget* pnlMain;
    ui::SpinEdit* dxSpinEdit1;     // "Количество": blanks in the run
    ui::DbDateEdit* edtDataOut;    // the issue date, on the chosen blank
    ui::DbLookupEdit* edtPerson;   // the cashier, on the chosen blank
    ui::DbEdit* edtNumber;         // "Номер"
    ui::DbDateEdit* edtDataIn;     // "Дата прихода"
    ui::DbDateEdit* edtDataSell;   // "Дата продажи": bound to nothing, shown only
    ui::Button* btnCancel;
    ui::Button* btnRemove;         // "Передать"

    // The issue. The run is the chosen blank and at most count - 1 further
    // blanks of its blank type and series whose numbers lie above it and at
    // most count above it, taken in number order, and only blanks that are
    // in the warehouse, unsold and not period-locked. Refused with a message
    // (nothing written) while a row of the stock is typed in another window
    // or the window stands on a new row ("+", no blank in stock; the count
    // kept both times), when no cashier or date was entered or the chosen
    // blank itself is not free. One run is all or nothing: each blank is
    // written only while it still lies in the warehouse unsold; one that
    // another desk took meanwhile (or is taking, past the wait) undoes the
    // run, and the user is told which, the list read again and the typed
    // cashier, date and count kept. Any other failure is logged ("- сбой
    // передачи БСО "), shown, and undoes the run. Otherwise sets the count
    // to 0; shows the grid again. Never throws.
    void btnRemoveClick();
    // Drops the cashier and date typed here; refused while the row is another window's.
    void btnCancelClick();
    // The period-lock rule for cashiers.
    void dxDBGrid1Click();

protected:
    // Opens the persons, the custody rows and the stock (a cashier's stock
    // only his own blanks), standing on the last blank; a stock holding a
    // row typed in another window is left as it is.
    void FormCreate() override;
    // The user works here: a row begun from now on is this window's.
    void FormActivate() override;
    // A row begun here is asked about, as the sale window asks, before it is dropped.
    bool FormCloseQuery() override;
    // Drops a row typed here; closes the stock dataset unless another window
    // typing into it stays open.
    void FormClose() override;

private:
    void build();
    // False when the run was undone for a taken blank or refused for a row
    // typed in another window or a new row: the count stays.
    bool issue();
    void writeRun(const std::vector<std::int64_t>& run, std::int64_t cashier,
                  const db::DateTime& date);
    void showStockAgain(std::int64_t chosen, std::int64_t cashier, const db::DateTime& date);
    static std::string takenText(const directories::BlankTaken& taken);
    bool chosenBlankIsFree(std::int64_t blankId);
    std::vector<std::int64_t> restOfRun(std::int64_t blankType, const db::Value& series,
                                        const std::string& number, int count);
    std::string typedRow() const;

    core::TypingWindow m_typing;
};
