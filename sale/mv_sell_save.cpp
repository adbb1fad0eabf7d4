// "OK": checking and saving the sale being entered.
//
// The save is one step inside the shared transaction (a savepoint): the sale,
// its passenger, the route point and the coupon being entered, the tax line
// being entered and the sale's totals are all stored and committed, or, when
// any of it fails, the commit included, none of it is, and the window shows
// again what the cashier had typed, to be mended and saved again. Only a
// commit that held is written to the journal: a crash later in the day loses
// no sale the journal holds, other desks see it, and a save undone leaves
// neither a row for a later commit to keep nor a line in the journal. Every
// step leaves its progress line in the error log.

#include <QApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "platform/db/savepoint.h"
#include "platform/db/sql_builder.h"
#include "platform/log/error_log.h"
#include "platform/ui/events.h"
#include "platform/ui/field_link.h"
#include "platform/ui/navigator.h"
#include "platform/ui/services.h"
#include "sale/blank_check.h"
#include "sale/closed_sale.h"
#include "sale/mv_sell.h"
#include "sale/refund_sign.h"
#include "sale/sale_journal.h"
#include "sale/sale_totals.h"
#include "sale/sale_window_state.h"
#include "sale/save_in_doubt.h"
#include "sale/save_step.h"
#include "sale/statement_cache.h"
#include "sale/stored_sale.h"
#include "schema/fixed_ids.h"

namespace {

// A progress line: its text carries its own ending.
void progress(const std::string& line) { mvlog::errorLog().writeRaw(line); }

void stopMessage(const std::string& text) {
    ui::showMessage(text, "", ui::Buttons::Ok, ui::Icon::Error);
}

// The same lines with the same values bound.
bool sameStatement(const db::SqlText& a, const db::SqlText& b) {
    return a.text() == b.text() && a.boundValues() == b.boundValues();
}

bool isCurrent(const db::Dataset& d, const char* key, const db::Value& value) {
    return d.active() && d.currentIndex() >= 0 && !d.editing() && d.fieldByName(key).value() == value;
}

}  // namespace

// The rows being entered when "OK" was pressed, to show them again after an
// undo, and what the save changes of the window: the defaults of the next
// sale and "Расчет", which it ticks to recount.
struct TfrmSell::EntrySnapshot {
    sale::PendingRow sale, passenger, trace, coupon, taxes;
    sale::SaleDefaults defaults;
    bool recount = true;
};

// ---------------------------------------------------------------- the button

void TfrmSell::btnOKClick() {
    ui::BusyCursor busy;
    progress("Нажата кнопка ОК \n\r");
    commitTypedText();
    // Before the checks, which give the coupon shown its commission.
    settleUntypedCoupon();
    if (!readyToSave()) return;
    const db::Dataset& sale = *dxDBGrid->dataSource()->dataset();
    const bool routeBranch = dxDBLookupEdit1->hasFocus() || !sale.editing();
    SaveRecord save;
    save.blank = sale.fieldByName("BSONUMBER").asString();
    // A save whose commit met the lost link may be stored: the database,
    // connected again, tells.
    const SaveOutcome outcome = saveAsOneStep(routeBranch, save);
    if (outcome == SaveOutcome::InDoubt) noteSaveAtLoss(save, false);
    if (outcome != SaveOutcome::Stored) return;
    m_saleJudgement.forget();
    if (!routeBranch) writeJournal(save.journal, save.sellDateText);
    try {
        reloadSales(save.keys);
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой сохранения Sell ", e.what());
        // The commit held: the sale is stored, only not shown yet.
        if (dmMain->linkLost()) {
            save.journal.clear();
            noteSaveAtLoss(save, true);
        }
        stopMessage("Продажа сохранена, но список продаж не обновлен:\n" + std::string(e.what()));
    }
}

