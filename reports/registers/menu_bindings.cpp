/*
 * Ties the names of main menu items to the register windows they open. registerBindings builds the
 * whole table on each call and keeps no state between calls. Each entry names its window class as
 * a template argument of core::openWindow, which is why the header of every window is included
 * above the table.
 */
#include "reports/registers/menu_bindings.h"

#include "core/mv_main.h"
#include "reports/registers/mv_report2.h"
#include "reports/registers/mv_report_499.h"
#include "reports/registers/mv_report_cupon_277.h"
#include "reports/registers/mv_report_cupon_428.h"
#include "reports/registers/mv_report_cupon_816.h"
#include "reports/registers/mv_report_cupon_823.h"
#include "reports/registers/mv_report_cupon_all.h"
#include "reports/registers/mv_report_cupon_aero.h"
#include "reports/registers/mv_report_cupon_ap.h"
#include "reports/registers/mv_report_cupon_k95.h"
#include "reports/registers/mv_report_cupon_ku.h"
#include "reports/registers/mv_report_cupon_x8.h"
#include "reports/registers/mv_report_e3.h"
#include "reports/registers/mv_report_e5.h"
#include "reports/registers/mv_report_tkp.h"
#include "reports/registers/mv_report_cupon_pl.h"
#include "reports/registers/mv_report_cupon_s7.h"
#include "reports/registers/mv_report_cupon_su.h"
#include "reports/registers/mv_report_cupon_u6.h"
#include "reports/registers/mv_report_cupon_un.h"
#include "reports/registers/mv_report_zupk.h"

namespace reports {

// The keys are plain strings, so the compiler cannot tell whether a menu item of that name exists:
// a misspelt key still builds. The pairing follows no numbering, for instance N80 leads to
// TfrmReport2 and N40 to TfrmReport499, so look an entry up by its key. The keys do not repeat,
// and a new window needs a key of its own as well as its include.
core::MenuBindings registerBindings() {
    return {
        {"N52", core::openWindow<TfrmReportCupon816>()},
        {"N54", core::openWindow<TfrmReportCupon277>()},
        {"N57", core::openWindow<TfrmReportCuponKU>()},
        {"N58", core::openWindow<TfrmReportCupon428>()},
        {"N81", core::openWindow<TfrmReportCuponAP>()},
        {"N121", core::openWindow<TfrmReportCuponK95>()},
        {"N66", core::openWindow<TfrmReportCupon823>()},
        {"N96", core::openWindow<TfrmReportCuponAll>()},
        {"N119", core::openWindow<TfrmReportCuponAero>()},
        {"N85", core::openWindow<TfrmReportCuponX8>()},
        {"N40", core::openWindow<TfrmReport499>()},
        {"N80", core::openWindow<TfrmReport2>()},
        {"N43", core::openWindow<TfrmReportTKP>()},
        {"N83", core::openWindow<TfrmReportE5>()},
        {"N82", core::openWindow<TfrmReportE3>()},
        {"N63", core::openWindow<TfrmReportCuponPL>()},
        {"N18", core::openWindow<TfrmReportCuponUn>()},
        {"N84", core::openWindow<TfrmReportCuponS7>()},
        {"N111", core::openWindow<TfrmReportZUPK>()},
        {"N20", core::openWindow<TfrmReportCuponU6>()},
        {"N60", core::openWindow<TfrmReportCuponSU>()},
    };
}

}  // namespace reports
