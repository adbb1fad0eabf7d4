#include "directories/blank_transfer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string>

#include "core/mv_dm.h"
#include "directories/stock_rules.h"
#include "platform/db/savepoint.h"
#include "platform/log/error_log.h"
#include "platform/ui/events.h"
#include "platform/ui/pending_row.h"
#include "platform/ui/services.h"
#include "schema/fixed_ids.h"

TfrmBSOOrderMoveTo::TfrmBSOOrderMoveTo() : ui::ChildWindow("frmBSOOrderMoveTo") { build(); }

void TfrmBSOOrderMoveTo::build() {
    TdmMain& dm = *dmMain;
    setWindowTitle("Передача  БСО от касира");
    auto* layout = new QVBoxLayout(this);

    DBNavigator1 = new ui::DbNavigator("DBNavigator1", this);
    DBNavigator1->bind(&dm.dsvBSOLog);
    layout->addWidget(DBNavigator1);

    dxDBGrid1 = new ui::DbGrid("dxDBGrid1", this);
    dxDBGrid1->addColumn("IDBSOLOG", "ID");
    dxDBGrid1->addColumn("IDBSOORDER", "IDBSOORDER").setVisible(false);
    dxDBGrid1->addColumn("BSONAME", "БСО");
    dxDBGrid1->addColumn("SERIA", "Серия");
    dxDBGrid1->addColumn("NUMBER", "Номер");
    dxDBGrid1->addColumn("DATEIN", "Приход");
    dxDBGrid1->addColumn("PERSONNAME", "Касир");
    dxDBGrid1->addColumn("DATEOUT", "Передача");
    dxDBGrid1->addColumn("SELLDATE", "Продажа");
    dxDBGrid1->setReadOnly(true);
    dxDBGrid1->setHeaderSorting(true);
    dxDBGrid1->bind(&dm.dsvBSOLog);
    layout->addWidget(dxDBGrid1, 1);

    // The date and the receiver are inputs of their own: they stand on no
    // custody row, so nothing typed here can reach a row by accident.
    pnlMain = new QWidget(this);
    pnlMain->setObjectName("pnlMain");
    auto* form = new QFormLayout(pnlMain);
    dxSpinEdit1 = new ui::SpinEdit("dxSpinEdit1", 0, 99999, 0, pnlMain);
    form->addRow("Количество", dxSpinEdit1);
    edtDataOut = new ui::DbDateEdit("edtDataOut", pnlMain);
    form->addRow("Дата\nпередачи", edtDataOut);
    edtPerson = new ui::DbLookupEdit("edtPerson", pnlMain);
    edtPerson->setList(&dm.dsPerson, "IDPERSON", "PERSONNAME");
    form->addRow("Касир", edtPerson);
    CheckBox1 = new ui::CheckBox("CheckBox1", "Показать все", pnlMain);
    CheckBox1->onClick = [this] { CheckBox1Click(); };
    form->addRow("", CheckBox1);
    layout->addWidget(pnlMain);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCancel = new ui::Button("btnCancel", "Отмена", this);
    btnCancel->onClick = [this] { btnCancelClick(); };
    btnRemove = new ui::Button("btnRemove", "Передать", this);
    btnRemove->onClick = [this] { btnRemoveClick(); };
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnRemove);
    layout->addLayout(buttons);
}

void TfrmBSOOrderMoveTo::FormCreate() {
    ui::BusyCursor busy;
    TdmMain& dm = *dmMain;
    // Every cashier's blanks are shown only to users who may see them all.
    CheckBox1->setEnabled(!dm.IsCashier);
    directories::openIfClosed(dm.qryPerson);
    directories::openIfClosed(dm.qryBSOLog);
    directories::openIfClosed(dm.qryBSOOrder);
    if (dm.IsCashier) directories::setCustodyListText(dm, false, false);
    directories::openIfClosed(dm.qryvBSOLog);
    dm.qryvBSOLog.last();
}

bool TfrmBSOOrderMoveTo::FormCloseQuery() {
    edtDataOut->commit();  // a date still being typed is entered too
    const std::string work = typedWork();
    return work.empty() || ui::mayCloseUnsaved(work);
}

