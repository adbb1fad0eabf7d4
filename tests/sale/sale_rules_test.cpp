// The rules of what a cashier types into the sale window, played as a
// cashier: the blank number against the blank stock, the refund copied from
// the ticket sold on its blank, the commission rule, the layouts by
// operation and pay kind, the sale navigator and grid, the К-95,
// referenced-blank, serial-number, departure and voucher checks, and the
// passenger, firm, airline and fare code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/db/database.h"
#include "sale/sale_layouts.h"
#include "sale/sale_window_state.h"
#include "schema/fixed_ids.h"
#include "tests/sale/sale_fixture.h"

namespace sale_test {
namespace {

using Nav = ui::DbNavigator::Button;
using Answers = std::vector<ui::Answer>;
using Texts = std::vector<std::string>;

const std::string kHeldByAnother = "Данный БСО значится у другого кассира. ";
const std::string kSold = "БСО уже был продан!.";
const std::string kUnknown = "Данного БСО нет в существующей базе. Внести? ";

class SaleRulesTest : public SaleTest {
protected:
    void SetUp() override {
        seed();
        ASSERT_TRUE(startDesk());
        ASSERT_NE(openSaleWindow(), nullptr);
        openDay(*window);
        newLogLines();
    }
    // Rows put into the database before the desk starts.
    virtual void seed() {
        stockBlanks({"5550000010", "5550000013"});       // the cashier's
        stockBlanks({"5550000011"}, 0);                   // the warehouse's
        stockBlanks({"5550000012"}, core_test::kCashierPerson + 1);  // another cashier's
        // A stored sale that used 5550000013.
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, BSONUMBER, SELLDATE) "
             "values (90, 100, 1, 1, '5550000013', '05.01.2010')");
        exec("update BSOORDER set IDSELL = 90 where NUMBER = '5550000013'");
        exec("set generator GEN_SELL_ID to 100");
    }

    void toPage(QWidget* page) {
        window->PageControl->setCurrentWidget(page);
        QApplication::processEvents();
    }
    void newSale(const QString& operation = "Продажа", const QString& payKind = "Наличными") {
        startSale(*window, operation, payKind, QDate(2010, 1, 12));
    }
    // The blank type, then the number typed and left.
    void enterBlank(const QString& number, const QString& blankType = "SU") {
        toPage(window->TabSheet1);
        choose(window->ledBSO, blankType);
        typeInto(window->edtNumber, number);
    }
    // Leaves a lookup (its exit event) for a harmless control.
    void leave() { window->btnCancel->setFocus(Qt::TabFocusReason); }

    std::string saleId() const { return dmMain->qrySell.fieldByName("IDSELL").asString(); }
    std::string blankSale(const std::string& number) {
        return work("select IDSELL from BSOORDER where NUMBER = '" + number + "'").at(0).at(0);
    }
    // The messages shown since `from`.
    Texts shown(size_t from = 0) const {
        Texts texts;
        for (size_t i = from; i < services.messages.size(); ++i)
            texts.push_back(services.messages[i].text);
        return texts;
    }
    std::string storedSales() { return work("select count(*) from SELL where IDSELL > 100").at(0).at(0); }
};

// ---------------------------------------------------------------- the blank number

struct BlankCase {
    const char* name;
    QString number;
    Answers answers;          // to the question about an unknown blank
    Texts messages;           // on leaving the number
    bool usedByTheSale;       // the stock row is marked with the sale (or added for it)
    QColor caption;           // of "Номер"
    bool saved;               // "OK" stores the sale
};

void PrintTo(const BlankCase& c, std::ostream* out) { *out << c.name; }

class BlankNumberTest : public SaleRulesTest, public ::testing::WithParamInterface<BlankCase> {};

const BlankCase kBlankCases[] = {
    {"Own", "5550000010", {}, {}, true, Qt::black, true},
    {"InTheWarehouse", "5550000011", {}, {}, true, Qt::black, true},
    {"AnotherCashiers", "5550000012", {}, {kHeldByAnother}, false, Qt::red, false},
    {"SoldOnAnotherSale", "5550000013", {}, {kSold}, false, Qt::red, false},
    {"UnknownAdded", "5550000099", {ui::Answer::Yes}, {kUnknown}, true, Qt::black, true},
    {"UnknownNotAdded", "555000009", {ui::Answer::No}, {kUnknown}, false, Qt::red, true},
    // The sale's column takes 16 digits, the stock's 14: said before any statement runs.
    {"LongerThanTheStockHolds", "5550000012345678", {},
     {"Проверка не выполнена: Номер БСО 5550000012345678 длиннее 14 знаков"}, false, Qt::black,
     false},
};

TEST_P(BlankNumberTest, IsCheckedAgainstTheStockAndARefusedBlankIsNeverSaved) {
    const BlankCase& c = GetParam();
    TfrmSell& w = *window;
    newSale();
    services.scriptAnswers(c.answers);
    enterBlank(c.number);
    EXPECT_EQ(shown(), c.messages);
    EXPECT_EQ(w.Label24->fontColor(), c.caption);
    EXPECT_EQ(w.Label34->isVisible(), c.number.size() < 10);  // "В номере меньше 10 знаков!"
    const std::string id = saleId();
    const std::string number = c.number.toStdString();
    const Rows stock = work("select IDSELL, IDPERSON, BSODATAIN from BSOORDER where NUMBER = '" +
                            number + "'");
    if (c.usedByTheSale) {
        ASSERT_EQ(stock.size(), 1u);
        EXPECT_EQ(stock[0][0], id);
    } else if (!stock.empty()) {
        EXPECT_NE(stock[0][0], id);
    }
    if (c.answers == Answers{ui::Answer::Yes}) {
        // Received and issued on the sale's date, held by the cashier, with its custody row.
        EXPECT_EQ(stock.at(0), (std::vector<std::string>{id, "100", "12.01.2010"}));
        EXPECT_EQ(work("select l.IDPERSON, l.DATEIN, l.DATEOUT from BSOLOG l join BSOORDER o on "
                       "o.IDBSOORDER = l.IDBSOORDER where o.NUMBER = '" + number + "'"),
                  (Rows{{"100", "12.01.2010", "<null>"}}));
        EXPECT_NE(newLogLines().find("- добавляем БСО в базу \n\r"), std::string::npos);
    }
    if (c.name == std::string("SoldOnAnotherSale")) {
        EXPECT_NE(newLogLines().find("! БСО уже был продан! 5550000013 код операции 1 \n\r"),
                  std::string::npos);
    }

    const size_t before = services.messages.size();
    click(w.btnOK);
    EXPECT_EQ(storedSales(), c.saved ? "1" : "0");
    // A refusal is told again; an unknown blank is not asked about twice.
    EXPECT_EQ(shown(before), c.saved ? Texts{} : c.messages);
    if (!c.saved) {
        EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert);
    }
}

INSTANTIATE_TEST_SUITE_P(Stock, BlankNumberTest, ::testing::ValuesIn(kBlankCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaleRulesTest, ABlankGoesBackWhenTheSaleDropsItOrTakesAnother) {
    TfrmSell& w = *window;
    newSale();
    enterBlank("5550000010");
    EXPECT_EQ(blankSale("5550000010"), saleId());
    enterBlank("5550000011");  // a typing error mended
    EXPECT_EQ(blankSale("5550000010"), "<null>");
    EXPECT_EQ(blankSale("5550000011"), saleId());
    click(w.btnCancel);  // the new sale is dropped, never stored
    EXPECT_EQ(blankSale("5550000011"), "<null>");
    EXPECT_FALSE(w.btnOK->isEnabled());
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(SaleRulesTest, ANumberTypedBeforeItsBlankTypeIsCheckedWhenTheTypeIsChosen) {
    newSale();
    typeInto(window->edtNumber, "5550000012");
    EXPECT_TRUE(services.messages.empty());  // no blank type yet: nothing to check
    choose(window->ledBSO, "SU");
    EXPECT_EQ(shown(), Texts{kHeldByAnother});
}

TEST_F(SaleRulesTest, ABlankFoundByItsSerialNumberPassesTheSameChecks) {
    newSale();
    typeInto(window->dedIDCupon, "5550000012");  // another cashier's, under its serial number
    enterBlank("7770000001");
    EXPECT_EQ(shown(), Texts{kHeldByAnother});
    services.messages.clear();
    typeInto(window->dedIDCupon, "5550000011");
    enterBlank("7770000002");
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(blankSale("5550000011"), saleId());
}

// A blank a stored sale names is sold, its mark free or not (a peer's rows,
// an earlier version's): refused for a new sale of every kind of naming
// sale, as the sale's own blank and as its К-95 (at OK too); a sale naming another
// series names another blank; a refund works on a sold blank as before.
class NamedBlankTest : public SaleRulesTest {
protected:
    void seed() override {
        SaleRulesTest::seed();
        const auto saleOn = [this](int id, int operation, const std::string& number,
                                   const std::string& columns = "",
                                   const std::string& values = "") {
            exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, "
                 "SELLDATE, BSONUMBER" + columns + ") values (" + std::to_string(id) +
                 ", 100, 1, " + std::to_string(operation) + ", 1, 1, '07.01.2010', '" + number +
                 "'" + values + ")");
        };
        stockBlanks({"5550000030", "5550000031", "5550000032", "5550000033"});
        exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, IDPERSON) values "
             "(gen_id(GEN_BSOORDER_ID, 1), 1, 'AA', '5550000034', 100)");
        exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, IDPERSON) values "
             "(gen_id(GEN_BSOORDER_ID, 1), 1, 'AA', '5550000036', 100)");
        stockBlanks({"5550000035"}, core_test::kCashierPerson, 7);
        books().setUp(testing_support::kFreeBlanksSold, [&] {
            saleOn(83, 2, "5550000030");
            saleOn(84, 3, "5550000031");
            saleOn(85, 6, "5550000032");
            saleOn(86, 4, "5550000033");
            saleOn(87, 1, "5550000034");  // recording no series
            saleOn(88, 1, "8880000001", ", K95NUMBER", ", '5550000035'");
            saleOn(89, 1, "5550000036", ", BSOSERIA", ", 'BB'");
            saleOn(79, 2, "5550000037");  // a peer's refund; the stock never had its blank
        });
    }
};

