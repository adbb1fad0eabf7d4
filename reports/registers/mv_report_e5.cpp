/*
 * Turns the chosen operation and carriage index into a register job. Three of the four builders
 * take the carriage index, so the layout depends on both choices.
 */
#include "reports/registers/mv_report_e5.h"

#include "core/mv_dm.h"
#include "reports/registers/numbered_registers.h"

namespace {

TfrmReportWindow::Form samaraForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportE5";
    form.caption = "Реестр купонов АК Самара";
    form.variants = {"Продажа", "Возврат", "Обмен", "по ВПД"};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ"};
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportE5::TfrmReportE5() : NumberedRegisterWindow(samaraForm(), false) {}

std::optional<reports::ReportJob> TfrmReportE5::ChooseReport() {
    using namespace registers;
    switch (variant()) {
    case 0: return reports::registerJob(samaraSaleRegister(carriage()));
    case 1: return reports::registerJob(samaraRefundRegister(carriage()));
    // With "Обмен" and "МВЛ" chosen, variant() is 2 and carriage() is 1, so the exchange layout is
    // built for index 1.
    case 2: return reports::registerJob(samaraExchangeRegister(carriage()));
    case 3: return reports::registerJob(samaraVpdRegister());
    default: return std::nullopt;
    }
}
