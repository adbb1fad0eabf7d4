#include "directories/blank_issue.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/mv_dm.h"
#include "directories/stock_rules.h"
#include "platform/db/savepoint.h"
#include "platform/log/error_log.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"
#include "schema/blank_number.h"
#include "schema/fixed_ids.h"

namespace {

// A blank that may be issued: in the warehouse (no holder, or the stock's
// own person), not used by a sale, not in a closed period.
const char* const kFreeBlank =
    "(IDPERSON is null or IDPERSON = 10) and IDSELL is null and (CLOSED is null or CLOSED <> 1)";
static_assert(mvschema::fpStock == 10 && mvschema::cfClosed == 1, "kFreeBlank names these ids");

constexpr const char* kCaption = "Передача  БСО со склада касиру";

// How the user ends the row typed here, for the box refusing the other
// windows: "Передать" hands over only a blank in stock, and refuses a "+" row.
std::string finishText() {
    if (dmMain->qryBSOOrder.state() == db::DatasetState::Insert)
        return "Новая строка не бланк склада: отмените ее кнопкой «Отмена» и выберите в списке "
               "бланк со склада";
    return "Выполните ее кнопкой «Передать» или отмените кнопкой «Отмена»";
}

}  // namespace

TfrmBSOOrderMove::TfrmBSOOrderMove()
    : ui::ChildWindow("frmBSOOrderMove"),
      m_typing(dmMain->typedRows, dmMain->qryBSOOrder, *this,
               {kCaption, [this] { return typedRow(); }, [] { return finishText(); }}) {
    build();
}

void TfrmBSOOrderMove::build() {
    TdmMain& dm = *dmMain;
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);

    DBNavigator = new ui::DbNavigator("DBNavigator", this);
    using B = ui::DbNavigator::Button;
    DBNavigator->setVisibleButtons(
        {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Cancel, B::Refresh});
    DBNavigator->bind(&dm.dsBSOOrder);
    DBNavigator->beforeAction = [this](B) { return m_typing.mayAct(); };
    layout->addWidget(DBNavigator);

    dxDBGrid1 = new ui::DbGrid("dxDBGrid1", this);
    dxDBGrid1->setImages({style()->standardIcon(QStyle::SP_DialogNoButton),
                          style()->standardIcon(QStyle::SP_BrowserStop)});
    dxDBGrid1->addColumn("CLOSED", " ").setKind(ui::ColumnKind::Image).setImageMap({{1, 1}, {2, 0}});
    dxDBGrid1->addColumn("BSONAME", "БСО");
    dxDBGrid1->addColumn("SERIA", "Серия");
    dxDBGrid1->addColumn("NUMBER", "Номер");
    dxDBGrid1->addColumn("BSODATAIN", "Дата прихода");
    dxDBGrid1->addColumn("BSODATAOUT", "Дата передачи");
    dxDBGrid1->addColumn("IDPERSON", "Кассир").setLookup(&dm.dsPerson, "IDPERSON", "PERSONNAME");
    for (int c = 0; c < dxDBGrid1->columnCount(); ++c) dxDBGrid1->column(c).setReadOnly(true);
    dxDBGrid1->setReadOnly(true);
    dxDBGrid1->setHeaderSorting(true);
    dxDBGrid1->setNewRowApart(true);  // the receipt's run being typed is no blank in stock
    dxDBGrid1->bind(&dm.dsBSOOrder);
    dxDBGrid1->onClick = [this] { dxDBGrid1Click(); };
    layout->addWidget(dxDBGrid1, 1);

    pnlMain = new QWidget(this);
    pnlMain->setObjectName("pnlMain");
    auto* form = new QFormLayout(pnlMain);
    dxSpinEdit1 = new ui::SpinEdit("dxSpinEdit1", 0, 99999, 0, pnlMain);
    form->addRow("Количество", dxSpinEdit1);
    edtDataOut = new ui::DbDateEdit("edtDataOut", pnlMain);
    edtDataOut->bind(&dm.dsBSOOrder, "BSODATAOUT");
    form->addRow("Дата\nпередачи", edtDataOut);
    edtPerson = new ui::DbLookupEdit("edtPerson", pnlMain);
    edtPerson->setList(&dm.dsPerson, "IDPERSON", "PERSONNAME");
    edtPerson->bind(&dm.dsBSOOrder, "IDPERSON");
    form->addRow("Касир", edtPerson);
    edtNumber = new ui::DbEdit("edtNumber", pnlMain);
    edtNumber->bind(&dm.dsBSOOrder, "NUMBER");
    edtNumber->refuseLongText(mvschema::blankNumberTooLong);  // never cut
    form->addRow("Номер", edtNumber);
    edtDataIn = new ui::DbDateEdit("edtDataIn", pnlMain);
    edtDataIn->bind(&dm.dsBSOOrder, "BSODATAIN");
    form->addRow("Дата прихода", edtDataIn);
    edtDataSell = new ui::DbDateEdit("edtDataSell", pnlMain);
    edtDataSell->setReadOnly(true);
    edtDataSell->setEnabled(false);
    form->addRow("Дата\nпродажи", edtDataSell);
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

