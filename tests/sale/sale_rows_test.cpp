// What the sale window's rules read and write in the database, without the
// window: a sale's totals from its coupons (one rule for the save and the
// copier), the judgement a stored sale's change is settled by, a refund's
// copy of the ticket sold on its blank, the clean-up of a sale never stored,
// and the carriage type of a first coupon.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "sale/carry_type.h"
#include "sale/refund_copy.h"
#include "sale/sale_judgement.h"
#include "sale/sale_totals.h"
#include "sale/save_in_doubt.h"
#include "sale/statement_cache.h"
#include "schema/fixed_ids.h"
#include "tests/schema/schema_test_support.h"
#include "tests/support/db_rows.h"

namespace {

using schema_test::Rows;

class SaleRowsTest : public ::testing::Test {
protected:
    // The cashiers 100 and 101 and the cities 1 and 3 the sales name.
    void SetUp() override {
        conn = schema_test::openCopy(dir, books);
        books->setUp(
            {},
            [&] {
                for (const char* sql :
                     {"insert into PERSON (IDPERSON, PERSONNAME) values (100, 'Иванов И.И.')",
                      "insert into PERSON (IDPERSON, PERSONNAME) values (101, 'Петров П.П.')",
                      "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (1, 'Москва', 'MOW')",
                      "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (3, 'Франкфурт', 'FRA')"})
                    schema_test::exec(*conn, sql);
            },
            conn.get());
    }
    // Rows the test writes as the office came by them; `shape` names how,
    // where they break a promise of the books (BooksChecked::setUp).
    void exec(const std::string& sql, const std::string& shape = {}) {
        books->setUp(shape, [&] { schema_test::exec(*conn, sql); }, conn.get());
    }
    Rows query(const std::string& sql) { return schema_test::query(*conn, sql); }

