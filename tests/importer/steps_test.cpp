// Load, Check and Transmite over the office's database and the sales
// workbook: the rows each step stores, compared table by table.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>

#include "importer/import_steps.h"
#include "platform/db/error.h"
#include "tests/importer/importer_fixture.h"
#include "tests/importer/sales_workbook.h"
#include "tests/platform/xls/biff_builder.h"

namespace {

using importer_test::Rows;
using importer_test::exec;
using importer_test::query;

const char* const kSaleColumns =
    "select IDSELL, IDBSO, BSONUMBER, SELLDATE, FIRSTDATE, PRICE, ITOGO, PERSENT, CKS, AGS,"
    " IDPERSON, IDPAYTYPE, PAYCODE, IDCARRYTYPE, IDTARIFF, IDOPERATIONTYPE, IDPLACE, TARIF_CODE,"
    " BRONNUMBER, COMMISION, VSEGO, PASSENGER, IDAIR from SELL where IDSELL < 900 order by IDSELL";
const char* const kCouponColumns =
    "select CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, PERSENT, CKS, TARIF_CODE, DATEDEPART,"
    " COMMISION, ITOGO, VSEGO, AGS from CUPON order by CUPONID";
const char* const kPassengerColumns =
    "select IDPASSENGER, IDFIRM, IDDOCUMENTTYPE, DOCUMENTNUMBER, PASSENGERNAME from PASSENGER"
    " order by IDPASSENGER";
const char* const kTraceColumns = "select IDTRACE, CITYFROM, IDSELL from TRACE order by IDTRACE";
const char* const kBlankColumns =
    "select IDBSOORDER, IDBSO, NUMBER, BSODATAIN, IDPERSON, IDSELL from BSOORDER"
    " where IDBSOORDER < 900 order by IDBSOORDER";
const char* const kTransferCounts =
    "select (select count(*) from SELL), (select count(*) from CUPON),"
    " (select count(*) from PASSENGER), (select count(*) from TRACE),"
    " (select count(*) from BSOORDER), (select count(*) from AMADEUS where IMPORT_FLAG = '1')"
    " from rdb$database";

class StepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto workbook = importer_test::salesWorkbook();
        if (!workbook) GTEST_SKIP() << "LibreOffice is not installed";
        sales = *workbook;
        conn = importer_test::openOfficeDatabase(dir);
    }

    // Runs a step and returns the status texts it showed.
    template <class Step>
    std::vector<std::string> statuses(Step&& step) {
        std::vector<std::string> shown;
        step([&shown](const std::string& text) { shown.push_back(text); });
        return shown;
    }

    void loadAndCheck() {
        ASSERT_EQ(pelmora::load(*conn, sales, ignore), 10);
        ASSERT_EQ(pelmora::check(*conn, ignore), 10);
    }

    Rows rows(const std::string& sql) { return query(*conn, sql); }

    static void ignore(const std::string&) {}

    testing_support::TempDir dir;
    std::filesystem::path sales;
    std::unique_ptr<db::Connection> conn;
};

TEST_F(StepsTest, LoadStoresTheRowsUpToTheFirstEmptyFirstCellAndEmptiesImport) {
    EXPECT_EQ(statuses([&](auto progress) { EXPECT_EQ(pelmora::load(*conn, sales, progress), 10); }),
              std::vector<std::string>{"Загружаем данные в таблицу импорта"});
    EXPECT_EQ(rows("select count(*) from IMPORT"), (Rows{{"0"}}));
    // Keys in sheet order; dates, numbers and texts as the cells gave them;
    // the blank name and number and the route's cities derived; ids left NULL.
    EXPECT_EQ(rows("select IDAMADEUS, TKDATE, TICKETNO, BSONAME, NUMBER, ROUTE, CITY1, CITY2, CITY3,"
                   " CITY4, DEPDATE, TAXES, FAREEQ, TOTAL, REFUNDDATE, REMARK, SERVICEFEEVAT, FARE,"
                   " IDAIR, IDSELL, IMPORT_FLAG from AMADEUS where IDAMADEUS in (1, 2, 3, 5, 10)"
                   " order by 1"),
              (Rows{{"1", "12.03.2024", "555-1234567890", "555", "1234567890", "KJA OVB", "KJA", "OVB",
                     "<null>", "<null>", "20.03.2024", "200", "1000", "1350", "<null>", "Командировка",
                     "0", "1000", "<null>", "<null>", "<null>"},
                    {"2", "12.03.2024", "421-2222222222", "421", "2222222222", "KJA OVB ZZZZZDME",
                     "KJA", "OVB", "DME", "<null>", "20.03.2024", "200", "<null>", "1200", "<null>",
                     "Командировка", "0", "0", "<null>", "<null>", "<null>"},
                    {"3", "06.03.2024", "421-3333333333", "421", "3333333333", "OVB KJA", "OVB", "KJA",
                     "<null>", "<null>", "20.03.2024", "350,5", "4000", "4350,5", "15.03.2024",
                     "Командировка", "0", "4000", "<null>", "<null>", "<null>"},
                    {"5", "12.03.2024", "555-5555555555", "555", "5555555555", "KJA OVB", "KJA", "OVB",
                     "<null>", "<null>", "<null>", "0", "0", "0", "<null>", "Командировка", "0", "0",
                     "<null>", "<null>", "<null>"},
                    {"10", "12.03.2024", "555", "555", "<null>", "KJA OVB", "KJA", "OVB", "<null>",
                     "<null>", "20.03.2024", "200", "1000", "1350", "<null>", "Командировка", "0",
                     "1000", "<null>", "<null>", "<null>"}}));

}

