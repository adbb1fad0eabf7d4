// Each view on a small office (view_fixture.sql, tariff_fixture.sql): its rows
// mean what the windows and reports that read it expect, read the way they
// read it.

#include <gtest/gtest.h>

#include "platform/db/error.h"
#include "schema/script_runner.h"
#include "tests/schema/schema_test_support.h"

namespace {

using schema_test::exec;
using schema_test::query;
using schema_test::Rows;

struct ViewCase {
    const char* what;
    const char* sql;
    Rows expected;
};

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = schema_test::openCopy(
            dir,
            [](db::Connection& office) {
                mvschema::runScript(office, schema_test::readTestFile("view_fixture.sql"));
            },
            testing_support::kEarlierBlankLinks);
    }

    void expectAll(const std::vector<ViewCase>& cases) {
        for (const auto& c : cases) EXPECT_EQ(query(*conn, c.sql), c.expected) << c.what;
    }

    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> conn;
};

TEST_F(ViewsTest, CouponsWithTheirSaleAndDirectories) {
    expectAll({
        {"one row per coupon; the penalty's МСО as Numb1; the validator of the place and type",
         "select IDSELL, CUPONNUMBER, NUMBER, NUMB1, AIRCOMPANYCODE, PERSONNAME, VALIDATOR, "
         "PLACENAME, PASSENGERNAME, PRICE, ITOGOP, NAMECURRENCY, CURS from VCUPONS "
         "where IDSELL in (1, 2, 4) order by IDSELL, CUPONNUMBER",
         {{"1", "1", "0012345678", "0099000001", "SU", "Иванова", "77701", "Основная касса",
           "IVANOV", "100", "0", "Доллар США", "8,5"},
          {"1", "2", "0012345678", "0099000001", "SU", "Иванова", "77701", "Основная касса",
           "IVANOV", "200", "0", "Доллар США", "8,5"},
          {"1", "3", "0012345678", "0099000001", "SU", "Иванова", "77701", "Основная касса",
           "IVANOV", "300", "0", "Доллар США", "8,5"},
          {"2", "1", "0012345678", "0099000001", "SU", "Иванова", "77701", "Основная касса",
           "IVANOV", "-100", "<null>", "<null>", "<null>"},
          {"4", "1", "4210000001", "<null>", "S7", "Агент", "55501", "Аэропорт", "PETROV",
           "1000", "550", "<null>", "<null>"}}},
        {"the sale's dates and ids",
         "select SELLDATE, DEPARTUREDATE, IDBSO, BSONAME, IDOPERATIONTYPE, IDPAYTYPE, "
         "IDCARRYTYPE, IDBSOFINE from VCUPONS where IDSELL in (1, 2) and CUPONNUMBER = 1 "
         "order by IDSELL",
         {{"15.03.2024 10:30:00", "20.03.2024", "1", "SU", "1", "1", "2", "<null>"},
          {"16.03.2024", "<null>", "1", "SU", "2", "1", "<null>", "0012345678"}}},
        {"the further columns of the newer registers and the 1C export",
         "select IDSELL, CUPONNUMBER, K95NUMBER, PAYCODE, FIRMNAME, PAYTYPENAME, PERSONCODE, "
         "IVUP, AFES from VCUPONS_NEW where IDSELL in (1, 4) order by IDSELL, CUPONNUMBER",
         {{"1", "1", "0500001", "1", "Альфа", "Наличными", "И2", "<null>", "<null>"},
          {"1", "2", "0500001", "1", "Альфа", "Наличными", "И2", "<null>", "<null>"},
          {"1", "3", "0500001", "1", "Альфа", "Наличными", "И2", "<null>", "<null>"},
          {"4", "1", "<null>", "7", "<null>", "Наличные + п/п", "А3", "3", "<null>"}}},
    });
}

// The letters' view reads its directories by sub-select: row for row and
// column for column what the joined view gives, penalty МСО and validator too.
TEST_F(ViewsTest, LazyCouponViewGivesTheJoinedViewsRows) {
    Rows joined = query(*conn, "select * from VCUPONS_NEW order by IDSELL, CUPONNUMBER");
    ASSERT_GE(joined.size(), 5u);
    EXPECT_EQ(query(*conn, "select * from VCUPONS_LAZY order by IDSELL, CUPONNUMBER"), joined);
}

