/*
 * Describes twenty reference directories in one table and defines their windows on top of
 * TfrmDirectory. buildConfigs() fills the table once, at the first directoryConfig() call, and a
 * window keeps a reference to its entry, so caption, datasets, columns and buttons come from
 * there. Many windows are nothing but their entry; others add controls after the base constructor
 * has built the grid, or override activation, OK or the navigator click. An overridden activation
 * replaces the base steps, so it must itself open the helper datasets its columns need. The
 * datasets belong to dmMain and are shared between windows.
 */
#include "directories/directory_windows.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QSplitter>
#include <map>
#include <stdexcept>

#include "core/mv_dm.h"

namespace directories {
namespace {

using D = Directory;
using N = NavigatorButtons;

// The values are positional: form name, caption, dataset, source, datasets opened first, columns,
// then navigator, editInPlace, fillWidth and sortedBy. An entry that stops after the columns gets
// the NoPost bar, an editable grid, no stretching and no initial sort. To set a later value the
// ones before it must be written out, which is why N::NoPost and true appear with fillWidth.
// emplace() ignores a second entry for the same directory.
std::map<Directory, DirectoryConfig> buildConfigs() {
    std::map<Directory, DirectoryConfig> c;
    c.emplace(D::TravelType,
              DirectoryConfig{"frmSpravochnikTravelType", "Справочник \"Вид перевозки\"",
                              &TdmMain::qryCarryType, &TdmMain::dsCarryType, {},
                              {{"№", "IDCARRYTYPE", kReadOnly}, {"Наименование", "CARRYTYPENAME"}},
                              N::NoPost, true, /*fillWidth=*/true});
    c.emplace(D::AirCompany,
              DirectoryConfig{"frmSpravochnikAirCompany", "Справочник авиакомпаний",
                              &TdmMain::qryAirCompany, &TdmMain::dsAirCompany, {},
                              {{"№", "IDAIRCOMPANY", kReadOnly},
                               {"Наименование", "AIRCOMPANYNAME"},
                               {"Код", "AIRCOMPANYCODE"},
                               {"Префикс", "AIRCOMPANY_PREFICS"}}});
    c.emplace(D::TariffType,
              DirectoryConfig{"frmSpravochnikTariffType", "Справочник вид тарифа",
                              &TdmMain::qryTariffType, &TdmMain::dsTariffType, {},
                              {{"№", "IDTARIFFTYPE", kReadOnly}, {"Вид тарифа", "TARIFFNAME"}}});
    c.emplace(D::PayType,
              DirectoryConfig{"frmSpravochnikPayType", "Справочник вид оплаты ",
                              &TdmMain::qryPayType, &TdmMain::dsPayType, {},
                              {{"№", "IDPAYTYPE", kReadOnly},
                               {"Вид оплаты", "PAYTYPENAME"},
                               {"Тип оплаты", "PAYCODE"},
                               // The form-of-payment word of the Amadeus report Pelmora finds it by.
                               {"Название в Amadeus", "ENGNAME"}}});
    c.emplace(D::Personal,
              DirectoryConfig{"frmSpravochnikPersonal", "Справочник Персонал", &TdmMain::qryPerson,
                              &TdmMain::dsPerson, {},
                              {{"№", "IDPERSON"},
                               {"ФИО", "PERSONNAME"},
                               {"Код", "PERSONCODE"},
                               {"СубАгент", "SUBMORVEL"},
                               {"Без отчета", "REPORT", kCheck | kHidden}}});
    c.emplace(D::OperType,
              DirectoryConfig{"frmSpravochnikOperType", "Справочник \"Вид операции\"",
                              &TdmMain::qryOperationType, &TdmMain::dsOperationType, {},
                              {{"№", "IDOPERATIONTYPE", kReadOnly},
                               {"Вид операции", "OPERATIONNAME"},
                               // The status word of the Amadeus report Pelmora finds it by.
                               {"Название в Amadeus", "ENGNAME"}}});
    c.emplace(D::Report,
              DirectoryConfig{"frmSpravochnikReport", "Настройка отчетов", &TdmMain::qryReport,
                              &TdmMain::dsReport,
                              {&TdmMain::qryBSO, &TdmMain::qryPayType, &TdmMain::qryOperationType,
                               &TdmMain::qryCarryType},
                              {{"Код", "IDREPORT"},
                               {"Наименование", "REPORTNAME"},
                               {"Код отчета", "REPORTCODE"},
                               {"БСО", "BSONAME"},
                               {"Оплата", "PAYTYPENAME"},
                               {"Перевозка", "CARRYTYPENAME"},
                               {"Операция", "OPERATIONNAME"}}});
    c.emplace(D::Place,
              DirectoryConfig{"frmSpravochnikPlace", "Справочник \"Точек продажи\"",
                              &TdmMain::qryPlace, &TdmMain::dsPlace, {},
                              {{"№", "PLACE_ID", kReadOnly},
                               {"Наименование", "PLACE_NAME"},
                               {"Валидатор", "VALIDATOR"}}});
    c.emplace(D::Passenger,
              DirectoryConfig{"frmSpravochnikPassenger", "Справочник \"Пассажиров\"",
                              &TdmMain::qryPassenger, &TdmMain::dsPassenger,
                              {&TdmMain::qryDocType},
                              {{"№", "IDPASSENGER"},
                               {"Фамилия инициалы", "PASSENGERNAME"},
                               {"Тип документа", "lkpDocType"},
                               {"Серия док-та", "DOCUMENTSERIA"},
                               {"№ док-та", "DOCUMENTNUMBER"},
                               {"Серия ВПД", "VPDSERIA"},
                               {"№ ВПД", "VPDNUMBER"},
                               {"Фирма", "Firm"}}});
    // The grid is read-only as a whole, so the row is edited in the panel that the window's
    // constructor adds below. That panel also lists airlines, so qryAirCompany has to be open for
    // it as well.
    c.emplace(D::BSO,
              DirectoryConfig{"frmSpravochnikBSO", "Справочник типов БСО", &TdmMain::qryBSO,
                              &TdmMain::dsBSO, {&TdmMain::qryAirCompany},
                              {{"№", "IDBSO", kReadOnly}, {"АК", "lkpAir"}, {"БСО", "BSONAME"}},
                              N::NoPost, /*editInPlace=*/false});
    // The one entry with kNoEmpty: emptying PERSENT or SUBPERSENT stores 0, shown as 0.00, while
    // SUMMA and SUBSUMMA are outside the guard. It is also the one entry whose bar has a post
    // button, and it starts sorted on lkpBSO, its first column.
    c.emplace(D::Persent,
              DirectoryConfig{"frmSpravochnikPersent", "Справочник коммисионных",
                              &TdmMain::qryPersent, &TdmMain::dsPersent, {&TdmMain::qryCity},
                              {{"БСО", "lkpBSO"},
                               {"АК", "lkpAir"},
                               {"Тариф", "lkpTrace"},
                               {"Перевозка", "lkpCarry"},
                               {"Оплата", "lkpPay"},
                               {"Рейс", "FLIGHT"},
                               {"C города", "lkpCityCode1"},  // a Latin C, as the office knows it
                               {"в город", "lkpCityCode2"},
                               {"Процент", "PERSENT", kTwoDecimals | kNoEmpty},
                               {"Сумма сбора", "SUMMA"},
                               {"% субагента", "SUBPERSENT", kTwoDecimals | kNoEmpty},
                               {"сумма субагента", "SUBSUMMA"},
                               {"№ договора", "DogNumber"},
                               {"Дата ввода", "ENDDATE"},
                               {"Удален", "Deleted", kCheck}},
                              N::AllWithoutHints, true, false, "lkpBSO"});
    // qryDogType is the grid's own dataset, named here so that it is open before qryDogPersent.
    // The later open of the grid's dataset then finds nothing to do.
    c.emplace(D::DogType,
              DirectoryConfig{"frmSpravochnikDogType", "Справочник \"Типов договоров\"",
                              &TdmMain::qryDogType, &TdmMain::dsDogType,
                              {&TdmMain::qryFirm, &TdmMain::qryPersent, &TdmMain::qryDogType,
                               &TdmMain::qryDogPersent},
                              {{"Код", "IDDOGTYPE", kReadOnly}, {"Наименование", "TYPETEXT"}},
                              N::NoPost, true, false, "TYPETEXT"});
    c.emplace(D::InkassaCode,
              DirectoryConfig{"frmSpravochnikInkassaCode", "Справочник \"Коды доходов/расходов\"",
                              &TdmMain::qryInkassaCode, &TdmMain::dsInkassaCode, {},
                              {{"№", "IDINKASSACODE", kReadOnly},
                               {"Наименование", "INKASSACODENAME"}},
                              N::NoPostNoDelete});
    c.emplace(D::Currency,
              DirectoryConfig{"frmSpravochnikCurrency", "Справочник валюты", &TdmMain::qryCurrency,
                              &TdmMain::dsCurrency, {},
                              {{"ID", "IDCURRENCY", kReadOnly},
                               {"Наименование", "NAMECURRENCY"},
                               {"Код", "CODECURRENCY"}}});
    c.emplace(D::Firm,
              DirectoryConfig{"frmSpravochnikFirm", "Справочник \"Организаций\"",
                              &TdmMain::qryFirm, &TdmMain::dsFirm, {},
                              {{"№", "IDFIRM", kReadOnly},
                               {"Наименование", "FIRMNAME"},
                               {"Удалено", "DELETED", kCheck}},
                              N::NoPostNoDelete});
    c.emplace(D::Dogovor,
              DirectoryConfig{"frmSpravochnikDogovor", "Справочник \"Договоров\"",
                              &TdmMain::qryDogovor, &TdmMain::dsDogovor,
                              {&TdmMain::qryFirm, &TdmMain::qryPersent, &TdmMain::qryDogType,
                               &TdmMain::qryDogPersent},
                              {{"Код", "IDDOGOVOR", kReadOnly},
                               {"№ договора", "NUMBER"},
                               {"Дата начала", "BEGDATE"},
                               {"Дата окончания", "ENDDATE"},
                               {"Тип договора", "TYPETEXT"},
                               {"Организация", "FIRMNAME"},
                               {"Примечание", "TEXT"},
                               {"IDFIRM", "IDFIRM", kReadOnly},
                               {"DOGTYPE", "DOGTYPE", kReadOnly}}});
    // The office has always captioned this window as the firms' one.
    c.emplace(D::VPD, DirectoryConfig{"frmSpravochnikVPD", "Справочник \"Организаций\"",
                                      &TdmMain::qryPKP, &TdmMain::dsPKP, {},
                                      {{"№", "PKPID", kReadOnly}, {"Наименование", "PKP"}},
                                      N::NoPostNoDelete});
    // The three kHidden columns are created and then made invisible, so the stretched width is
    // shared by the number and the name alone.
    c.emplace(D::DocType,
              DirectoryConfig{"frmSpravochnikDocType", "Справочник \"Вид документа\"",
                              &TdmMain::qryDocType, &TdmMain::dsDocType, {},
                              {{"ID", "IDDOCUMENTTYPE", kReadOnly},
                               {"Наименование", "DOCUMENTTYPENAME"},
                               {"REP_ID", "REP_ID", kHidden},
                               {"DATE_CHANGE", "DATE_CHANGE", kHidden},
                               {"DATE_REP", "DATE_REP", kHidden}},
                              N::NoPost, true, /*fillWidth=*/true});
    c.emplace(D::Validator,
              DirectoryConfig{"frmSpravochnikValidator", "Справочник \"Валидаторы\"",
                              &TdmMain::qryValidator, &TdmMain::dsValidator,
                              {&TdmMain::qryBSO, &TdmMain::qryPlace},
                              {{"ID", "IDVALIDATOR", kReadOnly},
                               {"Валидатор", "VALIDATORNUMBER"},
                               {"Точка продажи", "PlaceName"},
                               {"БСО", "bsoname"},
                               {"код Точки продажи", "IDPLACE", kReadOnly}},
                              N::NoPost, true, /*fillWidth=*/true});
    c.emplace(D::City, DirectoryConfig{"frmSpravochnikCity", "Справочник \"Города\"",
                                       &TdmMain::qryCity, &TdmMain::dsCity, {},
                                       {{"№", "IDCITY", kReadOnly},
                                        {"Наименование", "CITYNAME"},
                                        {"Код", "CITYCODE"},
                                        {"Тип", "CITYTYPE"}}});
    return c;
}

}  // namespace

// The table is built at the first call and never changed after, so the returned reference stays
// good while the program runs. TfrmDirectory relies on this, since it stores the reference and not
// a copy. A directory without an entry makes at() throw std::out_of_range.
const DirectoryConfig& directoryConfig(Directory directory) {
    static const std::map<Directory, DirectoryConfig> configs = buildConfigs();
    return configs.at(directory);
}

// A second list beside the table, in the same order: a new directory has to be added in both
// places. If it is added here alone, directoryConfig() throws for it; if in the table alone, a
// loop over this list passes it by.
const std::vector<Directory>& allDirectories() {
    static const std::vector<Directory> all{
        D::TravelType, D::AirCompany, D::TariffType, D::PayType,     D::Personal,
        D::OperType,   D::Report,     D::Place,      D::Passenger,   D::BSO,
        D::Persent,    D::DogType,    D::InkassaCode, D::Currency,   D::Firm,
        D::Dogovor,    D::VPD,        D::DocType,    D::Validator,   D::City};
    return all;
}

}  // namespace directories

