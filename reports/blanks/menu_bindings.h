#pragma once
// The main menu's items that open the blank movement reports' windows. A new
// blank report window is one more entry in blankBindings().

#include "core/menu_bindings.h"

namespace reports {

core::MenuBindings blankBindings();

}  // namespace reports