TEST_F(NamedBlankTest, IsRefusedForANewSaleWhateverItsMark) {
    TfrmSell& w = *window;
    const struct {
        const char* name;
        QString operation;
        QString blankType;
        QString number;
        bool asK95;
        Texts messages;
        bool marked;  // with the new sale
        bool saved;
    } cases[] = {
        {"a sale on a blank a refund names", "Продажа", "SU", "5550000030", false, {kSold}, false,
         false},
        {"a sale on a blank a void names", "Продажа", "SU", "5550000031", false, {kSold}, false,
         false},
        {"a void on a blank an exchange names", "Аннулирование", "SU", "5550000032", false,
         {kSold}, false, false},
        {"an exchange on a blank a penalty names", "Обмен", "SU", "5550000033", false, {kSold},
         false, false},
        {"a sale on a blank a sale recording no series names", "Продажа", "SU", "5550000034",
         false, {kSold}, false, false},
        {"a sale on a К-95 blank a companion names", "Продажа", "К-95", "5550000035", false,
         {kSold}, false, false},
        {"the same К-95 blank as a sale's К-95", "Продажа", "SU", "5550000035", true, {kSold},
         false, false},
        {"a sale on a blank only a sale of another series names", "Продажа", "SU", "5550000036",
         false, {}, true, true},
        {"a refund of a sold blank", "Возврат", "SU", "5550000034", false, {}, false, true},
    };
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newSale(c.operation);
        if (c.asK95) {
            enterBlank("5550000010");
            toPage(w.TabSheet2);
            typeInto(w.edK95, c.number);
            toPage(w.TabSheet1);
        } else {
            enterBlank(c.number, c.blankType);
        }
        EXPECT_EQ(shown(), c.messages);
        EXPECT_EQ(blankSale(c.number.toStdString()), c.marked ? saleId() : "<null>");
        services.messages.clear();
        click(w.btnOK);
        if (c.saved) ++stored;
        EXPECT_EQ(storedSales(), std::to_string(stored));
        if (dmMain->qrySell.state() == db::DatasetState::Insert) click(w.btnCancel);
        services.messages.clear();
    }
}

// A number the stock lacks that a stored sale names is that sale's blank: no
// offer to add it, and OK refuses the sale as well.
TEST_F(NamedBlankTest, ANumberTheStockLacksIsRefusedWhenAStoredSaleNamesIt) {
    newSale("Продажа");
    enterBlank("5550000037");
    EXPECT_EQ(shown(), Texts{kSold});
    services.messages.clear();
    click(window->btnOK);
    EXPECT_EQ(shown(), Texts{kSold});
    EXPECT_EQ(storedSales(), "0");
    EXPECT_EQ(work("select count(*) from BSOORDER where NUMBER = '5550000037'"), Rows{{"0"}});
}

// A stored sale on a blank its refund names too, the blank's mark lost (an
// earlier version's delete): opened and its number left, it stands on its
// own blank and marks it again.
TEST_F(NamedBlankTest, AStoredSaleKeepsItsOwnBlankThatItsRefundNames) {
    exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, "
         "SELLDATE, BSONUMBER) values (82, 100, 1, 2, 1, 1, '07.01.2010', '5550000034')");
    clickSaleRow(*window, "IDSELL", "87");
    ASSERT_TRUE(window->DBNavigator->click(Nav::Edit));
    typeInto(window->edtNumber, "5550000034");
    EXPECT_EQ(shown(), Texts{});
    EXPECT_EQ(blankSale("5550000034"), "87");
}

// ---------------------------------------------------------------- the refund copy

class RefundTest : public SaleRulesTest {
protected:
    void seed() override {
        SaleRulesTest::seed();
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, BSONUMBER, SELLDATE, "
             "IDTARIFF, IDCARRYTYPE, IDPAYTYPE, PAYCODE, PRICE, TAXRU, COMMISION, FUEL, ITOGO, "
             "NOTES, TARIF_CODE, BRONNUMBER, IDNUMBER, K95NUMBER) values (80, 101, 1, 1, "
             "'5550000020', '05.01.2010', 1, 3, 1, 1, 1500, 300, 75, null, 1800, 'туда', 'YOW', "
             "'BR1', 'S1', '95001')");
        exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PERSENT, PRICE, TAXRU, "
             "COMMISION, FUEL, ITOGO, FLIGHT, DATEDEPART, STO) values (801, 80, 1, 1, 5, 1000, 200, "
             "50, null, 1200, '12', '20.01.2010', 1)");
        exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PERSENT, PRICE, TAXRU, "
             "COMMISION, FUEL, ITOGO, FLIGHT) values (802, 80, 2, 1, 5, 500, 100, 25, 0, 600, '13')");
        for (const char* city : {"1", "3", "2"})
            exec(std::string("insert into TRACE (IDTRACE, CITYFROM, IDSELL) values "
                             "(gen_id(GEN_TRACE_ID, 1), ") + city + ", 80)");
        exec("insert into TAXES (IDTAXES, TAXCODE, TAXSUMMA, IDSELL) values (821, 'RU', 200, 80)");
        // A ticket whose fee sits on the sale row alone and in its coupon's
        // total, as Pelmora stores it.
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, BSONUMBER, SELLDATE, IDTARIFF, "
             "IDCARRYTYPE, IDPAYTYPE, PAYCODE, PRICE, CKS, AGS, COMMISION, ITOGO, VSEGO) values (81, 101, 1, "
             "1, '5550000022', '05.01.2010', 1, 3, 1, 1, 1234.57, 100.01, 50.01, 12.35, 1384.59, 1372.24)");
        exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PERSENT, PRICE, CKS, COMMISION, "
             "ITOGO, VSEGO) values (811, 81, 1, 1, 1, 1234.57, 100.01, 12.35, 1384.59, 1372.24)");
        // The same ticket as a peer's exchange files leave it: the fee on
        // the sale row alone, its totals holding it beside its coupon's.
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, BSONUMBER, SELLDATE, IDTARIFF, "
             "IDCARRYTYPE, IDPAYTYPE, PAYCODE, PRICE, CKS, AGS, COMMISION, ITOGO, VSEGO) values (82, 101, 1, "
             "1, '5550000023', '05.01.2010', 1, 3, 1, 1, 1234.57, 100.01, 50.01, 12.35, 1384.59, 1372.24)");
        exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PERSENT, PRICE, CKS, COMMISION, "
             "ITOGO, VSEGO) values (821, 82, 1, 1, 1, 1234.57, 100.01, 12.35, 1334.58, 1322.23)");
    }

    Rows coupons(const std::string& id) {
        return work("select CUPONNUMBER, AIRID, PERSENT, PRICE, TAXRU, COMMISION, FUEL, ITOGO, "
                    "FLIGHT, DATEDEPART, STO from CUPON where SELLID = " + id + " order by CUPONNUMBER");
    }
};