// The checks: each missing value of a sale being entered is reported; the
// save goes on only with all of them there, and never over a closed period.
// An empty commission counts as 0; it is written only into a coupon typed
// into: written into a coupon only shown, or into a sale with none, it
// would store an amount nobody typed, or begin an empty coupon.
bool TfrmSell::readyToSave() {
    const db::Dataset& sale = *dxDBGrid->dataSource()->dataset();
    if (sale.editing()) reportMissingEntry();
    if (dedCommission->text().isEmpty() && ui::holdsTyping(dmMain->qryCupon))
        dedCommission->setText("0");
    if (!entryComplete()) return false;
    if (saleLocked()) {
        sale::showSaleClosed();
        return false;
    }
    return refundSignsAccepted() && ownBlankAccepted();
}

// A refund's fare or tax typed positive would raise the cash the refund
// lowers: the cashier is told before anything is stored, and mends the sign,
// the amounts staying as typed. The warning on leaving the payment-order fare
// looks at the fare alone and is easily never met.
bool TfrmSell::refundSignsAccepted() {
    TdmMain& dm = *dmMain;
    if (!dm.qrySell.active() || !dm.qryCupon.active() ||
        dm.qrySell.fieldByName("IDOPERATIONTYPE").asInteger() != mvschema::otRefund)
        return true;
    const std::string amounts = sale::positiveRefundAmounts(dm.qryCupon);
    if (amounts.empty()) return true;
    ui::showRefusal("Возвращаемая сумма вводится с минусом\n" + amounts);
    return false;
}

// A sale is never stored on a blank another cashier holds or another sale
// used: the blank and the К-95 blank of a new sale, or the ones a stored sale
// is given now, are checked again (a number typed and never left was not
// checked yet, and a refusal on leaving it stops nothing). A stored sale
// leaving a blank another stored sale names keeps it.
bool TfrmSell::ownBlankAccepted() {
    const db::Query& sale = dmMain->qrySell;
    if (!sale.editing()) return true;
    const bool isNew = sale.state() == db::DatasetState::Insert;
    if (!isNew && formerBlankKeptByAnother()) return false;
    const auto operation = sale.fieldByName("IDOPERATIONTYPE").asInteger();
    if (operation == mvschema::otRefund || operation == mvschema::otPenalty) return true;
    if ((isNew || blankNamingChanged({"IDBSO", "BSONUMBER"})) && !checkSaleBlank(true)) return false;
    return !(isNew || blankNamingChanged({"K95NUMBER"})) || checkK95Blank(false);
}

// Whether the stored sale being edited was given another value in one of
// `columns`, the columns that name its blanks.
bool TfrmSell::blankNamingChanged(std::initializer_list<const char*> columns) const {
    const db::Query& sale = dmMain->qrySell;
    if (sale.state() != db::DatasetState::Edit) return false;
    return std::any_of(columns.begin(), columns.end(), [&](const char* column) {
        return !(sale.fieldByName(column).value() == sale.fieldByName(column).oldValue());
    });
}

namespace {

std::string oldText(const db::Query& sale, const char* column) {
    const db::Value value = sale.fieldByName(column).oldValue();
    return value.isNull() ? std::string() : value.toString();
}

}  // namespace

// The blanks the stored sale being edited stands on as stored and names no
// more: its own blank and its К-95 companion (a refund and a penalty stand on
// neither: they name their sale's), and a continuation or penalty's blank it
// marked.
std::vector<sale::NamedBlank> TfrmSell::formerBlanks() {
    const db::Query& sale = dmMain->qrySell;
    const auto operation = sale.fieldByName("IDOPERATIONTYPE").asInteger();
    const bool marks = operation != mvschema::otRefund && operation != mvschema::otPenalty;
    const db::Value type = sale.fieldByName("IDBSO").oldValue();
    std::vector<sale::NamedBlank> former;
    if (marks && blankNamingChanged({"IDBSO", "BSONUMBER"}) && !oldText(sale, "BSONUMBER").empty())
        former.push_back({type, oldText(sale, "BSONUMBER"), oldText(sale, "BSOSERIA")});
    if (marks && blankNamingChanged({"K95NUMBER"}) && !oldText(sale, "K95NUMBER").empty())
        former.push_back({db::Value(static_cast<int>(mvschema::btK95)), oldText(sale, "K95NUMBER"), ""});
    const std::string related = oldText(sale, "IDBSOFINE");
    if (blankNamingChanged({"IDBSO", "IDBSOFINE"}) && !related.empty() && !type.isNull()) {
        const auto blank = sale::findBlank(statements(), type, related);
        const db::Value saleId = sale.fieldByName("IDSELL").value();
        if (blank && !blank->sale.isNull() && !saleId.isNull() &&
            blank->sale.toInt64() == saleId.toInt64())
            former.push_back({type, related, ""});
    }
    return former;
}

