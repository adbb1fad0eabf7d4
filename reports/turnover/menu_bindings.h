#pragma once
// The main menu's items that open the turnover reports' windows. A new
// turnover window is one more entry in turnoverBindings().

#include "core/menu_bindings.h"

namespace reports {

core::MenuBindings turnoverBindings();

}  // namespace reports