TEST_F(ViewsTest, PenaltiesKeyedByTheBlankTheyReferTo) {
    expectAll({
        {"the penalty: its fare and tax, both parts",
         "select * from VFINE",
         {{"0012345678", "16.03.2024 12:00:00", "60", "2,5", "5", "6", "7", "3"}}},
        {"left join: every coupon of the blank gets the penalty, others null",
         "select c.IDSELL, c.CUPONNUMBER, v.FINE from VCUPONS c "
         "left join VFINE v on number = bsofine where c.IDOPERATIONTYPE in (1, 2) "
         "order by c.IDSELL, c.CUPONNUMBER",
         {{"1", "1", "60"}, {"1", "2", "60"}, {"1", "3", "60"}, {"2", "1", "60"},
          {"4", "1", "<null>"}, {"5", "1", "<null>"}, {"6", "1", "<null>"}}},
        {"inner join: a blank without penalty gives no row",
         "select count(*) from VCUPONS inner join VFINE on number = bsofine where IDSELL = 5",
         {{"0"}}},
    });
}

// Of several penalties on one blank the coupon views name the one of the
// lowest key, whatever order they were entered in.
TEST_F(ViewsTest, CouponsNameTheFirstOfSeveralPenalties) {
    exec(*conn,
         "insert into SELL (IDSELL, IDOPERATIONTYPE, SELLDATE, BSONUMBER, IDBSOFINE) "
         "values (31, 4, '17.03.2024', '0099000031', '4210000001')");
    exec(*conn,
         "insert into SELL (IDSELL, IDOPERATIONTYPE, SELLDATE, BSONUMBER, IDBSOFINE) "
         "values (30, 4, '18.03.2024', '0099000030', '4210000001')");
    expectAll({
        {"the older view", "select distinct NUMB1 from VCUPONS where IDSELL = 4", {{"0099000030"}}},
        {"the newer view", "select distinct NUMB1 from VCUPONS_NEW where IDSELL = 4", {{"0099000030"}}},
    });
}

// A register reads "select *" over the coupon view joined with the penalty
// view; the names the join repeats come back with a suffix.
TEST_F(ViewsTest, RepeatedNamesOfThePenaltyJoinGetSuffixes) {
    db::Transaction transaction(*conn);
    transaction.start();
    db::Statement statement(transaction,
                            "Select * From vCupons c left join VFine on c.number = bsofine "
                            "Where c.IDOPERATIONTYPE = 2");
    statement.execute();
    ASSERT_TRUE(statement.fetch());
    for (const char* name : {"FINE1", "COMMISION1", "PERSENT1", "SELLDATE1", "TAXRUFINE",
                             "PAYTYPEFINE", "BACKPAYFINE", "BSOFINE"}) {
        EXPECT_GE(statement.columnIndex(name), 0) << name;
    }
    EXPECT_EQ(statement.getDouble(statement.columnIndex("FINE1")), 60);
    EXPECT_EQ(statement.getDouble(statement.columnIndex("PRICE")), -100);
    statement.closeCursor();
    transaction.commit();
}

TEST_F(ViewsTest, RoutePointsInRouteOrder) {
    // Inserted as PAR, MOW, AER; the route is MOW-AER-PAR by key.
    expectAll({{"no order clause, as the readers send it", "Select * From vTrace Where IDSell = 1",
                {{"1", "MOW"}, {"1", "AER"}, {"1", "PAR"}}}});
}

TEST_F(ViewsTest, CustodyRowsAndWarehouseStock) {
    expectAll({
        {"open custody rows, in custody-key order, with holder and sale date",
         "select * from vBSOLog1 Where DATEOUT is Null",
         {{"2", "5", "SU", "<null>", "0012345680", "06.03.2024", "<null>", "15.03.2024 9:00:00",
           "Петрова"},
          {"3", "1", "SU", "<null>", "0012345678", "05.03.2024", "<null>", "<null>", "Иванова"},
          {"4", "2", "SU", "<null>", "0012345679", "05.03.2024", "<null>", "<null>", "Петрова"}}},
        {"in the warehouse at the start of 02.03.2024: every blank of the type",
         "Select distinct SERIA, Number From VBSOSklad Where BSOName = 'SU' "
         "and DateIn < '02.03.2024' and (DateOut >= '02.03.2024' or DateOut is null) "
         "Order by NUMBER",
         {{"<null>", "0012345678"}, {"<null>", "0012345679"}, {"<null>", "0012345680"},
          {"<null>", "0012345690"}}},
        {"still in the warehouse after the issue of 05.03.2024",
         "Select distinct SERIA, Number From VBSOSklad Where BSOName = 'SU' "
         "and ((DateOut is Null)or(DateOut > '06.03.2024')) and (DateIn is not Null) "
         "and (DateIn <= '06.03.2024') Order by NUMBER",
         {{"<null>", "0012345690"}}},
    });
}

