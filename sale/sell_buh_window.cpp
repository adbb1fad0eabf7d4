/*
 * Builds a window that narrows from day totals to one day's tickets to one ticket. FormCreate
 * opens qryvSells; a double click there fills qryvBuhView and reveals the ticket grid and the
 * detail panel; a click on a ticket runs showTicket, which opens qrySell and, through dsSell, the
 * passenger, coupon and route queries. The six queries share dmMain->IBTransactionSell, whose
 * commit closes them, so the handlers test active() before they read a row. The lookup directories
 * belong to dmMain and must be open before the detail can show names for keys.
 */
#include "sale/sell_buh_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QVBoxLayout>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/mv_date.h"
#include "core/mv_dm.h"
#include "platform/db/database.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"
#include "sale/grid_search.h"

namespace {

// One pattern for the grids and the detail edits, so that an amount looks the same in both.
const char* const kMoney = ",0.00;-,0.00";

using Captions = std::initializer_list<std::pair<const char*, const char*>>;

// How a detail control shows its field.
enum class Show { Text, Money, Date, Lookup };

// Filled by position in the tables of buildDetail, so the order of the members matters. Those
// after `field` have defaults: a plain text control gives three values, a money or date control
// four, a lookup all seven.
struct DetailControl {
    const char* name;     // the component's name
    const char* caption;  // its label
    const char* field;
    Show show = Show::Text;
    // For a lookup: the directory's data source, key and shown column.
    db::DataSource* list = nullptr;
    const char* listKey = nullptr;
    const char* listField = nullptr;
};

// A group of controls on one data source, laid out two columns of label and control.
QGroupBox* detailGroup(const QString& caption, db::DataSource* source,
                       const std::vector<DetailControl>& controls, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    auto* grid = new QGridLayout(group);
    int row = 0;
    int column = 0;
    for (const DetailControl& c : controls) {
        QWidget* control = nullptr;
        switch (c.show) {
            case Show::Text:
            // Text and money differ only in the class and the format; both are held through the
            // base pointer `edit`, so the binding and the read-only setting below serve either.
            case Show::Money: {
                ui::DbEdit* edit = nullptr;
                if (c.show == Show::Money) {
                    auto* number = new ui::DbNumberEdit(c.name, group);
                    number->setDisplayFormat(kMoney);
                    edit = number;
                } else {
                    edit = new ui::DbEdit(c.name, group);
                }
                edit->bind(source, c.field);
                edit->setReadOnly(true);
                control = edit;
                break;
            }
            case Show::Date: {
                auto* date = new ui::DbDateEdit(c.name, group);
                date->bind(source, c.field);
                date->setReadOnly(true);
                control = date;
                break;
            }
            case Show::Lookup: {
                auto* lookup = new ui::DbLookupEdit(c.name, group);
                lookup->bind(source, c.field);
                // The bound field holds a key and the list turns it into a name: IDPERSON is
                // looked up in dsPersonAll and shown as PERSONNAME. The directory must be open for
                // that, which openDirectories sees to.
                lookup->setList(c.list, c.listKey, c.listField);
                lookup->setEnabled(false);  // shown, never chosen
                control = lookup;
                break;
            }
        }
        // The label's object name comes from the control's, so edtSeria gets lbledtSeria.
        auto* label = new ui::Label(QString("lbl") + c.name, c.caption, group);
        // Each pair takes two grid columns: the first control has its label in 0 and itself in 1,
        // the second uses 2 and 3, and the third starts row 1 at column 0 again.
        grid->addWidget(label, row, column * 2);
        grid->addWidget(control, row, column * 2 + 1);
        if (++column == 2) {
            column = 0;
            ++row;
        }
    }
    return group;
}

// Takes the column by reference as addColumn returns it, so a column is added and formatted in one
// expression.
void money(ui::DbGridColumn& column) { column.setDisplayFormat(kMoney); }

}  // namespace

