/*
 * Ties main menu items to the partner report windows. The table pairs an item's object name with
 * the opener for one window class, and the caller gets the whole table by value.
 */
#include "reports/partners/menu_bindings.h"

#include "core/mv_main.h"
#include "reports/partners/coupon_register_windows.h"
#include "reports/partners/kordis_windows.h"
#include "reports/partners/partner_windows.h"

namespace reports {

// The keys must match the menu items' names exactly, and they say nothing about the window, so
// check the item before moving a class to another key. Each key stands here once, while the order
// of entries follows no numbering. A new window class also needs its header included above.
core::MenuBindings partnerBindings() {
    return {
        {"N70", core::openWindow<TfrmReportRovendRP>()},
        {"N73", core::openWindow<TfrmReportRovendVVL>()},
        {"N76", core::openWindow<TfrmReportTKPRovend>()},
        {"N72", core::openWindow<TfrmReportCupon7J>()},
        {"N78", core::openWindow<TfrmReportRovendTKP>()},
        {"N77", core::openWindow<TfrmReportReestrRovend>()},
        {"N88", core::openWindow<TfrmReportKassaTZL>()},
        {"N86", core::openWindow<TfrmReportSpravkaTZL>()},
        {"N91", core::openWindow<TfrmReportTZL_sub>()},
        {"N87", core::openWindow<TfrmReportCuponTZL_PP>()},
        {"FR1", core::openWindow<TfrmReportCupon423>()},
        {"N71", core::openWindow<TfrmReportCuponRovendMSO>()},
        {"N75", core::openWindow<TfrmReportCuponZarvik>()},
        {"N90", core::openWindow<TfrmReportTZL_RP>()},
        {"N95", core::openWindow<TfrmReport423>()},
        {"N99", core::openWindow<TfrmReportTKP_Kordis>()},
        {"N107", core::openWindow<TfrmReportOP>()},
        {"N108", core::openWindow<TfrmReportCuponBrilon>()},
    };
}

}  // namespace reports
