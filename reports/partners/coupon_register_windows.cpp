/*
 * Sets up three coupon register windows and turns the user's choice into a report job. Each
 * constructor hands a filled Form to the shared window base, and ChooseReport later builds the
 * matching layout and wraps it with registerJob. An empty result means no variant was chosen.
 */
#include "reports/partners/coupon_register_windows.h"

#include "core/mv_dm.h"
#include "reports/partners/brilon_registers.h"
#include "reports/partners/rovend_zarvik_registers.h"

namespace {

TfrmReportWindow::Form brilonForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponBrilon";
    form.caption = "Реестр купонов Брилон";
    // The order is the BrilonRegister numbering, as the index is cast straight to it: item 3 must
    // stay the voids.
    form.variants = {"Продажа", "Возврат", "Обмен", "Аннулирование", "Реестр МСО"};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ", "МВЛ+ИНТ"};
    // Reads through dmMain, so the data module has to exist before this window is constructed.
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    form.blankList = true;
    return form;
}

TfrmReportWindow::Form rovendForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponRovendMSO";
    form.caption = "Реестр купонов МСО";
    form.variants = {"Продажа", "Возврат", "Обмен"};
    form.carriageItems = {"ВВЛ", "МВЛ", "ИНТ"};
    form.carriageEnabled = false;
    form.carriagePolicy = TfrmReportWindow::CarriagePolicy::EnableUnlessCarryTypeSet;
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

TfrmReportWindow::Form zarvikForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportCuponZarvik";
    form.caption = "Реестр купонов Зарвик";
    form.variants = {"Продажа", "Возврат"};
    // The carriage list is reused here to choose the ticket kind, hence the changed caption.
    form.carriageItems = {"Электронный", "Бумажный"};
    form.carriageCaption = "Вид билета";
    return form;
}

}  // namespace

TfrmReportCuponBrilon::TfrmReportCuponBrilon() : TfrmReportWindow(brilonForm()) {}

std::optional<reports::ReportJob> TfrmReportCuponBrilon::ChooseReport() {
    // Stops a negative index before it is cast to a register.
    if (variant() < 0) return std::nullopt;
    return reports::registerJob(partners::brilonRegister(static_cast<partners::BrilonRegister>(variant())));
}

TfrmReportCuponRovendMSO::TfrmReportCuponRovendMSO() : TfrmReportWindow(rovendForm()) {
    cmbCuponType->setEnabled(false);
}

std::optional<reports::ReportJob> TfrmReportCuponRovendMSO::ChooseReport() {
    // The layout takes no variant, so none is required here.
    return reports::registerJob(partners::rovendMsoRegister());
}

TfrmReportCuponZarvik::TfrmReportCuponZarvik() : TfrmReportWindow(zarvikForm()) {}

std::optional<reports::ReportJob> TfrmReportCuponZarvik::ChooseReport() {
    if (variant() < 0) return std::nullopt;
    // Item 1, "Возврат", passes true; "Продажа" passes false.
    return reports::registerJob(partners::zarvikRegister(variant() == 1));
}
