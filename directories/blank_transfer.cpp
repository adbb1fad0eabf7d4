#include "directories/blank_transfer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/mv_dm.h"
#include "directories/stock_rules.h"
#include "platform/db/savepoint.h"
#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "schema/fixed_ids.h"

namespace {

void refuse(const std::string& text) {
    ui::showMessage(text, "", ui::Buttons::Ok, ui::Icon::Warning);
}

}  // namespace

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
        ui::showMessage(mvlog::errorLog().lastLine(), "Ошибка", ui::Buttons::Ok, ui::Icon::Error);
        // The run was undone: the datasets read the rows as they are again.
        ui::runHandler([] {
            directories::reopen(dmMain->qryBSOOrder);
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
        refuse("Не выбран кассир, которому передаются БСО.");
        return false;
    }
    if (edtDataOut->isBlank()) {
        refuse("Не указана дата передачи.");
        return false;
    }
    const QDate day = edtDataOut->date();
    const db::DateTime date = db::DateTime::date(day.year(), day.month(), day.day());
    const std::vector<std::int64_t> blanks = runBlanks(dxSpinEdit1->value());
    if (blanks.empty()) return true;

    db::Savepoint savepoint(*dm.IBTransactionSell);
    for (std::int64_t blank : blanks) {
        directories::setBlankHolder(dm, blank, receiver.toInt64(), std::nullopt);
        closeOpenCustody(blank, date);
        directories::openCustodyRow(dm, blank, receiver.toInt64(), date);
    }
    dm.commitStep(savepoint);
    // The custody rows closed by their keys are read again.
    directories::reopen(dm.qryBSOLog);
    return true;
}

// The blanks of the run: the list's current row and the rows after it,
// `count` rows in all, each blank once.
std::vector<std::int64_t> TfrmBSOOrderMoveTo::runBlanks(int count) {
    db::Query& list = dmMain->qryvBSOLog;
    if (count <= 0 || !list.active() || list.currentIndex() < 0) return {};
    list.fetchAll();
    const db::Field& blankField = list.fieldByName("IDBSOORDER");
    std::vector<std::int64_t> blanks;
    const size_t first = static_cast<size_t>(list.currentIndex());
    for (size_t row = first; row < list.rowCount() && row < first + static_cast<size_t>(count);
         ++row) {
        const db::Value blank = list.valueAt(row, blankField);
        if (blank.isNull()) continue;
        if (std::find(blanks.begin(), blanks.end(), blank.toInt64()) == blanks.end())
            blanks.push_back(blank.toInt64());
    }
    return blanks;
}

// Closes every custody row of `blank` that is still open, each by its key.
void TfrmBSOOrderMoveTo::closeOpenCustody(std::int64_t blank, const db::DateTime& date) {
    TdmMain& dm = *dmMain;
    db::Query& keys = dm.qryCommand;
    keys.sql().clear();
    keys.sql().add("select IDBSOLOG from BSOLOG");
    keys.sql().add("where IDBSOORDER = ", static_cast<long long>(blank), " and DATEOUT is null");
    keys.open();
    std::vector<std::int64_t> open;
    for (; !keys.eof(); keys.next()) open.push_back(keys.fieldByName("IDBSOLOG").asInteger());
    keys.close();
    db::Query& close = dm.qryCom1;
    for (std::int64_t key : open) {
        close.sql().clear();
        close.sql().add("update BSOLOG set DATEOUT = ", date);
        close.sql().add("where IDBSOLOG = ", static_cast<long long>(key), " and DATEOUT is null");
        close.execSql();
    }
}

void TfrmBSOOrderMoveTo::reloadList() {
    db::Query& list = dmMain->qryvBSOLog;
    list.close();
    list.open();
    list.last();
}
