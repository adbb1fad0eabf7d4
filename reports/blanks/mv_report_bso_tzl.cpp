/*
 * Reuses the blank type window as it is and gives it the partner job.
 */
#include "reports/blanks/mv_report_bso_tzl.h"

#include "reports/blanks/blank_partner.h"

TfrmReportBSO_TZL::TfrmReportBSO_TZL() : BlankTypeWindow("frmReportBSO_TZL") {}

std::optional<reports::ReportJob> TfrmReportBSO_TZL::ChooseReport() { return reports::blanks::partnerMovementJob(); }
