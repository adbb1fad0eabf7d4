// Recording sales as a cashier does: the navigator's insert, the lookups,
// the edits left one by one, the coupon and tax navigators, the route city
// and "OK"; then the rows in the database, the totals, commission and VAT,
// the journal line and the error log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "sale/sale_window_state.h"
#include "tests/sale/sale_fixture.h"

namespace sale_test {
namespace {

using Nav = ui::DbNavigator::Button;

struct CouponEntry {
    QString airline;
    QDate departure;
    QString flight;
    QString fareCode;
    QString persent;
    // Amounts as typed; an empty one is left alone.
    QString price, taxRu, ags, fuel, ivu, bron;
};

class SaleEntryTest : public SaleTest {
protected:
    void SetUp() override {
        // The cashier's blanks the sales are recorded on.
        stockBlanks({"5551234567", "5550000001"});
        ASSERT_TRUE(startDesk());
        ASSERT_NE(openSaleWindow(), nullptr);
        openDay(*window);
        ASSERT_TRUE(window->PageControl->isVisible());
        newLogLines();
    }

    void toPage(QWidget* page) {
        window->PageControl->setCurrentWidget(page);
        QApplication::processEvents();
    }

    // The coupon's flight on the first page, its amounts on the second, as
    // far as the operation's layout shows them: a void has no flight, a
    // penalty takes its fee in "Сбор за МСО" and has no fuel or АГС.
    void enterCoupon(const CouponEntry& c) {
        TfrmSell& w = *window;
        toPage(w.TabSheet1);
        if (w.GroupBox7->isVisible()) {
            choose(w.ledAir, c.airline);
            if (w.dxDBDateEdit2->isVisible()) setDate(w.dxDBDateEdit2, c.departure);
            typeInto(w.edFlight, c.flight);
            typeInto(w.edTarif_Code, c.fareCode);
        }
        toPage(w.TabSheet2);
        typeInto(w.edPersent, c.persent);
        QWidget* tax = w.cedTakcaRU->isVisible() ? static_cast<QWidget*>(w.cedTakcaRU)
                                                 : static_cast<QWidget*>(w.dxDBCurrencyEdit1);
        const std::pair<QWidget*, QString> amounts[] = {
            {w.dedPrice, c.price}, {tax, c.taxRu},     {w.dedAGS, c.ags},
            {w.dedFuel, c.fuel},   {w.dedIVU, c.ivu},  {w.dedBron, c.bron}};
        for (const auto& [edit, text] : amounts)
            if (!text.isEmpty() && edit->isVisible()) typeInto(edit, text);
        toPage(w.TabSheet1);
    }

    // Passenger, blank and booking on the first page.
    void enterTicket(const QString& passenger, const QString& number, const QString& booking) {
        TfrmSell& w = *window;
        toPage(w.TabSheet1);
        typeInto(w.edtPasName, passenger);
        choose(w.ledBSO, "SU");
        typeInto(w.edtNumber, number);
        if (!booking.isEmpty()) typeInto(w.edBronNumber, booking);
    }

    // A tax line through the tax navigator and the grid, as typed into its cells.
    void enterTax(const QString& code, const QString& amount, bool post) {
        TfrmSell& w = *window;
        toPage(w.TabSheet2);
        ASSERT_TRUE(w.DBNavigator2->click(Nav::Insert));
        QAbstractItemModel& model = *w.dxDBGrid2->view()->model();
        const int row = w.dxDBGrid2->view()->currentIndex().row();
        ASSERT_TRUE(model.setData(model.index(row, w.dxDBGrid2->columnIndex("TAXCODE")), code));
        ASSERT_TRUE(model.setData(model.index(row, w.dxDBGrid2->columnIndex("TAXSUMMA")), amount));
        if (post) {
            ASSERT_TRUE(w.DBNavigator2->click(Nav::Post));
        }
        toPage(w.TabSheet1);
    }

    // The route city, then Enter while the city keeps the focus.
    void enterRoutePointWithEnter(const QString& city) {
        toPage(window->TabSheet1);
        choose(window->dxDBLookupEdit1, city);
        QTest::keyClick(window->dxDBLookupEdit1, Qt::Key_Return);
    }

    void tickVat() {
        toPage(window->TabSheet2);
        if (!window->dxDBCheckEdit1->isChecked()) window->dxDBCheckEdit1->click();
        toPage(window->TabSheet1);
    }

