/*
 * Checks whether a stored sale is closed and shows the refusal itself, so a caller that gets true
 * has nothing left to tell the user.
 */
#include "sale/closed_sale.h"

#include "platform/ui/events.h"
#include "sale/stored_sale.h"

namespace sale {

void showSaleClosed() { ui::showRefusal("Данные закрыты от редактирования."); }

bool refusedAsClosed(StatementCache& statements, const db::Value& saleId) {
    if (!storedSaleClosed(statements, saleId)) return false;
    showSaleClosed();
    return true;
}

}  // namespace sale
