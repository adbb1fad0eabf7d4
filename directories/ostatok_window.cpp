/*
 * Computes one cashier's cash and ticket figures for one day, shows them in boxes and can put them
 * into a spreadsheet report. Both buttons first take the day and cashier from chosenInputs and
 * pass them on as one Inputs value, so all queries work on the same choice. calculate fills the
 * boxes and keeps the opening balance; the report reads that balance and the closing box, so it
 * must run after calculate. The report's detail rows come from queries of their own, copied into
 * vectors before any cell is written, because they share qryCommand.
 */
#include "directories/ostatok_window.h"

#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <vector>

#include "core/mv_dm.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"
#include "schema/cash_desk.h"
#include "schema/cash_desk_days.h"
#include "schema/fixed_ids.h"
#include "spreadsheet/report.h"
#include "spreadsheet/uopenoffice.h"

namespace {

// Row of the template where the day's lines are inserted (its selection).
constexpr std::int32_t kLineRow = 11;

// A fixed id of the program as SQL text (a constant of the code, never a
// value from a user or a file).
std::string id(int fixedId) { return std::to_string(fixedId); }

// The general-purpose query, emptied for a new statement.
db::Query& freshCommand() {
    // This is one object shared through dmMain: asking for it closes any result still open on it,
    // so read what is needed from one statement before starting another.
    db::Query& q = dmMain->qryCommand;
    q.close();
    q.sql().clear();
    return q;
}

// An amount as the boxes show it: kopecks, the fixed Russian number form.
std::string money(double amount) { return db::formatNumber(cash_desk::roundKopecks(amount)); }

// Rounds to kopecks before the conversion, so the sheet receives the same rounding as the boxes.
workbook::Currency currency(const db::Field& field) {
    return workbook::Currency::fromDouble(cash_desk::roundKopecks(field.asFloat()));
}

// Creates a caption and its box side by side and takes two grid columns, so a second pair in the
// same row starts two columns further: edtNal at column 0, edtPP at column 2. The label comes back
// through the reference, the box as the result; `parent` owns both.
ui::Edit* addBox(QGridLayout* grid, int row, int column, ui::Label*& label, const char* labelName,
                 const char* caption, const char* editName, QWidget* parent) {
    label = new ui::Label(labelName, caption, parent);
    auto* edit = new ui::Edit(editName, parent);
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

}  // namespace

TfrmOstatok::TfrmOstatok() : ui::ChildWindow("frmOstatok") {
    setWindowTitle("Остатки по касиру");
    buildControls();
}

void TfrmOstatok::buildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* inputs = new QFormLayout;
    Label1 = new ui::Label("Label1", "На дату", this);
    dteBegin = new ui::DatePicker("dteBegin", this);
    inputs->addRow(Label1, dteBegin);
    Label2 = new ui::Label("Label2", "Кассир", this);
    // This box is not tied to a record; chosenInputs reads its key for queries by person id and
    // its text for the report header and the view that knows cashiers by name.
    DBLookupComboBox1 = new ui::DbLookupEdit("DBLookupComboBox1", this);
    DBLookupComboBox1->setList(&dmMain->dsPerson, "IDPERSON", "PERSONNAME");
    inputs->addRow(Label2, DBLookupComboBox1);
    layout->addLayout(inputs);

    GroupBox2 = new ui::GroupBox("GroupBox2", "Наличность", this);
    auto* cash = new QGridLayout(GroupBox2);
    edtOstIn = addBox(cash, 0, 0, Label3, "Label3", "Остаток на начало", "edtOstIn", GroupBox2);
    GroupBox3 = new ui::GroupBox("GroupBox3", "Приход", GroupBox2);
    auto* takings = new QGridLayout(GroupBox3);
    edtNal = addBox(takings, 0, 0, Label11, "Label11", "Нал", "edtNal", GroupBox3);
    edtPP = addBox(takings, 0, 2, Label12, "Label12", "п/п", "edtPP", GroupBox3);
    edtVT = addBox(takings, 1, 0, Label13, "Label13", "ВТ", "edtVT", GroupBox3);
    edtVZ = addBox(takings, 1, 2, Label14, "Label14", "ВЗ", "edtVZ", GroupBox3);
    // Spans two columns, the width of one caption and box pair, so the takings group lines up with
    // the rows around it.
    cash->addWidget(GroupBox3, 1, 0, 1, 2);
    edtInkassa = addBox(cash, 2, 0, Label5, "Label5", "Инкасация", "edtInkassa", GroupBox2);
    edtOstOut = addBox(cash, 3, 0, Label6, "Label6", "Остаток", "edtOstOut", GroupBox2);
    // The closing balance starts as "0", whereas the other boxes get no starting text.
    edtOstOut->setText("0");
    layout->addWidget(GroupBox2);