    std::string saleId() {
        const Rows rows = work("select max(IDSELL) from SELL where IDPERSON = 100");
        return rows.at(0).at(0);
    }
};

// ---------------------------------------------------------------- every operation

const Rows kFlights{{"1", "20.01.2010", "1234", "YOW"}, {"1", "25.01.2010", "1235", "YOW"}};

struct OperationCase {
    const char* name;
    QString operation;
    QString payKind;
    int payCode;       // PAYTYPE.PAYCODE of the pay kind
    int sign;          // refunds are entered negative
    QString booking;   // "" leaves the booking number empty
    // Expected per coupon and for the sale.
    std::vector<std::vector<std::string>> coupons;
    std::vector<std::string> sale;
    std::string carryType;
    // AIRID, DATEDEPART, FLIGHT, TARIF_CODE of each coupon, as far as the
    // operation's layout lets them be entered.
    Rows flights = kFlights;
};

void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.name; }

class OperationKindTest : public SaleEntryTest, public ::testing::WithParamInterface<OperationCase> {};

// Coupon 1: fare 1000, tax 200, АГС 50, ИВУ 100, booking 30 at 5%; coupon 2:
// fare 500, tax 100, fuel 20 at 5%. VAT is 5% of ИВУ + return fee + booking
// + fuel: 6.5 and 1 roubles, rounded by the pay kind. A void shows no
// flight; a penalty no departure date, fuel or АГС, its fee going into
// "Сбор за МСО".
const OperationCase kOperations[] = {
    {"Sale", "Продажа", "Наличными", 1, 1, "ABC123",
     {{"1", "1000", "200", "50", "100", "30", "50", "1250", "1200", "1380", "7"},
      {"2", "500", "100", "20", "<null>", "<null>", "25", "620", "595", "620", "1"}},
     {"1500", "300", "75", "50", "100", "30", "20", "1870", "1795", "2000", "8", "0"}, "1"},
    {"Refund", "Возврат", "Наличными", 1, -1, "ABC123",
     {{"1", "-1000", "-200", "-50", "-100", "-30", "-50", "-1250", "-1200", "-1380", "-6"},
      {"2", "-500", "-100", "-20", "<null>", "<null>", "-25", "-620", "-595", "-620", "-1"}},
     {"-1500", "-300", "-75", "-50", "-100", "-30", "-20", "-1870", "-1795", "-2000", "-7", "0"},
     "1"},
    {"Void", "Аннулирование", "Наличными", 1, 1, "",
     {{"1", "1000", "200", "50", "100", "30", "50", "1250", "1200", "1380", "7"},
      {"2", "500", "100", "20", "<null>", "<null>", "25", "620", "595", "620", "1"}},
     {"1500", "300", "75", "50", "100", "30", "20", "1870", "1795", "2000", "8", "0"}, "2",
     {{"<null>", "<null>", "<null>", "<null>"}, {"<null>", "<null>", "<null>", "<null>"}}},
    {"Penalty", "Штраф", "Взаимозачет", 4, 1, "ABC123",
     {{"1", "1000", "200", "<null>", "100", "30", "50", "1200", "1150", "1330", "7"},
      {"2", "500", "100", "<null>", "<null>", "<null>", "25", "600", "575", "600", "0"}},
     {"1500", "300", "75", "0", "100", "30", "0", "1800", "1725", "1930", "7", "0"}, "1",
     {{"1", "<null>", "1234", "YOW"}, {"1", "<null>", "1235", "YOW"}}},
    {"Free", "Бесплатно", "Перечисление (п/п)", 2, 1, "ABC123",
     {{"1", "1000", "200", "50", "100", "30", "50", "1250", "1200", "1380", "<null>"},
      {"2", "500", "100", "20", "<null>", "<null>", "25", "620", "595", "620", "<null>"}},
     {"1500", "300", "75", "50", "100", "30", "20", "1870", "1795", "2000", "0", "0"}, "1"},
    {"Exchange", "Обмен", "ВПД", 3, 1, "ABC123",
     {{"1", "1000", "200", "50", "100", "30", "50", "1250", "1200", "1380", "7"},
      {"2", "500", "100", "20", "<null>", "<null>", "25", "620", "595", "620", "1"}},
     {"1500", "300", "75", "50", "100", "30", "20", "1870", "1795", "2000", "8", "0"}, "1"},
};

QString signed_(int sign, const char* amount) {
    return sign < 0 ? QString("-") + amount : QString(amount);
}

TEST_P(OperationKindTest, RecordsTheSaleWithTwoCouponsARouteAndTaxes) {
    const OperationCase& c = GetParam();
    TfrmSell& w = *window;
    startSale(w, c.operation, c.payKind, QDate(2010, 1, 10));
    tickVat();
    // The first route point at once: Enter on the city saves what there is.
    enterRoutePointWithEnter("MOW");
    EXPECT_EQ(work("select count(*) from TRACE").at(0).at(0), "1");
    EXPECT_EQ(fileText("Export/Sell_10.01.2010.txt"), "");  // no journal line for a route point

    enterTicket("ПЕТРОВ П.П.", "5551234567", c.booking);
    enterCoupon({"SU", QDate(2010, 1, 20), "1234", "YOW", "5", signed_(c.sign, "1000"),
                 signed_(c.sign, "200"), signed_(c.sign, "50"), "", signed_(c.sign, "100"),
                 signed_(c.sign, "30")});
    enterTax("RU", "200", true);
    ASSERT_TRUE(w.DBNavigator1->click(Nav::Insert));
    EXPECT_EQ(w.DBEdit1->text(), "2");
    enterCoupon({"SU", QDate(2010, 1, 25), "1235", "YOW", "5", signed_(c.sign, "500"),
                 signed_(c.sign, "100"), "", signed_(c.sign, "20"), "", ""});
    enterTax("YQ", "100", false);  // still being entered when "OK" is pressed
    choose(w.dxDBLookupEdit1, "FRA");
    click(w.btnOK);

    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    const std::string id = saleId();
    const Rows sale = work(
        "select IDOPERATIONTYPE, PAYCODE, IDPAYTYPE, IDPERSON, SELLDATE, IDPLACE, IDBSO, BSONUMBER, "
        "BRONNUMBER, IDCARRYTYPE, NDS from SELL where IDSELL = " + id);
    ASSERT_EQ(sale.size(), 1u);
    const std::string operation = std::to_string(w.dedOperType->keyValue().toInt64());
    const std::string pay = std::to_string(c.payCode);
    const std::vector<std::string> expectedSale{
        operation, pay, pay, "100", "10.01.2010", "8251", "1", "5551234567",
        c.booking.isEmpty() ? "<null>" : c.booking.toStdString(), c.carryType, "1"};
    EXPECT_EQ(sale[0], expectedSale);

    const Rows totals = work(
        "select PRICE, TAXRU, COMMISION, AGS, IVU, BRON, FUEL, ITOGO, VSEGO, VSEGOSPASS, TAXNDS, "
        "SBORVPD from SELL where IDSELL = " + id);
    EXPECT_EQ(totals.at(0), c.sale);
    const Rows coupons = work(
        "select CUPONNUMBER, PRICE, TAXRU, coalesce(AGS, FUEL), IVU, BRON, COMMISION, ITOGO, VSEGO, "
        "VSEGOSPASS, TAXNDS from CUPON where SELLID = " + id + " order by CUPONNUMBER");
    EXPECT_EQ(coupons, c.coupons);
    EXPECT_EQ(work("select AIRID, DATEDEPART, FLIGHT, TARIF_CODE from CUPON where SELLID = " + id +
                   " order by CUPONNUMBER"),
              c.flights);
    EXPECT_EQ(work("select CITYFROM from TRACE where IDSELL = " + id + " order by IDTRACE"),
              (Rows{{"1"}, {"3"}}));
    EXPECT_EQ(work("select TAXCODE, TAXSUMMA from TAXES where IDSELL = " + id + " order by IDTAXES"),
              (Rows{{"RU", "200"}, {"YQ", "100"}}));
    // The passenger without a firm got the desk's default firm, its name too.
    EXPECT_EQ(work("select p.PASSENGERNAME, p.IDFIRM, p.FIRM from PASSENGER p "
                   "join SELL s on s.PASSENGER = p.IDPASSENGER where s.IDSELL = " + id),
              (Rows{{"ПЕТРОВ П.П.", "7", "Касса"}}));

    // One journal line, of the sale as it stood before the save.
    const std::string journal = fileText("Export/Sell_10.01.2010.txt");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), '\t'), 63);
    EXPECT_EQ(journal.substr(0, id.size() + 1), id + "\t");
    // The void needs no booking number; the others have one: no red label either way.
    EXPECT_EQ(w.Label65->fontColor(), QColor(Qt::black));

    // Back in the list: the saved sale and coupon are current, nothing is being edited.
    EXPECT_EQ(dmMain->qrySell.fieldByName("IDSELL").asString(), id);
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Browse);
    EXPECT_EQ(dmMain->qryCupon.fieldByName("CUPONNUMBER").asString(), "2");
    const std::string log = newLogLines();
    EXPECT_NE(log.find("Запись данных в базу:10.01.2010, Person: 100\n\r"), std::string::npos);
    EXPECT_NE(log.find("операция записи успешно завершена \n\r"), std::string::npos);
    EXPECT_EQ(log.find("- сбой"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, OperationKindTest, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the journal line

TEST_F(SaleEntryTest, JournalLineHoldsTheSaleAsEnteredByteForByte) {
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличными", QDate(2010, 1, 12));
    enterTicket("СИДОРОВ С.С.", "5550000001", "BR1");
    toPage(w.TabSheet2);
    w.edtNotes->setText("с\tтабом");  // pasted: a TAB would split the line's fields
    enterCoupon({"SU", QDate(2010, 1, 20), "77", "Y", "10", "1234,5", "", "", "", "", ""});
    newLogLines();
    click(w.btnOK);
    const std::string id = saleId();
    // Every step of the save leaves its line, in this order.
    EXPECT_EQ(newLogLines(),
              "Нажата кнопка ОК \n\r"
              "Запись данных в базу:12.01.2010, Person: 100\n\r"
              "Добавление пассажира \n\r"
              "Перевод купона в режим редактирования \n\r"
              "перенос данных в купоны \n\r"
              "операция записи успешно завершена \n\r");

    std::vector<std::string> v(63);
    v[0] = id;           // IDSELL
    v[1] = "1";          // IDBSO
    v[3] = "2";          // IDCARRYTYPE, domestic for a new sale
    v[4] = "1";          // IDPAYTYPE
    v[5] = "100";        // IDPERSON
    v[6] = "1";          // IDOPERATIONTYPE
    v[9] = "1";          // PASSENGER: the passenger typed belongs to the sale at once
    v[10] = "12.01.2010";  // SELLDATE
    v[16] = "5550000001";  // BSONUMBER
    v[35] = "с табом";     // NOTES
    v[43] = "8251";        // IDPLACE
    v[49] = "Y";           // BRONCLASS: the fare code's first letter
    v[54] = "BR1";         // BRONNUMBER
    v[59] = "1";           // PAYCODE
    std::string expected;
    for (const std::string& value : v) expected += value + "\t";
    expected += "\n";
    EXPECT_EQ(fileText("Export/Sell_12.01.2010.txt"), expected);

    // Saved again after a change: a second line, with the totals of the first save.
    typeInto(w.edBronNumber, "BR2");
    click(w.btnOK);
    const std::string journal = fileText("Export/Sell_12.01.2010.txt");
    ASSERT_EQ(std::count(journal.begin(), journal.end(), '\n'), 2);
    const std::string second = journal.substr(expected.size());
    EXPECT_NE(second.find("\t1234,5\t"), std::string::npos) << second;  // PRICE
    EXPECT_NE(second.find("\t123,45\t"), std::string::npos) << second;  // COMMISION
    EXPECT_NE(second.find("\tBR2\t"), std::string::npos);
}

TEST_F(SaleEntryTest, AJournalThatCannotBeWrittenIsReportedAndTheSaleStays) {
    // A file where the folder should be.
    { std::ofstream(m_dir.file("Export")) << "not a folder"; }
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличными", QDate(2010, 1, 12));
    enterTicket("СИДОРОВ С.С.", "5550000001", "BR1");
    click(w.btnOK);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("не записана в журнал"), std::string::npos);
    EXPECT_NE(newLogLines().find("- сбой записи лог-файла по продаже "), std::string::npos);
    EXPECT_EQ(work("select count(*) from SELL where BSONUMBER = '5550000001'").at(0).at(0), "1");
}

// After every save the sale list holds the saved sale's day and cashier as
// the database has them, the saved sale and coupon current: a list of that
// day is kept with the rows the save stored, another day's list is replaced.
TEST_F(SaleEntryTest, AfterASaveTheListHoldsTheSavedSalesDayAsStored) {
    TfrmSell& w = *window;
    auto list = [] {
        const db::Query& sale = dmMain->qrySell;
        Rows rows;
        for (size_t row = 0; row < sale.recordCount(); ++row) {
            std::vector<std::string> values;
            for (const char* field : {"IDSELL", "BSONUMBER", "PERSONNAME", "BSONAME", "PRICE"})
                values.push_back(sale.valueAt(row, sale.fieldByName(field)).toString());
            rows.push_back(values);
        }
        std::sort(rows.begin(), rows.end(),
                  [](const auto& a, const auto& b) { return std::stoll(a[0]) < std::stoll(b[0]); });
        return rows;
    };
    auto stored = [this](const std::string& day) {
        Rows rows = work("select s.IDSELL, s.BSONUMBER, p.PERSONNAME, b.BSONAME, s.PRICE from SELL s "
                         "join PERSON p on p.IDPERSON = s.IDPERSON left join BSO b on b.IDBSO = s.IDBSO "
                         "where s.SELLDATE = '" + day + "' and s.IDPERSON = 100 order by s.IDSELL");
        for (auto& row : rows) row[4] = db::Value(std::stod(row[4])).toString();
        return rows;
    };
    struct Save {
        QDate day;
        QString number;
        QString price;
        std::vector<ui::Answer> answers;  // to the question about an unknown blank
    };
    const Save saves[] = {{QDate(2010, 1, 12), "5551234567", "1000", {}},
                          {QDate(2010, 1, 12), "5550000001", "700", {}},
                          {QDate(2010, 1, 13), "5559999999", "500", {ui::Answer::Yes}}};
    for (const Save& save : saves) {
        services.scriptAnswers(save.answers);
        startSale(w, "Продажа", "Наличными", save.day);
        enterTicket("ПЕТРОВ П.П.", save.number, "B1");
        enterCoupon({"SU", save.day, "1234", "YOW", "5", save.price, "", "", "", "", ""});
        click(w.btnOK);
        const std::string day = save.day.toString("dd.MM.yyyy").toStdString();
        const Rows rows = stored(day);
        ASSERT_FALSE(rows.empty()) << day;
        EXPECT_EQ(list(), rows) << day;
        EXPECT_EQ(dmMain->qrySell.fieldByName("IDSELL").asString(), saleId());
        EXPECT_EQ(dmMain->qrySell.fieldByName("BSONUMBER").asString(), save.number.toStdString());
        EXPECT_EQ(dmMain->qryCupon.fieldByName("PRICE").asFloat(), save.price.toDouble());
    }
    EXPECT_EQ(stored("12.01.2010").size(), 2u);
}

// ---------------------------------------------------------------- checks

struct MissingCase {
    const char* name;
    bool operation, payKind, date, place;  // entered?
    std::vector<std::string> missing;      // named in the one refusal, in this order
};

void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

class MissingEntryTest : public SaleEntryTest, public ::testing::WithParamInterface<MissingCase> {};

const MissingCase kMissing[] = {
    {"Operation", false, true, true, true, {"Не задана операция!"}},
    {"PayKind", true, false, true, true, {"Не задана оплата"}},
    {"Date", true, true, false, true, {"Нет даты!"}},
    {"Place", true, true, true, false, {"Не задана точка продажи"}},
    // The first sale of a run: no sale saved yet gives it a date or a place.
    {"DateAndPlace", true, true, false, false, {"Не задана точка продажи", "Нет даты!"}},
    {"AllFour", false, false, false, false,
     {"Не задана операция!", "Не задана оплата", "Не задана точка продажи", "Нет даты!"}},
};

TEST_P(MissingEntryTest, EveryMissingValueIsNamedInOneRefusalAndNothingIsStored) {
    const MissingCase& c = GetParam();
    TfrmSell& w = *window;
    ASSERT_TRUE(w.DBNavigator->click(Nav::Insert));
    if (c.operation) choose(w.dedOperType, "Продажа");
    if (c.payKind) choose(w.dedPayType, "Наличными");
    if (c.date) setDate(w.dxDBDateEdit1, QDate(2010, 1, 10));
    if (c.place) choose(w.dxDBLookupEdit2, "Основная касса");
    enterTicket("ПЕТРОВ П.П.", "5551234567", "");
    const size_t before = services.messages.size();
    // A change of operation or pay kind enables "OK", as the navigator's edit
    // button does; with neither chosen it is enabled here for the check.
    if (!w.btnOK->isEnabled()) w.btnOK->setEnabled(true);
    click(w.btnOK);

    // One box names them all, in the look of every refusal.
    ASSERT_EQ(services.messages.size(), before + 1);
    std::string text = "Продажа не сохранена:";
    for (const std::string& item : c.missing) text += "\n" + item;
    EXPECT_EQ(services.messages.back().text, text);
    EXPECT_EQ(services.messages.back().icon, ui::Icon::Warning);
    EXPECT_EQ(services.messages.back().caption, "Внимание!");
    EXPECT_EQ(newLogLines(), "Нажата кнопка ОК \n\r");
    for (const char* table : {"SELL", "CUPON", "PASSENGER", "TRACE"})
        EXPECT_EQ(work(std::string("select count(*) from ") + table).at(0).at(0), "0") << table;
    // Marked, not refused: no booking number and no fare code.
    EXPECT_EQ(w.Label65->fontColor(), QColor(Qt::red));
    EXPECT_EQ(w.Label30->fontColor(), QColor(Qt::red));

    // Mended, the same entry is saved.
    if (!c.operation) choose(w.dedOperType, "Продажа");
    if (!c.payKind) choose(w.dedPayType, "Наличными");
    if (!c.date) setDate(w.dxDBDateEdit1, QDate(2010, 1, 10));
    if (!c.place) choose(w.dxDBLookupEdit2, "Основная касса");
    click(w.btnOK);
    EXPECT_EQ(work("select count(*) from SELL where IDPERSON = 100").at(0).at(0), "1");
}

INSTANTIATE_TEST_SUITE_P(Checks, MissingEntryTest, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

// An office's pay kind without its code ("Тип оплаты"): a sale would keep no
// pay kind and count in no cash figure.
class PayKindWithoutCodeTest : public SaleEntryTest {
protected:
    void SetUp() override {
        prepareDatabase();
        exec("insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME) values (20, 'Карта')");
        SaleEntryTest::SetUp();
    }
};

TEST_F(PayKindWithoutCodeTest, IsToldAtOkAndNothingIsStored) {
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Карта", QDate(2010, 1, 10));
    click(w.btnOK);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "Продажа не сохранена:\nУ вида оплаты \"Карта\" в справочнике не задан тип "
              "оплаты: продажа не попала бы ни в одну кассу.");
    EXPECT_EQ(work("select count(*) from SELL").at(0).at(0), "0");
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert);

    choose(w.dedPayType, "Наличными");
    click(w.btnOK);
    EXPECT_EQ(services.messages.size(), 1u) << services.messages.back().text;
    EXPECT_EQ(query("select PAYCODE, IDPAYTYPE from SELL"), (Rows{{"1", "1"}}));
}

