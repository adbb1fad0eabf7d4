// The page "ClipBoard" played as a cashier: a ticket copied, "Считать ",
// the fields checked, "Ввести"; then the sale, its coupons, tax line,
// passenger and route, row by row in the database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "sale/sale_window_state.h"
#include "tests/sale/sale_fixture.h"
#include "tests/sale/ticket_text/fixture_text.h"

namespace sale_test {
namespace {

using sale::TicketField;

std::string thisYear(const char* dayMonth) {
    return std::string(dayMonth) + "." + std::to_string(QDate::currentDate().year());
}

class ClipboardTest : public SaleTest {
protected:
    void SetUp() override {
        prepareDatabase();
        // The directories the tickets name: the blank type "421" (Сибирь),
        // the cities, and the cashier's blank of the first ticket.
        exec("insert into BSO (IDBSO, IDAIR, BSONAME) values (23, 5, '421')");
        exec("insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (4, 'Санкт-Петербург', 'LED', 'ВВЛ')");
        exec("insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (5, 'Калининград', 'KGD', 'ВВЛ')");
        stockBlanks({"2412345678"}, blankHolder(), 23);
        officeRows();
        ASSERT_TRUE(startDesk());
        ASSERT_NE(openSaleWindow(), nullptr);
        openDay(*window);
        window->PageControl->setCurrentWidget(window->TabSheet4);
        QApplication::processEvents();
    }
    virtual int blankHolder() const { return core_test::kCashierPerson; }
    // More of the office's own rows, before the program starts.
    virtual void officeRows() {}