    testing_support::TempDir dir;
    testing_support::BooksChecked* books = nullptr;  // held by `dir`
    std::unique_ptr<db::Connection> conn;
};

// ---------------------------------------------------------------- totals

const char* const kTotalColumns =
    "PRICE, TAXRU, COMMISION, COMMISIONP, CKS, AGS, IVU, BACKPAY, TAXNDS, BRON, FINE, ITOGO, VSEGO, "
    "SBORVPD, PRICEP, TAXRUP, CKSP, AGSP, ITOGP, VSEGOSPASS, FUEL";

struct Coupon {
    const char* columns;
    const char* values;
};

struct TotalsCase {
    const char* name;
    std::vector<Coupon> coupons;
    std::vector<std::string> totals;  // kTotalColumns, worked out by hand
};

void PrintTo(const TotalsCase& c, std::ostream* out) { *out << c.name; }

class SaleTotalsTest : public SaleRowsTest, public ::testing::WithParamInterface<TotalsCase> {};

// Sale 1 is stored by statement; sale 2 through a dataset over SELL, as the
// sale window's save and the copier do. Both
// carry the same coupons and must come out as the row worked out by hand.
TEST_P(SaleTotalsTest, TheStatementAndTheDatasetGiveTheHandWorkedRow) {
    const TotalsCase& c = GetParam();
    int key = 100;
    for (const char* sale : {"1", "2"}) {
        exec(std::string("insert into SELL (IDSELL, IDPERSON, PRICE, TAXNDS) values (") + sale + ", 100, 9, 9)");
        for (const Coupon& coupon : c.coupons)
            exec(std::string("insert into CUPON (CUPONID, SELLID, ") + coupon.columns + ") values (" +
                     std::to_string(++key) + ", " + sale + ", " + coupon.values + ")",
                 testing_support::kEarlierKopecks);
    }
    db::Transaction t(*conn);
    sale::storeSaleTotals(t, db::Value(1));
    db::Table sales(&t);
    sales.setTableName("SELL");
    sales.open();
    ASSERT_TRUE(sales.locate("IDSELL", db::Value(2)));
    sale::setSaleTotals(sales);
    sales.post();
    t.commit();
    const Rows expected{c.totals, c.totals};
    EXPECT_EQ(query(std::string("select ") + kTotalColumns + " from SELL order by IDSELL"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sales, SaleTotalsTest,
    ::testing::Values(
        // Both parts of IVU, BACKPAY, BRON, FUEL and SBORVPD go into the sale's
        // one column, a part missing on a coupon counting nothing; COMMISIONP is
        // the coupons' computed 10 % of PRICEP; TAXNDS 10,4 + 12,3 to whole roubles.
        TotalsCase{"SeveralCoupons",
                   {{"PRICE, TAXRU, COMMISION, PERSENT, CKS, AGS, IVU, IVUP, BACKPAY, BACKPAYP, TAXNDS, "
                     "BRON, BRONP, FINE, ITOGO, VSEGO, SBORVPD, PRICEP, TAXRUP, CKSP, AGSP, ITOGP, "
                     "VSEGOSPASS, FUEL, FUELP",
                     "600, 100, 30, 10, 5, 7, 1.5, 0.5, 2, 3, 10.4, 4, 1, 0, 712, 682, 10, 50, 5, 1, 2, 58, "
                     "770, 20, 2"},
                    {"PRICE, TAXRU, SBORVPDP, TAXNDS, FUELP", "400.1, 100.2, 5, 12.3, 3"}},
                   {"1000,1", "200,2", "30", "5", "5", "7", "2", "5", "23", "5", "0", "712", "682", "15",
                    "50", "5", "1", "2", "58", "770", "25"}},
        // A coupon with nothing but its fare: every other column is 0, not NULL.
        TotalsCase{"NullParts",
                   {{"PRICE", "300"}},
                   {"300", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                    "0", "0", "0", "0"}},
        // Stored negative; the VAT's half goes up, towards zero.
        TotalsCase{"Refund",
                   {{"PRICE, TAXRU, TAXNDS, ITOGO, SBORVPDP, FUELP", "-500, -50, -2.5, -550, -3, -1"},
                    {"PRICE, FINE", "-100.05, 20"}},
                   {"-600,05", "-50", "0", "0", "0", "0", "0", "0", "-2", "0", "20", "-550", "0", "-3", "0",
                    "0", "0", "0", "0", "0", "-1"}},
        // Kopecks stay kopecks: 0,1 + 0,2 is 0,3.
        TotalsCase{"Kopecks",
                   {{"PRICE, TAXNDS", "0.1, 0.5"}, {"PRICE", "0.2"}},
                   {"0,3", "0", "0", "0", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                    "0", "0", "0"}},
        // Each coupon in kopecks, then added: two coupons of 1000,005 make
        // 2000,02 as they show, not the 2000,01 of their sum rounded.
        TotalsCase{"HalfKopecks",
                   {{"PRICE, ITOGO, FUEL, FUELP", "1000.005, 1000.005, 0.005, 0.005"},
                    {"PRICE, ITOGO", "1000.005, 1000.005"}},
                   {"2000,02", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "2000,02", "0", "0", "0", "0",
                    "0", "0", "0", "0", "0,02"}},
        TotalsCase{"NoCoupons",
                   {},
                   {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                    "0", "0", "0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The save reads the totals with a statement prepared once: each sale's
// sums, read again after its coupons changed and the transaction committed.
TEST_F(SaleRowsTest, PreparedTotalsAreEachSalesCouponsAsTheyStandNow) {
    const std::string peers = "a peer's coupons whose sale comes with a later day's file";
    exec("insert into CUPON (CUPONID, SELLID, PRICE) values (1, 1, 100)", peers);
    exec("insert into CUPON (CUPONID, SELLID, PRICE) values (2, 2, 300)", peers);
    db::Transaction t(*conn);
    sale::StatementCache statements(t);
    auto price = [&](long long saleId) {
        for (const sale::SaleColumnValue& total :
             sale::saleTotalsFromCoupons(statements, db::Value(saleId)))
            if (total.column == "PRICE") return total.value.toDouble();
        ADD_FAILURE() << "no PRICE";
        return -1.0;
    };
    EXPECT_EQ(price(1), 100);
    EXPECT_EQ(price(2), 300);
    t.commit();
    exec("insert into CUPON (CUPONID, SELLID, PRICE) values (3, 1, 50.5)", peers);
    EXPECT_EQ(price(1), 150.5);
    EXPECT_EQ(price(3), 0);
    // The dataset's own transaction only: another would read other coupons.
    db::Transaction other(*conn);
    db::Table sales(&other);
    sales.setTableName("SELL");
    exec("insert into SELL (IDSELL, IDPERSON) values (1, 100)");
    sales.open();
    EXPECT_THROW(sale::setSaleTotals(sales, statements), db::Error);
}

// ---------------------------------------------------------------- a stored sale's change

// The judgement a stored sale's change is settled by, over sale 1 whose own fee
// 50.01 stands in its coupon's total: a change that moves no amount leaves
// the sale as stored; a fee written on the coupon takes the place of the
// sale's own, the coupon's total written again without the old fee.
TEST_F(SaleRowsTest, AStoredSaleIsSettledFromItsJudgement) {
    exec(
        "insert into SELL (IDSELL, IDPERSON, PRICE, TAXRU, AGS, COMMISION, ITOGO, VSEGO, "
        "VSEGOSPASS) values "
        "(1, 100, 1234.57, 100.01, 50.01, 61.73, 1384.59, 1322.86, 1384.59)");
    exec(
        "insert into CUPON (CUPONID, SELLID, PRICE, TAXRU, COMMISION, ITOGO, VSEGO, VSEGOSPASS) "
        "values "
        "(10, 1, 1234.57, 100.01, 61.73, 1384.59, 1322.86, 1384.59)");
    db::Transaction t(*conn);
    t.start();
    sale::StatementCache statements(t);
    sale::SaleJudgement judgement;
    judgement.judge(sale::storedSaleSums(statements, db::Value(1)), statements, db::Value(1));
    EXPECT_EQ(judgement.feeHeldBy(db::Value(10)), std::optional<double>(50.01));
    const sale::SaleJudgement::Settled unchanged = judgement.settle(statements);
    EXPECT_EQ(unchanged.place, mvschema::FeePlace::CouponTotal);
    EXPECT_FALSE(unchanged.sums.has_value()) << "nothing moved: the sale keeps its sums";

    db::Statement(t, "update CUPON set AGS = 30 where CUPONID = 10").execute();
    const sale::SaleJudgement::Settled typed = judgement.settle(statements);
    EXPECT_EQ(typed.place, mvschema::FeePlace::Coupons);
    EXPECT_TRUE(typed.couponsWritten);
    ASSERT_TRUE(typed.sums.has_value());
    sale::storeSaleSums(statements, db::Value(1), *typed.sums);
    // 1234.57 + 100.01 + 30; less the commission
    EXPECT_EQ(testing_support::fetchRows(
                  t, "select ITOGO, VSEGO, VSEGOSPASS from CUPON where CUPONID = 10"),
              (Rows{{"1364,58", "1302,85", "1364,58"}}));
    EXPECT_EQ(testing_support::fetchRows(
                  t, "select AGS, ITOGO, VSEGO, VSEGOSPASS from SELL where IDSELL = 1"),
              (Rows{{"30", "1364,58", "1302,85", "1364,58"}}));
}

// A fee on the sale row alone joins the sale's totals, beside its coupons',
// at a change only where the sale is its coupons' sums; a sale keeping
// amounts of its own (coupon 1 of 2 come) keeps it on the row, its totals
// moved by what the change moved: they cannot tell whether they hold it.
// Coupon 10 is 1234.57 + 100.01 with a commission of 61.73; the change
// types a tax of 110 on it.
TEST_F(SaleRowsTest, AFeeOnTheSaleRowAloneJoinsTheTotalsOnlyOfASaleThatIsItsCouponsSums) {
    struct Case {
        const char* name;
        const char* sale;  // PRICE, TAXRU, COMMISION, ITOGO, VSEGO, VSEGOSPASS
        mvschema::FeePlace place;
        Rows sums;  // AGS, ITOGO, VSEGO, VSEGOSPASS
    };
    const Case cases[] = {
        {"its coupons' sums", "1234.57, 100.01, 61.73, 1334.58, 1272.85, 1334.58",
         mvschema::FeePlace::BesideCoupons, {{"50,01", "1394,58", "1332,85", "1394,58"}}},
        {"coupon 1 of 2 come", "2469.14, 200.02, 123.46, 2669.16, 2545.7, 2669.16",
         mvschema::FeePlace::SaleRow, {{"50,01", "2679,15", "2555,69", "2679,15"}}},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        const std::string sale = std::to_string(id);
        exec("insert into SELL (IDSELL, IDPERSON, AGS, PRICE, TAXRU, COMMISION, ITOGO, VSEGO, "
             "VSEGOSPASS) values (" + sale + ", 100, 50.01, " + c.sale + ")");
        exec("insert into CUPON (CUPONID, SELLID, PRICE, TAXRU, COMMISION, ITOGO, VSEGO, "
             "VSEGOSPASS) values (" + std::to_string(id * 10) + ", " + sale +
             ", 1234.57, 100.01, 61.73, 1334.58, 1272.85, 1334.58)");
        db::Transaction t(*conn);
        t.start();
        {
            sale::StatementCache statements(t);
            sale::SaleJudgement judgement;
            judgement.judge(sale::storedSaleSums(statements, db::Value(id)), statements,
                            db::Value(id));
            db::Statement(t, "update CUPON set TAXRU = 110, ITOGO = 1344.57, VSEGO = 1282.84, "
                             "VSEGOSPASS = 1344.57 where SELLID = " + sale)
                .execute();
            const sale::SaleJudgement::Settled settled = judgement.settle(statements);
            EXPECT_EQ(settled.place, c.place);
            ASSERT_TRUE(settled.sums.has_value());
            sale::storeSaleSums(statements, db::Value(id), *settled.sums);
        }
        t.commit();
        EXPECT_EQ(query("select AGS, ITOGO, VSEGO, VSEGOSPASS from SELL where IDSELL = " + sale),
                  c.sums);
    }
}

// ---------------------------------------------------------------- the refund copy

class RefundCopyTest : public SaleRowsTest {
protected:
    void SetUp() override {
        SaleRowsTest::SetUp();
        // Sale 1 sold blank SU 0000005 to passenger 7; sale 3, a refund on
        // another blank, is stored.
        exec("insert into PASSENGER (IDPASSENGER, PASSENGERNAME) values (7, 'СИДОРОВ С.С.')");
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, BSONUMBER, IDOPERATIONTYPE, SELLDATE, PRICE, "
             "PASSENGER, NOTES) values (1, 100, 1, '0000005', 1, '05.01.2010', 1000, 7, 'группа')");
        exec("insert into SELL (IDSELL, IDPERSON, IDBSO, BSONUMBER, IDOPERATIONTYPE) values "
             "(3, 100, 1, '0000009', 2)");
        exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, FLIGHT) values (10, 1, 1, 600, '1234')");
        exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, FLIGHT) values (11, 1, 2, 400, '1235')");
        exec("insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (10, 1, 1)");
        exec("insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (11, 3, 1)");
        exec("insert into TAXES (IDTAXES, TAXCODE, TAXSUMMA, IDSELL) values (10, 'YQ', 150, 1)");
        for (const char* g : {"GEN_CUPON_ID", "GEN_TRACE_ID", "GEN_TAXES_ID"})
            exec(std::string("set generator ") + g + " to 100");
    }

    // A refund being entered on the blank of sale 1, key 2.
    void enterRefund(db::Table& sales) {
        sales.setTableName("SELL");
        sales.open();
        sales.append();
        sales.fieldByName("IDSELL").setAsInteger(2);
        sales.fieldByName("IDPERSON").setAsInteger(101);
        sales.fieldByName("IDBSO").setAsInteger(1);
        sales.fieldByName("BSONUMBER").setAsString("0000005");
        sales.fieldByName("IDOPERATIONTYPE").setAsInteger(mvschema::otRefund);
    }
};

TEST_F(RefundCopyTest, ARefundTakesTheSoldTicketNegatedAndCopiesAfreshOnEveryExit) {
    db::Transaction t(*conn);
    db::Table sales(&t);
    enterRefund(sales);
    const db::Value sold = sale::findSoldTicket(t, sales);
    ASSERT_EQ(sold.toInt64(), 1);
    sale::copySoldTicket(t, sold, sales);
    sale::copySoldTicket(t, sold, sales);  // the number left again
    EXPECT_EQ(sales.fieldByName("PRICE").asFloat(), -1000);
    EXPECT_EQ(sales.fieldByName("IDPERSON").asInteger(), 101) << "the refund's own cashier";
    EXPECT_EQ(sales.fieldByName("NOTES").asString(), "группа");
    EXPECT_EQ(sales.fieldByName("FIRSTDATE").asString(), "05.01.2010");
    sales.post();
    t.commit();
    EXPECT_EQ(query("select CUPONNUMBER, PRICE, FLIGHT from CUPON where SELLID = 2 order by CUPONID"),
              (Rows{{"1", "-600", "1234"}, {"2", "-400", "1235"}}));
    EXPECT_EQ(query("select CITYFROM from TRACE where IDSELL = 2 order by IDTRACE"), (Rows{{"1"}, {"3"}}));
    EXPECT_EQ(query("select TAXCODE, TAXSUMMA from TAXES where IDSELL = 2"), (Rows{{"YQ", "150"}}));
}

// A peer's refund stored with its coupons copied again: the coupons it
// replaces go with their amounts kept as given; the sold ticket's and the
// refund row's own stay.
TEST_F(RefundCopyTest, CouponsCopiedAfreshGoWithTheirKeptAmounts) {
    exec("insert into SELL (IDSELL, IDPERSON, IDBSO, BSONUMBER, IDOPERATIONTYPE) values "
         "(2, 101, 1, '0000005', 2)");
    exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (20, 2, 1, -600)");
    exec("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (21, 2, 2, -400)");
    for (const char* kept : {"'CUPON', 10", "'CUPON', 20", "'CUPON', 21", "'SELL', 2"})
        exec(std::string("insert into GIVENAMOUNT values (") + kept + ", 'PRICE', 1.005, 1.01)");
    db::Transaction t(*conn);
    db::Table sales(&t);
    sales.setTableName("SELL");
    sales.open();
    ASSERT_TRUE(sales.locate("IDSELL", db::Value(2)));
    sale::copySoldTicket(t, db::Value(1), sales);
    sales.cancel();
    t.commit();
    EXPECT_EQ(query("select count(*) from CUPON where SELLID = 2 and CUPONID < 100"), (Rows{{"0"}}));
    EXPECT_EQ(query("select TABLENAME, ROWKEY from GIVENAMOUNT order by 1, 2"),
              (Rows{{"CUPON", "10"}, {"SELL", "2"}}));
}

// A ticket stored with half kopecks long ago: the refund's coupon holds its
// parts in kopecks and totals that are their sums.
TEST_F(RefundCopyTest, HalfKopecksOfTheSoldTicketAreRefundedInKopecksThatAddUp) {
    exec("update CUPON set PRICE = 600.005, TAXRU = 100.005, ITOGO = 700.01, COMMISION = 30.005, "
         "VSEGO = 670.005 where CUPONID = 10",
         testing_support::kEarlierKopecks);
    exec("update SELL set AFES = 0.125 where IDSELL = 1", testing_support::kEarlierKopecks);
    db::Transaction t(*conn);
    db::Table sales(&t);
    enterRefund(sales);
    sale::copySoldTicket(t, sale::findSoldTicket(t, sales), sales);
    EXPECT_EQ(sales.fieldByName("AFES").asFloat(), -0.13);
    sales.post();
    t.commit();
    EXPECT_EQ(query("select PRICE, TAXRU, ITOGO, COMMISION, VSEGO from CUPON where SELLID = 2 and CUPONNUMBER = 1"),
              (Rows{{"-600,01", "-100,01", "-700,02", "-30,01", "-670,01"}}));
}

// A ticket made from a sales workbook long ago: its service fee on the sale
// row alone, its coupon's total with the fee in. The refund's coupon total
// is the rounded parts and fee, as the ticket's copy is.
TEST_F(RefundCopyTest, ATotalHoldingTheSalesOwnFeeIsRefundedAsItsRoundedPartsAndFee) {
    exec("update SELL set AGS = 50.005 where IDSELL = 1", testing_support::kEarlierKopecks);
    exec("update CUPON set PRICE = 1234.565, CKS = 100.005, ITOGO = 1384.575 where CUPONID = 10",
         testing_support::kEarlierKopecks);
    db::Transaction t(*conn);
    db::Table sales(&t);
    enterRefund(sales);
    sale::copySoldTicket(t, sale::findSoldTicket(t, sales), sales);
    sales.post();
    t.commit();
    EXPECT_EQ(query("select PRICE, CKS, ITOGO from CUPON where SELLID = 2 and CUPONNUMBER = 1"),
              (Rows{{"-1234,57", "-100,01", "-1384,59"}}));
}

TEST_F(RefundCopyTest, NoSoldTicketOnTheBlankFindsNothing) {
    db::Transaction t(*conn);
    db::Table sales(&t);
    enterRefund(sales);
    sales.fieldByName("BSONUMBER").setAsString("0000009");  // only refund 3 used it
    EXPECT_TRUE(sale::findSoldTicket(t, sales).isNull());
}

// The sold ticket's blank keeps the mark of sale 1; the К-95 blank the
// refund's entry marked goes back unused.
TEST_F(RefundCopyTest, ASaleNeverStoredTakesItsRowsAndBlankMarksWithIt) {
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDSELL) values (1, 1, '0000005', 1)");
    exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDSELL) values (2, 7, '0000777', 2)",
         "a К-95 blank marked by a sale still being entered");
    db::Transaction t(*conn);
    db::Table sales(&t);
    enterRefund(sales);
    sale::copySoldTicket(t, db::Value(1), sales);
    sales.cancel();
    sale::dropRowsOfUnsavedSale(t, db::Value(2));
    sale::dropRowsOfUnsavedSale(t, db::Value(1));  // stored: keeps everything
    t.commit();
    EXPECT_EQ(query("select count(*) from CUPON where SELLID = 2"), (Rows{{"0"}}));
    EXPECT_EQ(query("select count(*) from TRACE where IDSELL = 2"), (Rows{{"0"}}));
    EXPECT_EQ(query("select count(*) from TAXES where IDSELL = 2"), (Rows{{"0"}}));
    EXPECT_EQ(query("select IDBSOORDER, IDSELL from BSOORDER order by 1"),
              (Rows{{"1", "1"}, {"2", "<null>"}}));
    EXPECT_EQ(query("select count(*) from CUPON where SELLID = 1"), (Rows{{"2"}}));
}

// ---------------------------------------------------------------- a save in doubt

// Sale 50 of cashier 100 on blank 1 / 5551234567, 10.01.2010: a new sale
// stored by one transaction whole (its passenger, coupon, route point, tax
// line and the save's mark), or a change of it so stored; or not at all.
// The desk saved before (its mark is there), and other desks work before
// the desk asks: `meanwhile`, "{MARK}" standing for the number the save
// wrote.
struct InDoubtCase {
    const char* name;
    bool change;
    bool committed;
    std::vector<std::string> meanwhile;
    bool stored;
};

void PrintTo(const InDoubtCase& c, std::ostream* out) { *out << c.name; }

class SaveInDoubtTest : public SaleRowsTest, public ::testing::WithParamInterface<InDoubtCase> {};

const std::vector<std::string> kNewSale{
    "insert into PASSENGER (IDPASSENGER, PASSENGERNAME) values (50, 'ПЕТРОВ П.П.')",
    "insert into SELL (IDSELL, IDBSO, BSONUMBER, IDPERSON, SELLDATE, PASSENGER) "
    "values (50, 1, '5551234567', 100, '10.01.2010', 50)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, FLIGHT) values (50, 50, 1, '77')",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (50, 1, 50)",
    "insert into TAXES (IDTAXES, TAXCODE, TAXSUMMA, IDSELL) values (50, 'RU', 200, 50)"};

const std::vector<std::string> kChange{
    "update SELL set NOTES = 'правка' where IDSELL = 50",
    "update CUPON set FLIGHT = '78' where SELLID = 50"};

// Every row of the sale written again by another desk.
const std::vector<std::string> kRewritten{
    "update PASSENGER set PASSENGERNAME = 'ПЕТРОВА П.П.' where IDPASSENGER = 50",
    "update TRACE set CITYFROM = 3 where IDSELL = 50",
    "update CUPON set FLIGHT = '99' where SELLID = 50",
    "update TAXES set TAXSUMMA = 300 where IDSELL = 50",
    "update SELL set NOTES = 'другая касса' where IDSELL = 50"};

const std::vector<std::string> kDateCorrected{"update SELL set SELLDATE = '11.01.2010' where IDSELL = 50"};
const std::vector<std::string> kSaleRowSaved{"update SELL set NOTES = NOTES where IDSELL = 50"};

// Another desk's save that wrote the same number as its own mark.
const std::vector<std::string> kAnotherDeskSameNumber{
    "insert into SALESAVEMARK (DESK, MARK) values ('another desk 001', {MARK})"};

const InDoubtCase kInDoubt[] = {
    {"NewSaleStored", false, true, {}, true},
    {"NewSaleEveryRowWrittenAgain", false, true, kRewritten, true},
    {"NewSaleDateCorrected", false, true, kDateCorrected, true},
    {"NewSaleNeverStored", false, false, {}, false},
    // The same sale, blank, cashier and date, stored by another desk under
    // the key the save took: a key the server handed out again.
    {"NewSaleNeverStoredTheSameSaleUnderItsKey", false, false, kNewSale, false},
    {"NewSaleNeverStoredAnotherDeskSaved", false, false, kAnotherDeskSameNumber, false},
    {"ChangeStored", true, true, {}, true},
    {"ChangeStoredTheSaleRowSavedAgain", true, true, kSaleRowSaved, true},
    {"ChangeStoredEveryRowWrittenAgain", true, true, kRewritten, true},
    {"ChangeStoredDateCorrected", true, true, kDateCorrected, true},
    {"ChangeNeverStored", true, false, {}, false},
    {"ChangeNeverStoredEveryRowWrittenAgain", true, false, kRewritten, false},
};

TEST_P(SaveInDoubtTest, TheDatabaseTellsWhetherItHoldsTheSave) {
    const InDoubtCase& c = GetParam();
    const auto save = [&](const std::vector<std::string>& rows, bool commit) {
        db::Transaction work(*conn);
        sale::StatementCache statements(work);
        for (const std::string& sql : rows) db::Statement(work, sql).execute();
        const sale::SaveMark mark = sale::writeSaveMark(statements);
        commit ? work.commit() : work.rollback();
        return mark;
    };
    const sale::SaveMark earlier = save(c.change ? kNewSale : std::vector<std::string>{}, true);
    const sale::SaveMark mark = save(c.change ? kChange : kNewSale, c.committed);
    ASSERT_NE(mark.number, earlier.number);
    for (std::string sql : c.meanwhile) {
        if (const size_t at = sql.find("{MARK}"); at != std::string::npos)
            sql.replace(at, 6, std::to_string(mark.number));
        exec(sql);
    }
    EXPECT_EQ(sale::saveStored(*conn, mark), c.stored);
    EXPECT_EQ(sale::saveStored(*conn, earlier), !c.committed) << "the desk's row holds its last mark";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveInDoubtTest, ::testing::ValuesIn(kInDoubt),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- carriage type

TEST_F(SaleRowsTest, TheFirstCouponsAirlineGivesDomesticOrInterline) {
    using namespace mvschema;
    exec("insert into BSO (IDBSO, IDAIR, BSONAME) values (30, 2, 'РЖД')");
    struct Case {
        int blankType;
        db::Value airline;
        int carry;
    };
    const Case cases[] = {
        {1, db::Value(1), ctVVL},      // SU blank, SU coupon
        {1, db::Value(5), ctINT},      // SU blank, S7 coupon
        {btTKP, db::Value(5), ctVVL},  // the clearing house's blank
        {btAP, db::Value(1), ctVVL},   // Ангара
        {30, db::Value(1), ctVVL},     // a railway blank
        {1, db::Value(), ctVVL},       // no airline yet
        {1, db::Value(99), ctVVL},     // an airline the directory lacks
    };
    db::Transaction t(*conn);
    for (const Case& c : cases)
        EXPECT_EQ(sale::carryTypeForAirline(t, db::Value(c.blankType), c.airline).toInt64(), c.carry)
            << c.blankType << " " << c.airline.toString();
}

}  // namespace