TEST_F(SaleEntryTest, ASaleNotBeingEnteredWithAnEmptyPlaceSavesNothingAndSaysNothing) {
    // A sale of the day, stored without a place.
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличными", QDate(2010, 1, 10));
    click(w.btnOK);
    ASSERT_EQ(dmMain->qrySell.state(), db::DatasetState::Browse);
    dmMain->qrySell.edit();
    dmMain->qrySell.fieldByName("IDPLACE").clear();
    dmMain->qrySell.post();
    newLogLines();
    const size_t messages = services.messages.size();
    click(w.btnOK);
    EXPECT_EQ(services.messages.size(), messages);
    EXPECT_EQ(newLogLines(), "Нажата кнопка ОК \n\r");
}

// ---------------------------------------------------------------- one step, all or nothing

struct FailureCase {
    const char* name;
    const char* trigger;  // refuses the row carrying the marker
    std::string message;  // the box the user sees
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class SaveFailureTest : public SaleEntryTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        prepareDatabase();  // the refusal goes into the copy before the run
        exec("create exception E_REFUSED 'строка отклонена'");
        exec(GetParam().trigger);
        SaleEntryTest::SetUp();
    }
};

const FailureCase kFailures[] = {
    {"Sale",
     "create trigger T_REFUSE for SELL before insert or update as begin "
     "if (new.NOTES = 'ОТКАЗ') then exception E_REFUSED; end",
     "Невозможно сохранить данные."},
    {"Passenger",
     "create trigger T_REFUSE for PASSENGER before insert or update as begin "
     "if (new.DOCUMENTNUMBER = 'ОТКАЗ') then exception E_REFUSED; end",
     "Продажа не сохранена, в базу ничего не записано:"},
    {"RoutePoint",
     "create trigger T_REFUSE for TRACE before insert or update as begin "
     "if (new.CITYFROM = 2) then exception E_REFUSED; end",
     "Продажа не сохранена, в базу ничего не записано:"},
    {"Coupon",
     "create trigger T_REFUSE for CUPON before insert or update as begin "
     "if (new.FLIGHT = 'ОТКЗ') then exception E_REFUSED; end",
     "Продажа не сохранена, в базу ничего не записано:"},
};

