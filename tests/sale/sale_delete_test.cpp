// The sale window's deletes leave no stored row naming a row that is gone:
// a sale goes with its coupons, tax lines, route points and the amounts kept
// as given of it and its coupons, and its blank goes back unused to its
// holder; a sale whose blank lies in a closed period (the blank keeps its
// mark there), or whose blank another stored sale names, is refused before
// the question; a coupon goes with its kept amounts, and "Отмена" brings
// both back. Read over a connection of their own.
#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "tests/sale/sale_fixture.h"

namespace sale_test {
namespace {

using Nav = ui::DbNavigator::Button;

// Sales of Иванов on 07.01.2010. 300: blank 30 (held by him, marked with
// the sale), two coupons, a tax line, a route point, a passenger, amounts
// kept as given of the sale and both coupons. 301: its blank 31 marked and
// closed. 302: a peer's sale, two coupons with kept amounts.
const std::vector<std::string> kRows = {
    "insert into PASSENGER (IDPASSENGER, PASSENGERNAME) values (30, 'Сидоров')",
    "insert into SELL (IDSELL, IDPERSON, IDBSO, BSONUMBER, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, "
    "IDPLACE, SELLDATE, PASSENGER) values (300, 100, 1, '7770001', 1, 1, 1, 2, '07.01.2010', 30)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (3001, 300, 1, 100)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (3002, 300, 2, 100)",
    "insert into TAXES (IDTAXES, IDSELL, TAXCODE, TAXSUMMA) values (3001, 300, 'RU', 10)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (3001, 1, 300)",
    "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON, BSODATAOUT, IDSELL) values "
    "(30, 1, '7770001', 100, '05.01.2010', 300)",
    "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN) values (30, 30, 100, "
    "'05.01.2010')",
    "insert into SELL (IDSELL, IDPERSON, IDBSO, BSONUMBER, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, "
    "SELLDATE) values (301, 100, 1, '7770002', 1, 1, 1, '07.01.2010')",
    "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON, BSODATAOUT, IDSELL, CLOSED) values "
    "(31, 1, '7770002', 100, '05.01.2010', 301, 1)",
    "insert into SELL (IDSELL, IDPERSON, IDBSO, BSONUMBER, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, "
    "IDPLACE, SELLDATE, PRICE, ITOGO, VSEGOSPASS) values (302, 100, 1, '7770003', 1, 1, 1, 2, "
    "'07.01.2010', 200.01, 200.01, 200.01)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, ITOGO, VSEGOSPASS) values "
    "(3021, 302, 1, 100.01, 100.01, 100.01)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, ITOGO, VSEGOSPASS) values "
    "(3022, 302, 2, 100, 100, 100)",
    "insert into GIVENAMOUNT values ('SELL', 300, 'PRICE', 200.004, 200)",
    "insert into GIVENAMOUNT values ('CUPON', 3001, 'PRICE', 100.004, 100)",
    "insert into GIVENAMOUNT values ('CUPON', 3002, 'PRICE', 100.004, 100)",
    "insert into GIVENAMOUNT values ('SELL', 302, 'PRICE', 200.006, 200.01)",
    "insert into GIVENAMOUNT values ('CUPON', 3021, 'PRICE', 100.006, 100.01)",
    "insert into GIVENAMOUNT values ('CUPON', 3022, 'PRICE', 99.998, 100)",
};

class SaleDeleteTest : public SaleTest {
protected:
    void SetUp() override {
        prepareDatabase();
        for (const std::string& sql : kRows) exec(sql);
        seed();
        ASSERT_TRUE(startDesk());
        ASSERT_NE(openSaleWindow(), nullptr);
        openDay(*window);
    }
    // More rows, stored before the desk starts.
    virtual void seed() {}
    // A click on the sale's row in the sale grid.
    void showSale(int id) {
        clickSaleRow(*window, "IDSELL", std::to_string(id));
        ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), id);
    }
    // Each key of `sql`'s rows, joined with spaces.
    std::string keys(const std::string& sql) {
        std::string out;
        for (const std::vector<std::string>& row : query(sql))
            out += (out.empty() ? "" : " ") + row.at(0);
        return out;
    }
    std::string keptAmounts() {
        return keys("select TABLENAME || ' ' || ROWKEY from GIVENAMOUNT order by 1");
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> texts;
        for (const auto& message : services.messages) texts.push_back(message.text);
        return texts;
    }
};