// Every query gets the same transaction, and each data source is declared in the class right after
// its query, so the query is built before the source that points at it and destroyed after it. The
// constructor only prepares texts, fields and widgets; the first query is opened in FormCreate.
TfrmSellBuh::TfrmSellBuh()
    : ui::ChildWindow("frmSellBuh"),
      qryvSells(dmMain->IBTransactionSell.get()),
      dsvSells(&qryvSells),
      qryvBuhView(dmMain->IBTransactionSell.get()),
      dsvBuhView(&qryvBuhView),
      qrySell(dmMain->IBTransactionSell.get()),
      dsSell(&qrySell),
      qryPassenger(dmMain->IBTransactionSell.get()),
      dsPassenger(&qryPassenger),
      qryCupon(dmMain->IBTransactionSell.get()),
      dsCupon(&qryCupon),
      qryTrace(dmMain->IBTransactionSell.get()),
      dsTrace(&qryTrace) {
    setWindowTitle("Просмотр билетов");
    TdmMain& dm = *dmMain;
    qryvSells.setName("qryvSells");
    qryvBuhView.setName("qryvBuhView");
    qrySell.setName("qrySell");

    // The ticket's passenger, coupons and route follow the ticket.
    qryPassenger.setName("qryPassenger");
    qryPassenger.sql().add("select * from  PASSENGER");
    // The parameter is not set by hand anywhere in this window: it comes from the current row of
    // dsSell, as :idsell and :IDSELL do for the coupons and the route.
    qryPassenger.sql().add("where idPASSENGER=:PASSENGER");
    qryPassenger.sql().add("order by IDPASSENGER");
    qryPassenger.setDataSource(&dsSell);
    // IDDOCUMENTTYPE has to stay in this list, as lkpDocType below is keyed on it.
    for (const char* f : {"IDPASSENGER", "IDFIRM", "IDDOCUMENTTYPE", "PASSENGERNAME", "DOCUMENTSERIA",
                          "DOCUMENTNUMBER", "VPDSERIA", "VPDNUMBER"})
        qryPassenger.addField(f);
    // A field that already holds the document type's name, which is why ledDocType in buildDetail
    // is a plain text control and not a lookup.
    qryPassenger.addLookupField("lkpDocType", "IDDOCUMENTTYPE", dm.qryDocType, "IDDOCUMENTTYPE",
                                "DOCUMENTTYPENAME");

    qryCupon.setName("qryCupon");
    qryCupon.sql().add("select * from  CUPON ");
    // A left join, so that a coupon whose airline is not in the directory is still listed.
    qryCupon.sql().add("left join AirCompany on (idaircompany=airid)");
    qryCupon.sql().add("where sellid= :idsell");
    qryCupon.sql().add("Order by CUPONID");
    qryCupon.setDataSource(&dsSell);

    qryTrace.setName("qryTrace");
    qryTrace.sql().add("select * from TRACE");
    qryTrace.sql().add("Where IDSELL=:IDSELL");
    // The key gives the order of the points, so the route grid reads from the first city to the
    // last.
    qryTrace.sql().add("Order by IDTRACE");
    qryTrace.setDataSource(&dsSell);
    for (const char* f : {"IDTRACE", "CITYFROM", "IDSELL"}) qryTrace.addField(f);
    qryTrace.addLookupField("lkpCity", "CITYFROM", dm.qryCity, "IDCITY", "CITYNAME");

    // Nothing here is typed into.
    for (db::DataSource* s : {&dsvSells, &dsvBuhView, &dsSell, &dsPassenger, &dsCupon, &dsTrace})
        s->setAutoEdit(false);

    // Both calls must come before the layout below, which takes the grids and the panel they
    // create.
    buildGrids();
    buildDetail();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The stretch factors are 1, 1 and 2. A layout gives hidden widgets no room, so the day list
    // fills the window until a double click shows the other two, and the panel then gets the
    // largest share.
    column->addWidget(dxDBGrid1, 1);
    column->addWidget(dxDBGrid, 1);
    column->addWidget(pnlMain, 2);
}

TfrmSellBuh::~TfrmSellBuh() = default;