TEST_P(SaveFailureTest, LeavesNothingBehindAndTheEntryCanBeMendedAndSavedAgain) {
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличными", QDate(2010, 1, 10));
    enterTicket("ПЕТРОВ П.П.", "5551234567", "BR1");
    typeInto(w.edtDocNumber, "ОТКАЗ");
    enterCoupon({"SU", QDate(2010, 1, 20), "ОТКЗ", "Y", "5", "1000", "200", "", "", "", ""});
    toPage(w.TabSheet2);
    typeInto(w.edtNotes, "ОТКАЗ");
    toPage(w.TabSheet1);
    choose(w.dxDBLookupEdit1, "OVB");
    click(w.btnOK);

    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text.substr(0, GetParam().message.size()), GetParam().message);
    EXPECT_NE(newLogLines().find("- сбой сохранения Sell "), std::string::npos);
    for (const char* table : {"SELL", "CUPON", "PASSENGER", "TRACE"})
        EXPECT_EQ(work(std::string("select count(*) from ") + table).at(0).at(0), "0") << table;
    EXPECT_EQ(fileText("Export/Sell_10.01.2010.txt"), "");
    EXPECT_EQ(sale::saleWindowState().LastSaleDefaults.person, 0);

    // What was typed is all still there, being entered.
    db::Query& sale = dmMain->qrySell;
    EXPECT_EQ(sale.state(), db::DatasetState::Insert);
    EXPECT_EQ(w.edtNumber->text(), "5551234567");
    EXPECT_EQ(w.edtPasName->text(), "ПЕТРОВ П.П.");
    EXPECT_EQ(dmMain->qryPassenger.state(), db::DatasetState::Insert);
    EXPECT_EQ(dmMain->qryTrace.state(), db::DatasetState::Insert);
    EXPECT_EQ(dmMain->qryTrace.fieldByName("CITYFROM").asString(), "2");
    EXPECT_EQ(w.edFlight->text(), "ОТКЗ");
    EXPECT_EQ(dmMain->qryCupon.fieldByName("PRICE").asString(), "1000");

    // Mended everywhere, saved once.
    typeInto(w.edtDocNumber, "123456");
    typeInto(w.edFlight, "77");
    toPage(w.TabSheet2);
    typeInto(w.edtNotes, "");
    toPage(w.TabSheet1);
    choose(w.dxDBLookupEdit1, "MOW");
    services.messages.clear();
    click(w.btnOK);
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(work("select count(*), max(BSONUMBER), max(PRICE) from SELL"),
              (Rows{{"1", "5551234567", "1000"}}));
    EXPECT_EQ(work("select count(*), max(PASSENGERNAME) from PASSENGER"), (Rows{{"1", "ПЕТРОВ П.П."}}));
    EXPECT_EQ(work("select count(*), max(CITYFROM) from TRACE"), (Rows{{"1", "1"}}));
    EXPECT_EQ(work("select count(*), max(FLIGHT) from CUPON"), (Rows{{"1", "77"}}));
    const std::string journal = fileText("Export/Sell_10.01.2010.txt");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 1);
}