// A run stopped after its load was committed and started again (or Load
// pressed twice): the rows still waiting are not stored again, so each
// ticket becomes one sale. Rows already transferred are loaded again, and
// Check keeps them out of the transfer.
TEST_F(StepsTest, ALoadRepeatedBeforeTheTransferStoresNoRowTwice) {
    loadAndCheck();
    EXPECT_EQ(statuses([&](auto progress) { EXPECT_EQ(pelmora::load(*conn, sales, progress), 0); }),
              (std::vector<std::string>{"Загружаем данные в таблицу импорта",
                                        "Не загружено повторно записей, уже ожидающих переноса: 10"}));
    EXPECT_EQ(rows("select count(*) from AMADEUS"), (Rows{{"10"}}));
    pelmora::check(*conn, ignore);
    const pelmora::TransferResult result = pelmora::transmite(*conn, ignore);
    EXPECT_EQ(result.sales, 6);
    // Told: the unknown codes and the ticket in stock wait; the one sold is done with.
    EXPECT_EQ(result.skipped.size(), 2u);
    EXPECT_EQ(result.alreadyStored.size(), 1u);
    EXPECT_EQ(rows("select count(*), count(distinct BSONUMBER) from SELL where IDSELL < 900"),
              (Rows{{"6", "6"}}));

    // Two rows still wait; the others load again.
    EXPECT_EQ(pelmora::load(*conn, sales, ignore), 8);
    pelmora::check(*conn, ignore);
    EXPECT_EQ(pelmora::transmite(*conn, ignore).sales, 0);
}

// A cash sale of 1000 sold 12.03.2024 under `ticketNumber`, and its refund
// of 14.03.2024.
std::pair<importer_test::Ticket, importer_test::Ticket> saleAndRefund(
    const std::string& ticketNumber, const std::string& bookingReference) {
    importer_test::Ticket sale;
    sale.ticketDate = db::DateTime::date(2024, 3, 12);
    sale.bookingReference = bookingReference;
    sale.lastName = "ОРЛОВ";
    sale.ticketNumber = ticketNumber;
    sale.status = "TKTT";
    sale.departureDate = db::DateTime::date(2024, 3, 20);
    sale.airline = "SU";
    sale.route = "KJA OVB";
    sale.fare = 1000;
    sale.total = 1000;
    sale.payment = "CASH";
    sale.flightClass = "Y";
    importer_test::Ticket refund = sale;
    refund.status = "RFND";
    refund.refundDate = db::DateTime::date(2024, 3, 14);
    return {sale, refund};
}