    // The ticket copied, then "Считать ".
    void read(const std::string& fixture) {
        services.clipboardText = ticket_text_test::fixture(fixture);
        click(window->btnReadClick);
    }
    QString field(TicketField f) const { return window->ticketEdit(f)->text(); }
    std::string saleId() { return work("select max(IDSELL) from SELL").at(0).at(0); }
    std::string count(const std::string& table) {
        return work("select count(*) from " + table).at(0).at(0);
    }
    // Every field shows its own name again.
    void expectFieldsCleared() {
        for (size_t i = 0; i < sale::kTicketFieldCount; ++i) {
            const auto f = static_cast<TicketField>(i);
            EXPECT_EQ(field(f).toStdString(), std::string(sale::ticketFieldName(f)));
        }
    }
};

TEST_F(ClipboardTest, AReservationDisplayMakesItsSaleRowByRow) {
    TfrmSell& w = *window;
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    read("reservation_one_segment.txt");
    // What the reader read, in the page's fields; the rest shows its name.
    EXPECT_EQ(field(TicketField::number), "2412345678");
    EXPECT_EQ(field(TicketField::pass), "IVANOV/IVAN MR");
    EXPECT_EQ(field(TicketField::notes), "notes");
    EXPECT_EQ(w.DateTimePicker->value().dateText(), thisYear("14.03"));
    EXPECT_TRUE(w.RichEdit1->toPlainText().startsWith("TKT 4212412345678"));
    ASSERT_TRUE(w.BitBtn1->isEnabled());

    click(w.BitBtn1);
    // "CASH" is the reservation system's word of the shipped cash kind: every code found.
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    const std::string id = saleId();
    EXPECT_EQ(work("select IDOPERATIONTYPE, IDPERSON, IDPLACE, IDTARIFF, IDCARRYTYPE, SELLDATE, IDBSO, "
                   "BSONUMBER, BRONNUMBER, NOTES, PAYCODE, IDPAYTYPE, CPUI, CURS, IDCURRENCY "
                   "from SELL where IDSELL = " + id),
              (Rows{{"1", "100", "8251", "3", "2", thisYear("14.03"), "23", "2412345678", "2BXK4F",
                     "<null>", "1", "1", "FV", "100", "1"}}));
    EXPECT_EQ(work("select PRICE, TAXRU, FUEL, CKS, ITOGO, VSEGOSPASS from SELL where IDSELL = " + id),
              (Rows{{"9200", "300", "450", "150", "10220", "10220"}}));
    EXPECT_EQ(work("select CUPONNUMBER, AIRID, DATEDEPART, FLIGHT, TARIF_CODE, STO, PRICE, TAXRU, "
                   "FUEL, CKS, ITOGO, VSEGOSPASS from CUPON where SELLID = " + id),
              (Rows{{"1", "1", thisYear("15.03"), "1234", "YOW", "<null>", "9200", "300", "450",
                     "150", "10220", "10220"}}));
    EXPECT_EQ(work("select TAXCODE, TAXSUMMA from TAXES where IDSELL = " + id),
              (Rows{{"<null>", "150"}}));  // no code read: empty, never "taxcode"
    EXPECT_EQ(work("select p.PASSENGERNAME, p.DOCUMENTNUMBER, p.VPDNUMBER, p.IDDOCUMENTTYPE, "
                   "p.IDFIRM from PASSENGER p join SELL s on s.PASSENGER = p.IDPASSENGER "
                   "where s.IDSELL = " + id),
              (Rows{{"IVANOV/IVAN MR", "4501123456", "<null>", "1", "<null>"}}));
    EXPECT_EQ(count("FIRM where FIRMNAME = 'firm'"), "0");
    EXPECT_EQ(work("select CITYFROM from TRACE where IDSELL = " + id + " order by IDTRACE"),
              (Rows{{"1"}, {"4"}}));
    // The blank is the cashier's and now this sale's.
    EXPECT_EQ(work("select IDSELL from BSOORDER where NUMBER = '2412345678'"), (Rows{{id}}));
    // Committed at once: another desk sees the sale and its blank.
    EXPECT_EQ(query("select s.IDSELL from SELL s join BSOORDER o on o.IDSELL = s.IDSELL "
                    "where o.NUMBER = '2412345678'"),
              (Rows{{id}}));
    EXPECT_EQ(sale::saleWindowState().LastCouponNumber, 1);

    // One text, one sale: cleared, and "Ввести" waits for the next read.
    EXPECT_TRUE(w.RichEdit1->toPlainText().isEmpty());
    EXPECT_EQ(services.clipboardText, "");
    expectFieldsCleared();
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    w.BitBtn1->click();  // a disabled button does nothing
    EXPECT_EQ(count("SELL"), "1");
    click(w.btnReadClick);  // the clipboard is empty now: nothing to read
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    expectFieldsCleared();
    EXPECT_EQ(count("SELL"), "1");
}

TEST_F(ClipboardTest, AnElectronicTicketMakesTwoCouponsAndItsOtherTaxes) {
    TfrmSell& w = *window;
    read("eticket_rouble_fare.txt");
    EXPECT_TRUE(w.cbSto1->isChecked());  // "X/" before the second city
    click(w.BitBtn1);
    const std::string id = saleId();
    // The data module's word on the tax code "XT", then what was not found.
    std::vector<std::string> texts;
    for (const auto& m : services.messages) texts.push_back(m.text);
    // "НАЛ" is the reader's word for "FP CASH": the shipped cash kind.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "таксы ХТ не существует.",
                         "Продажа создана, но не все коды найдены:\n"
                         "Нет в справочнике: авиакомпания \"UT\""}));
    EXPECT_EQ(work("select SELLDATE, IDBSO, BSONUMBER, PAYCODE, CPUI, PRICE, TAXRU, FUEL, CKS, "
                   "VSEGOSPASS from SELL where IDSELL = " + id),
              (Rows{{thisYear("14.03"), "<null>", "4212412345678", "1", "FF", "5000", "300",
                     "450", "200", "5950"}}));
    EXPECT_EQ(work("select CUPONNUMBER, AIRID, DATEDEPART, FLIGHT, STO, PRICE from CUPON where SELLID = " +
                   id + " order by CUPONNUMBER"),
              (Rows{{"1", "1", thisYear("15.03"), "1234", "1", "5000"},
                    {"2", "<null>", thisYear("16.03"), "0318", "<null>", "<null>"}}));
    EXPECT_EQ(work("select TAXCODE, TAXSUMMA from TAXES where IDSELL = " + id), (Rows{{"XT", "200"}}));
    EXPECT_EQ(work("select CITYFROM from TRACE where IDSELL = " + id + " order by IDTRACE"),
              (Rows{{"1"}, {"4"}, {"5"}}));
    EXPECT_EQ(sale::saleWindowState().LastCouponNumber, 2);
    EXPECT_FALSE(w.BitBtn1->isEnabled());
}

TEST_F(ClipboardTest, AnAmountThatIsNoNumberMakesNothingAndCanBeMended) {
    TfrmSell& w = *window;
    read("reservation_one_segment.txt");
    w.ticketEdit(TicketField::taxru)->setText("3OO");
    click(w.BitBtn1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("taxru"), std::string::npos);
    EXPECT_EQ(count("SELL"), "0");
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    w.ticketEdit(TicketField::taxru)->setText("300");
    click(w.BitBtn1);
    EXPECT_EQ(count("SELL"), "1");
}

TEST_F(ClipboardTest, ASaleBeingEnteredByHandIsNeitherStoredNorLost) {
    TfrmSell& w = *window;
    startSale(w, "Продажа", "Наличными", QDate(2010, 1, 12));
    w.PageControl->setCurrentWidget(w.TabSheet4);
    read("reservation_one_segment.txt");
    click(w.BitBtn1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Сначала сохраните или отмените вводимую продажу.");
    EXPECT_EQ(count("SELL"), "0");
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert);
    EXPECT_TRUE(w.BitBtn1->isEnabled());
}

// A sale without a pay kind counts in no cash figure: none is made until the
// cashier writes one the directory knows, the page kept as read.
struct NoPayKindCase {
    const char* fixture;
    std::string told;  // what the box says first
};

class NoPayKindTest : public ClipboardTest, public ::testing::WithParamInterface<NoPayKindCase> {
    // The office's cheque kind, its code ("Тип оплаты") not given.
    void officeRows() override {
        exec("insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, ENGNAME) values (20, 'Чек', 'CHECK')");
    }
};

