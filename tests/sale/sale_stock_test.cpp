// The blank stock checks and the commission rule on a database of their own:
// the verdicts, the mark, the added blank, and two desks on the test server
// selling the same blank; the commission rule as the view vTariff gives it
// for stored sales.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>

#include "platform/db/database.h"
#include "sale/blank_check.h"
#include "sale/commission_rule.h"
#include "sale/statement_cache.h"
#include "schema/builder.h"
#include "schema/script_runner.h"
#include "tests/schema/schema_test_support.h"
#include "tests/support/books_check.h"

namespace {

using schema_test::Rows;
using sale::BlankVerdict;
using sale::WarehouseRule;

// Shortens the literals below. In a sale written as {id(50), id(100)} the first value is the sale
// and the second the cashier, and a bare {} in place of an id is the empty value.
db::Value id(long long v) { return db::Value(v); }

// ---------------------------------------------------------------- verdicts

struct VerdictCase {
    // Becomes the last part of the test's name through the lambda at the end of the instantiation,
    // so it must be unique and made of letters and digits, as googletest requires.
    const char* name;
    // The cashier who holds the blank, empty while it lies in the warehouse, and the sale that
    // took it, empty while it is unsold.
    db::Value holder, usedBy;
    // Decides the case of an empty holder: under AnyCashier a warehouse blank is Free, under
    // NotTheCashiers the same blank is HeldByAnother.
    WarehouseRule rule;
    BlankVerdict verdict;
};

// googletest finds this by argument-dependent lookup, so a failed case is reported by its name
// instead of a dump of the struct's bytes.
void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

class BlankVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

// The sale 50 of the cashier 100.
TEST_P(BlankVerdictTest, ByHolderAndSale) {
    const VerdictCase& c = GetParam();
    const sale::StockBlank blank{id(1), c.holder, c.usedBy};
    EXPECT_EQ(sale::judgeBlank(blank, {id(50), id(100)}, c.rule), c.verdict);
}

// The order of the checks shows where two reasons meet: a blank held by 101 and sold by sale 7 is
// HeldByAnother, so the holder is judged before the sale. With the right holder the sale decides:
// 7 against 50 gives SoldByAnother, 50 against 50 gives ThisSale.
INSTANTIATE_TEST_SUITE_P(
    Blanks, BlankVerdictTest,
    ::testing::Values(
        VerdictCase{"OwnFree", id(100), {}, WarehouseRule::AnyCashier, BlankVerdict::Free},
        VerdictCase{"WarehouseFree", {}, {}, WarehouseRule::AnyCashier, BlankVerdict::Free},
        VerdictCase{"WarehouseForAK95", {}, {}, WarehouseRule::NotTheCashiers,
                    BlankVerdict::HeldByAnother},
        VerdictCase{"AnotherCashiers", id(101), {}, WarehouseRule::AnyCashier,
                    BlankVerdict::HeldByAnother},
        VerdictCase{"AnotherCashiersAndSold", id(101), id(7), WarehouseRule::AnyCashier,
                    BlankVerdict::HeldByAnother},
        VerdictCase{"SoldByAnotherSale", id(100), id(7), WarehouseRule::AnyCashier,
                    BlankVerdict::SoldByAnother},
        VerdictCase{"ThisSalesAlready", id(100), id(50), WarehouseRule::AnyCashier,
                    BlankVerdict::ThisSale}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the stock

class BlankStockTest : public ::testing::Test {
protected:
    // Puts the same number under two blank types, row 1 of type 1 and row 2 of type 7, both held
    // by cashier 100. A lookup that ignored the type could not tell them apart.
    void SetUp() override {
        conn = schema_test::openCopy(dir, [](db::Connection& office) {
            schema_test::exec(office, "insert into PERSON (IDPERSON, PERSONNAME) "
                                      "values (100, 'Иванов И.И.')");
            schema_test::exec(office, "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) "
                                      "values (1, 1, '0012345678', 100)");
            schema_test::exec(office, "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) "
                                      "values (2, 7, '0012345678', 100)");
            // The rows above were given their ids by hand. Moving the generator past them keeps
            // new ids clear of 1 and 2, and makes the next one 11, which the test of an added
            // blank relies on.
            schema_test::exec(office, "set generator GEN_BSOORDER_ID to 10");
        });
    }

    // Declared before conn because members are destroyed in reverse order: the connection goes
    // first, then the directory that its database was opened in.
    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> conn;
};

TEST_F(BlankStockTest, ANumberIsFoundAsWrittenWithinItsBlankType) {
    db::Transaction t(*conn);
    const auto blank = sale::findBlank(t, id(1), "0012345678");
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->id.toInt64(), 1);
    EXPECT_EQ(sale::findBlank(t, id(7), "0012345678")->id.toInt64(), 2);
    EXPECT_FALSE(sale::findBlank(t, id(1), "12345678"));  // leading zeros count
    // The argument is the blank type, not the row id: row 2 exists, but its type is 7, so type 2
    // finds nothing.
    EXPECT_FALSE(sale::findBlank(t, id(2), "0012345678"));
    // The quotes must stay part of the number looked for. Pasted into the SQL text, this condition
    // would be true for every row and a blank would be found.
    EXPECT_FALSE(sale::findBlank(t, id(1), "1' or '1'='1"));
}

TEST_F(BlankStockTest, AMarkNeverTakesABlankFromAnotherSale) {
    db::Transaction t(*conn);
    EXPECT_TRUE(sale::markBlank(t, id(1), {id(50), id(100)}));
    EXPECT_TRUE(sale::markBlank(t, id(1), {id(50), id(100)}));  // again, the same sale
    EXPECT_FALSE(sale::markBlank(t, id(1), {id(51), id(100)}));
    sale::releaseBlank(t, id(1), id(51));  // not that sale's: stays
    // Checks two things at once: neither the refused mark for sale 51 nor the release in its name
    // changed the stored sale.
    EXPECT_EQ(sale::findBlank(t, id(1), "0012345678")->sale.toInt64(), 50);
    sale::releaseBlank(t, id(1), id(50));
    EXPECT_TRUE(sale::findBlank(t, id(1), "0012345678")->sale.isNull());
}

TEST_F(BlankStockTest, AnAddedBlankIsHeldByTheCashierWithItsCustodyRow) {
    db::Transaction t(*conn);
    // The new row's id comes from the generator that SetUp left at 10, hence 11 below. The blank
    // is entered already marked with sale 50.
    const db::Value stockId = sale::addBlank(t, id(1), "0099", {id(50), id(100)},
                                             db::Value(db::DateTime::date(2010, 1, 12)));
    EXPECT_EQ(stockId.toInt64(), 11);
    // The checks below read through the connection and not through t, so the new rows have to be
    // committed first.
    t.commit();
    EXPECT_EQ(schema_test::query(*conn, "select IDBSO, NUMBER, IDPERSON, IDSELL, BSODATAIN, "
                                        "BSODATAOUT from BSOORDER where IDBSOORDER = 11"),
              (Rows{{"1", "0099", "100", "50", "12.01.2010", "12.01.2010"}}));
    // Has no where clause on purpose: the table must hold exactly one custody row, that of the
    // added blank, still open with an empty DATEOUT.
    EXPECT_EQ(schema_test::query(*conn, "select IDBSOORDER, IDPERSON, DATEIN, DATEOUT from BSOLOG"),
              (Rows{{"11", "100", "12.01.2010", "<null>"}}));
}

TEST_F(BlankStockTest, ASaleNeverStoredGivesItsBlanksBack) {
    // Only sale 60 gets a row in SELL. Sale 50 marks a blank below without ever being stored, and
    // that is the difference the release goes by.
    schema_test::exec(*conn, "insert into SELL (IDSELL, IDPERSON) values (60, 100)");
    db::Transaction t(*conn);
    sale::markBlank(t, id(1), {id(50), id(100)});
    sale::markBlank(t, id(2), {id(60), id(100)});
    // The result is the number of blanks given back: one for sale 50.
    EXPECT_EQ(sale::releaseBlanksOfUnsavedSale(t, id(50)), 1);
    EXPECT_EQ(sale::releaseBlanksOfUnsavedSale(t, id(60)), 0);  // stored: keeps its blank
    EXPECT_TRUE(sale::findBlank(t, id(1), "0012345678")->sale.isNull());
    EXPECT_EQ(sale::findBlank(t, id(7), "0012345678")->sale.toInt64(), 60);
}

// The sale window keeps these statements prepared for its shared
// transaction, which commits after every save and goes on: each answer is
// read anew, in the transaction as it stands then.
TEST_F(BlankStockTest, PreparedChecksAnswerAnewAfterEachCommit) {
    db::Transaction t(*conn);
    sale::StatementCache statements(t);
    EXPECT_TRUE(sale::findBlank(statements, id(1), "0012345678")->sale.isNull());
    EXPECT_TRUE(sale::markBlank(statements, id(1), {id(50), id(100)}));
    // Keeps the transaction going after the commit, so the same prepared statements are used
    // again. The find below must now give 50 and not repeat its earlier empty answer.
    t.commitRetaining();
    EXPECT_EQ(sale::findBlank(statements, id(1), "0012345678")->sale.toInt64(), 50);
    EXPECT_FALSE(sale::markBlank(statements, id(1), {id(51), id(100)}));
    // A full commit this time: the transaction ends, and the next call through the cache has to
    // work in a new one, which sees the sale 70 written in between.
    t.commit();
    // Another desk's sale, committed while the transaction was ended.
    schema_test::exec(*conn, "update BSOORDER set IDSELL = 70 where IDBSOORDER = 2");
    EXPECT_EQ(sale::findBlank(statements, id(7), "0012345678")->sale.toInt64(), 70);
    EXPECT_FALSE(sale::markBlank(statements, id(2), {id(50), id(100)}));
    EXPECT_FALSE(sale::findBlank(statements, id(1), "0099"));
    // Rows 1 and 2 both carry this number; without a type the answer is row 1.
    EXPECT_EQ(sale::findBlank(statements, {}, "0012345678")->id.toInt64(), 1);  // any blank type
}

// ---------------------------------------------------------------- two desks

class TwoDesksServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* host = std::getenv("MORVEL_TEST_SERVER");
        const char* folder = std::getenv("MORVEL_TEST_SERVER_DIR");
        // A skip here leaves params.database empty, and TearDown still runs after it.
        if (!host || !folder) GTEST_SKIP() << "no test server (MORVEL_TEST_SERVER unset)";
        const char* user = std::getenv("MORVEL_TEST_SERVER_USER");
        const char* password = std::getenv("MORVEL_TEST_SERVER_PASSWORD");
        params.user = user ? user : "SYSDBA";
        params.password = password ? password : "";
        // The process id and the test's name give each test a file of its own, so runs side by
        // side on one server do not meet in the same database.
        params.database = std::string(host) + ":" + folder + "/blanks-" + std::to_string(::getpid()) +
                          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                          ".fdb";
        mvschema::BuildOptions options;
        options.adminPassword = "Two-Desks-1";
        mvschema::buildDatabase(params, options);
        db::Connection c(params);
        db::Transaction t(c);
        // The blank has no holder, so under AnyCashier both cashiers, 100 and 101, may take it,
        // and only the sale's mark can decide between the desks.
        db::Statement(t, "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) "
                         "values (1, 1, '5550000077', null)")
            .execute();
        t.commit();
        c.close();
        books = std::make_unique<testing_support::BooksChecked>(params);
    }
    void TearDown() override {
        // Nothing was built when SetUp skipped the test, so there is nothing to drop.
        if (params.database.empty()) return;
        books.reset();
        db::Connection c(params);
        c.dropDatabase();
    }