    GroupBox1 = new ui::GroupBox("GroupBox1", "Кол-во авиабилетов", this);
    auto* counts = new QGridLayout(GroupBox1);
    edtSell = addBox(counts, 0, 0, Label7, "Label7", "Продано", "edtSell", GroupBox1);
    edtNull = addBox(counts, 1, 0, Label8, "Label8", "Анулировано", "edtNull", GroupBox1);
    edtReturn = addBox(counts, 2, 0, Label101, "Label101", "Возврат", "edtReturn", GroupBox1);
    edtK95 = addBox(counts, 3, 0, Label10, "Label10", "К-95", "edtK95", GroupBox1);
    layout->addWidget(GroupBox1);

    auto* buttons = new QHBoxLayout;
    btnOk = new ui::Button("btnOk", "OK", this);
    btnOk->onClick = [this] { btnOkClick(); };
    btnReport = new ui::Button("btnReport", "&Отчет", this);
    btnReport->onClick = [this] { btnReportClick(); };
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnReport);
    layout->addLayout(buttons);
}

void TfrmOstatok::FormCreate() {
    if (!dmMain->qryPerson.active()) dmMain->qryPerson.open();
    const QDate today = QDate::currentDate();
    // Built from year, month and day alone, so the value carries no time.
    dteBegin->setValue(db::DateTime::date(today.year(), today.month(), today.day()));
}

void TfrmOstatok::FormActivate() {
    if (!dmMain->qryPerson.active()) dmMain->qryPerson.open();
}

// The day and the cashier chosen in this window; nothing (after telling the
// user) when no cashier is chosen.
std::optional<TfrmOstatok::Inputs> TfrmOstatok::chosenInputs() const {
    const db::Value person = DBLookupComboBox1->keyValue();
    // An empty key stops both buttons here, before any query runs or any box changes.
    if (person.isNull()) {
        ui::showRefusal("Выберите кассира.");
        return std::nullopt;
    }
    // The time is cut off first, so the two bounds are midnights. Choosing 31 March gives 31 March
    // and 1 April, and the test >= day and < nextDay takes a sale at 23:59 on the 31st but none at
    // 00:00 on the 1st.
    const db::DateTime day = dteBegin->value().dateOnly();
    return Inputs{day, cash_desk::nextDay(day), person.toInt64(),
                  DBLookupComboBox1->text().toStdString()};
}

void TfrmOstatok::btnOkClick() {
    if (const auto in = chosenInputs()) calculate(*in);
}

// Fills the boxes from two sources: the cash figures from one cashBalance call, the counts and
// non-cash takings from SELL. The any... flags separate "no such rows", shown as an empty box,
// from rows that add up to zero, shown as a number.
void TfrmOstatok::calculate(const Inputs& in) {
    const cash_desk::CashBalance cash =
        cash_desk::cashBalance(*dmMain->IBTransactionSell, {in.person}, in.day, in.nextDay);
    // Kept as a rounded number besides the box text, because the box may be empty while the report
    // still needs a figure to write.
    m_openingBalance = cash_desk::roundKopecks(cash.opening);
    edtOstIn->setText(cash.anyBefore ? QString::fromStdString(money(cash.opening)) : "");
    fillCounts(in);
    edtNal->setText(cash.anyTaken ? QString::fromStdString(money(cash.taken)) : "");
    fillOrderTakings(in);
    // Shows the net movement: 5000 handed in and 2000 received give 3000. The figure is negative
    // when the cashier received more than he handed in.
    edtInkassa->setText(cash.anyMoved ? QString::fromStdString(money(cash.handedIn - cash.received)) : "");
    // Written on every calculation, without a flag, as the report copies this text.
    edtOstOut->setText(QString::fromStdString(money(cash.closing())));
}

