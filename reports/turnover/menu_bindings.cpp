/*
 * Pairs main menu item names with the windows they open; the names are plain strings, so the
 * compiler does not catch one that matches no item.
 */
#include "reports/turnover/menu_bindings.h"

#include "core/mv_main.h"
#include "reports/turnover/mv_firm.h"
#include "reports/turnover/mv_report_company.h"
#include "reports/turnover/mv_sum_org.h"
#include "reports/turnover/mv_sverka.h"

namespace reports {

core::MenuBindings turnoverBindings() {
    return {
        {"N49", core::openWindow<TfrmReportCompany>()},
        {"N45", core::openWindow<TfrmSverka>()},
        {"N39", core::openWindow<TfrmFirm>()},
        {"N120", core::openWindow<TfrmSumOrg>()},
    };
}

}  // namespace reports
