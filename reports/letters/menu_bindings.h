#pragma once
// The main menu's items that open the settlement letters' windows. A new
// letter window is one more entry in letterBindings().

#include "core/menu_bindings.h"

namespace reports {

core::MenuBindings letterBindings();

}  // namespace reports