// Creates the day grid and the ticket grid and ties their clicks to the handlers. The field names
// must match the columns of the day totals query and of vBuhView.
void TfrmSellBuh::buildGrids() {
    dxDBGrid1 = new ui::DbGrid("dxDBGrid1", this);
    dxDBGrid1->setReadOnly(true);
    dxDBGrid1->setHeaderSorting(true);
    dxDBGrid1->setGroupPanelVisible(true);
    // The day and the cashier stay the first two columns: a double click reads them.
    dxDBGrid1->addColumn("SELLDATE", "Дата");
    dxDBGrid1->addColumn("PERSONNAME", "Каcсир");
    dxDBGrid1->addColumn("COUNTS", "Кол-во");
    for (const auto& [field, caption] :
         Captions{{"PRICE", "Цена"}, {"TAXRU", "TахRU"}, {"ITOGO", "Итог"}, {"COMMISION", "Коммисия"},
                  {"TAXNDS", "НДС"}, {"VSEGOSPASS", "Всего"}})
        money(dxDBGrid1->addColumn(field, caption));
    dxDBGrid1->bind(&dsvSells);
    dxDBGrid1->onDblClick = [this] { dxDBGrid1DblClick(); };

    dxDBGrid = new ui::DbGrid("dxDBGrid", this);
    dxDBGrid->setReadOnly(true);
    new sale::GridSearch(*dxDBGrid);  // typing searches the clicked column
    dxDBGrid->setHeaderSorting(true);
    dxDBGrid->addColumn("PERSENT", "%");
    money(dxDBGrid->addColumn("COMMISION", "Комиссия"));
    dxDBGrid->addColumn("BSONUMBER", "№ БСО");
    // Hidden, like PERSONNAME below: the list holds one day and one cashier, so these columns
    // would repeat one value in every row.
    dxDBGrid->addColumn("SELLDATE", "Дата продажи").setVisible(false);
    dxDBGrid->addColumn("AIRCODE", "АК");
    dxDBGrid->addColumn("DATEDEPART", "Дата вылета");
    for (const auto& [field, caption] :
         Captions{{"PRICE", "Цена"}, {"TAXRU", "Такса RU"}, {"AGS", "АГС"}, {"CKS", "Прочее"},
                  {"FUEL", "Топливный сбор"}, {"VSEGOSPASS", "Всего"}})
        money(dxDBGrid->addColumn(field, caption));
    dxDBGrid->addColumn("PERSONNAME", "Касир").setVisible(false);
    dxDBGrid->addColumn("PAYTYPENAME", "Вид оплаты");
    for (const auto& [field, caption] :
         Captions{{"CITYNAME5", "Город5"}, {"CITYNAME4", "Город4"}, {"CITYNAME3", "Город3"},
                  {"CITYNAME2", "Город2"}, {"CITYNAME1", "Город1"}})
        dxDBGrid->addColumn(field, caption);
    // The ticket's key. dxDBGridClick reads it from the dataset by name and not from this column,
    // so the column may be moved without affecting the click.
    dxDBGrid->addColumn("IDSELL");
    dxDBGrid->bind(&dsvBuhView);
    dxDBGrid->onClick = [this] { dxDBGridClick(); };
    // Stays hidden until dxDBGrid1DblClick has a day's tickets to put in it.
    dxDBGrid->hide();
}

