/*
 * Builds the accounting window with its "Кассиры" group and turns that choice, together with the
 * office's settings held in dmMain, into params for the accounting job. The job itself is the same
 * for every choice; only the params differ.
 */
#include "reports/cashier/mv_report.h"

#include "core/mv_dm.h"
#include "reports/cashier/accounting_report.h"

namespace {

TfrmReportWindow::Form accountingForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReport";
    form.caption = "Отчет для бухгалтерии";
    form.okName = "BitBtn1";
    return form;
}

}  // namespace

TfrmReport::TfrmReport() : TfrmReportWindow(accountingForm()) {
    rgpPerson = new reports::RadioGroup("rgpPerson", "Кассиры", {"Общий", "агенты", "субагенты"}, this);
    rgpPerson->setItemIndex(0);
    addControl(rgpPerson);
}

std::optional<reports::ReportJob> TfrmReport::ChooseReport() { return cashier::accountingReportJob(); }

void TfrmReport::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    cashier::addGroupIds(params, {dmMain->Report11, dmMain->Report12, dmMain->Report13, dmMain->Report14,
                                  dmMain->Report15, dmMain->Report16, dmMain->Report17, dmMain->Report18,
                                  dmMain->Report19, dmMain->Report20});
    params.setFlag("ReportNull", dmMain->ReportNull);
    params.setFlag("ReportDNS", dmMain->ReportDNS);
    params.setFlag("ReportSbor", dmMain->ReportSbor);
    params.setFlag("ReportABC", dmMain->ReportABC);
    params.setFlag("ReportFine", dmMain->ReportFine);
    // A negative index, meaning no button is chosen, counts as 0 ("Общий"), so kCashiers is 0, 1
    // or 2 in the order of the captions given in the constructor; reordering them would change
    // what each number selects.
    const int cashiers = rgpPerson->itemIndex() < 0 ? 0 : rgpPerson->itemIndex();
    params.set(cashier::accounting::kCashiers, cashiers);
    // Read at each run, so an office can make room for more cashiers without
    // restarting; only the non-cash part uses it.
    params.set(cashier::accounting::kStartRow, cashiers < 2
                                                   ? cashier::nonCashStartRow(dmMain->options().settingsFile)
                                                   : cashier::accounting::kDefaultStartRow);
}
