// The ticket copier: copies on the following blanks with their coupons,
// route and taxes, each blank checked and marked in the stock and each copy
// written to the journal; a refused blank stops the copying with the copies
// before it whole. Also the blank check and the blank-number count on their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/db/database.h"
#include "sale/blank_check.h"
#include "sale/blank_stock.h"
#include "sale/statement_cache.h"
#include "sale/copy_window.h"
#include "tests/sale/companions_fixture.h"

namespace sale_test {
namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    return out;
}

class CopyWindowTest : public CompanionsTest {
protected:
    // The cashier's sale window on sale 20 (his newest day) and the copier.
    TfrmCopy* openCopier() {
        if (!openSaleWindow()) return nullptr;
        openDay(*window);
        EXPECT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), 20);
        return frmMain->openChild<TfrmCopy>();
    }
    std::vector<std::string> journal() { return lines(fileText("Export/Sell_10.01.2010.txt")); }
};

TEST_F(CopyWindowTest, ThreeCopiesOnTheFollowingBlanksMarkedInStockAndJournalled) {
    seedOffice();
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (50, 1, '0000011', 100)");
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER) values (51, 1, '0000012')");  // warehouse
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmCopy* copier = openCopier();
    ASSERT_NE(copier, nullptr);
    EXPECT_EQ(copier->windowTitle(), "Копирование билетов");
    EXPECT_EQ(copier->edtCopyNumber->value(), 1);
    EXPECT_EQ(copier->edtCopyNumber->minimum(), 1);
    EXPECT_EQ(copier->edtCopyNumber->maximum(), 300);

    copier->edtCopyNumber->setValue(3);
    services.scriptAnswers({ui::Answer::Yes});  // 0000013 is not in stock: add it
    click(copier->BitBtn1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frmMain->findChildren<TfrmCopy*>().isEmpty()) << "the copier closes";
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Данного БСО нет в существующей базе. Внести? ");

    // The sales: the source's columns but passenger, firm and the blanks of its own.
    EXPECT_EQ(work("select IDSELL, BSONUMBER, IDPERSON, IDBSO, PASSENGER, FIRM, K95NUMBER, IDNUMBER, "
                   "PAYCODE, IDPAYTYPE, IDOPERATIONTYPE, PRICE, PERSENT, NOTES, TRACE_RZD, IDPKP, "
                   "IDCOUNTRY, CLOSED, REP_ID from SELL where IDSELL > 100 order by IDSELL"),
              (Rows{{"101", "0000011", "100", "1", "<null>", "<null>", "<null>", "<null>", "1", "1", "1",
                     "1000", "5", "группа", "МОСКВА-ОМСК", "2", "643", "<null>", "<null>"},
                    {"102", "0000012", "100", "1", "<null>", "<null>", "<null>", "<null>", "1", "1", "1",
                     "1000", "5", "группа", "МОСКВА-ОМСК", "2", "643", "<null>", "<null>"},
                    {"103", "0000013", "100", "1", "<null>", "<null>", "<null>", "<null>", "1", "1", "1",
                     "1000", "5", "группа", "МОСКВА-ОМСК", "2", "643", "<null>", "<null>"}}));
    EXPECT_EQ(work("select count(*) from SELL where IDSELL > 100 and SELLDATE = '10.01.2010'"),
              (Rows{{"3"}}));
    // Each with the source's coupons (but their К-95), route and taxes.
    for (const char* id : {"101", "102", "103"}) {
        const std::string sale(id);
        EXPECT_EQ(work("select CUPONNUMBER, AIRID, PRICE, TAXRU, VSEGO, FLIGHT, TARIF_CODE, STO, K95NUMBER "
                       "from CUPON where SELLID = " + sale + " order by CUPONNUMBER"),
                  (Rows{{"1", "1", "600", "100", "670", "1234", "YOW", "1", "<null>"},
                        {"2", "1", "400", "100", "480", "1235", "<null>", "<null>", "<null>"}}))
            << sale;
        EXPECT_EQ(work("select CITYFROM from TRACE where IDSELL = " + sale + " order by IDTRACE"),
                  (Rows{{"1"}, {"3"}}));
        EXPECT_EQ(work("select TAXCODE, TAXSUMMA from TAXES where IDSELL = " + sale), (Rows{{"YQ", "150"}}));
    }
    // Every blank marked with its copy; the unknown one added, held by the cashier.
    EXPECT_EQ(work("select NUMBER, IDSELL, IDPERSON from BSOORDER where NUMBER >= '0000011' "
                   "order by NUMBER"),
              (Rows{{"0000011", "101", "100"}, {"0000012", "102", "<null>"}, {"0000013", "103", "100"}}));
    EXPECT_EQ(work("select l.IDPERSON, l.DATEOUT from BSOLOG l join BSOORDER o on o.IDBSOORDER = "
                   "l.IDBSOORDER where o.NUMBER = '0000013'"),
              (Rows{{"100", "<null>"}}));
    // One journal line per copy, 63 fields each.
    const std::vector<std::string> journalLines = journal();
    ASSERT_EQ(journalLines.size(), 3u);
    for (size_t i = 0; i < journalLines.size(); ++i) {
        const std::vector<std::string> f = fields(journalLines[i]);
        ASSERT_EQ(f.size(), 63u);
        EXPECT_EQ(f[0], std::to_string(101 + i));
        EXPECT_EQ(f[16], "000001" + std::to_string(1 + i));
    }
    // The sale list holds the copies; the source is as it was.
    EXPECT_EQ(window->dxDBGrid->visibleRowCount(), 4);
    EXPECT_EQ(work("select K95NUMBER, PASSENGER from SELL where IDSELL = 20"), (Rows{{"777", "1"}}));
}

