#pragma once
// The main menu's items that open the coupon registers' windows. A new
// register window is one more entry in registerBindings().

#include "core/menu_bindings.h"

namespace reports {

core::MenuBindings registerBindings();

}  // namespace reports