TEST_F(RefundTest, TakesTheSoldTicketWithItsAmountsNegatedAndItsRouteInOrder) {
    TfrmSell& w = *window;
    newSale("Возврат");
    enterBlank("5550000020");
    EXPECT_TRUE(services.messages.empty());  // a refund's blank is not checked for a sale
    const std::string id = saleId();
    const Rows expectedCoupons{
        {"1", "1", "5", "-1000", "-200", "-50", "0", "-1200", "12", "20.01.2010", "1"},
        {"2", "1", "5", "-500", "-100", "-25", "0", "-600", "13", "<null>", "<null>"}};
    EXPECT_EQ(coupons(id), expectedCoupons);
    EXPECT_EQ(work("select CITYFROM from TRACE where IDSELL = " + id + " order by IDTRACE"),
              (Rows{{"1"}, {"3"}, {"2"}}));
    EXPECT_EQ(work("select TAXCODE, TAXSUMMA from TAXES where IDSELL = " + id),
              (Rows{{"RU", "200"}}));  // tax lines keep their sign
    const db::Query& sale = dmMain->qrySell;
    auto field = [&](const char* name) { return sale.fieldByName(name).asString(); };
    EXPECT_EQ(field("PRICE"), "-1500");
    EXPECT_EQ(field("FUEL"), "0");
    EXPECT_EQ(field("FIRSTDATE"), "05.01.2010");
    EXPECT_EQ(field("IDTARIFF"), "1");
    EXPECT_EQ(field("NOTES"), "туда");
    EXPECT_EQ(field("IDOPERATIONTYPE"), "2");  // the refund's own
    EXPECT_EQ(field("IDPERSON"), "100");
    EXPECT_EQ(field("SELLDATE"), "12.01.2010");
    EXPECT_EQ(field("K95NUMBER"), "");

    // Leaving the number again copies afresh, never twice.
    typeInto(w.edtNumber, "5550000020");
    EXPECT_EQ(coupons(id), expectedCoupons);
    EXPECT_EQ(work("select count(*) from TRACE where IDSELL = " + id).at(0).at(0), "3");
    EXPECT_EQ(work("select count(*) from TAXES where IDSELL = " + id).at(0).at(0), "1");

    click(w.btnOK);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(work("select PRICE, TAXRU, COMMISION, ITOGO, IDCARRYTYPE from SELL where IDSELL = " + id),
              (Rows{{"-1500", "-300", "-75", "-1800", "3"}}));
}

// The refund of a ticket whose fee sits on the sale row alone: its coupon
// keeps the fee in its total when an amount is changed where it held it,
// and the refund stores the fee as the sale does, negated, with totals
// that hold it as the sale's did.
TEST_F(RefundTest, ARefundOfATicketWhoseFeeIsOnTheSaleRowKeepsTheFee) {
    const struct {
        const char* blank;
        const char* couponItogo;  // after the tax -10
        const char* couponVsego;  // less the commission -12.35
    } cases[] = {
        {"5550000022", "-1394,59", "-1382,24"},  // the coupon's total holds the fee: -1234.57 - 10 - 100.01 - 50.01
        {"5550000023", "-1344,58", "-1332,23"},  // the sale's totals hold it beside the coupon's
    };
    TfrmSell& w = *window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blank);
        newSale("Возврат");
        enterBlank(c.blank);
        const std::string id = saleId();
        toPage(w.TabSheet2);
        typeInto(w.cedTakcaRU, "-10");
        const db::Query& coupon = dmMain->qryCupon;
        EXPECT_EQ(coupon.fieldByName("ITOGO").asString(), c.couponItogo);
        EXPECT_EQ(coupon.fieldByName("VSEGO").asString(), c.couponVsego);
        click(w.btnOK);
        EXPECT_TRUE(services.messages.empty());
        EXPECT_EQ(work("select AGS, ITOGO, VSEGO from SELL where IDSELL = " + id),
                  (Rows{{"-50,01", "-1394,59", "-1382,24"}}));
    }
}

// A fee typed on a new sale's coupon takes the place of the sale's own: the
// refund of a ticket whose fee stands in its coupon's total or beside its
// coupon's, -30 typed into the coupon's «АГС», stores -30 as the sale's fee
// and totals that count it alone, the coupon's total too.
TEST_F(RefundTest, AFeeTypedOnTheCouponTakesThePlaceOfTheSalesOwn) {
    TfrmSell& w = *window;
    for (const char* blank : {"5550000022", "5550000023"}) {
        SCOPED_TRACE(blank);
        newSale("Возврат");
        enterBlank(blank);
        const std::string id = saleId();
        toPage(w.TabSheet2);
        typeInto(w.dedAGS, "-30");
        click(w.btnOK);
        EXPECT_TRUE(services.messages.empty());
        // -1234.57 - 100.01 - 30; less the commission -12.35
        EXPECT_EQ(work("select ITOGO, VSEGO from CUPON where SELLID = " + id),
                  (Rows{{"-1364,58", "-1352,23"}}));
        EXPECT_EQ(work("select AGS, ITOGO, VSEGO from SELL where IDSELL = " + id),
                  (Rows{{"-30", "-1364,58", "-1352,23"}}));
        services.messages.clear();
    }
}

TEST_F(RefundTest, ARefundDroppedBeforeItWasSavedLeavesNothing) {
    newSale("Возврат");
    enterBlank("5550000020");
    const std::string id = saleId();
    click(window->btnCancel);
    for (const char* part : {"CUPON where SELLID", "TRACE where IDSELL", "TAXES where IDSELL"})
        EXPECT_EQ(work(std::string("select count(*) from ") + part + " = " + id).at(0).at(0), "0");
    EXPECT_EQ(work("select count(*) from SELL where IDSELL = " + id).at(0).at(0), "0");
}

TEST_F(RefundTest, ABlankWithoutASaleCopiesNothing) {
    newSale("Возврат");
    enterBlank("5550000021");
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(dmMain->qrySell.fieldByName("PRICE").asString(), "");
}

// ---------------------------------------------------------------- the commission rule

