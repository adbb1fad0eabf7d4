#pragma once
// The main menu's items that open the partner packs' windows (Ровенд, ТЗЛ,
// Кордис-И, Брилон, Зарвик). The Ровенд, Зарвик and ТЗЛ submenus stay
// disabled as the main window's design has them; their items are bound all
// the same. A new partner window is one more entry in partnerBindings().

#include "core/menu_bindings.h"

namespace reports {

core::MenuBindings partnerBindings();

}  // namespace reports
