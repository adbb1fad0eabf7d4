#include "core/menu_bindings.h"

#include <set>
#include <stdexcept>

namespace core {

MenuBindings joined(std::initializer_list<MenuBindings> tables) {
    MenuBindings all;
    std::set<std::string> items;
    for (const MenuBindings& table : tables)
        for (const MenuBinding& binding : table) {
            // A second entry would never run: the main window takes the first.
            if (!items.insert(binding.item).second)
                throw std::invalid_argument("the menu item " + binding.item + " is bound twice");
            all.push_back(binding);
        }
    return all;
}

}  // namespace core
