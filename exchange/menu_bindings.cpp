/*
 * Binds menu item names to window openers; four of the five items share the TfrmImport opener, so
 * nothing here tells their tasks apart.
 */
#include "exchange/menu_bindings.h"

#include "core/mv_main.h"
#include "exchange/ext_file_window.h"
#include "exchange/import_window.h"

namespace exchange {

core::MenuBindings menuBindings() {
    return {
        {"N101", core::openWindow<TfrmExtFile>()},
        {"N104", core::openWindow<TfrmImport>()},
        {"N105", core::openWindow<TfrmImport>()},
        {"N112", core::openWindow<TfrmImport>()},
        {"N113", core::openWindow<TfrmImport>()},
    };
}

}  // namespace exchange
