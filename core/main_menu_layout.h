#pragma once
// The main menu's items: names, captions, hints and design-time states.
// Menu rights and the sale window address items by position, so the order
// here, hidden and disabled items included, is an interface.

#include "platform/ui/main_menu.h"

namespace core {

// Adds every item to `menu` (which must be empty) and sets the design-time
// states: Отчеты > Ежедневный (ReportIA) and Диаграмма (N102) hidden, the
// submenus N69, N74 and N79 disabled. Items get no click handlers here.
void buildMainMenu(ui::MainMenu& menu);

}  // namespace core
