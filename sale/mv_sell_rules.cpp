// The rules that follow what the cashier types: the blank number against the
// blank stock (and the refund copied from the ticket sold on that blank), the
// К-95, referenced-blank and serial-number checks, the commission rule, the
// coupon status string, the departure date and travel-voucher hints, and the
// passenger, firm, airline and fare code.
//
// Blanks are strict-accountability documents: a blank held by another
// cashier, or already used by another sale, is refused, never taken over.
// Nothing here stores the sale or its passenger: "OK" stores them as one
// step. What the checks write (the blank's mark, a blank added to the stock,
// the refund's copied coupons, route and taxes) belongs to the sale's key and
// is undone when the sale is dropped before it was ever stored.

#include <QString>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/mv_dm.h"
#include "platform/db/database.h"
#include "platform/log/error_log.h"
#include "platform/ui/navigator.h"
#include "platform/ui/number_typing.h"
#include "platform/ui/services.h"
#include "sale/blank_check.h"
#include "sale/carry_type.h"
#include "sale/commission_rule.h"
#include "sale/coupon_amounts.h"
#include "sale/money.h"
#include "sale/mv_sell.h"
#include "sale/refund_copy.h"
#include "sale/sale_window_state.h"
#include "schema/fixed_ids.h"

namespace {

using namespace mvschema;

const char* const kAttention = "Внимание!";

// A warning that refuses nothing (the date stays as entered); a blank the
// sale cannot take is refused in the refusal's box.
void warn(const std::string& text) { ui::showMessage(text, kAttention); }

int characters(const QString& text) { return static_cast<int>(text.size()); }

db::Value orNull(const std::string& text) { return text.empty() ? db::Value() : db::Value(text); }

// The first character of a text (a whole UTF-8 sequence), "" for none.
std::string firstCharacter(const std::string& text) {
    if (text.empty()) return {};
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    return text.substr(0, std::min(length, text.size()));
}

}  // namespace

// The sale's own blank: any cashier may take a blank of the warehouse; one
// used by another sale is refused.
TfrmSell::BlankUse TfrmSell::ownBlankUse() const {
    return {sale::WarehouseRule::AnyCashier, Label24, true, "Данный БСО значится у другого кассира. "};
}

sale::SaleRef TfrmSell::currentSaleRef() const {
    const db::Query& s = dmMain->qrySell;
    return {s.fieldByName("IDSELL").value(), s.fieldByName("IDPERSON").value()};
}

// A check that could not be made is written to the log and told: a blank
// nobody checked must not pass unnoticed.
void TfrmSell::reportRuleFailure(const char* logPrefix, const std::exception& e) {
    mvlog::errorLog().writeFailure(logPrefix, e.what());
    ui::showMessage(std::string("Проверка не выполнена: ") + e.what(), kAttention, ui::Buttons::Ok,
                    ui::Icon::Warning);
}

// ---------------------------------------------------------------- the blank number

void TfrmSell::edtNumber1Exit() {
    ui::BusyCursor busy;
    db::Query& sale = dmMain->qrySell;
    if (!sale.active() || sale.currentIndex() < 0 || sale.fieldByName("BSONUMBER").isNull()) return;
    const auto operation = sale.fieldByName("IDOPERATIONTYPE").asInteger();
    if (operation == otRefund) {
        try {
            copySoldTicketIntoRefund();
        } catch (const std::exception& e) {
            reportRuleFailure("сбой операции БСО ", e);
        }
        ui::showStatus("");
        return;
    }
    if (operation != otPenalty) checkSaleBlank(true);
    ui::showStatus("");
}