// A sale's own amounts need not be its coupons' sums: an imported sale holds
// its service fee (AGS) on the sale row and none on the coupons, an old one
// totals its coupons differently. A copy carries the source's amounts as stored.
TEST_F(CopyWindowTest, ACopyCarriesTheSourcesAmountsNotItsCouponsSums) {
    seedOffice();
    exec("update SELL set PERSENT = 4.5, COMMISION = 61, TAXRU = 203, CKS = 17, AGS = 350, IVU = 11, "
         "BACKPAY = 12, TAXNDS = 13, PRICE = 1999, BRON = 14, FINE = 15, ITOGO = 2552, VSEGO = 2491, "
         "SBORVPD = 16, VSEGOSPASS = 2553, PRICEP = 18, TAXRUP = 19, CKSP = 21, AGSP = 22, ITOGP = 23, "
         "COMMISIONP = 24, FUEL = 25, AFES = 26, IVUP = 27, CURS = 28.5, NDS = 18 where IDSELL = 20");
    exec("update CUPON set ITOGO = null, VSEGOSPASS = null where SELLID = 20");
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (50, 1, '0000011', 100)");
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmCopy* copier = openCopier();
    ASSERT_NE(copier, nullptr);
    EXPECT_EQ(copier->BitBtn1Click(), 1);

    const std::string amounts =
        "select PERSENT, COMMISION, TAXRU, CKS, AGS, IVU, BACKPAY, TAXNDS, PRICE, BRON, FINE, ITOGO, VSEGO, "
        "SBORVPD, VSEGOSPASS, PRICEP, TAXRUP, CKSP, AGSP, ITOGP, COMMISIONP, FUEL, AFES, IVUP, CURS, NDS, "
        "COMMISION_NAL from SELL where IDSELL = ";
    const Rows source = work(amounts + "20");
    ASSERT_EQ(source.size(), 1u);
    EXPECT_EQ(source[0][4], "350") << "the source as it was";
    EXPECT_EQ(source[0][11], "2552");
    EXPECT_EQ(work(amounts + "101"), source);
    // The coupons are copied as they are, without the sale's fee or totals.
    EXPECT_EQ(work("select sum(AGS), sum(ITOGO), sum(PRICE) from CUPON where SELLID = 101"),
              (Rows{{"<null>", "<null>", "1000"}}));
}

