/*
 * Builds a window whose radio group, preselected on its first entry, decides whether a run yields
 * a letter job for the summary or a register job for the coupon list.
 */
#include "reports/registers/mv_report_cupon_k95.h"

#include "reports/registers/named_registers.h"

namespace {

TfrmReportWindow::Form k95Form() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponK95";
    form.caption = "Реестр купонов K95";
    return form;
}

}  // namespace

TfrmReportCuponK95::TfrmReportCuponK95() : TfrmReportWindow(k95Form()) {
    cmbReport = new reports::RadioGroup("cmbReport", "Отчет", {"Сводный", "по купонам"}, this);
    cmbReport->setItemIndex(0);
    addControl(cmbReport);
}

std::optional<reports::ReportJob> TfrmReportCuponK95::ChooseReport() {
    switch (cmbReport->itemIndex()) {
    // The summary is a LetterLayout of fixed cells, hence letterJob here and registerJob only for
    // the row list.
    case 0: return reports::letterJob(registers::k95Summary());
    case 1: return reports::registerJob(registers::k95Register());
    default: return std::nullopt;
    }
}
