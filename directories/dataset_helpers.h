#pragma once
// Opening the shared datasets as the windows of this folder do, and a row
// still typed when its window closes.

#include <functional>

#include "platform/db/dataset.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"

namespace directories {

// Opens `dataset` when it is closed; an open one keeps its rows, current row
// and pending change. Throws db::Error.
inline void openIfClosed(db::Dataset& dataset) {
    if (!dataset.active()) dataset.open();
}

// Closes and opens `dataset` again when it is open (its rows were changed
// behind it); nothing when it is closed. Throws db::Error.
inline void reopen(db::Dataset& dataset) {
    if (!dataset.active()) return;
    dataset.close();
    dataset.open();
}

// Whether a window typing a row of `dataset` may close: a row still typed
// is not lost silently. The user saves it (`save`; a refused save is shown
// and keeps the window open), drops it, or keeps the window open.
inline bool settlePendingRow(db::Dataset& dataset, const std::function<void()>& save) {
    if (!dataset.active() || !dataset.editing()) return true;
    const ui::Answer answer = ui::showMessage(
        "Запись не сохранена. Сохранить изменения перед закрытием окна?", "Внимание!",
        ui::Buttons::YesNoCancel, ui::Icon::Question);
    if (answer == ui::Answer::Yes) return ui::runHandler(save);
    if (answer == ui::Answer::No) {
        dataset.cancel();
        return true;
    }
    return false;
}

}  // namespace directories