    // One desk's whole attempt: find the blank, judge it, mark it.
    static bool sell(db::Transaction& t, const sale::SaleRef& sale) {
        // False covers each way of losing the blank: not found, judged other than Free, refused by
        // the mark, or a lock conflict with the other desk. Any other database error is thrown on
        // and fails the test.
        try {
            const auto blank = sale::findBlank(t, id(1), "5550000077");
            if (!blank || sale::judgeBlank(*blank, sale, WarehouseRule::AnyCashier) != BlankVerdict::Free)
                return false;
            // The verdict rests on what was read a moment ago, and another desk may have marked
            // the blank since. The result of the mark is therefore what counts.
            return sale::markBlank(t, blank->id, sale);
        } catch (const db::Error& e) {
            if (e.category() == db::Error::Category::LockConflict) return false;
            throw;
        }
    }

    db::ConnectionParams params;
    std::unique_ptr<testing_support::BooksChecked> books;  // ends before the database is dropped
};

// Both desks started before either marked: the second waits for the first
// and is refused once the first commits (read committed as the desks' work
// transaction is: the engine still refuses an update that waited for a
// commit of the same row).
TEST_F(TwoDesksServerTest, ExactlyOneDeskSellsABlankBothTakeAtOnce) {
    db::Connection desk1(params), desk2(params);
    db::Transaction t1(desk1, db::Isolation::ReadCommitted), t2(desk2, db::Isolation::ReadCommitted);
    t1.start();
    t2.start();
    ASSERT_TRUE(sell(t1, {id(501), id(100)}));
    // Runs on a thread of its own because the update blocks until the first desk ends its
    // transaction; on the test's thread the commit below would never be reached.
    auto second = std::async(std::launch::async, [&] { return sell(t2, {id(502), id(101)}); });
    // A timeout is the expected outcome: after 300 ms the second desk must still be waiting, with
    // no answer either way.
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the second desk waits for the first";
    t1.commit();
    EXPECT_FALSE(second.get());
    // Comes after get(), since until then the other thread is still using t2.
    t2.rollback();
    db::Transaction check(desk1);
    db::Statement read(check, "select IDSELL from BSOORDER where IDBSOORDER = 1");
    read.execute();
    ASSERT_TRUE(read.fetch());
    EXPECT_EQ(read.getInt64(0), 501);
}