// Lays out the chosen ticket from three tables of controls, one for each data source, plus the
// route grid and the button. To show another field, add a row to the table whose query returns it.
void TfrmSellBuh::buildDetail() {
    TdmMain& dm = *dmMain;
    pnlMain = new QWidget(this);
    pnlMain->setObjectName("pnlMain");
    // Created without a parent: the scroll area takes ownership in setWidget below.
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);

    // Fields of the sale itself, from qrySell. A row with Show::Lookup names a directory of
    // dmMain; a new directory must also be added to openDirectories, or its control has no list to
    // read.
    const std::vector<DetailControl> saleControls = {
        {"dxDBDateEdit1", "Дата продажи", "SELLDATE", Show::Date},
        {"dedPerson", "Кассир", "IDPERSON", Show::Lookup, &dm.dsPersonAll, "IDPERSON", "PERSONNAME"},
        {"dxDBLookupEdit2", "Точка продажи", "IDPLACE", Show::Lookup, &dm.dsPlace, "PLACE_ID", "PLACE_NAME"},
        {"edtValidator", "Валидатор", "VALIDATOR"},
        {"dedPayType", "Форма оплаты", "PAYCODE", Show::Lookup, &dm.dsPayType, "IDPAYTYPE", "PAYTYPENAME"},
        {"dedOperType", "Операция", "IDOPERATIONTYPE", Show::Lookup, &dm.dsOperationType,
         "IDOPERATIONTYPE", "OPERATIONNAME"},
        {"ledBSO", "БСО", "IDBSO", Show::Lookup, &dm.dsBSO, "IDBSO", "BSONAME"},
        {"edtNumber", "Номер", "BSONUMBER"},
        {"edtSeria", "Серия", "BSOSERIA"},
        {"ledBSOFine", "№ к обмену", "IDBSOFINE"},
        {"dedIDCupon", "Серийный номер", "IDNUMBER"},
        {"edBronNumber", "Номер брони", "BRONNUMBER"},
        {"ledCarryType", "Вид перевозки", "IDCARRYTYPE", Show::Lookup, &dm.dsCarryType, "IDCARRYTYPE",
         "CARRYTYPENAME"},
        {"dedFirstDate", "Дата первой продажи", "FIRSTDATE", Show::Date},
        {"dbeRZD_Trace", "Ж/д", "TRACE_RZD"},
        {"ledTARIFFTYPE", "Класс тарифа", "IDTARIFF", Show::Lookup, &dm.dsTariffType, "IDTARIFFTYPE",
         "TARIFFNAME"},
        {"cedPriceUE", "Тариф, уе", "CURS", Show::Money},
        {"ledCurrency", "Валюта", "IDCURRENCY", Show::Lookup, &dm.dsCurrency, "IDCURRENCY",
         "CODECURRENCY"},
        {"edK95", "№ К95", "K95NUMBER"},
    };
    const std::vector<DetailControl> passengerControls = {
        {"edtPasName", "Фамилия, инициалы", "PASSENGERNAME"},
        {"ledFirm", "Организация", "IDFIRM", Show::Lookup, &dm.dsFirm, "IDFIRM", "FIRMNAME"},
        {"edtDocSeria", "Серия", "DOCUMENTSERIA"},
        {"edtDocNumber", "Номер", "DOCUMENTNUMBER"},
        {"ledDocType", "Тип", "lkpDocType"},
        {"edtVpdSeria", "Серия ВПД", "VPDSERIA"},
        {"edtVpdNumber", "Номер ВПД", "VPDNUMBER"},
    };
    // These controls show one coupon at a time, the current row of qryCupon. PERSENT is a
    // percentage but takes the Money format too, so it is shown with two decimals.
    const std::vector<DetailControl> couponControls = {
        {"edTarif_Code", "Код тарифа", "TARIF_CODE"},
        {"dxDBDateEdit2", "Дата вылета", "DATEDEPART", Show::Date},
        {"edFlight", "Рейс №", "FLIGHT"},
        {"ledAir", "А/К", "AIRID", Show::Lookup, &dm.dsAirCompany, "IDAIRCOMPANY", "AIRCOMPANYCODE"},
        {"dedPrice", "Тариф", "PRICE", Show::Money},
        {"dedPriceP", "Тариф п/п", "PRICEP", Show::Money},
        {"cedTakcaRU", "ТаксаRU", "TAXRU", Show::Money},
        {"cedTakcaRUPP", "ТаксаRU п/п", "TAXRUP", Show::Money},
        {"dedCKS", "Прочие", "CKS", Show::Money},
        {"dedCKSPP", "Прочие п/п", "CKSP", Show::Money},
        {"dedAGS", "АГС", "AGS", Show::Money},
        {"dedAGSPP", "АГС п/п", "AGSP", Show::Money},
        {"dedFuel", "Топливный", "FUEL", Show::Money},
        {"dedFuelP", "Топливный п/п", "FUELP", Show::Money},
        {"edtItog", "Итого", "ITOGO", Show::Money},
        {"edtItogPP", "Итого п/п", "ITOGP", Show::Money},
        {"edPersent", "% комиссии", "PERSENT", Show::Money},
        {"dedCommission", "Сумма комисии", "COMMISION", Show::Money},
        {"edtCountAll", "Итого к перечислению", "VSEGO", Show::Money},
        {"edtCountPass", "Всего с пассажира", "VSEGOSPASS", Show::Money},
        {"dedIVU", "ИВУ", "IVU", Show::Money},
        {"dedIVUP", "ИВУ п/п", "IVUP", Show::Money},
        {"dedBron", "Бронь", "BRON", Show::Money},
        {"dedBronP", "Бронь п/п", "BRONP", Show::Money},
        {"dedBackPay", "За возврат", "BACKPAY", Show::Money},
        {"dedBackPayP", "За возврат п/п", "BACKPAYP", Show::Money},
        {"edtSborVPD", "Сверхнорм. багаж", "SBORVPD", Show::Money},
        {"edtSborVPDP", "Сверхнорм. багаж п/п", "SBORVPDP", Show::Money},
        {"dedTaxNDS", "НДС", "TAXNDS", Show::Money},
        {"edtAfes", "Афес", "AFES", Show::Money},
        {"edtFine", "Штраф", "FINE", Show::Money},
    };
    // The sale group spans both rows of the first column and the coupon group both rows of the
    // third; the passenger stands above the route in the middle one.
    grid->addWidget(detailGroup("Продажа", &dsSell, saleControls, content), 0, 0, 2, 1);
    grid->addWidget(detailGroup("Пассажир", &dsPassenger, passengerControls, content), 0, 1);

    auto* route = new QGroupBox("Маршрут", content);
    DBGridTrace = new ui::DbGrid("DBGridTrace", route);
    DBGridTrace->setReadOnly(true);
    // TRACE itself stores only the key CITYFROM; lkpCity is the lookup field the constructor adds
    // to qryTrace to give the city's name.
    DBGridTrace->addColumn("lkpCity", "Город");
    DBGridTrace->bind(&dsTrace);
    (new QVBoxLayout(route))->addWidget(DBGridTrace);
    grid->addWidget(route, 1, 1);
    grid->addWidget(detailGroup("Купон", &dsCupon, couponControls, content), 0, 2, 2, 1);

    auto* scroll = new QScrollArea(pnlMain);
    scroll->setWidget(content);
    // The content grows with the panel, and scroll bars appear once the panel is smaller than the
    // content needs.
    scroll->setWidgetResizable(true);
    BitBtn1 = new ui::Button("BitBtn1", "Сохранить", pnlMain);
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* column = new QVBoxLayout(pnlMain);
    column->setContentsMargins(0, 0, 0, 0);
    // The scroll area takes the spare height and the button row lies outside it, so the button
    // stays in sight however far the detail is scrolled.
    column->addWidget(scroll, 1);
    column->addLayout(buttons);
    pnlMain->hide();
}