// Within one workbook: a sale and its refund differ and both become sales;
// a row repeated exactly is the same document and is stored once.
TEST(LoadStep, ASaleAndItsRefundBothLoadAndARepeatedRowLoadsOnce) {
    const auto [sale, refund] = saleAndRefund("555-1212121212", "7ZZQ1A");
    const auto workbook = importer_test::makeWorkbook(
        importer_test::workbookFolder(), "repeated",
        {importer_test::headingRow(), sale.row(), refund.row(), sale.row(), refund.row()});
    if (!workbook) GTEST_SKIP() << "LibreOffice is not installed";

    testing_support::TempDir dir;
    const auto conn = importer_test::openOfficeDatabase(dir);
    const auto ignore = [](const std::string&) {};
    EXPECT_EQ(pelmora::load(*conn, *workbook, ignore), 2);
    pelmora::check(*conn, ignore);
    EXPECT_EQ(pelmora::transmite(*conn, ignore).sales, 2);
    EXPECT_EQ(query(*conn, "select IDOPERATIONTYPE, PRICE from SELL where IDSELL < 900 order by IDSELL"),
              (Rows{{"1", "1000"}, {"2", "-1000"}}));
    // The sale and its refund share their one blank, marked by the sale.
    EXPECT_EQ(query(*conn, "select count(*), min(s.IDOPERATIONTYPE) from BSOORDER o "
                           "join SELL s on s.IDSELL = o.IDSELL where o.NUMBER = '1212121212'"),
              (Rows{{"1", "1"}}));
}

// A refund that comes in a later day's workbook than its sale is transferred
// to the ticket's blank and sale; the same workbook loaded again adds nothing.
TEST(LoadStep, ARefundInALaterWorkbookThanItsSaleIsTransferredOnce) {
    const auto [sale, refund] = saleAndRefund("555-1313131313", "7ZZQ1B");
    const auto saleDay = importer_test::makeWorkbook(importer_test::workbookFolder(), "sale-day",
                                                     {importer_test::headingRow(), sale.row()});
    const auto refundDay = importer_test::makeWorkbook(
        importer_test::workbookFolder(), "refund-day", {importer_test::headingRow(), refund.row()});
    if (!saleDay || !refundDay) GTEST_SKIP() << "LibreOffice is not installed";

    testing_support::TempDir dir;
    const auto conn = importer_test::openOfficeDatabase(dir);
    const auto ignore = [](const std::string&) {};
    const auto run = [&](const std::filesystem::path& workbook) {
        pelmora::load(*conn, workbook, ignore);
        pelmora::check(*conn, ignore);
        return pelmora::transmite(*conn, ignore).sales;
    };
    EXPECT_EQ(run(*saleDay), 1);
    EXPECT_EQ(run(*refundDay), 1);
    EXPECT_EQ(run(*refundDay), 0);
    EXPECT_EQ(query(*conn, "select IDOPERATIONTYPE, PRICE from SELL where BSONUMBER = '1313131313' "
                           "order by IDSELL"),
              (Rows{{"1", "1000"}, {"2", "-1000"}}));
    EXPECT_EQ(query(*conn, "select count(*) from BSOORDER where NUMBER = '1313131313'"),
              (Rows{{"1"}}));
}

// A ticket's sale and refund whatever order their rows and workbooks come
// in: the sale and the refund stored once each, on one blank marked by the
// sale; a row of a document stored already is told so, and waits for nothing.
TEST(TransmiteStep, ASaleAndItsRefundAreStoredTheSameWhateverTheOrder) {
    const auto [sale, refund] = saleAndRefund("555-1414141414", "7ZZQ1C");
    const auto workbook = [](const std::string& name, std::vector<importer_test::SheetRow> rows) {
        rows.insert(rows.begin(), importer_test::headingRow());
        return importer_test::makeWorkbook(importer_test::workbookFolder(), name, rows);
    };
    const auto both = workbook("order-sale-refund", {sale.row(), refund.row()});
    const auto refundAbove = workbook("order-refund-sale", {refund.row(), sale.row()});
    const auto saleOnly = workbook("order-sale", {sale.row()});
    const auto refundOnly = workbook("order-refund", {refund.row()});
    if (!both || !refundAbove || !saleOnly || !refundOnly) GTEST_SKIP() << "LibreOffice is not installed";
    const struct {
        const char* name;
        std::vector<std::filesystem::path> workbooks;  // loaded and transferred one by one
    } orders[] = {
        {"one workbook", {*both}},
        {"a refund row above its sale row", {*refundAbove}},
        {"two workbooks", {*saleOnly, *refundOnly}},
        {"the refund's workbook first", {*refundOnly, *saleOnly}},
        {"loaded again", {*both, *both}},
        {"the refund's workbook first, then both again", {*refundOnly, *saleOnly, *refundAbove}},
    };
    const auto ignore = [](const std::string&) {};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        testing_support::TempDir dir;
        const auto conn = importer_test::openOfficeDatabase(dir);
        pelmora::TransferResult last;
        for (const std::filesystem::path& book : order.workbooks) {
            pelmora::load(*conn, book, ignore);
            pelmora::check(*conn, ignore);
            last = pelmora::transmite(*conn, ignore);
        }
        EXPECT_EQ(query(*conn, "select IDOPERATIONTYPE, PRICE from SELL where BSONUMBER = '1414141414' "
                               "order by IDOPERATIONTYPE"),
                  (Rows{{"1", "1000"}, {"2", "-1000"}}));
        EXPECT_EQ(query(*conn, "select count(*), min(s.IDOPERATIONTYPE) from BSOORDER o "
                               "left join SELL s on s.IDSELL = o.IDSELL where o.NUMBER = '1414141414'"),
                  (Rows{{"1", "1"}}));
        // No row waits: each went over, or was told as stored already.
        EXPECT_EQ(query(*conn, "select IDAMADEUS from AMADEUS where IMPORT_FLAG is null"), Rows{});
        EXPECT_TRUE(last.skipped.empty());
        for (const pelmora::SkippedRow& row : last.alreadyStored) EXPECT_FALSE(row.reason.empty());
    }
}

