// The page "ClipBoard": a ticket copied from the reservation system's screen
// or an itinerary receipt, read into the page's fields ("Считать "), and the
// sale made from them ("Ввести").
//
// Each field is an edit named as the field that shows its own name until a
// read fills it; the cashier sees and may correct every value. "Ввести" makes
// the sale, its coupons, tax line, passenger (and firm) and route as one
// step: all of it or nothing, committed at once. It takes each code the text gave from its
// directory; a code the directory does not know leaves the column empty and
// is told, never the key of whatever row happened to be current. The pay
// kind alone is a must: a sale without one counts in no cash figure, so
// without it no sale is made, and the cashier writes one into its field. A
// field the text did not give is stored empty, never as its name. One text
// makes one sale: "Ввести" is enabled by a read that found a ticket number
// and disabled again once it has made the sale.

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <ctime>
#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "platform/db/database.h"
#include "platform/db/savepoint.h"
#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "sale/mv_sell.h"
#include "sale/sale_window_state.h"
#include "sale/save_step.h"
#include "sale/ticket_text/ticket_sale.h"
#include "schema/fixed_ids.h"

namespace {

using sale::TicketField;

const char* const kAttention = "Внимание!";

// The blank check refused the sale's blank; it has told the cashier why.
struct BlankRefused {};

QString placeholder(TicketField field) {
    return QString::fromUtf8(sale::ticketFieldName(field).data(),
                             static_cast<int>(sale::ticketFieldName(field).size()));
}

db::Value orNull(const std::optional<std::string>& text) {
    return text ? db::Value(*text) : db::Value();
}

db::DateTime today() {
    const QDate d = QDate::currentDate();
    return db::DateTime::date(d.year(), d.month(), d.day());
}

// The first row of `list` whose `column` begins with `text` (or equals it,
// when `exact`), compared as written; nothing for none or an empty text. The
// list's current row stays where it is.
std::optional<size_t> findRow(db::Query& list, const char* column, const std::string& text,
                              bool exact) {
    if (text.empty()) return std::nullopt;
    if (!list.active()) list.open();
    list.fetchAll();
    const db::Field& shown = list.fieldByName(column);
    for (size_t row = 0; row < list.recordCount(); ++row) {
        const std::string value = list.valueAt(row, shown).toString();
        if (exact ? value == text : value.compare(0, text.size(), text) == 0) return row;
    }
    return std::nullopt;
}

// A code read from the ticket, looked up in its directory: the row, or
// nothing, noted for the cashier.
std::optional<size_t> lookUp(db::Query& list, const char* column,
                             const std::optional<std::string>& code, const std::string& what,
                             std::vector<std::string>& warnings, bool exact = false) {
    if (!code || code->empty()) return std::nullopt;
    const auto row = findRow(list, column, *code, exact);
    if (!row) warnings.push_back("Нет в справочнике: " + what + " \"" + *code + "\"");
    return row;
}

// The `key` column of a looked-up row; NULL when there is none.
db::Value keyOf(db::Query& list, const std::optional<size_t>& row, const char* key) {
    return row ? list.valueAt(*row, list.fieldByName(key)) : db::Value();
}

// The ticket's blank type: the type whose name begins with the ticket's blank
// code (an office may name its types by ticket prefix); else the fixed type
// of the airline whose ticket prefix the code is, the first of its types,
// so that the sale counts in that airline's letters and registers. Nothing,
// noted for the cashier, when neither is known.
db::Value blankTypeOf(TdmMain& dm, const std::optional<std::string>& code, std::vector<std::string>& warnings) {
    if (!code || code->empty()) return {};
    if (const auto named = findRow(dm.qryBSO, "BSONAME", *code, false)) return keyOf(dm.qryBSO, named, "IDBSO");
    if (const auto airline = findRow(dm.qryAirCompany, "AIRCOMPANY_PREFICS", *code, true)) {
        const std::string airlineId = keyOf(dm.qryAirCompany, airline, "IDAIRCOMPANY").toString();
        if (const auto fixed = findRow(dm.qryBSO, "IDAIR", airlineId, true)) return keyOf(dm.qryBSO, fixed, "IDBSO");
    }
    warnings.push_back("Нет в справочнике: тип БСО \"" + *code + "\"");
    return {};
}

// The ticket's pay kind: the row the reservation system's word for the
// payment names (its ENGNAME, exactly: "CASH"), else the first whose name
// begins with the payment text (the reader's "ВПД"). Nothing for none.
std::optional<size_t> payKindRow(db::Query& payTypes, const sale::TicketSale& plan) {
    auto row = plan.paymentWord ? findRow(payTypes, "ENGNAME", *plan.paymentWord, true) : std::nullopt;
    if (!row && plan.payTypeName) row = findRow(payTypes, "PAYTYPENAME", *plan.payTypeName, false);
    return row;
}

// Why no sale is made without a pay kind (none found, or the one found has
// no code, which every cash figure reads), and how to go on.
std::string payKindMissing(db::Query& payTypes, const std::optional<size_t>& row,
                           const std::optional<std::string>& text) {
    std::string why = "в билете не указана форма оплаты.";
    if (row)
        why = "у вида оплаты \"" + keyOf(payTypes, row, "PAYTYPENAME").toString() +
              "\" в справочнике не задан тип оплаты.";
    else if (text && !text->empty())
        why = "формы оплаты \"" + *text + "\" нет в справочнике видов оплаты.";
    return "Продажа не создана: " + why +
           "\nВпишите в поле \"paytype\" вид оплаты (начало его названия или его название в Amadeus) "
           "и нажмите \"Ввести\" снова.";
}

void setAmount(db::Query& dataset, const char* column, const std::optional<double>& amount) {
    if (amount) dataset.fieldByName(column).setAsFloat(*amount);
}

}  // namespace

