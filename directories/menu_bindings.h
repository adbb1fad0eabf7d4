#pragma once
// The main menu's items that open the directories, the blank stock, the
// cash desk and the period lock.

#include "core/menu_bindings.h"

namespace directories {

core::MenuBindings menuBindings();

}  // namespace directories