// The amounts of one stored sale and its coupon, read as the doubles stored.
struct StoredAmounts {
    double price, taxes, total, commission, net;
};

std::vector<StoredAmounts> storedAmounts(db::Connection& conn, const std::string& table, const std::string& order) {
    db::Transaction t(conn);
    t.start();
    db::Statement s(t, "select PRICE, CKS, ITOGO, coalesce(COMMISION, 0), VSEGO from " + table +
                           " where " + order + " < 900 order by " + order);
    s.execute();
    std::vector<StoredAmounts> rows;
    while (s.fetch()) rows.push_back({s.getDouble(0), s.getDouble(1), s.getDouble(2), s.getDouble(3), s.getDouble(4)});
    t.commit();
    return rows;
}

// The service fee of each stored sale, as the double stored (0 for NULL).
std::vector<double> storedFees(db::Connection& conn) {
    db::Transaction t(conn);
    t.start();
    db::Statement s(t, "select coalesce(AGS, 0) from SELL where IDSELL < 900 order by IDSELL");
    s.execute();
    std::vector<double> fees;
    while (s.fetch()) fees.push_back(s.getDouble(0));
    t.commit();
    return fees;
}

// Workbook amounts with half kopecks, and parts whose doubles add up with a
// residue: the stored parts add up to their totals to the kopeck, each
// stored value exactly the double its kopecks read as.
TEST(TransmiteStep, StoredPartsAddUpToTheirTotalsExactly) {
    struct Case {
        const char* what;
        double fare, taxes, fee, total, percent;
        bool refund;
        StoredAmounts stored;
        double storedFee;  // the sale's AGS
        bool totalHoldsFee;
    };
    const Case cases[] = {
        {"half kopecks", 1234.565, 100.005, 0, 1334.57, 0, false, {1234.57, 100.01, 1334.58, 0, 1334.58}, 0, false},
        {"a refund's half kopecks", 1234.565, 100.005, 0, 1334.57, 0, true,
         {-1234.57, -100.01, -1334.58, 0, -1334.58}, 0, false},
        {"a sum with a residue in doubles", 8641.98, 1234.56, 0, 9876.54, 3, false,
         {8641.98, 1234.56, 9876.54, 259.26, 9617.28}, 0, false},
        {"no fare: total less taxes", 0, 100.005, 0, 1334.565, 5, false, {1234.56, 100.01, 1334.57, 61.73, 1272.84},
         0, false},
        {"a total with the service fee", 1234.565, 100.005, 50.005, 1384.575, 1, false,
         {1234.57, 100.01, 1384.59, 12.35, 1372.24}, 50.01, true},
        {"a refund's total with the service fee", 1234.565, 100.005, 50.005, 1384.575, 0, true,
         {-1234.57, -100.01, -1384.59, 0, -1384.59}, -50.01, true},
        {"a service fee beside the total", 1234.565, 100.005, 50.005, 1334.57, 0, false,
         {1234.57, 100.01, 1334.58, 0, 1334.58}, 50.01, false},
    };
    std::vector<importer_test::SheetRow> rows = {importer_test::headingRow()};
    int number = 0;
    for (const Case& c : cases) {
        importer_test::Ticket t;
        t.ticketDate = db::DateTime::date(2024, 3, 12);
        t.lastName = "ОРЛОВ";
        t.ticketNumber = "555-100000000" + std::to_string(++number);
        t.status = c.refund ? "RFND" : "TKTT";
        if (c.refund) t.refundDate = db::DateTime::date(2024, 3, 14);
        t.departureDate = db::DateTime::date(2024, 3, 20);
        t.airline = "SU";
        t.route = "KJA OVB";
        t.commissionPercent = c.percent;
        t.taxes = c.taxes;
        if (c.fare != 0) t.fare = c.fare;
        t.serviceFee = c.fee;
        t.total = c.total;
        t.payment = "CASH";
        t.flightClass = "Y";
        rows.push_back(t.row());
    }
    const auto workbook = importer_test::makeWorkbook(importer_test::workbookFolder(), "half_kopecks", rows);
    if (!workbook) GTEST_SKIP() << "LibreOffice is not installed";

    testing_support::TempDir dir;
    const auto conn = importer_test::openOfficeDatabase(dir);
    const auto ignore = [](const std::string&) {};
    ASSERT_EQ(pelmora::load(*conn, *workbook, ignore), static_cast<int>(std::size(cases)));
    pelmora::check(*conn, ignore);
    ASSERT_EQ(pelmora::transmite(*conn, ignore).sales, static_cast<int>(std::size(cases)));

    const std::vector<StoredAmounts> sales = storedAmounts(*conn, "SELL", "IDSELL");
    const std::vector<StoredAmounts> coupons = storedAmounts(*conn, "CUPON", "SELLID");
    const std::vector<double> fees = storedFees(*conn);
    ASSERT_EQ(sales.size(), std::size(cases));
    ASSERT_EQ(coupons.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const StoredAmounts& want = cases[i].stored;
        const double fee = fees[i];
        EXPECT_EQ(fee, cases[i].storedFee);
        for (const StoredAmounts& got : {sales[i], coupons[i]}) {
            // Exactly: a stored 9876.540000000001 is a fault.
            EXPECT_EQ(got.price, want.price);
            EXPECT_EQ(got.taxes, want.taxes);
            EXPECT_EQ(got.total, want.total);
            EXPECT_EQ(got.commission, want.commission);
            EXPECT_EQ(got.net, want.net);
            // ITOGO = fare + taxes (+ the fee where the workbook's total holds
            // it), VSEGO = ITOGO - COMMISION, to the kopeck.
            EXPECT_EQ(std::llround(got.total * 100), std::llround(got.price * 100) + std::llround(got.taxes * 100) +
                                                         (cases[i].totalHoldsFee ? std::llround(fee * 100) : 0));
            EXPECT_EQ(std::llround(got.net * 100),
                      std::llround(got.total * 100) - std::llround(got.commission * 100));
        }
    }
}

