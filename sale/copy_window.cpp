#include "sale/copy_window.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/mv_dm.h"
#include "platform/db/database.h"
#include "platform/db/savepoint.h"
#include "platform/log/error_log.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"
#include "sale/blank_check.h"
#include "sale/blank_stock.h"
#include "sale/sale_journal.h"
#include "sale/statement_cache.h"
#include "sale/stored_sale.h"

namespace {

using mvschema::valueIn;
using Row = sale::StoredRow;

// Columns a copy never takes from its source.
const std::set<std::string> kSaleKept = {"IDSELL",    "PASSENGER", "FIRM",        "BSONUMBER",
                                         "IDNUMBER",  "K95NUMBER", "CLOSED",      "REP_ID",
                                         "DATE_CHANGE", "DATE_REP", "COMMISION_NAL"};
const std::set<std::string> kCouponKept = {"CUPONID", "SELLID",      "K95NUMBER", "COMMISIONP",
                                           "CLOSED",  "DATE_CHANGE", "DATE_REP",  "REP_ID"};

// The source's columns into the row `dataset` is entering, by name: a column
// the dataset has no writable field for, or one kept, is left alone.
void copyColumns(const Row& source, db::Dataset& dataset, const std::set<std::string>& kept) {
    for (const auto& [column, value] : source) {
        if (kept.count(column)) continue;
        db::Field* field = dataset.findField(column);
        if (field && !field->isLookup() && !field->readOnly()) field->setValue(value);
    }
}

// A blank the stock check refuses: the copying stops with this text.
class BlankRefused : public ui::Refusal {
public:
    using ui::Refusal::Refusal;
};

// A journal line that could not be written: the copy stands, the copying stops.
class JournalFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything a copy repeats, read once before the first copy.
struct Source : sale::StoredSale {
    std::string number;  // BSONUMBER
};

Source readSource(TdmMain& dm, const db::Value& id) {
    Source s{sale::moneyInKopecks(sale::readStoredSale(*dm.IBTransactionSell, id)), {}};
    s.number = valueIn(s.sale, "BSONUMBER").toString();
    return s;
}

// The sale row of copy `ordinal`, posted; its blank checked and marked.
void copySale(TdmMain& dm, const Source& source, int ordinal) {
    db::Query& sale = dm.qrySell;
    const std::string number = sale::blankNumberPlus(source.number, ordinal);
    sale.append();
    copyColumns(source.sale, sale, kSaleKept);
    sale.fieldByName("BSONUMBER").setAsString(number);
    sale.post();

    ui::showStatus("работа с БСО");
    // The one rule of a sale's blank: a number a stored sale names is
    // refused before the stock is asked to take it.
    sale::StatementCache statements(*dm.IBTransactionSell);
    const sale::BlankTaking taking = sale::takeBlank(
        statements, sale::BlankWriter::Copier,
        {sale.fieldByName("IDBSO").value(), number, sale.fieldByName("BSOSERIA").asString()},
        {sale.fieldByName("IDSELL").value(), sale.fieldByName("IDPERSON").value()},
        sale.fieldByName("SELLDATE").value(), [] {
            const bool add = ui::showMessage(sale::kUnknownBlankQuestion, "Внимание!",
                                             ui::Buttons::YesNo) == ui::Answer::Yes;
            if (add) {
                ui::showStatus("Ввод БСО в базу");
                mvlog::errorLog().writeLine("- добавляем БСО в базу");
            }
            return add;
        });
    ui::showStatus("");
    if (taking.taken) return;
    if (taking.verdict == sale::BlankVerdict::SoldByAnother)
        mvlog::errorLog().writeLine("! БСО уже был продан! " + number);
    throw BlankRefused(sale::blankRefusalText(taking.verdict) + "\nБСО № " + number);
}

void copyParts(TdmMain& dm, const Source& source) {
    const db::Value saleId = dm.qrySell.fieldByName("IDSELL").value();
    db::Query& coupons = dm.qryCupon;
    if (!coupons.active()) coupons.open();
    for (const Row& c : source.coupons) {
        coupons.append();
        copyColumns(c, coupons, kCouponKept);
        coupons.fieldByName("SELLID").setValue(saleId);
        coupons.post();
    }
    db::Query& route = dm.qryTrace;
    if (!route.active()) route.open();
    for (const Row& point : source.route) {
        route.append();
        route.fieldByName("IDSELL").setValue(saleId);
        route.fieldByName("CITYFROM").setValue(valueIn(point, "CITYFROM"));
        route.post();  // its rule may set the sale's carriage type
    }
    db::Query& taxes = dm.qryTaxes;
    if (!taxes.active()) taxes.open();
    for (const Row& tax : source.taxes) {
        taxes.append();
        taxes.fieldByName("IDSELL").setValue(saleId);
        taxes.fieldByName("TAXCODE").setValue(valueIn(tax, "TAXCODE"));
        taxes.fieldByName("TAXSUMMA").setValue(valueIn(tax, "TAXSUMMA"));
        taxes.post();
    }
    // The copy keeps the source's amounts as stored, in kopecks
    // (sale::moneyInKopecks): a sale's own totals need not be its coupons'
    // sums (an imported sale holds its service fee on the sale row alone).
    // Only the route may have changed the carriage type.
    if (dm.qrySell.editing()) dm.qrySell.post();
}

// Back to the database and the lists as they were before the failed copy.
void undoCopy(TdmMain& dm) {
    try {
        for (db::Query* d : {&dm.qryCupon, &dm.qryTrace, &dm.qryTaxes, &dm.qrySell}) d->cancel();
        if (dm.qrySell.active()) dm.qrySell.refresh();
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой отмены копии билета ", e.what());
    }
}

// One copy, whole or not at all; then its journal line.
void makeCopy(TdmMain& dm, const Source& source, int ordinal) {
    std::string line;
    std::string dateText;
    try {
        db::Savepoint step(*dm.IBTransactionSell);
        copySale(dm, source, ordinal);
        copyParts(dm, source);
        line = sale::journalLine(dm.qrySell);
        dateText = dm.qrySell.fieldByName("SELLDATE").asString();
        // Permanent before the journal names it, as a sale is; a commit
        // refused undoes the copy.
        dm.commitStep(step);
    } catch (...) {
        undoCopy(dm);
        throw;
    }
    const std::filesystem::path file = sale::journalFile(std::filesystem::current_path(), dateText);
    try {
        sale::appendJournalLine(file, line);
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой записи лог-файла по продаже ", e.what());
        throw JournalFailed("Строка копии не записана в журнал " + file.string() + ":\n" + e.what());
    }
}

// The stock windows show the copies' blanks. A row another window holds
// typed (a receipt not yet OK'd) is left as typed: a refresh would post it.
void refreshStock(TdmMain& dm) {
    for (db::Query* d : {&dm.qryBSOOrder, &dm.qryBSOLog}) {
        try {
            if (d->active() && !d->editing()) d->refresh();
        } catch (const std::exception& e) {
            mvlog::errorLog().writeFailure("сбой обновления списка БСО ", e.what());
        }
    }
}

}  // namespace