TEST_F(SaleDeleteTest, ASaleGoesWithItsPartsAndItsBlankGoesBackUnused) {
    showSale(300);
    services.messages.clear();
    services.scriptAnswers({ui::Answer::Ok});
    ASSERT_TRUE(window->DBNavigator->click(Nav::Delete));
    EXPECT_EQ(shown(), std::vector<std::string>{"Удалить запись?"});
    EXPECT_EQ(keys("select IDSELL from SELL where IDSELL >= 300 order by 1"), "301 302");
    EXPECT_EQ(keys("select CUPONID from CUPON where SELLID = 300"), "");
    EXPECT_EQ(keys("select IDTAXES from TAXES where IDSELL = 300"), "");
    EXPECT_EQ(keys("select IDTRACE from TRACE where IDSELL = 300"), "");
    EXPECT_EQ(keptAmounts(), "CUPON 3021 CUPON 3022 SELL 302");
    // The blank stays with its holder and custody row, unused; the passenger stays.
    EXPECT_EQ(query("select IDPERSON, coalesce(IDSELL, 0) from BSOORDER where IDBSOORDER = 30"),
              (Rows{{"100", "0"}}));
    EXPECT_EQ(keys("select IDBSOLOG from BSOLOG where IDBSOORDER = 30"), "30");
    EXPECT_EQ(keys("select IDPASSENGER from PASSENGER where IDPASSENGER = 30"), "30");
}

TEST_F(SaleDeleteTest, ASaleWhoseBlankLiesInAClosedPeriodIsRefusedBeforeTheQuestion) {
    showSale(301);
    services.messages.clear();
    ASSERT_TRUE(window->DBNavigator->click(Nav::Delete));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "Продажа от 07.01.2010 (кассир Иванов И.И.) не удаляется: на эту запись ссылаются "
              "БСО из закрытого периода, они остались бы без нее.");
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
    EXPECT_EQ(keys("select IDSELL from SELL where IDSELL = 301"), "301");
    EXPECT_EQ(keys("select IDSELL from BSOORDER where IDBSOORDER = 31"), "301");
}

// A sale whose blank another stored sale names: the sale, stored with its
// blank marked (7770310 and on, series AA), and a second sale of each kind
// on the same blank. The second sale goes; the sale stays while the second
// names its blank, its blank marked with it, and goes once alone, its blank
// then unused. A second sale naming another blank (another series, another
// blank type) keeps nothing back.
struct SecondSale {
    const char* kind;
    std::string row;      // the second sale: {S} its key, {N} the blank's number
    std::string example;  // how the refusal names it; "" when it names no blank of the sale
    int blankType = 1;    // of the sale and its blank
};

const std::vector<SecondSale>& secondSales() {
    const auto on = [](int operation, const std::string& columns = "IDBSO, BSONUMBER",
                       const std::string& values = "1, '{N}'") {
        return "insert into SELL (IDSELL, IDPERSON, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, IDPLACE, "
               "SELLDATE, " + columns + ") values ({S}, 100, " + std::to_string(operation) +
               ", 1, 1, 2, '07.01.2010', " + values + ")";
    };
    const std::string ofIvanov = " от 07.01.2010 (кассир Иванов И.И.)";
    static const std::vector<SecondSale> all = {
        {"a refund", on(2), "возврат" + ofIvanov},
        {"a void", on(3), "аннулирование" + ofIvanov},
        {"an exchange", on(6), "обмен" + ofIvanov},
        {"a penalty", on(4), "штраф" + ofIvanov},
        {"a peer's sale recording the series",
         on(1, "IDBSO, BSONUMBER, BSOSERIA", "1, '{N}', 'AA'"), "продажа" + ofIvanov},
        {"a К-95 companion", on(1, "IDBSO, BSONUMBER, K95NUMBER", "1, '8880000', '{N}'"),
         "продажа" + ofIvanov, 7},
        {"a refund recording another series",
         on(2, "IDBSO, BSONUMBER, BSOSERIA", "1, '{N}', 'BB'"), ""},
        {"a refund of another blank type", on(2, "IDBSO, BSONUMBER", "2, '{N}'"), ""},
    };
    return all;
}

// The sale of the i-th kind is 310 + 2i on the blank 310 + 2i, its second sale 311 + 2i.
int saleOfKind(size_t i) { return 310 + 2 * static_cast<int>(i); }

// How an office comes by a second sale on a sold blank: an earlier version
// stored it, or a peer's file brought it as it was.
const std::string kSecondSales =
    "second sales on a sold blank, stored by an earlier version or come in a peer's file";