TEST_F(ViewsTest, CustodyViewTakesWritesByItsKey) {
    exec(*conn, "update vBSOLog1 set DATEOUT = '10.03.2024', PERSONNAME = 'Петрова' "
                "where IDBSOLOG = 3");
    EXPECT_EQ(query(*conn, "select IDPERSON, DATEOUT from BSOLOG where IDBSOLOG = 3"),
              (Rows{{"1", "10.03.2024"}}));
    // A dataset sends every column back, the joined ones unchanged or stale.
    exec(*conn, "update vBSOLog1 set NUMBER = '1', SELLDATE = '01.01.2024', DATEIN = '04.03.2024' "
                "where IDBSOLOG = 3");
    EXPECT_EQ(query(*conn, "select NUMBER, DATEIN from vBSOLog1 where IDBSOLOG = 3"),
              (Rows{{"0012345678", "04.03.2024"}}));
    exec(*conn, "insert into vBSOLog1 (IDBSOORDER, PERSONNAME, DATEIN) values (4, 'Иванова', "
                "'11.03.2024')");
    EXPECT_EQ(query(*conn, "select IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN from BSOLOG "
                           "where IDBSOORDER = 4"),
              (Rows{{"5", "4", "2", "11.03.2024"}}));
    exec(*conn, "delete from vBSOLog1 where IDBSOLOG = 5");
    EXPECT_EQ(query(*conn, "select count(*) from BSOLOG where IDBSOLOG = 5"), (Rows{{"0"}}));
    // A holder name that names nobody is refused, not stored as an empty holder.
    EXPECT_THROW(exec(*conn, "update vBSOLog1 set PERSONNAME = 'Никто' where IDBSOLOG = 3"),
                 db::Error);
    EXPECT_EQ(query(*conn, "select IDPERSON from BSOLOG where IDBSOLOG = 3"), (Rows{{"1"}}));
}

TEST_F(ViewsTest, SumsPerFirmAndPerCashierDay) {
    expectAll({
        {"firms' sales per day, pay kind, operation and blank type",
         "select FIRMNAME, SELLDATE, IDPAYTYPE, IDOPERATIONTYPE, IDBSO, COUNTS, ITOGO, COMMISION, "
         "FUEL from vSellFirm order by SELLDATE",
         {{"Альфа", "15.03.2024", "1", "1", "1", "1", "708", "42", "12"},
          {"Альфа", "16.03.2024", "1", "2", "1", "1", "<null>", "<null>", "<null>"}}},
        {"a cashier's day by the day's date whatever the time; both parts of a "
         "cash-plus-order sale",
         "Select * From vSellsDay Where SELLDATE = '15.03.2024' and PersonName = 'Агент'",
         {{"15.03.2024", "Агент", "S7", "Продажа", "Наличные + п/п", "1", "1500", "150", "30",
           "6", "30", "75", "1680"}}},
    });
}

TEST_F(ViewsTest, CashDeskStatisticsInColumnOrderWithinADay) {
    expectAll({
        {"own cashiers: newest day first, cashiers by name within a day",
         "select SELLDATE, PERSONNAME, PRICE, PRICEP, FINE, FUEL, FUELP from vStat",
         {{"16.03.2024", "Иванова", "-50", "10", "<null>", "<null>", "<null>"},
          {"16.03.2024", "Петрова", "400", "<null>", "<null>", "<null>", "<null>"},
          {"15.03.2024", "Иванова", "600", "<null>", "0", "12", "<null>"},
          {"15.03.2024", "Петрова", "1000", "<null>", "<null>", "<null>", "<null>"}}},
        {"sub-agents only, the order parts kept apart",
         "select SELLDATE, PERSONNAME, PRICE, PRICEP, IVU, IVUP, FUEL, FUELP from vStatSub",
         {{"15.03.2024", "Агент", "1000", "500", "5", "3", "20", "10"}}},
        {"per point of sale: place, then cashier within a day",
         "select SELLDATE, PLACENAME, PERSONNAME, PRICE from vStatPlace "
         "where SELLDATE = '15.03.2024'",
         {{"15.03.2024", "Аэропорт", "Агент", "1000"},
          {"15.03.2024", "Аэропорт", "Петрова", "1000"},
          {"15.03.2024", "Основная касса", "Иванова", "600"}}},
        {"per day, place and operation",
         "select IDOPERATIONTYPE, PRICE, PRICEP, TAXRU, VSEGOSPASS from VSTATPLACE_OPER "
         "where PLACENAME = 'Основная касса' and SELLDATE = '16.03.2024' order by 1",
         {{"1", "400", "<null>", "<null>", "400"},
          {"2", "-100", "<null>", "-10", "-110"},
          {"4", "50", "10", "5", "<null>"}}},
    });
}

