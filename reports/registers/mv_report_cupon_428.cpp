/*
 * Runs the МАВИАЛ registers through the base window, adding only the two templates and the blank
 * type read from the KA setting.
 */
#include "reports/registers/mv_report_cupon_428.h"

#include "core/mv_dm.h"

TfrmReportCupon428::TfrmReportCupon428()
    : AirlineRegisterWindow("frmReportCupon428", "Реестр купонов АК МАВИАЛ", false,
                            {"Реестр купонов продажа(428).xlt", "Реестр купонов возврат(428).xlt"}) {}

void TfrmReportCupon428::AddParams(reports::Params& params) const {
    AirlineRegisterWindow::AddParams(params);
    params.set(reports::param::kBlank, reports::blankTypeSetting("KA", dmMain->ReportKA));
}
