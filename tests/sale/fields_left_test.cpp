// A stored sale passed through: put into edit, every field of both pages
// entered and left with nothing typed, then OK. Whatever shape the sale's
// rows came in (a peer's sale whose coupons or blank this office lacks, a
// refund whole, partial or with amounts of its own, a penalty, a void, an
// exchange, a К-95 companion, a passenger with or without firm and document),
// nothing is written and nothing is asked: not the sale's rows, not its
// passenger, not the blank stock. The fields are found from the window, so a
// field added later is walked too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "platform/db/database.h"
#include "tests/support/db_rows.h"
#include "tests/sale/sale_fixture.h"

namespace sale_test {
namespace {

using Nav = ui::DbNavigator::Button;
using Columns = std::map<std::string, std::string>;

// An insert of `columns` into `table`; values are SQL literals.
std::string insert(const std::string& table, const Columns& columns) {
    std::string names, values;
    for (const auto& [name, value] : columns) {
        names += (names.empty() ? "" : ", ") + name;
        values += (values.empty() ? "" : ", ") + value;
    }
    return "insert into " + table + " (" + names + ") values (" + values + ")";
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// An amount as an SQL literal.
std::string money(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

// A sale of cashier 100 on 07.01.2010, its own columns over the usual ones.
std::string sale(int id, int operation, const std::string& number, Columns own = {}) {
    Columns columns = {{"IDSELL", std::to_string(id)},
                       {"IDPERSON", "100"},
                       {"IDBSO", "1"},
                       {"IDOPERATIONTYPE", std::to_string(operation)},
                       {"IDPAYTYPE", "1"},
                       {"PAYCODE", "1"},
                       {"IDCARRYTYPE", "2"},
                       {"IDPLACE", "2"},
                       {"SELLDATE", "'07.01.2010'"},
                       {"BSONUMBER", quoted(number)}};
    for (auto& [name, value] : own) columns[name] = value;
    return insert("SELL", columns);
}

// A coupon of fare `price` with tax 100 and 5 % commission (of 4146.33 the
// peer wrote 207.31, where this program rounds to 207.32), flying from the
// day before the sale (its departure would be warned of when typed).
std::string coupon(int id, int saleId, int number, double sign, Columns own = {}) {
    Columns columns = {{"CUPONID", std::to_string(id)},
                       {"SELLID", std::to_string(saleId)},
                       {"AIRID", "1"},
                       {"CUPONNUMBER", std::to_string(number)},
                       {"PERSENT", "5"},
                       {"PRICE", money(sign * 4146.33)},
                       {"TAXRU", money(sign * 100)},
                       {"COMMISION", money(sign * 207.31)},
                       {"ITOGO", money(sign * 4246.33)},
                       {"VSEGO", money(sign * 4039.02)},
                       {"VSEGOSPASS", money(sign * 4246.33)},
                       {"TARIF_CODE", "'YOW'"},
                       {"FLIGHT", "'1234'"},
                       {"DATEDEPART", "'06.01.2010'"}};
    for (auto& [name, value] : own) columns[name] = value;
    return insert("CUPON", columns);
}

// The totals of `coupons` coupons as above.
Columns totals(int coupons, double sign) {
    const double n = sign * coupons;
    return {{"PRICE", money(n * 4146.33)}, {"TAXRU", money(n * 100)},     {"COMMISION", money(n * 207.31)},
            {"ITOGO", money(n * 4246.33)}, {"VSEGO", money(n * 4039.02)}, {"VSEGOSPASS", money(n * 4246.33)},
            {"PERSENT", "5"}};
}

Columns with(Columns a, const Columns& b) {
    for (const auto& [name, value] : b) a[name] = value;
    return a;
}

// A blank of the stock held by cashier 100, issued to him, marked by `saleId` (0: free).
std::vector<std::string> blank(int id, int type, const std::string& number, int saleId) {
    return {insert("BSOORDER", {{"IDBSOORDER", std::to_string(id)},
                                {"IDBSO", std::to_string(type)},
                                {"NUMBER", quoted(number)},
                                {"BSODATAIN", "'01.01.2010'"},
                                {"BSODATAOUT", "'07.01.2010'"},
                                {"IDPERSON", "100"},
                                {"IDSELL", saleId ? std::to_string(saleId) : "null"}}),
            insert("BSOLOG", {{"IDBSOLOG", std::to_string(id)},
                              {"IDBSOORDER", std::to_string(id)},
                              {"IDPERSON", "100"},
                              {"DATEIN", "'01.01.2010'"}})};
}

std::string passenger(int id, const std::string& firm, const std::string& document) {
    Columns columns = {{"IDPASSENGER", std::to_string(id)},
                       {"PASSENGERNAME", quoted("ПАССАЖИР " + std::to_string(id))}};
    if (!firm.empty()) columns.insert({{"IDFIRM", firm}, {"FIRM", "'Альфа'"}});
    if (!document.empty())
        columns.insert({{"IDDOCUMENTTYPE", "1"}, {"DOCUMENTSERIA", "'4500'"},
                        {"DOCUMENTNUMBER", quoted(document)}});
    return insert("PASSENGER", columns);
}

struct Shape {
    const char* name;
    int saleId;  // the sale passed through
    std::vector<std::string> rows;
};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The shapes, sale 5nn on blank 00005nn (type 1 of this office's stock where
// it holds it), coupons nn1, nn2, ..., the sale's passenger its own key.
const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {"a sale of this desk, complete, its fare code's class not on the sale",
         501,
         joined({blank(501, 1, "0000501", 501),
                 {passenger(501, "5", "123456"),
                  sale(501, 1, "0000501", with(totals(2, 1), {{"PASSENGER", "501"}, {"CPUI", "'RVVV'"}})),
                  coupon(5011, 501, 1, 1), coupon(5012, 501, 2, 1),
                  "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (501, 1, 501)",
                  "insert into TAXES (IDTAXES, TAXCODE, TAXSUMMA, IDSELL) values (501, 'YQ', 150, 501)"}})},
        {"a peer's sale, no coupon come yet, its blank not in this office's stock", 502,
         {passenger(502, "5", ""), sale(502, 1, "0000502", with(totals(2, 1), {{"PASSENGER", "502"}}))}},
        {"a peer's sale, coupon 1 of 2 come, its passenger with neither firm nor document", 503,
         {passenger(503, "", ""), sale(503, 1, "0000503", with(totals(2, 1), {{"PASSENGER", "503"}})),
          coupon(5031, 503, 1, 1)}},
        {"a peer's sale, complete, its blank not in this office's stock", 504,
         {passenger(504, "5", "654321"), sale(504, 1, "0000504", with(totals(1, 1), {{"PASSENGER", "504"}})),
          coupon(5041, 504, 1, 1, {{"TARIF_CODE", "'MRT'"}})}},
        {"a refund of the whole ticket", 511,
         joined({blank(510, 1, "0000510", 510),
                 {sale(510, 1, "0000510", totals(2, 1)), coupon(5101, 510, 1, 1), coupon(5102, 510, 2, 1),
                  "insert into TAXES (IDTAXES, TAXCODE, TAXSUMMA, IDSELL) values (510, 'YQ', 150, 510)",
                  sale(511, 2, "0000510", totals(2, -1)), coupon(5111, 511, 1, -1),
                  coupon(5112, 511, 2, -1),
                  "insert into TAXES (IDTAXES, TAXCODE, TAXSUMMA, IDSELL) values (511, 'YQ', -150, 511)"}})},
        {"a refund of one coupon of two", 513,
         joined({blank(512, 1, "0000512", 512),
                 {sale(512, 1, "0000512", totals(2, 1)), coupon(5121, 512, 1, 1), coupon(5122, 512, 2, 1),
                  sale(513, 2, "0000512", totals(1, -1)), coupon(5131, 513, 2, -1)}})},
        {"a refund with amounts of its own and no coupon yet", 515,
         joined({blank(514, 1, "0000514", 514),
                 {sale(514, 1, "0000514", totals(2, 1)), coupon(5141, 514, 1, 1), coupon(5142, 514, 2, 1),
                  sale(515, 2, "0000514", {{"PRICE", "-1000"}, {"ITOGO", "-1000"}, {"VSEGOSPASS", "-1000"}})}})},
        {"a penalty on the ticket of a sale", 521,
         joined({blank(520, 1, "0000520", 520), blank(521, 1, "0000521", 521),
                 {sale(520, 1, "0000520", totals(1, 1)), coupon(5201, 520, 1, 1),
                  sale(521, 4, "0000521", {{"IDBSOFINE", "'0000520'"}, {"FINE", "300"}, {"ITOGO", "300"},
                                           {"VSEGOSPASS", "300"}}),
                  coupon(5211, 521, 1, 1, {{"PRICE", "0"}, {"TAXRU", "0"}, {"COMMISION", "0"}, {"FINE", "300"},
                                            {"ITOGO", "300"}, {"VSEGO", "300"}, {"VSEGOSPASS", "300"}})}})},
        {"a void", 530,
         joined({blank(530, 1, "0000530", 530),
                 {sale(530, 3, "0000530", {{"CPUI", "'V'"}}),
                  coupon(5301, 530, 1, 1, {{"PRICE", "0"}, {"TAXRU", "0"}, {"COMMISION", "0"}, {"ITOGO", "0"},
                                            {"VSEGO", "0"}, {"VSEGOSPASS", "0"}, {"PERSENT", "0"}})}})},
        {"an exchange of an earlier ticket", 541,
         joined({blank(540, 1, "0000540", 540), blank(541, 1, "0000541", 541),
                 {sale(540, 1, "0000540", totals(1, 1)), coupon(5401, 540, 1, 1),
                  sale(541, 6, "0000541", with(totals(1, 1), {{"IDBSOFINE", "'0000540'"}})),
                  coupon(5411, 541, 1, 1)}})},
        {"a sale with its К-95 companion and a continuation blank", 550,
         joined({blank(550, 1, "0000550", 550), blank(551, 7, "0000551", 550),
                 blank(552, 1, "0000552", 550),
                 {sale(550, 1, "0000550", with(totals(1, 1), {{"K95NUMBER", "'0000551'"},
                                                             {"IDBSOFINE", "'0000552'"}})),
                  coupon(5501, 550, 1, 1, {{"K95NUMBER", "'0000551'"}})}})},
    };
    return all;
}

// What differs between two readings of rows: "- " a row only before, "+ " one only after.
std::vector<std::string> changed(const Rows& before, const Rows& after) {
    const auto text = [](const std::vector<std::string>& row) {
        std::string line;
        for (const std::string& cell : row) line += (line.empty() ? "" : " | ") + cell;
        return line;
    };
    std::vector<std::string> lines;
    for (const auto& row : before)
        if (std::find(after.begin(), after.end(), row) == after.end()) lines.push_back("- " + text(row));
    for (const auto& row : after)
        if (std::find(before.begin(), before.end(), row) == before.end()) lines.push_back("+ " + text(row));
    return lines;
}

// The ways of putting a stored sale into edit before the pass.
enum class Way { SaleEdit, CouponEdit, CouponInsert };
struct WayCase {
    Way way;
    const char* name;
};
const WayCase kWays[] = {
    {Way::SaleEdit, "the sale navigator's Edit"},
    {Way::CouponEdit, "the coupon navigator's Edit"},
    {Way::CouponInsert, "the coupon navigator's \"+\""},
};

class FieldsLeftTest : public SaleTest {
protected:
    void SetUp() override {
        prepareDatabase();
        for (const Shape& shape : shapes())
            for (const std::string& sql : shape.rows) exec(sql);
        exec("set generator GEN_SELL_ID to 1000");
        exec("set generator GEN_CUPON_ID to 10000");
        exec("set generator GEN_PASSENGER_ID to 1000");
        exec("set generator GEN_TAXES_ID to 1000");
        exec("set generator GEN_TRACE_ID to 1000");
        ASSERT_TRUE(startDesk());
        ASSERT_NE(openSaleWindow(), nullptr);
        openDay(*window);
    }

    // Every row of the tables a pass through a sale could touch, as stored.
    Rows stored() {
        db::Connection connection({databaseFile()});
        db::Transaction read(connection, db::Isolation::ReadCommittedReadOnly);
        Rows rows;
        for (const char* table : {"SELL", "CUPON", "TAXES", "TRACE", "PASSENGER", "BSOORDER", "BSOLOG",
                                  "GIVENAMOUNT", "FIRM"}) {
            const std::string sql = std::string("select * from ") + table + " order by 1";
            for (std::vector<std::string> row : testing_support::fetchRows(read, sql)) {
                row.insert(row.begin(), table);
                rows.push_back(std::move(row));
            }
        }
        read.commit();
        return rows;
    }

    // The sale shown, put into edit the `way`, every field passed through, OK.
    void passThrough(int saleId, Way way) {
        clickSaleRow(*window, "IDSELL", std::to_string(saleId));
        ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), saleId);
        ASSERT_TRUE(window->DBNavigator->click(Nav::Refresh));
        ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), saleId);
        switch (way) {
            case Way::SaleEdit:
                ASSERT_TRUE(window->DBNavigator->click(Nav::Edit));
                break;
            case Way::CouponEdit:
                ASSERT_TRUE(window->DBNavigator1->click(Nav::Edit));
                break;
            case Way::CouponInsert:
                ASSERT_TRUE(window->DBNavigator1->click(Nav::Insert));
                break;
        }
        passThroughEveryField(*window);
        ASSERT_TRUE(window->btnOK->isEnabled());
        click(window->btnOK);
    }
};

class PassedThroughTest : public FieldsLeftTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(PassedThroughTest, PassingThroughAStoredSaleWritesNothingAndAsksNothing) {
    const WayCase& way = GetParam();
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(std::string(shape.name) + ", " + way.name);
        // A sale with no coupon has none to edit.
        if (way.way == Way::CouponEdit &&
            query("select count(*) from CUPON where SELLID = " + std::to_string(shape.saleId)) == Rows{{"0"}})
            continue;
        services.messages.clear();
        const Rows before = stored();
        books().nothingTyped(shape.saleId, [&] { passThrough(shape.saleId, way.way); });
        if (HasFatalFailure()) return;
        std::vector<std::string> shown;
        for (const auto& message : services.messages) shown.push_back(message.text);
        EXPECT_EQ(shown, std::vector<std::string>{});
        EXPECT_EQ(changed(before, stored()), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, PassedThroughTest, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<WayCase>& info) {
                             switch (info.param.way) {
                                 case Way::SaleEdit: return "SaleEdit";
                                 case Way::CouponEdit: return "CouponEdit";
                                 case Way::CouponInsert: return "CouponInsert";
                             }
                             return "";
                         });

}  // namespace
}  // namespace sale_test