TfrmCopy::TfrmCopy()
    : ui::ChildWindow("frmCopy"),
      Label1(new ui::Label("Label1", "Число копий билетов", this)),
      edtCopyNumber(new ui::SpinEdit("edtCopyNumber", 1, 300, 1, this)),
      BitBtn1(new ui::Button("BitBtn1", "OK", this)),
      BitBtn2(new ui::Button("BitBtn2", "Отмена", this)) {
    setWindowTitle("Копирование билетов");
    BitBtn1->setDefault(true);
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    BitBtn2->onClick = [this] { closeWindow(); };
    auto* number = new QHBoxLayout;
    number->addWidget(Label1);
    number->addWidget(edtCopyNumber);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(number);
    column->addLayout(buttons);
}

void TfrmCopy::FormCreate() {
    QMdiSubWindow* frame = subWindow();
    if (!frame) return;
    frame->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    frame->adjustSize();
    if (QMdiArea* area = frame->mdiArea()) {
        const QSize free = area->viewport()->size() - frame->size();
        frame->move(std::max(0, free.width() / 2), std::max(0, free.height() / 2));
    }
}

int TfrmCopy::BitBtn1Click() {
    ui::BusyCursor busy;
    TdmMain& dm = *dmMain;
    db::Query& sale = dm.qrySell;
    if (!sale.active() || sale.currentIndex() < 0 || sale.fieldByName("IDSELL").isNull()) {
        ui::showRefusal("Нет продажи, которую копировать.");
        return 0;
    }
    // The copies' rows would end what is being entered: posted with the
    // first copy, or dropped.
    if (dm.saleBeingEntered() || sale.editing()) {
        ui::showRefusal("Продажа не сохранена: сохраните ее, затем копируйте.");
        return 0;
    }
    int made = 0;
    try {
        const Source source = readSource(dm, sale.fieldByName("IDSELL").value());
        // Copies without a pay kind would count in no cash figure, each of them.
        const db::Value payKind = valueIn(source.sale, "IDPAYTYPE");
        if (payKind.isNull() || payKind.toInt64() == 0) {
            ui::showRefusal("У продажи не задана оплата: задайте ее и сохраните продажу, затем копируйте.");
            return 0;
        }
        // The copies are numbered on from the source's blank: a number that
        // does not count makes none.
        try {
            sale::blankNumberPlus(source.number, 0);
        } catch (const std::invalid_argument& e) {
            throw BlankRefused(e.what());
        }
        for (int ordinal = 1; ordinal <= edtCopyNumber->value(); ++ordinal) {
            try {
                makeCopy(dm, source, ordinal);
            } catch (const JournalFailed&) {
                ++made;  // the copy stands; only its line is missing
                throw;
            }
            ++made;
        }
    } catch (const std::exception& e) {
        const bool refused = dynamic_cast<const BlankRefused*>(&e) != nullptr;
        if (!refused && !dynamic_cast<const JournalFailed*>(&e))
            mvlog::errorLog().writeFailure("сбой копирования билета ", e.what());
        refreshStock(dm);
        const std::string stopped =
            "\nКопирование остановлено, сделано копий: " + std::to_string(made) + ".";
        // A blank refused, or a copy the database refused (another desk's
        // work on its rows), is a refusal; any other fault shows the error box.
        if (const std::string words = ui::refusalWords(e); !words.empty()) {
            ui::showRefusal(words + stopped);
        } else {
            ui::showMessage(std::string(e.what()) + stopped, "", ui::Buttons::Ok, ui::Icon::Error);
        }
        return made;
    }
    refreshStock(dm);
    closeWindow();
    return made;
}
