#pragma once
// What the blank-stock windows (receipt, issue, transfer) share: the texts
// they give the shared stock and custody datasets, the period-lock rule for
// cashiers, writing a blank's holder under what the run read of it, the rule
// that a blank a sale names keeps its name, and how a failed write is shown.
// A run of writes is made all or nothing inside the shared transaction by a
// db::Savepoint.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "directories/dataset_helpers.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/ui/navigator.h"
#include "schema/fixed_ids.h"

class TdmMain;

namespace directories {

// Gives qryBSOOrder the stock select of the data module, ordered by series
// and number, and, for a cashier, restricted to the blanks the cashier holds
// (as the login restricts it). The dataset is closed by the change.
void setStockListText(TdmMain& dm);

// Gives qryvBSOLog the custody list: the open custody rows only, or every
// row when `allRows` (never for a cashier), ordered by blank when
// `orderByBlank`; for a cashier always only the cashier's own rows. The
// dataset is closed by the change.
void setCustodyListText(TdmMain& dm, bool allRows, bool orderByBlank);

// Writes what the user typed into the focused control of the stock row, as
// the window's OK must before it reads the row. A text the row cannot take
// (a blank number longer than the stock holds, a date that is none) is
// refused in its own words and stays typed for the correction: false, and
// nothing is written. Throws db::Error otherwise.
bool takeTypedStockInput(TdmMain& dm);

// The period-lock rule for cashiers, run on a click in a stock grid: for a
// cashier standing on a blank whose CLOSED is 1 the window's action button
// is disabled, the navigator loses its delete and edit buttons, the edit
// panel is hidden and an edit of the row is cancelled; on any other row
// they come back. For other users nothing happens. Throws db::Error.
void applyPeriodLock(TdmMain& dm, db::Dataset& stock, QPushButton& action,
                     ui::DbNavigator& navigator, QWidget& editPanel);

// What a run read of a blank before writing it: its holder (the giver;
// mvschema::fpStock for the warehouse, where a blank without a holder lies
// too) and whether it was unsold. The run writes the blank only while it is
// still so, since another desk may move or sell it meanwhile.
struct BlankAsRead {
    std::int64_t holder = mvschema::fpStock;
    bool unsold = true;
};

// A blank of a run is no longer as the run read it: another desk moved or
// sold it and committed, or (busy) another desk's work on it was still open
// when the wait for it ended. The run's step is to be undone whole.
class BlankTaken : public std::runtime_error {
public:
    BlankTaken(std::int64_t blank, bool busy);
    std::int64_t blank() const { return m_blank; }
    bool busy() const { return m_busy; }

private:
    std::int64_t m_blank;
    bool m_busy;
};

// Makes `person` the holder of the blank `blankId` (and sets its issue date
// when given) with one statement, only while the blank is as `read`. The
// stock dataset is left alone: the window reads it again once the run is
// kept. Throws BlankTaken, db::Error.
void setBlankHolder(TdmMain& dm, std::int64_t blankId, std::int64_t person,
                    const std::optional<db::DateTime>& issued, const BlankAsRead& read);

// Closes on `date` the open custody rows of the blank that `giver` holds;
// another cashier's open row is not the run's to close. Throws BlankTaken
// (busy) when another desk's open work holds them past the wait, db::Error.
void closeCustody(TdmMain& dm, std::int64_t blankId, std::int64_t giver, const db::DateTime& date);

// The stock's current row, in edit over a stored blank, corrects that blank.
// True (after telling the user) when the correction changes the type, series
// or number of a blank a sale names (the blank marked with the sale; the
// sale's blank type and number, and its series where it records one; a
// sale's К-95 number): the sale would name a blank no longer there. A blank
// no sale names, or a change of its dates alone, passes. Judged from the
// blank and the sales as committed; nothing is written. Throws db::Error.
// A delete of a blank is judged by the blank's delete rule (core/delete_rules.h).
bool refuseRenamingSoldBlank(TdmMain& dm);

// Shows the failure of a stock window's write, once its log line is written.
// A write the database refused for a reason the user can act on (another
// desk's work on the same rows, a key of the stored rows, a rule the
// database keeps such as a closed period) is a refusal: "<notStored>: <why>"
// in plain words, or "<notStored>. <the rule's own words>"; so is a refusal
// thrown as such. Any other fault shows the error box with the log line.
void showWriteFailure(const std::exception& failure, const std::string& notStored);

// The stock's current row as the user knows it while a stock window types
// it, for the box refusing the other windows: "<action> БСО <type> серии
// <series> № <number>", the type, series and number left out when empty (a
// row begun with nothing typed in it is "приход БСО"), each part without the
// spaces around it ("приход БСО SU № 8880000001").
std::string typedBlankWords(const std::string& action, const std::string& blankType,
                            const db::Dataset& stock);

// The blank as the user knows it, "<series> <number>", for messages.
std::string blankName(TdmMain& dm, std::int64_t blankId);

// The refusal of a run whose blank another desk's open work still holds,
// the same for the issue and the transfer.
std::string blankUnderWayText(TdmMain& dm, std::int64_t blankId);

// A new custody row through qryBSOLog: the blank, its holder, taken on `taken`.
// Throws db::Error.
void openCustodyRow(TdmMain& dm, std::int64_t blankId, std::int64_t person,
                    const db::DateTime& taken);

}  // namespace directories
