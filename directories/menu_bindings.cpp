/*
 * Pairs main-menu item names with the actions that open the windows for directories, blank stock,
 * cash desk and period lock. A single function builds the table and hands it to its caller. Nearly
 * all entries take their action from core::openWindow for a window class, while N19 supplies its
 * own function because its window needs a constructor argument.
 */
#include "directories/menu_bindings.h"

#include "core/mv_main.h"
#include "directories/blank_issue.h"
#include "directories/blank_payments.h"
#include "directories/blank_receipt.h"
#include "directories/blank_transfer.h"
#include "directories/directory_windows.h"
#include "directories/inkassa_window.h"
#include "directories/order_window.h"
#include "directories/ostatok_window.h"
#include "directories/period_lock.h"
#include "directories/workdays_window.h"

namespace directories {

// Returned by value, so the caller holds a table of its own and nothing here keeps state between
// calls.
core::MenuBindings menuBindings() {
    using core::openWindow;
    // The keys are plain strings, so the compiler cannot notice one that matches no menu item;
    // rename an item and its key together. N1 and N2 both lead to TfrmSpravochnikBSO, so a change
    // meant for one of them must leave the other's line alone.
    return {
        // Справочники: the reference directories
        {"N9", openWindow<TfrmSpravochnikAirCompany>()},
        {"N10", openWindow<TfrmSpravochnikTariffType>()},
        {"N11", openWindow<TfrmSpravochnikTravelType>()},
        {"N12", openWindow<TfrmSpravochnikCity>()},
        {"N13", openWindow<TfrmSpravochnikPayType>()},
        {"N14", openWindow<TfrmSpravochnikPersonal>()},
        {"N15", openWindow<TfrmSpravochnikOperType>()},
        {"N16", openWindow<TfrmSpravochnikFirm>()},
        {"N17", openWindow<TfrmSpravochnikPassenger>()},
        {"N2", openWindow<TfrmSpravochnikBSO>()},
        {"N24", openWindow<TfrmSpravochnikPersent>()},
        {"N42", openWindow<TfrmSpravochnikPlace>()},
        {"N64", openWindow<TfrmSpravochnikInkassaCode>()},
        {"N68", openWindow<TfrmSpravochnikCurrency>()},
        {"N89", openWindow<TfrmSpravochnikDogType>()},
        {"N93", openWindow<TfrmSpravochnikDogovor>()},
        {"N110", openWindow<TfrmSpravochnikVPD>()},
        {"N114", openWindow<TfrmSpravochnikDocType>()},
        {"N115", openWindow<TfrmSpravochnikValidator>()},
        {"N117", openWindow<TfrmSpravochnikReport>()},
        // БСО: the blank stock (the receipt through its receipt constructor)
        {"N19", [](TfrmMain& main) { main.openChild<TfrmBSOOrder>(true); }},
        {"mnuToKassir", openWindow<TfrmBSOOrderMove>()},
        {"N25", openWindow<TfrmBSOOrderMoveTo>()},
        {"N1", openWindow<TfrmSpravochnikBSO>()},
        {"N50", openWindow<TfrmBsoInkassa>()},
        // Касcир: cash desk
        {"N28", openWindow<TfrmInkassa>()},
        {"N26", openWindow<TfrmOstatok>()},
        {"N37", openWindow<TfrmWorkDays>()},
        {"N8", openWindow<TfrmOrder>()},
        // System: the period lock
        {"N97", openWindow<TfrmClosePeriod>()},
        {"N118", openWindow<TfrmOpenPeriod>()},
    };
}

}  // namespace directories