TEST_F(StepsTest, ABrokenWorkbookLeavesTheDatabaseAsItWas) {
    const std::filesystem::path notAWorkbook = dir.path() / "notes.xls";
    std::ofstream(notAWorkbook) << "TKDATE;RECLOC\n12.03.2024;5KXQ2L\n";
    EXPECT_THROW(pelmora::load(*conn, notAWorkbook, ignore), xls::XlsError);
    EXPECT_THROW(pelmora::load(*conn, dir.path() / "missing.xls", ignore), xls::XlsError);

    const auto broken = importer_test::brokenWorkbook();
    ASSERT_TRUE(broken);
    try {
        pelmora::load(*conn, *broken, ignore);
        FAIL() << "a date cell holding no date was loaded";
    } catch (const pelmora::LoadError& e) {
        EXPECT_STREQ(e.what(), "Строка 3 листа, столбец 11 (DEPDATE): \"завтра\" не является датой");
    }
    // Neither the good row before it nor the emptying of IMPORT stayed.
    EXPECT_EQ(rows("select (select count(*) from AMADEUS), (select count(*) from IMPORT) from rdb$database"),
              (Rows{{"0", "1"}}));
}

// A date cell holding a number no date can be made of (a date-formatted
// 10^20, built record by record) stops the load at its row and column, and
// nothing is stored.
TEST(LoadStep, ADateCellBeyondEveryDateNamesItsRowAndColumn) {
    testing_support::TempDir dir;
    const auto conn = importer_test::openOfficeDatabase(dir);
    const std::filesystem::path path = dir.path() / "sales.xls";
    std::ofstream(path, std::ios::binary) << xls_test::compoundFile(xls_test::biff8Workbook(
        xls_test::xf(0) + xls_test::xf(14) + xls_test::sst({"TKDATE"}),
        xls_test::labelSst(0, 0, 0, 0) + xls_test::number(1, 0, 1, 1e20), 2, 1));
    try {
        pelmora::load(*conn, path, [](const std::string&) {});
        FAIL() << "a date beyond every date was loaded";
    } catch (const pelmora::LoadError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("Строка 2 листа, столбец 1 (TKDATE): ", 0), 0u) << message;
        EXPECT_NE(message.find("число 1E20 в формате даты не является датой"), std::string::npos) << message;
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    }
    EXPECT_EQ(query(*conn, "select count(*) from AMADEUS"), (Rows{{"0"}}));
}

