/*
 * Creates a small embedded ticket-sale database, opens two queries over it and builds a window
 * whose controls edit the sale rows. createSampleDatabase must have written the file before
 * SampleData connects to it, and SampleData has both queries open before the window binds its
 * controls to their data sources. The window holds SampleData by reference, so the data must
 * outlive it. Both queries run in the one work transaction, and the window's handlers record what
 * they find there in the journal.
 */
#include "tests/platform/ui/sample_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/services.h"

namespace ui_test {
namespace {

const char* const kSchema[] = {
    "create table PAYTYPE (IDPAYTYPE integer not null primary key, PAYTYPENAME varchar(30))",
    "create table SELL (IDSELL integer not null primary key, PASSENGERNAME varchar(40), "
    "PRICE double precision, IDPAYTYPE integer, SELLDATE date, NDS char(1))",
    "create generator GEN_SELL_ID",
};

// SELL values are positional and follow the column order of the create table above. Setting the
// generator to 100 keeps new keys clear of rows 1 to 4: the next one is 101. The tests rely on
// these prices, whose sum is 1500.5 + 12345.67 + 800 + 2100.25 = 16746.42.
const char* const kRows[] = {
    "insert into PAYTYPE values (1, 'Наличные')",
    "insert into PAYTYPE values (2, 'Безналичные')",
    "insert into PAYTYPE values (3, 'Кредитная карта')",
    "insert into SELL values (1, 'ИВАНОВ И.И.', 1500.5, 1, '05.01.2026', '1')",
    "insert into SELL values (2, 'ПЕТРОВА А.С.', 12345.67, 2, '05.01.2026', '0')",
    "insert into SELL values (3, 'СИДОРОВ П.П.', 800, 1, '06.01.2026', '0')",
    "insert into SELL values (4, 'ИВАНОВА М.В.', 2100.25, 3, '07.01.2026', '1')",
    "set generator GEN_SELL_ID to 100",
};

// Gives each statement a transaction of its own, because a table created here can take rows only
// once its creation is committed. If execute throws, the commit is not reached.
void run(db::Connection& c, const char* sql) {
    db::Transaction t(c);
    db::Statement s(t, sql);
    s.execute();
    t.commit();
}

}  // namespace

void createSampleDatabase(const std::string& databaseFile) {
    auto c = db::Connection::create({databaseFile});
    for (const char* sql : kSchema) run(*c, sql);
    for (const char* sql : kRows) run(*c, sql);
    // Closed before returning, since the tests then copy the finished file for each case.
    c->close();
}

// Members are initialized in the order the struct declares them, not the order written here: the
// connection has to come before the transaction, and the transaction and sellUpdate before the
// queries.
SampleData::SampleData(const std::string& databaseFile)
    : connection(std::make_unique<db::Connection>(db::ConnectionParams{databaseFile})),
      // As the program's shared work transaction: every statement sees what other desks committed.
      work(std::make_unique<db::Transaction>(*connection, db::Isolation::ReadCommitted)),
      qrySell(work.get()),
      qryPayType(work.get()),
      dsSell(&qrySell),
      dsPayType(&qryPayType) {
    qrySell.setName("qrySell");
    qrySell.sql().add("select * from SELL order by IDSELL");
    sellUpdate.insertSql().add(
        "insert into SELL (IDSELL, PASSENGERNAME, PRICE, IDPAYTYPE, SELLDATE, NDS) "
        "values (:IDSELL, :PASSENGERNAME, :PRICE, :IDPAYTYPE, :SELLDATE, :NDS)");
    // The key is itself assigned, so the row is found by OLD_IDSELL, the key before the edit:
    // changing 3 to 7 sets 7 where the key is still 3.
    sellUpdate.modifySql().add(
        "update SELL set IDSELL = :IDSELL, PASSENGERNAME = :PASSENGERNAME, PRICE = :PRICE, "
        "IDPAYTYPE = :IDPAYTYPE, SELLDATE = :SELLDATE, NDS = :NDS where IDSELL = :OLD_IDSELL");
    sellUpdate.deleteSql().add("delete from SELL where IDSELL = :OLD_IDSELL");
    qrySell.setUpdateObject(&sellUpdate);
    // A new row gets its key as soon as it is inserted, before any post.
    qrySell.setGeneratorField("IDSELL", "GEN_SELL_ID");
    qryPayType.setName("qryPayType");
    qryPayType.sql().add("select * from PAYTYPE order by IDPAYTYPE");
    work->start();
    qryPayType.open();
    qrySell.open();
}

// Closes the queries before ending the transaction they read in. The rollback drops whatever was
// left uncommitted, and is skipped if the transaction has already ended.
SampleData::~SampleData() {
    qrySell.close();
    qryPayType.close();
    if (work->active()) work->rollback();
}

// The controls are kept as raw pointers because their Qt parents own and delete them.
TfrmSample::TfrmSample(SampleData& data) : ui::ChildWindow("frmSample"), m_data(data) {
    setWindowTitle("Продажа авиабилета");
    auto* layout = new QVBoxLayout(this);

    dxDBGrid = new ui::DbGrid("dxDBGrid", this);
    dxDBGrid->addColumn("IDSELL", "№");
    dxDBGrid->addColumn("PASSENGERNAME", "Пассажир");
    // One pattern for positive numbers and one for negative, split by the semicolon: 12345.67
    // shows as "12 345,67".
    dxDBGrid->addColumn("PRICE", "Тариф").setDisplayFormat(",0.00;-,0.00");
    // Hidden, yet still a column, so the grid can group by it.
    dxDBGrid->addColumn("IDPAYTYPE", "Оплата").setVisible(false);
    dxDBGrid->addColumn("SELLDATE", "Дата");
    dxDBGrid->addColumn("NDS", "НДС").setKind(ui::ColumnKind::Check);
    dxDBGrid->addColumn("БСО к обмену", "БСО к обмену");  // no such field: always empty
    dxDBGrid->setHeaderSorting(true);
    dxDBGrid->setFooterVisible(true);
    // The footer follows the filter: all four rows give 4 and 16 746,42, while the two matching
    // "иванов" give 2 and 3 600,75.
    dxDBGrid->addSummary("IDSELL", ui::SummaryKind::Count);
    dxDBGrid->addSummary("PRICE", ui::SummaryKind::Sum);
    dxDBGrid->bind(&data.dsSell);
    layout->addWidget(dxDBGrid, 1);

    auto* bar = new QHBoxLayout;
    DBNavigator = new ui::DbNavigator("DBNavigator", this);
    DBNavigator->bind(&data.dsSell);
    DBNavigator->onClick = [this](ui::DbNavigator::Button b) { DBNavigatorClick(b); };
    cbxFilter = new ui::CheckBox("cbxFilter", "Фильтр", this);
    cbxFilter->onClick = [this] { cbxFilterClick(); };
    lblReadOnly = new ui::Label("lblReadOnly", "Режим просмотра", this);
    bar->addWidget(DBNavigator);
    bar->addWidget(cbxFilter);
    bar->addStretch();
    bar->addWidget(lblReadOnly);
    layout->addLayout(bar);

    PageControl = new ui::PageControl("PageControl", this);
    TabSheet1 = PageControl->addPage("TabSheet1", "Пассажир");
    TabSheet2 = PageControl->addPage("TabSheet2", "Оплата");
    PageControl->setPageEnabled(TabSheet2, false);
    layout->addWidget(PageControl);

    auto* form = new QFormLayout(TabSheet1);
    edtPasName = new ui::DbEdit("edtPasName", TabSheet1);
    edtPasName->bind(&data.dsSell, "PASSENGERNAME");
    edtPasName->onExit = [this] { edtPasNameExit(); };
    form->addRow("Фамилия, инициалы", edtPasName);
    dedPrice = new ui::DbCurrencyEdit("dedPrice", TabSheet1);
    dedPrice->bind(&data.dsSell, "PRICE");
    form->addRow("Тариф", dedPrice);
    dedPayType = new ui::DbLookupEdit("dedPayType", TabSheet1);
    // The sale stores the key while the edit shows the name: IDPAYTYPE 2 appears as "Безналичные".
    dedPayType->setList(&data.dsPayType, "IDPAYTYPE", "PAYTYPENAME");
    dedPayType->bind(&data.dsSell, "IDPAYTYPE");
    dedPayType->onChange = [this] { dedPayTypeChange(); };
    form->addRow("Форма оплаты", dedPayType);
    dxDBDateEdit1 = new ui::DbDateEdit("dxDBDateEdit1", TabSheet1);
    dxDBDateEdit1->bind(&data.dsSell, "SELLDATE");
    form->addRow("Дата продажи", dxDBDateEdit1);
    dxDBCheckEdit1 = new ui::DbCheckEdit("dxDBCheckEdit1", "НДС", TabSheet1);
    dxDBCheckEdit1->bind(&data.dsSell, "NDS");
    form->addRow("", dxDBCheckEdit1);
    GroupBox1 = new ui::GroupBox("GroupBox1", "Примечание", TabSheet1);
    auto* groupLayout = new QHBoxLayout(GroupBox1);
    // Not bound to a data source, so text typed here reaches no field of the sale.
    edtNotes = new ui::Edit("edtNotes", GroupBox1);
    groupLayout->addWidget(edtNotes);
    form->addRow(GroupBox1);
}

void TfrmSample::FormCreate() {
    ui::showStatus("Открывается форма продажи билета");
    PageControl->setActivePage(TabSheet1);
    journal.push_back("create");
}

// Runs each time the window becomes the active one, not just on opening, so the counter grows as
// the user switches between windows.
void TfrmSample::FormActivate() {
    ++activations;
    journal.push_back("activate");
    lblReadOnly->setFontColor(Qt::red);
    ui::showStatus("Ввод проданного билета");
}

// The edit has written its text to the field by now, so the journal gets the new name, not the one
// before typing.
void TfrmSample::edtPasNameExit() {
    const db::Dataset& sell = m_data.qrySell;
    journal.push_back(std::string("exit ") + (sell.editing() ? "editing " : "browse ") +
                      sell.fieldByName("PASSENGERNAME").asString());
}

void TfrmSample::dedPayTypeChange() {
    // The handler reads the list's current row, as the program's handlers do.
    journal.push_back("paytype " + m_data.qryPayType.fieldByName("PAYTYPENAME").asString());
}

// The navigator has already acted when this runs, so the state and the zero-based row are those
// after the click: Next from the first row logs "browse row 1".
void TfrmSample::DBNavigatorClick(ui::DbNavigator::Button button) {
    const db::Dataset& sell = m_data.qrySell;
    // Any state other than Insert or Edit is logged as "browse".
    const char* state = sell.state() == db::DatasetState::Insert ? "insert"
                        : sell.state() == db::DatasetState::Edit ? "edit"
                                                                 : "browse";
    journal.push_back("navigator " + std::to_string(static_cast<int>(button)) + " " + state +
                      " row " + std::to_string(sell.currentIndex()));
}

// Switches the filter on or off without touching its text, so a filter text set while the box is
// clear hides no rows until it is ticked.
void TfrmSample::cbxFilterClick() { dxDBGrid->setFilterActive(cbxFilter->isChecked()); }

}  // namespace ui_test