// ---------------------------------------------------------------- the page

void TfrmSell::buildClipboardPage() {
    QWidget* page = TabSheet4;
    RichEdit1 = new ui::Memo("RichEdit1", page);
    btnReadClick = new ui::Button("btnReadClick", "Считать ", page);
    BitBtn1 = new ui::Button("BitBtn1", "Ввести", page);
    BitBtn1->setEnabled(false);

    auto* fields = new QGridLayout;
    constexpr int kColumns = 6;
    for (size_t i = 0; i < sale::kTicketFieldCount; ++i) {
        const auto field = static_cast<TicketField>(i);
        auto* edit = new ui::Edit(placeholder(field), page);
        edit->setText(placeholder(field));
        m_ticketEdits[i] = edit;
        fields->addWidget(edit, static_cast<int>(i) / kColumns, static_cast<int>(i) % kColumns);
    }
    DateTimePicker = new ui::DatePicker("DateTimePicker", page);
    DateTimePicker1 = new ui::DatePicker("DateTimePicker1", page);
    DateTimePicker2 = new ui::DatePicker("DateTimePicker2", page);
    DateTimePicker3 = new ui::DatePicker("DateTimePicker3", page);
    DateTimePicker4 = new ui::DatePicker("DateTimePicker4", page);
    auto* dates = new QHBoxLayout;
    for (ui::DatePicker* picker :
         {DateTimePicker, DateTimePicker1, DateTimePicker2, DateTimePicker3, DateTimePicker4}) {
        picker->setValue(today());
        dates->addWidget(picker);
    }
    cbSto1 = new ui::CheckBox("cbSto1", "", page);
    cbSto2 = new ui::CheckBox("cbSto2", "", page);
    cbSto3 = new ui::CheckBox("cbSto3", "", page);
    for (ui::CheckBox* box : {cbSto1, cbSto2, cbSto3}) dates->addWidget(box);
    dates->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnReadClick);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(RichEdit1, 1);
    left->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addLayout(dates);
    right->addStretch();
    auto* columns = new QHBoxLayout(page);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    btnReadClick->onClick = [this] { btnReadClickClick(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
}

ui::Edit* TfrmSell::ticketEdit(TicketField field) const {
    return m_ticketEdits[static_cast<size_t>(field)];
}

// Every field back to its own name; the dates and stopover marks stay.
void TfrmSell::resetTicketFields() {
    for (size_t i = 0; i < sale::kTicketFieldCount; ++i)
        m_ticketEdits[i]->setText(placeholder(static_cast<TicketField>(i)));
}

// ---------------------------------------------------------------- "Считать "

// The clipboard's text into the memo, and what it reads into the fields. A
// field the text does not give shows its name; the travel-voucher number,
// the dates and the stopover marks keep what they held.
void TfrmSell::btnReadClickClick() {
    ui::BusyCursor busy;
    RichEdit1->clear();
    const QString voucher = ticketEdit(TicketField::VPDNumber)->text();
    resetTicketFields();
    ticketEdit(TicketField::VPDNumber)->setText(voucher);
    const std::string text = ui::services().clipboard->text();
    if (!text.empty()) RichEdit1->setPlainText(QString::fromStdString(text));
    const sale::TicketText read = sale::readTicketText(RichEdit1->toPlainText().toStdString());
    showTicketText(read);
    if (read.enablesEnter()) BitBtn1->setEnabled(true);
}

void TfrmSell::showTicketText(const sale::TicketText& text) {
    for (size_t i = 0; i < sale::kTicketFieldCount; ++i) {
        const auto field = static_cast<TicketField>(i);
        if (text.has(field)) m_ticketEdits[i]->setText(QString::fromStdString(*text[field]));
    }
    if (text.DateTimePicker) DateTimePicker->setValue(*text.DateTimePicker);
    ui::DatePicker* departures[] = {DateTimePicker1, DateTimePicker2, DateTimePicker3,
                                    DateTimePicker4};
    for (int segment = 1; segment <= 4; ++segment)
        if (const auto& date = text.departurePicker(segment))
            departures[segment - 1]->setValue(*date);
    ui::CheckBox* stopovers[] = {cbSto1, cbSto2, cbSto3};
    for (int coupon = 1; coupon <= 3; ++coupon)
        if (text.stopover(coupon)) stopovers[coupon - 1]->setChecked(true);
}

// The page as the cashier left it: a field showing its own name is unread.
sale::TicketText TfrmSell::ticketPage() const {
    sale::TicketText page;
    for (size_t i = 0; i < sale::kTicketFieldCount; ++i) {
        const auto field = static_cast<TicketField>(i);
        const QString text = m_ticketEdits[i]->text();
        if (text != placeholder(field)) page[field] = text.toStdString();
    }
    page.DateTimePicker = DateTimePicker->value();
    page.DateTimePicker1 = DateTimePicker1->value();
    page.DateTimePicker2 = DateTimePicker2->value();
    page.DateTimePicker3 = DateTimePicker3->value();
    page.DateTimePicker4 = DateTimePicker4->value();
    page.cbSto1 = cbSto1->isChecked();
    page.cbSto2 = cbSto2->isChecked();
    page.cbSto3 = cbSto3->isChecked();
    return page;
}

// ---------------------------------------------------------------- "Ввести"

void TfrmSell::BitBtn1Click() {
    ui::BusyCursor busy;
    sale::TicketSale plan;
    try {
        plan = sale::planTicketSale(ticketPage());
    } catch (const sale::TicketAmountError& e) {
        ui::showMessage(std::string(e.what()) + ". Исправьте сумму и нажмите \"Ввести\" снова.",
                        kAttention, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    std::vector<std::string> warnings;
    if (!makeSaleFromTicket(plan, warnings)) return;
    // One text, one sale: the text and the fields are cleared, and "Ввести"
    // waits for the next read.
    RichEdit1->clear();
    ui::services().clipboard->setText("");
    resetTicketFields();
    BitBtn1->setEnabled(false);
    if (!warnings.empty()) {
        std::string text = "Продажа создана, но не все коды найдены:";
        for (const std::string& w : warnings) text += "\n" + w;
        ui::showMessage(text, kAttention, ui::Buttons::Ok, ui::Icon::Warning);
    }
}

// The sale as one step in the shared transaction, committed once it has
// held. False when nothing was made (the cashier has been told why).
bool TfrmSell::makeSaleFromTicket(const sale::TicketSale& plan, std::vector<std::string>& warnings) {
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    // A sale being entered by hand is neither stored nor lost behind the cashier's back.
    if (entryPending()) {
        ui::showMessage("Сначала сохраните или отмените вводимую продажу.", kAttention);
        return false;
    }
    db::Query& payTypes = dm.qryPayType;
    const std::optional<size_t> payRow = payKindRow(payTypes, plan);
    const db::Value payCode = keyOf(payTypes, payRow, "PAYCODE");
    if (payCode.isNull()) {
        ui::showMessage(payKindMissing(payTypes, payRow, plan.payTypeName), kAttention, ui::Buttons::Ok,
                        ui::Icon::Warning);
        return false;
    }
    const mvschema::SalePayKind pay = mvschema::salePayKind(
        static_cast<int>(keyOf(payTypes, payRow, "IDPAYTYPE").toInt64()), static_cast<int>(payCode.toInt64()));
    dropUnsavedSale();
    if (sale.editing()) sale.cancel();
    if (!sale.active()) loadDaySales();

    bool made = false;
    try {
        db::Savepoint step(*dm.IBTransactionSell);
        writeTicketSale(plan, pay, warnings);
        dm.commitStep(step);
        made = true;
    } catch (const BlankRefused&) {
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой ввода продажи из буфера ", e.what());
        ui::showMessage("Продажа не создана, в базу ничего не записано:\n" + std::string(e.what()),
                        kAttention, ui::Buttons::Ok, ui::Icon::Error);
    }
    if (made) return true;
    try {
        for (db::Query* d : {&dm.qryCupon, &dm.qryPassenger, &dm.qryTrace, &dm.qryTaxes,
                             &dm.qryFirm, &sale})
            d->cancel();
        m_markedBlank.reset();
        if (sale.active()) sale.refresh();
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой ввода продажи из буфера ", e.what());
    }
    return false;
}

void TfrmSell::writeTicketSale(const sale::TicketSale& plan, const mvschema::SalePayKind& pay,
                               std::vector<std::string>& warnings) {
    using namespace mvschema;
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    db::Query& coupon = dm.qryCupon;

    sale.append();
    btnOK->setEnabled(false);
    lblReadOnly->hide();
    PageControl->setEnabled(true);
    PageControl->setPageEnabled(TabSheet1, true);
    PageControl->setPageEnabled(TabSheet2, true);
    if (!coupon.active()) coupon.open();
    coupon.append();
    sale::saleWindowState().LastCouponNumber = 1;
    coupon.fieldByName("CUPONNUMBER").setAsInteger(kFirstCouponNumber);
    coupon.fieldByName("SELLID").setValue(sale.fieldByName("IDSELL").value());
    CheckBox1->setChecked(true);
    sale.fieldByName("IDPERSON").setValue(dm.CurrentPersonId);
    sale.fieldByName("IDOPERATIONTYPE").setAsInteger(otSale);
    sale.fieldByName("IDCARRYTYPE").setAsInteger(ctVVL);
    sale.fieldByName("IDPLACE").setAsInteger(kFixedPlaceId);
    edtDoverenost->setChecked(false);
    sale.fieldByName("IDTARIFF").setAsInteger(ttOther);
    if (plan.sellDate) {
        sale.fieldByName("SELLDATE").setAsDateTime(*plan.sellDate);
    } else if (const auto& last = sale::saleWindowState().LastSaleDefaults.sellDate) {
        sale.fieldByName("SELLDATE").setAsDateTime(*last);
    }

    sale.fieldByName("IDBSO").setValue(blankTypeOf(dm, plan.blankTypeName, warnings));
    sale.fieldByName("BRONNUMBER").setValue(orNull(plan.bookingNumber));
    edtNumber->setText(QString::fromStdString(plan.blankNumber.value_or("")));
    sale.fieldByName("NOTES").setValue(orNull(plan.notes));
    sale.fieldByName("PAYCODE").setAsInteger(pay.payCode);
    sale.fieldByName("IDPAYTYPE").setAsInteger(pay.idPayType);
    // Shown only: no column keeps the validator.
    edtValidator->QLineEdit::setText(QString::fromStdString(plan.validator.value_or("")));
    setAmount(sale, "PRICE", plan.amounts.price);

    // The blank is the stock's like any other sale's.
    if (!checkSaleBlank(true)) throw BlankRefused{};

    sale.post();
    sale.edit();
    coupon.post();
    coupon.edit();
    for (db::Query* row : {&sale, &coupon}) {
        setAmount(*row, "TAXRU", plan.amounts.taxRu);
        setAmount(*row, "FUEL", plan.amounts.fuel);
        setAmount(*row, "CKS", plan.amounts.cks);
        setAmount(*row, "VSEGOSPASS", plan.amounts.total);
        setAmount(*row, "ITOGO", plan.amounts.total);
    }
    setAmount(coupon, "PRICE", plan.amounts.price);
    if (plan.curs) {
        sale.fieldByName("CURS").setAsFloat(*plan.curs);
        const auto row = lookUp(dm.qryCurrency, "CODECURRENCY", plan.currencyCode, "валюта", warnings);
        sale.fieldByName("IDCURRENCY").setValue(keyOf(dm.qryCurrency, row, "IDCURRENCY"));
    }
    if (plan.tax) {
        db::Query& taxes = dm.qryTaxes;
        if (!taxes.active()) taxes.open();
        taxes.append();
        taxes.fieldByName("IDSELL").setValue(sale.fieldByName("IDSELL").value());
        taxes.fieldByName("TAXSUMMA").setAsFloat(plan.tax->amount);
        taxes.fieldByName("TAXCODE").setValue(orNull(plan.tax->code));
        taxes.post();
    }
    writeTicketPassenger(plan, warnings);
    writeTicketCoupons(plan, warnings);
    writeTicketRoute(plan, warnings);
    sale.post();
}

// The passenger, and its firm: found by the beginning of its name, or made.
void TfrmSell::writeTicketPassenger(const sale::TicketSale& plan, std::vector<std::string>&) {
    TdmMain& dm = *dmMain;
    db::Query& passenger = dm.qryPassenger;
    if (!passenger.active()) passenger.open();
    passenger.append();
    passenger.fieldByName("PASSENGERNAME").setValue(orNull(plan.passenger.name));
    passenger.fieldByName("VPDNUMBER").setValue(orNull(plan.passenger.vpdNumber));
    passenger.fieldByName("DOCUMENTNUMBER").setValue(orNull(plan.passenger.documentNumber));
    passenger.fieldByName("IDDOCUMENTTYPE").setAsInteger(mvschema::dtDefault);
    if (const auto& name = plan.passenger.firmName) {
        db::Query& firms = dm.qryFirm;
        db::Value firm = keyOf(firms, findRow(firms, "FIRMNAME", *name, false), "IDFIRM");
        if (firm.isNull()) {
            firms.append();
            firms.fieldByName("FIRMNAME").setAsString(*name);
            firms.post();
            firm = firms.fieldByName("IDFIRM").value();
        }
        passenger.fieldByName("IDFIRM").setValue(firm);
    }
    passenger.post();
    dm.qrySell.fieldByName("PASSENGER").setValue(passenger.fieldByName("IDPASSENGER").value());
}

// Coupon 1 is the one being edited; the others follow with their segments.
void TfrmSell::writeTicketCoupons(const sale::TicketSale& plan, std::vector<std::string>& warnings) {
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    db::Query& coupon = dm.qryCupon;
    for (const sale::TicketCoupon& c : plan.coupons) {
        if (c.number != mvschema::kFirstCouponNumber) {
            coupon.append();
            sale::saleWindowState().LastCouponNumber = c.number;
            coupon.fieldByName("CUPONNUMBER").setAsInteger(c.number);
            coupon.fieldByName("SELLID").setValue(sale.fieldByName("IDSELL").value());
        }
        if (c.hasSegment) {
            if (c.departure) coupon.fieldByName("DATEDEPART").setAsDateTime(c.departure->dateOnly());
            coupon.fieldByName("FLIGHT").setValue(orNull(c.flight));
            coupon.fieldByName("TARIF_CODE").setValue(orNull(c.fareCode));
            const auto airline = lookUp(dm.qryAirCompany, "AIRCOMPANYCODE", c.airlineCode,
                                        "авиакомпания", warnings);
            coupon.fieldByName("AIRID").setValue(keyOf(dm.qryAirCompany, airline, "IDAIRCOMPANY"));
            if (c.stopover) coupon.fieldByName("STO").setAsInteger(1);
        }
        coupon.post();
    }
    sale.fieldByName("CPUI").setValue(orNull(plan.cpui));
}

// A route point needs its city: one the directory does not know is left out.
void TfrmSell::writeTicketRoute(const sale::TicketSale& plan, std::vector<std::string>& warnings) {
    TdmMain& dm = *dmMain;
    db::Query& trace = dm.qryTrace;
    for (const sale::TicketRoutePoint& point : plan.route) {
        const db::Value city = keyOf(
            dm.qryCity,
            lookUp(dm.qryCity, "CITYCODE", point.cityCode, "город", warnings, point.exactMatch),
            "IDCITY");
        if (city.isNull()) continue;
        if (!trace.active()) trace.open();
        trace.append();
        trace.fieldByName("IDSELL").setValue(dm.qrySell.fieldByName("IDSELL").value());
        trace.fieldByName("CITYFROM").setValue(city);
        trace.post();
    }
}