// ---------------------------------------------------------------- the day list

void TfrmSellBuh::FormCreate() {
    TdmMain& dm = *dmMain;
    db::SqlText& sql = qryvSells.sql();
    // The file supplies the start of the query and the lines below add to its end, so it must stop
    // before any WHERE or GROUP BY and must give the table that holds IDPERSON the alias s.
    core::loadQueryFile(sql, core::kDayTotalsQueryFile);
    // Narrows the list to the cashier's own days. The ticket list needs no such test, as its day
    // and cashier are taken from a row of this list.
    if (dm.IsCashier) sql.add("Where s.IDPERSON = ", core::cashierPerson(dm));
    sql.add("Group by SellDate,PersonName");
    sql.add("Order by SellDate desc");
    qryvSells.open();
}

// A commit of the shared transaction (a sale window closing) closes the
// window's lists: the day list comes back with the window.
void TfrmSellBuh::FormActivate() {
    if (subWindow() && !subWindow()->isMaximized()) setMaximized();
    // The text built in FormCreate is still in the query, cashier's limit included, so opening it
    // is enough. The ticket list is not reopened here; the next double click does that.
    if (!qryvSells.active()) qryvSells.open();
}

void TfrmSellBuh::openDirectories() {
    TdmMain& dm = *dmMain;
    // Covers the directories behind the lookup controls, and also qryCity and qryDocType, which
    // feed the lookup fields lkpCity and lkpDocType. One already open is left as it is, so calling
    // this on every double click reopens only what was closed meanwhile.
    for (db::Dataset* d : std::initializer_list<db::Dataset*>{
             &dm.qryAirCompany, &dm.qryBSO, &dm.qryCarryType, &dm.qryCity, &dm.qryOperationType,
             &dm.qryDocType, &dm.qryPayType, &dm.qryPersonAll, &dm.qryPlace, &dm.qryTariffType,
             &dm.qryCurrency, &dm.qryFirm})
        if (!d->active()) d->open();
}