using directories::Directory;
using directories::directoryConfig;
using directories::openIfClosed;

TfrmSpravochnikTravelType::TfrmSpravochnikTravelType()
    : TfrmDirectory(directoryConfig(Directory::TravelType)) {}
TfrmSpravochnikAirCompany::TfrmSpravochnikAirCompany()
    : TfrmDirectory(directoryConfig(Directory::AirCompany)) {}
TfrmSpravochnikTariffType::TfrmSpravochnikTariffType()
    : TfrmDirectory(directoryConfig(Directory::TariffType)) {}
TfrmSpravochnikPayType::TfrmSpravochnikPayType()
    : TfrmDirectory(directoryConfig(Directory::PayType)) {}
TfrmSpravochnikPersonal::TfrmSpravochnikPersonal()
    : TfrmDirectory(directoryConfig(Directory::Personal)) {}
TfrmSpravochnikOperType::TfrmSpravochnikOperType()
    : TfrmDirectory(directoryConfig(Directory::OperType)) {}
TfrmSpravochnikReport::TfrmSpravochnikReport()
    : TfrmDirectory(directoryConfig(Directory::Report)) {}
TfrmSpravochnikPlace::TfrmSpravochnikPlace()
    : TfrmDirectory(directoryConfig(Directory::Place)) {}