// A desk starting after the other's commit sees the blank as sold.
TEST_F(TwoDesksServerTest, ADeskStartingLaterFindsTheBlankSold) {
    db::Connection desk1(params), desk2(params);
    {
        db::Transaction t1(desk1);
        ASSERT_TRUE(sell(t1, {id(501), id(100)}));
        t1.commit();
    }
    db::Transaction t2(desk2);
    const auto blank = sale::findBlank(t2, id(1), "5550000077");
    ASSERT_TRUE(blank);
    EXPECT_EQ(sale::judgeBlank(*blank, {id(502), id(101)}, WarehouseRule::AnyCashier),
              BlankVerdict::SoldByAnother);
    // The mark refuses by itself too, even when a caller goes on in spite of the verdict.
    EXPECT_FALSE(sale::markBlank(t2, blank->id, {id(502), id(101)}));
}

// ---------------------------------------------------------------- the commission rule

class CommissionRuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = schema_test::openCopy(dir, addOffice);
    }

    // The tariff fixture, and sales without a pay kind or a carriage type:
    // the rules that leave them empty fit, nothing fails.
    static void addOffice(db::Connection& office) {
        // The script runs first; the rows added after it use ids from 201 up, so these sales come
        // last when the view is ordered by IDSELL.
        mvschema::runScript(office, schema_test::readTestFile("tariff_fixture.sql"));
        for (const char* sql : {
                 "insert into PERSENT (IDPERSENT, IDBSO, IDPAY, PERSENT) values (201, 18, 1, 10)",
                 "insert into PERSENT (IDPERSENT, IDBSO, IDPAY, PERSENT) values (202, 19, 1, 10)",
                 "insert into PERSENT (IDPERSENT, IDBSO, IDPAY, PERSENT) values (203, 19, null, 5)",
                 "insert into PERSENT (IDPERSENT, IDBSO, IDCARRY, PERSENT) values (204, 20, 2, 6)",
                 "insert into PERSENT (IDPERSENT, IDBSO, IDAIR, PERSENT) values (205, 21, 1, 4)",
                 "insert into PERSENT (IDPERSENT, IDBSO, IDAIR, IDCARRY, PERSENT) values (206, 21, null, 2, 3)",
                 "insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE) "
                 "values (201, 18, 3, null, '15.06.2024')",
                 "insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE) "
                 "values (202, 19, 3, null, '15.06.2024')",
                 "insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, IDCARRYTYPE, SELLDATE) "
                 "values (203, 20, 3, 1, null, '15.06.2024')",
                 "insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, IDCARRYTYPE, IDAIR, SELLDATE) "
                 "values (204, 21, 3, 1, null, 5, '15.06.2024')",
                 "insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, IDCARRYTYPE, IDAIR, SELLDATE) "
                 "values (205, 21, 3, 1, 2, 5, '15.06.2024')",
             })
            schema_test::exec(office, sql);
    }

    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> conn;
};

