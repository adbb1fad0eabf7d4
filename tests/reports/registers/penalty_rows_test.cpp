// A refunded blank and an exchanged blank with two penalties each (100 and
// 50), on every blank type the refund and exchange registers and letters
// read: each register lists the blank once and its totals count it once;
// the penalties are summed (150), their commissions too (15). Then the same
// blanks as tickets of two coupons: the penalties stand on one row and
// count once.
#include <gtest/gtest.h>

#include <functional>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "reports/common/report_run.h"
#include "reports/letters/multi_section_letters.h"
#include "reports/letters/settlement_letters.h"
#include "reports/partners/brilon_registers.h"
#include "reports/partners/partner_letters.h"
#include "reports/partners/rovend_registers.h"
#include "reports/partners/rovend_zarvik_registers.h"
#include "reports/registers/aeroflot_registers.h"
#include "reports/registers/airline_registers.h"
#include "reports/registers/airport_registers.h"
#include "reports/registers/angara_registers.h"
#include "reports/registers/general_registers.h"
#include "reports/registers/named_registers.h"
#include "reports/registers/numbered_registers.h"
#include "reports/registers/pulkovo_registers.h"
#include "reports/registers/siberia_registers.h"
#include "reports/registers/transaero_registers.h"
#include "reports/registers/uralavia_registers.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using report_test::join;
using workbook::CellValue;

// The blank numbers of blank type `type`: the refunded one, the exchanged one.
std::string refunded(int type) { return std::to_string(1000 + type) + "000601"; }
std::string exchanged(int type) { return std::to_string(1000 + type) + "000602"; }

std::string sell(int id, int type, int operation, const char* date, const std::string& number,
                 const std::string& penaltyOf, double price, double commission, double persent,
                 double tax) {
    return "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, "
           "SELLDATE, DEPARTUREDATE, BSONUMBER, IDBSOFINE, PRICE, COMMISION, PERSENT, TAXRU) values (" +
           std::to_string(id) + ", " + std::to_string(type) + ", 2, 1, 1, " +
           std::to_string(operation) + ", '" + date + "', '25.05.2024', '" + number + "', " +
           (penaltyOf.empty() ? "null" : "'" + penaltyOf + "'") + ", " + std::to_string(price) +
           ", " + std::to_string(commission) + ", " + std::to_string(persent) + ", " +
           std::to_string(tax) + ")";
}

std::string cupon(int sell, double price, double tax, double commission, double persent, int number = 1,
                  const char* airline = "null") {
    return "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE, TAXRU, COMMISION, PERSENT, "
           "FUEL, FINE) values (" +
           std::to_string(sell * 10 + number) + ", " + std::to_string(sell) + ", " + std::to_string(number) + ", " +
           airline + ", " + std::to_string(price) + ", " + std::to_string(tax) + ", " + std::to_string(commission) +
           ", " + std::to_string(persent) + ", 0, 0)";
}

// Two penalties on the blank: 100 and 50, commissions 10 and 5, tax 10 and 5,
// rates 10 and 5.
void addPenalties(std::vector<std::string>& documents, int id, int type, const std::string& blank) {
    const std::string first = blank.substr(0, 8) + "11", second = blank.substr(0, 8) + "12";
    documents.push_back(sell(id, type, 4, "16.05.2024 09:00", first, blank, 100, 10, 10, 10));
    documents.push_back(cupon(id, 100, 0, 0, 0));
    documents.push_back(sell(id + 1, type, 4, "16.05.2024 09:30", second, blank, 50, 5, 5, 5));
    documents.push_back(cupon(id + 1, 50, 0, 0, 0));
}

// For each blank type: a refund of 1000 (tax 100, commission 20) and an
// exchange of 400 (tax 40, commission 8), each with two penalties.
std::vector<std::string> documents() {
    std::vector<std::string> all;
    for (int type : {1, 2, 3, 4, 5, 9, 11, 15}) {
        const int id = 9100 + type * 10;
        all.push_back(
            sell(id, type, 2, "14.05.2024 10:00", refunded(type), "", -1000, -20, 2, -100));
        all.push_back(cupon(id, -1000, -100, -20, 2));
        addPenalties(all, id + 1, type, refunded(type));
        all.push_back(sell(id + 3, type, 6, "15.05.2024 11:00", exchanged(type),
                           std::to_string(1000 + type) + "000600", 400, 8, 2, 40));
        all.push_back(cupon(id + 3, 400, 40, 8, 2));
        addPenalties(all, id + 4, type, exchanged(type));
    }
    return all;
}