INSTANTIATE_TEST_SUITE_P(Refused, SaveFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// The database refuses the commit of the sale noted "ОТКАЗ", once: the
// generator counts outside every transaction, so the refusal is not undone
// with the commit it refused.
class CommitRefusedOnceTest : public SaleEntryTest {
protected:
    void SetUp() override {
        prepareDatabase();
        exec("create exception E_REFUSED 'фиксация отклонена'");
        exec("create generator G_REFUSALS");
        exec("create trigger T_REFUSE_ONCE on transaction commit as begin "
             "if (exists(select 1 from SELL where NOTES = 'ОТКАЗ')) then "
             "if (gen_id(G_REFUSALS, 1) = 1) then exception E_REFUSED; end");
        SaleEntryTest::SetUp();
    }
};

TEST_F(CommitRefusedOnceTest, OkAgainStoresTheSaleOnceWithOneJournalLine) {
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличными", QDate(2010, 1, 10));
    enterTicket("ПЕТРОВ П.П.", "5551234567", "BR1");
    enterCoupon({"SU", QDate(2010, 1, 20), "77", "Y", "5", "1000", "200", "", "", "", ""});
    toPage(w.TabSheet2);
    typeInto(w.edtNotes, "ОТКАЗ");
    w.CheckBox1->click();  // "Расчет" off: the save ticks it, the undo gives it back
    toPage(w.TabSheet1);
    click(w.btnOK);

    ASSERT_EQ(services.messages.size(), 1u);
    const std::string told = services.messages[0].text;
    EXPECT_EQ(told.rfind("Продажа не сохранена, в базу ничего не записано:", 0), 0u) << told;
    EXPECT_NE(told.find("фиксация отклонена"), std::string::npos) << told;
    EXPECT_NE(newLogLines().find("- сбой сохранения Sell "), std::string::npos);
    // Nothing of it is left: not in the shared transaction, which any later
    // commit would keep, not for another desk, not in the journal.
    for (const char* table : {"SELL", "CUPON", "PASSENGER"}) {
        EXPECT_EQ(work(std::string("select count(*) from ") + table).at(0).at(0), "0") << table;
        EXPECT_EQ(query(std::string("select count(*) from ") + table).at(0).at(0), "0") << table;
    }
    EXPECT_EQ(fileText("Export/Sell_10.01.2010.txt"), "");
    EXPECT_EQ(sale::saleWindowState().LastSaleDefaults.person, 0);
    EXPECT_FALSE(w.CheckBox1->isChecked());
    EXPECT_EQ(services.statusLines.back(), "");
    // The entry as typed, still being entered.
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert);
    EXPECT_EQ(w.edtNumber->text(), "5551234567");
    EXPECT_EQ(w.edtPasName->text(), "ПЕТРОВ П.П.");
    EXPECT_EQ(dmMain->qryCupon.fieldByName("PRICE").asString(), "1000");

    services.messages.clear();
    click(w.btnOK);
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    // Committed once, seen from another connection; one line in the journal.
    EXPECT_EQ(query("select count(*), max(BSONUMBER), max(ITOGO) from SELL"),
              (Rows{{"1", "5551234567", "1200"}}));
    EXPECT_EQ(query("select count(*) from CUPON"), (Rows{{"1"}}));
    EXPECT_EQ(query("select count(*) from PASSENGER"), (Rows{{"1"}}));
    const std::string journal = fileText("Export/Sell_10.01.2010.txt");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 1) << journal;
    EXPECT_EQ(journal.rfind(saleId() + "\t", 0), 0u) << journal;
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Browse);
}

// ---------------------------------------------------------------- coupon navigation