TfrmSpravochnikPersent::TfrmSpravochnikPersent()
    : TfrmDirectory(directoryConfig(Directory::Persent)) {
    // Many columns: the user arranges them.
    dxDBGrid1->view()->horizontalHeader()->setSectionsMovable(true);
}
TfrmSpravochnikInkassaCode::TfrmSpravochnikInkassaCode()
    : TfrmDirectory(directoryConfig(Directory::InkassaCode)) {}
TfrmSpravochnikCurrency::TfrmSpravochnikCurrency()
    : TfrmDirectory(directoryConfig(Directory::Currency)) {}
TfrmSpravochnikDocType::TfrmSpravochnikDocType()
    : TfrmDirectory(directoryConfig(Directory::DocType)) {}
TfrmSpravochnikValidator::TfrmSpravochnikValidator()
    : TfrmDirectory(directoryConfig(Directory::Validator)) {}
TfrmSpravochnikCity::TfrmSpravochnikCity()
    : TfrmDirectory(directoryConfig(Directory::City)) {}

// ---------------------------------------------------------------- passengers

TfrmSpravochnikPassenger::TfrmSpravochnikPassenger()
    : TfrmDirectory(directoryConfig(Directory::Passenger)) {}

// Replaces the base activation, which would keep rows already read: the passengers are queried
// afresh each time the window is activated. The document types are opened first, so they are there
// when the rows arrive.
void TfrmSpravochnikPassenger::FormActivate() {
    openFirstDatasets();
    openLookupDatasets();
    // A new text closes the dataset: a pending change is dropped.
    db::Query& passengers = dataset();
    passengers.sql().clear();
    passengers.sql().add("select * from  PASSENGER");
    passengers.sql().add("order by IDPASSENGER");
    passengers.open();
    // The text sorts by IDPASSENGER, so the window opens on the highest number; with keys 3, 8 and
    // 12 it stands on 12.
    passengers.last();
}

