#pragma once
// What the blank-stock windows (receipt, issue, transfer) share: the texts
// they give the shared stock and custody datasets, the period-lock rule for
// cashiers, and writing a blank's holder. A run of writes is made all or
// nothing inside the shared transaction by a db::Savepoint.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "directories/dataset_helpers.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/ui/navigator.h"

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

// The period-lock rule for cashiers, run on a click in a stock grid: for a
// cashier standing on a blank whose CLOSED is 1 the window's action button
// is disabled, the navigator loses its delete and edit buttons, the edit
// panel is hidden and an edit of the row is cancelled; on any other row
// they come back. For other users nothing happens. Throws db::Error.
void applyPeriodLock(TdmMain& dm, db::Dataset& stock, QPushButton& action,
                     ui::DbNavigator& navigator, QWidget& editPanel);

// Makes `person` the holder of the blank `blankId` (and sets its issue date
// when given) through the shared stock dataset when it holds that blank, or
// else with one statement that writes the same columns. Throws db::Error.
void setBlankHolder(TdmMain& dm, std::int64_t blankId, std::int64_t person,
                    const std::optional<db::DateTime>& issued);

// A new custody row through qryBSOLog: the blank, its holder, taken on `taken`.
// Throws db::Error.
void openCustodyRow(TdmMain& dm, std::int64_t blankId, std::int64_t person,
                    const db::DateTime& taken);

}  // namespace directories