TEST_F(StepsTest, CheckResolvesCodesAndFindsTicketsAlreadyInStockOrSold) {
    ASSERT_EQ(pelmora::load(*conn, sales, ignore), 10);
    EXPECT_EQ(statuses([&](auto progress) { EXPECT_EQ(pelmora::check(*conn, progress), 10); }),
              std::vector<std::string>{"Подставляем ссылки на справочники"});
    EXPECT_EQ(rows("select IDAMADEUS, IDAIR, IDOPER, IDPAYTYPE, IDCITY1, IDCITY2, IDCITY3, IDCITY4,"
                   " IDCITY7, IDBSOORDER, IDSELL from AMADEUS order by 1"),
              (Rows{{"1", "1", "1", "1", "201", "202", "<null>", "<null>", "<null>", "0", "0"},
                    {"2", "5", "1", "2", "201", "202", "203", "<null>", "<null>", "0", "0"},
                    {"3", "5", "2", "1", "202", "201", "<null>", "<null>", "<null>", "0", "0"},
                    {"4", "1", "2", "1", "201", "202", "<null>", "<null>", "<null>", "0", "0"},
                    {"5", "1", "3", "1", "201", "202", "<null>", "<null>", "<null>", "0", "0"},
                    {"6", "0", "1", "0", "201", "0", "<null>", "<null>", "<null>", "0", "0"},
                    {"7", "1", "1", "1", "201", "<null>", "<null>", "<null>", "<null>", "0", "0"},
                    {"8", "1", "1", "1", "201", "202", "<null>", "<null>", "<null>", "900", "0"},
                    {"9", "1", "1", "1", "201", "202", "<null>", "<null>", "<null>", "0", "900"},
                    {"10", "1", "1", "1", "201", "202", "<null>", "<null>", "<null>", "0", "0"}}));
}