// The sale's own blank against the stock: refused when another cashier holds
// it or another sale used it (false: the sale may not be saved with it);
// marked with the sale when free; an unknown blank may be added.
bool TfrmSell::checkSaleBlank(bool askToAdd) {
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    const db::Value type = sale.fieldByName("IDBSO").value();
    const std::string number = sale.fieldByName("BSONUMBER").asString();
    if (number.empty() || type.isNull()) return true;  // checked once both are there
    ui::showStatus("работа с БСО");
    Label34->setVisible(characters(edtNumber->text()) < 10);
    bool accepted = true;
    try {
        db::Transaction& t = *dm.IBTransactionSell;
        // The one rule of a sale's blank: a found blank is judged by useBlank.
        std::optional<sale::StockBlank> blank = sale::findBlank(statements(), type, number);
        // A number the stock lacks may still be another sale's (a peer's
        // blank): never offered for a second sale.
        if (!blank && sale::blankNamedByAnother(statements(), sale::BlankWriter::SaleWindow,
                                                {type, number, sale.fieldByName("BSOSERIA").asString()},
                                                currentSaleRef().saleId)) {
            reportSoldBlank(number);
            Label24->setFontColor(Qt::red);
            ui::showStatus("");
            return false;
        }
        const std::string serial = sale.fieldByName("IDNUMBER").asString();
        if (!blank && !serial.empty()) {
            // The blank under its serial number: the same checks apply.
            blank = sale::findBlank(statements(), type, serial);
            if (!blank) {
                ui::showStatus("Данного БСО нет в существующей базе.");
                Label24->setFontColor(Qt::red);
            }
        } else if (!blank && askToAdd) {
            const DeclinedBlank asked{sale.fieldByName("IDSELL").value(), type, number};
            if (m_declinedBlank == asked) {
                Label24->setFontColor(Qt::red);
                ui::showStatus("");
                return true;
            }
            const bool add = ui::showMessage(sale::kUnknownBlankQuestion, kAttention,
                                             ui::Buttons::YesNo) == ui::Answer::Yes;
            Label24->setFontColor(Qt::red);
            if (!add) m_declinedBlank = asked;
            if (add && sale.editing()) {
                ui::showStatus("Ввод БСО в базу");
                mvlog::errorLog().writeLine("- добавляем БСО в базу");
                dm.beginSaleEntry();
                const db::Value stockId = sale::addBlank(t, type, number, currentSaleRef(),
                                                         sale.fieldByName("SELLDATE").value());
                forgetMarkedBlankIfOther(stockId);
                m_markedBlank = MarkedBlank{sale.fieldByName("IDSELL").value(), stockId};
                Label24->setFontColor(Qt::black);
            }
        }
        if (blank) accepted = useBlank(*blank, number, ownBlankUse());
    } catch (const std::exception& e) {
        reportRuleFailure("сбой операции БСО ", e);
        accepted = false;
    }
    ui::showStatus("");
    return accepted;
}