const std::vector<std::string> kDocuments = documents();

// The same blanks as tickets of two coupons: the refund's 1000 as 600 and
// 400 (tax 60 and 40, commission 12 and 8), the exchange's 400 as 250 and
// 150 (tax 25 and 15, commission 5 and 3); each blank's two penalties, 100
// and 50, belong to the blank, not to either coupon.
// The clearing house's blanks (type 2) carry 7J's coupons, the others
// УралАвиа's, so the letters and registers of those carriers list them too.
std::vector<std::string> twoCouponDocuments() {
    std::vector<std::string> all{
        "insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE) values (40, 'Таджик Эйр', '7J')"};
    for (int type : {1, 2, 3, 4, 5, 9, 11, 15}) {
        const int id = 9100 + type * 10;
        const char* airline = type == 2 ? "40" : "9";
        all.push_back(
            sell(id, type, 2, "14.05.2024 10:00", refunded(type), "", -1000, -20, 2, -100));
        all.push_back(cupon(id, -600, -60, -12, 2, 1, airline));
        all.push_back(cupon(id, -400, -40, -8, 2, 2, airline));
        addPenalties(all, id + 1, type, refunded(type));
        all.push_back(sell(id + 3, type, 6, "15.05.2024 11:00", exchanged(type),
                           std::to_string(1000 + type) + "000600", 400, 8, 2, 40));
        all.push_back(cupon(id + 3, 250, 25, 5, 2, 1, airline));
        all.push_back(cupon(id + 3, 150, 15, 3, 2, 2, airline));
        addPenalties(all, id + 4, type, exchanged(type));
    }
    return all;
}

const std::vector<std::string> kTwoCouponDocuments = twoCouponDocuments();

Params may(std::function<void(Params&)> more = {}) {
    Params params = report_test::officeParams();
    params.set(param::kBlank, 15);
    params.setFlag(param::kBlankChosen, true);
    params.set(param::kBlankName, "PL");
    params.set(param::kCode, "0042");
    params.set(param::kPhone, "22-33-44");
    params.set(param::kEmail, "office@example.org");
    params.setFlag(registers::kAirlineChosen, false);
    params.set(registers::kCarriageSuffix, "");
    params.set(partners::kCarriageName, "ВВЛ");
    if (more) more(params);
    return params;
}

// The sheet rows that show the text anywhere in columns A..Z.
int rowsShowing(const workbook::Workbook& book, const std::string& text) {
    int rows = 0;
    for (int r = 1; r <= 60; ++r) {
        bool shown = false;
        for (int c = 1; c <= 26; ++c) {
            CellValue v = book.cell(r, c);
            if (v.kind() == CellValue::Kind::Text && v.text() == text) shown = true;
        }
        rows += shown;
    }
    return rows;
}

// The cells at the addresses, each a number.
std::vector<Cell> at(std::initializer_list<std::pair<const char*, double>> numbers) {
    std::vector<Cell> cells;
    for (const auto& [address, value] : numbers) cells.push_back({address, CellValue(value)});
    return cells;
}

struct RegisterCase {
    const char* name;
    std::function<RegisterLayout()> layout;
    std::string blank;        // listed on exactly one row
    std::vector<Cell> cells;  // the row and the totals
};

void PrintTo(const RegisterCase& c, std::ostream* os) { *os << c.name; }