void TfrmSellBuh::dxDBGrid1DblClick() {
    ui::BusyCursor busy;
    // Without an open list and a current row there is no day to read, and the windows below stay
    // as they are.
    if (!qryvSells.active() || qryvSells.currentIndex() < 0) return;
    openDirectories();
    // The day and the cashier of the first two columns, bound as values.
    const db::Value day = qryvSells.fieldByName(dxDBGrid1->column(0).fieldName()).value();
    // Read by grid position, so column 1 must remain PERSONNAME: its value is compared with
    // personname in the query below.
    const db::Value cashier = qryvSells.fieldByName(dxDBGrid1->column(1).fieldName()).value();
    db::SqlText& sql = qryvBuhView.sql();
    sql.clear();
    sql.add("select * from vBuhView");
    sql.add("Where SellDate = ", day);
    sql.add("and personname = ", cashier);
    sql.add("Order by SellDate");
    qryvBuhView.open();
    // Shown only after the open has succeeded; if it throws, neither the grid nor the panel is
    // revealed.
    dxDBGrid->show();
    pnlMain->show();
}

// ---------------------------------------------------------------- the ticket

void TfrmSellBuh::dxDBGridClick() {
    // A commit may have closed the ticket list since it was filled; a click then does nothing
    // until a day is opened again.
    if (!qryvBuhView.active() || qryvBuhView.currentIndex() < 0) return;
    // The empty second argument is a null coupon id, which leaves the first coupon current.
    showTicket(qryvBuhView.fieldByName("IDSELL").value(), {});
}

// The sale with its passenger, coupons (the first, or `couponId`, current)
// and route. A sale of the person with id 0 is not shown.
void TfrmSellBuh::showTicket(const db::Value& saleId, const db::Value& couponId) {
    TdmMain& dm = *dmMain;
    db::SqlText& sql = qrySell.sql();
    sql.clear();
    sql.add("select * from Sell s");
    // For a sale of person 0 this join yields no row, so qrySell opens empty. The joins below are
    // left joins: a sale without a form, an airline or a place must still be shown.
    sql.add("inner join Person on (person.idperson = s.idperson and person.idperson <> 0)");
    sql.add("left join BSO on (bso.idbso = s.idbso)");
    sql.add("left join AirCompany on (idaircompany=s.idair)");
    sql.add("left join Place on (place.place_id = s.idplace)");
    sql.add("Where s.IDSell = ", saleId);
    // Limits the ticket by its id and its owner together, so a cashier gets no row for another
    // person's sale whatever id is passed in.
    if (dm.IsCashier) sql.add("and s.IDPERSON = ", core::cashierPerson(dm));
    // Opened before its parts, since they take their parameters from its current row.
    qrySell.open();
    // A part that is already open follows dsSell to the new ticket by itself; only those never
    // opened, or closed by a commit, need opening.
    for (db::Query* part : {&qryPassenger, &qryCupon, &qryTrace})
        if (!part->active()) part->open();
    // Must come after the loop, because the search needs qryCupon open on this ticket's coupons.
    if (!couponId.isNull()) qryCupon.locate("CUPONID", couponId);
}

// ---------------------------------------------------------------- "Сохранить"

// The recount the button asks for acts only on a coupon typed into with
// "Расчет" ticked, in the window it is typed in; nothing here is typed into,
// and a coupon typed in a sale window is that window's. So the button
// writes nothing: a ticket browsed here, a peer's with a commission not this
// program's rounding or one whose coupons are still coming, stays as stored.
void TfrmSellBuh::BitBtn1Click() {}
