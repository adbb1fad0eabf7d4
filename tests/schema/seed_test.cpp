// The fixed rows of a new database, the ids the code names, and the rules
// the tables themselves keep.

#include <gtest/gtest.h>

#include <set>

#include "platform/db/error.h"
#include "schema/fixed_ids.h"
#include "tests/schema/schema_test_support.h"

namespace {

using namespace mvschema;
using schema_test::exec;
using schema_test::query;
using schema_test::Rows;

class SeedTest : public ::testing::Test {
protected:
    void SetUp() override { conn = schema_test::openCopy(dir); }

    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> conn;
};

struct SeedCase {
    std::string sql;
    Rows expected;
};

TEST_F(SeedTest, FixedDirectoryRows) {
    const SeedCase cases[] = {
        {"select IDOPERATIONTYPE, OPERATIONNAME from OPERATIONTYPE order by 1",
         {{"1", "Продажа"}, {"2", "Возврат"}, {"3", "Аннулирование"}, {"4", "Штраф"},
          {"5", "Бесплатно"}, {"6", "Обмен"}, {"7", "Продажа прочая"}}},
        // Every pay kind under the key equal to its code; the names the sale window compares.
        {"select IDPAYTYPE, PAYCODE, PAYTYPENAME from PAYTYPE order by 1",
         {{"1", "1", "Наличными"}, {"2", "2", "Перечисление (п/п)"}, {"3", "3", "ВПД"},
          {"4", "4", "Взаимозачет"}, {"5", "5", "Наличные по доверенн"}, {"6", "6", "КР"},
          {"7", "7", "Наличные + п/п"}, {"18", "18", "Отдельно для аэропорта"}}},
        // The reservation system's words a ticket is read with: certain for
        // cash and the rouble alone.
        {"select IDPAYTYPE, ENGNAME from PAYTYPE where ENGNAME is not null", {{"1", "CASH"}}},
        {"select IDCURRENCY, NAMECURRENCY, CODECURRENCY from CURRENCY",
         {{"643", "Российский рубль", "RUB"}}},
        {"select IDCARRYTYPE, CARRYTYPENAME from CARRYTYPE order by 1",
         {{"1", "МВЛ"}, {"2", "ВВЛ"}, {"3", "ИНТ"}}},
        {"select IDTARIFFTYPE from TARIFFTYPE order by 1", {{"1"}, {"2"}, {"3"}}},
        {"select IDDOCUMENTTYPE from DOCUMENTTYPE", {{"1"}}},
        {"select IDPERSON, PERSONNAME, coalesce(SUBMORVEL, -1) from PERSON order by 1",
         {{"0", "Без кассира", "-1"}, {"1", "Amadeus", "-1"}, {"10", "Склад", "-1"}}},
        {"select PLACE_ID from PLACE", {{std::to_string(kFixedPlaceId)}}},
        {"select IDROLE, ROLENAME from USERROLE order by 1",
         {{"1", "Администратор"}, {"2", "Бухгалтер"}, {"3", "Кассир"}}},
        // Blank types 1..22 without gaps, each owned by an airline that exists.
        {"select count(*), min(IDBSO), max(IDBSO) from BSO", {{"22", "1", "22"}}},
        {"select count(*) from BSO b left join AIRCOMPANY a on a.IDAIRCOMPANY = b.IDAIR "
         "where a.IDAIRCOMPANY is null",
         {{"0"}}},
        {"select IDBSO, BSONAME from BSO where IDBSO in (2, 7) order by 1",
         {{"2", "ТКП"}, {"7", "К-95"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(query(*conn, c.sql), c.expected) << c.sql;
}

TEST_F(SeedTest, EnumsNameTheSeededRows) {
    const SeedCase cases[] = {
        {"select count(*) from OPERATIONTYPE where IDOPERATIONTYPE in (" +
             std::to_string(otSale) + "," + std::to_string(otSaleOther) + ")",
         {{"2"}}},
        {"select PAYTYPENAME from PAYTYPE where IDPAYTYPE = " + std::to_string(ptCashTransfer),
         {{"Наличные + п/п"}}},
        {"select CARRYTYPENAME from CARRYTYPE where IDCARRYTYPE = " + std::to_string(ctVVL),
         {{"ВВЛ"}}},
        {"select BSONAME from BSO where IDBSO = " + std::to_string(btK95), {{"К-95"}}},
        {"select ROLENAME from USERROLE where IDROLE = " + std::to_string(urCashier), {{"Кассир"}}},
        {"select PERSONNAME from PERSON where IDPERSON = " + std::to_string(fpStock), {{"Склад"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(query(*conn, c.sql), c.expected) << c.sql;
    EXPECT_EQ(salePayKind(7, 7).payCode, 7);
    EXPECT_EQ(salePayKind(3, 3).idPayType, 3);
}

// The rights address menu items by position: one row per item, hidden and
// disabled ones included, each under its parent.
TEST_F(SeedTest, MenuRowsMatchTheMainMenuPositions) {
    EXPECT_EQ(query(*conn, "select count(*), count(distinct IDMENU) from MENU"),
              (Rows{{"135", "135"}}));
    EXPECT_EQ(query(*conn,
                    "select count(*) from (select distinct ITEM1, coalesce(ITEM2, -1) as I2, "
                    "coalesce(ITEM3, -1) as I3 from MENU)"),
              (Rows{{"135"}}));
    // A child's positions extend its parent's by one level.
    EXPECT_EQ(query(*conn,
                    "select count(*) from MENU c join MENU p on p.IDMENU = c.PARENTMENU "
                    "where not ((c.ITEM3 is null and p.ITEM2 is null and c.ITEM1 = p.ITEM1) "
                    "        or (c.ITEM3 is not null and p.ITEM3 is null and c.ITEM1 = p.ITEM1 "
                    "            and c.ITEM2 = p.ITEM2))"),
              (Rows{{"0"}}));
    EXPECT_EQ(query(*conn, "select count(*) from MENU where PARENTMENU is null"),
              (Rows{{"9"}}));
    const SeedCase items[] = {
        {"select MENUNAME from MENU where ITEM1 = 0 and ITEM2 is null", {{"Продажа"}}},
        {"select MENUNAME from MENU where ITEM1 = 1 and ITEM2 = 19", {{"Настройка отчетов"}}},
        {"select MENUNAME from MENU where ITEM1 = 2 and ITEM2 = 1", {{"Передача"}}},
        {"select MENUNAME from MENU where ITEM1 = 3 and ITEM2 is null", {{"Касcир"}}},
        {"select MENUNAME from MENU where ITEM1 = 4 and ITEM2 = 6 and ITEM3 = 13",
         {{"АК Аэрофлот"}}},
        {"select MENUNAME from MENU where ITEM1 = 4 and ITEM2 = 7 and ITEM3 = 21", {{"К-95"}}},
        {"select MENUNAME from MENU where ITEM1 = 4 and ITEM2 = 17 and ITEM3 is null",
         {{"Зарвик"}}},
        {"select MENUNAME from MENU where ITEM1 = 4 and ITEM2 = 22", {{"Сводный по фирмам"}}},
        {"select MENUNAME from MENU where ITEM1 = 7 and ITEM2 = 10", {{"Экспорт справочников"}}},
        {"select MENUNAME from MENU where ITEM1 = 8", {{"Просмотр"}}},
    };
    for (const auto& c : items) EXPECT_EQ(query(*conn, c.sql), c.expected) << c.sql;
}

// Rows added later never take a fixed key; PLACE and INKASSA share one generator.
TEST_F(SeedTest, GeneratorsStandAboveTheFixedKeys) {
    EXPECT_EQ(conn->nextGeneratorValue("GEN_PERSON_ID"), 11);
    EXPECT_EQ(conn->nextGeneratorValue("GEN_PAYTYPE_ID"), 19);
    EXPECT_EQ(conn->nextGeneratorValue("GEN_CURRENCY_ID"), 644);
    // Nor the report settings' default blank types (23, 44).
    EXPECT_EQ(conn->nextGeneratorValue("GEN_BSO_ID"), 101);
    EXPECT_EQ(conn->nextGeneratorValue("GEN_CARRYTYPE_ID"), 6) << "5 is reserved";
    EXPECT_EQ(conn->nextGeneratorValue("GEN_INKASSA_ID"), kFixedPlaceId + 1);
    EXPECT_EQ(conn->nextGeneratorValue("GEN_INKASSA_ID"), kFixedPlaceId + 2);
    EXPECT_EQ(conn->nextGeneratorValue("GEN_SELL_ID"), 1);
}

// A pay kind's key only names its row: an office's old directory may keep a
// kind under another key than its code.
TEST_F(SeedTest, APayKindMayStandUnderAKeyOtherThanItsCode) {
    exec(*conn, "insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values (20, 'Чек', 2)");
    EXPECT_EQ(query(*conn, "select PAYCODE from PAYTYPE where IDPAYTYPE = 20"), (Rows{{"2"}}));
}

TEST_F(SeedTest, BlankNumbersKeepTheirLeadingZeros) {
    exec(*conn, "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (1, 1, '01', '0001234')");
    exec(*conn, "insert into SELL (IDSELL, BSONUMBER, IDBSOFINE) values (1, '0001234', '000777')");
    EXPECT_EQ(query(*conn, "select SERIA, NUMBER from BSOORDER"), (Rows{{"01", "0001234"}}));
    EXPECT_EQ(query(*conn, "select BSONUMBER, IDBSOFINE from SELL"), (Rows{{"0001234", "000777"}}));
}

// The commission on the cash part of a sale and on the payment-order part of
// a coupon come from the database and cannot be written.
TEST_F(SeedTest, ComputedCommissionsAreReadOnly) {
    exec(*conn, "insert into SELL (IDSELL, COMMISION, COMMISIONP) values (1, 75, 25)");
    exec(*conn, "insert into SELL (IDSELL) values (2)");
    exec(*conn, "insert into CUPON (CUPONID, SELLID, PRICE, PRICEP, PERSENT) values (1, 1, 1000, 500, 5)");
    EXPECT_EQ(query(*conn, "select IDSELL, COMMISION_NAL from SELL order by 1"),
              (Rows{{"1", "50"}, {"2", "0"}}));
    EXPECT_EQ(query(*conn, "select COMMISIONP from CUPON"), (Rows{{"25"}}));
    EXPECT_THROW(exec(*conn, "update SELL set COMMISION_NAL = 1"), db::Error);
    EXPECT_THROW(exec(*conn, "update CUPON set COMMISIONP = 1"), db::Error);
}

}  // namespace
