// A month of two cashiers' cash as the office reads it: the cashier's day
// report (summary form) of each cashier and of the office, and "Остатки по
// касиру" of each cashier, every day of November 2024. A day closes where
// the next opens, in both windows, and both show the same cash.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "directories/ostatok_window.h"
#include "importer/import_steps.h"
#include "reports/cashier/cashier_day.h"
#include "reports/cashier/mv_report5.h"
#include "sale/coupon_amounts.h"
#include "sale/sale_totals.h"
#include "schema/cash_desk.h"
#include "schema/cash_desk_days.h"
#include "schema/fixed_ids.h"
#include "tests/platform/workbook/openpyxl_reader.h"
#include "tests/reports/cashier/cashier_test_support.h"
#include "tests/reports/common/report_window_support.h"

namespace {

using namespace mvschema;

constexpr int kKuznetsova = 601;
constexpr int kMorozov = 602;
const char* const kKuznetsovaName = "Кузнецова";
constexpr int kDays = 30;
constexpr int kSundays[] = {3, 10, 17, 24};

// ---- The month --------------------------------------------------------------

struct Coupon {
    double price = 0, taxRu = 0, priceP = 0, taxRuP = 0, ivuP = 0, bron = 0, fine = 0;
};

struct Sale {
    int person;
    int day;
    const char* time;
    int payKind;
    int operation;
    std::string blank;
    std::vector<Coupon> coupons;
    std::string fineOf = {};  // a penalty's refunded blank
};

struct Movement {
    int person;
    int day;
    const char* time;
    double amount;  // > 0 handed in, < 0 received
    int code;
    std::optional<int> toPerson = std::nullopt;
    std::optional<int> toFirm = std::nullopt;
};

// Two cash tickets of the booking system, carried in by Pelmora and sold by
// its seller "Amadeus": on the 26th a fare of 1234.50 and taxes of 112.35 at
// 3 %, a commission of 37.035, half a kopeck; on the 27th a row without a
// fare whose total and taxes carry fractions of a kopeck (a fare converted
// from another currency), 2150.005 and 150.004, at 1.5 %.
constexpr int kPelmora = 1;
struct WorkbookRow {
    int day;
    const char* number;
    const char* fare;  // as SQL: "null" for an empty cell
    double taxes, total, percent;
};
const WorkbookRow kWorkbookRows[] = {
    {26, "9105000026", "1234.5", 112.35, 1346.85, 3},
    {27, "9105000027", "null", 150.004, 2150.005, 1.5},
};

bool sunday(int day) { return std::find(std::begin(kSundays), std::end(kSundays), day) != std::end(kSundays); }

// Every working day each cashier sells a cash ticket: Кузнецова a fare of
// 1000 + 10 roubles a day with a tax of 112.35, Морозов 2000 + 20 a day with
// 224.70. Kuznetsova's other days:
//   1  a ticket of 2500 + 250 (refunded on the 8th)
//   2  a ticket of two coupons, 2000 + 200 and 1000 + 100 (refunded on the 6th)
//   4  cash plus payment order: cash 3000 + 300 and a booking fee of 100,
//      by order 4000 + 400 and a fee of 50
//   5  cash by power of attorney, 1500 + 150
//   6  the two-coupon refund (its first coupon keeping a fine of 100), and
//      two penalties on its blank: 300 + 30 in cash, 200 by transfer
//   7  hands 1000 over to Морозов
//   8  the refund of the 1st day's ticket, whose penalty of 700 she takes on the 9th
//   11 hands in 10000; 12 a void; 14 an exchange with an add-collect of
//   1200 + 120; 15 a military voucher of 5000 + 500; 18 a bank transfer of
//   4000 + 400; 20 hands 15000 to a firm; 28 hands in 5000
// Морозов's: 1 receives 500 of change; 13 cash plus payment order, cash
// 1000 + 100, by order 2000 + 200; 21 cash by power of attorney, 800 + 80;
// 22 refunds the 19th day's ticket; 25 hands in 30000; 29 hands 2000 over
// to Кузнецова.
std::vector<Sale> monthSales() {
    std::vector<Sale> sales;
    for (int day = 1; day <= kDays; ++day) {
        if (sunday(day)) continue;
        sales.push_back({kKuznetsova, day, "10:00", ptCash, otSale, "9101" + std::to_string(100 + day),
                         {{1000.0 + 10 * day, 112.35}}});
        sales.push_back({kMorozov, day, "11:00", ptCash, otSale, "9102" + std::to_string(100 + day),
                         {{2000.0 + 20 * day, 224.7}}});
    }
    const std::vector<Sale> more{
        {kKuznetsova, 1, "12:00", ptCash, otSale, "9103000001", {{2500, 250}}},
        {kKuznetsova, 2, "12:00", ptCash, otSale, "9103000002", {{2000, 200}, {1000, 100}}},
        {kKuznetsova, 4, "12:00", ptCashTransfer, otSale, "9103000004", {{3000, 300, 4000, 400, 50, 100}}},
        {kKuznetsova, 5, "12:00", ptCashByProxy, otSale, "9103000005", {{1500, 150}}},
        {kKuznetsova, 6, "15:00", ptCash, otRefund, "9103000002", {{-2000, -200, 0, 0, 0, 0, 100}, {-1000, -100}}},
        {kKuznetsova, 6, "15:05", ptCash, otPenalty, "9109000006", {{300, 30}}, "9103000002"},
        {kKuznetsova, 6, "15:10", ptTransfer, otPenalty, "9109000007", {{200}}, "9103000002"},
        {kKuznetsova, 8, "15:00", ptCash, otRefund, "9103000001", {{-2500, -250}}},
        {kKuznetsova, 9, "10:30", ptCash, otPenalty, "9109000009", {{700}}, "9103000001"},
        {kKuznetsova, 12, "13:00", ptCash, otVoid, "9103000012", {{0}}},
        {kKuznetsova, 14, "13:00", ptCash, otExchange, "9103000014", {{1200, 120}}},
        {kKuznetsova, 15, "13:00", ptVPD, otSale, "9103000015", {{5000, 500}}},
        {kKuznetsova, 18, "13:00", ptTransfer, otSale, "9103000018", {{4000, 400}}},
        {kMorozov, 13, "12:00", ptCashTransfer, otSale, "9104000013", {{1000, 100, 2000, 200}}},
        {kMorozov, 21, "12:00", ptCashByProxy, otSale, "9104000021", {{800, 80}}},
        {kMorozov, 22, "12:00", ptCash, otRefund, "9102119", {{-2380, -224.7}}},
    };
    sales.insert(sales.end(), more.begin(), more.end());
    return sales;
}

const std::vector<Movement> kMovements{
    {kMorozov, 1, "09:00", -500, 2},
    {kKuznetsova, 7, "18:00", 1000, 3, kMorozov},
    {kKuznetsova, 11, "19:00", 10000, 1},
    {kKuznetsova, 20, "18:00", 15000, 1, std::nullopt, 61},
    {kKuznetsova, 28, "19:00", 5000, 1},
    {kMorozov, 25, "19:00", 30000, 1},
    {kMorozov, 29, "18:30", 2000, 3, kKuznetsova},
};

std::string sqlNumber(double value) {
    std::ostringstream text;
    text << std::setprecision(15) << value;
    return text.str();
}

std::string dayText(int day, const char* time) {
    return "'" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ".11.2024 " + time + "'";
}

// The sale as the sale window stores it: its coupons with their totals, then
// the sale's totals from its coupons.
void addSale(db::Transaction& transaction, int id, const Sale& sale) {
    db::Statement(transaction,
                  "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, "
                  "SELLDATE, BSONUMBER, IDBSOFINE) values (" +
                      std::to_string(id) + ", 13, " + (sale.operation == otPenalty ? "null" : "2") + ", " +
                      std::to_string(sale.payKind) + ", " + std::to_string(sale.payKind) + ", " +
                      std::to_string(sale.operation) + ", " + std::to_string(sale.person) + ", " +
                      dayText(sale.day, sale.time) + ", '" + sale.blank + "', " +
                      (sale.fineOf.empty() ? "null" : "'" + sale.fineOf + "'") + ")")
        .execute();
    for (size_t n = 0; n < sale.coupons.size(); ++n) {
        const Coupon& c = sale.coupons[n];
        sale::CouponMoney money;
        money.price = c.price;
        money.taxRu = c.taxRu;
        money.priceP = c.priceP;
        money.taxRuP = c.taxRuP;
        money.ivuP = c.ivuP;
        money.bron = c.bron;
        money.fine = c.fine;
        money.persent = 5;
        const sale::CouponTotals totals = sale::recountCoupon(money, std::nullopt);
        db::Statement(transaction,
                      "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PERSENT, COMMISION, PRICE, TAXRU, "
                      "PRICEP, TAXRUP, IVUP, BRON, FINE, ITOGO, ITOGP, VSEGO, VSEGOSPASS) values (" +
                          std::to_string(id * 10 + static_cast<int>(n) + 1) + ", " + std::to_string(id) + ", 10, " +
                          std::to_string(n + 1) + ", 5, " + sqlNumber(totals.commission) + ", " +
                          sqlNumber(c.price) + ", " + sqlNumber(c.taxRu) + ", " + sqlNumber(c.priceP) + ", " +
                          sqlNumber(c.taxRuP) + ", " + sqlNumber(c.ivuP) + ", " + sqlNumber(c.bron) + ", " +
                          sqlNumber(c.fine) + ", " + sqlNumber(totals.itogo) + ", " + sqlNumber(totals.itogP) + ", " +
                          sqlNumber(totals.vsego) + ", " + sqlNumber(totals.vsegoPass) + ")")
            .execute();
    }
    sale::storeSaleTotals(transaction, db::Value(id));
}

// The workbook's rows as Check leaves them (cash, sale, the month's airline),
// then Pelmora's transfer.
void addWorkbookRows(db::Connection& connection) {
    {
        db::Transaction transaction(connection);
        transaction.start();
        int id = 9700;
        for (const WorkbookRow& row : kWorkbookRows)
            db::Statement(transaction,
                          "insert into AMADEUS (IDAMADEUS, TKDATE, TICKETNO, NUMBER, FAREEQ, TAXES, TOTAL, COMMISION, "
                          "IDPAYTYPE, IDAIR, IDOPER) values (" +
                              std::to_string(++id) + ", " + dayText(row.day, "09:00") + ", '555-" + row.number +
                              "', '" + row.number + "', " + row.fare + ", " + sqlNumber(row.taxes) + ", " +
                              sqlNumber(row.total) + ", " + sqlNumber(row.percent) + ", 1, 10, 1)")
                .execute();
        transaction.commit();
    }
    const pelmora::TransferResult transferred = pelmora::transmite(connection, [](const std::string&) {});
    if (transferred.sales != 2) throw std::runtime_error("Pelmora transferred " + std::to_string(transferred.sales));
}

void addMonth(db::Connection& connection) {
    db::Transaction transaction(connection);
    transaction.start();
    for (const char* sql : {
             "insert into PERSON (IDPERSON, PERSONNAME) values (601, 'Кузнецова')",
             "insert into PERSON (IDPERSON, PERSONNAME) values (602, 'Морозов')",
             "insert into FIRM (IDFIRM, FIRMNAME) values (61, 'ООО Инкассация')",
             "insert into INKASSACODE (IDINKASSACODE, INKASSACODENAME) values (1, 'Сдача в банк')",
             "insert into INKASSACODE (IDINKASSACODE, INKASSACODENAME) values (2, 'Размен')",
             "insert into INKASSACODE (IDINKASSACODE, INKASSACODENAME) values (3, 'Передача кассиру')"})
        db::Statement(transaction, sql).execute();
    int id = 91000;
    for (const Sale& sale : monthSales()) addSale(transaction, ++id, sale);
    int movement = 9600;
    for (const Movement& m : kMovements)
        db::Statement(transaction, "insert into INKASSA (IDINKASSA, IDPERSON, INKASSADATE, SUMMA, CODE, TOPERSON, "
                                   "TOFIRM) values (" +
                                       std::to_string(++movement) + ", " + std::to_string(m.person) + ", " +
                                       dayText(m.day, m.time) + ", " + sqlNumber(m.amount) + ", " +
                                       std::to_string(m.code) + ", " +
                                       (m.toPerson ? std::to_string(*m.toPerson) : "null") + ", " +
                                       (m.toFirm ? std::to_string(*m.toFirm) : "null") + ")")
            .execute();
    transaction.commit();
    addWorkbookRows(connection);
}

// ---- What the windows show ----------------------------------------------------

// The cash figures of one holder and day (or period).
struct Cash {
    double opening = 0, taken = 0, handedIn = 0, received = 0, closing = 0;
};

double kopecks(double amount) { return cash_desk::roundKopecks(amount); }

// A cell's number; an empty cell reads 0.
double numberIn(const workbook::CellValue& value) {
    switch (value.kind()) {
        case workbook::CellValue::Kind::Null: return 0.0;
        case workbook::CellValue::Kind::Int32: return value.int32();
        case workbook::CellValue::Kind::Double: return value.number();
        case workbook::CellValue::Kind::Currency: return value.currency().toDouble();
        default: throw std::runtime_error("no number: " + value.asText());
    }
}

db::DateTime november(int day) { return db::DateTime::date(2024, 11, day); }

class CashMonth : public report_test::ReportWindowTest {
protected:
    void SetUp() override {
        report_test::ReportWindowTest::SetUp();
        addOffice("Pelmora's transfer: sales of blank type 0 at place 0, which no directory row holds",
                  addMonth);
        startDataModule();
    }