struct RuleCase {
    const char* name;
    std::vector<std::string> rules;  // PERSENT rows
    QString blankType, airline, payKind, tariff;
    QDate sellDate;
    // Of the coupon after the fare class is chosen. With no fare typed, a
    // coupon typed into (its airline) has been recounted to commission 0; a
    // new coupon holding only its defaults is recounted by nothing, so it has
    // none; a fixed sum replaces either.
    std::string persent, commission;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class CommissionTest : public SaleRulesTest, public ::testing::WithParamInterface<RuleCase> {
protected:
    void seed() override {
        SaleRulesTest::seed();
        int key = 1;
        for (const std::string& rule : GetParam().rules)
            exec("insert into PERSENT (IDPERSENT, IDBSO, IDAIR, IDCARRY, IDTRACE, IDPAY, ENDDATE, "
                 "PERSENT, SUMMA) values (" + std::to_string(key++) + ", " + rule + ")");
    }
};

// Rules: blank type, airline, carriage, fare class, pay kind, in force from, percent, sum.
const RuleCase kRuleCases[] = {
    {"EmptyFareClassFirst",
     {"2, 7, 2, null, null, null, 7, null", "2, 7, 2, 1, null, null, 9, null"},
     "ТКП", "X8", "Наличными", "Первый класс (F)", QDate(2010, 1, 12), "7", "0"},
    {"LatestInForce",
     {"3, null, null, null, null, '01.01.2010', 4, null",
      "3, null, null, null, null, '10.01.2010', 6, null"},
     "E5", "", "Наличными", "Прочие классы", QDate(2010, 1, 12), "6", ""},
    {"LaterNotYetInForce",
     {"3, null, null, null, null, '01.01.2010', 4, null",
      "3, null, null, null, null, '10.01.2010', 6, null"},
     "E5", "", "Наличными", "Прочие классы", QDate(2010, 1, 5), "4", ""},
    {"NoRuleNamesTheAirline",
     {"4, null, null, null, null, null, 3, null", "4, 8, null, null, null, null, 5, null"},
     "E3", "X8", "Наличными", "Прочие классы", QDate(2010, 1, 12), "3", "0"},
    {"FixedSum", {"9, null, null, null, null, null, 0, 150"},
     "X8", "", "Наличными", "Прочие классы", QDate(2010, 1, 12), "", "150"},
    {"WithoutPayKind",
     {"11, null, null, null, 1, null, 8, null", "11, null, null, null, null, null, 2, null"},
     "499", "", "", "Прочие классы", QDate(2010, 1, 12), "2", ""},
    {"AnotherBlankTypeOnly", {"2, null, null, null, null, null, 7, null"},
     "E5", "", "Наличными", "Прочие классы", QDate(2010, 1, 12), "", ""},
};

TEST_P(CommissionTest, TheFittingRuleFillsTheCoupon) {
    const RuleCase& c = GetParam();
    TfrmSell& w = *window;
    ASSERT_TRUE(w.DBNavigator->click(Nav::Insert));
    choose(w.dedOperType, "Продажа");
    if (!c.payKind.isEmpty()) choose(w.dedPayType, c.payKind);
    setDate(w.dxDBDateEdit1, c.sellDate);
    choose(w.ledBSO, c.blankType);
    if (!c.airline.isEmpty()) choose(w.ledAir, c.airline);
    toPage(w.TabSheet2);
    w.Label30->setFontColor(Qt::red);
    choose(w.ledTARIFFTYPE, c.tariff);
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    const db::Query& coupon = dmMain->qryCupon;
    EXPECT_EQ(coupon.fieldByName("PERSENT").asString(), c.persent);
    EXPECT_EQ(coupon.fieldByName("COMMISION").asString(), c.commission);
    EXPECT_EQ(w.Label30->fontColor(), QColor(Qt::black));
}

INSTANTIATE_TEST_SUITE_P(Rules, CommissionTest, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaleRulesTest, PercentAndCommissionFollowEachOther) {
    TfrmSell& w = *window;
    newSale();
    toPage(w.TabSheet2);
    typeInto(w.dedPrice, "1000");
    typeInto(w.edPersent, "5");
    const db::Query& coupon = dmMain->qryCupon;
    EXPECT_EQ(coupon.fieldByName("COMMISION").asString(), "50");
    typeInto(w.dedCommission, "30");
    EXPECT_EQ(coupon.fieldByName("PERSENT").asString(), "3");
    typeInto(w.dedPrice, "0");
    typeInto(w.dedCommission, "20");  // no fare: the percent stays
    EXPECT_EQ(coupon.fieldByName("PERSENT").asString(), "3");
    // A percent already there: no rule is looked up.
    choose(w.ledTARIFFTYPE, "Прочие классы");
    EXPECT_EQ(coupon.fieldByName("PERSENT").asString(), "3");
}

// ---------------------------------------------------------------- layouts

struct OperationLayoutCase {
    const char* name;
    QString operation;
    QString blankNumber, relatedBlank, saleDate, fare;  // captions of Label24, Label25, Label21, Label8
    bool flight, fine, firstDate, feeForMSO, fareClass, relatedShown;
};

void PrintTo(const OperationLayoutCase& c, std::ostream* out) { *out << c.name; }

class OperationLayoutTest : public SaleRulesTest,
                            public ::testing::WithParamInterface<OperationLayoutCase> {};

const OperationLayoutCase kOperationLayouts[] = {
    {"Sale", "Продажа", "Номер", "№ продолжения", "Дата продажи", "Тариф", true, false, false, false, true, true},
    {"Refund", "Возврат", "Номер", "№ к МСО", "Дата возврата", "Тариф", true, true, true, false, true, true},
    {"Void", "Аннулирование", "Номер", "№ к обмену", "Дата продажи", "Тариф", false, false, false, false, true, false},
    {"Penalty", "Штраф", "№ МСО", "№ билета", "Дата продажи", "Штраф", true, false, false, true, false, true},
    {"Free", "Бесплатно", "Номер", "№ продолжения", "Дата продажи", "Тариф", true, false, false, false, true, true},
    {"Exchange", "Обмен", "№ (новый)", "№ к обмену", "Дата продажи", "Тариф", true, true, false, false, true, true},
};

TEST_P(OperationLayoutTest, TheChosenOperationLaysOutThePages) {
    const OperationLayoutCase& c = GetParam();
    TfrmSell& w = *window;
    newSale("Продажа", "Перечисление (п/п)");
    choose(w.dedOperType, c.operation);
    EXPECT_EQ(w.Label24->text(), c.blankNumber);
    EXPECT_EQ(w.Label25->text(), c.relatedBlank);
    EXPECT_EQ(w.Label21->text(), c.saleDate);
    EXPECT_EQ(w.Label8->text(), c.fare);
    EXPECT_EQ(!w.GroupBox7->isHidden(), c.flight);
    EXPECT_EQ(!w.edtFine->isHidden(), c.fine);
    EXPECT_EQ(!w.dedFirstDate->isHidden(), c.firstDate);
    EXPECT_EQ(!w.Label33->isHidden(), c.firstDate);  // the date never shows without its caption
    EXPECT_EQ(!w.dxDBCurrencyEdit1->isHidden(), c.feeForMSO);
    EXPECT_EQ(!w.cedTakcaRU->isHidden(), !c.feeForMSO);
    EXPECT_EQ(!w.ledTARIFFTYPE->isHidden(), c.fareClass);
    EXPECT_EQ(!w.ledBSOFine->isHidden(), c.relatedShown);
    EXPECT_TRUE(w.btnOK->isEnabled());
    const db::Query& sale = dmMain->qrySell;
    if (c.operation == "Аннулирование") {
        // A void is domestic and in cash: both pay-kind columns, and the lookup shows it.
        EXPECT_EQ(sale.fieldByName("IDCARRYTYPE").asString(), "2");
        EXPECT_EQ(sale.fieldByName("PAYCODE").asString(), "1");
        EXPECT_EQ(sale.fieldByName("IDPAYTYPE").asString(), "1");
        EXPECT_EQ(w.dedPayType->text(), "Наличными");
    } else {
        EXPECT_EQ(sale.fieldByName("IDPAYTYPE").asString(), "2");
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, OperationLayoutTest, ::testing::ValuesIn(kOperationLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaleRulesTest, PayKindsLayOutTheirFieldsOneAfterAnother) {
    TfrmSell& w = *window;
    newSale();
    auto paymentOrder = [&] { return !w.dedPriceP->isHidden() && !w.Label44->isHidden(); };
    choose(w.dedPayType, "Наличные + п/п");
    EXPECT_TRUE(paymentOrder());
    EXPECT_TRUE(w.GroupBox8->isHidden());
    choose(w.dedPayType, "ВПД");  // leaves the payment-order column as it was
    EXPECT_TRUE(paymentOrder());
    EXPECT_FALSE(w.GroupBox8->isHidden());
    EXPECT_FALSE(w.edtSborVPD->isHidden());
    EXPECT_TRUE(w.sbnAdd->isHidden());
    EXPECT_EQ(dmMain->qrySell.fieldByName("IDPAYTYPE").asString(), "3");
    // A voucher needs the passenger's document: an empty passenger is started.
    EXPECT_EQ(dmMain->qryPassenger.state(), db::DatasetState::Insert);
    choose(w.dedPayType, "Наличными");
    EXPECT_FALSE(paymentOrder());
    EXPECT_TRUE(w.edtSborVPD->isHidden());
    EXPECT_FALSE(w.GroupBox8->isHidden());  // cash leaves the voucher group alone
    choose(w.dedPayType, "Наличные по доверенн");
    EXPECT_FALSE(w.edtDoverenost->isHidden());
    choose(w.dedPayType, "Перечисление (п/п)");
    EXPECT_FALSE(w.GroupBox2->isHidden());
    EXPECT_TRUE(w.edtDoverenost->isHidden());
    // A kind the layouts do not name only writes the kind.
    choose(w.dedPayType, "КР");
    EXPECT_EQ(dmMain->qrySell.fieldByName("IDPAYTYPE").asString(), "6");
    EXPECT_FALSE(w.GroupBox2->isHidden());
}

TEST_F(SaleRulesTest, AK95BlankTypeHidesTheCommissionAndAClearingHouseBlankShowsItsSeries) {
    TfrmSell& w = *window;
    newSale();
    choose(w.ledBSO, "К-95");
    EXPECT_TRUE(w.GroupBox4->isHidden());
    EXPECT_TRUE(w.GroupBox3->isHidden());
    choose(w.ledBSO, "ТКП");
    EXPECT_FALSE(w.GroupBox4->isHidden());
    EXPECT_FALSE(w.edtSeria->isHidden());  // a clearing-house blank has a series
    EXPECT_EQ(w.Label41->text(), "Рейс №");
    choose(w.ledBSO, "SU");
    EXPECT_TRUE(w.edtSeria->isHidden());
}

// Every control and label a layout table names is one of the window's.
TEST_F(SaleRulesTest, TheLayoutTablesNameTheWindowsOwnControls) {
    using sale::LayoutMoment;
    for (LayoutMoment moment : {LayoutMoment::Change, LayoutMoment::View, LayoutMoment::DayOpen}) {
        for (int id = 0; id <= 20; ++id) {
            for (const sale::Layout& layout :
                 {sale::operationLayout(id, moment), sale::payKindLayout(id, moment)}) {
                for (const auto& c : layout.controls)
                    EXPECT_NE(window->findChild<QWidget*>(QString::fromStdString(c.control)), nullptr)
                        << c.control;
                for (const auto& c : layout.captions)
                    EXPECT_NE(window->findChild<QLabel*>(QString::fromStdString(c.label)), nullptr)
                        << c.label;
            }
        }
    }
}

TEST_F(SaleRulesTest, ANewFirmIsStoredAndBecomesThePassengers) {
    TfrmSell& w = *window;
    newSale();
    typeInto(w.edtPasName, "ПЕТРОВ П.П.");
    click(w.sbnAdd);
    EXPECT_TRUE(w.edtFirm->isVisible());
    EXPECT_FALSE(w.ledFirm->isVisible());
    typeInto(w.edtFirm, "ООО Вектор");
    click(w.sbnSave);
    EXPECT_TRUE(w.ledFirm->isVisible());
    EXPECT_TRUE(w.sbnAdd->isVisible());
    const Rows firm = work("select IDFIRM from FIRM where FIRMNAME = 'ООО Вектор'");
    ASSERT_EQ(firm.size(), 1u);
    EXPECT_EQ(dmMain->qryPassenger.fieldByName("IDFIRM").asString(), firm[0][0]);
    EXPECT_EQ(w.ledFirm->text(), "ООО Вектор");
}

TEST_F(SaleRulesTest, TheCopyButtonTakesTheLastSavedSalesDefaults) {
    TfrmSell& w = *window;
    startSale(w, "Обмен", "Взаимозачет", QDate(2010, 1, 14), "Аэропорт");
    click(w.btnOK);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    ASSERT_TRUE(w.DBNavigator->click(Nav::Insert));
    choose(w.dedOperType, "Продажа");
    click(w.SpeedButton1);
    const db::Query& sale = dmMain->qrySell;
    EXPECT_EQ(sale.fieldByName("IDOPERATIONTYPE").asString(), "6");
    EXPECT_EQ(sale.fieldByName("SELLDATE").asString(), "14.01.2010");
    EXPECT_EQ(sale.fieldByName("IDPLACE").asString(), "2");
    EXPECT_EQ(sale.fieldByName("IDPAYTYPE").asString(), "4");
    EXPECT_EQ(sale.fieldByName("PAYCODE").asString(), "4");  // the pay lookup shows it too
    EXPECT_EQ(w.dedPayType->text(), "Взаимозачет");
    EXPECT_FALSE(w.dedFirstDate->isHidden());
    EXPECT_FALSE(w.Label33->isHidden());
    EXPECT_EQ(dmMain->qryPassenger.state(), db::DatasetState::Insert);  // not a cash kind
}

// A directory from a peer office may keep a pay kind under another key than
// its code: the sale keeps the row's key in PAYCODE and its code in IDPAYTYPE.
class PeerPayKindsTest : public SaleRulesTest {
protected:
    void seed() override {
        SaleRulesTest::seed();
        exec("insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values (30, 'Зачет филиала', 4)");
        exec("delete from PAYTYPE where IDPAYTYPE = 1");
        exec("insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values (31, 'Наличными', 1)");
    }
    std::vector<std::string> payKind() const {
        const db::Query& sale = dmMain->qrySell;
        return {sale.fieldByName("PAYCODE").asString(), sale.fieldByName("IDPAYTYPE").asString(),
                window->dedPayType->text().toStdString()};
    }
};

TEST_F(PeerPayKindsTest, TheRowAndItsCodeTravelTogether) {
    TfrmSell& w = *window;
    startSale(w, "Обмен", "Зачет филиала", QDate(2010, 1, 14), "Аэропорт");
    EXPECT_EQ(payKind(), (std::vector<std::string>{"30", "4", "Зачет филиала"}));
    click(w.btnOK);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;

    // The copy of the last sale takes its row, not a row keyed by its code.
    ASSERT_TRUE(w.DBNavigator->click(Nav::Insert));
    choose(w.dedOperType, "Продажа");
    click(w.SpeedButton1);
    EXPECT_EQ(payKind(), (std::vector<std::string>{"30", "4", "Зачет филиала"}));
    // A void is paid in cash, whatever key the cash kind stands under.
    choose(w.dedOperType, "Аннулирование");
    EXPECT_EQ(payKind(), (std::vector<std::string>{"31", "1", "Наличными"}));
}

// ---------------------------------------------------------------- navigation, the sale grid

class StoredSalesTest : public SaleRulesTest {
protected:
    void seed() override {
        SaleRulesTest::seed();
        // The day 07.01.2010: a refund first, then a closed sale, then a free ticket.
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, SELLDATE) "
             "values (91, 100, 1, 2, 1, 1, '07.01.2010')");
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, SELLDATE, "
             "CLOSED) values (92, 100, 1, 1, 1, 1, '07.01.2010', 1)");
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, SELLDATE) "
             "values (93, 100, 1, 5, 7, 7, '07.01.2010')");
        exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER) values (931, 93, 1)");
        exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER) values (932, 93, 3)");
    }
    // A click on the sale's row, as the mouse makes it.
    void clickSale(const std::string& id) {
        clickSaleRow(*window, "IDSELL", id);
        ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asString(), id);
    }
};