const RegisterCase kRegisters[] = {
    {"KuRefund", [] { return registers::standardRefundRegister("Реестр купонов возврат(KU).xlt"); }, refunded(15),
     at({{"D9", 1000}, {"F9", 20}, {"I9", 1020}})},
    {"EnkorRefund", [] { return registers::standardRefundRegister("Реестр купонов возврат(Г5).xlt"); }, refunded(15),
     at({{"D9", 1000}, {"F9", 20}, {"I9", 1020}})},
    {"LayoutOneRefund", [] { return registers::layoutOneRefundRegister("Реестр купонов возврат(ДД)1.xlt"); },
     refunded(15), at({{"H9", 1000}, {"P9", 20}, {"Q9", 980}})},
    {"AngaraRefund", registers::angaraRefundRegister, refunded(15), at({{"E8", 1000}, {"G8", 150}, {"I8", 20}})},
    {"AngaraExchange", registers::angaraExchangeRegister, exchanged(15), at({{"G8", 400}, {"J8", 8}})},
    {"VimAviaReturn", registers::vimaviaReturnRegister, refunded(15),
     at({{"G7", -1000}, {"K7", -20}, {"L7", -1080}})},
    {"VimAviaExchange", registers::vimaviaExchangeRegister, exchanged(15), at({{"J7", 400}, {"M7", 8}})},
    {"PulkovoRefund", registers::pulkovoRefundRegister, refunded(15),
     at({{"F9", 1000}, {"G9", 150}, {"J9", -20}, {"F10", 1000}, {"J10", -20}})},
    {"AirportRefund", registers::airportRefundRegister, refunded(15),
     at({{"F10", 1000}, {"J10", 150}, {"L10", 20}, {"M10", 1080}})},
    {"AirportExchange", registers::airportExchangeRegister, exchanged(15),
     at({{"E10", 400}, {"K10", 8}, {"L10", 432}})},
    {"TransAeroUn1Refund", registers::transaeroUn1RefundRegister, refunded(15), at({{"H10", 1000}, {"K10", 150}})},
    {"TransAeroUnRefund", registers::transaeroUnRefundRegister, refunded(15),
     at({{"H9", -1000}, {"K9", -20}, {"L9", 150}, {"H10", -1000}, {"K10", -20}})},
    {"UralAviaRefund", [] { return registers::uralaviaRefundRegister(false, false); }, refunded(15),
     at({{"F10", 1000}, {"H10", 20}, {"I10", 150}, {"J10", 15}})},
    {"UralAviaExchange", registers::uralaviaExchangeRegister, exchanged(15),
     at({{"D10", 400}, {"I10", 150}, {"J10", 23}})},
    {"GeneralRefund", registers::generalRefundRegister, refunded(15),
     at({{"F10", 1000}, {"L10", 20}, {"M10", 1080}})},
    {"GeneralExchange", registers::generalExchangeRegister, exchanged(15),
     at({{"E10", 400}, {"K10", 8}, {"L10", 432}})},
    {"AeroflotSuRefund", registers::aeroflotSuRefundRegister, refunded(1),
     at({{"D12", 1000}, {"G12", 150}, {"H12", 100}})},
    {"AeroflotSuExchange", registers::aeroflotSuExchangeRegister, exchanged(1), at({{"D12", 400}, {"G12", 150}})},
    {"AeroflotRefund", registers::aeroflotRefundRegister, refunded(1),
     at({{"J9", 1000}, {"M9", 150}, {"J10", 1000}, {"M10", 150}})},
    {"AeroflotExchange", registers::aeroflotExchangeRegister, exchanged(1) + "(" + exchanged(1).substr(0, 8) + "00)",
     at({{"I9", 400}, {"L9", 150}, {"I10", 400}, {"L10", 150}})},
    {"SiberiaRefund", registers::siberiaRefundRegister, refunded(5), at({{"F10", 1000}, {"L10", 20}, {"M10", 1080}})},
    {"SiberiaExchange", registers::siberiaExchangeRegister, exchanged(5),
     at({{"E10", 400}, {"K10", 8}, {"L10", 432}})},
    {"DalRefund", [] { return registers::dalRefundRegister(0); }, refunded(4),
     at({{"C9", 1000}, {"E9", 20}, {"F9", 150}, {"G9", 10}, {"H9", 15}})},
    {"TkpRefund", registers::tkpRefundRegister, refunded(2),
     at({{"F7", 1000}, {"H7", 20}, {"J7", 150}, {"L7", 1080}})},
    {"TkpExchange", registers::tkpExchangeRegister, exchanged(2), at({{"D7", 400}, {"F7", 8}, {"H7", 150}})},
    {"SamaraRefund", [] { return registers::samaraRefundRegister(0); }, refunded(3), at({{"F10", 1000}})},
    {"SamaraExchange", [] { return registers::samaraExchangeRegister(0); }, exchanged(3),
     at({{"D7", 400}, {"F7", 8}, {"H7", 150}})},
    {"X8Refund", registers::x8RefundRegister, refunded(9),
     at({{"F13", 1000}, {"H13", 20}, {"K13", 150}, {"L13", 1080}})},
    {"KrasairRefund", [] { return registers::krasairRefundRegister(false); }, refunded(11),
     at({{"E10", 1000}, {"L10", 150}, {"M10", 950}})},
    {"KrasairExchange", [] { return registers::krasairExchangeRegister(false); }, exchanged(11), at({{"K8", 400}})},
    {"OrisantRefund", registers::orisantRefundRegister, refunded(15),
     at({{"F7", 1000}, {"H7", 20}, {"J7", 150}, {"L7", 1080}})},
    {"OrisantExchange", registers::orisantExchangeRegister, exchanged(15), at({{"D7", 400}, {"F7", 8}, {"H7", 150}})},
    {"BrilonRefunds", [] { return partners::brilonRegister(partners::BrilonRegister::Refunds); }, refunded(15),
     at({{"H10", 1000}, {"M10", 20}, {"N10", 1080}})},
    {"BrilonExchanges", [] { return partners::brilonRegister(partners::BrilonRegister::Exchanges); }, exchanged(15),
     at({{"K10", 150}})},
    {"ZarvikRefunds", [] { return partners::zarvikRegister(true); }, refunded(2),
     at({{"J10", 1000}, {"M10", 150}, {"N10", 1080}, {"O10", 20}})},
    {"RovendClearingRefund", partners::rovendClearingRefundRegister, refunded(2),
     at({{"L11", 1000}, {"P11", 150}, {"W11", 20}})},
};