std::string TfrmBSOOrderMoveTo::typedWork() const {
    const db::Value receiver = edtPerson->keyValue();
    const QDate date = edtDataOut->isBlank() ? QDate() : edtDataOut->date();
    const bool entered = !receiver.isNull() || date.isValid();
    const bool used = receiver == m_doneReceiver && date == m_doneDate;
    if ((!entered || used) && !dmMain->qryvBSOLog.editing()) return {};
    std::string work = "передача БСО";
    if (!receiver.isNull()) work += " кассиру " + edtPerson->currentText().toStdString();
    if (date.isValid()) work += " от " + date.toString("dd.MM.yyyy").toStdString();
    return work;
}

void TfrmBSOOrderMoveTo::FormClose() {
    TdmMain& dm = *dmMain;
    dm.qryvBSOLog.close();
    directories::setCustodyListText(dm, false, false);
}

void TfrmBSOOrderMoveTo::CheckBox1Click() {
    ui::BusyCursor busy;
    TdmMain& dm = *dmMain;
    directories::setCustodyListText(dm, CheckBox1->isChecked() && !dm.IsCashier, true);
    dm.qryvBSOLog.open();
}

void TfrmBSOOrderMoveTo::btnCancelClick() {
    if (dmMain->qryvBSOLog.editing()) dmMain->qryvBSOLog.cancel();
}

void TfrmBSOOrderMoveTo::btnRemoveClick() {
    ui::BusyCursor busy;
    try {
        if (!transfer()) return;
        dxSpinEdit1->setValue(0);
        reloadList();
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой передачи БСО ", e.what());
        directories::showWriteFailure(e, "Передача не выполнена");
        // The run was undone: the datasets read the rows as they are again.
        ui::runHandler([] {
            // A row typed in a stock window stays as typed.
            if (!dmMain->typedRows.typed(dmMain->qryBSOOrder)) directories::reopen(dmMain->qryBSOOrder);
            directories::reopen(dmMain->qryBSOLog);
            directories::reopen(dmMain->qryvBSOLog);
        });
    }
}

// False (after telling the user) when the transfer was refused.
bool TfrmBSOOrderMoveTo::transfer() {
    TdmMain& dm = *dmMain;
    if (dm.saleEnteredStops()) return false;
    const db::Value receiver = edtPerson->keyValue();
    if (receiver.isNull() || receiver.toInt64() == mvschema::fpExcluded) {
        ui::showRefusal("Не выбран кассир, которому передаются БСО.");
        return false;
    }
    if (edtDataOut->isBlank()) {
        ui::showRefusal("Не указана дата передачи.");
        return false;
    }
    const QDate day = edtDataOut->date();
    const db::DateTime date = db::DateTime::date(day.year(), day.month(), day.day());
    const std::vector<RunBlank> run = runBlanks(dxSpinEdit1->value());
    if (run.empty()) return true;

    try {
        db::Savepoint savepoint(*dm.IBTransactionSell);
        for (const RunBlank& blank : run) {
            directories::setBlankHolder(dm, blank.id, receiver.toInt64(), std::nullopt, blank.read);
            directories::closeCustody(dm, blank.id, blank.read.holder, date);
            directories::openCustodyRow(dm, blank.id, receiver.toInt64(), date);
        }
        dm.commitStep(savepoint);
    } catch (const directories::BlankTaken& taken) {
        // The step undid the run; the custody rows posted in it are gone.
        directories::reopen(dm.qryBSOLog);
        ui::showRefusal(takenText(taken, run));
        return false;
    }
    m_doneReceiver = receiver;
    m_doneDate = day;
    // The custody rows closed past the dataset are read again.
    directories::reopen(dm.qryBSOLog);
    return true;
}