TEST_F(ViewsTest, RepairListsNameTheBlankAndItsSale) {
    expectAll({
        {"a blank without its link: the first sale of its type and number",
         "Select * from vTmp", {{"1", "0012345678", "0012345678", "1", "<null>"}}},
        {"a blank linked to a lost sale", "Select * from vTmp1",
         {{"2", "0012345679", "0012345679", "7", "999"}}},
        {"a К-95 form recorded on a sale", "Select * from vTmpK95",
         {{"3", "0012345678", "0500001", "1", "<null>"}}},
    });
}

TEST_F(ViewsTest, AccountingViewOfACashierDay) {
    expectAll({{"the day and cashier as the day list gives them; route cities in order",
                "select * from vBuhView Where SellDate = '15.03.2024 10:30:00' "
                "and personname = 'Иванова' Order by SellDate",
                {{"1", "15.03.2024 10:30:00", "Иванова", "Наличными", "SU", "0012345678",
                  "20.03.2024", "600", "60", "30", "6", "12", "7", "42", "708", "Москва", "Сочи",
                  "Париж", "<null>", "<null>"}}}});
}

class TariffViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = schema_test::openCopy(dir, [](db::Connection& office) {
            mvschema::runScript(office, schema_test::readTestFile("tariff_fixture.sql"));
        });
    }

    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> conn;
};

// The percent the commission rules give, chosen as the sale window chooses it.
TEST_F(TariffViewTest, RulePercentPerSale) {
    const Rows expected = {
        {"101", "7"},       // the rule without a tariff type before the one naming it
        {"102", "6"},       // the latest rule in force
        {"103", "4"},       // the later rule not yet in force
        {"104", "6"},       // in force from that day, whatever the time
        {"105", "3"},       // no rule names the airline: the one without an airline
        {"106", "2"},       // a withdrawn rule is never chosen
        {"107", "<null>"},  // no tariff type, no rule
        {"108", "0"},       // a fixed-sum rule
        {"109", "<null>"},  // the rule's flight differs
        {"110", "8"},       // the rule's flight
        {"111", "<null>"},  // a flight that is not a number
        {"112", "4"},       // from Москва: the rule that leaves the second city empty first
        {"113", "<null>"},  // from elsewhere
        {"114", "4"},       // one point: it is also the second city
        {"115", "3"},       // the sale's carriage type must be named in the first pass
        {"116", "1,5"},     // the rule for another pay kind does not fit
    };
    EXPECT_EQ(query(*conn, "select IDSELL, PERSENT from vTariff order by IDSELL"), expected);
}

// The commission check's own statement runs as written and lists the sales
// whose percent differs from the rules'.
TEST_F(TariffViewTest, CommissionCheckStatement) {
    const Rows rows = query(
        *conn,
        "Select idsell, aircompany.aircompanycode, vTariff.persent, vTariff.sellpersent, "
        "selldate, tarifftype.tariffname, bsoname, bsonumber, paytypename, carrytypename, "
        "personname from vTariff\n"
        "left join tarifftype on (vTariff.idtariff = tarifftype.idtarifftype)\n"
        "left join aircompany on (vtariff.idair = aircompany.idaircompany)\n"
        "left join bso on (vtariff.idbso = bso.idbso)\n"
        "left join paytype on (vtariff.idpaytype = paytype.idpaytype)\n"
        "left join carrytype on (vtariff.idcarrytype = carrytype.idcarrytype)\n"
        "left join person on (vtariff.person = person.idperson)\n"
        "where vTariff.persent <> vTariff.sellpersent\n"
        "order by idsell");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "103");
    EXPECT_EQ(rows[0][2], "4");
    EXPECT_EQ(rows[0][3], "5");
    EXPECT_EQ(rows[0][5], "Прочие классы");
    EXPECT_EQ(rows[0][6], "E5");
    EXPECT_EQ(rows[0][8], "Наличными");
    EXPECT_EQ(rows[1][0], "106");
}

}  // namespace