using PenaltyRows = report_test::DocumentCases<RegisterCase, kDocuments>;

TEST_P(PenaltyRows, ListTheBlankOnceAndCountItOnce) {
    const RegisterCase& c = GetParam();
    ReportRun run(connection(), monthPeriod(2024, 5), may());
    ASSERT_TRUE(produce(registerJob(c.layout()), run));
    workbook::Workbook book = onlyReport();
    EXPECT_EQ(rowsShowing(book, c.blank), 1) << c.blank;
    expectCells(book, c.cells);
}

INSTANTIATE_TEST_SUITE_P(Registers, PenaltyRows, ::testing::ValuesIn(kRegisters),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Tickets of two coupons -------------------------------------------------

// The blank's penalties stand on one coupon's row (its first's, or on the
// office template's exchange register its second's, the row that shows the
// penalty document): every other row shows none, and the register's
// penalties add up to the 150 taken, its coupons' fares to the blank's.
const RegisterCase kTwoCouponRegisters[] = {
    {"AngaraRefund", registers::angaraRefundRegister, "", at({{"E8", 600}, {"G8", 150}, {"E9", 400}, {"G9", 0}})},
    {"PulkovoRefund", registers::pulkovoRefundRegister, "", at({{"G9", 150}, {"G10", 0}, {"F11", 1000}})},
    {"AirportRefund", registers::airportRefundRegister, "", join({at({{"J10", 150}}), {{"J11", CellValue()}}})},
    {"AirportExchange", registers::airportExchangeRegister, "",
     join({at({{"E10", 250}, {"L10", 270}, {"F11", 15}, {"L11", 165}}), {{"C11", CellValue(refunded(15).substr(0, 8) + "11")}}})},
    {"GeneralExchange", registers::generalExchangeRegister, "", at({{"L10", 270}, {"F11", 15}, {"L11", 165}})},
    {"SiberiaExchange", registers::siberiaExchangeRegister, "", at({{"L10", 270}, {"F11", 15}, {"L11", 165}})},
    {"TransAeroUn1Refund", registers::transaeroUn1RefundRegister, "", at({{"H11", 600}, {"K11", 150}, {"K10", 0}})},
    {"TransAeroUnRefund", registers::transaeroUnRefundRegister, "", at({{"L9", 150}, {"L10", 0}, {"H11", -1000}})},
    {"UralAviaRefund", [] { return registers::uralaviaRefundRegister(false, false); }, "",
     at({{"I10", 150}, {"J10", 15}, {"I11", 0}, {"J11", 0}})},
    {"UralAviaExchange", registers::uralaviaExchangeRegister, "",
     at({{"I10", 150}, {"J10", 20}, {"I11", 0}, {"J11", 3}})},
    {"AeroflotSuRefund", registers::aeroflotSuRefundRegister, "", at({{"G12", 150}, {"G13", 0}})},
    {"AeroflotSuExchange", registers::aeroflotSuExchangeRegister, "", at({{"G12", 150}, {"G13", 0}})},
    {"AeroflotRefund", registers::aeroflotRefundRegister, "", at({{"M9", 150}, {"M10", 0}, {"J11", 1000}, {"M11", 150}})},
    {"AeroflotExchange", registers::aeroflotExchangeRegister, "", at({{"L9", 150}, {"L10", 0}, {"I11", 400}, {"L11", 150}})},
    {"DalRefund", [] { return registers::dalRefundRegister(0); }, "",
     at({{"F9", 150}, {"H9", 15}, {"F10", 0}, {"H10", 0}})},
    {"TkpRefund", registers::tkpRefundRegister, "", at({{"J7", 150}, {"J8", 0}})},
    {"TkpExchange", registers::tkpExchangeRegister, "", at({{"H7", 150}, {"H8", 0}})},
    {"SamaraExchange", [] { return registers::samaraExchangeRegister(0); }, "", at({{"H7", 150}, {"H8", 0}})},
    {"X8Refund", registers::x8RefundRegister, "", at({{"K13", 150}, {"K14", 0}})},
    {"KrasairRefund", [] { return registers::krasairRefundRegister(false); }, "", at({{"L10", 150}, {"L11", 0}})},
    // the sale's own tax and fare, the whole ticket's, on its first row
    {"KrasairExchange", [] { return registers::krasairExchangeRegister(false); }, "",
     join({at({{"I8", 40}, {"K8", 400}}), {{"I9", CellValue()}, {"K9", CellValue()}}})},
    {"OrisantRefund", registers::orisantRefundRegister, "", at({{"J7", 150}, {"J8", 0}})},
    {"OrisantExchange", registers::orisantExchangeRegister, "", at({{"H7", 150}, {"H8", 0}})},
    {"BrilonExchanges", [] { return partners::brilonRegister(partners::BrilonRegister::Exchanges); }, "",
     at({{"K10", 150}})},
    {"ZarvikRefunds", [] { return partners::zarvikRegister(true); }, "", at({{"M10", 150}, {"M11", 0}})},
    {"RovendClearingRefund", partners::rovendClearingRefundRegister, "", at({{"P11", 150}, {"P12", 0}})},
    // A row per penalty, each coupon's own amounts on its first row alone:
    // the refund's penalties 100 and 50 on its first coupon's rows, its
    // second coupon's row after them; then the exchange's.
    {"GeneralMco", registers::generalMcoRegister, "",
     join({at({{"D10", 600}, {"I10", 22}, {"K10", 100}, {"L10", 698}, {"I11", 5}, {"K11", 50}, {"L11", 55},
               {"D12", 400}, {"I12", 8}, {"L12", 392}, {"D13", 250}, {"J13", 100}, {"J14", 50}, {"D15", 150}}),
           {{"D11", CellValue()}, {"D14", CellValue()}, {"K12", CellValue()}}})},
    {"AirportMco", registers::airportMcoRegister, "",
     join({at({{"D10", 600}, {"I10", 22}, {"K10", 100}, {"L10", 698}, {"I11", 5}, {"K11", 50}, {"L11", 55},
               {"D12", 400}, {"I12", 8}, {"L12", 392}, {"D13", 250}, {"J13", 100}, {"J14", 50}, {"D15", 150}}),
           {{"D11", CellValue()}, {"D14", CellValue()}, {"K12", CellValue()}}})},
};

using TwoCouponPenaltyRows = report_test::DocumentCases<RegisterCase, kTwoCouponDocuments>;

TEST_P(TwoCouponPenaltyRows, ShowTheBlanksPenaltiesOnOneRow) {
    const RegisterCase& c = GetParam();
    ReportRun run(connection(), monthPeriod(2024, 5), may());
    ASSERT_TRUE(produce(registerJob(c.layout()), run));
    expectCells(onlyReport(), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Registers, TwoCouponPenaltyRows, ::testing::ValuesIn(kTwoCouponRegisters),
                         [](const auto& info) { return std::string(info.param.name); });

// The numbers of a column over the rows, in any order.
std::multiset<double> numbersIn(const workbook::Workbook& book, int column, int firstRow, int lastRow) {
    std::multiset<double> numbers;
    for (int r = firstRow; r <= lastRow; ++r) {
        CellValue v = book.cell(r, column);
        if (v.kind() == CellValue::Kind::Int32) numbers.insert(v.int32());
        if (v.kind() == CellValue::Kind::Double) numbers.insert(v.number());
        if (v.kind() == CellValue::Kind::Currency) numbers.insert(v.currency().toDouble());
    }
    return numbers;
}

// The МСО registers whose rows list no coupon amounts: a row per penalty,
// never one per penalty and coupon.
TEST_F(TwoCouponPenaltyRows, MsoRegistersListEachPenaltyOnce) {
    struct Mso {
        const char* name;
        std::function<RegisterLayout()> layout;
        std::string blank;  // the refunded blank, as its rows show it ("": not shown)
        int column;         // the penalties' column (0: none)
        int rows;           // the register's rows from row 10, a penalty each
    };
    const Mso registers[] = {
        {"UralAvia", registers::uralaviaMcoRegister, refunded(15), 7, 14},
        {"Brilon", [] { return partners::brilonRegister(partners::BrilonRegister::Mso); }, "", 11, 4},
        // the refund's penalties in column 10, the exchange's in 11
        {"Siberia", registers::siberiaMcoRegister, "", 10, 2},
    };
    std::multiset<double> onePair{50.0, 100.0};
    for (const Mso& m : registers) {
        SCOPED_TRACE(m.name);
        for (const auto& saved : savedReports()) std::filesystem::remove(saved);
        ReportRun run(connection(), monthPeriod(2024, 5), may());
        ASSERT_TRUE(produce(registerJob(m.layout()), run));
        workbook::Workbook book = onlyReport();
        if (!m.blank.empty()) {
            EXPECT_EQ(rowsShowing(book, m.blank), 2);
        }
        if (m.column == 0) continue;
        std::multiset<double> penalties;
        for (int i = 0; i < m.rows / 2; ++i) penalties.insert(onePair.begin(), onePair.end());
        EXPECT_EQ(numbersIn(book, m.column, 10, 9 + m.rows), penalties);
        if (std::string(m.name) == "Siberia") {
            EXPECT_EQ(numbersIn(book, 11, 12, 13), onePair);
        }
    }
}

// Ровенд's МСО register lists coupons, not penalties: every coupon of a
// refunded or exchanged blank with penalties is one row with its own fare,
// however many penalties the blank has.
TEST_F(TwoCouponPenaltyRows, RovendMsoListsEachCouponOnceWithItsOwnFare) {
    ReportRun run(connection(), monthPeriod(2024, 5), may());
    ASSERT_TRUE(produce(registerJob(partners::rovendMsoRegister()), run));
    workbook::Workbook book = onlyReport();
    std::multiset<std::pair<std::string, double>> listed;
    double fares = 0;
    for (int r = 5; !book.cell(r, 1).isNull(); ++r) {
        listed.insert({book.cell(r, 2).text(), book.cell(r, 6).number()});
        fares += book.cell(r, 6).number();
    }
    std::multiset<std::pair<std::string, double>> coupons;
    for (int type : {1, 2, 3, 4, 5, 9, 11, 15})
        coupons.insert({{refunded(type), 600}, {refunded(type), 400}, {exchanged(type), 250}, {exchanged(type), 150}});
    EXPECT_EQ(listed, coupons);
    EXPECT_EQ(fares, 8 * (1000 + 400));
}

// The letters add the refunds and exchanges up: the blank's penalties count
// once, and its fare too.
struct LetterCase {
    const char* name;
    std::function<LetterLayout()> layout;
    std::function<void(Params&)> params;
    std::vector<Cell> cells;
};

void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }

const LetterCase kLetters[] = {
    // the refund's penalties, then the exchange's
    {"Pulkovo", letters::pulkovoLetter, {}, at({{"B16", 300}})},
    // the refunds counted, their fine
    {"Aeroflot", [] { return letters::aeroflotLetter(false); }, [](Params& p) { p.set(param::kCarriage, 1); },
     at({{"C36", 1}, {"D40", 150}})},
    // the fine dated in the period, the refunded fare, the fine
    {"TransAeroOneColumn", letters::transaeroOneColumnLetter, {}, at({{"F15", 150}, {"F16", 1000}, {"F19", 150}})},
    // the refund's fare and fine, the exchange's fine and fare
    {"VladivostokVariant2", letters::vladivostokVariant2Letter, {},
     at({{"C21", 1000}, {"C25", 150}, {"C19", 150}, {"D21", 400}})},
};

using PenaltyTotals = report_test::DocumentCases<LetterCase, kDocuments>;

TEST_P(PenaltyTotals, CountTheBlankOnce) {
    const LetterCase& c = GetParam();
    ReportRun run(connection(), monthPeriod(2024, 5), may(c.params));
    ASSERT_TRUE(produceLetter(c.layout(), run));
    expectCells(onlyReport(), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Letters, PenaltyTotals, ::testing::ValuesIn(kLetters),
                         [](const auto& info) { return std::string(info.param.name); });

// Over tickets of two coupons each blank's penalties count once: a letter's
// penalties are the 150 taken on the refunded blank (and as much on the
// exchanged one), its penalty commission the 15 taken with them.
const LetterCase kTwoCouponLetters[] = {
    {"Pulkovo", letters::pulkovoLetter, {}, at({{"B16", 300}})},
    {"Aeroflot", [] { return letters::aeroflotLetter(false); }, [](Params& p) { p.set(param::kCarriage, 1); },
     at({{"D36", -1000}, {"D40", 150}})},
    {"AeroflotVariant1", [] { return letters::aeroflotLetter(true); }, [](Params& p) { p.set(param::kCarriage, 1); },
     at({{"E50", -1000}, {"D54", 150}})},
    {"TransAeroOneColumn", letters::transaeroOneColumnLetter, {}, at({{"F15", 150}, {"F16", 1000}, {"F19", 150}})},
    {"VladivostokVariant2", letters::vladivostokVariant2Letter, {}, at({{"C19", 150}, {"C21", 1000}, {"C25", 150}})},
    // the exchange's penalty, the refund's; the commission: the coupons' own
    // (-20 of the refund, 8 of the exchange) and the exchange's penalty's 15
    {"UralAvia", [] { return letters::uralLetter(false); }, [](Params& p) { p.set(param::kCarriage, 0); },
     at({{"C14", 150}, {"C19", 150}, {"C20", 3}})},
    {"UralAviaFeeRows", [] { return letters::uralLetter(true); }, [](Params& p) { p.set(param::kCarriage, 0); },
     at({{"C14", 150}, {"C21", 150}, {"C24", 3}})},
    {"Samara", letters::samaraLetter, {}, at({{"C19", 150}})},
    {"Orisant", [] { return letters::orisantLetter(false); },
     [](Params& p) { p.set(letters::kCutOffDayAfter, letters::orisantCutOffDayAfter()); }, at({{"C34", 150}})},
    {"OrisantReport4", [] { return letters::orisantLetter(true); },
     [](Params& p) { p.set(letters::kCutOffDayAfter, letters::orisantCutOffDayAfter()); },
     at({{"C33", 150}, {"C34", 150}})},
    {"Rovend", partners::rovendLetter, {}, at({{"G21", 1000}, {"G23", 150}})},
};

using TwoCouponPenaltyTotals = report_test::DocumentCases<LetterCase, kTwoCouponDocuments>;

TEST_P(TwoCouponPenaltyTotals, CountEachBlanksPenaltiesOnce) {
    const LetterCase& c = GetParam();
    ReportRun run(connection(), monthPeriod(2024, 5), may(c.params));
    ASSERT_TRUE(produceLetter(c.layout(), run));
    expectCells(onlyReport(), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Letters, TwoCouponPenaltyTotals, ::testing::ValuesIn(kTwoCouponLetters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