// A blank the stored sale leaves that another stored sale names too (its
// refund, a void, an exchange, a penalty) stays the sale's: given another
// number, the blank would be left used by a sale that names it no more, or
// freed under the other. Refused, and told.
bool TfrmSell::formerBlankKeptByAnother() {
    const db::Value saleId = dmMain->qrySell.fieldByName("IDSELL").value();
    for (const sale::NamedBlank& blank : formerBlanks()) {
        if (!sale::blankNamedByAnother(statements(), sale::BlankWriter::SaleWindow, blank, saleId))
            continue;
        ui::showRefusal("Продажа не сохранена: БСО № " + blank.number +
                        " называют и другие продажи (возврат, обмен, аннулирование или штраф), "
                        "номер БСО у продажи не меняется.");
        return true;
    }
    return false;
}

// Everything the save stores, in one savepoint, and the commit that makes
// it permanent: kept whole for good, or undone with the entry shown again as
// typed. A commit the database refuses undoes the save like any other
// failure: left in the shared transaction, the sale would be kept by the next
// commit of any window, without its journal line, and "OK" again would find
// it no longer being entered. Undone (and reported) when it failed; in doubt
// when the failure was the link lost at the commit or right after it, which
// the server may have carried out with only its answer lost.
//
// The commit retains the window's datasets. It writes each page the save
// changed, one synchronous write apiece (a sale must outlive a power cut):
// the rows of the sale, its passenger, route point, coupon and blank, a leaf
// of each index a key of theirs enters, the generators, the header and the
// transaction's state. On a disk those writes, not the save's own work, are
// most of what "OK" costs.
TfrmSell::SaveOutcome TfrmSell::saveAsOneStep(bool routeBranch, SaveRecord& save) {
    const EntrySnapshot before = captureEntry();
    save.edit = dmMain->qrySell.state() != db::DatasetState::Insert;
    m_salePostFailed = false;
    bool committing = false;
    // Read before the sale's row is posted, which makes its values the old ones.
    const bool blanksRenamed =
        !routeBranch &&
        blankNamingChanged({"IDBSO", "BSONUMBER", "IDNUMBER", "IDBSOFINE", "K95NUMBER"});
    try {
        db::Savepoint step(*dmMain->IBTransactionSell);
        if (routeBranch) {
            saveRouteBranch();
        } else {
            save.sellDateText = dmMain->qrySell.fieldByName("SELLDATE").asString();
            save.journal = saveSaleBranch();
        }
        save.keys = saveCouponAndTotals(routeBranch);
        // A blank the stored sale was given another number for goes back
        // to its holder unused, as a dropped entry leaves it.
        if (blanksRenamed)
            sale::releaseBlanksNoLongerNamed(*dmMain->IBTransactionSell,
                                             dmMain->qrySell.fieldByName("IDSELL").value());
        // Whether the save is stored, should the loss meet its commit, is
        // told by a mark only this save writes, committed with it.
        if (!m_keepsSaveMarks) m_keepsSaveMarks = sale::keepsSaveMarks(statements().transaction());
        if (*m_keepsSaveMarks) save.mark = sale::writeSaveMark(statements());
        if (onSaveMoment) onSaveMoment(SaveMoment::BeforeCommit);
        // Over a link known lost the commit fails before anything is sent.
        committing = !dmMain->linkLost();
        step.commitRetaining();
        if (onSaveMoment) onSaveMoment(SaveMoment::AfterCommit);
        return SaveOutcome::Stored;
    } catch (const std::exception& e) {
        undoSave(before);
        ui::showStatus("");
        mvlog::errorLog().writeFailure("сбой сохранения Sell ", e.what());
        // A failed post of the sale row has been reported by the data module.
        if (!m_salePostFailed)
            stopMessage("Продажа не сохранена, в базу ничего не записано:\n" + std::string(e.what()));
        // A commit that met the lost link may have reached the server and
        // lost only its answer.
        return committing && dmMain->linkLost() ? SaveOutcome::InDoubt : SaveOutcome::Undone;
    }
}

