#include "directories/blank_receipt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <stdexcept>
#include <vector>

#include "core/app_control.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "directories/stock_rules.h"
#include "platform/db/savepoint.h"
#include "platform/log/error_log.h"
#include "platform/text/text_rules.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"
#include "schema/blank_number.h"

namespace {

std::string upperCase(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

// Shown in a refusal: a few of the numbers already in stock.
std::string someNumbers(const std::vector<std::string>& numbers) {
    constexpr size_t kShown = 5;
    std::string out;
    for (size_t i = 0; i < numbers.size() && i < kShown; ++i) out += (i ? ", " : "") + numbers[i];
    if (numbers.size() > kShown) out += " и еще " + std::to_string(numbers.size() - kShown);
    return out;
}

constexpr const char* kCaption = "Ввод БСО";

// The most digits a blank number holds, as the refusals name it.
const std::string kDigits = std::to_string(mvschema::kBlankNumberDigits);

}  // namespace

TfrmBSOOrder::TfrmBSOOrder()
    : ui::ChildWindow("frmBSOOrder"),
      m_typing(dmMain->typedRows, dmMain->qryBSOOrder, *this,
               {kCaption, [this] { return typedRow(); },
                [] { return "Сохраните его кнопкой «OK» или отмените кнопкой «Отмена»"; }}) {
    build();
}

TfrmBSOOrder::TfrmBSOOrder(bool showReceipt) : TfrmBSOOrder() {
    if (!showReceipt) return;
    btnOK->setVisible(true);
    edtDataIn->setVisible(true);
    Label5->setVisible(true);
}

void TfrmBSOOrder::build() {
    TdmMain& dm = *dmMain;
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);

    DBNavigator = new ui::DbNavigator("DBNavigator", this);
    using B = ui::DbNavigator::Button;
    DBNavigator->setVisibleButtons(
        {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Cancel, B::Refresh});
    DBNavigator->bind(&dm.dsBSOOrder);
    DBNavigator->beforeAction = [this](B) { return m_typing.mayAct(); };
    DBNavigator->onClick = [this](B button) { DBNavigatorClick(button); };
    layout->addWidget(DBNavigator);

    dxDBGrid1 = new ui::DbGrid("dxDBGrid1", this);
    dxDBGrid1->setImages({style()->standardIcon(QStyle::SP_DialogNoButton),
                          style()->standardIcon(QStyle::SP_BrowserStop)});
    dxDBGrid1->addColumn("CLOSED", " ").setKind(ui::ColumnKind::Image).setImageMap({{1, 1}, {2, 0}});
    dxDBGrid1->addColumn("BSONAME", "БСО");
    dxDBGrid1->addColumn("SERIA", "Серия");
    dxDBGrid1->addColumn("NUMBER", "Номер");
    dxDBGrid1->addColumn("BSODATAIN", "Прием");
    dxDBGrid1->addColumn("BSODATAOUT", "Передача");
    dxDBGrid1->addColumn("IDPERSON", "Кассир").setLookup(&dm.dsPerson, "IDPERSON", "PERSONNAME");
    dxDBGrid1->addColumn("IDSELL", "Продажа");
    dxDBGrid1->setReadOnly(true);
    dxDBGrid1->setHeaderSorting(true);
    dxDBGrid1->setNewRowApart(true);
    dxDBGrid1->bind(&dm.dsBSOOrder);
    dxDBGrid1->onClick = [this] { dxDBGrid1Click(); };
    layout->addWidget(dxDBGrid1, 1);