// The blanks of the run: the list's current row and the rows after it,
// `count` rows in all, each blank once, with what the run reads of each.
std::vector<TfrmBSOOrderMoveTo::RunBlank> TfrmBSOOrderMoveTo::runBlanks(int count) {
    db::Query& list = dmMain->qryvBSOLog;
    if (count <= 0 || !list.active() || list.currentIndex() < 0) return {};
    list.fetchAll();
    const db::Field& custodyField = list.fieldByName("IDBSOLOG");
    const db::Field& blankField = list.fieldByName("IDBSOORDER");
    const db::Field& closedField = list.fieldByName("DATEOUT");
    const db::Field& soldField = list.fieldByName("SELLDATE");
    std::vector<RunBlank> run;
    const size_t first = static_cast<size_t>(list.currentIndex());
    for (size_t row = first; row < list.rowCount() && row < first + static_cast<size_t>(count);
         ++row) {
        const db::Value blank = list.valueAt(row, blankField);
        if (blank.isNull()) continue;
        const auto same = [&](const RunBlank& b) { return b.id == blank.toInt64(); };
        if (std::find_if(run.begin(), run.end(), same) != run.end()) continue;
        const std::optional<directories::BlankAsRead> read =
            readAsListed(list.valueAt(row, custodyField).toInt64(),
                      list.valueAt(row, closedField).isNull(),
                      list.valueAt(row, soldField).isNull());
        if (read) run.push_back({blank.toInt64(), *read});
    }
    return run;
}

// What the run reads of the blank of a listed custody row. The giver: while
// the list showed the row open, its cashier (the blank was his when the list
// was read, and a custody row never changes hands, so another desk's move
// since then is caught); for a closed row (the full list) the blank's holder
// now. Unsold as the list showed it, without a sale date, so a blank another
// desk sold since then is caught too; a sale the list cannot show (one
// without a date, or gone from the sales) was there when it was read as
// well. Nothing when the row or its blank is gone.
std::optional<directories::BlankAsRead> TfrmBSOOrderMoveTo::readAsListed(
    std::int64_t custodyRow, bool listedOpen, bool listedUnsold) {
    db::Query& read = dmMain->qryCommand;
    read.sql().clear();
    read.sql().add(
        "select l.IDPERSON as CUSTODIAN, o.IDPERSON as HOLDER, o.IDSELL, s.SELLDATE from BSOLOG l");
    read.sql().add("join BSOORDER o on o.IDBSOORDER = l.IDBSOORDER");
    read.sql().add("left join SELL s on s.IDSELL = o.IDSELL");
    read.sql().add("where l.IDBSOLOG = ", static_cast<long long>(custodyRow));
    read.open();
    std::optional<directories::BlankAsRead> asRead;
    if (!read.isEmpty()) {
        const db::Field& giver = read.fieldByName(listedOpen ? "CUSTODIAN" : "HOLDER");
        const std::int64_t holder =
            giver.isNull() ? std::int64_t{mvschema::fpStock} : giver.asInteger();
        const bool undatedSale =
            !read.fieldByName("IDSELL").isNull() && read.fieldByName("SELLDATE").isNull();
        asRead = directories::BlankAsRead{holder, listedUnsold && !undatedSale};
    }
    read.close();
    return asRead;
}

std::string TfrmBSOOrderMoveTo::takenText(const directories::BlankTaken& taken,
                                          const std::vector<RunBlank>& run) {
    TdmMain& dm = *dmMain;
    if (taken.busy()) return directories::blankUnderWayText(dm, taken.blank());
    const std::string blank = "БСО " + directories::blankName(dm, taken.blank());
    std::int64_t giver = mvschema::fpStock;
    for (const RunBlank& b : run)
        if (b.id == taken.blank()) giver = b.read.holder;
    return blank + " уже не значится у кассира " + personName(giver) +
           ": его передали или продали на другом рабочем месте. Передача не выполнена, ничего не "
           "записано; обновите список и повторите.";
}

std::string TfrmBSOOrderMoveTo::personName(std::int64_t person) {
    db::Query& read = dmMain->qryCommand;
    read.sql().clear();
    read.sql().add("select PERSONNAME from PERSON where IDPERSON = ",
                   static_cast<long long>(person));
    read.open();
    const std::string name = read.fieldByName("PERSONNAME").asString();
    read.close();
    return name;
}

void TfrmBSOOrderMoveTo::reloadList() {
    db::Query& list = dmMain->qryvBSOLog;
    list.close();
    list.open();
    list.last();
}