// A new coupon nobody typed into holds only its defaults: "OK" drops it
// rather than store it empty, unless it is the one coupon of a new sale.
// The reports find every sale, a void too, through its coupons, so a new
// sale's one coupon is stored as it stands, as written for the sale. A
// stored sale without coupons (a peer's, whose coupons come with a later
// day's file) gains none nobody typed.
void TfrmSell::settleUntypedCoupon() {
    db::Query& coupon = dmMain->qryCupon;
    if (coupon.state() != db::DatasetState::Insert || coupon.modified()) return;
    const bool newSale = dmMain->qrySell.state() == db::DatasetState::Insert;
    if (coupon.rowCount() > 1 || !newSale) {
        coupon.cancel();
        return;
    }
    coupon.fieldByName("SELLID").setValue(dmMain->qrySell.fieldByName("IDSELL").value());
}

// What the cashier typed into the focused edit counts before anything is read.
void TfrmSell::commitTypedText() {
    TdmMain& dm = *dmMain;
    for (db::DataSource* source : {&dm.dsSell, &dm.dsCupon, &dm.dsPassenger, &dm.dsTrace,
                                   &dm.dsTaxes, &dm.dsFirm})
        ui::commitFocusedControl(source);
}

// Every missing value is named in one refusal; the booking number and the
// fare code are only marked (a void needs neither).
void TfrmSell::reportMissingEntry() {
    std::string missing;
    auto name = [&missing](const std::string& item) { missing += "\n" + item; };
    if (dedOperType->text().isEmpty()) name("Не задана операция!");
    if (dedPayType->text().isEmpty()) name("Не задана оплата");
    if (payKindWithoutCode())
        name("У вида оплаты \"" + dedPayType->text().toStdString() +
             "\" в справочнике не задан тип оплаты: продажа не попала бы ни в одну кассу.");
    if (dxDBLookupEdit2->text().isEmpty()) name("Не задана точка продажи");
    if (dxDBDateEdit1->isBlank()) name("Нет даты!");
    if (!missing.empty()) ui::showRefusal("Продажа не сохранена:" + missing);
    const db::Dataset& sale = *dxDBGrid->dataSource()->dataset();
    if (sale.fieldByName("IDOPERATIONTYPE").asInteger() == mvschema::otVoid) return;
    if (edBronNumber->text().isEmpty()) {
        Label65->setFontColor(Qt::red);
        QApplication::beep();
    }
    if (edTarif_Code->text().isEmpty()) Label30->setFontColor(Qt::red);
}

bool TfrmSell::entryComplete() const {
    return !dedOperType->text().isEmpty() && !dedPayType->text().isEmpty() &&
           !payKindWithoutCode() && !dxDBLookupEdit2->text().isEmpty() && !dxDBDateEdit1->isBlank();
}

// The pay kind chosen for a sale being entered has no code ("Тип оплаты")
// in the directory: the sale would keep none, and every cash figure reads
// the code.
bool TfrmSell::payKindWithoutCode() const {
    const db::Dataset& sale = *dxDBGrid->dataSource()->dataset();
    return sale.editing() && !dedPayType->text().isEmpty() && sale.fieldByName("IDPAYTYPE").isNull();
}

