// The 1C ticket file of a fixture period, read from a real database.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "exchange/ticket_export_db.h"
#include "platform/text/cp1251.h"
#include "tests/exchange/exchange_db.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using exchange_test::date;
using exchange_test::TestDatabase;

std::string fileContent(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// March 2026 at an office with the builder's pay types:
//  1101 cash, a private buyer, two coupons, route KJA OVB DME, on the 5th;
//  1102 a refund by a firm, on the last day at 23:30, no route;
//  1103 a coupon whose total is 0 (left out) beside one that is not;
//  1104 sold on the 1st of April (outside the period).
void fillPeriod(TestDatabase& db) {
    db.insert("CITY", {{"IDCITY", 1}, {"CITYCODE", "KJA"}});
    db.insert("CITY", {{"IDCITY", 2}, {"CITYCODE", "OVB"}});
    db.insert("CITY", {{"IDCITY", 3}, {"CITYCODE", "DME"}});
    db.insert("FIRM", {{"IDFIRM", 55}, {"FIRMNAME", "ООО Ромашка"}});
    db.insert("PASSENGER", {{"IDPASSENGER", 1}, {"PASSENGERNAME", "Иванов"}});
    db.insert("PASSENGER", {{"IDPASSENGER", 2}, {"IDFIRM", 55}, {"PASSENGERNAME", "Петров"}});
    auto sale = [&](int id, int pay, int passenger, db::Value sold, db::Value departs) {
        db.insert("SELL", {{"IDSELL", id}, {"IDBSO", 1}, {"IDPAYTYPE", pay}, {"PAYCODE", pay}, {"PASSENGER", passenger},
                           {"SELLDATE", sold}, {"DEPARTUREDATE", departs}, {"BSONUMBER", std::to_string(id)}});
    };
    auto coupon = [&](int id, int saleId, int number, double total) {
        db.insert("CUPON", {{"CUPONID", id}, {"SELLID", saleId}, {"CUPONNUMBER", number}, {"VSEGOSPASS", total}});
    };
    sale(1101, 1, 1, date(2026, 3, 5), date(2026, 3, 7, 6, 30, 0));
    coupon(11012, 1101, 2, 1000.0);
    coupon(11011, 1101, 1, 2650.5);
    db.insert("TRACE", {{"IDTRACE", 1}, {"CITYFROM", 1}, {"IDSELL", 1101}});
    db.insert("TRACE", {{"IDTRACE", 2}, {"CITYFROM", 2}, {"IDSELL", 1101}});
    db.insert("TRACE", {{"IDTRACE", 3}, {"CITYFROM", 3}, {"IDSELL", 1101}});
    sale(1102, 2, 2, date(2026, 3, 31, 23, 30, 0), date(2026, 4, 9));
    coupon(11021, 1102, 1, -1500.0);
    sale(1103, 1, 1, date(2026, 3, 10), db::Value());
    coupon(11031, 1103, 1, 0.0);
    coupon(11032, 1103, 2, 0.01);
    sale(1104, 1, 1, date(2026, 4, 1), db::Value());
    coupon(11041, 1104, 1, 10.0);
}

TEST(TicketExport, TheCouponsOfThePeriodAsTheAccountingSystemReadsThem) {
    testing_support::TempDir dir;
    TestDatabase db(dir.path() / "office.fdb");
    fillPeriod(db);

    const fs::path folder = dir.path() / "Export";
    EXPECT_EQ(exchange::writeTicketFile(db.work(), folder, date(2026, 3, 1).dateTime(), date(2026, 3, 31).dateTime()),
              4u);
    const std::string expected = text::fromUtf8(
        "05.03.2026\tНаличными\tФизическое лицо\tKJA-OVB-DME\t07.03.2026 6:30:00\t2650,5\n\r"
        "05.03.2026\tНаличными\tФизическое лицо\tKJA-OVB-DME\t07.03.2026 6:30:00\t1000\n\r"
        "10.03.2026\tНаличными\tФизическое лицо\t\t\t0,01\n\r"
        "31.03.2026 23:30:00\tПеречисление (п/п)\tООО Ромашка\t\t09.04.2026\t-1500\n\r");
    EXPECT_EQ(fileContent(folder / "tickets.txt"), expected);

    // An empty period gives an empty file in place of the old one.
    EXPECT_EQ(exchange::writeTicketFile(db.work(), folder, date(2026, 3, 2).dateTime(), date(2026, 3, 1).dateTime()),
              0u);
    EXPECT_EQ(fs::file_size(folder / "tickets.txt"), 0u);
}

TEST(TicketExport, DayAfterCrossesMonthsAndYears) {
    EXPECT_EQ(exchange::dayAfter({2026, 3, 31, 23, 30, 0}), db::DateTime::date(2026, 4, 1));
    EXPECT_EQ(exchange::dayAfter(db::DateTime::date(2024, 2, 28)), db::DateTime::date(2024, 2, 29));
    EXPECT_EQ(exchange::dayAfter(db::DateTime::date(2025, 12, 31)), db::DateTime::date(2026, 1, 1));
    EXPECT_THROW(exchange::dayAfter(db::DateTime::date(2026, 2, 30)), std::out_of_range);
}

}  // namespace