TEST_F(StoredSalesTest, TheDayOpensLaidOutForItsFirstSaleAndAClickShowsASaleReadOnly) {
    TfrmSell& w = *window;
    // The day list's first row is 07.01.2010: its first sale is the refund.
    EXPECT_EQ(w.Label21->text(), "Дата возврата");
    EXPECT_FALSE(w.dedFirstDate->isHidden());
    EXPECT_EQ(w.Label25->text(), "№ к обмену");
    EXPECT_TRUE(w.ledBSOFine->isHidden());
    clickSale("91");
    EXPECT_EQ(w.Label25->text(), "№ к МСО");
    EXPECT_FALSE(w.ledBSOFine->isHidden());
    EXPECT_TRUE(w.lblReadOnly->isVisible());
    EXPECT_FALSE(w.PageControl->pageEnabled(w.TabSheet1));
    // The free ticket: in view mode the related blank is "№ к обмену" and hidden
    // (a change of operation shows "№ продолжения"); its pay kind shows the
    // payment-order column; the next coupon is numbered after its last.
    clickSale("93");
    EXPECT_EQ(w.Label25->text(), "№ к обмену");
    EXPECT_TRUE(w.ledBSOFine->isHidden());
    EXPECT_FALSE(w.dedPriceP->isHidden());
    EXPECT_EQ(sale::saleWindowState().LastCouponNumber, 3);
}

TEST_F(StoredSalesTest, ACashierLosesEditAndDeleteOnAClosedSale) {
    TfrmSell& w = *window;
    clickSale("92");
    EXPECT_FALSE(w.DBNavigator->isButtonVisible(Nav::Edit));
    EXPECT_FALSE(w.DBNavigator->isButtonVisible(Nav::Delete));
    clickSale("91");
    EXPECT_TRUE(w.DBNavigator->isButtonVisible(Nav::Edit));
    ASSERT_TRUE(w.DBNavigator->click(Nav::Edit));
    EXPECT_TRUE(w.btnOK->isEnabled());
    EXPECT_TRUE(w.PageControl->pageEnabled(w.TabSheet1));
    EXPECT_FALSE(w.lblReadOnly->isVisible());
}

TEST_F(StoredSalesTest, EditingAClosedSaleIsRefusedForEveryone) {
    stop();
    ASSERT_TRUE(startDesk(core_test::kAdminLogin, core_test::kAdminPassword));
    ASSERT_NE(openSaleWindow(), nullptr);
    openDay(*window);
    clickSale("92");
    EXPECT_TRUE(window->DBNavigator->isButtonVisible(Nav::Edit));  // not a cashier
    ASSERT_TRUE(window->DBNavigator->click(Nav::Edit));
    EXPECT_EQ(shown(), Texts{"Данные закрыты от редактирования."});
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Browse);
}

