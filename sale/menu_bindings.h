#pragma once
// The main menu's items of the ticket sale: "Продажа" (the cashier picker,
// which opens the sale window), the tool button "Поиск" and the accounting view.

#include "core/menu_bindings.h"

namespace sale {

core::MenuBindings menuBindings();

}  // namespace sale