void TfrmBSOOrderMove::FormCreate() {
    ui::BusyCursor busy;
    TdmMain& dm = *dmMain;
    directories::openIfClosed(dm.qryPerson);
    directories::openIfClosed(dm.qryBSOLog);
    if (m_typing.anotherTypes()) return;
    // The stock keeps the text it has (the period, a window's choice); a
    // cashier's stock is his own blanks whatever another window left there.
    if (dm.IsCashier) directories::setStockListText(dm);
    directories::openIfClosed(dm.qryBSOOrder);
    dm.qryBSOOrder.last();
}

void TfrmBSOOrderMove::FormActivate() { m_typing.activate(); }

bool TfrmBSOOrderMove::FormCloseQuery() { return m_typing.mayClose(); }

void TfrmBSOOrderMove::FormClose() { m_typing.close(); }

// The row being typed as the user knows it: "передача БСО SU № 5551234561
// кассиру Иванов И.И.".
std::string TfrmBSOOrderMove::typedRow() const {
    const db::Dataset& stock = dmMain->qryBSOOrder;
    const std::string row =
        directories::typedBlankWords("передача", stock.fieldByName("BSONAME").asString(), stock);
    const std::string cashier = edtPerson->currentText().toStdString();
    return cashier.empty() ? row : row + " кассиру " + cashier;
}

void TfrmBSOOrderMove::dxDBGrid1Click() {
    directories::applyPeriodLock(*dmMain, dmMain->qryBSOOrder, *btnRemove, *DBNavigator, *pnlMain);
}

void TfrmBSOOrderMove::btnCancelClick() {
    if (m_typing.anotherStops()) return;
    if (dmMain->qryBSOOrder.editing()) dmMain->qryBSOOrder.cancel();
}

void TfrmBSOOrderMove::btnRemoveClick() {
    ui::BusyCursor busy;
    btnRemove->setEnabled(false);
    dxDBGrid1->hide();
    bool done = true;
    try {
        done = issue();
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой передачи БСО ", e.what());
        directories::showWriteFailure(e, "Передача не выполнена");
        // The run was undone: the datasets read the rows as they are again.
        ui::runHandler([] {
            directories::reopen(dmMain->qryBSOOrder);
            directories::reopen(dmMain->qryBSOLog);
        });
    }
    if (done) dxSpinEdit1->setValue(0);
    btnRemove->setEnabled(true);
    dxDBGrid1->show();
}

bool TfrmBSOOrderMove::issue() {
    TdmMain& dm = *dmMain;
    db::Query& stock = dm.qryBSOOrder;
    if (m_typing.anotherStops()) return false;
    if (!directories::takeTypedStockInput(dm)) return false;
    if (dm.saleEnteredStops()) return true;
    if (!stock.active() || stock.isEmpty()) return true;
    if (stock.state() == db::DatasetState::Insert) {
        ui::showRefusal(
            "Новая строка не бланк склада: передается только БСО, который есть на складе. "
            "Отмените ее кнопкой «Отмена» и выберите в списке первый бланк передачи.");
        return false;
    }
    const db::Field& person = stock.fieldByName("IDPERSON");
    const db::Field& issued = stock.fieldByName("BSODATAOUT");
    if (person.isNull() || person.asInteger() == mvschema::fpExcluded ||
        person.asInteger() == mvschema::fpStock) {
        ui::showRefusal("Не выбран кассир, которому передаются БСО.");
        return true;
    }
    if (issued.isNull()) {
        ui::showRefusal("Не указана дата передачи.");
        return true;
    }
    const std::int64_t cashier = person.asInteger();
    const db::DateTime date = issued.asDateTime();
    const std::int64_t chosen = stock.fieldByName("IDBSOORDER").asInteger();
    // The blank as stored: a number typed over it names no blank.
    const std::string number = stock.fieldByName("NUMBER").oldValue().toString();
    if (!chosenBlankIsFree(chosen)) {
        ui::showRefusal("БСО " + stock.fieldByName("BSONAME").asString() + " № " + number +
                        " не на складе: он выдан кассиру, продан или в закрытом периоде.");
        stock.cancel();
        return true;
    }
    std::vector<std::int64_t> run =
        restOfRun(stock.fieldByName("IDBSO").oldValue().toInt64(),
                  stock.fieldByName("SERIA").oldValue(), number, dxSpinEdit1->value());
    run.insert(run.begin(), chosen);
    try {
        writeRun(run, cashier, date);
    } catch (const directories::BlankTaken& taken) {
        showStockAgain(chosen, cashier, date);
        ui::showRefusal(takenText(taken));
        return false;
    }
    // The run was written past the stock dataset: the typed values on the
    // chosen blank are stored, and the list shows the run as stored.
    stock.cancel();
    stock.refresh();
    directories::reopen(dm.qryBSOLog);
    return true;
}