// The holder test and the mark (see BlankUse). Returns false on a refusal.
bool TfrmSell::useBlank(const sale::StockBlank& blank, const std::string& number,
                        const BlankUse& use, bool readAgain) {
    db::Query& sale = dmMain->qrySell;
    const sale::SaleRef ref = currentSaleRef();
    ui::Label* caption = use.caption;
    const bool refuseUsed = use.refuseUsed;
    const bool ownBlank = caption == Label24;
    switch (sale::judgeStockBlank(statements(), sale::BlankWriter::SaleWindow, blank, ref,
                                  use.warehouse)) {
        case sale::BlankVerdict::HeldByAnother:
            ui::showRefusal(use.heldText);
            if (caption) caption->setFontColor(Qt::red);
            return false;
        case sale::BlankVerdict::SoldByAnother:
            if (!refuseUsed) return true;
            reportSoldBlank(number);
            if (caption) caption->setFontColor(Qt::red);
            return false;
        case sale::BlankVerdict::ThisSale:
            if (caption) caption->setFontColor(Qt::black);
            return true;
        case sale::BlankVerdict::Free:
        case sale::BlankVerdict::NotInStock:
            break;
    }
    if (!sale.editing()) return true;
    try {
        dmMain->beginSaleEntry();
        if (!sale::markBlank(statements(), blank.id, ref, blank.sale)) {
            reportSoldBlank(number);
            if (caption) caption->setFontColor(Qt::red);
            return false;
        }
    } catch (const db::Error& e) {
        // Another desk is entering a sale on this blank, or has just used or moved it.
        if (e.category() != db::Error::Category::LockConflict) throw;
        mvlog::errorLog().writeFailure("сбой операции БСО ", e.what());
        if (readAgain) {
            // The engine refuses the mark alike when the other desk committed
            // a change of the blank while the mark waited and when its work
            // is still open: a change now visible says what it did (sold the
            // blank, moved it, issued it to this cashier), and is checked.
            const auto now = sale::readBlank(statements(), blank.id);
            if (now && !(now->holder == blank.holder && now->sale == blank.sale))
                return useBlank(*now, number, use, false);
        }
        if (sale::blankHeldByOpenWork(*dmMain->IBTransactionSell, blank.id, ref.saleId))
            ui::showRefusal("БСО " + number + " сейчас оформляется на другом рабочем месте.");
        else
            reportSoldBlank(number);
        if (caption) caption->setFontColor(Qt::red);
        return false;
    }
    if (caption) caption->setFontColor(Qt::black);
    if (ownBlank) {
        forgetMarkedBlankIfOther(blank.id);
        m_markedBlank = MarkedBlank{ref.saleId, blank.id};
    }
    return true;
}

void TfrmSell::reportSoldBlank(const std::string& number) {
    ui::showRefusal("БСО уже был продан!.");
    mvlog::errorLog().writeLine("! БСО уже был продан! " + number + " код операции " +
                                dmMain->qrySell.fieldByName("IDOPERATIONTYPE").asString());
}

// The sale took another blank: the one this window marked for it before is free again.
void TfrmSell::forgetMarkedBlankIfOther(const db::Value& stockId) {
    const db::Value saleId = dmMain->qrySell.fieldByName("IDSELL").value();
    if (m_markedBlank && m_markedBlank->saleId == saleId && !(m_markedBlank->stockId == stockId))
        sale::releaseBlank(*dmMain->IBTransactionSell, m_markedBlank->stockId, saleId);
    m_markedBlank.reset();
}

// ---------------------------------------------------------------- the refund copy

// A refund takes the ticket sold on its blank: the sale's columns (amounts
// negated), its coupons (amounts negated), its route in its order and its
// tax lines, in place of what the refund had. All of it or nothing.
void TfrmSell::copySoldTicketIntoRefund() {
    TdmMain& dm = *dmMain;
    db::Transaction& t = *dm.IBTransactionSell;
    ui::showStatus("поиск ранее проданного билета");
    const db::Value soldId = sale::findSoldTicket(t, dm.qrySell);
    if (soldId.isNull()) return;
    for (db::Query* part : {&dm.qryCupon, &dm.qryTrace, &dm.qryTaxes}) part->cancel();
    dm.beginSaleEntry();
    sale::copySoldTicket(t, soldId, dm.qrySell);
    for (db::Query* part : {&dm.qryCupon, &dm.qryTrace, &dm.qryTaxes}) {
        if (!part->active()) continue;
        part->close();
        part->open();
    }
    noteLastCouponNumber();
}

// A sale dropped before it was ever stored leaves nothing behind: its blanks
// are free again, and the coupons, route points and tax lines written for
// its key (a refund's copy) are removed.
void TfrmSell::dropUnsavedSale() {
    if (dmMain->qrySell.state() != db::DatasetState::Insert) return;
    m_markedBlank.reset();
    dropPendingEntry();
}

