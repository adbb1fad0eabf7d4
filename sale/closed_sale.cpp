#include "sale/closed_sale.h"

#include "platform/ui/services.h"
#include "sale/stored_sale.h"

namespace sale {

void showSaleClosed() { ui::showMessage("Данные закрыты от редактирования.", "Внимание!"); }

bool refusedAsClosed(StatementCache& statements, const db::Value& saleId) {
    if (!storedSaleClosed(statements, saleId)) return false;
    showSaleClosed();
    return true;
}

}  // namespace sale
