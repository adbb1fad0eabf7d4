// The road from the day list to a sale being entered: opening a day, the
// sale grid's view mode, the sale, coupon and tax navigators, the layouts of
// the entry pages by operation, pay kind and blank type, cancelling, the copy
// of the last sale, the firm entry, the proxy box and the filter.
//
// The layouts come as tables (sale_layouts.h); they differ between a change
// made by the cashier, a click on a sale and the opening of a day, and each
// moment takes its own.

#include <QLabel>
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <tuple>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/db/database.h"
#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "sale/blank_check.h"
#include "sale/closed_sale.h"
#include "sale/copy_window.h"
#include "sale/mv_sell.h"
#include "sale/sale_layouts.h"
#include "sale/sale_window_state.h"
#include "sale/statement_cache.h"
#include "sale/working_period.h"
#include "schema/fixed_ids.h"

namespace {

using Nav = ui::DbNavigator::Button;
using mvschema::cfClosed;

bool isInsert(Nav button) { return button == Nav::Insert; }

// The operation id a lookup shows, `none` when it shows nothing.
int keyOf(const ui::DbLookupEdit* lookup, int none) {
    const db::Value key = lookup->keyValue();
    return key.isNull() ? none : static_cast<int>(key.toInt64());
}

// The key of the first pay-type row of kind `code` (its PAYCODE); NULL when
// the directory holds none. The list's current row stays where it is.
db::Value payRowOf(db::Query& payTypes, int code) {
    if (!payTypes.active()) payTypes.open();
    payTypes.fetchAll();
    const db::Field& kind = payTypes.fieldByName("PAYCODE");
    for (size_t row = 0; row < payTypes.recordCount(); ++row) {
        const db::Value value = payTypes.valueAt(row, kind);
        if (!value.isNull() && value.toInt64() == code)
            return payTypes.valueAt(row, payTypes.fieldByName("IDPAYTYPE"));
    }
    return {};
}

}  // namespace

void TfrmSell::bindEntryHandlers() {
    dxDBGrid1->onDblClick = [this] { dxDBGrid1DblClick(); };
    dxDBGrid->onClick = [this] { dxDBGridClick(); };
    dxDBGrid->onDblClick = [this] { dxDBGridDblClick(); };
    DBNavigator->onClick = [this](ui::DbNavigator::Button b) { DBNavigatorClick(b); };
    DBNavigator1->onClick = [this](ui::DbNavigator::Button b) { DBNavigator1Click(b); };
    // A stored sale's coupons and tax lines change with the sale (partMayChange).
    for (auto [navigator, grid, part] : {std::tuple(DBNavigator1, grdCupon, &dmMain->qryCupon),
                                         std::tuple(DBNavigator2, dxDBGrid2, &dmMain->qryTaxes)}) {
        navigator->beforeAction = [this, part](Nav b) {
            return !ui::changesRows(b, *part) || partMayChange(*part);
        };
        grid->beforeRowChange = [this, part] { return !ui::holdsTyping(*part) || partMayChange(*part); };
    }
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
    // Laid out for the day's first sale.
    const int operation = keyOf(dedOperType, mvschema::otSale);
    applyOperationLayout(operation, sale::LayoutMoment::DayOpen);
    db::Query& sale = dm.qrySell;
    if (operation == mvschema::otVoid && sale.editing())
        sale.fieldByName("IDCARRYTYPE").setAsInteger(mvschema::ctVVL);
    applyPayKindLayout(keyOf(dedPayType, 0), sale::LayoutMoment::DayOpen);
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
    openFirmList(button == Nav::Edit || button == Nav::Insert);
    if (button == Nav::Next || button == Nav::Prior)
        edtDoverenost->setChecked(sale.fieldByName("DOVERENNOST").asInteger() == 1);
    if (button == Nav::Edit) {
        saleOpenForEdit();
        return;
    }
    // A sale of a closed period reached by a move stays read-only: its pages
    // would only take changes that its save refuses.
    if (!sale.editing() && sale.fieldByName("CLOSED").asInteger() == cfClosed) {
        setEntryOpen(false);
        return;
    }
    setEntryOpen(true);
    if (isInsert(button)) {
        m_markedBlank.reset();
        startNewSale();
    }
}