// A source stored with half kopecks (long ago, or by another office): the
// copy's coupons have their totals from their rounded parts and its sale the
// sums of its rounded coupons, each value exactly the double its kopecks
// read as.
TEST_F(CopyWindowTest, ACopyOfHalfKopecksAddsUpToTheKopeck) {
    seedOffice();
    books().setUp(testing_support::kEarlierKopecks, [&] {
        exec("update CUPON set PRICE = 600.005, TAXRU = 100.005, ITOGO = 700.01, COMMISION = 30.005, "
             "VSEGO = 670.005, VSEGOSPASS = 700.01 where CUPONID = 200");
        exec("update CUPON set PRICE = 400.005, TAXRU = 100, ITOGO = 500.005, COMMISION = 20, "
             "VSEGO = 480.005, VSEGOSPASS = 500.005 where CUPONID = 201");
        exec("update SELL set PRICE = 1000.01, TAXRU = 200.005, ITOGO = 1200.015, COMMISION = 50.005, "
             "VSEGO = 1150.01, VSEGOSPASS = 1200.015 where IDSELL = 20");
    });
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (50, 1, '0000011', 100)");
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmCopy* copier = openCopier();
    ASSERT_NE(copier, nullptr);
    EXPECT_EQ(copier->BitBtn1Click(), 1);

    const char* const columns[] = {"PRICE", "TAXRU", "ITOGO", "COMMISION", "VSEGO", "VSEGOSPASS"};
    auto amounts = [&](const std::string& sql) {
        db::Statement read(*dmMain->IBTransactionSell, sql);
        read.execute();
        std::vector<std::vector<double>> rows;
        while (read.fetch()) {
            rows.emplace_back();
            for (size_t i = 0; i < read.columnCount(); ++i) rows.back().push_back(read.getDouble(i));
        }
        return rows;
    };
    const std::string list = "PRICE, TAXRU, ITOGO, COMMISION, VSEGO, VSEGOSPASS";
    const auto sale = amounts("select " + list + " from SELL where IDSELL = 101");
    const auto coupons = amounts("select " + list + " from CUPON where SELLID = 101 order by CUPONNUMBER");
    ASSERT_EQ(sale.size(), 1u);
    ASSERT_EQ(coupons.size(), 2u);
    // Exactly: a stored 1200.0300000000002 is a fault.
    EXPECT_EQ(coupons[0], (std::vector<double>{600.01, 100.01, 700.02, 30.01, 670.01, 700.02}));
    EXPECT_EQ(coupons[1], (std::vector<double>{400.01, 100, 500.01, 20, 480.01, 500.01}));
    EXPECT_EQ(sale[0], (std::vector<double>{1000.02, 200.01, 1200.03, 50.01, 1150.02, 1200.03}));
    // The sale is its coupons; ITOGO = fare + taxes, VSEGO = ITOGO - COMMISION.
    auto k = [](double amount) { return std::llround(amount * 100); };
    for (size_t i = 0; i < std::size(columns); ++i)
        EXPECT_EQ(k(sale[0][i]), k(coupons[0][i]) + k(coupons[1][i])) << columns[i];
    for (const auto& c : coupons) {
        EXPECT_EQ(k(c[2]), k(c[0]) + k(c[1]));
        EXPECT_EQ(k(c[4]), k(c[2]) - k(c[3]));
    }
}

TEST_F(CopyWindowTest, ABlankHeldByAnotherCashierStopsTheCopyingWithTheCopiesBeforeItWhole) {
    seedOffice();
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (50, 1, '0000011', 100)");
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (52, 1, '0000012', 101)");
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmCopy* copier = openCopier();
    ASSERT_NE(copier, nullptr);
    copier->edtCopyNumber->setValue(3);
    newLogLines();
    click(copier->BitBtn1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(services.messages.size(), 1u);
    const std::string& text = services.messages[0].text;
    EXPECT_NE(text.find("Данный БСО значится у другого кассира. "), std::string::npos) << text;
    EXPECT_NE(text.find("0000012"), std::string::npos) << text;
    EXPECT_NE(text.find("сделано копий: 1"), std::string::npos) << text;
    EXPECT_EQ(frmMain->findChildren<TfrmCopy*>().size(), 1) << "the copier stays open";

    // The first copy whole; nothing of the second.
    EXPECT_EQ(work("select IDSELL, BSONUMBER from SELL where IDSELL > 100"), (Rows{{"101", "0000011"}}));
    EXPECT_EQ(work("select count(*) from CUPON where SELLID > 100"), (Rows{{"2"}}));
    EXPECT_EQ(work("select count(*) from TRACE where IDSELL > 100"), (Rows{{"2"}}));
    EXPECT_EQ(work("select count(*) from TAXES where IDSELL > 100"), (Rows{{"1"}}));
    EXPECT_EQ(work("select IDBSOORDER, IDSELL from BSOORDER where IDBSOORDER in (50, 52) order by 1"),
              (Rows{{"50", "101"}, {"52", "<null>"}}));
    EXPECT_EQ(journal().size(), 1u);
    // The lists show what the database holds.
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Browse);
    EXPECT_EQ(window->dxDBGrid->visibleRowCount(), 2);
}