// The coupon navigator moves as its buttons say: after "+" the "◀" shows
// coupon 1 again, with the amounts typed for it; the new coupon left empty
// is not stored; OK stores both coupons once, with their own amounts.
TEST_F(SaleEntryTest, TheCouponNavigatorGoesBackToTheFirstCouponWithItsAmounts) {
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличными", QDate(2010, 1, 10));
    enterTicket("ПЕТРОВ П.П.", "5551234567", "BR1");
    enterCoupon({"SU", QDate(2010, 1, 20), "1234", "YOW", "5", "1000", "200", "", "", "", ""});
    ASSERT_TRUE(w.DBNavigator1->click(Nav::Insert));
    EXPECT_EQ(w.DBEdit1->text(), "2");
    ASSERT_TRUE(w.DBNavigator1->click(Nav::Prior));
    EXPECT_EQ(w.DBEdit1->text(), "1");
    EXPECT_EQ(dmMain->qryCupon.fieldByName("CUPONNUMBER").asInteger(), 1);
    EXPECT_EQ(dmMain->qryCupon.fieldByName("PRICE").asString(), "1000");
    EXPECT_EQ(w.edFlight->text(), "1234");
    const std::string sale = dmMain->qrySell.fieldByName("IDSELL").asString();
    EXPECT_EQ(work("select CUPONNUMBER, PRICE from CUPON where SELLID = " + sale), (Rows{{"1", "1000"}}));

    ASSERT_TRUE(w.DBNavigator1->click(Nav::Insert));
    enterCoupon({"SU", QDate(2010, 1, 25), "1235", "YOW", "5", "500", "100", "", "", "", ""});
    ASSERT_TRUE(w.DBNavigator1->click(Nav::Prior));
    EXPECT_EQ(w.DBEdit1->text(), "1");
    ASSERT_TRUE(w.DBNavigator1->click(Nav::Next));
    EXPECT_EQ(w.DBEdit1->text(), "2");
    EXPECT_EQ(dmMain->qryCupon.fieldByName("PRICE").asString(), "500");
    click(w.btnOK);
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query("select CUPONNUMBER, PRICE, FLIGHT from CUPON where SELLID = " + sale +
                    " order by CUPONNUMBER"),
              (Rows{{"1", "1000", "1234"}, {"2", "500", "1235"}}));
}

// ---------------------------------------------------------------- parts never typed

enum class Added { None, Untouched, Typed };
// The sale's first coupon: left as the new sale gave it, typed into, or
// dropped with the coupon navigator's cancel and given again by turning to
// "Оплата".
enum class First { Untouched, Typed, GivenAgain };

struct UntypedPartsCase {
    const char* name;
    First first;
    bool vatTicked;  // on the sale, while its first coupon is untouched
    bool stored;     // saved with "OK" first, then put into edit
    Added coupon;    // with the coupon navigator's "+"
    Added tax;       // with the tax navigator's "+"
    Rows coupons;    // CUPONNUMBER, FLIGHT as stored
    const char* taxLines;
};

void PrintTo(const UntypedPartsCase& c, std::ostream* out) { *out << c.name; }

class UntypedPartsTest : public SaleEntryTest,
                         public ::testing::WithParamInterface<UntypedPartsCase> {};

using A = Added;
using F = First;
const Rows kFirstTyped{{"1", "1234"}};
const Rows kBothTyped{{"1", "1234"}, {"2", "1235"}};
const Rows kPlusTyped{{"1", "1235"}};  // the coupon typed after "+" is the sale's first
const Rows kNoneTyped{{"1", "<null>"}};
const UntypedPartsCase kUntypedParts[] = {
    // A sale with no coupon typed keeps its first one: the reports find a
    // sale, a void too, through its coupons.
    {"FirstCouponUntouched", F::Untouched, false, false, A::None, A::None, kNoneTyped, "0"},
    {"FirstCouponTyped", F::Typed, false, false, A::None, A::None, kFirstTyped, "0"},
    {"CouponPlusUntouched", F::Typed, false, false, A::Untouched, A::None, kFirstTyped, "0"},
    {"CouponPlusTyped", F::Typed, false, false, A::Typed, A::None, kBothTyped, "0"},
    {"FirstUntouchedCouponPlusTyped", F::Untouched, false, false, A::Typed, A::None, kPlusTyped,
     "0"},
    {"FirstUntouchedCouponPlusUntouched", F::Untouched, false, false, A::Untouched, A::None,
     kNoneTyped, "0"},
    {"FirstGivenAgainCouponPlusTyped", F::GivenAgain, false, false, A::Typed, A::None, kPlusTyped,
     "0"},
    {"VatTickedFirstUntouchedCouponPlusTyped", F::Untouched, true, false, A::Typed, A::None,
     kPlusTyped, "0"},
    {"TaxPlusUntouched", F::Typed, false, false, A::None, A::Untouched, kFirstTyped, "0"},
    {"TaxPlusTyped", F::Typed, false, false, A::None, A::Typed, kFirstTyped, "1"},
    {"StoredSaleCouponPlusUntouched", F::Typed, false, true, A::Untouched, A::None, kFirstTyped,
     "0"},
    {"StoredSaleCouponPlusTyped", F::Typed, false, true, A::Typed, A::None, kBothTyped, "0"},
    {"StoredSaleTaxPlusUntouched", F::Typed, false, true, A::None, A::Untouched, kFirstTyped, "0"},
    {"StoredSaleTaxPlusTyped", F::Typed, false, true, A::None, A::Typed, kFirstTyped, "1"},
};