// The sale being entered or edited, with its parts, is dropped as a whole:
// what its entry wrote (its coupons, route, taxes and passenger, the blanks
// its checks marked, a refund's copy) is undone and its parts are read again
// as stored; a new sale never stored leaves nothing for its key.
void TfrmSell::dropPendingEntry() {
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    const bool unsaved = sale.state() == db::DatasetState::Insert;
    const db::Value saleId = sale.active() ? sale.fieldByName("IDSELL").value() : db::Value();
    for (db::Query* d : {&dm.qryCupon, &dm.qryPassenger, &dm.qryTrace, &dm.qryTaxes, &sale})
        d->cancel();
    const bool written = dm.saleEntryOpen();
    dm.dropSaleEntry();
    if (unsaved && !saleId.isNull()) sale::dropRowsOfUnsavedSale(*dm.IBTransactionSell, saleId);
    if (written) {
        for (db::Query* part : {&dm.qryPassenger, &dm.qryTrace, &dm.qryCupon, &dm.qryTaxes}) {
            if (!part->active()) continue;
            part->close();
            part->open();
        }
    }
    // What other windows posted while it was being entered is permanent now.
    dm.commitWork();
}

// ---------------------------------------------------------------- other numbers

// The К-95 blank: a К-95 blank of the stock, held by the sale's cashier.
void TfrmSell::edK95Exit() {
    ui::BusyCursor busy;
    checkK95Blank(true);
}

// False when another cashier holds the К-95 blank or another sale used or
// names it (see useBlank); one the stock lacks is told where `tellMissing`
// and left to the sale.
bool TfrmSell::checkK95Blank(bool tellMissing) {
    db::Query& sale = dmMain->qrySell;
    const std::string number = sale.fieldByName("K95NUMBER").asString();
    if (number.empty()) return true;
    try {
        Label40->setVisible(characters(edK95->text()) < 8);
        const auto blank = sale::findBlank(statements(), db::Value(btK95), number);
        if (!blank && sale::blankNamedByAnother(statements(), sale::BlankWriter::SaleWindow,
                                                {db::Value(btK95), number, ""},
                                                currentSaleRef().saleId)) {
            // A К-95 number the stock lacks that a stored sale names.
            reportSoldBlank(number);
            return false;
        }
        if (!blank) {
            if (tellMissing) ui::showRefusal("Данного МСО нет в базе.");
            return true;
        }
        return useBlank(*blank, number, {sale::WarehouseRule::NotTheCashiers, nullptr, true,
                                         "Данный МСО значится у другого кассира."});
    } catch (const std::exception& e) {
        reportRuleFailure("сбой операции МСО ", e);
        return false;
    }
}

// The blank the sale refers to, of the sale's own blank type. A continuation
// blank of a sale must be unused; a ticket an exchange or a penalty refers to
// was sold before and keeps its sale.
void TfrmSell::ledBSOFineExit() {
    ui::BusyCursor busy;
    Label25->setFontColor(Qt::black);
    db::Query& sale = dmMain->qrySell;
    const std::string number = sale.fieldByName("IDBSOFINE").asString();
    const auto operation = sale.fieldByName("IDOPERATIONTYPE").asInteger();
    if (characters(QString::fromStdString(number)) < 6 || operation == otRefund) return;
    try {
        ui::showStatus("работа с МСО");
        Label34->setVisible(characters(edtNumber->text()) < 10);
        const auto blank = sale::findBlank(statements(), sale.fieldByName("IDBSO").value(), number);
        if (!blank) {
            ui::showRefusal("Данный БСО ненайден.");
            Label25->setFontColor(Qt::red);
        } else {
            const bool continuation = operation == otSale || operation == otFree;
            useBlank(*blank, number, {sale::WarehouseRule::NotTheCashiers, Label25, continuation,
                              "Данный БСО значится у другого кассира."});
        }
    } catch (const std::exception& e) {
        reportRuleFailure("сбой операции BSOFine ", e);
    }
    ui::showStatus("");
}

