#include "reports/partners/menu_bindings.h"

#include "core/mv_main.h"
#include "reports/partners/partner_windows.h"

namespace reports {

core::MenuBindings partnerBindings() {
    return {
        {"N70", core::openWindow<TfrmReportRovendRP>()},
        {"N73", core::openWindow<TfrmReportRovendVVL>()},
        {"N76", core::openWindow<TfrmReportTKPRovend>()},
        {"N72", core::openWindow<TfrmReportCupon7J>()},
        {"N78", core::openWindow<TfrmReportRovendTKP>()},
        {"N77", core::openWindow<TfrmReportReestrRovend>()},
        {"N88", core::openWindow<TfrmReportKassaTZL>()},
        {"N91", core::openWindow<TfrmReportTZL_sub>()},
        {"N87", core::openWindow<TfrmReportCuponTZL_PP>()},
        {"FR1", core::openWindow<TfrmReportCupon423>()},
    };
}

}  // namespace reports