// "OK" stores what the cashier typed, never a coupon or tax line she only
// started; a sale's one coupon is stored however it stands.
TEST_P(UntypedPartsTest, OkStoresOnlyTheCouponsAndTaxLinesTypedIn) {
    const UntypedPartsCase& c = GetParam();
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличными", QDate(2010, 1, 10));
    enterTicket("ПЕТРОВ П.П.", "5551234567", "BR1");
    if (c.vatTicked) tickVat();
    if (c.first == F::GivenAgain) {
        toPage(w.TabSheet2);
        ASSERT_TRUE(w.DBNavigator1->click(Nav::Cancel));
        ASSERT_TRUE(dmMain->qryCupon.isEmpty());
        toPage(w.TabSheet1);
        toPage(w.TabSheet2);
        ASSERT_EQ(dmMain->qryCupon.state(), db::DatasetState::Insert) << "the page gives one";
    }
    if (c.first == F::Typed)
        enterCoupon({"SU", QDate(2010, 1, 20), "1234", "YOW", "5", "1000", "200", "", "", "", ""});
    if (c.stored) {
        click(w.btnOK);
        ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
        ASSERT_TRUE(w.DBNavigator->click(Nav::Edit));
    }
    if (c.coupon != A::None) {
        toPage(w.TabSheet2);
        ASSERT_TRUE(w.DBNavigator1->click(Nav::Insert));
        if (c.coupon == A::Typed)
            enterCoupon(
                {"SU", QDate(2010, 1, 25), "1235", "YOW", "5", "500", "100", "", "", "", ""});
    }
    if (c.tax == A::Typed) {
        enterTax("RU", "200", false);
    } else if (c.tax == A::Untouched) {
        toPage(w.TabSheet2);
        ASSERT_TRUE(w.DBNavigator2->click(Nav::Insert));
    }
    toPage(w.TabSheet1);
    click(w.btnOK);
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    const std::string id = saleId();
    EXPECT_EQ(query("select CUPONNUMBER, FLIGHT from CUPON where SELLID = " + id +
                    " order by CUPONNUMBER"),
              c.coupons);
    EXPECT_EQ(query("select count(*) from TAXES where IDSELL = " + id), (Rows{{c.taxLines}}));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, UntypedPartsTest, ::testing::ValuesIn(kUntypedParts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the route branch

TEST_F(SaleEntryTest, EnterOnTheRouteCitySavesThePointAndTheTotalsWithoutAJournalLine) {
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличными", QDate(2010, 1, 10));
    enterTicket("ПЕТРОВ П.П.", "5551234567", "BR1");
    enterCoupon({"SU", QDate(2010, 1, 20), "77", "Y", "5", "1000", "200", "", "", "", ""});
    newLogLines();
    enterRoutePointWithEnter("MOW");

    const std::string id = saleId();
    EXPECT_EQ(work("select CITYFROM from TRACE where IDSELL = " + id), (Rows{{"1"}}));
    EXPECT_EQ(work("select PRICE, ITOGO, COMMISION from SELL where IDSELL = " + id),
              (Rows{{"1000", "1200", "50"}}));
    // The passenger being entered is stored with the sale rather than dropped.
    EXPECT_EQ(work("select p.PASSENGERNAME from PASSENGER p join SELL s on s.PASSENGER = "
                   "p.IDPASSENGER where s.IDSELL = " + id),
              (Rows{{"ПЕТРОВ П.П."}}));
    EXPECT_EQ(fileText("Export/Sell_10.01.2010.txt"), "");
    const std::string log = newLogLines();
    EXPECT_NE(log.find("Запись в трассу ИД билета \n\r"), std::string::npos) << log;
    EXPECT_NE(log.find("Запись билета \n\r"), std::string::npos) << log;
    EXPECT_EQ(log.find("Запись данных в базу:"), std::string::npos) << log;
}

TEST_F(SaleEntryTest, TheFirstSaleOfThePeriodIsFoundAgainAfterTheSave) {
    // The day list was empty when the window opened: the list reloads by the
    // sale's own cashier and day, so the saved sale is current.
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличными", QDate(2010, 1, 10));
    click(w.btnOK);
    EXPECT_EQ(dmMain->qrySell.fieldByName("IDSELL").asString(), saleId());
    EXPECT_EQ(newLogLines().find("- запись ненайдена"), std::string::npos);
}

// ---------------------------------------------------------------- amounts as typed

TEST_F(SaleEntryTest, AmountsFollowEveryChangeAndATypedVatStays) {
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличными", QDate(2010, 1, 10));
    tickVat();
    enterCoupon({"SU", QDate(2010, 1, 20), "77", "Y", "5", "1000", "200", "", "", "100", "30"});
    db::Query& coupon = dmMain->qryCupon;
    EXPECT_EQ(coupon.fieldByName("ITOGO").asString(), "1200");
    EXPECT_EQ(coupon.fieldByName("COMMISION").asString(), "50");
    EXPECT_EQ(coupon.fieldByName("VSEGO").asString(), "1150");
    EXPECT_EQ(coupon.fieldByName("VSEGOSPASS").asString(), "1330");
    EXPECT_EQ(coupon.fieldByName("TAXNDS").asString(), "7");  // 130 * 5% = 6.5, half up

    toPage(w.TabSheet2);
    typeInto(w.dedTaxNDS, "9");  // typed by hand: leaving it keeps it
    EXPECT_EQ(coupon.fieldByName("TAXNDS").asString(), "9");
    typeInto(w.cedTakcaRU, "300");  // any other amount recounts the VAT
    EXPECT_EQ(coupon.fieldByName("TAXNDS").asString(), "7");
    EXPECT_EQ(coupon.fieldByName("ITOGO").asString(), "1300");

    w.CheckBox1->click();  // "Расчет" off: no recount, the VAT still follows
    typeInto(w.dedBron, "70");
    EXPECT_EQ(coupon.fieldByName("ITOGO").asString(), "1300");
    EXPECT_EQ(coupon.fieldByName("VSEGOSPASS").asString(), "1430");  // as the tax left it
    EXPECT_EQ(coupon.fieldByName("TAXNDS").asString(), "9");  // 170 * 5% = 8.5, half up

    // Kopecks are kopecks: no single-precision drift on a large fare.
    w.CheckBox1->click();
    typeInto(w.dedPrice, "100000,01");
    EXPECT_EQ(coupon.fieldByName("ITOGO").asString(), "100300,01");
    EXPECT_EQ(coupon.fieldByName("COMMISION").asString(), "5000");
}

TEST_F(SaleEntryTest, TheSaleAddsBothPartsOfItsCouponsWhereItKeepsOneColumn) {
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличные + п/п", QDate(2010, 1, 10));
    toPage(w.TabSheet2);
    EXPECT_TRUE(w.dedIVUP->isVisible());  // the payment-order column of the combined pay kind
    w.edtSborVPD->show();  // the baggage fee, which this pay kind hides, for the case
    typeInto(w.dedPrice, "1000");
    typeInto(w.dedIVU, "100");
    typeInto(w.dedIVUP, "50");
    typeInto(w.edtSborVPD, "10");  // no payment-order part: it counts nothing
    click(w.btnOK);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(work("select IVU, IVUP, SBORVPD, VSEGOSPASS from SELL"),
              (Rows{{"150", "<null>", "10", "1160"}}));
}

TEST_F(SaleEntryTest, RefundWarnings) {
    TfrmSell& w = *window;
    startSale(w, "Возврат", "Наличными", QDate(2010, 1, 10));
    typeInto(w.dedCPUI, "F");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "При возврате код R");
    EXPECT_EQ(services.messages[0].caption, "Внимание!");
    EXPECT_EQ(w.dedCPUI->text(), "F");  // the key is still taken
    typeInto(w.dedCPUI, "f");
    EXPECT_EQ(services.messages.size(), 1u);

    toPage(w.TabSheet2);
    typeInto(w.dedPrice, "1000");
    w.dedPriceP->show();  // the payment-order column of the combined pay kind
    typeInto(w.dedPriceP, "10");
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[1].text, "Возвращаемая сумма вводится с минусом");
    EXPECT_EQ(dmMain->qryCupon.fieldByName("COMMISION").asString(), "0");
}