// A stored sale's service fee in each shape it comes in: in its coupon's
// total, on the sale row beside its coupon's total (a peer's exchange
// files), none, and a coupon's own fee the edit clears; a fee typed on the
// coupon takes the place of the sale's own. A row stored with fractions of
// a kopeck (by an older version) keeps its fee too.
struct FeeShape {
    const char* name;
    const char* saleFee;    // the sale's AGS
    const char* saleTotal;  // its ITOGO and VSEGOSPASS, VSEGO less the commission 12.35
    const char* couponFee;
    const char* couponTotal;
    const char* typedCouponFee;  // typed into the coupon's «АГС»; nullptr: left as it is
    Rows stored;  // the sale's AGS, ITOGO, VSEGO, VSEGOSPASS after the tax 10 is typed
    const char* couponStored;                    // the coupon's ITOGO then
    const char* fareAndCks = "1234.57, 100.01";  // of the sale and its coupon
};
const FeeShape kFeeShapes[] = {
    {"in the coupon's total", "50.01", "1384.59", "null", "1384.59", nullptr,
     {{"50,01", "1394,59", "1382,24", "1394,59"}}, "1394,59"},
    {"beside the coupon's total", "50.01", "1384.59", "null", "1334.58", nullptr,
     {{"50,01", "1394,59", "1382,24", "1394,59"}}, "1344,58"},
    {"none", "null", "1334.58", "null", "1334.58", nullptr, {{"0", "1344,58", "1332,23", "1344,58"}},
     "1344,58"},
    {"the coupon's, cleared", "50.01", "1384.59", "50.01", "1384.59", "",
     {{"0", "1344,58", "1332,23", "1344,58"}}, "1344,58"},
    {"in the coupon's total, typed on the coupon", "50.01", "1384.59", "null", "1384.59", "50,01",
     {{"50,01", "1394,59", "1382,24", "1394,59"}}, "1394,59"},
    {"beside the coupon's total, typed on the coupon", "50.01", "1384.59", "null", "1334.58", "50,01",
     {{"50,01", "1394,59", "1382,24", "1394,59"}}, "1394,59"},
    {"in the coupon's total, with fractions", "50.005", "1384.575", "null", "1384.575", nullptr,
     {{"50,01", "1394,59", "1382,24", "1394,59"}}, "1394,59", "1234.565, 100.005"},
};

class SaleFeeShapesTest : public StoredSalesTest {
protected:
    static constexpr int kFirstSale = 94;
    void seed() override {
        StoredSalesTest::seed();
        books().setUp(testing_support::kEarlierKopecks, [this] { seedFeeShapes(); });
    }
    void seedFeeShapes() {
        int id = kFirstSale;
        for (const FeeShape& c : kFeeShapes) {
            const std::string sale = std::to_string(id++);
            const auto net = [](const char* total) { return std::to_string(std::stod(total) - 12.35); };
            exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, IDPLACE, "
                 "SELLDATE, PRICE, CKS, AGS, COMMISION, ITOGO, VSEGO, VSEGOSPASS) values (" + sale +
                 ", 100, 1, 1, 1, 1, 2, '07.01.2010', " + c.fareAndCks + ", " + c.saleFee + ", 12.35, " +
                 c.saleTotal + ", " + net(c.saleTotal) + ", " + c.saleTotal + ")");
            exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PERSENT, PRICE, CKS, AGS, "
                 "COMMISION, ITOGO, VSEGO, VSEGOSPASS) values (" + sale + "1, " + sale + ", 1, 1, 1, " +
                 c.fareAndCks + ", " + c.couponFee + ", 12.35, " + c.couponTotal + ", " +
                 net(c.couponTotal) + ", " + c.couponTotal + ")");
        }
    }
};

// An edit of a stored sale's coupon re-totals the sale from its coupons and
// keeps its fee as it stood, in one place: the coupon's total holds the
// sale's own fee or a fee typed on the coupon, never both.
TEST_F(SaleFeeShapesTest, AnEditedCouponsSaleKeepsItsFeeAsItStood) {
    TfrmSell& w = *window;
    int id = kFirstSale;
    for (const FeeShape& c : kFeeShapes) {
        SCOPED_TRACE(c.name);
        const std::string sale = std::to_string(id++);
        clickSale(sale);
        ASSERT_TRUE(w.DBNavigator->click(Nav::Edit));
        toPage(w.TabSheet2);
        if (c.typedCouponFee) typeInto(w.dedAGS, c.typedCouponFee);
        typeInto(w.cedTakcaRU, "10");
        click(w.btnOK);
        EXPECT_EQ(shown(), Texts{});
        EXPECT_EQ(work("select AGS, ITOGO, VSEGO, VSEGOSPASS from SELL where IDSELL = " + sale), c.stored);
        EXPECT_EQ(work("select ITOGO from CUPON where SELLID = " + sale), (Rows{{c.couponStored}}));
        services.messages.clear();
    }
}

TEST_F(SaleRulesTest, TheNavigatorsInsertStoresNoEmptySale) {
    ASSERT_TRUE(window->DBNavigator->click(Nav::Insert));
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert);
    EXPECT_EQ(work("select count(*) from SELL").at(0).at(0), "1");  // the seeded one only
    EXPECT_EQ(dmMain->qryCupon.fieldByName("CUPONNUMBER").asString(), "1");
}

