// The 1C ticket file of a fixture period, read from a real database.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    EXPECT_EQ(
        exchange::writeTicketFile(db.work(), folder, date(2026, 3, 1).dateTime(), date(2026, 3, 31).dateTime()).lines,
        4u);
    const std::string expected = text::fromUtf8(
        "05.03.2026\tНаличными\tФизическое лицо\tKJA-OVB-DME\t07.03.2026 6:30:00\t2650,5\n\r"
        "05.03.2026\tНаличными\tФизическое лицо\tKJA-OVB-DME\t07.03.2026 6:30:00\t1000\n\r"
        "10.03.2026\tНаличными\tФизическое лицо\t\t\t0,01\n\r"
        "31.03.2026 23:30:00\tПеречисление (п/п)\tООО Ромашка\t\t09.04.2026\t-1500\n\r");
    EXPECT_EQ(fileContent(folder / "tickets.txt"), expected);

    // An empty period gives an empty file in place of the old one.
    EXPECT_EQ(
        exchange::writeTicketFile(db.work(), folder, date(2026, 3, 2).dateTime(), date(2026, 3, 1).dateTime()).lines,
        0u);
    EXPECT_EQ(fs::file_size(folder / "tickets.txt"), 0u);
}

// A coupon is one line, with its own sale's pay type, whatever the
// directory holds: here a peer's directory brought a second cash kind under
// key 21 (code 1, as the office's own kind 1). The sales: the office's own
// (its pay kind by key and code), the peer's (naming key 21), a refund, one
// an earlier version stored with no key (its code alone), a peer's sale
// whose coupons have not come yet (no line), a sale of two coupons, a peer's
// sale of two coupons naming key 31, whose row never came, and an earlier
// version's naming code 9 alone, which the directory lacks: their coupons
// are in the file with an empty pay type, and the export names both kinds.
TEST(TicketExport, EachCouponIsOneLineWithItsSalesPayTypeWhateverTheDirectoryHolds) {
    testing_support::TempDir dir;
    TestDatabase db(dir.path() / "office.fdb");
    db.insert("PAYTYPE", {{"IDPAYTYPE", 21}, {"PAYTYPENAME", "Наличные офиса Б"}, {"PAYCODE", 1}});
    db.insert("PASSENGER", {{"IDPASSENGER", 1}, {"PASSENGERNAME", "Иванов"}});
    struct Sale {
        int id;
        db::Value key, code;  // PAYCODE (the pay kind's key), IDPAYTYPE (its code)
        std::vector<double> coupons;
    };
    const Sale sales[] = {
        {1201, 1, 1, {100.0}},          {1202, 21, 1, {200.0}},
        {1203, 2, 2, {-300.0}},         {1204, db::Value(), 2, {400.0}},
        {1205, 21, 1, {}},              {1206, 1, 1, {601.0, 602.0}},
        {1207, 31, 3, {701.0, 702.0}},  {1208, db::Value(), 9, {800.0}},
    };
    for (const Sale& sale : sales) {
        db.insert("SELL", {{"IDSELL", sale.id}, {"IDBSO", 1}, {"IDPAYTYPE", sale.code}, {"PAYCODE", sale.key},
                           {"PASSENGER", 1}, {"SELLDATE", date(2026, 3, 5)}, {"BSONUMBER", std::to_string(sale.id)}});
        int number = 0;
        for (double total : sale.coupons)
            db.insert("CUPON", {{"CUPONID", sale.id * 10 + ++number}, {"SELLID", sale.id}, {"CUPONNUMBER", number},
                                {"VSEGOSPASS", total}});
    }

    const fs::path folder = dir.path() / "Export";
    const exchange::TicketFileResult written =
        exchange::writeTicketFile(db.work(), folder, date(2026, 3, 5).dateTime(), date(2026, 3, 5).dateTime());
    EXPECT_EQ(written.lines, 9u);
    const std::string line = "05.03.2026\t%s\tФизическое лицо\t\t\t";
    const auto expected = [&](const std::string& payType, const std::string& total) {
        std::string text = line;
        text.replace(text.find("%s"), 2, payType);
        return text + total + "\n\r";
    };
    EXPECT_EQ(fileContent(folder / "tickets.txt"),
              text::fromUtf8(expected("Наличными", "100") + expected("Наличные офиса Б", "200") +
                             expected("Перечисление (п/п)", "-300") + expected("Перечисление (п/п)", "400") +
                             expected("Наличными", "601") + expected("Наличными", "602") + expected("", "701") +
                             expected("", "702") + expected("", "800")));
    std::vector<std::string> told;
    for (const exchange::UnnamedPayKind& kind : written.unnamedPayKinds) told.push_back(exchange::unnamedPayKindText(kind));
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Вида оплаты № 31 нет в справочнике видов оплаты, а его называют продажи по БСО 1207: их "
                        "купоны записаны в файл без вида оплаты.",
                        "Вида оплаты № 9 нет в справочнике видов оплаты, а его называют продажи по БСО 1208: их "
                        "купоны записаны в файл без вида оплаты.",
                    }));
}

// An unnamed pay kind's sentence names its sales by blank number, the first
// ten of them and how many more; sales naming no kind at all are said so.
TEST(TicketExport, AnUnnamedPayKindIsSaidInOneSentence) {
    std::vector<std::string> twelve;
    for (int n = 1; n <= 12; ++n) twelve.push_back("00000" + std::to_string(10 + n));
    const struct {
        exchange::UnnamedPayKind kind;
        std::string said;
    } cases[] = {
        {{"31", {"0000011", "0000012"}},
         "Вида оплаты № 31 нет в справочнике видов оплаты, а его называют продажи по БСО 0000011 и 0000012: их "
         "купоны записаны в файл без вида оплаты."},
        {{"31", twelve},
         "Вида оплаты № 31 нет в справочнике видов оплаты, а его называют продажи по БСО 0000011, 0000012, "
         "0000013, 0000014, 0000015, 0000016, 0000017, 0000018, 0000019, 0000020 и еще 2: их купоны записаны в "
         "файл без вида оплаты."},
        {{"", {"0000011"}}, "У продаж по БСО 0000011 не указан вид оплаты: их купоны записаны в файл без вида оплаты."},
    };
    for (const auto& c : cases) EXPECT_EQ(exchange::unnamedPayKindText(c.kind), c.said);
}

TEST(TicketExport, DayAfterCrossesMonthsAndYears) {
    EXPECT_EQ(exchange::dayAfter({2026, 3, 31, 23, 30, 0}), db::DateTime::date(2026, 4, 1));
    EXPECT_EQ(exchange::dayAfter(db::DateTime::date(2024, 2, 28)), db::DateTime::date(2024, 2, 29));
    EXPECT_EQ(exchange::dayAfter(db::DateTime::date(2025, 12, 31)), db::DateTime::date(2026, 1, 1));
    EXPECT_THROW(exchange::dayAfter(db::DateTime::date(2026, 2, 30)), std::out_of_range);
}

}  // namespace
