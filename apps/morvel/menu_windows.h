#pragma once
// The windows Morvel's main menu opens: every subsystem's table of item -> window, joined.

#include "core/menu_bindings.h"

namespace morvel {

// Every menu item whose window exists, with what a click does. An item not
// listed stays visible and disabled.
core::MenuBindings menuWindows();

}  // namespace morvel