// The firm list: only firms in use for a sale being entered.
void TfrmSell::openFirmList(bool forEntry) {
    db::Query& firms = dmMain->qryFirm;
    if (firms.editing()) return;
    firms.sql().clear();
    firms.sql().add("Select * from Firm");
    if (forEntry) firms.sql().add("Where deleted is null");
    firms.sql().add("Order by FirmName");
    firms.open();
}

// The entry pages and "OK" for a sale that may be entered; closed, with
// "Режим просмотра", for one that may not.
void TfrmSell::setEntryOpen(bool open) {
    btnOK->setEnabled(open);
    lblReadOnly->setVisible(!open);
    PageControl->setPageEnabled(TabSheet1, open);
    PageControl->setPageEnabled(TabSheet2, open);
    if (!open) return;
    PageControl->setEnabled(true);
    dedIDCupon->show();
}

// The sale just put into edit was read again as stored (Dataset::edit), so
// a period another desk closed meanwhile counts: a sale of a closed period
// is refused, its edit cancelled; any other is open for entry, its fee
// judged before anything of the change is written.
bool TfrmSell::saleOpenForEdit() {
    db::Query& sale = dmMain->qrySell;
    if (sale.fieldByName("CLOSED").asInteger() == cfClosed) {
        sale.cancel();
        sale::showSaleClosed();
        return false;
    }
    setEntryOpen(true);
    judgeSaleAsEditBegins();
    return true;
}

// A judgement that cannot be read now is read at "OK", where a failure stops
// the save: nothing of the change is committed before it, so the rows read
// then are still those the change began from.
void TfrmSell::judgeSaleAsEditBegins() {
    try {
        judgeStoredSale(dmMain->qrySell.fieldByName("IDSELL").value());
    } catch (const std::exception& e) {
        m_saleJudgement.forget();
        mvlog::errorLog().writeFailure("сбой чтения сумм продажи ", e.what());
    }
}

// The rows as committed: the sale row as its edit read it again, and its
// coupons, read apart from the shared transaction, which may hold the
// change's posts already.
void TfrmSell::judgeStoredSale(const db::Value& saleId) {
    m_saleJudgement.judge(sale::saleSumsAsEditBegan(dmMain->qrySell), statements().committed(),
                          saleId);
}

// A change begun in a coupon or tax line of a stored sale not in edit puts
// the sale into edit as the sale navigator's edit does: what is written for
// it then belongs to the sale's entry, which "OK" checks and stores with
// the sale's totals from its coupons, and "Отмена" drops. For a sale of a
// closed period the change is refused before anything is written, and what
// was typed into the part is dropped.
bool TfrmSell::partMayChange(db::Dataset& part) {
    db::Query& sale = dmMain->qrySell;
    if (sale.editing() || sale.currentIndex() < 0) return true;
    sale.edit();
    openFirmList(true);
    if (saleOpenForEdit()) return true;
    part.cancel();
    return false;
}

// A new sale starts with its first coupon (its number and sale are its
// defaults, newCouponDefaults) and the defaults of the last sale saved; it
// is stored only by "OK".
void TfrmSell::startNewSale() {
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    btnOK->setEnabled(false);
    db::Query& coupon = dm.qryCupon;
    if (!coupon.active()) coupon.open();
    coupon.append();
    sale::saleWindowState().LastCouponNumber = 1;
    CheckBox1->setChecked(true);
    sale.fieldByName("IDPERSON").setValue(dm.CurrentPersonId);
    edtSeria->setText("");
    const sale::SaleDefaults& last = sale::saleWindowState().LastSaleDefaults;
    if (last.operation != 0) sale.fieldByName("IDOPERATIONTYPE").setAsInteger(last.operation);
    if (last.sellDate) sale.fieldByName("SELLDATE").setAsDateTime(*last.sellDate);
    sale.fieldByName("IDCARRYTYPE").setAsInteger(mvschema::ctVVL);
    if (last.place != 0) sale.fieldByName("IDPLACE").setAsInteger(last.place);
}