// Gets all four counts in one pass: a case without an else yields null, which count skips. K95
// tests the blank type and the others the operation, so one sale can count both as sold and as
// K95. Without a group by, the statement returns one row even for a day without sales, and the
// boxes then show 0.
void TfrmOstatok::fillCounts(const Inputs& in) {
    db::Query& q = freshCommand();
    q.sql().add("select count(case when IDOPERATIONTYPE = " + id(mvschema::otSale) + " then 1 end) as SOLD,");
    q.sql().add("count(case when IDOPERATIONTYPE = " + id(mvschema::otVoid) + " then 1 end) as VOIDED,");
    q.sql().add("count(case when IDOPERATIONTYPE = " + id(mvschema::otRefund) + " then 1 end) as REFUNDED,");
    q.sql().add("count(case when IDBSO = " + id(mvschema::btK95) + " then 1 end) as K95");
    q.sql().add("from SELL");
    q.sql().add("where SELLDATE >= ", in.day, " and SELLDATE < ", in.nextDay);
    q.sql().add("and IDPERSON = ", in.person);
    q.open();
    edtSell->setText(QString::fromStdString(q.fieldByName("SOLD").asString()));
    edtNull->setText(QString::fromStdString(q.fieldByName("VOIDED").asString()));
    edtReturn->setText(QString::fromStdString(q.fieldByName("REFUNDED").asString()));
    edtK95->setText(QString::fromStdString(q.fieldByName("K95").asString()));
    q.close();
}

// The day's takings by payment order and by travel voucher, from the sales'
// totals: "п/п" the whole of the transfers and the order part of cash plus
// payment order, "ВТ" the vouchers with their order part. A box stays empty
// when no sale of its kinds was made that day.
void TfrmOstatok::fillOrderTakings(const Inputs& in) {
    const std::string order = id(mvschema::ptTransfer);
    const std::string voucher = id(mvschema::ptVPD);
    const std::string mixed = id(mvschema::ptCashTransfer);
    db::Query& q = freshCommand();
    // Example for "п/п": a transfer with VSEGOSPASS 10000 and ITOGP 500 and a mixed sale with
    // ITOGP 3000 give ORDER_WHOLE 10000 and ORDER_PART 3500, so the box shows 13500. The mixed
    // sale's VSEGOSPASS is left out here.
    q.sql().add("select sum(case when IDPAYTYPE = " + order + " then VSEGOSPASS end) as ORDER_WHOLE,");
    q.sql().add("sum(case when IDPAYTYPE = " + order + " or IDPAYTYPE = " + mixed + " then ITOGP end) as ORDER_PART,");
    q.sql().add("count(case when IDPAYTYPE = " + order + " or IDPAYTYPE = " + mixed + " then 1 end) as ORDER_SALES,");
    q.sql().add("sum(case when IDPAYTYPE = " + voucher + " then VSEGOSPASS end) as VOUCHER_WHOLE,");
    q.sql().add("sum(case when IDPAYTYPE = " + voucher + " then ITOGP end) as VOUCHER_PART,");
    q.sql().add("count(case when IDPAYTYPE = " + voucher + " then 1 end) as VOUCHER_SALES");
    q.sql().add("from SELL");
    q.sql().add("where SELLDATE >= ", in.day, " and SELLDATE < ", in.nextDay);
    q.sql().add("and IDPERSON = ", in.person);
    q.open();
    // Reads the current row of `q`, so both calls must come before the close.
    const auto show = [&q](ui::Edit* box, const char* count, const char* whole, const char* part) {
        const double amount = q.fieldByName(whole).asFloat() + q.fieldByName(part).asFloat();
        // The count decides, not the amount: sales that add up to zero still show a number, while
        // a day without such sales leaves the box empty.
        box->setText(q.fieldByName(count).asInteger() > 0 ? QString::fromStdString(money(amount)) : "");
    };
    show(edtPP, "ORDER_SALES", "ORDER_WHOLE", "ORDER_PART");
    show(edtVT, "VOUCHER_SALES", "VOUCHER_WHOLE", "VOUCHER_PART");
    q.close();
}

void TfrmOstatok::btnReportClick() {
    // Without a cashier the user has already been told, so the method just ends and the last
    // figures stay in the boxes.
    const auto in = chosenInputs();
    if (!in) return;
    // The report shows this very calculation, so its header and its figures
    // always belong to the same day and cashier.
    calculate(*in);
    // The callback holds references to this method's locals, so it is valid only while runReport
    // is running.
    report::runReport(kTemplateName, [&] { writeReport(*in); });
}

void TfrmOstatok::writeReport(const Inputs& in) {
    // The fixed cells go in first: row 14 lies below the line row, and each row inserted later
    // pushes the closing figure further down. It is copied as the text of its box, whereas the
    // opening balance goes in as a number.
    report::writeCells({{3, 3, in.day.dateText()},
                        {5, 3, in.personName},
                        {7, 3, m_openingBalance},
                        {14, 3, edtOstOut->text().toStdString()}});
    // Both calls insert at the same row, so the block written second ends up on top. Collections
    // A, B and sales X, Y read X, Y, A, B from row 11 down; swapping the calls would swap the
    // blocks.
    writeCollections(in);
    writeSales(in);
}

