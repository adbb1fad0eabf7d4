/*
 * Runs the Энкор registers through the base window, adding the two templates and a blank type
 * fixed in the schema's ids, not read from a setting.
 */
#include "reports/registers/mv_report_cupon_816.h"

#include "schema/fixed_ids.h"

TfrmReportCupon816::TfrmReportCupon816()
    : AirlineRegisterWindow("frmReportCupon816", "Реестр купонов АК Энкор", true,
                            {"Реестр купонов продажа(Г5).xlt", "Реестр купонов возврат(Г5).xlt"}) {}

void TfrmReportCupon816::AddParams(reports::Params& params) const {
    AirlineRegisterWindow::AddParams(params);
    params.set(reports::param::kBlank, static_cast<int>(mvschema::bt816));
}