// Every stored sale of the fixture: the rule the window finds for the sale's
// keys gives the percent the view gives (a fixed sum counts as 0, no rule as
// NULL).
TEST_F(CommissionRuleTest, TheWindowChoosesTheRuleTheViewChooses) {
    const Rows view = schema_test::query(*conn, "select IDSELL, PERSENT from vTariff order by IDSELL");
    // Guards the loop against passing on an empty view, and keeps the counting from the end
    // further down within bounds.
    ASSERT_GE(view.size(), 20u);
    db::Transaction t(*conn);
    for (const auto& row : view) {
        db::Statement s(t, "select IDBSO, IDAIR, IDCARRYTYPE, IDTARIFF, IDPAYTYPE, FLIGHT, SELLDATE "
                           "from SELL where IDSELL = :ID");
        s.setParam("ID", db::Value(row[0]));
        s.execute();
        ASSERT_TRUE(s.fetch());
        // Filled by position, so the order of the select list above must match the order of the
        // fields in CommissionKeys.
        sale::CommissionKeys keys{s.value(0), s.value(1), s.value(2), s.value(3), s.value(4),
                                  s.value(5), s.value(6)};
        s.closeCursor();
        db::Statement route(t, "select first 2 CITYFROM from TRACE where IDSELL = :ID order by IDTRACE");
        route.setParam("ID", db::Value(row[0]));
        route.execute();
        if (route.fetch()) {
            // With a single leg both cities are its CITYFROM; a second leg replaces city2 with its
            // own. For a sale without legs both keep their initial value.
            keys.city1 = keys.city2 = route.value(0);
            if (route.fetch()) {
                keys.city2 = route.value(0);
                route.closeCursor();
            }
        }
        const auto rule = sale::findCommissionRule(t, keys);
        // Brings the rule into the text form of the view's rows: "<null>" for no rule, a plain "0"
        // for zero, otherwise the formatted percent.
        const std::string found =
            !rule ? "<null>" : rule->persent == 0 ? "0" : db::formatNumber(rule->persent);
        EXPECT_EQ(found, row[1]) << "sale " << row[0];
    }
    EXPECT_EQ(view.back(), (std::vector<std::string>{"205", "3"}));
    // Sale 201 has no pay kind and the added rule for its type 18 asks for pay kind 1, so no
    // percent is given. Sale 202 likewise misses rule 202 but fits rule 203, which leaves the pay
    // kind empty, and gets 5.
    EXPECT_EQ(view[view.size() - 5], (std::vector<std::string>{"201", "<null>"}));
    EXPECT_EQ(view[view.size() - 4], (std::vector<std::string>{"202", "5"}));
    // Neither sale 203 nor 204 has a carriage type, yet the results differ: 203, with no IDAIR,
    // gets the 6 of rule 204, whose IDCARRY is 2, while 204, with IDAIR 5, gets nothing from rule
    // 206, which has the same IDCARRY.
    EXPECT_EQ(view[view.size() - 3], (std::vector<std::string>{"203", "6"}));
    EXPECT_EQ(view[view.size() - 2], (std::vector<std::string>{"204", "<null>"}));
}

// Surrounding spaces and leading zeros are dropped, so " 0123 " is 123. A letter voids the whole
// text rather than leaving 12, and 99999999999, beyond the 32-bit range, gives nothing instead of
// a wrapped number.
TEST(CommissionFlight, AFlightIsANumberOrNothing) {
    EXPECT_EQ(sale::flightNumber(" 0123 "), 123);
    EXPECT_EQ(sale::flightNumber("12A"), std::nullopt);
    EXPECT_EQ(sale::flightNumber(""), std::nullopt);
    EXPECT_EQ(sale::flightNumber("99999999999"), std::nullopt);
}

}  // namespace