TEST_F(StepsTest, TransmiteMakesSalesWithCouponPassengerRouteAndBlank) {
    loadAndCheck();
    pelmora::TransferResult result;
    EXPECT_EQ(statuses([&](auto progress) { result = pelmora::transmite(*conn, progress); }),
              (std::vector<std::string>{"Импортируем данные", "Загружено корректно 6 записей"}));
    EXPECT_EQ(result.sales, 6);

    // A1 sale; A2 no fare (total less taxes), first class, invoice; A3 and A4
    // refunds stored negative whatever the sheet's sign, dated by the refund;
    // A5 void with no fare: no commission; A7 no last name: no passenger.
    EXPECT_EQ(rows(kSaleColumns),
              (Rows{{"1", "0", "1234567890", "12.03.2024", "<null>", "1000", "1350", "5", "200", "150",
                     "1", "1", "1", "1", "3", "1", "0", "Y", "5KXQ2L", "50", "1300", "1", "<null>"},
                    {"2", "0", "2222222222", "12.03.2024", "<null>", "1000", "1200", "5", "200", "0",
                     "1", "2", "2", "1", "1", "1", "0", "F", "5KXQ2L", "50", "1150", "2", "<null>"},
                    {"3", "0", "3333333333", "15.03.2024", "06.03.2024", "-4000", "-4350,5", "5",
                     "-350,5", "0", "1", "1", "1", "1", "2", "2", "0", "C", "5KXQ2L", "-200",
                     "-4150,5", "3", "<null>"},
                    {"4", "0", "4444444444", "14.03.2024", "12.03.2024", "-1000", "-1350", "5", "-200",
                     "-150", "1", "1", "1", "1", "3", "2", "0", "Y", "5KXQ2L", "-50", "-1300", "4",
                     "<null>"},
                    {"5", "0", "5555555555", "12.03.2024", "<null>", "0", "0", "5", "0", "0", "1", "1",
                     "1", "1", "3", "3", "0", "Y", "5KXQ2L", "<null>", "0", "5", "<null>"},
                    {"6", "0", "7777777777", "12.03.2024", "<null>", "1000", "1350", "5", "200", "150",
                     "1", "1", "1", "1", "3", "1", "0", "Y", "5KXQ2L", "50", "1300", "<null>",
                     "<null>"}}));
    EXPECT_EQ(rows(kCouponColumns),
              (Rows{{"1", "1", "1", "1", "1000", "5", "200", "Y", "20.03.2024", "50", "1350", "1300", "<null>"},
                    {"2", "2", "5", "1", "1000", "5", "200", "F", "20.03.2024", "50", "1200", "1150", "<null>"},
                    {"3", "3", "5", "1", "-4000", "5", "-350,5", "C", "20.03.2024", "-200", "-4350,5",
                     "-4150,5", "<null>"},
                    {"4", "4", "1", "1", "-1000", "5", "-200", "Y", "20.03.2024", "-50", "-1350", "-1300",
                     "<null>"},
                    {"5", "5", "1", "1", "0", "5", "0", "Y", "<null>", "<null>", "0", "0", "<null>"},
                    {"6", "6", "1", "1", "1000", "5", "200", "Y", "20.03.2024", "50", "1350", "1300",
                     "<null>"}}));
    // The long name cut to the column's 30 characters.
    EXPECT_EQ(rows(kPassengerColumns),
              (Rows{{"1", "0", "1", "000000", "ИВАНОВ ИВАН MR"},
                    {"2", "0", "1", "000000", "КОНСТАНТИНОПОЛЬСКИЙ АЛЕКСАНДРА"},
                    {"3", "0", "1", "000000", "ПЕТРОВА АННА MRS"},
                    {"4", "0", "1", "000000", "ИВАНОВ ИВАН MR"},
                    {"5", "0", "1", "000000", "СИДОРОВ ПЕТР MR"}}));
    EXPECT_EQ(rows(kTraceColumns),
              (Rows{{"1", "201", "1"}, {"2", "202", "1"}, {"3", "201", "2"}, {"4", "202", "2"},
                    {"5", "203", "2"}, {"6", "202", "3"}, {"7", "201", "3"}, {"8", "201", "4"},
                    {"9", "202", "4"}, {"10", "201", "5"}, {"11", "202", "5"}, {"12", "201", "6"}}));
    EXPECT_EQ(rows(kBlankColumns),
              (Rows{{"1", "0", "1234567890", "12.03.2024", "1", "1"},
                    {"2", "0", "2222222222", "12.03.2024", "1", "2"},
                    {"3", "0", "3333333333", "06.03.2024", "1", "3"},
                    {"4", "0", "4444444444", "12.03.2024", "1", "4"},
                    {"5", "0", "5555555555", "12.03.2024", "1", "5"},
                    {"6", "0", "7777777777", "12.03.2024", "1", "6"}}));
    // Marked: the transferred rows, the row without a number and the ticket
    // already sold (done with); not the row with unknown codes, nor the
    // ticket the stock holds as another blank type. Each left out is told
    // with why.
    EXPECT_EQ(rows("select IDAMADEUS from AMADEUS where IMPORT_FLAG = '1' order by 1"),
              (Rows{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"7"}, {"9"}, {"10"}}));
    std::vector<std::string> told;
    for (const pelmora::SkippedRow& row : result.skipped) told.push_back(row.text());
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Запись 6, билет 555-6666666666: не найдены в справочниках: авиакомпания "
                        "\"ZZ\", вид оплаты \"CHEQUE\", город \"XXX\"",
                        "Запись 8, билет 555-8888888888: номер билета есть на складе у БСО другого типа"}));
    ASSERT_EQ(result.alreadyStored.size(), 1u);
    EXPECT_EQ(result.alreadyStored[0].text().rfind("Запись 9, билет 555-9999999999: БСО уже был продан!. (продажа ", 0),
              0u)
        << result.alreadyStored[0].text();
}

