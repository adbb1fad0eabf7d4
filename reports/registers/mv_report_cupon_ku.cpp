/*
 * Configures the shared airline window with its templates and adds the blank type to the base
 * parameters.
 */
#include "reports/registers/mv_report_cupon_ku.h"

#include "core/mv_dm.h"

TfrmReportCuponKU::TfrmReportCuponKU()
    : AirlineRegisterWindow("frmReportCuponKU", "Реестр купонов АК КатэкАвиа", false,
                            {"Реестр купонов продажа(KU).xlt", "Реестр купонов возврат(KU).xlt"}) {}

void TfrmReportCuponKU::AddParams(reports::Params& params) const {
    AirlineRegisterWindow::AddParams(params);
    // If the setting cannot be read, the base parameters are already in params.
    params.set(reports::param::kBlank, reports::blankTypeSetting("MA", dmMain->ReportMA));
}