    pnlMain = new QWidget(this);
    pnlMain->setObjectName("pnlMain");
    auto* form = new QFormLayout(pnlMain);
    ledBSO = new ui::DbLookupEdit("ledBSO", pnlMain);
    ledBSO->setList(&dm.dsBSO, "IDBSO", "BSONAME");
    ledBSO->bind(&dm.dsBSOOrder, "IDBSO");
    form->addRow("БСО", ledBSO);
    edSeria = new ui::DbEdit("edSeria", pnlMain);
    edSeria->bind(&dm.dsBSOOrder, "SERIA");
    edSeria->onKeyPress = [](QChar& c) { c = c.toUpper(); };
    form->addRow("Серия", edSeria);
    edNumber = new ui::DbEdit("edNumber", pnlMain);
    edNumber->bind(&dm.dsBSOOrder, "NUMBER");
    edNumber->refuseLongText(mvschema::blankNumberTooLong);  // never cut
    form->addRow("Номер", edNumber);
    dxSpinEdit1 = new ui::SpinEdit("dxSpinEdit1", 0, 99999, 0, pnlMain);
    form->addRow("Количество", dxSpinEdit1);
    edtDataIn = new ui::DbDateEdit("edtDataIn", pnlMain);
    edtDataIn->bind(&dm.dsBSOOrder, "BSODATAIN");
    edtDataIn->onChange = [this] { edtDataInChange(); };
    Label5 = new QLabel("Дата\nпоступления", pnlMain);
    Label5->setObjectName("Label5");
    form->addRow(Label5, edtDataIn);
    edtDataOut = new ui::DbDateEdit("edtDataOut", pnlMain);
    edtDataOut->bind(&dm.dsBSOOrder, "BSODATAOUT");
    edtDataOut->setEnabled(false);
    form->addRow("Дата\nпередачи", edtDataOut);
    edtPerson = new ui::DbLookupEdit("edtPerson", pnlMain);
    edtPerson->setList(&dm.dsPerson, "IDPERSON", "PERSONNAME");
    edtPerson->bind(&dm.dsBSOOrder, "IDPERSON");
    edtPerson->setEnabled(false);
    form->addRow("Касир", edtPerson);
    edtSell = new ui::DbEdit("edtSell", pnlMain);
    edtSell->bind(&dm.dsBSOOrder, "IDSELL");
    edtSell->setReadOnly(true);
    edtSell->setEnabled(false);
    form->addRow("Продан", edtSell);
    layout->addWidget(pnlMain);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new ui::Button("btnOK", "OK", this);
    btnOK->setEnabled(false);
    btnOK->onClick = [this] { btnOKClick(); };
    btnCancel = new ui::Button("btnCancel", "Отмена", this);
    btnCancel->onClick = [this] { btnCancelClick(); };
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
}

void TfrmBSOOrder::FormCreate() {
    ui::BusyCursor busy;
    TdmMain& dm = *dmMain;
    directories::openIfClosed(dm.qryBSO);
    directories::openIfClosed(dm.qryPerson);
    if (m_typing.anotherTypes()) return;
    directories::setStockListText(dm);
    dm.qryBSOOrder.open();
    dm.qryBSOOrder.last();
}

void TfrmBSOOrder::FormActivate() { m_typing.activate(); }

bool TfrmBSOOrder::FormCloseQuery() { return m_typing.mayClose(); }

void TfrmBSOOrder::FormClose() { m_typing.close(); }

// The row being typed as the user knows it: "приход БСО SU № 8880000001".
std::string TfrmBSOOrder::typedRow() const {
    const db::Dataset& stock = dmMain->qryBSOOrder;
    // The type as chosen here: a new row has no type name of its own yet.
    return directories::typedBlankWords(
        stock.state() == db::DatasetState::Insert ? "приход" : "исправление",
        ledBSO->currentText().toStdString(), stock);
}

void TfrmBSOOrder::edtDataInChange() { btnOK->setEnabled(true); }

void TfrmBSOOrder::DBNavigatorClick(ui::DbNavigator::Button) { pnlMain->show(); }

void TfrmBSOOrder::dxDBGrid1Click() {
    directories::applyPeriodLock(*dmMain, dmMain->qryBSOOrder, *btnOK, *DBNavigator, *pnlMain);
}

void TfrmBSOOrder::btnCancelClick() {
    if (m_typing.anotherStops()) return;
    if (dmMain->qryBSOOrder.editing()) dmMain->qryBSOOrder.cancel();
}

void TfrmBSOOrder::btnOKClick() {
    ui::BusyCursor busy;
    dxDBGrid1->hide();
    DBNavigator->hide();
    bool ended = false;
    // What a refused write's box says was not stored, read now: a refused
    // post of a correction ends the edit.
    const char* const notStored = dmMain->qryBSOOrder.state() == db::DatasetState::Edit
                                      ? "Исправление не записано"
                                      : "Приход не записан";
    m_correctionStored = false;
    m_correctedFields.clear();
    try {
        ended = receive();
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой операции ввода БСО ", e.what());
        directories::showWriteFailure(
            e, m_correctionStored
                   ? "Исправление записано, но номера склада вида «123.000» не приведены к цифрам"
                   : notStored);
        if (!m_correctionStored) ui::runHandler([this] { typeCorrectionAgain(); });
    }
    dxDBGrid1->show();
    DBNavigator->show();
    // A refused or failed receipt keeps what was typed, for the user to correct.
    if (!ended) return;
    dxSpinEdit1->setValue(0);
    endProgram();
}