// The serial number finds the sale's blank when its number is not in the stock.
void TfrmSell::dedIDCuponExit() {
    ui::BusyCursor busy;
    db::Query& sale = dmMain->qrySell;
    const auto operation = sale.fieldByName("IDOPERATIONTYPE").asInteger();
    const std::string number = sale.fieldByName("BSONUMBER").asString();
    if (number.empty() || operation == otRefund || operation == otPenalty) return;
    try {
        ui::showStatus("работа с БСО");
        Label34->setVisible(characters(edtNumber->text()) < 10);
        const db::Value type = sale.fieldByName("IDBSO").value();
        const std::string serial = sale.fieldByName("IDNUMBER").asString();
        if (!type.isNull() && !sale::findBlank(statements(), type, number) && !serial.empty()) {
            if (const auto blank = sale::findBlank(statements(), type, serial)) {
                useBlank(*blank, number, ownBlankUse());
            } else {
                ui::showRefusal("Данного БСО нет в существующей базе.");
                Label24->setFontColor(Qt::red);
            }
        }
    } catch (const std::exception& e) {
        reportRuleFailure("сбой операции БСО ", e);
    }
    ui::showStatus("");
}

void TfrmSell::dedCPUIEnter() { ui::showStatus("F - перевозка   R - возврат   V - void пустой купон"); }

void TfrmSell::dedCPUIExit() {
    QString text = dedCPUI->text();
    const std::pair<const char*, const char*> shortened[] = {
        {"RVVV", "R"}, {"RRVV", "RR"}, {"RRRV", "RRR"}};
    for (const auto& [from, to] : shortened)
        if (text == QLatin1String(from)) text = QLatin1String(to);
    if (text != dedCPUI->text()) dedCPUI->setText(text);
    ui::showStatus("");
}

// Warnings only: the date stays as entered. The departure before is that of
// the sale's coupons numbered before this one.
void TfrmSell::dxDBDateEdit2Exit() {
    const db::Query& coupon = dmMain->qryCupon;
    if (!coupon.active() || !coupon.findField("DATEDEPART")) return;
    const db::Field& departure = coupon.fieldByName("DATEDEPART");
    if (departure.isNull()) return;
    const db::DateTime flies = departure.asDateTime().dateOnly();
    const db::Field& sellDate = dmMain->qrySell.fieldByName("SELLDATE");
    if (!sellDate.isNull() && sellDate.asDateTime().dateOnly() > flies)
        warn("Дата вылета меньше даты продажи!");
    const db::Field& number = coupon.fieldByName("CUPONNUMBER");
    const auto current = number.asInteger();
    std::optional<db::DateTime> before;
    for (size_t row = 0; row < coupon.rowCount(); ++row) {
        if (static_cast<long>(row) == coupon.currentIndex()) continue;
        const db::Value date = coupon.valueAt(row, departure);
        if (date.isNull() || coupon.valueAt(row, number).toInt64() >= current) continue;
        const db::DateTime day = date.toDateTime().dateOnly();
        if (!before || day > *before) before = day;
    }
    sale::saleWindowState().PreviousDepartureDate = before;
    if (before && *before > flies) warn("Дата вылета меньше предыдущей!");
}

void TfrmSell::edtVpdSeriaExit() {
    const int length = characters(edtVpdSeria->text());
    Label79->setVisible(length < 3 || length > 4);
}

void TfrmSell::edtVpdNumberExit() { Label80->setVisible(characters(edtVpdNumber->text()) != 13); }

// ---------------------------------------------------------------- the commission

void TfrmSell::ledTARIFFTYPEChange() {
    ui::BusyCursor busy;
    Label30->setFontColor(Qt::black);
    TdmMain& dm = *dmMain;
    db::Query& coupon = dm.qryCupon;
    if (!coupon.active() || coupon.currentIndex() < 0) return;
    if (!coupon.editing()) coupon.edit();
    lookUpCommission();
    commissionFromPercent();
}