// One step: each blank only while it still lies in the warehouse unsold, as
// the run read it; a blank another desk took meanwhile undoes the whole run.
void TfrmBSOOrderMove::writeRun(const std::vector<std::int64_t>& run, std::int64_t cashier,
                                const db::DateTime& date) {
    TdmMain& dm = *dmMain;
    db::Savepoint savepoint(*dm.IBTransactionSell);
    for (std::int64_t blank : run) {
        directories::setBlankHolder(dm, blank, cashier, date, directories::BlankAsRead{});
        directories::openCustodyRow(dm, blank, cashier, date);
    }
    dm.commitStep(savepoint);
}

// After an undone run: the stock as stored now, standing on the chosen blank
// with the cashier and date typed on it while it still lies in the warehouse
// (else the list shows who has it).
void TfrmBSOOrderMove::showStockAgain(std::int64_t chosen, std::int64_t cashier,
                                      const db::DateTime& date) {
    TdmMain& dm = *dmMain;
    db::Query& stock = dm.qryBSOOrder;
    stock.cancel();
    stock.refresh();
    directories::reopen(dm.qryBSOLog);
    if (!stock.locate("IDBSOORDER", db::Value(static_cast<long long>(chosen))) ||
        !chosenBlankIsFree(chosen))
        return;
    stock.edit();
    stock.fieldByName("IDPERSON").setAsInteger(cashier);
    stock.fieldByName("BSODATAOUT").setAsDateTime(date);
}

std::string TfrmBSOOrderMove::takenText(const directories::BlankTaken& taken) {
    if (taken.busy()) return directories::blankUnderWayText(*dmMain, taken.blank());
    return "БСО " + directories::blankName(*dmMain, taken.blank()) +
           " уже выдан другому кассиру или продан на другом рабочем месте. Передача не "
           "выполнена, ничего не записано; список обновлен, проверьте его и повторите.";
}

bool TfrmBSOOrderMove::chosenBlankIsFree(std::int64_t blankId) {
    db::Query& command = dmMain->qryCommand;
    command.sql().clear();
    command.sql().add("select count(*) from BSOORDER");
    command.sql().add("where IDBSOORDER = ", static_cast<long long>(blankId));
    command.sql().add(std::string("and ") + kFreeBlank);
    command.open();
    const bool free = command.field(0).asInteger() > 0;
    command.close();
    return free;
}

// The blanks after the chosen one: of its type and series, free, numbered
// above it and at most `count` above it, in number order, at most count - 1.
std::vector<std::int64_t> TfrmBSOOrderMove::restOfRun(std::int64_t blankType,
                                                      const db::Value& series,
                                                      const std::string& number, int count) {
    const std::optional<std::uint64_t> first = mvschema::blankNumberValue(number);
    if (!first || count <= 1) return {};
    db::Query& command = dmMain->qryCommand;
    command.sql().clear();
    command.sql().add("select IDBSOORDER, NUMBER from BSOORDER");
    command.sql().add("where IDBSO = ", static_cast<long long>(blankType));
    if (series.isNull()) {
        command.sql().add("and SERIA is null");
    } else {
        command.sql().add("and SERIA = ", series);
    }
    command.sql().add(std::string("and ") + kFreeBlank);
    command.open();
    std::vector<std::pair<std::uint64_t, std::int64_t>> run;  // number, blank
    for (; !command.eof(); command.next()) {
        const std::optional<std::uint64_t> value =
            mvschema::blankNumberValue(command.fieldByName("NUMBER").asString());
        if (value && *value > *first && *value <= *first + static_cast<std::uint64_t>(count))
            run.emplace_back(*value, command.fieldByName("IDBSOORDER").asInteger());
    }
    command.close();
    std::sort(run.begin(), run.end());
    if (run.size() > static_cast<size_t>(count - 1)) run.resize(static_cast<size_t>(count - 1));
    std::vector<std::int64_t> blanks;
    for (const auto& entry : run) blanks.push_back(entry.second);
    return blanks;
}
