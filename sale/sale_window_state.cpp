/*
 * Holds the program's single sale window state, built on first use.
 */
#include "sale/sale_window_state.h"

namespace sale {

SaleWindowState& saleWindowState() {
    static SaleWindowState state;
    return state;
}

void resetSaleWindowState() { saleWindowState() = SaleWindowState{}; }

}  // namespace sale