// True when the receipt is written and committed and the program is to end.
bool TfrmBSOOrder::receive() {
    TdmMain& dm = *dmMain;
    db::Query& stock = dm.qryBSOOrder;
    if (m_typing.anotherStops()) return false;
    if (!directories::takeTypedStockInput(dm)) return false;
    // The program ends after a receipt: a sale being entered would be lost.
    if (dm.saleEnteredStops()) return false;
    const int count = dxSpinEdit1->value();
    std::optional<Run> run;
    if (stock.state() == db::DatasetState::Edit) {
        // The window stands on a stored blank: its fields correct that blank alone.
        if (count > 0) {
            refuseRunOverStoredBlank();
            return false;
        }
        if (directories::refuseRenamingSoldBlank(dm) || refuseNumberTaken()) return false;
        m_correctedBlank = stock.fieldByName("IDBSOORDER").value();
        for (size_t i = 0; i < stock.fieldCount(); ++i) {
            const db::Field& field = stock.field(i);
            if (!field.readOnly() && !(field.value() == field.oldValue()))
                m_correctedFields.emplace_back(field.name(), field.value());
        }
        stock.post();  // the correction, its last check passed; committed at once
        m_correctionStored = true;
    } else {
        if (count == 0) {
            ui::showRefusal("Не указано количество бланков.");
            return false;
        }
        run = readRun(count);
        if (!run) return false;
    }
    // The step holds the blank type from the check to the commit, so another
    // desk's receipt of the same numbers cannot pass the check meanwhile; a
    // refusal undoes the step and lets the type go.
    db::Savepoint savepoint(*dm.IBTransactionSell);
    if (run) {
        if (refuseReceiptUnderWay(*run) || refuseOverlap(*run)) return false;
        writeRun(*run);
    }
    cleanStoredNumbers();
    dm.commitStep(savepoint);
    // A new row only carried the run's values, kept until the run held: the
    // run wrote the blanks.
    if (stock.state() == db::DatasetState::Insert) stock.cancel();
    return true;
}

std::optional<TfrmBSOOrder::Run> TfrmBSOOrder::readRun(int count) {
    const db::Dataset& stock = dmMain->qryBSOOrder;
    Run run;
    run.count = count;
    if (stock.fieldByName("IDBSO").isNull()) {
        ui::showRefusal("Не выбран тип БСО.");
        return std::nullopt;
    }
    run.blankType = stock.fieldByName("IDBSO").asInteger();
    run.blankName = dmMain->qryBSO.locate("IDBSO", db::Value(static_cast<long long>(run.blankType)))
                        ? dmMain->qryBSO.fieldByName("BSONAME").asString()
                        : std::to_string(run.blankType);
    run.firstNumber = text::trimmed(stock.fieldByName("NUMBER").asString());
    if (!mvschema::isBlankNumber(run.firstNumber)) {
        ui::showRefusal("Номер БСО должен состоять из цифр (не более " + kDigits + "): «" +
                        run.firstNumber + "».");
        return std::nullopt;
    }
    try {
        run.lastNumber = mvschema::addToBlankNumber(run.firstNumber, static_cast<unsigned>(count - 1));
    } catch (const std::out_of_range&) {
        ui::showRefusal("Номер последнего бланка прихода длиннее " + kDigits + " цифр.");
        return std::nullopt;
    }
    if (stock.fieldByName("BSODATAIN").isNull()) {
        ui::showRefusal("Не указана дата поступления.");
        return std::nullopt;
    }
    run.received = stock.fieldByName("BSODATAIN").asDateTime();
    const std::string series = upperCase(text::trimmed(stock.fieldByName("SERIA").asString()));
    if (!series.empty()) run.series = series;
    return run;
}

// The window stands on a stored blank until "+" starts a new row, and its
// fields correct that blank: a run typed there would renumber it.
void TfrmBSOOrder::refuseRunOverStoredBlank() {
    const std::int64_t blank = dmMain->qryBSOOrder.fieldByName("IDBSOORDER").asInteger();
    ui::showRefusal("Приход не записан: окно стоит на БСО " +
                    directories::blankName(*dmMain, blank) +
                    ", который уже есть на складе, и поля исправляют его. Новый приход начинается "
                    "кнопкой «+»: отмените исправление кнопкой «Отмена» и нажмите «+». Исправление "
                    "одного бланка записывается с количеством 0.");
}

// True (after telling the user) when the blank being corrected is given the
// number of another blank of its type and series: a number is stored once.
bool TfrmBSOOrder::refuseNumberTaken() {
    const db::Dataset& stock = dmMain->qryBSOOrder;
    Run blank;
    blank.firstNumber = blank.lastNumber = text::trimmed(stock.fieldByName("NUMBER").asString());
    if (stock.fieldByName("IDBSO").isNull() || !mvschema::isBlankNumber(blank.firstNumber))
        return false;
    blank.blankType = stock.fieldByName("IDBSO").asInteger();
    blank.blankName = ledBSO->currentText().toStdString();
    const std::string series = upperCase(text::trimmed(stock.fieldByName("SERIA").asString()));
    if (!series.empty()) blank.series = series;
    return refuseOverlap(blank, stock.fieldByName("IDBSOORDER").value());
}