void TfrmSell::lookUpCommission() {
    TdmMain& dm = *dmMain;
    const db::Query& sale = dm.qrySell;
    db::Query& coupon = dm.qryCupon;
    if (coupon.fieldByName("PERSENT").asFloat() > 0) return;
    sale::CommissionKeys keys;
    keys.blankType = sale.fieldByName("IDBSO").value();
    keys.tariffType = sale.fieldByName("IDTARIFF").value();
    if (keys.blankType.isNull() || keys.tariffType.isNull()) return;
    keys.airline = coupon.fieldByName("AIRID").value();
    keys.carryType = sale.fieldByName("IDCARRYTYPE").value();
    keys.payKind = sale.fieldByName("IDPAYTYPE").value();
    keys.flight = coupon.fieldByName("FLIGHT").value();
    keys.sellDate = sale.fieldByName("SELLDATE").value();
    // The first two route points in their order, the route being entered included.
    const db::Query& trace = dm.qryTrace;
    if (trace.active()) {
        std::vector<std::pair<long long, db::Value>> points;
        const db::Field& key = trace.fieldByName("IDTRACE");
        const db::Field& city = trace.fieldByName("CITYFROM");
        for (size_t row = 0; row < trace.rowCount(); ++row)
            if (!trace.valueAt(row, city).isNull())
                points.emplace_back(trace.valueAt(row, key).toInt64(), trace.valueAt(row, city));
        std::sort(points.begin(), points.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        if (!points.empty()) {
            keys.city1 = points[0].second;
            keys.city2 = points.size() > 1 ? points[1].second : points[0].second;
        }
    }
    const auto rule = sale::findCommissionRule(*dm.IBTransactionSell, keys);
    if (!rule) return;
    if (rule->persent != 0) {
        coupon.fieldByName("PERSENT").setAsFloat(rule->persent);
    } else if (rule->summa != 0) {
        coupon.fieldByName("COMMISION").setAsFloat(sale::roundKopecks(rule->summa));
    }
}

// The commission as the percent of both fares, while "Расчет" is ticked and a fare is typed.
void TfrmSell::commissionFromPercent() {
    db::Query& coupon = dmMain->qryCupon;
    const QString price = dedPrice->text().trimmed();
    if (!CheckBox1->isChecked() || price.isEmpty() || price == QStringLiteral("-") ||
        !coupon.editing())
        return;
    const double fare = ui::typedNumberValue(price).value_or(0.0) +
                        ui::typedNumberValue(dedPriceP->text()).value_or(0.0);
    const db::Field& persent = coupon.fieldByName("PERSENT");
    coupon.fieldByName("COMMISION")
        .setAsFloat(sale::commissionFor(fare, persent.isNull() ? std::nullopt
                                                               : std::optional<double>(persent.asFloat())));
}

void TfrmSell::edPersentExit() {
    db::Query& coupon = dmMain->qryCupon;
    // Only over typing: a coupon nobody typed into keeps its commission, a
    // peer's own rounding too, however often the field is left.
    if (!CheckBox1->isChecked() || !ui::holdsTyping(coupon)) return;
    const double fare = coupon.fieldByName("PRICE").asFloat() + coupon.fieldByName("PRICEP").asFloat();
    const db::Field& persent = coupon.fieldByName("PERSENT");
    coupon.fieldByName("COMMISION")
        .setAsFloat(sale::commissionFor(fare, persent.isNull() ? std::nullopt
                                                               : std::optional<double>(persent.asFloat())));
}

// The percent that a typed commission makes of both fares; then the recount.
void TfrmSell::dedCommissionExit() {
    db::Query& coupon = dmMain->qryCupon;
    if (CheckBox1->isChecked() && ui::holdsTyping(coupon)) {
        const double price = coupon.fieldByName("PRICE").asFloat();
        const double fare = price + coupon.fieldByName("PRICEP").asFloat();
        if (price != 0 && fare != 0) {
            const double commission = coupon.fieldByName("COMMISION").asFloat();
            coupon.fieldByName("PERSENT").setAsFloat(sale::roundMicro(commission / fare * 100));
        }
    }
    ReCount();
}

// ---------------------------------------------------------------- passenger, firm, airline

// A passenger with a firm gets the default document type and a prompt for
// its number where they are missing. Stored by "OK" with the sale.
void TfrmSell::ledFirmExit() {
    ui::BusyCursor busy;
    db::Query& passenger = dmMain->qryPassenger;
    if (!passenger.active() || (passenger.currentIndex() < 0 && !passenger.editing())) return;
    if (!passenger.editing()) passenger.edit();
    if (passenger.fieldByName("IDDOCUMENTTYPE").isNull())
        passenger.fieldByName("IDDOCUMENTTYPE").setAsInteger(dtDefault);
    if (passenger.fieldByName("DOCUMENTNUMBER").isNull())
        passenger.fieldByName("DOCUMENTNUMBER").setAsString("Введите №");
}

// The passenger typed belongs to the sale at once; the document type is the
// default one unless the cashier chose another. Both are stored by "OK".
void TfrmSell::edtPasNameExit() {
    ui::BusyCursor busy;
    TdmMain& dm = *dmMain;
    db::Query& passenger = dm.qryPassenger;
    db::Query& sale = dm.qrySell;
    try {
        if (!passenger.active() || (passenger.currentIndex() < 0 && !passenger.editing())) return;
        if (sale.currentIndex() < 0) return;
        const db::Value id = passenger.fieldByName("IDPASSENGER").value();
        if (!(sale.fieldByName("PASSENGER").value() == id)) {
            if (!sale.editing()) sale.edit();
            sale.fieldByName("PASSENGER").setValue(id);
        }
        if (passenger.fieldByName("IDDOCUMENTTYPE").isNull()) {
            if (!passenger.editing()) passenger.edit();
            passenger.fieldByName("IDDOCUMENTTYPE").setAsInteger(dtDefault);
        }
    } catch (const std::exception& e) {
        reportRuleFailure("сбой операции Пассажир ", e);
    }
}

// Domestic (2) or interline (3) by the first coupon's airline and the
// airline that owns the sale's blank type: interline when they differ,
// except on the clearing-house, Ангара and railway blanks.
db::Value TfrmSell::carryTypeForAirline() const {
    const db::Field* airline = dmMain->qryCupon.findField("AIRID");
    return sale::carryTypeForAirline(*dmMain->IBTransactionSell, dmMain->qrySell.fieldByName("IDBSO").value(),
                                     airline ? airline->value() : db::Value());
}

// The first coupon's airline decides the carriage type of a sale being
// entered; an international (МВЛ) or interline sale keeps its own.
void TfrmSell::ledAirExit() {
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    if (!dm.qryAirCompany.active() || !sale.editing()) return;
    const auto carry = sale.fieldByName("IDCARRYTYPE").asInteger();
    if (carry >= ctINT || carry == ctMVL) return;
    const db::Field* number = dm.qryCupon.findField("CUPONNUMBER");
    if (!number || number->asInteger() != kFirstCouponNumber) return;
    const db::Value value = sale.fieldByName("IDOPERATIONTYPE").asInteger() == otVoid
                                ? db::Value(static_cast<int>(ctVVL))
                                : carryTypeForAirline();
    if (!(sale.fieldByName("IDCARRYTYPE").value() == value))
        sale.fieldByName("IDCARRYTYPE").setValue(value);
}

// The booking class is the fare code's first letter.
void TfrmSell::edTarif_CodeExit() {
    db::Query& sale = dmMain->qrySell;
    if (sale.currentIndex() < 0 && !sale.editing()) return;
    const db::Field* fareCode = dmMain->qryCupon.findField("TARIF_CODE");
    if (!fareCode) return;
    const std::string letter = firstCharacter(fareCode->asString());
    const db::Value value = orNull(letter);
    if (sale.fieldByName("BRONCLASS").value() == value) return;
    if (!sale.editing()) sale.edit();
    sale.fieldByName("BRONCLASS").setValue(value);
}