// A new coupon's number and sale are its defaults (newCouponDefaults).
void TfrmSell::DBNavigator1Click(ui::DbNavigator::Button button) {
    if (!isInsert(button)) return;
    sale::saleWindowState().LastCouponNumber =
        static_cast<int>(dmMain->qryCupon.fieldByName("CUPONNUMBER").asInteger());
}

// A new coupon takes the next number of its sale and belongs to it. These
// are defaults, not changes: a coupon left before anything is typed into it
// is dropped, never stored empty.
void TfrmSell::newCouponDefaults(db::Dataset& coupon) {
    const db::Field& number = coupon.fieldByName("CUPONNUMBER");
    std::int64_t last = 0;
    for (size_t row = 0; row < coupon.rowCount(); ++row) {
        if (static_cast<long>(row) == coupon.currentIndex()) continue;
        last = std::max(last, coupon.valueAt(row, number).toInt64());
    }
    coupon.fieldByName("CUPONNUMBER").setAsInteger(static_cast<int>(last) + 1);
    const db::Query& sale = dmMain->qrySell;
    if (sale.active()) coupon.fieldByName("SELLID").setValue(sale.fieldByName("IDSELL").value());
}

// A new tax line belongs to the sale before anything is typed into it: a
// default, not a change, so a line left untyped is dropped, never stored.
void TfrmSell::newTaxLineDefaults(db::Dataset& taxes) {
    const db::Query& sale = dmMain->qrySell;
    if (sale.active()) taxes.fieldByName("IDSELL").setValue(sale.fieldByName("IDSELL").value());
}

// The sale keeps the chosen pay-type row's key in PAYCODE and its pay kind
// in IDPAYTYPE, both from the same row.
void TfrmSell::dedPayTypeChange() {
    ui::BusyCursor busy;
    btnOK->setEnabled(true);
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    db::Query& payTypes = dm.qryPayType;
    if (!payTypes.active() || payTypes.isEmpty() || dedPayType->keyValue().isNull()) return;
    const db::Value kind = payTypes.fieldByName("PAYCODE").value();
    if (sale.editing()) sale.fieldByName("IDPAYTYPE").setValue(kind);
    applyPayKindLayout(static_cast<int>(kind.toInt64()), sale::LayoutMoment::Change);
}

// A void is domestic and paid in cash; the pay kind's row and code are set
// together, so the pay lookup shows the cash kind too.
void TfrmSell::dedOperTypeChange() {
    ui::BusyCursor busy;
    btnOK->setEnabled(true);
    const int operation = keyOf(dedOperType, 0);
    applyOperationLayout(operation, sale::LayoutMoment::Change);
    db::Query& sale = dmMain->qrySell;
    if (operation != mvschema::otVoid || !sale.editing()) return;
    sale.fieldByName("IDCARRYTYPE").setAsInteger(mvschema::ctVVL);
    // The cash kind's row need not stand under its code's key.
    const db::Value cashRow = payRowOf(dmMain->qryPayType, mvschema::ptCash);
    sale.fieldByName("PAYCODE").setValue(
        cashRow.isNull() ? db::Value(static_cast<int>(mvschema::ptCash)) : cashRow);
    sale.fieldByName("IDPAYTYPE").setAsInteger(mvschema::ptCash);
}

// The data-aware edits start a new passenger when typed into while the sale
// has none, so the passenger can be entered like any other field.
void TfrmSell::beginPassengerIfNone() {
    db::Query& passenger = dmMain->qryPassenger;
    if (!passenger.active() || passenger.editing() || !passenger.isEmpty()) return;
    if (dmMain->qrySell.currentIndex() < 0) return;  // no sale to belong to
    passenger.append();
}


// ---------------------------------------------------------------- layouts

// A layout names controls of this window; a name it does not know is a fault
// of the table, never a control silently left as it was.
void TfrmSell::applyLayout(const sale::Layout& layout) {
    for (const sale::ControlVisibility& c : layout.controls) {
        auto* control = findChild<QWidget*>(QString::fromStdString(c.control));
        if (!control) throw std::logic_error("the sale window has no control " + c.control);
        control->setVisible(c.visibility == sale::Visibility::Shown);
    }
    for (const sale::Caption& c : layout.captions) {
        auto* label = findChild<QLabel*>(QString::fromStdString(c.label));
        if (!label) throw std::logic_error("the sale window has no label " + c.label);
        label->setText(QString::fromStdString(c.caption));
    }
    keepFirstDateCaption();
}

