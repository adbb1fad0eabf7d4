#pragma once
// The period dialog TfrmDate ("Установка периода"): the user picks a new
// working period. "OK" (btnSaveClick) makes it the period of the whole
// program at once: the settings file's [Date] keys, the main window's
// caption, the shared sale list, day totals and blank stock, and the data
// module's DateBegin and DateEnd change together, or, when any of it fails,
// none of them does. Windows already open take the new period at their next
// activation. A user with the cashier role keeps seeing only his own rows.
//
// Also here: the query files the sale lists are read from ("Sell.qry",
// "vSells.qry"), which the program ships beside itself.

#include <string>

#include "platform/db/value.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"

namespace db {
class SqlText;
}
class TdmMain;

namespace core {

// The select of the sale list (SELL as "s" with PERSON and BSO), without
// WHERE, GROUP BY or ORDER BY.
inline constexpr const char* kSaleListQueryFile = "Sell.qry";
// The select of the day totals per day and cashier (SELL as "s" with PERSON),
// without WHERE, GROUP BY or ORDER BY.
inline constexpr const char* kDayTotalsQueryFile = "vSells.qry";

// Replaces `sql` with the text of the query file `name` in the current
// folder. Throws std::runtime_error naming the file and the folder when it
// is missing or cannot be read; `sql` is then left as it was.
void loadQueryFile(db::SqlText& sql, const std::string& name);

// The person whose rows a user with the cashier role sees: his USERS.IDPERSON
// (NULL when the user has none, so he sees nothing). Never throws.
db::Value cashierPerson(const TdmMain& dm);

}  // namespace core

class TfrmDate : public ui::ChildWindow {
    Q_OBJECT
public:
    // The caption's text before the period.
    static constexpr const char* kCaptionPrefix = "Morvel . Период с ";

    // Builds the dialog with both dates empty; dmMain must exist.
    TfrmDate();

    ui::Label* Label1;  // "С"
    ui::DbDateEdit* dteBegin;
    ui::Label* Label2;  // "по"
    ui::DbDateEdit* dteEnd;
    ui::Button* btnSave;  // OK

    // "OK": the new period everywhere, or, with a message, nowhere: refused
    // while a date is empty or a sale is being entered; a missing query file,
    // a settings file that cannot be written or a query the database refuses
    // leaves the old period in every place. The dialog stays open. Never
    // throws: failures are shown and logged.
    void btnSaveClick();

protected:
    // A small dialog centred on the main window.
    void FormCreate() override;
};
