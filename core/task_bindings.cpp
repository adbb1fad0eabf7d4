/*
 * Builds the table that ties menu item names to the core's own tasks and windows. Some entries
 * need only the database connection, others the main window they are handed.
 */
#include "core/task_bindings.h"

#include "core/archive.h"
#include "core/commission_check.h"
#include "core/db_repair.h"
#include "core/faulty_blanks.h"
#include "core/mv_about.h"
#include "core/mv_chart.h"
#include "core/mv_date.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "core/mv_monitor.h"

namespace core {

MenuBindings taskBindings() {
    // The lambdas read dmMain when their item is chosen, not while this table is built.
    return {
        {"N36", [](TfrmMain&) { runCommissionCheck(dmMain->IBDatabase.connection()); }},
        {"N38", [](TfrmMain&) { runFaultyBlankList(dmMain->IBDatabase.connection()); }},
        {"Fix1", [](TfrmMain& main) { runBlankLinkRepair(main); }},
        {"N46", [](TfrmMain& main) { runArchive(main); }},
        {"N23", [](TfrmMain& main) { showAboutBox(&main); }},
        {"N102", openWindow<TfrmChart>()},
        {"N103", openWindow<TfrmMonitor>()},
        {"N7", openWindow<TfrmDate>()},
    };
}

}  // namespace core
