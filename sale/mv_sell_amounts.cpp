// The coupon's amounts on the page "Оплата": the recount of its totals and
// commission, its VAT, and the small handlers of the amount edits. Nothing
// here posts: values go into the coupon being edited, the save posts it.

#include <string>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/ui/navigator.h"
#include "platform/ui/number_typing.h"
#include "platform/ui/services.h"
#include "sale/coupon_amounts.h"
#include "sale/money.h"
#include "sale/mv_sell.h"
#include "sale/ticket_recount.h"
#include "sale/trace_window.h"
#include "schema/fixed_ids.h"

namespace {

std::optional<double> amountOf(const db::Field& field) {
    if (field.isNull()) return std::nullopt;
    return field.asFloat();
}

// What an amount edit shows, as a number; a text that is no number yet (a
// lone minus, a negative amount half typed) counts as nothing.
std::optional<double> editAmount(const QString& text) { return ui::typedNumberValue(text); }

// A coupon typed into, stored or new. One only put into edit, or a new one
// holding only its defaults, has nothing to recount: a recount would store
// amounts nobody typed (a peer's commission worked out again by this
// program's rounding), or make an empty coupon look typed in.
bool couponEntered(const db::Dataset& coupon) { return ui::holdsTyping(coupon); }

}  // namespace

sale::CouponMoney TfrmSell::couponMoney() const { return sale::couponMoneyOf(dmMain->qryCupon); }

void TfrmSell::ReCount() {
    ui::BusyCursor busy;
    db::Query& coupon = dmMain->qryCupon;
    if (CheckBox1->isChecked() && couponEntered(coupon)) {
        ui::showStatus("Пересчёт сумм");
        // The commission shown before this recount is what VSEGO leaves out;
        // a sale's own fee its ITOGO held stays there.
        const std::optional<double> fee =
            sale::feeHeldByCoupon(coupon, amountOf(dmMain->qrySell.fieldByName("AGS")));
        const sale::CouponTotals t =
            sale::recountCoupon(couponMoney(), editAmount(dedCommission->text()), fee);
        coupon.fieldByName("ITOGO").setAsFloat(t.itogo);
        coupon.fieldByName("ITOGP").setAsFloat(t.itogP);
        coupon.fieldByName("VSEGO").setAsFloat(t.vsego);
        coupon.fieldByName("VSEGOSPASS").setAsFloat(t.vsegoPass);
        coupon.fieldByName("COMMISION").setAsFloat(t.commission);
    }
    ui::showStatus("");
}

void TfrmSell::ReCountNDS() {
    ui::BusyCursor busy;
    db::Query& coupon = dmMain->qryCupon;
    if (dxDBCheckEdit1->isChecked() && couponEntered(coupon)) {
        ui::showStatus("Производится расчёт НДС");
        const sale::VatRule rule = sale::vatRuleFor(dedPayType->text().toStdString());
        if (const auto vat = sale::couponVat(couponMoney(), rule))
            coupon.fieldByName("TAXNDS").setAsFloat(*vat);
    }
    ui::showStatus("");
}

void TfrmSell::recountAndVat() {
    ReCount();
    ReCountNDS();
}

void TfrmSell::dedPriceExit() { recountAndVat(); }
void TfrmSell::cedTakcaRUExit() { recountAndVat(); }
void TfrmSell::dedCKSExit() { recountAndVat(); }
void TfrmSell::dedAGSExit() { recountAndVat(); }
void TfrmSell::dedIVUExit() { recountAndVat(); }
void TfrmSell::dedBronExit() { recountAndVat(); }
void TfrmSell::dedBackPayExit() { recountAndVat(); }
void TfrmSell::edtSborVPDExit() { recountAndVat(); }
void TfrmSell::edtFineExit() { recountAndVat(); }
void TfrmSell::CheckBox1Click() { recountAndVat(); }

// A VAT typed by hand stays: only the totals are recounted.
void TfrmSell::dedTaxNDSExit() { ReCount(); }
void TfrmSell::dxDBCurrencyEdit1Exit() { ReCount(); }

void TfrmSell::dxDBCheckEdit1Click() {
    if (dxDBCheckEdit1->isChecked()) ReCountNDS();
}

// The payment-order fare changed: the commission follows both fares at once.
void TfrmSell::dedPrice1Change() {
    recountAndVat();
    const QString price = dedPrice->text();
    db::Query& coupon = dmMain->qryCupon;
    if (price == QStringLiteral("-") || price.isEmpty() || !CheckBox1->isChecked() ||
        !coupon.editing())
        return;
    double fare = editAmount(price).value_or(0.0);
    fare += editAmount(dedPriceP->text()).value_or(0.0);
    coupon.fieldByName("COMMISION")
        .setAsFloat(sale::commissionFor(fare, amountOf(coupon.fieldByName("PERSENT"))));
}

void TfrmSell::dedPrice1Exit() {
    ReCount();
    const double price = editAmount(dedPrice->text()).value_or(0.0);
    if (price > 0 && dedOperType->keyValue().toInt64() == mvschema::otRefund)
        ui::showMessage("Возвращаемая сумма вводится с минусом", "Внимание!");
}

// Writing COMMISION in a recount must not start another one.
void TfrmSell::dedCommissionChange() {}

void TfrmSell::edtNumber1Change() { Label34->hide(); }

void TfrmSell::edBronNumberChange() { Label65->setFontColor(Qt::black); }
void TfrmSell::edBronNumberExit() { Label65->setFontColor(Qt::black); }

void TfrmSell::dedCPUIKeyPress(QChar& key) {
    if (key == QLatin1Char('F') && dedOperType->keyValue().toInt64() == mvschema::otRefund)
        ui::showMessage("При возврате код R", "Внимание!");
}

// The route city starts a new route point, unless one is being entered:
// the chosen city then goes into that new point.
void TfrmSell::dxDBLookupEdit1Change() {
    db::Query& trace = dmMain->qryTrace;
    if (trace.state() == db::DatasetState::Insert) return;
    if (!trace.active()) trace.open();
    trace.append();
}

// The route editor opens here once it exists.
void TfrmSell::DBGridTraceDblClick() { frmMain->openChild<TfrmTrace>(); }
