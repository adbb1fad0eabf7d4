// The road from the day list to a sale being entered, and the handlers whose
// behaviour is still to come.
//
// What is here is what a cashier needs to enter a sale: opening a day,
// starting a sale with its first coupon, numbering further coupons, tying
// tax lines to the sale, the pay kind's code beside its row, and a passenger
// started by typing into an empty one. The rest (the blank checks, the
// commission lookup, the layouts by operation, pay kind and blank type, the
// entry helpers of the passenger, firm, airline and fare code, the sale
// grid's view mode, the copier) is bound to its controls now and only needs
// its body.

#include <algorithm>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "sale/mv_sell.h"
#include "sale/sale_window_state.h"
#include "sale/working_period.h"
#include "schema/fixed_ids.h"

namespace {

bool isInsert(ui::DbNavigator::Button button) {
    return button == ui::DbNavigator::Button::Insert;
}

}  // namespace

void TfrmSell::bindEntryHandlers() {
    dxDBGrid1->onDblClick = [this] { dxDBGrid1DblClick(); };
    dxDBGrid->onClick = [this] { dxDBGridClick(); };
    dxDBGrid->onDblClick = [this] { dxDBGridDblClick(); };
    DBNavigator->onClick = [this](ui::DbNavigator::Button b) { DBNavigatorClick(b); };
    DBNavigator1->onClick = [this](ui::DbNavigator::Button b) { DBNavigator1Click(b); };
    DBNavigator2->onClick = [this](ui::DbNavigator::Button b) { DBNavigator2Click(b); };
    dedPayType->onChange = [this] { dedPayTypeChange(); };
    dedOperType->onChange = [this] { dedOperTypeChange(); };
    // Typing into the passenger of a sale that has none starts one.
    for (ui::DbEdit* e : {edtPasName, edtDocSeria, edtDocNumber, edtVpdSeria, edtVpdNumber})
        e->onKeyPress = [this](QChar&) { beginPassengerIfNone(); };
    ledFirm->onChoosing = [this] { beginPassengerIfNone(); };
    ledDocType->onChoosing = [this] { beginPassengerIfNone(); };

    edtNumber->onExit = [this] { edtNumber1Exit(); };
    ledTARIFFTYPE->onChange = [this] { ledTARIFFTYPEChange(); };
    ledCurrency->onChange = [this] { ledTARIFFTYPEChange(); };
    edPersent->onExit = [this] { edPersentExit(); };
    dedCommission->onExit = [this] { dedCommissionExit(); };
    PageControl->onChange = [this] { PageControlChange(); };
    ledBSO->onChange = [this] { ledBSOChange(); };
    btnCancel->onClick = [this] { btnCancelClick(); };
    sbnAdd->onClick = [this] { sbnAddClick(); };
    sbnSave->onClick = [this] { sbnSaveClick(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    edtDoverenost->onClick = [this] { edtDoverenostClick(); };
    cbxFilter->onClick = [this] { cbxFilterClick(); };
    edK95->onExit = [this] { edK95Exit(); };
    ledBSOFine->onExit = [this] { ledBSOFineExit(); };
    dedCPUI->onExit = [this] { dedCPUIExit(); };
    dedCPUI->onEnter = [this] { dedCPUIEnter(); };
    dedIDCupon->onExit = [this] { dedIDCuponExit(); };
    dxDBDateEdit2->onExit = [this] { dxDBDateEdit2Exit(); };
    edtVpdSeria->onExit = [this] { edtVpdSeriaExit(); };
    edtVpdNumber->onExit = [this] { edtVpdNumberExit(); };
    ledFirm->onExit = [this] { ledFirmExit(); };
    edtPasName->onExit = [this] { edtPasNameExit(); };
    ledAir->onExit = [this] { ledAirExit(); };
    edTarif_Code->onExit = [this] { edTarif_CodeExit(); };
    sbtnCopy->onClick = [this] { sbtnCopyClick(); };
}

// ---------------------------------------------------------------- opening a day

void TfrmSell::dxDBGrid1DblClick() {
    ui::BusyCursor busy;
    TdmMain& dm = *dmMain;
    try {
        openEntryDirectories();
        ui::showStatus("Открывается список проданных билетов");
        loadDaySales();
        ui::showStatus("Открывается справочник пассажиров");
        db::Query& passenger = dm.qryPassenger;
        passenger.sql().clear();
        passenger.sql().add("select * from  PASSENGER");
        passenger.sql().add("where idPASSENGER=:PASSENGER");
        passenger.sql().add("order by IDPASSENGER");
        passenger.open();
        const std::pair<const char*, db::Dataset*> parts[] = {
            {"Открывается справочник маршрутов", &dm.qryTrace},
            {"Открывается база БСО", &dm.qryBSOOrder},
            {"Открывается логи БСО", &dm.qryBSOLog}};
        for (const auto& [text, dataset] : parts) {
            ui::showStatus(text);
            if (!dataset->active()) dataset->open();
        }
        CheckBox1->setChecked(true);
        DBNavigator->show();
        ui::showStatus("Ввод проданного билета");
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой операции открытие справочников ", e.what());
    }
    dxDBGrid1->hide();
    dxDBGrid->show();
    cbxFilter->show();
    PageControl->show();
}

void TfrmSell::openEntryDirectories() {
    TdmMain& dm = *dmMain;
    const std::pair<const char*, db::Dataset*> steps[] = {
        {"Открывается справочник АК", &dm.qryAirCompany},
        {"Открывается справочник типов БСО", &dm.qryBSO},
        {"Открывается справочник вид перевозки", &dm.qryCarryType},
        {"Открывается справочник городов", &dm.qryCity},
        {"Открывается справочник типов операций", &dm.qryOperationType},
        {"Открывается справочник типов документов", &dm.qryDocType},
        {"Открывается справочник фирм", &dm.qryFirm},
        {"Открывается справочник остатков", &dm.qryOstatok},
        {"Открывается справочник видов оплаты", &dm.qryPayType},
        {"Открывается справочник точек продажи", &dm.qryPlace},
        {"Открывается справочник тарифов", &dm.qryTariffType},
        {"Открывается справочник таблица БСО", &dm.tblBSO},
        {"Открывается справочник Валют", &dm.qryCurrency},
        {"Открывается таблица Такс по интерлайну", &dm.qryTaxes},
        {"Открывается таблица PKP", &dm.qryPKP},
        {"Открывается таблица Country", &dm.qryCountry},
    };
    for (const auto& [text, dataset] : steps) {
        ui::showStatus(text);
        if (!dataset->active()) dataset->open();
    }
}

// The sales of the chosen day and cashier. With no day chosen (a cashier's
// first sale of the period) the list holds that cashier's sales of the
// period, never another cashier's.
void TfrmSell::loadDaySales() {
    TdmMain& dm = *dmMain;
    db::Query& days = dm.qryvSells;
    db::Query& sale = dm.qrySell;
    sale.sql().clear();
    sale.sql().add("select * from Sell s");
    // "+ 0": the day (or the period) finds the sales, not the cashier, whose
    // years of sales the server would otherwise walk.
    sale.sql().add("inner join Person on (person.idperson = s.idperson + 0 and person.idperson <> 0)");
    sale.sql().add("left join BSO on (bso.idbso = s.idbso)");
    sale.sql().add("left join AirCompany on (idaircompany=s.idair)");
    if (days.active() && !days.isEmpty()) {
        sale.sql().add("Where s.SellDate = ", days.fieldByName("SELLDATE").value());
        sale.sql().add("and PersonName = ", days.fieldByName("PERSONNAME").value());
    } else {
        const sale::WorkingPeriod period = sale::workingPeriod(dm.DateBegin, dm.DateEnd);
        sale.sql().add("Where PersonName = ", dm.CurrentPerson);
        sale.sql().add("and s.SellDate >= ", period.begin, " and s.SellDate < ", period.endExclusive);
    }
    sale.sql().add("Order by SellDate");
    sale.open();
}

// ---------------------------------------------------------------- the sale navigator

void TfrmSell::DBNavigatorClick(ui::DbNavigator::Button button) {
    db::Query& sale = dmMain->qrySell;
    if (button == ui::DbNavigator::Button::Edit &&
        sale.fieldByName("CLOSED").asInteger() == mvschema::cfClosed) {
        sale.cancel();
        ui::showMessage("Данные закрыты от редактирования.", "Внимание!");
        return;
    }
    btnOK->setEnabled(true);
    lblReadOnly->hide();
    PageControl->setEnabled(true);
    PageControl->setPageEnabled(TabSheet1, true);
    PageControl->setPageEnabled(TabSheet2, true);
    dedIDCupon->show();
    if (isInsert(button)) startNewSale();
}

// A new sale starts with its first coupon and the defaults of the last sale
// saved; it is stored only by "OK".
void TfrmSell::startNewSale() {
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    btnOK->setEnabled(false);
    db::Query& coupon = dm.qryCupon;
    if (!coupon.active()) coupon.open();
    coupon.append();
    sale::saleWindowState().LastCouponNumber = 1;
    coupon.fieldByName("CUPONNUMBER").setAsInteger(1);
    coupon.fieldByName("SELLID").setValue(sale.fieldByName("IDSELL").value());
    CheckBox1->setChecked(true);
    if (dm.qryPerson.active() && !dm.qryPerson.isEmpty())
        sale.fieldByName("IDPERSON").setValue(dm.qryPerson.fieldByName("IDPERSON").value());
    edtSeria->setText("");
    const sale::SaleDefaults& last = sale::saleWindowState().LastSaleDefaults;
    if (last.operation != 0) sale.fieldByName("IDOPERATIONTYPE").setAsInteger(last.operation);
    if (last.sellDate) sale.fieldByName("SELLDATE").setAsDateTime(*last.sellDate);
    sale.fieldByName("IDCARRYTYPE").setAsInteger(mvschema::ctVVL);
    if (last.place != 0) sale.fieldByName("IDPLACE").setAsInteger(last.place);
}

// A new coupon takes the next number of its sale and belongs to it.
void TfrmSell::DBNavigator1Click(ui::DbNavigator::Button button) {
    if (!isInsert(button)) return;
    TdmMain& dm = *dmMain;
    db::Query& coupon = dm.qryCupon;
    const db::Field& number = coupon.fieldByName("CUPONNUMBER");
    std::int64_t last = 0;
    for (size_t row = 0; row < coupon.rowCount(); ++row) {
        if (static_cast<long>(row) == coupon.currentIndex()) continue;
        last = std::max(last, coupon.valueAt(row, number).toInt64());
    }
    const int next = static_cast<int>(last) + 1;
    sale::saleWindowState().LastCouponNumber = next;
    coupon.fieldByName("CUPONNUMBER").setAsInteger(next);
    coupon.fieldByName("SELLID").setValue(dm.qrySell.fieldByName("IDSELL").value());
}

// A new tax line belongs to the sale before anything is typed into it.
void TfrmSell::DBNavigator2Click(ui::DbNavigator::Button button) {
    if (!isInsert(button)) return;
    TdmMain& dm = *dmMain;
    dm.qryTaxes.fieldByName("IDSELL").setValue(dm.qrySell.fieldByName("IDSELL").value());
}

// The sale keeps the chosen pay-type row's key in PAYCODE and its pay kind
// in IDPAYTYPE, both from the same row.
void TfrmSell::dedPayTypeChange() {
    ui::BusyCursor busy;
    btnOK->setEnabled(true);
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    db::Query& payTypes = dm.qryPayType;
    if (!sale.editing() || !payTypes.active() || payTypes.isEmpty()) return;
    sale.fieldByName("IDPAYTYPE").setValue(payTypes.fieldByName("PAYCODE").value());
}

void TfrmSell::dedOperTypeChange() { btnOK->setEnabled(true); }

// The data-aware edits start a new passenger when typed into while the sale
// has none, so the passenger can be entered like any other field.
void TfrmSell::beginPassengerIfNone() {
    db::Query& passenger = dmMain->qryPassenger;
    if (!passenger.active() || passenger.editing() || !passenger.isEmpty()) return;
    if (dmMain->qrySell.currentIndex() < 0) return;  // no sale to belong to
    passenger.append();
}

// ---------------------------------------------------------------- still to come

void TfrmSell::edtNumber1Exit() {}
void TfrmSell::ledTARIFFTYPEChange() {}
void TfrmSell::edPersentExit() {}
void TfrmSell::dedCommissionExit() {}
void TfrmSell::PageControlChange() {}
void TfrmSell::ledBSOChange() {}
void TfrmSell::btnCancelClick() {}
void TfrmSell::sbnAddClick() {}
void TfrmSell::sbnSaveClick() {}
void TfrmSell::SpeedButton1Click() {}
void TfrmSell::edtDoverenostClick() {}
void TfrmSell::cbxFilterClick() {}
void TfrmSell::dxDBGridDblClick() {}
void TfrmSell::dxDBGridClick() {}
void TfrmSell::edK95Exit() {}
void TfrmSell::ledBSOFineExit() {}
void TfrmSell::dedCPUIExit() {}
void TfrmSell::dedCPUIEnter() {}
void TfrmSell::dedIDCuponExit() {}
void TfrmSell::dxDBDateEdit2Exit() {}
void TfrmSell::edtVpdSeriaExit() {}
void TfrmSell::edtVpdNumberExit() {}
void TfrmSell::ledFirmExit() {}
void TfrmSell::edtPasNameExit() {}
void TfrmSell::ledAirExit() {}
void TfrmSell::edTarif_CodeExit() {}
void TfrmSell::sbtnCopyClick() {}