    // The summary's cells for the holder (a cashier, or the office) over the
    // days: row 4, the cash column's total (rows 5 to 14), rows 16 and 17,
    // and the end balance as the template's formula computes it from them.
    static Cash reportCells(const workbook::Workbook& book) {
        const auto number = [&](int row) { return numberIn(book.cell(row, 2)); };
        Cash cash;
        cash.opening = number(4);
        for (int row = 5; row <= 14; ++row) cash.taken += number(row);
        cash.handedIn = number(16);
        cash.received = number(17);
        cash.closing = kopecks(cash.opening + cash.taken - cash.handedIn + cash.received);
        cash.taken = kopecks(cash.taken);
        return cash;
    }

    static const char* personName(int person) {
        if (person == kKuznetsova) return kKuznetsovaName;
        return person == kMorozov ? "Морозов" : "Amadeus";
    }

    reports::Params reportParams(std::optional<int> person) {
        reports::Params params = cashier_test::nothingChosen();
        if (person) cashier_test::choose(params, "Person", "Person", *person, "PersonName", personName(*person));
        return params;
    }

    // The summary filled in memory, as a press of OK fills it.
    Cash report(std::optional<int> person, int firstDay, int lastDay) {
        reports::ReportRun run(connection(), report_test::days(firstDay, lastDay, 11), reportParams(person));
        workbook::Workbook book = templateBook("Report81.xltx");
        m_summary.fill(run, book);
        return reportCells(book);
    }

