#pragma once
// The main menu's items that open the cashier's reports' windows. A new
// cashier report window is one more entry in cashierBindings().

#include "core/menu_bindings.h"

namespace reports {

core::MenuBindings cashierBindings();

}  // namespace reports
