#include "reports/blanks/menu_bindings.h"

#include "core/mv_main.h"
#include "reports/blanks/mv_report_bso.h"
#include "reports/blanks/mv_report_bso_kasir.h"
#include "reports/blanks/mv_report_bso_moving.h"
#include "reports/blanks/mv_report_bso_tzl.h"

namespace reports {

core::MenuBindings blankBindings() {
    return {
        {"N4", core::openWindow<TfrmReportBSO>()},
        {"N21", core::openWindow<TfrmReportBSOKasir>()},
        {"N29", core::openWindow<TfrmReportBSOMoving>()},
        // Under the partner firm's submenu, which the main window keeps disabled.
        {"N92", core::openWindow<TfrmReportBSO_TZL>()},
    };
}

}  // namespace reports