void TfrmSpravochnikPassenger::btnOKClick() {
    db::DataSource& source = dataSource();
    ui::commitFocusedControl(&source);
    if (source.state() == db::DatasetState::Edit) dataset().post();
    if (source.state() == db::DatasetState::Insert) {
        // Kept before the post, because last() below may leave the new row. The key must already
        // be in the row at this point, since locate() searches for this very value.
        const db::Value key = dataset().fieldByName("IDPASSENGER").value();
        dataset().post();
        // Keys rise, so the new passenger is the last in key order; the
        // posted row itself stands where it was inserted until a reload.
        dataset().last();
        // Needed when last() lands elsewhere: with 10 inserted between 5 and 9, the rows stand 5,
        // 10, 9 until a reload, last() gives 9 and this search returns to 10.
        dataset().locate("IDPASSENGER", key);
    }
}

// ---------------------------------------------------------------- blank types

TfrmSpravochnikBSO::TfrmSpravochnikBSO() : TfrmDirectory(directoryConfig(Directory::BSO)) {
    TdmMain& dm = *dmMain;
    pnlMain = new QWidget(this);
    pnlMain->setObjectName("pnlMain");
    auto* form = new QFormLayout(pnlMain);

    auto* airline = new QWidget(pnlMain);
    auto* airlineRow = new QHBoxLayout(airline);
    airlineRow->setContentsMargins(0, 0, 0, 0);
    ledAirCompany = new ui::DbLookupEdit("ledAirCompany", airline);
    // The list shows AIRCOMPANYCODE and is keyed by IDAIRCOMPANY, and the next binding ties it to
    // IDAIR of the blank type: choosing a code stores the airline's key, not the code.
    ledAirCompany->setList(&dm.dsAirCompany, "IDAIRCOMPANY", "AIRCOMPANYCODE");
    ledAirCompany->bind(&dm.dsBSO, "IDAIR");
    // The name of the airline chosen beside it; shown, not edited here.
    edtAirCompanyName = new ui::DbEdit("edtAirCompanyName", airline);
    // This field is bound to the airline dataset and not to the blank type, so it has to be
    // read-only: typing here would change the shared airline row.
    edtAirCompanyName->bind(&dm.dsAirCompany, "AIRCOMPANYNAME");
    edtAirCompanyName->setReadOnly(true);
    airlineRow->addWidget(ledAirCompany);
    airlineRow->addWidget(edtAirCompanyName, 1);
    form->addRow("Авиакомпания", airline);

    edtBSOName = new ui::DbEdit("edtBSOName", pnlMain);
    edtBSOName->bind(&dm.dsBSO, "BSONAME");
    form->addRow("БСО", edtBSOName);

    edtPersent = new ui::DbEdit("edtPersent", pnlMain);
    edtPersent->bind(&dm.dsBSO, "PERSENT");
    edtPersent->setReadOnly(true);
    // A label object is made here instead of passing the text to addRow(), so that caption and
    // field can both be hidden below; hiding the field alone could leave its caption in the form.
    auto* persentLabel = new QLabel("Коммисионный %", pnlMain);
    persentLabel->setObjectName("lblPersent");
    form->addRow(persentLabel, edtPersent);
    persentLabel->hide();
    edtPersent->hide();

    auto* splitter = new QSplitter(Qt::Vertical, pnlGrid);
    splitter->setObjectName("Splitter1");
    // The base put the grid straight into the panel's layout. It is taken out there and handed to
    // the splitter, which becomes the parent of both grid and edit panel; the grid goes in first
    // and so stands above.
    gridPanelLayout()->removeWidget(dxDBGrid1);
    splitter->addWidget(dxDBGrid1);
    splitter->addWidget(pnlMain);
    gridPanelLayout()->addWidget(splitter, 1);
}