const NoPayKindCase kNoPayKind[] = {
    {"receipt_issue_one_segment.txt", "Продажа не создана: в билете не указана форма оплаты."},
    // "FP PP/...", read as "ПП": a word no shipped kind carries.
    {"eticket_foreign_fare.txt", "Продажа не создана: формы оплаты \"ПП\" нет в справочнике видов оплаты."},
    {"reservation_four_segments.txt",
     "Продажа не создана: у вида оплаты \"Чек\" в справочнике не задан тип оплаты."},
};

TEST_P(NoPayKindTest, MakesNoSaleUntilTheCashierWritesOne) {
    TfrmSell& w = *window;
    stockBlanks({"2412345600"}, core_test::kCashierPerson, 1);
    read(GetParam().fixture);
    const QString number = field(TicketField::number);
    click(w.BitBtn1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              GetParam().told + "\nВпишите в поле \"paytype\" вид оплаты (начало его названия или его "
                                "название в Amadeus) и нажмите \"Ввести\" снова.");
    EXPECT_EQ(services.messages[0].caption, "Внимание!");
    EXPECT_EQ(count("SELL"), "0");
    EXPECT_EQ(field(TicketField::number), number);
    EXPECT_TRUE(w.BitBtn1->isEnabled());

    typeInto(w.ticketEdit(TicketField::paytype), "Перечисление");
    click(w.BitBtn1);
    EXPECT_EQ(work("select PAYCODE, IDPAYTYPE from SELL"), (Rows{{"2", "2"}}));
    EXPECT_FALSE(w.BitBtn1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Clipboard, NoPayKindTest, ::testing::ValuesIn(kNoPayKind),
                         [](const auto& info) {
                             const std::string file = info.param.fixture;
                             return file.substr(0, file.find('.'));
                         });

// The shipped blank types are named by airline code, not by ticket prefix: a
// ticket whose prefix is an airline's lands on that airline's fixed type, so
// it counts in the airline's letters and registers.
TEST_F(ClipboardTest, ATicketLandsOnTheFixedBlankTypeOfTheAirlineOfItsPrefix) {
    stockBlanks({"2412345600"}, core_test::kCashierPerson, 1);
    read("reservation_four_segments.txt");  // 555, Аэрофлот's prefix in the shipped list
    typeInto(window->ticketEdit(TicketField::paytype), "CASH");  // the display shows no payment
    click(window->BitBtn1);
    EXPECT_EQ(work("select IDBSO, BSONUMBER from SELL where IDSELL = " + saleId()), (Rows{{"1", "2412345600"}}));
    for (const auto& m : services.messages) EXPECT_EQ(m.text.find("тип БСО"), std::string::npos) << m.text;

    // УралАвиа ships without its prefix: no type, and the cashier is told.
    services.messages.clear();
    read("reservation_rouble_fare.txt");
    click(window->BitBtn1);
    EXPECT_EQ(work("select IDBSO, BSONUMBER from SELL where IDSELL = " + saleId()),
              (Rows{{"<null>", "2412345690"}}));
    std::string told;
    for (const auto& m : services.messages) told += m.text + "\n";
    EXPECT_NE(told.find("Нет в справочнике: тип БСО \"262\""), std::string::npos) << told;
}

class PrefixGivenTest : public ClipboardTest {
    void officeRows() override {
        exec("update AIRCOMPANY set AIRCOMPANY_PREFICS = '262' where IDAIRCOMPANY = 9");
        stockBlanks({"2412345690"}, core_test::kCashierPerson, 12);
    }
};

// Once the office gives УралАвиа its prefix, its tickets land on its first
// fixed type (12), not on the second one (22).
TEST_F(PrefixGivenTest, ATicketLandsOnTheFirstFixedTypeOfItsAirline) {
    read("reservation_rouble_fare.txt");
    click(window->BitBtn1);
    EXPECT_EQ(work("select IDBSO, PRICE, TAXRU from SELL where IDSELL = " + saleId()),
              (Rows{{"12", "15300", "300"}}));
    EXPECT_EQ(work("select IDSELL from BSOORDER where NUMBER = '2412345690'"), (Rows{{saleId()}}));
}

class AnotherCashiersTicketTest : public ClipboardTest {
    int blankHolder() const override { return core_test::kCashierPerson + 1; }
};

TEST_F(AnotherCashiersTicketTest, ATicketOnAnotherCashiersBlankMakesNothing) {
    TfrmSell& w = *window;
    read("reservation_one_segment.txt");
    click(w.BitBtn1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Данный БСО значится у другого кассира. ");
    for (const char* table : {"SELL", "CUPON", "PASSENGER", "TRACE", "TAXES"})
        EXPECT_EQ(count(table), "0") << table;
    EXPECT_EQ(field(TicketField::number), "2412345678");  // the page keeps what was read
    EXPECT_TRUE(w.BitBtn1->isEnabled());
}

}  // namespace
}  // namespace sale_test