// The cash the cashier handed in on the day (not what went to another
// cashier), each row inserted at the line row, so they come out in order.
void TfrmOstatok::writeCollections(const Inputs& in) {
    struct Line {
        std::string code;
        std::optional<std::string> firm;
        double amount;
    };
    db::Query& q = freshCommand();
    q.sql().add("select ic.INKASSACODENAME, i.TOFIRM, f.FIRMNAME, i.SUMMA");
    q.sql().add("from INKASSA i");
    // Left joins keep a movement in the report even when its code or firm finds no match.
    q.sql().add("left join INKASSACODE ic on ic.IDINKASSACODE = i.CODE");
    q.sql().add("left join FIRM f on f.IDFIRM = i.TOFIRM");
    q.sql().add("where i.INKASSADATE >= ", in.day, " and i.INKASSADATE < ", in.nextDay);
    q.sql().add("and i.IDPERSON = ", in.person);
    q.sql().add("and i.TOPERSON is null");
    // The id settles the order of movements that carry the same date and time.
    q.sql().add("order by i.INKASSADATE, i.IDINKASSA");
    q.open();
    std::vector<Line> lines;
    for (; !q.eof(); q.next()) {
        // The sign is turned round for the report: a SUMMA of -1500 is listed as 1500.
        Line line{q.fieldByName("INKASSACODENAME").asString(), std::nullopt,
                  cash_desk::roundKopecks(-q.fieldByName("SUMMA").asFloat())};
        // Without a firm the optional stays empty, and column 3 of that row is then not written at
        // all.
        if (!q.fieldByName("TOFIRM").isNull()) line.firm = q.fieldByName("FIRMNAME").asString();
        lines.push_back(std::move(line));
    }
    q.close();
    // Goes backwards because each insertion pushes the earlier rows down: inserting 3, 2, 1 leaves
    // 1, 2, 3 from top to bottom.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        Uopenoffice::InsertRow();
        Uopenoffice::SetCellStrValue(kLineRow, 1, it->code);
        if (it->firm) Uopenoffice::SetCellStrValue(kLineRow, 3, *it->firm);
        Uopenoffice::SetCellStrValue(kLineRow, 8, it->amount);
    }
}

// The day's sales of the cashier per blank type, operation and pay kind.
void TfrmOstatok::writeSales(const Inputs& in) {
    // One report row held in memory; `amounts` follows the order of kAmounts.
    struct Line {
        std::string bso, operation, payType;
        std::int32_t counts;
        std::vector<workbook::Currency> amounts;
    };
    // The order here sets the sheet columns: PRICE at index 0 goes to column 5, VSEGOSPASS at
    // index 6 to column 11. Adding or moving a name shifts the columns after it, which must then
    // still suit the template.
    static const char* const kAmounts[] = {"PRICE", "TAXRU", "AGS", "CKS", "FUEL", "COMMISION", "VSEGOSPASS"};
    db::Query& q = freshCommand();
    q.sql().add("select * from VSELLSDAY");
    // The view is matched on the exact day value and on the cashier's name, while the queries on
    // SELL and INKASSA use a date range and the person id.
    q.sql().add("where SELLDATE = ", in.day);
    q.sql().add("and PERSONNAME = ", in.personName);
    q.sql().add("order by BSONAME, OPERATIONNAME, PAYTYPENAME");
    q.open();
    std::vector<Line> lines;
    for (; !q.eof(); q.next()) {
        Line line{q.fieldByName("BSONAME").asString(), q.fieldByName("OPERATIONNAME").asString(),
                  q.fieldByName("PAYTYPENAME").asString(),
                  static_cast<std::int32_t>(q.fieldByName("COUNTS").asInteger()), {}};
        for (const char* amount : kAmounts) line.amounts.push_back(currency(q.fieldByName(amount)));
        lines.push_back(std::move(line));
    }
    q.close();
    // Last line first, as with the collections, so the sheet keeps the order by blank type,
    // operation and pay kind.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        Uopenoffice::InsertRow();
        report::writeCells({{kLineRow, 1, it->bso}, {kLineRow, 2, it->operation},
                            {kLineRow, 3, it->payType}, {kLineRow, 4, it->counts}});
        // Columns 1 to 4 hold the names and the count, so the amounts start at 5.
        for (size_t i = 0; i < it->amounts.size(); ++i)
            Uopenoffice::SetCellStrValue(kLineRow, static_cast<std::int32_t>(5 + i), it->amounts[i]);
    }
}
