#include "apps/morvel/menu_windows.h"

#include "core/task_bindings.h"
#include "directories/menu_bindings.h"
#include "exchange/menu_bindings.h"
#include "reports/blanks/menu_bindings.h"
#include "reports/cashier/menu_bindings.h"
#include "reports/letters/menu_bindings.h"
#include "reports/partners/menu_bindings.h"
#include "reports/registers/menu_bindings.h"
#include "reports/turnover/menu_bindings.h"
#include "sale/menu_bindings.h"

namespace morvel {

// Each subsystem lists the items its own windows and tasks answer in its
// menu_bindings.cpp (core's in core/task_bindings.cpp); a subsystem's test
// fixture starts the main window with the same list. A new item is one entry
// there: {"<item name>", core::openWindow<TfrmXxx>()} for a window, or a
// lambda taking the main window for a task it runs itself. The four exchange
// items (N104, N105, N112, N113) get the exchange mode from the main window
// before their entry runs; "ToolButton11" is the tool button "Поиск". Item
// names and positions: core/main_menu_layout.cpp. A subsystem new to the
// menu adds its list below.
core::MenuBindings menuWindows() {
    return core::joined({
        directories::menuBindings(),
        core::taskBindings(),
        sale::menuBindings(),
        reports::cashierBindings(),
        reports::letterBindings(),
        reports::registerBindings(),
        reports::turnoverBindings(),
        reports::blankBindings(),
        reports::partnerBindings(),
        exchange::menuBindings(),
    });
}

}  // namespace morvel