// A sale refused for its blank, then left as a cashier leaves it: with "+"
// to start over, or a click on another sale (each asks first); or "✓"
// pressed on it. None of them stores the half entered sale; "OK" on a whole
// sale stores it whole.
struct LeaveCase {
    const char* name;
    db::DatasetState after;  // of the sale list once left
    bool entryKept;          // the refused entry stays as typed, to be mended
    Texts messages;          // shown by leaving
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class LeaveRefusedSaleTest : public SaleRulesTest, public ::testing::WithParamInterface<LeaveCase> {
protected:
    void leaveTheSale(const std::string& how, const std::string& refused) {
        TfrmSell& w = *window;
        if (how == "Insert" || how == "Post") {
            QTest::mouseClick(w.DBNavigator->button(how == "Insert" ? Nav::Insert : Nav::Post),
                              Qt::LeftButton);
            return;
        }
        ui::DbGrid& grid = *w.dxDBGrid;
        for (int row = 0; row < grid.visibleRowCount(); ++row) {
            if (grid.cellText(row, "IDSELL").toStdString() == refused) continue;
            QTableView* view = grid.view();
            const QModelIndex cell = view->model()->index(row, grid.columnIndex("BSONUMBER"));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
            return;
        }
        ADD_FAILURE() << "no other sale in the grid";
    }
    // The sale's operation, pay kind, date and place, as newSale() gives them.
    void fillSale() {
        choose(window->dedOperType, "Продажа");
        choose(window->dedPayType, "Наличными");
        setDate(window->dxDBDateEdit1, QDate(2010, 1, 12));
        choose(window->dxDBLookupEdit2, "Основная касса");
    }
    // The test's stored sales: the blank, the coupons, whether the passenger
    // key finds its row (1) or is empty, the fare total.
    Rows storedWholeSales() {
        return work("select s.BSONUMBER, (select count(*) from CUPON c where c.SELLID = s.IDSELL), "
                    "case when s.PASSENGER is null or exists (select 1 from PASSENGER p where "
                    "p.IDPASSENGER = s.PASSENGER) then 1 else 0 end, s.PRICE "
                    "from SELL s where s.IDSELL > 100 order by s.IDSELL");
    }
};

const LeaveCase kLeaveCases[] = {
    {"Insert", db::DatasetState::Insert, false, {"Отменить вводимую продажу?"}},
    {"AnotherSale", db::DatasetState::Browse, false, {"Отменить вводимую продажу?"}},
    {"Post", db::DatasetState::Insert, true, {kSold}},
};

TEST_P(LeaveRefusedSaleTest, StoresNothingTheCashierDidNotSave) {
    const LeaveCase& c = GetParam();
    TfrmSell& w = *window;
    const Rows first{{"5550000010", "1", "1", "0"}};
    newSale();
    enterBlank("5550000010");
    click(w.btnOK);
    ASSERT_EQ(storedWholeSales(), first);
    const std::string firstId = work("select max(IDSELL) from SELL").at(0).at(0);

    newSale();
    toPage(w.TabSheet1);
    typeInto(w.edtPasName, "ПЕТРОВ");
    enterBlank("5550000010");  // sold a moment ago
    ASSERT_EQ(shown(), Texts{kSold});
    const std::string refused = saleId();
    services.messages.clear();

    leaveTheSale(c.name, refused);
    EXPECT_EQ(shown(), c.messages);
    EXPECT_EQ(dmMain->qrySell.state(), c.after);
    EXPECT_EQ(saleId() == refused, c.entryKept);
    EXPECT_EQ(storedWholeSales(), first);
    EXPECT_EQ(work("select count(*) from PASSENGER where PASSENGERNAME = 'ПЕТРОВ'"), (Rows{{"0"}}));
    EXPECT_EQ(blankSale("5550000010"), firstId);

    // The next sale saved is stored whole, and nothing of the refused one comes with it.
    services.messages.clear();
    if (c.after == db::DatasetState::Browse) {
        newSale();
    } else if (!c.entryKept) {
        fillSale();
    }
    if (c.entryKept) {
        toPage(w.TabSheet1);
        typeInto(w.edtNumber, "5550000011");
    } else {
        enterBlank("5550000011");
    }
    click(w.btnOK);
    EXPECT_EQ(shown(), Texts{});
    EXPECT_EQ(storedWholeSales(), (Rows{first[0], {"5550000011", "1", "1", "0"}}));
    EXPECT_EQ(work("select count(*) from PASSENGER where PASSENGERNAME = 'ПЕТРОВ'"),
              (Rows{{c.entryKept ? "1" : "0"}}));
    const std::string journal = fileText("Export/Sell_12.01.2010.txt");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 2);
    if (!c.entryKept) {
        EXPECT_EQ(journal.find(refused + "\t"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeaveRefusedSaleTest, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another desk has marked the blank for a sale it has not saved yet: this
// desk waits a few seconds at most, says which blank is being entered there
// and keeps the sale as typed; once the other desk drops its sale, "OK" saves.
TEST_F(SaleRulesTest, ABlankAnotherDeskIsEnteringIsToldAfterAShortWait) {
    TfrmSell& w = *window;
    db::Connection otherDesk({databaseFile()});
    db::Transaction otherWork(otherDesk);
    otherWork.start();
    db::Statement(otherWork, "update BSOORDER set IDSELL = 999 where NUMBER = '5550000011'").execute();

    newSale();
    toPage(w.TabSheet1);
    typeInto(w.edtPasName, "ПЕТРОВ");
    const auto start = std::chrono::steady_clock::now();
    enterBlank("5550000011");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(8));
    const Texts held{"БСО 5550000011 сейчас оформляется на другом рабочем месте."};
    EXPECT_EQ(shown(), held);
    EXPECT_EQ(w.Label24->fontColor(), QColor(Qt::red));
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert);
    EXPECT_EQ(w.edtNumber->text(), "5550000011");
    EXPECT_EQ(w.edtPasName->text(), "ПЕТРОВ");
    click(w.btnOK);  // refused again while the other desk holds it
    EXPECT_EQ(shown(), (Texts{held[0], held[0]}));
    EXPECT_EQ(storedSales(), "0");

    otherWork.rollback();
    otherDesk.close();
    services.messages.clear();
    click(w.btnOK);
    EXPECT_EQ(shown(), Texts{});
    EXPECT_EQ(storedSales(), "1");
    EXPECT_EQ(blankSale("5550000011"), saleId());
}

// ---------------------------------------------------------------- the other numbers

struct CheckCase {
    const char* name;
    std::vector<std::string> stock;  // BSOORDER rows: IDBSO, NUMBER, IDPERSON, IDSELL
    QString edit;                    // the edit typed into and left
    QString text;
    Texts messages;
    std::string usedBy;  // the stock row's sale afterwards: "sale" for the new sale
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class NumberCheckTest : public SaleRulesTest, public ::testing::WithParamInterface<CheckCase> {
protected:
    void seed() override {
        SaleRulesTest::seed();
        for (const std::string& row : GetParam().stock)
            exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON, IDSELL) values "
                 "(gen_id(GEN_BSOORDER_ID, 1), " + row + ")");
        // Sale 90 names the К-95 blank it used, as a stored sale does.
        exec("update SELL set K95NUMBER = (select first 1 NUMBER from BSOORDER where IDSELL = 90 "
             "and IDBSO = 7) where IDSELL = 90");
    }
};

const CheckCase kChecks[] = {
    {"K95NotInStock", {}, "edK95", "1234567", {"Данного МСО нет в базе."}, ""},
    {"K95InTheWarehouse", {"7, '12345678', null, null"}, "edK95", "12345678",
     {"Данный МСО значится у другого кассира."}, "<null>"},
    {"K95Own", {"7, '12345679', 100, null"}, "edK95", "12345679", {}, "sale"},
    {"K95OfAnotherType", {"1, '12345670', 100, null"}, "edK95", "12345670",
     {"Данного МСО нет в базе."}, "<null>"},
    {"K95UsedByAnotherSale", {"7, '12345671', 100, 90"}, "edK95", "12345671", {kSold}, "90"},
    {"RelatedNotFound", {}, "ledBSOFine", "7654321", {"Данный БСО ненайден."}, ""},
    {"RelatedOfAnotherCashier", {"1, '7654322', 101, null"}, "ledBSOFine", "7654322",
     {"Данный БСО значится у другого кассира."}, "<null>"},
    {"RelatedContinuation", {"1, '7654323', 100, null"}, "ledBSOFine", "7654323", {}, "sale"},
    {"RelatedTooShort", {"1, '76543', 100, null"}, "ledBSOFine", "76543", {}, "<null>"},
    {"SerialNotFound", {}, "dedIDCupon", "9990001", {"Данного БСО нет в существующей базе."}, ""},
    // A number longer than its field holds is refused whole, never cut to another blank's.
    {"RelatedLongerThanItsField", {"1, '7654321012', 100, null"}, "ledBSOFine", "76543210123",
     {"Номер БСО 76543210123 длиннее 10 знаков"}, ""},
    {"NumberLongerThanItsField", {}, "edtNumber",
     "55500000123456789", {"Номер БСО 55500000123456789 длиннее 16 знаков"}, ""},
    {"K95LongerThanItsField", {"7, '1234567890', 100, null"}, "edK95", "12345678901",
     {"Номер БСО 12345678901 длиннее 10 знаков"}, ""},
    {"SerialLongerThanItsField", {"1, '9990000001', 100, null"}, "dedIDCupon", "99900000012",
     {"Номер БСО 99900000012 длиннее 10 знаков"}, ""},
};

TEST_P(NumberCheckTest, ShowsItsMessageAndMarksOnlyWhatTheSaleMayUse) {
    const CheckCase& c = GetParam();
    TfrmSell& w = *window;
    newSale();
    if (c.edit == "dedIDCupon") {
        services.scriptAnswers({ui::Answer::No});
        enterBlank("8880000001");  // not in the stock, not added
        services.messages.clear();
    } else {
        choose(w.ledBSO, "SU");
    }
    toPage(c.edit == "edK95" ? w.TabSheet2 : w.TabSheet1);
    typeInto(w.findChild<QLineEdit*>(c.edit), c.text);
    EXPECT_EQ(shown(), c.messages);
    EXPECT_EQ(w.findChild<QLineEdit*>(c.edit)->text(), c.text);
    if (!c.usedBy.empty()) {
        EXPECT_EQ(blankSale(c.text.toStdString()), c.usedBy == "sale" ? saleId() : c.usedBy);
    }
    if (c.edit == "edK95") {
        EXPECT_EQ(w.Label40->isVisible(), c.text.size() < 8);
    }
    if (c.name == std::string("RelatedNotFound")) {
        EXPECT_EQ(w.Label25->fontColor(), QColor(Qt::red));
    }
    if (c.edit == "dedIDCupon") {
        EXPECT_EQ(w.Label24->fontColor(), QColor(Qt::red));
    }
}

INSTANTIATE_TEST_SUITE_P(Checks, NumberCheckTest, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaleRulesTest, DatesStatusAndVoucherHints) {
    TfrmSell& w = *window;
    newSale();
    // The coupon string, shortened as the system writes it.
    typeInto(w.dedCPUI, "RVVV");
    EXPECT_EQ(w.dedCPUI->text(), "R");
    typeInto(w.dedCPUI, "RVV");
    EXPECT_EQ(w.dedCPUI->text(), "RVV");
    focus(w.dedCPUI);
    EXPECT_EQ(services.statusLines.back(), "F - перевозка   R - возврат   V - void пустой купон");
    leave();
    // Departures: before the sale, then a second coupon before the first.
    setDate(w.dxDBDateEdit2, QDate(2010, 1, 11));
    EXPECT_EQ(shown(), Texts{"Дата вылета меньше даты продажи!"});
    setDate(w.dxDBDateEdit2, QDate(2010, 1, 20));
    ASSERT_TRUE(w.DBNavigator1->click(Nav::Insert));
    services.messages.clear();
    setDate(w.dxDBDateEdit2, QDate(2010, 1, 15));
    EXPECT_EQ(shown(), Texts{"Дата вылета меньше предыдущей!"});
    // The travel voucher's series and number.
    choose(w.dedPayType, "ВПД");
    const std::pair<QString, bool> series[] = {{"AB", true}, {"ABC", false}, {"ABCDE", true}};
    for (const auto& [text, hint] : series) {
        typeInto(w.edtVpdSeria, text);
        EXPECT_EQ(w.Label79->isVisible(), hint) << text.toStdString();
    }
    typeInto(w.edtVpdNumber, "123456789012");
    EXPECT_TRUE(w.Label80->isVisible());
    typeInto(w.edtVpdNumber, "1234567890123");
    EXPECT_FALSE(w.Label80->isVisible());
}

// ---------------------------------------------------------------- passenger, firm, airline

TEST_F(SaleRulesTest, PassengerAndFirmBelongToTheSaleWithTheirDocumentDefaults) {
    TfrmSell& w = *window;
    newSale();
    choose(w.ledDocType, "Паспорт");
    typeInto(w.edtPasName, "ПЕТРОВ П.П.");
    const db::Query& passenger = dmMain->qryPassenger;
    EXPECT_EQ(dmMain->qrySell.fieldByName("PASSENGER").asString(),
              passenger.fieldByName("IDPASSENGER").asString());
    EXPECT_EQ(passenger.fieldByName("lkpDocType").asString(), "Паспорт");  // the cashier's choice stays
    EXPECT_EQ(work("select count(*) from PASSENGER").at(0).at(0), "0");  // stored by "OK"
    choose(w.ledFirm, "Альфа");
    leave();
    EXPECT_EQ(passenger.fieldByName("IDFIRM").asString(), "5");
    EXPECT_EQ(passenger.fieldByName("DOCUMENTNUMBER").asString(), "Введите №");
    click(w.btnOK);
    EXPECT_EQ(work("select p.PASSENGERNAME, p.IDFIRM, p.DOCUMENTNUMBER from PASSENGER p join SELL s "
                   "on s.PASSENGER = p.IDPASSENGER"),
              (Rows{{"ПЕТРОВ П.П.", "5", "Введите №"}}));
}

struct CarriageCase {
    const char* name;
    QString operation, blankType, airline;
    int carriageBefore;
    std::string carriage;
};

void PrintTo(const CarriageCase& c, std::ostream* out) { *out << c.name; }

class CarriageTest : public SaleRulesTest, public ::testing::WithParamInterface<CarriageCase> {};

const CarriageCase kCarriages[] = {
    {"AnotherAirlinesTicket", "Продажа", "SU", "S7", 2, "3"},
    {"TheBlanksOwnAirline", "Продажа", "SU", "SU", 2, "2"},
    {"ClearingHouseBlank", "Продажа", "ТКП", "S7", 2, "2"},
    {"InternationalKept", "Продажа", "SU", "S7", 1, "1"},
    {"InterlineKept", "Продажа", "SU", "SU", 3, "3"},
};

TEST_P(CarriageTest, TheFirstCouponsAirlineDecides) {
    const CarriageCase& c = GetParam();
    TfrmSell& w = *window;
    newSale(c.operation);
    choose(w.ledBSO, c.blankType);
    dmMain->qrySell.fieldByName("IDCARRYTYPE").setAsInteger(c.carriageBefore);
    choose(w.ledAir, c.airline);
    leave();
    EXPECT_EQ(dmMain->qrySell.fieldByName("IDCARRYTYPE").asString(), c.carriage);
}

INSTANTIATE_TEST_SUITE_P(Airlines, CarriageTest, ::testing::ValuesIn(kCarriages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaleRulesTest, TheFareCodesFirstLetterIsTheBookingClass) {
    newSale();
    typeInto(window->edTarif_Code, "YOW");
    EXPECT_EQ(dmMain->qrySell.fieldByName("BRONCLASS").asString(), "Y");
    typeInto(window->edTarif_Code, "");
    EXPECT_EQ(dmMain->qrySell.fieldByName("BRONCLASS").asString(), "");
}

// A stored sale given another blank (its own, its К-95 companion, its
// continuation blank, a penalty's blank it marked): the blank it leaves goes
// back to its holder unused, unless another stored sale names it (its
// refund, a peer's sale), when the number stays as it was and OK says why.
class StoredBlankChangeTest : public StoredSalesTest {
protected:
    void seed() override {
        StoredSalesTest::seed();
        stockBlanks({"5550000041", "5550000042", "5550000043", "5550000044", "5550000045",
                     "5550000047", "5550000048", "5550000049", "5550000050", "5550000055",
                     "5550000056", "5550000057", "5550000058", "5550000059", "5550000060"});
        stockBlanks({"0000051", "0000052", "0000053", "0000054"}, core_test::kCashierPerson,
                    mvschema::btK95);
        // Sale, operation, number, К-95, related blank; each marks its blanks.
        const struct {
            int sale, operation;
            const char *number, *k95, *related;
        } sales[] = {
            {80, 1, "5550000041", "", ""},           {81, 1, "5550000043", "", ""},
            {83, 1, "5550000045", "0000051", ""},    {85, 1, "5550000047", "0000053", ""},
            {86, 1, "5550000048", "", "5550000049"}, {88, 4, "5550000055", "", "5550000056"},
            {94, 1, "5550000057", "", "5550000058"},
        };
        for (const auto& s : sales) {
            const std::string id = std::to_string(s.sale);
            exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, "
                 "IDPLACE, SELLDATE, BSONUMBER, K95NUMBER, IDBSOFINE, PRICE, ITOGO) values (" + id +
                 ", 100, 1, " + std::to_string(s.operation) + ", 1, 1, 2, '07.01.2010', '" + s.number +
                 "', nullif('" + s.k95 + "', ''), nullif('" + s.related + "', ''), 100, 100)");
            exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, ITOGO) values (" + id +
                 "1, " + id + ", 1, 100, 100)");
            exec("update BSOORDER set IDSELL = " + id + " where NUMBER in ('" + s.k95 + "', '" +
                 s.related + "') or (NUMBER = '" + s.number + "' and " +
                 (s.operation == mvschema::otPenalty ? "1 = 0" : "1 = 1") + ")");
        }
        // The refunds of sales 81 and 83 on their blanks (83's recording its
        // К-95 too); a peer's refund on sale 86's continuation blank; a peer's
        // sale on the blank penalty 88 refers to.
        for (const char* values : {"82, 2, '5550000043', null", "84, 2, '5550000045', '0000051'",
                                   "87, 2, '5550000049', null", "89, 1, '5550000056', null"}) {
            const std::string row = values;  // sale, operation, number, К-95
            exec("insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, BSONUMBER, K95NUMBER, "
                 "IDPAYTYPE, PAYCODE, IDPLACE, SELLDATE, PRICE, ITOGO) values (" + row.substr(0, 2) +
                 ", 100, 1, " + row.substr(4) + ", 1, 1, 2, '07.01.2010', -100, -100)");
        }
    }
};