// ---------------------------------------------------------------- contract types

TfrmSpravochnikDogType::TfrmSpravochnikDogType()
    : TfrmDirectory(directoryConfig(Directory::DogType)) {
    // The commission rules of the chosen type; edited in the commission window.
    dxDBGrid2 = new ui::DbGrid("dxDBGrid2", pnlGrid);
    // kNoEmpty would do nothing for these columns, as the guard is built from the configuration
    // alone; the grid is read-only in any case. DELETED has no kCheck, so it is not shown as a
    // check box.
    addColumns(*dxDBGrid2, {{"БСО", "BSONAME"},
                            {"АК", "AIRCOMPANYCODE"},
                            {"Вид перевозки", "CARRYTYPENAME"},
                            {"Рейс", "FLIGHT"},
                            {"Оплата", "PAYTYPENAME"},
                            {"%", "PERSENT", directories::kTwoDecimals},
                            {"Сумма", "SUMMA"},
                            {"% субагента", "SUBPERSENT", directories::kTwoDecimals},
                            {"Сумма субагента", "SUBSUMMA"},
                            {"Дата окончания", "ENDDATE"},
                            {"Удален", "DELETED"}});
    dxDBGrid2->setReadOnly(true);
    dxDBGrid2->bind(&dmMain->dsDogPersent);
    gridPanelLayout()->addWidget(dxDBGrid2, 1);
}