// A sale of a closed period is kept as it is. Its period as stored: another
// desk may have closed it since the list was read.
bool TfrmSell::saleLocked() {
    const db::Dataset& sale = *dxDBGrid->dataSource()->dataset();
    if (!sale.active() || sale.currentIndex() < 0 || sale.state() == db::DatasetState::Insert) return false;
    return sale::storedSaleClosed(statements(), sale.fieldByName("IDSELL").value());
}

// ---------------------------------------------------------------- the two branches

// The sale as entered: its journal line (returned, written once the save
// has held), the sale, its passenger, a new route point, the coupon's recount.
std::string TfrmSell::saveSaleBranch() {
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    ui::showStatus("Запись данных в базу");
    progress("Запись данных в базу:" + sale.fieldByName("SELLDATE").asString() +
             ", Person: " + sale.fieldByName("IDPERSON").asString() + "\n\r");
    std::string journal = sale::journalLine(sale);
    sale::saleWindowState().LastSaleDefaults = {
        sale.fieldByName("IDPERSON").asInteger(), sale.fieldByName("IDPAYTYPE").asInteger(),
        sale.fieldByName("IDOPERATIONTYPE").asInteger(),
        sale.fieldByName("SELLDATE").isNull()
            ? std::nullopt
            : std::optional<db::DateTime>(sale.fieldByName("SELLDATE").asDateTime()),
        sale.fieldByName("IDPLACE").asInteger(),
        sale.fieldByName("PAYCODE").asInteger()};
    // The sale row is written last, once, with its passenger, its route's
    // carriage type and its totals: every post of it is an update and a redraw.
    // All of it is one step, so the order shows nowhere else.
    savePassenger();
    progress("Добавление пассажира \n\r");
    // A passenger not here yet (a peer's, coming with a later day's file)
    // stays the one the sale names.
    if (dm.qryPassenger.active() && !dm.qryPassenger.isEmpty())
        sale.fieldByName("PASSENGER").setValue(dm.qryPassenger.fieldByName("IDPASSENGER").value());
    if (dm.qryTrace.state() == db::DatasetState::Insert)
        postRoutePoint("Добавление в трассу ИД билета \n\r");
    CheckBox1->setChecked(true);
    ReCount();
    ReCountNDS();
    return journal;
}

// "OK" on the route city, or on a sale that is not being entered: the route
// point, and a passenger being entered, which the reload would drop.
void TfrmSell::saveRouteBranch() {
    TdmMain& dm = *dmMain;
    if (dm.qryTrace.editing()) {
        try {
            postRoutePoint("Запись в трассу ИД билета \n\r");
        } catch (const std::exception&) {
            progress("- непонятная ошибка при вставке трассы \n");
            throw;
        }
    }
    // A passenger typed into; the empty one a pay kind starts is no passenger yet.
    if (dm.qryPassenger.editing() && dm.qryPassenger.modified()) {
        savePassenger();
        progress("Добавление пассажира \n\r");
        dm.qrySell.edit();
        dm.qrySell.fieldByName("PASSENGER")
            .setValue(dm.qryPassenger.fieldByName("IDPASSENGER").value());
    }
}

// A passenger without a firm gets the office's default firm.
void TfrmSell::savePassenger() {
    TdmMain& dm = *dmMain;
    db::Query& passenger = dm.qryPassenger;
    if (!passenger.editing()) return;
    // A stored passenger nobody typed into stays as stored, the name of its
    // firm too (a peer's may lack it).
    if (passenger.state() == db::DatasetState::Edit && !ui::holdsTyping(passenger)) {
        passenger.cancel();
        return;
    }
    if (passenger.fieldByName("IDFIRM").isNull())
        passenger.fieldByName("IDFIRM").setAsInteger(dm.DefaultFirmId);
    passenger.post();
}

// A point nobody gave a city is dropped rather than stored without one.
void TfrmSell::postRoutePoint(const char* progressLine) {
    TdmMain& dm = *dmMain;
    db::Query& trace = dm.qryTrace;
    if (trace.state() == db::DatasetState::Insert && !trace.modified()) {
        trace.cancel();
        return;
    }
    progress(progressLine);
    trace.fieldByName("IDSELL").setValue(dm.qrySell.fieldByName("IDSELL").value());
    trace.post();
}