TEST_F(CopyWindowTest, ASourceNumberThatDoesNotCountMakesNoCopy) {
    seedOffice();
    exec("update SELL set BSONUMBER = '12A' where IDSELL = 20");
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmCopy* copier = openCopier();
    ASSERT_NE(copier, nullptr);
    EXPECT_EQ(copier->BitBtn1Click(), 0);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("\"12A\""), std::string::npos);
    EXPECT_EQ(work("select count(*) from SELL where IDSELL > 100"), (Rows{{"0"}}));

    // Nor does a sale whose tax line is still being entered.
    dmMain->qryTaxes.append();
    dmMain->qryTaxes.fieldByName("TAXCODE").setAsString("YR");
    EXPECT_EQ(copier->BitBtn1Click(), 0);
    EXPECT_EQ(services.messages.back().text, "Продажа не сохранена: сохраните ее, затем копируйте.");
    EXPECT_EQ(dmMain->qryTaxes.state(), db::DatasetState::Insert);
}

// Copies without a pay kind would count in no cash figure, each of them.
TEST_F(CopyWindowTest, ASaleWithoutAPayKindMakesNoCopy) {
    seedOffice();
    exec("update SELL set IDPAYTYPE = null where IDSELL = 20");
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (50, 1, '0000011', 100)");
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmCopy* copier = openCopier();
    ASSERT_NE(copier, nullptr);
    EXPECT_EQ(copier->BitBtn1Click(), 0);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "У продажи не задана оплата: задайте ее и сохраните продажу, затем копируйте.");
    EXPECT_EQ(work("select count(*) from SELL where IDSELL > 100"), (Rows{{"0"}}));
    EXPECT_EQ(fileText("Export/Sell_10.01.2010.txt"), "");
}