// Label33 captions the first sale's date beside it; the pay kinds' rules show
// and hide it with the voucher fee, which would leave a refund's first date
// without a caption: while the date shows, so does its caption.
void TfrmSell::keepFirstDateCaption() {
    if (!dedFirstDate->isHidden()) Label33->show();
}

void TfrmSell::applyOperationLayout(int operation, sale::LayoutMoment moment) {
    applyLayout(sale::operationLayout(operation, moment));
}

// The kinds that need the passenger's document start an empty passenger:
// on a change while no name is typed, on opening a day while the sale has
// no passenger (one it has stays shown).
void TfrmSell::applyPayKindLayout(int payKind, sale::LayoutMoment moment) {
    const sale::Layout layout = sale::payKindLayout(payKind, moment);
    applyLayout(layout);
    if (!layout.startPassenger) return;
    if (moment == sale::LayoutMoment::Change && !edtPasName->text().isEmpty()) return;
    if (moment == sale::LayoutMoment::DayOpen && !dmMain->qrySell.fieldByName("PASSENGER").isNull())
        return;
    startEmptyPassenger();
}

// An empty passenger row for the sale to take: after the last one, unless a
// passenger is being entered already.
void TfrmSell::startEmptyPassenger() {
    db::Query& passenger = dmMain->qryPassenger;
    if (!passenger.active() || passenger.editing() || dmMain->qrySell.currentIndex() < 0) return;
    passenger.append();
}

// A railway blank carries a train and its departure, and the railway route.
void TfrmSell::railwayLayout(bool railway) {
    Label41->setText(railway ? "Поезд №" : "Рейс №");
    Label29->setText(railway ? "Дата отъезда" : "Дата вылета");
    dbeRZD_Trace->setVisible(railway);
    Label28->setVisible(railway);
}

// The highest coupon number of the sale, from which the next coupon counts.
void TfrmSell::noteLastCouponNumber() {
    const db::Query& coupon = dmMain->qryCupon;
    std::int64_t last = 0;
    if (coupon.active()) {
        const db::Field& number = coupon.fieldByName("CUPONNUMBER");
        for (size_t row = 0; row < coupon.rowCount(); ++row)
            last = std::max(last, coupon.valueAt(row, number).toInt64());
    }
    sale::saleWindowState().LastCouponNumber = static_cast<int>(last);
}

// ---------------------------------------------------------------- the sale grid

// A sale clicked is shown read-only, laid out for its operation and pay
// kind. A cashier cannot edit or delete a sale of a closed period.
void TfrmSell::dxDBGridClick() {
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    if (dm.IsCashier) {
        if (sale.fieldByName("CLOSED").asInteger() == cfClosed) {
            DBNavigator->setVisibleButtons({Nav::First, Nav::Prior, Nav::Next, Nav::Last,
                                            Nav::Insert, Nav::Post, Nav::Cancel, Nav::Refresh});
            if (sale.state() == db::DatasetState::Edit) sale.cancel();
        } else {
            DBNavigator->setVisibleButtons({Nav::First, Nav::Prior, Nav::Next, Nav::Last,
                                            Nav::Insert, Nav::Delete, Nav::Edit, Nav::Post,
                                            Nav::Cancel, Nav::Refresh});
        }
    }
    // A click that leaves the list on a sale being entered (its own row, or
    // another the cashier chose not to go to) leaves it open for entry.
    if (sale.editing()) return;
    if (!dedOperType->keyValue().isNull()) {
        lblReadOnly->show();
        PageControl->setPageEnabled(TabSheet1, false);
        PageControl->setPageEnabled(TabSheet2, false);
        applyOperationLayout(keyOf(dedOperType, 0), sale::LayoutMoment::View);
    }
    if (!dedPayType->keyValue().isNull())
        applyPayKindLayout(static_cast<int>(sale.fieldByName("IDPAYTYPE").asInteger()),
                           sale::LayoutMoment::View);
    railwayLayout(ledBSO->text() == QStringLiteral("РЖД"));
    noteLastCouponNumber();
}

