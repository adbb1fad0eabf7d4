#pragma once
// A sale of a closed period is kept as it is: every window that would change
// one refuses with the same box before it writes anything.

#include "platform/db/value.h"

namespace sale {

class StatementCache;

// The box: "Данные закрыты от редактирования.".
void showSaleClosed();

// When stored sale `saleId` lies in a closed period as the cache's
// transaction reads it now (storedSaleClosed), shows the box and returns
// true: the caller writes nothing. Throws db::Error.
bool refusedAsClosed(StatementCache& statements, const db::Value& saleId);

}  // namespace sale
