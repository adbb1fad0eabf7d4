#include "apps/morvel/menu_windows.h"

#include "core/archive.h"
#include "core/commission_check.h"
#include "core/db_repair.h"
#include "core/faulty_blanks.h"
#include "core/mv_about.h"
#include "core/mv_chart.h"
#include "core/mv_date.h"
#include "core/mv_dm.h"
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
#include "core/mv_monitor.h"
#include "exchange/ext_file_window.h"
#include "exchange/import_window.h"
#include "reports/blanks/mv_report_bso.h"
#include "reports/blanks/mv_report_bso_kasir.h"
#include "reports/blanks/mv_report_bso_moving.h"
#include "reports/blanks/mv_report_bso_tzl.h"
#include "reports/cashier/mv_report.h"
#include "reports/cashier/mv_report5.h"
#include "reports/cashier/mv_report_akt.h"
#include "reports/cashier/mv_report_ia.h"
#include "reports/cashier/mv_report_stat.h"
#include "reports/letters/mv_report_428.h"
#include "reports/letters/mv_report_ku.h"
#include "reports/letters/settlement_windows.h"
#include "reports/registers/mv_report_cupon_277.h"
#include "reports/registers/mv_report_cupon_428.h"
#include "reports/registers/mv_report_cupon_816.h"
#include "reports/registers/mv_report_cupon_823.h"
#include "reports/registers/mv_report_cupon_all.h"
#include "reports/registers/mv_report_cupon_ap.h"
#include "reports/registers/mv_report_cupon_k95.h"
#include "reports/registers/mv_report_cupon_ku.h"
#include "reports/turnover/mv_firm.h"
#include "reports/turnover/mv_report_company.h"
#include "reports/turnover/mv_sum_org.h"
#include "reports/turnover/mv_sverka.h"
#include "sale/find_window.h"
#include "sale/mv_person_tree.h"
#include "sale/sell_buh_window.h"

