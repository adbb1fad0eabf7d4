/*
 * Maps the position of the chosen operation to a register job, with two positions deliberately
 * giving none. The base class receives the form description, and ChooseReport passes the carriage
 * index on to the plain sale and refund builders only.
 */
#include "reports/registers/mv_report_e3.h"

#include "core/mv_dm.h"
#include "reports/registers/numbered_registers.h"

namespace {

TfrmReportWindow::Form dalForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportE3";
    form.caption = "Реестр купонов АК ДАЛ";
    // Positions here are the case numbers below: "Обмен " is 6 and the empty entry 9. Removing
    // "Обмен " would move "Перевозка КР" from 7 to 6, where no job is made.
    form.variants = {"Продажа",    "Продажа по ВПД", "Продажа по ВЗ", "Возврат",    "Возврат  по ВПД",
                     "Возврат ВЗ", "Обмен ",         "Перевозка КР",  "Возврат КР", ""};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ"};
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

}  // namespace

TfrmReportE3::TfrmReportE3() : NumberedRegisterWindow(dalForm(), false) {}

std::optional<reports::ReportJob> TfrmReportE3::ChooseReport() {
    using namespace registers;
    switch (variant()) {
    case 0: return reports::registerJob(dalSaleRegister(carriage()));
    case 1: return reports::registerJob(dalVoucherSaleRegister());
    case 2: return reports::registerJob(dalOffsetSaleRegister());
    case 3: return reports::registerJob(dalRefundRegister(carriage()));
    case 4: return reports::registerJob(dalVoucherRefundRegister());
    case 5: return reports::registerJob(dalOffsetRefundRegister());
    case 7: return reports::registerJob(dalKrCarriageRegister());
    case 8: return reports::registerJob(dalKrRefundRegister());
    default: return std::nullopt;  // "Обмен " and the empty entry make no register
    }
}