// Differs from the base activation in one step: the second grid is passed along, so the lookup
// datasets behind its columns are opened as well.
void TfrmSpravochnikDogType::FormActivate() {
    openFirstDatasets();
    openLookupDatasets({dxDBGrid2});
    openIfClosed(dataset());
}

// ---------------------------------------------------------------- firms

TfrmSpravochnikFirm::TfrmSpravochnikFirm() : TfrmDirectory(directoryConfig(Directory::Firm)) {}

// The query text is set again at each activation, so the window lists the firms by name whatever
// text the shared dataset was given before, and rows added elsewhere appear. A change pending in
// the dataset does not survive this. The base steps for helper datasets are left out; the
// configuration names none to open first.
void TfrmSpravochnikFirm::FormActivate() {
    db::Query& firms = dataset();
    firms.sql().clear();
    firms.sql().add("Select * from Firm");
    firms.sql().add("Order by FirmName");
    firms.open();
}

// ---------------------------------------------------------------- contracts

TfrmSpravochnikDogovor::TfrmSpravochnikDogovor()
    : TfrmDirectory(directoryConfig(Directory::Dogovor)),
      m_activeFirms(dmMain->IBTransactionSell.get()),
      m_dsActiveFirms(&m_activeFirms) {
    // A query of this window's own: the restriction to firms with NULL in deleted stays out of the
    // shared qryFirm, which the firms window reads in full. Here it just gets its text;
    // FormActivate() opens it.
    m_activeFirms.setName("qryActiveFirm");
    m_activeFirms.sql().add("Select * from Firm");
    m_activeFirms.sql().add("Where deleted is null");
    m_activeFirms.sql().add("Order by FirmName");
    // The list is keyed by IDFIRM and shows FIRMNAME, so a pick identifies the firm by its key and
    // not by its text.
    lookupEditor().setList("FIRMNAME", &m_dsActiveFirms, "IDFIRM", "FIRMNAME");
}

// qryFirm supplies the names for contracts already written, m_activeFirms the choices offered when
// a firm is picked. A contract whose firm has left the second list can still find its name in the
// first.
void TfrmSpravochnikDogovor::FormActivate() {
    openIfClosed(dmMain->qryFirm);  // every firm: the names of the contracts' firms
    m_activeFirms.close();          // read again at every activation
    m_activeFirms.open();
    openFirstDatasets();
    openLookupDatasets();
    openIfClosed(dataset());
}

// ---------------------------------------------------------------- kinds of ВПД carriage

TfrmSpravochnikVPD::TfrmSpravochnikVPD() : TfrmDirectory(directoryConfig(Directory::VPD)) {
    // Set after the base constructor has built the bar. The handler below tests for the Insert
    // state, so it counts on the button's own action having run before it is called.
    DBNavigator->onClick = [this](ui::DbNavigator::Button button) { DBNavigatorClick(button); };
}

// Gives a newly inserted row its PKPID, which the grid shows read-only. The other buttons, and an
// Insert click that left the dataset in another state, change nothing.
void TfrmSpravochnikVPD::DBNavigatorClick(ui::DbNavigator::Button button) {
    if (button != ui::DbNavigator::Button::Insert ||
        dataset().state() != db::DatasetState::Insert)
        return;
    // Two desks adding at once: the second post is refused by the key.
    db::Statement next(*dmMain->IBTransactionSell, "select coalesce(max(PKPID), 0) + 1 from PKP");
    // The highest key plus one leaves gaps unused: keys 1, 2 and 7 give 8, and an empty table
    // gives 0 + 1 = 1 through coalesce. Nothing is reserved, so the number of a cancelled row can
    // be given out again.
    next.execute();
    // An aggregate without group by returns one row even for an empty table, so a missing row is
    // treated as an error and the new row is left without a key.
    if (!next.fetch()) throw std::runtime_error("PKP: no key");
    const std::int64_t key = next.getInt64(0);
    next.closeCursor();
    dataset().fieldByName("PKPID").setAsInteger(key);
}
