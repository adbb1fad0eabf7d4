#pragma once
// The main menu's items of the data exchange: the 1C file, and the exchange
// window in the task each item sets (the main window sets the exchange mode
// before the entry runs).

#include "core/menu_bindings.h"

namespace exchange {

core::MenuBindings menuBindings();

}  // namespace exchange