    // "Остатки по касиру" of the cashier on the day, after a press of OK.
    Cash balanceWindow(TfrmOstatok* window, int person, int day) {
        window->dteBegin->setValue(november(day));
        window->DBLookupComboBox1->setKeyValue(person);
        window->btnOkClick();
        return boxes(window);
    }

    static Cash boxes(const TfrmOstatok* window) {
        const auto number = [](const ui::Edit* box) {
            const std::string text = box->text().toStdString();
            if (text.empty()) return 0.0;
            const std::optional<double> value = db::parseNumber(text);
            if (!value) throw std::runtime_error("not a number: " + text);
            return *value;
        };
        const double moved = number(window->edtInkassa);
        return {number(window->edtOstIn), number(window->edtNal), moved > 0 ? moved : 0.0, moved < 0 ? -moved : 0.0,
                number(window->edtOstOut)};
    }

    // What Pelmora's seller took on the day, by the cash desk's rule.
    double pelmorasTakings(int day) {
        db::Transaction reading(connection(), db::Isolation::SnapshotReadOnly);
        const db::DateTime next = day < kDays ? november(day + 1) : db::DateTime::date(2024, 12, 1);
        return cash_desk::cashBalance(reading, {kPelmora}, november(day), next).taken;
    }

    const reports::ReportJob m_summary = cashier::cashierDaySummaryJob();
};

// The cash a holder holds, every day: the report's end balance is the next
// day's opening, "Остатки" shows the same figures, and the office's cash
// changes by what its two cashiers' and Pelmora's seller's does (a
// hand-over between the cashiers moves none of it).
TEST_F(CashMonth, EveryDayClosesWhereTheNextOpensInBothWindows) {
    TfrmOstatok* balance = open<TfrmOstatok>();
    std::optional<Cash> before[3];
    for (int day = 1; day <= kDays; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        const Cash office = report(std::nullopt, day, day);
        double cashiersChange = pelmorasTakings(day);
        for (int person : {kKuznetsova, kMorozov}) {
            SCOPED_TRACE(person);
            const Cash inReport = report(person, day, day);
            const Cash inWindow = balanceWindow(balance, person, day);
            EXPECT_DOUBLE_EQ(inReport.opening, inWindow.opening);
            EXPECT_DOUBLE_EQ(inReport.taken, inWindow.taken);
            EXPECT_DOUBLE_EQ(kopecks(inReport.handedIn - inReport.received),
                             kopecks(inWindow.handedIn - inWindow.received));
            EXPECT_DOUBLE_EQ(inReport.closing, inWindow.closing);
            std::optional<Cash>& yesterday = before[person == kKuznetsova ? 0 : 1];
            if (yesterday) {
                EXPECT_DOUBLE_EQ(inWindow.opening, yesterday->closing);
            }
            yesterday = inWindow;
            cashiersChange += inWindow.closing - inWindow.opening;
        }
        EXPECT_DOUBLE_EQ(kopecks(office.closing - office.opening), kopecks(cashiersChange));
        if (before[2]) {
            EXPECT_DOUBLE_EQ(office.opening, before[2]->closing);
        }
        before[2] = office;
    }
}

// The faults each on its day, and the month as one period, counted by hand
// from the month's rows. The office's opening holds the other fixtures'
// earlier sales: only its movements and takings are counted for it.
struct PeriodCase {
    const char* what;
    std::optional<int> person;
    int firstDay, lastDay;
    Cash cash;
};

void PrintTo(const PeriodCase& c, std::ostream* out) { *out << c.what; }

const PeriodCase kPeriodCases[] = {
    // 1st: 1010 + 112.35 and 2500 + 250; 2nd: 1020 + 112.35 and 3300; 4th:
    // 1040 + 112.35 and the cash part of pay kind 7, 3400 (4450 went by order)
    {"CashPlusOrderCountsItsCashPart", kKuznetsova, 4, 4, {8304.70, 4552.35, 0, 0, 12857.05}},
    {"CashByPowerOfAttorneyIsCash", kKuznetsova, 5, 5, {12857.05, 2812.35, 0, 0, 15669.40}},
    // 1060 + 112.35 - 3300 + the coupon's own fine 100 + the cash penalty
    // 330 (the one by transfer is no cash)
    {"ARefundWithTwoPenalties", kKuznetsova, 6, 6, {15669.40, -1697.65, 0, 0, 13971.75}},
    {"AHandOverLeavesTheOne", kKuznetsova, 7, 7, {13971.75, 1182.35, 1000, 0, 14154.10}},
    {"AndReachesTheOther", kMorozov, 7, 7, {11983.50, 2364.70, 0, 1000, 15348.20}},
    {"AndMovesNothingOfTheOffice", std::nullopt, 7, 7, {0, 3547.05, 0, 0, 0}},
    {"ARefundWhosePenaltyComesTheNextDay", kKuznetsova, 8, 8, {14154.10, -1557.65, 0, 0, 12596.45}},
    {"ThePenaltyOnItsOwnDay", kKuznetsova, 9, 9, {12596.45, 1902.35, 0, 0, 14498.80}},
    {"CashReceived", kMorozov, 1, 1, {0, 2244.70, 0, 500, 2744.70}},
    {"CashReceivedByTheOffice", std::nullopt, 1, 1, {0, 6117.05, 0, 500, 0}},
    {"HandedIn", kKuznetsova, 11, 11, {14498.80, 1222.35, 10000, 0, 5721.15}},
    // The whole month: every day's takings and movements, not the first day's.
    {"KuznetsovasMonth", kKuznetsova, 1, 30, {0, 40531.10, 31000, 2000, 11531.10}},
    {"MorozovsMonth", kMorozov, 1, 30, {0, 65437.50, 32000, 1500, 34937.50}},
    // With Pelmora's two tickets, 1346.85 and 2150.01.
    {"TheOfficesMonth", std::nullopt, 1, 30, {0, 109465.46, 60000, 500, 0}},
};

class CashPeriod : public CashMonth, public ::testing::WithParamInterface<PeriodCase> {
protected:
    static void expectCash(const Cash& shown, const PeriodCase& c) {
        if (c.person) {
            EXPECT_DOUBLE_EQ(shown.opening, c.cash.opening);
            EXPECT_DOUBLE_EQ(shown.closing, c.cash.closing);
        }
        EXPECT_DOUBLE_EQ(shown.taken, c.cash.taken);
        EXPECT_DOUBLE_EQ(shown.handedIn, c.cash.handedIn);
        EXPECT_DOUBLE_EQ(shown.received, c.cash.received);
    }
};

TEST_P(CashPeriod, TheReportAndTheBalanceWindowShowIt) {
    const PeriodCase& c = GetParam();
    {
        SCOPED_TRACE("the report");
        expectCash(report(c.person, c.firstDay, c.lastDay), c);
    }
    if (c.person && c.firstDay == c.lastDay) {
        SCOPED_TRACE("Остатки");
        expectCash(balanceWindow(open<TfrmOstatok>(), *c.person, c.firstDay), c);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CashPeriod, ::testing::ValuesIn(kPeriodCases),
                         [](const auto& info) { return std::string(info.param.what); });

// Pelmora's tickets as stored: every amount in whole kopecks, each sale's
// total its fare and taxes, its coupon the same; then their two days in the
// day report and "Остатки": the 26th closes where the 27th opens.
TEST_F(CashMonth, PelmorasTicketsAddUpToTheKopeckThroughTheirDays) {
    struct Stored {
        double price, taxes, total, commission, net;
    };
    const Stored expected[] = {
        {1234.50, 112.35, 1346.85, 37.04, 1309.81},  // 37.035 away from zero
        {2000.01, 150.00, 2150.01, 30.00, 2120.01},  // the price is what total and taxes leave
    };
    {
        db::Transaction reading(connection(), db::Isolation::SnapshotReadOnly);
        reading.ensureActive();
        for (size_t n = 0; n < std::size(kWorkbookRows); ++n) {
            SCOPED_TRACE(kWorkbookRows[n].number);
            for (const char* table : {"SELL s", "CUPON c join SELL s on s.IDSELL = c.SELLID"}) {
                SCOPED_TRACE(table);
                const std::string row = std::string(table).substr(0, 1) == "S" ? "s" : "c";
                db::Statement select(reading, "select " + row + ".PRICE, " + row + ".CKS, " + row + ".ITOGO, " +
                                                  row + ".COMMISION, " + row + ".VSEGO from " + table +
                                                  " where s.BSONUMBER = '" + kWorkbookRows[n].number + "'");
                select.execute();
                ASSERT_TRUE(select.fetch());
                const Stored stored{select.getDouble(0), select.getDouble(1), select.getDouble(2),
                                    select.getDouble(3), select.getDouble(4)};
                for (double amount : {stored.price, stored.taxes, stored.total, stored.commission, stored.net})
                    EXPECT_EQ(amount, kopecks(amount)) << "a fraction of a kopeck stored";
                EXPECT_DOUBLE_EQ(stored.total, kopecks(stored.price + stored.taxes));
                EXPECT_DOUBLE_EQ(stored.price, expected[n].price);
                EXPECT_DOUBLE_EQ(stored.taxes, expected[n].taxes);
                EXPECT_DOUBLE_EQ(stored.total, expected[n].total);
                EXPECT_DOUBLE_EQ(stored.commission, expected[n].commission);
                EXPECT_DOUBLE_EQ(stored.net, expected[n].net);
                select.closeCursor();
            }
        }
        reading.commit();
    }
    TfrmOstatok* balance = open<TfrmOstatok>();
    std::optional<Cash> first, yesterday;
    for (int day : {26, 27}) {
        SCOPED_TRACE("day " + std::to_string(day));
        const Cash inReport = report(kPelmora, day, day);
        const Cash inWindow = balanceWindow(balance, kPelmora, day);
        EXPECT_DOUBLE_EQ(inReport.taken, expected[day - 26].total);
        EXPECT_DOUBLE_EQ(inReport.taken, inWindow.taken);
        EXPECT_DOUBLE_EQ(inReport.opening, inWindow.opening);
        EXPECT_DOUBLE_EQ(inReport.closing, inWindow.closing);
        if (yesterday) {
            EXPECT_DOUBLE_EQ(inReport.opening, yesterday->closing);
        }
        if (!first) first = inReport;
        yesterday = inReport;
    }
    EXPECT_DOUBLE_EQ(kopecks(yesterday->closing - first->opening), 3496.86);
}

// Types a date into a date picker as a user does: into the whole date
// selected on entry, then Tab.
void typeDate(ui::DatePicker* picker, const char* date) {
    picker->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(picker, date);
    QTest::keyClick(picker, Qt::Key_Tab);
}

// Chooses the entry of a lookup box with the keys.
void chooseWithKeys(ui::DbLookupEdit* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString() << " is not offered";
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->text(), text);
}

// One day as a cashier's manager reads it: the day report typed and clicked
// in its window, "Остатки" beside it, and the report's end balance as the
// spreadsheet program computes its formula.
TEST_F(CashMonth, ADayThroughBothWindowsWithKeysAndMouse) {
    QApplication::setActiveWindow(m_main.get());
    auto* day = open<TfrmReport5>();
    typeDate(day->dteBegin, "06.11.2024");
    typeDate(day->dteEnd, "06.11.2024");
    chooseWithKeys(day->DBLookupComboBox1, kKuznetsovaName);
    pressOk(day);
    ASSERT_EQ(savedReports().size(), 1u);

    auto* balance = open<TfrmOstatok>();
    typeDate(balance->dteBegin, "06.11.2024");
    chooseWithKeys(balance->DBLookupComboBox1, kKuznetsovaName);
    QTest::mouseClick(balance->btnOk, Qt::LeftButton);
    const Cash shown = boxes(balance);
    EXPECT_EQ(balance->edtOstIn->text(), "15669,4");
    EXPECT_EQ(balance->edtNal->text(), "-1697,65");
    EXPECT_EQ(balance->edtInkassa->text(), "");
    EXPECT_EQ(balance->edtOstOut->text(), "13971,75");

    const workbook::Workbook book = workbook::Workbook::open(savedReports().at(0));
    const Cash inReport = reportCells(book);
    EXPECT_DOUBLE_EQ(inReport.opening, shown.opening);
    EXPECT_DOUBLE_EQ(inReport.taken, shown.taken);
    EXPECT_DOUBLE_EQ(inReport.closing, shown.closing);
    // The fines row: the coupon's own fine and the cash penalty; the
    // penalty by transfer in the transfer column.
    EXPECT_DOUBLE_EQ(numberIn(book.cell(9, 2)), 400.0);
    EXPECT_DOUBLE_EQ(numberIn(book.cell(9, 3)), 200.0);

    std::optional<workbook_test::OpenpyxlView> computed = workbook_test::computedWithLibreOffice(savedReports().at(0));
    if (!computed) GTEST_SKIP() << "LibreOffice is not installed: the template's formulas cannot be computed";
    const double nothing = std::nan("");
    EXPECT_DOUBLE_EQ(kopecks(computed->number("Отчет!B15").value_or(nothing)), shown.taken);
    EXPECT_DOUBLE_EQ(kopecks(computed->number("Отчет!B18").value_or(nothing)), shown.closing);
}

}  // namespace
