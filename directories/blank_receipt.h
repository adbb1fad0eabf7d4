#pragma once
// The blank receipt window TfrmBSOOrder ("Ввод БСО"): the blank stock, and
// the receipt of a run of consecutive blank numbers of one blank type and
// series into the warehouse. Numbers stay text with their leading zeros. A
// run that overlaps blanks already in stock is refused and nothing is
// written. A receipt is committed and then ends the program through its
// normal exit (the logout is stamped, the connection closed).

#include <QLabel>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/typed_rows.h"
#include "platform/db/value.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/navigator.h"

class TdmMain;

class TfrmBSOOrder : public ui::ChildWindow {
    Q_OBJECT
public:
    TfrmBSOOrder();
    // The menu's constructor: the receipt controls (OK, the receipt date and
    // its label) are shown.
    explicit TfrmBSOOrder(bool showReceipt);

    ui::DbNavigator* DBNavigator;
    ui::DbGrid* dxDBGrid1;
    QWidget* pnlMain;
    ui::DbLookupEdit* ledBSO;      // "БСО": the blank type
    ui::DbEdit* edSeria;           // "Серия", upper case
    ui::DbEdit* edNumber;          // "Номер": the first number of the run
    ui::SpinEdit* dxSpinEdit1;     // "Количество": blanks in the run
    ui::DbDateEdit* edtDataIn;     // the receipt date
    QLabel* Label5;                // its label
    ui::DbDateEdit* edtDataOut;    // issue date, shown only
    ui::DbLookupEdit* edtPerson;   // holder, shown only
    ui::DbEdit* edtSell;           // "Продан": the sale, shown only
    ui::Button* btnOK;
    ui::Button* btnCancel;

    // The receipt. On a new row ("+") reads blank type, series, first number
    // and receipt date from the stock's current row and the count from the
    // spin editor; on a stored blank in edit, with a count of 0, posts the
    // correction of that blank. Refuses with a message, before anything is
    // written, a row typed in another window, a count of 1 or more on a
    // stored blank, a count of 0 on a new row, a missing type, number or
    // date, a number that is no blank number (mvschema::isBlankNumber), a run
    // whose last number needs more digits than a blank number holds, a
    // correction changing the type, series or number of a blank a sale names
    // (directories::refuseRenamingSoldBlank), a correction giving the blank
    // the number of another blank of its type and series, and a run that
    // overlaps blanks of that type and series already in stock; otherwise
    // writes one warehouse blank per number, commits and ends the program
    // through the main window's exit. A failure is logged ("- сбой операции
    // ввода БСО "), shown (directories::showWriteFailure), and undoes the
    // run. Always shows the grid again; a refusal or failure keeps what was
    // typed (the count, a new row's values, a correction's changed fields,
    // also when another desk's work refused its post). Never throws.
    void btnOKClick();
    // Drops the row typed here; refused while the row is another window's.
    void btnCancelClick();
    // The period-lock rule for cashiers.
    void dxDBGrid1Click();
    void DBNavigatorClick(ui::DbNavigator::Button button);
    void edtDataInChange();

protected:
    // Opens the blank types and persons, gives the stock its list (ordered,
    // and for a cashier only his blanks), opens it on its last row; a stock
    // holding a row typed in another window is left as it is.
    void FormCreate() override;
    // The user works here: a row begun from now on is this window's.
    void FormActivate() override;
    // A row begun here is asked about, as the sale window asks, before it is dropped.
    bool FormCloseQuery() override;
    // Drops a row typed here; closes the stock dataset unless another window
    // typing into it stays open.
    void FormClose() override;

private:
    struct Run {
        std::int64_t blankType = 0;
        std::string blankName;
        std::string firstNumber;
        std::string lastNumber;
        db::Value series;  // upper case; NULL when none
        db::DateTime received;
        int count = 0;
    };
    void build();
    bool receive();
    std::optional<Run> readRun(int count);
    void refuseRunOverStoredBlank();
    bool refuseNumberTaken();
    bool refuseReceiptUnderWay(const Run& run);
    bool refuseOverlap(const Run& run, const db::Value& correctedBlank = {});
    void writeRun(const Run& run);
    void cleanStoredNumbers();
    void endProgram();
    std::string typedRow() const;
    void typeCorrectionAgain();

    core::TypingWindow m_typing;
    // The correction of the current "OK" is committed: a later failure of
    // the same "OK" must not tell it unwritten.
    bool m_correctionStored = false;
    // The blank and the fields the current "OK"'s correction changed, to be
    // typed again over the blank when its post was refused and the edit ended.
    db::Value m_correctedBlank;
    std::vector<std::pair<std::string, db::Value>> m_correctedFields;
};
