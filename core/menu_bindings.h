#pragma once
// What the main menu's items open. The program hands the main window one
// table, item name -> action; an item with an action in the table is live,
// an item whose window does not exist yet has none and stays visible but
// disabled. Each subsystem keeps the entries of its own windows
// (directories::menuBindings(), core::taskBindings(), sale::menuBindings(),
// reports::cashierBindings(), reports::letterBindings(), reports::registerBindings(),
// exchange::menuBindings()); the program joins them
// (apps/morvel/menu_windows.cpp). Turning an item live is one entry in its
// subsystem's table:
//
//     {"N9", core::openWindow<TfrmSpravochnikAirCompany>()},
//
// The items the main window handles itself ("Справка", "Выход", and the two
// items without a handler, N6 and N67) are not in the table. For the four
// exchange items (N104, N105, N112, N113) the main window sets
// dmMain->ExchangeMode before it runs the action. "ToolButton11" names the
// tool button "Поиск", which has no menu item.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class TfrmMain;

namespace core {

using MenuAction = std::function<void(TfrmMain&)>;

struct MenuBinding {
    std::string item;  // the menu item's name ("N9"), or "ToolButton11"
    MenuAction action;
};

using MenuBindings = std::vector<MenuBinding>;

// The tables one after the other. Throws std::invalid_argument naming an
// item that two entries bind.
MenuBindings joined(std::initializer_list<MenuBindings> tables);

}  // namespace core