// True (after telling the user) when another desk's receipt of the run's
// blank type is being written: its blanks are not in stock for the check
// until it commits. Holds the type's row for this receipt otherwise.
bool TfrmBSOOrder::refuseReceiptUnderWay(const Run& run) {
    db::Query& lock = dmMain->qryCommand;
    lock.sql().clear();
    lock.sql().add("select IDBSO from BSO where IDBSO = ", static_cast<long long>(run.blankType));
    lock.sql().add("with lock");
    try {
        lock.open();
        lock.close();
    } catch (const db::Error& e) {
        lock.close();
        if (e.category() != db::Error::Category::LockConflict) throw;
        ui::showRefusal(
            "Приход не записан: на другом рабочем месте сейчас записывается приход БСО " +
            run.blankName + ". Повторите, когда там закончат.");
        return true;
    }
    return false;
}

// True (after telling the user) when blanks of the run's type and series
// with a number of the run are in stock already, the blank being corrected
// (when given) aside.
bool TfrmBSOOrder::refuseOverlap(const Run& run, const db::Value& correctedBlank) {
    const std::uint64_t first = *mvschema::blankNumberValue(run.firstNumber);
    const std::uint64_t last = *mvschema::blankNumberValue(run.lastNumber);
    db::Query& command = dmMain->qryCommand;
    command.sql().clear();
    command.sql().add("select NUMBER from BSOORDER");
    command.sql().add("where IDBSO = ", static_cast<long long>(run.blankType));
    command.sql().add("and upper(trim(coalesce(SERIA, ''))) = ",
                      run.series.isNull() ? std::string() : run.series.text());
    if (!correctedBlank.isNull()) command.sql().add("and IDBSOORDER <> ", correctedBlank);
    command.sql().add("order by NUMBER");
    command.open();
    std::vector<std::string> taken;
    for (; !command.eof(); command.next()) {
        const std::string number = command.fieldByName("NUMBER").asString();
        const std::optional<std::uint64_t> value = mvschema::blankNumberValue(text::trimmed(number));
        if (value && *value >= first && *value <= last) taken.push_back(number);
    }
    command.close();
    if (taken.empty()) return false;
    const std::string series = run.series.isNull() ? "без серии" : "серии " + run.series.text();
    if (!correctedBlank.isNull()) {
        ui::showRefusal("Исправление не записано: БСО " + run.blankName + " " + series +
                        " с номером " + run.firstNumber + " уже есть на складе.");
        return true;
    }
    ui::showRefusal("Приход не записан: БСО " + run.blankName + " " + series + " с номерами от " +
                    run.firstNumber + " до " + run.lastNumber + " уже есть на складе (" +
                    someNumbers(taken) + ").");
    return true;
}

void TfrmBSOOrder::writeRun(const Run& run) {
    db::Query& insert = dmMain->qryCom1;
    insert.sql().clear();
    insert.sql().add(
        "INSERT INTO BSOOrder (IDBSOOrder, IDBSO, Number, BSODataIn, Seria) VALUES "
        "(Gen_ID(GEN_BSOOrder_ID,1), :IDBSO, :Number, :BSODataIn, :Seria)");
    for (int i = 0; i < run.count; ++i) {
        insert.setParam(size_t{0}, db::Value(static_cast<long long>(run.blankType)));
        insert.setParam(size_t{1}, mvschema::addToBlankNumber(run.firstNumber, static_cast<unsigned>(i)));
        insert.setParam(size_t{2}, run.received);
        insert.setParam(size_t{3}, run.series);
        insert.execSql();
    }
}

// Numbers once stored through a floating value ("123.000") get their plain
// digits back, as every receipt has always done for the whole stock. Written
// as a post through the stock dataset would: replication stamps emptied.
// Blanks of a closed period keep what they record until it is reopened.
void TfrmBSOOrder::cleanStoredNumbers() {
    db::Query& command = dmMain->qryCom1;
    command.sql().clear();
    command.sql().add("update BSOORDER");
    command.sql().add("set NUMBER = substring(NUMBER from 1 for position('.' in NUMBER) - 1),");
    command.sql().add("    REP_ID = null, DATE_CHANGE = null, DATE_REP = null");
    command.sql().add("where NUMBER similar to '[0-9]+.0+' and (CLOSED is null or CLOSED <> 1)");
    command.execSql();
}

// A post another desk's work refused ends the edit and shows the blank as
// stored: the fields the user changed are typed again over it, as a refused
// run keeps its row, for the next "OK" to judge anew.
void TfrmBSOOrder::typeCorrectionAgain() {
    db::Query& stock = dmMain->qryBSOOrder;
    if (m_correctedFields.empty() || stock.editing() || !stock.active() ||
        !(stock.fieldByName("IDBSOORDER").value() == m_correctedBlank))
        return;
    stock.edit();
    for (const auto& [name, value] : m_correctedFields) stock.fieldByName(name).setValue(value);
}

void TfrmBSOOrder::endProgram() { core::closeProgram(); }