void TfrmSell::dxDBGridDblClick() {
    grdCupon->show();
    DBNavigator->show();
    noteLastCouponNumber();
}

// ---------------------------------------------------------------- blank type, pages

void TfrmSell::ledBSOChange() {
    ui::BusyCursor busy;
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    const auto blankType = sale.fieldByName("IDBSO").asInteger();
    const bool series = blankType == mvschema::btTKP || blankType == mvschema::btU6;
    edtSeria->setVisible(series);
    lblSeria->setVisible(series);
    if (blankType == mvschema::btK95) {
        for (QWidget* w : std::initializer_list<QWidget*>{GroupBox3, GroupBox4, ledTARIFFTYPE, ledBSOFine})
            w->hide();
        dedPrice->show();
    } else {
        if (keyOf(dedOperType, 0) != mvschema::otPenalty) {
            GroupBox3->show();
            ledTARIFFTYPE->show();
        }
        for (QWidget* w : std::initializer_list<QWidget*>{GroupBox4, dedPrice, ledBSOFine}) w->show();
    }
    // The carriage type of a sale being entered follows the blank's airline;
    // an international (МВЛ) or interline sale keeps its own.
    const auto carry = sale.fieldByName("IDCARRYTYPE").asInteger();
    if (!ledAir->text().isEmpty() && dm.qryAirCompany.active() && sale.editing() &&
        (carry == 0 || carry == mvschema::ctVVL)) {
        const db::Value value = keyOf(dedOperType, 0) == mvschema::otVoid
                                    ? db::Value(static_cast<int>(mvschema::ctVVL))
                                    : carryTypeForAirline();
        if (!(sale.fieldByName("IDCARRYTYPE").value() == value))
            sale.fieldByName("IDCARRYTYPE").setValue(value);
    }
    const QString name = ledBSO->text().trimmed();
    railwayLayout(name == QStringLiteral("РЖД") || name == QStringLiteral("СПЖД"));
    // A number typed before its blank type is checked now.
    const auto operation = sale.fieldByName("IDOPERATIONTYPE").asInteger();
    if (sale.editing() && !sale.fieldByName("BSONUMBER").isNull() &&
        operation != mvschema::otRefund && operation != mvschema::otPenalty)
        checkSaleBlank(true);
}

// Turning to "Оплата" gives a sale being entered its first coupon; turning
// to "ClipBoard" shows the first coupon. The sale itself is stored by "OK".
void TfrmSell::PageControlChange() {
    TdmMain& dm = *dmMain;
    try {
        db::Query& sale = dm.qrySell;
        db::Query& coupon = dm.qryCupon;
        QWidget* page = PageControl->activePage();
        const db::Field* number = coupon.active() ? coupon.findField("CUPONNUMBER") : nullptr;
        const bool noCoupon = !number || number->isNull();
        if (page == TabSheet2 && noCoupon && sale.editing() && !dxDBDateEdit1->isBlank() &&
            !dedPerson->text().isEmpty() && !dedPayType->text().isEmpty() &&
            !dedOperType->text().isEmpty()) {
            if (!coupon.active()) coupon.open();
            sale::saleWindowState().LastCouponNumber = 1;
            if (!coupon.editing()) {
                coupon.append();  // its number and sale are its defaults
            } else {
                coupon.fieldByName("CUPONNUMBER").setAsInteger(mvschema::kFirstCouponNumber);
                coupon.fieldByName("SELLID").setValue(sale.fieldByName("IDSELL").value());
            }
        }
        if (page == TabSheet4 && !noCoupon && !coupon.editing()) coupon.first();
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой операции PageControlChange ", e.what());
        ui::showMessage(e.what(), "Внимание!", ui::Buttons::Ok, ui::Icon::Warning);
    }
}

// ---------------------------------------------------------------- buttons and boxes