void TfrmSell::postSale() {
    try {
        dmMain->qrySell.post();
    } catch (...) {
        m_salePostFailed = true;
        throw;
    }
}

// ---------------------------------------------------------------- coupon and totals

// A sale being entered on the route branch is written before its coupon;
// the sale branch leaves it to the end, to be written once with its totals.
TfrmSell::SavedKeys TfrmSell::saveCouponAndTotals(bool routeBranch) {
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    db::Query& coupon = dm.qryCupon;
    if (!coupon.active()) coupon.open();
    db::Value couponId = coupon.fieldByName("CUPONID").value();
    const bool stored =
        sale.state() != db::DatasetState::Insert && !sale.fieldByName("IDSELL").isNull();
    if (routeBranch && sale.state() == db::DatasetState::Insert) {
        progress("Запись билета \n\r");
        postSale();
        sale.edit();
    }
    if (coupon.state() != db::DatasetState::Edit) {
        progress("Перевод купона в режим редактирования \n\r");
        // Moving to it ends a new coupon: stored when typed into, dropped
        // when not. A coupon only shown has nothing to store again.
        if (couponId.isNull() || !coupon.locate("CUPONID", couponId))
            progress("- запись купона ненайдена \n\r");
    }
    progress("перенос данных в купоны \n\r");
    SavedKeys keys{sale.fieldByName("IDSELL").value(), sale.fieldByName("IDPERSON").value(),
                   sale.fieldByName("SELLDATE").value(), couponId};
    // Where a new sale's fee stands is judged as it stands before its coupon
    // is written: a coupon fee the edit clears is no fee of the sale's own,
    // and a fee it types takes the sale's own's place. A stored sale was
    // judged as its change began, and is settled once the change is written.
    std::optional<mvschema::FeePlace> feePlace;
    if (!stored) feePlace = sale::feePlaceBeforeSave(sale, coupon, statements());
    if (stored && !m_saleJudgement.holds(keys.saleId)) judgeStoredSale(keys.saleId);
    if (coupon.editing()) {
        coupon.post();
        keys.couponId = coupon.fieldByName("CUPONID").value();
    }
    // A tax line being entered would be dropped by the reload.
    dm.qryTaxes.checkBrowseMode();
    if (stored) {
        settleStoredSale();
    } else {
        sale::setSaleTotals(sale, statements(), *feePlace);
    }
    if (sale.editing()) postSale();
    return keys;
}

// A change that moved no amount of the sale's coupons leaves every sum of
// the sale as stored: a peer's sale whose coupons are still coming is never
// recounted from those it has.
void TfrmSell::settleStoredSale() {
    const sale::SaleJudgement::Settled settled = m_saleJudgement.settle(statements());
    if (settled.couponsWritten) dmMain->qryCupon.refresh();
    if (settled.sums) sale::putSaleSums(dmMain->qrySell, *settled.sums);
}

// ---------------------------------------------------------------- undo

TfrmSell::EntrySnapshot TfrmSell::captureEntry() const {
    const TdmMain& dm = *dmMain;
    return {sale::PendingRow::capture(dm.qrySell, "IDSELL"),
            sale::PendingRow::capture(dm.qryPassenger, "IDPASSENGER"),
            sale::PendingRow::capture(dm.qryTrace, "IDTRACE"),
            sale::PendingRow::capture(dm.qryCupon, "CUPONID"),
            sale::PendingRow::capture(dm.qryTaxes, "IDTAXES"),
            sale::saleWindowState().LastSaleDefaults,
            CheckBox1->isChecked()};
}