// A fare typed as no number ("1e3") is refused once, as the fare is left,
// naming it by its caption; while it is typed nothing reads it as a number,
// so no commission is worked out from 1000 and no box comes at each key.
TEST_F(SaleEntryTest, AFareThatIsNoNumberIsRefusedNamingTheFare) {
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличными", QDate(2010, 1, 10));
    toPage(w.TabSheet2);
    typeInto(w.edPersent, "10");
    services.messages.clear();
    typeInto(w.dedPrice, "1e3");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text.rfind("Поле «Тариф»: «1e3» не является числом.", 0), 0u)
        << services.messages[0].text;
    EXPECT_EQ(QApplication::focusWidget(), w.dedPrice) << "the fare stays to be mended";
    EXPECT_EQ(w.dedPrice->text(), "1e3");
    const db::Query& coupon = dmMain->qryCupon;
    EXPECT_EQ(coupon.fieldByName("PRICE").asFloat(), 0.0);
    EXPECT_EQ(coupon.fieldByName("COMMISION").asFloat(), 0.0);

    typeInto(w.dedPrice, "1 000");
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(coupon.fieldByName("PRICE").asFloat(), 1000.0);
    EXPECT_EQ(coupon.fieldByName("COMMISION").asFloat(), 100.0);
}

// ---------------------------------------------------------------- a refund's signs at OK

// The amounts of a refund's coupon, typed as the cashier types them; an
// empty one is left alone.
struct RefundCoupon {
    QString price, taxRu, agsP, fine;
};

struct RefundSignCase {
    const char* name;
    QString payKind;
    std::vector<RefundCoupon> coupons;
    std::string warning;  // after the refund's own warning; "" when OK saves
};

void PrintTo(const RefundSignCase& c, std::ostream* out) { *out << c.name; }

class RefundSignTest : public SaleEntryTest {
protected:
    // Focus, replace the text, and Enter in the edit itself, as a cashier ends an entry.
    void typeAndEnter(QWidget* edit, const QString& text) {
        focus(edit);
        if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The coupon's amounts on the page "Оплата"; the last one typed is ended with Enter.
    void enterAmounts(const RefundCoupon& c, bool enterAtTheEnd) {
        TfrmSell& w = *window;
        toPage(w.TabSheet2);
        std::vector<std::pair<QWidget*, QString>> typed;
        for (const auto& amount : {std::pair<QWidget*, QString>{w.dedPrice, c.price},
                                   {w.cedTakcaRU, c.taxRu}, {w.dedAGSPP, c.agsP}, {w.edtFine, c.fine}})
            if (!amount.second.isEmpty()) typed.push_back(amount);
        for (size_t i = 0; i < typed.size(); ++i) {
            ASSERT_TRUE(typed[i].first->isVisible()) << typed[i].first->objectName().toStdString();
            if (enterAtTheEnd && i + 1 == typed.size())
                typeAndEnter(typed[i].first, typed[i].second);
            else
                typeInto(typed[i].first, typed[i].second);
        }
    }
};

class RefundSignCaseTest : public RefundSignTest,
                           public ::testing::WithParamInterface<RefundSignCase> {};

// The fine is what the office keeps of a refund: positive by design, it
// lowers what the passenger gets back (a refund of 10500 with a fine of
// 1000 gives back 9500).
const RefundSignCase kRefundSigns[] = {
    {"FareAndTaxTypedPositive", "Наличными", {{"10000", "500", "", "1000"}}, "Купон 1: Тариф, ТаксаRU"},
    {"AFineAloneIsPositive", "Наличными", {{"-10000", "-500", "", "1000"}}, ""},
    {"ThePaymentOrderPart", "Наличные + п/п", {{"-10000", "-500", "300", ""}}, "Купон 1: АГС п/п"},
    {"ASecondCouponStoredBeforeOk", "Наличными", {{"-10000", "-500", "", ""}, {"3000", "", "", ""}},
     "Купон 2: Тариф"},
};

TEST_P(RefundSignCaseTest, OkWarnsBeforeAnythingIsStoredAndKeepsTheAmountsAsTyped) {
    const RefundSignCase& c = GetParam();
    TfrmSell& w = *window;
    startSale(w, "Возврат", c.payKind, QDate(2010, 1, 10));
    for (size_t n = 0; n < c.coupons.size(); ++n) {
        if (n > 0) {
            toPage(w.TabSheet1);
            ASSERT_TRUE(w.DBNavigator1->click(Nav::Insert));  // stores the coupon before
        }
        enterAmounts(c.coupons[n], n + 1 == c.coupons.size());
    }

    if (c.warning.empty()) {
        EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
        EXPECT_EQ(query("select PRICE, TAXRU, FINE, VSEGOSPASS from SELL"),
                  (Rows{{"-10000", "-500", "1000", "-9500"}}));
        return;
    }
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Возвращаемая сумма вводится с минусом\n" + c.warning);
    EXPECT_EQ(services.messages[0].caption, "Внимание!");
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning) << "the refusal's box";
    EXPECT_EQ(work("select count(*) from SELL").at(0).at(0), "0");
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert);
    const RefundCoupon& last = c.coupons.back();
    EXPECT_EQ(dmMain->qryCupon.fieldByName("PRICE").asString(), last.price.toStdString()) << "as typed";
}

INSTANTIATE_TEST_SUITE_P(Refunds, RefundSignCaseTest, ::testing::ValuesIn(kRefundSigns),
                         [](const auto& info) { return std::string(info.param.name); });

// The issue's refund, mended after the warning: stored with the signs the
// cash counts by.
TEST_F(RefundSignTest, MendedAfterTheWarningTheRefundLowersTheCash) {
    TfrmSell& w = *window;
    startSale(w, "Возврат", "Наличными", QDate(2010, 1, 10));
    enterAmounts({"10000", "500", "", "1000"}, true);
    ASSERT_EQ(services.messages.size(), 1u);
    enterAmounts({"-10000", "-500", "", ""}, true);
    EXPECT_EQ(services.messages.size(), 1u) << services.messages.back().text;
    EXPECT_EQ(query("select PRICE, TAXRU, FINE, VSEGOSPASS from SELL"),
              (Rows{{"-10000", "-500", "1000", "-9500"}}));
}

}  // namespace
}  // namespace sale_test