// What stops the copier is told in one of two boxes: the refusal's
// ("Внимание!", the warning icon) for what the user can mend, the error box
// (the program's title, the stop icon) for a fault, each in its own words.
TEST_F(CopyWindowTest, ARefusalOfTheCopyIsTheRefusalsBoxAndAFaultTheErrorBox) {
    seedOffice();
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (50, 1, '0000011', 100)");
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmCopy* copier = openCopier();
    ASSERT_NE(copier, nullptr);
    const std::string number = query("select BSONUMBER from SELL where IDSELL = 20").at(0).at(0);
    const struct {
        const char* what;
        std::function<void()> before;
        std::string words;  // the box's text begins so
        bool refusal;
    } cases[] = {
        {"no sale to copy", [] { dmMain->qrySell.close(); }, "Нет продажи, которую копировать.", true},
        {"a source number that does not count",
         [this] { exec("update SELL set BSONUMBER = '12A' where IDSELL = 20"); },
         "Номер БСО \"12A\" не является числом\nКопирование остановлено, сделано копий: 0.", true},
        {"the journal cannot be written",
         [&] {
             exec("update SELL set BSONUMBER = '" + number + "' where IDSELL = 20");
             std::filesystem::create_directories(m_dir.path() / "Export" / "Sell_10.01.2010.txt");
         },
         "Строка копии не записана в журнал", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dmMain->qrySell.close();
        dmMain->qrySell.open();
        dmMain->qrySell.locate("IDSELL", db::Value(20));
        c.before();
        services.messages.clear();
        copier->BitBtn1Click();
        ASSERT_EQ(services.messages.size(), 1u);
        const auto& box = services.messages[0];
        EXPECT_EQ(box.text.rfind(c.words, 0), 0u) << box.text;
        EXPECT_EQ(box.caption, c.refusal ? "Внимание!" : "");
        EXPECT_EQ(box.icon, c.refusal ? ui::Icon::Warning : ui::Icon::Error);
    }
}

// The one rule of a sale's blank as the copier takes it, case by case, in
// the desk's transaction. The copies' sale 77 is one the database does not
// hold yet.
TEST_F(CopyWindowTest, TheBlankCheckRefusesAnotherCashiersOrAUsedBlankAndMarksAFreeOne) {
    seedOffice();
    for (const char* sql :
         {"insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (60, 1, '0000100', 100)",
          "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER) values (61, 1, '0000101')",
          "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (62, 1, '0000102', 101)",
          // Sold by sale 3.
          "update SELL set BSONUMBER = '0000103' where IDSELL = 3",
          "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON, IDSELL) values (63, 1, '0000103', 100, 3)",
          "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) "
          "values (65, 2, '0000105', 100)",
          // Its mark free, but a stored refund names it: sold all the same.
          "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) "
          "values (66, 1, '0000107', 100)",
          "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
          "values (66, 100, 1, 2, '07.01.2010', '0000107')"})
        exec(sql);
    books().setUp("a blank marked by a sale still being entered", [&] {
        exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON, IDSELL) "
             "values (64, 1, '0000104', 100, 77)");
    });
    ASSERT_TRUE(startCompanions());
    sale::StatementCache statements(*dmMain->IBTransactionSell);
    using V = sale::BlankVerdict;
    const struct {
        int type;
        const char* number;
        bool add;
        V verdict;
        bool taken;
        const char* stockSale;  // IDSELL of the number's stock row afterwards
    } cases[] = {
        {1, "0000100", false, V::Free, true, "77"},      // held by the sale's cashier
        {1, "0000101", false, V::Free, true, "77"},      // in the warehouse
        {1, "0000102", false, V::HeldByAnother, false, "<null>"},
        {1, "0000103", false, V::SoldByAnother, false, "3"},
        {1, "0000104", false, V::ThisSale, true, "77"},  // already this sale's
        {1, "0000105", false, V::NotInStock, false, ""},  // another blank type's number
        {1, "100", false, V::NotInStock, false, ""},      // leading zeros count
        {1, "0000106", true, V::NotInStock, true, "77"},  // added
        {1, "0000107", false, V::SoldByAnother, false, "<null>"},
        {1, "0000006", true, V::SoldByAnother, false, ""},  // the stock lacks it, refund 2 names it
    };
    for (const auto& c : cases) {
        int asked = 0;
        const sale::BlankTaking taking = sale::takeBlank(
            statements, sale::BlankWriter::Copier, {db::Value(c.type), c.number, ""},
            {db::Value(77), db::Value(100)}, db::Value("10.01.2010"), [&] {
                ++asked;
                return c.add;
            });
        EXPECT_EQ(taking.verdict, c.verdict) << c.number;
        EXPECT_EQ(taking.taken, c.taken) << c.number;
        EXPECT_EQ(asked, c.verdict == V::NotInStock ? 1 : 0) << c.number;
        const Rows stock = work(std::string("select IDSELL from BSOORDER where IDBSO = ") +
                                std::to_string(c.type) + " and NUMBER = '" + c.number + "'");
        if (*c.stockSale == '\0') {
            EXPECT_TRUE(stock.empty()) << c.number;
        } else {
            EXPECT_EQ(stock, (Rows{{c.stockSale}})) << c.number;
        }
    }
    EXPECT_EQ(work("select IDSELL from BSOORDER where IDBSOORDER = 65"), (Rows{{"<null>"}}));
    EXPECT_EQ(sale::blankRefusalText(V::HeldByAnother), "Данный БСО значится у другого кассира. ");
    EXPECT_EQ(sale::blankRefusalText(V::SoldByAnother), "БСО уже был продан!.");
    EXPECT_EQ(sale::blankRefusalText(V::Free), "");
}

TEST(CopyBlankNumber, CountsOnTheDigitsKeepingLeadingZeros) {
    const struct {
        const char* number;
        int step;
        const char* next;
    } cases[] = {
        {"0000010", 1, "0000011"}, {"0000099", 1, "0000100"}, {"999", 1, "1000"},
        {"5550000001", 300, "5550000301"}, {"0", 0, "0"}, {"18446744073709551615", 1, "18446744073709551616"},
    };
    for (const auto& c : cases) EXPECT_EQ(sale::blankNumberPlus(c.number, c.step), c.next) << c.number;
    for (const char* bad : {"", "12A", " 12", "-1", "1.5"})
        EXPECT_THROW(sale::blankNumberPlus(bad, 1), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace sale_test
