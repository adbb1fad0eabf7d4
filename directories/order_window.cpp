/*
 * Turns a date range and an optional cashier into a spreadsheet of blank-number runs. The OK
 * button hands writeDocument to the report runner; it writes the header, then walks the blank
 * types, reads the matching blanks of each, groups them into runs and writes one row per run.
 * Every statement goes through the shared qryCommand, so each result is copied into a vector and
 * closed before the next statement starts.
 */
#include "directories/order_window.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/mv_dm.h"
#include "schema/cash_desk_days.h"
#include "schema/fixed_ids.h"
#include "spreadsheet/report.h"
#include "spreadsheet/uopenoffice.h"

namespace {

// Row of the template where the runs are written (its selection).
constexpr std::int32_t kRunRow = 10;

// Hands out the same shared query each time, closed and without text. A result still being read
// through it ends here, so copy the rows out before calling this again.
db::Query& freshCommand() {
    db::Query& q = dmMain->qryCommand;
    q.close();
    q.sql().clear();
    return q;
}

// Runs the statement already in `q`, which must select SERIA and NUMBER. No rows give an empty
// vector. Neither caller sorts its statement, so nothing may count on the order of the blanks.
std::vector<blank_runs::Blank> readBlanks(db::Query& q) {
    std::vector<blank_runs::Blank> blanks;
    q.open();
    for (; !q.eof(); q.next())
        blanks.push_back({q.fieldByName("SERIA").asString(), q.fieldByName("NUMBER").asString()});
    q.close();
    return blanks;
}

// Opens only what is closed, so a list in use keeps its current row.
void openLists() {
    if (!dmMain->qryPerson.active()) dmMain->qryPerson.open();
    if (!dmMain->qryBSO.active()) dmMain->qryBSO.open();
}

}  // namespace

TfrmOrder::TfrmOrder() : ui::ChildWindow("frmOrder") {
    setWindowTitle("Расходный ордер");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Label1 = new ui::Label("Label1", "c", this);  // a Latin c, as the document writes it
    dteBegin = new ui::DatePicker("dteBegin", this);
    form->addRow(Label1, dteBegin);
    Label2 = new ui::Label("Label2", "по", this);
    dteEnd = new ui::DatePicker("dteEnd", this);
    form->addRow(Label2, dteEnd);
    Label3 = new ui::Label("Label3", "Кассир", this);
    DBLookupComboBox1 = new ui::DbLookupEdit("DBLookupComboBox1", this);
    // The key only tells whether a cashier is chosen; the query and the sheet use the shown name.
    DBLookupComboBox1->setList(&dmMain->dsPerson, "IDPERSON", "PERSONNAME");
    form->addRow(Label3, DBLookupComboBox1);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new ui::Button("BitBtn1", "OK", this);
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
}

void TfrmOrder::FormCreate() {
    openLists();
    const QDate today = QDate::currentDate();
    const db::DateTime day = db::DateTime::date(today.year(), today.month(), today.day());
    dteBegin->setValue(day);
    dteEnd->setValue(day);
}

void TfrmOrder::FormActivate() { openLists(); }

// The blank types in id order, read apart from the shared list, whose
// current row other windows read.
std::vector<TfrmOrder::BlankType> TfrmOrder::blankTypes() const {
    db::Query& q = freshCommand();
    q.sql().add("select IDBSO, BSONAME from BSO");
    q.sql().add("order by IDBSO");
    q.open();
    std::vector<BlankType> types;
    for (; !q.eof(); q.next())
        types.push_back({q.fieldByName("IDBSO").asInteger(), q.fieldByName("BSONAME").asString()});
    q.close();
    return types;
}

// The blanks of this type that the cashier took into custody in the range.
std::vector<blank_runs::Blank> TfrmOrder::cashierBlanks(const std::string& typeName,
                                                        const std::string& cashier) const {
    // VBSOLOG1 is matched by type name and cashier name, not by ids as in warehouseBlanks.
    db::Query& q = freshCommand();
    q.sql().add("select b.SERIA, b.NUMBER from VBSOLOG1 b");
    q.sql().add("where b.BSONAME = ", typeName);
    q.sql().add("and b.PERSONNAME = ", cashier);
    q.sql().add("and b.DATEIN >= ", dteBegin->value().dateOnly());
    // The upper bound is the midnight after the end day and is excluded: an end of 5 March gives <
    // 6 March, so an entry at 23:59 on the 5th still counts.
    q.sql().add("and b.DATEIN < ", cash_desk::nextDay(dteEnd->value()));
    return readBlanks(q);
}

// The blanks of this type received in the range that the warehouse holds.
std::vector<blank_runs::Blank> TfrmOrder::warehouseBlanks(std::int64_t type) const {
    db::Query& q = freshCommand();
    q.sql().add("select SERIA, NUMBER from BSOORDER");
    q.sql().add("where IDBSO = ", type);
    q.sql().add("and BSODATAIN >= ", dteBegin->value().dateOnly());
    q.sql().add("and BSODATAIN < ", cash_desk::nextDay(dteEnd->value()));
    // A blank counts as held by the warehouse when it has no holder or the fixed stock holder. The
    // parentheses keep the `or` from loosening the type and date conditions.
    q.sql().add("and (IDPERSON is null or IDPERSON = " + std::to_string(mvschema::fpStock) + ")");
    return readBlanks(q);
}

void TfrmOrder::BitBtn1Click() {
    report::runReport(kTemplateName, [this] { writeDocument(); });
}

void TfrmOrder::writeDocument() {
    // An empty cashier box is a valid choice here and switches the whole document to the
    // warehouse's blanks.
    const bool byCashier = !DBLookupComboBox1->keyValue().isNull();
    const std::string cashier = DBLookupComboBox1->text().toStdString();
    // Each entry is row, column, value. All fixed cells are written before the loop, because the
    // rows inserted there move whatever lies below: the "Получил" line written to row 13 ends up
    // in row 18 after five runs.
    report::writeCells({{4, 1, "Дата c " + dteBegin->value().dateText()},
                        {4, 3, "по " + dteEnd->value().dateText()},
                        {2, 1, "Морвел " + dmMain->ShortName}});
    if (byCashier)
        report::writeCells({{3, 1, "Кассир " + cashier}, {13, 1, "Получил: " + cashier}});

    // The type list is read and closed before the first pass, so the body may reuse the shared
    // query.
    for (const BlankType& type : blankTypes()) {
        const auto blanks = byCashier ? cashierBlanks(type.name, cashier) : warehouseBlanks(type.id);
        for (const blank_runs::Run& run : blank_runs::findRuns(blanks)) {
            // The same row is filled for each run, and the insertion then frees it for the next.
            // With runs A and B, A goes from row 10 to 11, then B takes row 10 and is pushed to 11
            // while A moves to 12.
            report::writeCells({{kRunRow, 1, type.name + " " + run.seria},
                                {kRunRow, 2, run.first},
                                {kRunRow, 3, run.last},
                                {kRunRow, 4, run.count}});
            Uopenoffice::InsertRow();
        }
    }
}