TEST_F(StepsTest, TransmiteTwiceAddsNothingAndAnUnknownCodeWaitsForItsDirectoryRow) {
    loadAndCheck();
    pelmora::transmite(*conn, ignore);
    const Rows after = rows(kTransferCounts);
    const pelmora::TransferResult again = pelmora::transmite(*conn, ignore);
    EXPECT_EQ(again.sales, 0);
    EXPECT_EQ(again.skipped.size(), 2u);
    EXPECT_TRUE(again.alreadyStored.empty()) << "told once";
    EXPECT_EQ(rows(kTransferCounts), after);

    // Loading the workbook again: Check finds every transferred ticket sold.
    // The waiting row differs from its copy in the workbook (its remark was
    // corrected), so the copy is loaded too.
    exec(*conn, "update AMADEUS set REMARK = 'Исправлено' where TICKETNO = '555-6666666666'");
    pelmora::load(*conn, sales, ignore);
    pelmora::check(*conn, ignore);
    EXPECT_EQ(pelmora::transmite(*conn, ignore).sales, 0);
    EXPECT_EQ(rows("select count(*) from SELL"), (Rows{{after[0][0]}}));

    // Once the directories know its codes, the waiting row goes over.
    exec(*conn, "insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE) values (50, 'Зет', 'ZZ')");
    // A pay kind kept under a key other than its code (a peer's directory).
    exec(*conn, "insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE, ENGNAME) values (19, 'Чек', 2, 'CHEQUE')");
    exec(*conn, "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (204, 'Икс', 'XXX')");
    pelmora::check(*conn, ignore);
    const pelmora::TransferResult late = pelmora::transmite(*conn, ignore);
    // The row goes over; its copy from the second load is the same ticket,
    // sold now, and is told so.
    EXPECT_EQ(late.sales, 1);
    bool copyTold = false;
    for (const pelmora::SkippedRow& row : late.alreadyStored)
        copyTold = copyTold ||
                   (row.ticketNumber == "555-6666666666" && row.reason.rfind("БСО уже был продан!.", 0) == 0);
    EXPECT_TRUE(copyTold);
    EXPECT_EQ(rows("select s.IDPAYTYPE, s.PAYCODE, c.AIRID, count(*)"
                   " from SELL s join CUPON c on c.SELLID = s.IDSELL"
                   " where s.BSONUMBER = '6666666666' group by 1, 2, 3"),
              (Rows{{"2", "19", "50", "1"}}));
    // The one ticket is one blank, marked by its sale.
    EXPECT_EQ(rows("select count(*), min(IDSELL) from BSOORDER where NUMBER = '6666666666'"),
              rows("select 1, min(IDSELL) from SELL where BSONUMBER = '6666666666'"));
}

TEST_F(StepsTest, TransmiteWithoutCheckTransfersNothingAndSaysWhy) {
    ASSERT_EQ(pelmora::load(*conn, sales, ignore), 10);
    const pelmora::TransferResult result = pelmora::transmite(*conn, ignore);
    EXPECT_EQ(result.sales, 0);
    ASSERT_EQ(result.skipped.size(), 9u);
    EXPECT_EQ(result.skipped[0].text(),
              "Запись 1, билет 555-1234567890: коды не сопоставлены со справочниками, сначала нужна "
              "проверка (Check)");
    EXPECT_EQ(rows("select count(*) from SELL"), (Rows{{"1"}}));
    EXPECT_EQ(rows("select IDAMADEUS from AMADEUS where IMPORT_FLAG = '1'"), (Rows{{"10"}}));
}

TEST_F(StepsTest, AFailureInTheMiddleOfTransmiteLeavesNoHalfSale) {
    loadAndCheck();
    // The route point to DME (the second row's third city) is refused.
    exec(*conn, "create exception E_NO_DME 'no route to DME'");
    exec(*conn, "create trigger T_NO_DME for TRACE before insert as begin"
                " if (new.CITYFROM = 203) then exception E_NO_DME; end");
    try {
        pelmora::transmite(*conn, ignore);
        FAIL() << "the refused route point went unnoticed";
    } catch (const db::Error& e) {
        EXPECT_NE(std::string(e.what()).find("no route to DME"), std::string::npos) << e.what();
    }
    EXPECT_EQ(rows(kTransferCounts), (Rows{{"1", "0", "0", "0", "1", "0"}}));
}

}  // namespace