TEST_F(StoredBlankChangeTest, TheBlankASaleNoLongerNamesGoesBackUnlessAnotherSaleNamesIt) {
    const auto refusal = [](const std::string& number) {
        return Texts{"Продажа не сохранена: БСО № " + number +
                     " называют и другие продажи (возврат, обмен, аннулирование или штраф), "
                     "номер БСО у продажи не меняется."};
    };
    const struct {
        const char* name;
        const char* sale;
        const char* column;  // typed into its edit; IDBSOFINE set as the related-blank edit sets it
        const char* from;
        const char* to;
        bool kept;           // refused: the sale keeps `from`
        const char* fromMark;
        const char* toMark;
    } cases[] = {
        {"a sale given a free blank", "80", "BSONUMBER", "5550000041", "5550000042", false,
         "<null>", "80"},
        {"a sale whose refund names its blank", "81", "BSONUMBER", "5550000043", "5550000044", true,
         "81", "<null>"},
        {"a sale whose refund names its К-95 blank", "83", "K95NUMBER", "0000051", "0000052", true,
         "83", "<null>"},
        {"a sale given a free К-95 blank", "85", "K95NUMBER", "0000053", "0000054", false, "<null>",
         "85"},
        {"a sale whose continuation blank a peer's refund names", "86", "IDBSOFINE", "5550000049",
         "5550000050", true, "86", "<null>"},
        {"a penalty whose blank a peer's sale names", "88", "IDBSOFINE", "5550000056", "5550000060",
         true, "88", "<null>"},
        {"a sale given another continuation blank", "94", "IDBSOFINE", "5550000058", "5550000059",
         false, "<null>", "<null>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clickSale(c.sale);
        ASSERT_TRUE(window->DBNavigator->click(Nav::Edit));
        const std::string column = c.column;
        if (column == "BSONUMBER") typeInto(window->edtNumber, c.to);
        if (column == "K95NUMBER") typeInto(window->edK95, c.to);
        if (column == "IDBSOFINE") dmMain->qrySell.fieldByName("IDBSOFINE").setAsString(c.to);
        services.messages.clear();
        click(window->btnOK);
        EXPECT_EQ(shown(), c.kept ? refusal(c.from) : Texts{});
        if (dmMain->qrySell.editing()) click(window->btnCancel);
        services.messages.clear();
        EXPECT_EQ(work("select " + column + " from SELL where IDSELL = " + c.sale),
                  Rows{{c.kept ? c.from : c.to}});
        EXPECT_EQ(blankSale(c.from), c.fromMark);
        EXPECT_EQ(blankSale(c.to), c.toMark);
    }
}

}  // namespace
}  // namespace sale_test
