/*
 * Pairs each menu item name with an action that opens its window; a sale starts at the picker, not
 * TfrmSell.
 */
#include "sale/menu_bindings.h"

#include "core/mv_main.h"
#include "sale/find_window.h"
#include "sale/mv_person_tree.h"
#include "sale/sell_buh_window.h"

namespace sale {

core::MenuBindings menuBindings() {
    return {
        {"mnuSell", core::openWindow<TfrmPersonTree>()},
        {"ToolButton11", core::openWindow<TfrmFind>()},
        {"N109", core::openWindow<TfrmSellBuh>()},
    };
}

}  // namespace sale
