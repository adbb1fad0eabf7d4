/*
 * Pairs main-menu item names with openers for the letter windows, one openWindow instantiation per
 * window class. The table is built anew and returned by value on each call, so nothing is kept
 * here between calls. A window class must be declared by one of the included headers before it can
 * stand as a template argument. The entries follow no numeric order of item names, so look through
 * the whole list before adding one.
 */
#include "reports/letters/menu_bindings.h"

#include "core/mv_main.h"
#include "reports/letters/mv_report_428.h"
#include "reports/letters/mv_report_ku.h"
#include "reports/letters/settlement_windows.h"

namespace reports {

core::MenuBindings letterBindings() {
    return {
        {"N55", core::openWindow<TfrmReportKU>()},
        {"N56", core::openWindow<TfrmReport428>()},
        {"N51", core::openWindow<TfrmReport816>()},
        {"N53", core::openWindow<TfrmReport277>()},
        {"N94", core::openWindow<TfrmReportAll>()},
        {"N34", core::openWindow<TfrmReportS7>()},
        {"N62", core::openWindow<TfrmReportPL>()},
        {"N65", core::openWindow<TfrmReport823>()},
        {"N44", core::openWindow<TfrmReportTKPcupon>()},
        {"N59", core::openWindow<TfrmReportSU>()},
        {"N61", core::openWindow<TfrmReportUN>()},
        {"N100", core::openWindow<TfrmReportRZD>()},
        {"N116", core::openWindow<TfrmReportAero>()},
        {"N32", core::openWindow<TfrmReport42>()},
        {"N41", core::openWindow<TfrmReportl499>()},
        {"N47", core::openWindow<TfrmReportU6>()},
        {"N33", core::openWindow<TfrmReport43>()},
        {"N30", core::openWindow<TfrmReport4>()},
        {"N35", core::openWindow<TfrmReportX8>()},
        {"N31", core::openWindow<TfrmReport41>()},
    };
}

}  // namespace reports