namespace morvel {

// One entry turns an item live: {"<item name>", core::openWindow<TfrmXxx>()}
// for a window, or a lambda taking the main window for a task it runs
// itself. The four exchange items (N104, N105, N112, N113) get the exchange
// mode from the main window before their entry runs; "ToolButton11" is the
// tool button "Поиск". Item names and positions: core/main_menu_layout.cpp.
core::MenuBindings menuWindows() {
    return {
        // Справочники: the reference directories
        {"N9", core::openWindow<TfrmSpravochnikAirCompany>()},
        {"N10", core::openWindow<TfrmSpravochnikTariffType>()},
        {"N11", core::openWindow<TfrmSpravochnikTravelType>()},
        {"N12", core::openWindow<TfrmSpravochnikCity>()},
        {"N13", core::openWindow<TfrmSpravochnikPayType>()},
        {"N14", core::openWindow<TfrmSpravochnikPersonal>()},
        {"N15", core::openWindow<TfrmSpravochnikOperType>()},
        {"N16", core::openWindow<TfrmSpravochnikFirm>()},
        {"N17", core::openWindow<TfrmSpravochnikPassenger>()},
        {"N2", core::openWindow<TfrmSpravochnikBSO>()},
        {"N24", core::openWindow<TfrmSpravochnikPersent>()},
        {"N42", core::openWindow<TfrmSpravochnikPlace>()},
        {"N64", core::openWindow<TfrmSpravochnikInkassaCode>()},
        {"N68", core::openWindow<TfrmSpravochnikCurrency>()},
        {"N89", core::openWindow<TfrmSpravochnikDogType>()},
        {"N93", core::openWindow<TfrmSpravochnikDogovor>()},
        {"N110", core::openWindow<TfrmSpravochnikVPD>()},
        {"N114", core::openWindow<TfrmSpravochnikDocType>()},
        {"N115", core::openWindow<TfrmSpravochnikValidator>()},
        {"N117", core::openWindow<TfrmSpravochnikReport>()},
        // БСО: the blank stock (the receipt through its receipt constructor)
        {"N19", [](TfrmMain& main) { main.openChild<TfrmBSOOrder>(true); }},
        {"mnuToKassir", core::openWindow<TfrmBSOOrderMove>()},
        {"N25", core::openWindow<TfrmBSOOrderMoveTo>()},
        {"N1", core::openWindow<TfrmSpravochnikBSO>()},
        {"N50", core::openWindow<TfrmBsoInkassa>()},
        // Касcир: cash desk
        {"N28", core::openWindow<TfrmInkassa>()},
        {"N26", core::openWindow<TfrmOstatok>()},
        {"N37", core::openWindow<TfrmWorkDays>()},
        {"N8", core::openWindow<TfrmOrder>()},
        // System: the period lock
        {"N97", core::openWindow<TfrmClosePeriod>()},
        {"N118", core::openWindow<TfrmOpenPeriod>()},
        // "Продажа": the cashier picker, which opens the sale window.
        {"mnuSell", core::openWindow<TfrmPersonTree>()},
        // The sale search (the tool button "Поиск"), the accounting view and the period.
        {"ToolButton11", core::openWindow<TfrmFind>()},
        {"N109", core::openWindow<TfrmSellBuh>()},
        {"N7", core::openWindow<TfrmDate>()},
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
        {"N52", core::openWindow<TfrmReportCupon816>()},
        {"N54", core::openWindow<TfrmReportCupon277>()},
        {"N57", core::openWindow<TfrmReportCuponKU>()},
        {"N58", core::openWindow<TfrmReportCupon428>()},
        {"N81", core::openWindow<TfrmReportCuponAP>()},
        {"N121", core::openWindow<TfrmReportCuponK95>()},
        {"N66", core::openWindow<TfrmReportCupon823>()},
        {"N96", core::openWindow<TfrmReportCuponAll>()},
        {"mnuKassirDay", core::openWindow<TfrmReport5>()},
        {"ReportIA", core::openWindow<TfrmReportIA>()},
        {"N5", core::openWindow<TfrmReportStat>()},
        {"N49", core::openWindow<TfrmReportCompany>()},
        {"N45", core::openWindow<TfrmSverka>()},
        {"N39", core::openWindow<TfrmFirm>()},
        {"N120", core::openWindow<TfrmSumOrg>()},
        {"N4", core::openWindow<TfrmReportBSO>()},
        {"N21", core::openWindow<TfrmReportBSOKasir>()},
        {"N29", core::openWindow<TfrmReportBSOMoving>()},
        {"N3", core::openWindow<TfrmReport>()},
        {"N48", core::openWindow<TfrmReportAkt>()},
        // Under the partner firm's submenu, which the main window keeps disabled.
        {"N92", core::openWindow<TfrmReportBSO_TZL>()},
        // The main window's own tasks and windows.
        {"N36", [](TfrmMain&) { core::runCommissionCheck(dmMain->IBDatabase.connection()); }},
        {"N38", [](TfrmMain&) { core::runFaultyBlankList(dmMain->IBDatabase.connection()); }},
        {"Fix1", [](TfrmMain& main) { core::runBlankLinkRepair(main); }},
        {"N46", [](TfrmMain& main) { core::runArchive(main); }},
        {"N23", [](TfrmMain& main) { core::showAboutBox(&main); }},
        {"N102", core::openWindow<TfrmChart>()},
        {"N103", core::openWindow<TfrmMonitor>()},
        // Data exchange: the 1C file, and the exchange window in the task
        // the item sets.
        {"N101", core::openWindow<TfrmExtFile>()},
        {"N104", core::openWindow<TfrmImport>()},
        {"N105", core::openWindow<TfrmImport>()},
        {"N112", core::openWindow<TfrmImport>()},
        {"N113", core::openWindow<TfrmImport>()},
    };
}

}  // namespace morvel
