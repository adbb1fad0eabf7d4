/*
 * Pairs each main-menu item name with a factory for the window it opens; the names are plain
 * strings the compiler cannot check, so a renamed item needs its entry changed here.
 */
#include "reports/cashier/menu_bindings.h"

#include "core/mv_main.h"
#include "reports/cashier/mv_report.h"
#include "reports/cashier/mv_report5.h"
#include "reports/cashier/mv_report_akt.h"
#include "reports/cashier/mv_report_ia.h"
#include "reports/cashier/mv_report_stat.h"

namespace reports {

core::MenuBindings cashierBindings() {
    return {
        {"mnuKassirDay", core::openWindow<TfrmReport5>()},
        {"ReportIA", core::openWindow<TfrmReportIA>()},
        {"N5", core::openWindow<TfrmReportStat>()},
        {"N3", core::openWindow<TfrmReport>()},
        {"N48", core::openWindow<TfrmReportAkt>()},
    };
}

}  // namespace reports
