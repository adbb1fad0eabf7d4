#pragma once
// Opening the shared datasets as the windows of this folder do.

#include "platform/db/dataset.h"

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

}  // namespace directories