class SecondSaleTest : public SaleDeleteTest {
protected:
    void seed() override {
        std::vector<std::string> seconds;
        for (size_t i = 0; i < secondSales().size(); ++i) {
            const SecondSale& k = secondSales()[i];
            const std::string id = std::to_string(saleOfKind(i));
            const std::string type = std::to_string(k.blankType), number = "7770" + id;
            exec("insert into SELL (IDSELL, IDPERSON, IDBSO, BSONUMBER, IDOPERATIONTYPE, "
                 "IDPAYTYPE, PAYCODE, IDPLACE, SELLDATE) values (" + id + ", 100, " + type + ", '" +
                 number + "', 1, 1, 1, 2, '07.01.2010')");
            exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, IDPERSON, BSODATAOUT, "
                 "IDSELL) values (" + id + ", " + type + ", 'AA', '" + number + "', 100, "
                 "'05.01.2010', " + id + ")");
            std::string second = k.row;
            second.replace(second.find("{S}"), 3, std::to_string(saleOfKind(i) + 1));
            second.replace(second.find("{N}"), 3, number);
            seconds.push_back(second);
        }
        execOffice(seconds, kSecondSales);
    }
    // The navigator's delete of the sale, "Удалить запись?" answered OK when asked.
    void deleteSale(int id) {
        showSale(id);
        services.messages.clear();
        services.scriptAnswers({ui::Answer::Ok});
        ASSERT_TRUE(window->DBNavigator->click(Nav::Delete));
        services.scriptAnswers({});
    }
    std::string stored(int id) {
        return keys("select IDSELL from SELL where IDSELL = " + std::to_string(id));
    }
    std::string markOf(int blank) {
        return keys("select coalesce(IDSELL, 0) from BSOORDER where IDBSOORDER = " +
                    std::to_string(blank));
    }
};

TEST_F(SecondSaleTest, ASaleStaysWhileAnotherSaleNamesItsBlank) {
    const std::vector<std::string> asked{"Удалить запись?"};
    for (size_t i = 0; i < secondSales().size(); ++i) {
        const SecondSale& k = secondSales()[i];
        SCOPED_TRACE(k.kind);
        const int sale = saleOfKind(i), other = sale + 1;
        const std::string saleKey = std::to_string(sale);
        deleteSale(sale);
        if (k.example.empty()) {
            EXPECT_EQ(shown(), asked);
            EXPECT_EQ(stored(sale), "");
            EXPECT_EQ(markOf(sale), "0");
            EXPECT_EQ(stored(other), std::to_string(other));
            continue;
        }
        EXPECT_EQ(shown(), std::vector<std::string>{
                               "Продажа от 07.01.2010 (кассир Иванов И.И.) не удаляется: на эту "
                               "запись ссылаются БСО, по которым есть и другие продажи, они "
                               "остались бы без нее. Например, " + k.example + "."});
        EXPECT_EQ(stored(sale), saleKey);
        EXPECT_EQ(markOf(sale), saleKey);
        deleteSale(other);
        EXPECT_EQ(shown(), asked);
        EXPECT_EQ(stored(other), "");
        EXPECT_EQ(markOf(sale), saleKey);
        deleteSale(sale);
        EXPECT_EQ(shown(), asked);
        EXPECT_EQ(stored(sale), "");
        EXPECT_EQ(markOf(sale), "0");
    }
}

// A tax line nothing names is deleted as before, with the sale's OK.
TEST_F(SaleDeleteTest, ATaxLineIsDeletedAsBefore) {
    showSale(300);
    ASSERT_TRUE(window->DBNavigator->click(Nav::Edit));
    ASSERT_EQ(dmMain->qryTaxes.fieldByName("IDTAXES").asInteger(), 3001);
    services.messages.clear();
    services.scriptAnswers({ui::Answer::Ok});
    ASSERT_TRUE(window->DBNavigator2->click(Nav::Delete));
    click(window->btnOK);
    EXPECT_EQ(shown(), std::vector<std::string>{"Удалить запись?"});
    EXPECT_EQ(keys("select IDTAXES from TAXES"), "");
    EXPECT_EQ(keys("select CUPONID from CUPON where SELLID = 300 order by 1"), "3001 3002");
}

// A peer's coupon deleted with the coupon navigator: its kept amounts go
// with it at "OK", and come back with it at "Отмена"; the other coupon's stay.
TEST_F(SaleDeleteTest, ACouponGoesWithItsKeptAmounts) {
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "OK" : "Отмена");
        if (kept) {
            stop();
            ASSERT_TRUE(startDesk());
            ASSERT_NE(openSaleWindow(), nullptr);
            openDay(*window);
        }
        showSale(302);
        ASSERT_TRUE(window->DBNavigator->click(Nav::Edit));
        ASSERT_EQ(dmMain->qryCupon.fieldByName("CUPONID").asInteger(), 3021);
        services.messages.clear();
        services.scriptAnswers({ui::Answer::Ok});
        ASSERT_TRUE(window->DBNavigator1->click(Nav::Delete));
        EXPECT_EQ(shown(), std::vector<std::string>{"Удалить запись?"});
        click(kept ? window->btnOK : window->btnCancel);
        EXPECT_EQ(shown(), std::vector<std::string>{"Удалить запись?"});
        EXPECT_EQ(keys("select CUPONID from CUPON where SELLID = 302 order by 1"),
                  kept ? "3022" : "3021 3022");
        EXPECT_EQ(keptAmounts(), kept ? "CUPON 3001 CUPON 3002 CUPON 3022 SELL 300 SELL 302"
                                      : "CUPON 3001 CUPON 3002 CUPON 3021 CUPON 3022 SELL 300 "
                                        "SELL 302");
    }
}

}  // namespace
}  // namespace sale_test