// The database goes back to where it was before "OK", and the datasets show
// the rows as they were being entered, ready for another "OK".
void TfrmSell::undoSave(const EntrySnapshot& before) {
    TdmMain& dm = *dmMain;
    sale::saleWindowState().LastSaleDefaults = before.defaults;
    try {
        for (db::Query* d : {&dm.qryCupon, &dm.qryPassenger,
                               &dm.qryTrace, &dm.qryTaxes, &dm.qrySell})
            d->cancel();
        // Its click recounts a coupon being edited: set while none is.
        CheckBox1->setChecked(before.recount);
        // Rows stored by the undone step are gone from the database: read
        // the list again, then put the sale back as it was being entered.
        if (dm.qrySell.active()) dm.qrySell.refresh();
        before.sale.restore(dm.qrySell);
        // Its key and passenger are the entered ones again: the parts follow them.
        for (db::Query* d : {&dm.qryPassenger, &dm.qryTrace,
                               &dm.qryCupon, &dm.qryTaxes}) {
            if (!d->active()) continue;
            d->close();
            d->open();
        }
        before.passenger.restore(dm.qryPassenger);
        before.trace.restore(dm.qryTrace);
        before.taxes.restore(dm.qryTaxes);
        before.coupon.restore(dm.qryCupon);
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой восстановления введенной продажи ", e.what());
    }
}

// ---------------------------------------------------------------- after the save

// The journal keeps every save; a line it cannot take is reported, never lost unnoticed.
void TfrmSell::writeJournal(const std::string& line, const std::string& sellDateText) {
    const std::filesystem::path file = sale::journalFile(std::filesystem::current_path(), sellDateText);
    try {
        sale::appendJournalLine(file, line);
    } catch (const std::exception& e) {
        const std::string text = "- сбой записи лог-файла по продаже " + std::string(e.what()) + " \n\r";
        ui::showStatus(text);
        progress(text);
        ui::showMessage("Строка продажи не записана в журнал " + file.string() + ":\n" + e.what(), "",
                        ui::Buttons::Ok, ui::Icon::Warning);
    }
}

void TfrmSell::daySalesStatement(db::SqlText& sql, const SavedKeys& keys) {
    sql.clear();
    sql.add("select * from Sell s");
    // The day finds the rows through its index; the cashier only sifts them:
    // "+ 0" keeps the server from reaching them through the cashier, which
    // would walk all of a cashier's years of sales.
    sql.add("inner join Person on (person.idperson = s.idperson + 0 and person.idperson <> 0)");
    sql.add("left join BSO on (bso.idbso = s.idbso)");
    sql.add("Where s.SellDate = ", keys.sellDate);
    sql.add("and s.IDPERSON + 0 = ", keys.person);
    sql.add("Order by SellDate");
}

// The sales of the saved sale's cashier and day, the saved sale and coupon
// current. The save has stored and re-read its own rows, so a list that
// already holds that cashier's day is kept as it is: only a list of another
// day, cashier or kind is read again.
void TfrmSell::reloadSales(const SavedKeys& keys) {
    TdmMain& dm = *dmMain;
    if (!dm.qryvSells.active()) dm.qryvSells.open();
    db::Query& sale = dm.qrySell;
    db::SqlText daySales;
    daySalesStatement(daySales, keys);
    if (!sale.active() || !sameStatement(sale.sql(), daySales)) {
        daySalesStatement(sale.sql(), keys);
        sale.open();
    }
    if (!dm.qryCupon.active()) dm.qryCupon.open();
    if (!dm.qryTaxes.active()) dm.qryTaxes.open();
    // Moving reopens the sale's parts: only a move to another row is made.
    if (!isCurrent(sale, "IDSELL", keys.saleId) && !sale.locate("IDSELL", keys.saleId))
        progress("- запись ненайдена " + keys.saleId.toString() + "\n\r");
    db::Query& coupon = dm.qryCupon;
    if (keys.couponId.isNull() ||
        (!isCurrent(coupon, "CUPONID", keys.couponId) && !coupon.locate("CUPONID", keys.couponId)))
        progress("- запись купона ненайдена " + keys.couponId.toString() + " \n\r");
    ui::showStatus("");
    progress("операция записи успешно завершена \n\r");
}
