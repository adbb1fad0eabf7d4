#pragma once
// The main menu's items that run the core's own tasks and windows: the
// checks, the repair, the archive, the about box, the chart, the monitor and
// the working period.

#include "core/menu_bindings.h"

namespace core {

MenuBindings taskBindings();

}  // namespace core