// Drops what is being entered: a new sale never stored leaves nothing
// behind, a stored one being edited is as stored again, its parts too.
// Rows of other tables written for the sale (a firm added meanwhile) go with
// it: the cashier is asked first, the rows named.
void TfrmSell::btnCancelClick() {
    if (!entryMayBeDropped(EntryDrop::Cancel)) return;
    m_saleJudgement.forget();
    if (dmMain->qrySell.state() == db::DatasetState::Insert) {
        dropUnsavedSale();
    } else {
        dropPendingEntry();
    }
    btnOK->setEnabled(false);
}

// The last saved sale's cashier, pay kind, operation, date and place for the
// sale being entered; what no sale saved yet gives is left as it is.
void TfrmSell::SpeedButton1Click() {
    ui::BusyCursor busy;
    db::Query& sale = dmMain->qrySell;
    if (!sale.editing()) return;
    const sale::SaleDefaults& last = sale::saleWindowState().LastSaleDefaults;
    if (last.person != 0) sale.fieldByName("IDPERSON").setAsInteger(last.person);
    if (last.payType != 0) {
        // The pay lookup shows the same kind: the row and its code together.
        if (last.payRow != 0) sale.fieldByName("PAYCODE").setAsInteger(last.payRow);
        sale.fieldByName("IDPAYTYPE").setAsInteger(last.payType);
    }
    if (last.operation != 0) sale.fieldByName("IDOPERATIONTYPE").setAsInteger(last.operation);
    if (last.sellDate) sale.fieldByName("SELLDATE").setAsDateTime(*last.sellDate);
    sale.fieldByName("IDCARRYTYPE").setAsInteger(mvschema::ctVVL);
    if (last.place != 0) sale.fieldByName("IDPLACE").setAsInteger(last.place);
    dedFirstDate->show();
    GroupBox1->show();
    const QString payKind = dedPayType->text();
    if (payKind != QStringLiteral("Наличными") && payKind != QStringLiteral("Наличные по доверенн") &&
        edtPasName->text().isEmpty())
        startEmptyPassenger();
    const bool voucher = payKind == QStringLiteral("ВПД");
    edtSborVPD->setVisible(voucher);
    Label33->setVisible(voucher);
    keepFirstDateCaption();
    if (voucher) GroupBox8->show();
    if (payKind == QStringLiteral("Перечисление (п/п)")) {
        GroupBox1->show();
        GroupBox8->hide();
    }
}

void TfrmSell::sbnAddClick() {
    ledFirm->hide();
    edtFirm->show();
    sbnAdd->hide();
    sbnSave->show();
    db::Query& firms = dmMain->qryFirm;
    if (!firms.active()) firms.open();
    firms.append();
}

// The new firm is stored and becomes the passenger's.
void TfrmSell::sbnSaveClick() {
    sbnAdd->show();
    sbnSave->hide();
    ledFirm->show();
    edtFirm->hide();
    db::Query& firms = dmMain->qryFirm;
    {
        TdmMain::WritingForSale forSale(*dmMain);
        firms.post();
    }
    dmMain->noteWrittenForSale("фирма «" + firms.fieldByName("FIRMNAME").asString() + "»");
    const db::Value firm = firms.fieldByName("IDFIRM").value();
    beginPassengerIfNone();
    db::Query& passenger = dmMain->qryPassenger;
    if (passenger.currentIndex() >= 0 || passenger.editing()) {
        if (!passenger.editing()) passenger.edit();
        passenger.fieldByName("IDFIRM").setValue(firm);
    }
    sbnAdd->setEnabled(dmMain->NoAddFirm == 0);
}

void TfrmSell::edtDoverenostClick() {
    db::Query& sale = dmMain->qrySell;
    if (!sale.editing()) return;
    const bool proxy = edtDoverenost->isChecked();
    edtDoverenost->setText(proxy ? "Доверенность есть" : "Доверенности нету");
    sale.fieldByName("DOVERENNOST").setAsInteger(proxy ? 1 : 0);
}

void TfrmSell::cbxFilterClick() { dxDBGrid->setFilterActive(cbxFilter->isChecked()); }

// The ticket copier belongs to its own window.
void TfrmSell::sbtnCopyClick() { frmMain->openChild<TfrmCopy>(); }
