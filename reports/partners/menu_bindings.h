#pragma once
// The main menu's items that open the partner packs' windows (Ровенд, ТЗЛ,
// Кордис-И). The Ровенд and ТЗЛ submenus stay disabled as the main window's
// design has them; their items are bound all the same.

#include "core/menu_bindings.h"

namespace reports {

core::MenuBindings partnerBindings();

}  // namespace reports
