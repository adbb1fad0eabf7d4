// The Сибирь registers over June 2024, when the fixture holds only the
// documents below: every variant's rows on the shared office templates, the
// coupon-2 branch of the exchange, the pay kinds without a label, the
// airline and carriage filters, the void count under the list.
#include <gtest/gtest.h>

#include <functional>

#include "reports/common/report_run.h"
#include "reports/registers/register_parts.h"
#include "reports/registers/siberia_registers.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using namespace registers;
using report_test::Cell;
using report_test::date;
using report_test::join;
using report_test::row;
using workbook::CellValue;

// A blank cell. A case lists it to check that a cell was left alone or that the list has ended. It
// has to stand above kCases, because objects of one file are initialized in written order and the
// table is built from it.
const CellValue kEmpty;

// Thirteen values must follow in this order. IDOPERATIONTYPE decides what the document is: 1 a
// sale, 2 a refund, 3 a void, 4 a penalty, 5 a free ticket, 6 an exchange. A penalty names in
// IDBSOFINE the blank of the refund or exchange it belongs to and keeps its own amount and tax in
// PRICE and TAXRU, which are null for the rest. The МСО register adds those two, 150 + 15 = 165,
// and dates the row by the refund, 10.06 at 12:00, not by the penalty's 11.06.
const char* const kSell =
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, "
    "IDBSOFINE, IDNUMBER, PRICE, TAXRU, COMMISION) values ";

// Blank 0500007701 is sold, refunded and then exchanged for 0500007721. Both penalty 7712 and
// exchange 7721 carry it in IDBSOFINE, so the refund's penalty has to be found by operation type
// as well as by number. Refund 7713 has an IDBSOFINE of its own, but no penalty names its blank,
// so its penalty column stays blank. A document added in June can shift the rows, signatures and
// counts of several cases. The vector must remain a namespace-scope object, since the fixture
// takes it as a template argument.
const std::vector<std::string> kDocuments = {
    // a sale of three coupons, both pay parts
    std::string(kSell) + "(7701, 5, 2, 7, 7, 1, '06.06.2024 10:00', '0500007701', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE, PRICEP, TAXRU, TAXRUP, FUEL, FUELP, AGS, AGSP,"
    " CKS, CKSP, PERSENT, COMMISION) values (77011, 7701, 1, 5, 1000, 200, 100, 20, 50, 5, 10, 2, 3, 1, 5, 60)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE) values (77012, 7701, 2, 5, 300)",
    // a free ticket of another airline, without carriage type, in a pay kind without a label
    std::string(kSell) + "(7702, 5, null, 6, 6, 5, '07.06.2024', '0500007702', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE) values (77021, 7702, 1, 1, 0)",
    // a sale of carriage type 5 (listed under МВЛ) and one of another blank type
    std::string(kSell) + "(7703, 5, 5, 1, 1, 1, '08.06.2024', '0500007704', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE) values (77031, 7703, 1, 5, 500)",
    std::string(kSell) + "(7704, 13, 2, 1, 1, 1, '09.06.2024', '1300000704', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE) values (77041, 7704, 1, 5, 700)",
    // the sale's refund with a penalty on the blank; a refund without one
    std::string(kSell) + "(7711, 5, 2, 1, 1, 2, '10.06.2024 12:00', '0500007701', null, 555, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE, TAXRU, FUEL, AGS, CKS, PERSENT, COMMISION, FINE)"
    " values (77111, 7711, 1, 5, -1234.99, -100.5, -40, -10.7, -5.2, 5, -56.789, -20)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE) values (77112, 7711, 2, 5, -300)",
    std::string(kSell) + "(7712, 5, 2, 1, 1, 4, '11.06.2024', '0500007709', '0500007701', null, 150, 15, 7.5)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE) values (77121, 7712, 1, 5, 150)",
    std::string(kSell) + "(7713, 5, 2, 2, 2, 2, '12.06.2024', '0500007702', '0500007799', null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE, COMMISION) values (77131, 7713, 1, 5, -100, -0.29)",
    // an exchange of two coupons with a penalty on the new blank
    std::string(kSell) + "(7721, 5, 2, 1, 1, 6, '14.06.2024 10:00', '0500007721', '0500007701', null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE, TAXRU, FUEL, AGS, CKS, CKSP, PERSENT, COMMISION,"
    " FINE) values (77211, 7721, 1, 5, 800, 80, 30, 9.9, 3.7, 1, 5, 40.456, 12)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE, FINE) values (77212, 7721, 2, 5, 0, 2)",
    std::string(kSell) + "(7722, 5, 2, 1, 1, 4, '15.06.2024', '0500007722', '0500007721', null, 99.5, 10, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE) values (77221, 7722, 1, 5, 99.5)",
    // two voids
    std::string(kSell) + "(7731, 5, 2, 1, 1, 3, '16.06.2024 10:00', '0500007731', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE) values (77311, 7731, 1, 5, 0)",
    std::string(kSell) + "(7732, 5, 2, 1, 1, 3, '17.06.2024', '0500007732', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE) values (77321, 7732, 1, 5, 0)",
};

// One run of a register: what to build, the two filters and the cells to find. The month and the
// office details are the same for each case and are set in the test body.
struct SiberiaCase {
    const char* name;
    // A factory instead of a finished layout, so the layout is built while its test runs, not
    // while the table is initialized.
    std::function<RegisterLayout()> layout;
    // Matched against the airline of the coupon: "S7" keeps both coupons of 0500007701 and drops
    // the free ticket, whose coupon has another AIRID.
    const char* airline;  // "" none chosen
    // 0 lists type 2 and documents without a type, and leaves A7 blank; 1 takes in type 5; 3
    // prints both kinds in A7 and leaves type 2 out, so the exchange list is empty.
    int carriage;
    // Cells not listed are not checked: row 11 of "Sale" omits the blank number that
    // "SaleOfOneAirline" checks for the same coupon. A cell that must be blank therefore has to be
    // listed with kEmpty.
    std::vector<Cell> cells;
};

// The office cells and signatures the templates share. The signatures stand on rows 14 and 17 of
// an empty template and move down one row for each row listed, so three sale rows put them on 17
// and 20; pass the number of rows the case expects. The void register has them in column D. The
// code, phone and mail address must equal those set in the test body.
std::vector<Cell> header(int signatureRowsMoved, const char* signatureColumn = "G") {
    std::string column = signatureColumn;
    return join({row(2, {{"B", CellValue("Агентство Морвел")}, {"E", CellValue("0042")},
                         {"G", CellValue("01.06.2024 - 30.06.2024")}}),
                 row(4, {{"C", CellValue("22-33-44")}, {"H", CellValue("office@example.org")}}),
                 row(14 + signatureRowsMoved, {{column, CellValue("Директоров Д.Д.")}}),
                 row(17 + signatureRowsMoved, {{column, CellValue("Счетова С.С.")}})});
}

// Sale total J10: 1200 + 120 + 50 + 16 - 60 = 1326. Refund amounts lose their sign and are cut,
// not rounded: -1234.99 gives 1234 and -56.789 gives 56.78, while the penalty in J keeps its
// minus. Totals start from the uncut amounts: 1391.39 - 56.789 = 1334.601, shown as 1334.6. The
// 0.29 commission matters because 0.29 * 100 is just under 29 in binary, and a plain cut would
// give 0.28. Exchange L10 leaves the fuel out: 800 + 80 - 40.456 = 839.544, shown as 839.54. The
// void count stands one row below the first free row.
const SiberiaCase kCases[] = {
    {"Sale", siberiaSaleRegister, "", 0,
     join({header(3),
           row(7, {{"A", kEmpty}}),
           // column 6 takes the payment-order fuel, column 10 does not
           row(10, {{"A", CellValue(1)}, {"B", CellValue("0500007701")}, {"C", date(6, 6, 10)}, {"D", CellValue(1200.0)},
                    {"E", CellValue(120.0)}, {"F", CellValue(55.0)}, {"G", CellValue(16.0)}, {"H", CellValue(5.0)},
                    {"I", CellValue(60.0)}, {"J", CellValue(1326.0)}, {"K", CellValue("Нал+п/п")},
                    {"L", kEmpty}}),
           row(11, {{"A", CellValue(2)}, {"D", CellValue(300.0)}, {"J", CellValue(300.0)}}),
           // a pay kind without a label leaves the cell alone
           row(12, {{"A", CellValue(3)}, {"B", CellValue("0500007702")}, {"K", kEmpty}}),
           row(13, {{"A", kEmpty}}),
           row(14, {{"B", CellValue("Итого:")}})})},
    {"SaleOfOneAirline", siberiaSaleRegister, "S7", 0,
     join({row(11, {{"A", CellValue(2)}, {"B", CellValue("0500007701")}}), row(12, {{"A", kEmpty}})})},
    {"SaleInternationalTakesType5", siberiaSaleRegister, "", 1,
     join({row(7, {{"A", CellValue("МВЛ")}}), row(10, {{"B", CellValue("0500007704")}, {"D", CellValue(500.0)}}),
           row(11, {{"A", kEmpty}})})},
    {"Refund", siberiaRefundRegister, "", 0,
     join({header(3),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("555")}, {"C", CellValue("0500007701")},
                    {"D", CellValue("0500007709")}, {"E", CellValue("10.06.2024 12:00:00")}, {"F", CellValue(1234)},
                    {"G", CellValue(100)}, {"H", CellValue(40)}, {"I", CellValue(15)}, {"J", CellValue(-20.0)},
                    {"K", CellValue(5.0)}, {"L", CellValue(56.78)}, {"M", CellValue(1334.6)},
                    {"N", CellValue("Нал.")}}),
           // a further coupon: the numbers, the date and the pay kind
           row(11, {{"A", CellValue(2)}, {"B", CellValue("555")}, {"D", CellValue("0500007709")},
                    {"E", CellValue("10.06.2024 12:00:00")}, {"F", kEmpty}, {"J", kEmpty}, {"M", kEmpty},
                    {"N", CellValue("Нал.")}}),
           row(12, {{"A", CellValue(3)}, {"B", kEmpty}, {"C", CellValue("0500007702")}, {"D", kEmpty},
                    {"F", CellValue(100)}, {"L", CellValue(0.29)}, {"M", CellValue(99.71)}, {"N", CellValue("п/п")}}),
           row(13, {{"A", kEmpty}})})},
    {"Exchange", siberiaExchangeRegister, "", 0,
     join({header(2),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("0500007721")}, {"C", CellValue("0500007701")},
                    {"D", date(14, 6, 10)}, {"E", CellValue(800)}, {"F", CellValue(80)}, {"G", CellValue(30)},
                    {"H", CellValue(12.0)}, {"I", CellValue(4)}, {"J", CellValue(5.0)}, {"K", CellValue(40.45)},
                    {"L", CellValue(839.54)}, {"M", CellValue("Нал.")}}),
           // the second coupon: the penalty document, its tax and every penalty
           row(11, {{"A", CellValue(2)}, {"B", CellValue("0500007721")}, {"C", CellValue("0500007722")},
                    {"D", kEmpty}, {"E", kEmpty}, {"F", CellValue(10.0)}, {"H", kEmpty}, {"K", kEmpty},
                    {"L", CellValue(111.5)}, {"M", CellValue("Нал.")}})})},
    {"ExchangeBothKindsIsEmpty", siberiaExchangeRegister, "", 3,
     join({row(7, {{"A", CellValue("МВЛ+ИНТ")}}), row(10, {{"A", kEmpty}})})},
    {"Void", siberiaVoidRegister, "", 0,
     join({header(2, "D"),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("0500007731")}, {"C", date(16, 6, 10)}}),
           row(11, {{"A", CellValue(2)}, {"B", CellValue("0500007732")}}),
           row(13, {{"C", CellValue(2)}})})},
    {"VoidOfAnotherAirlineIsEmpty", siberiaVoidRegister, "SU", 0,
     join({row(10, {{"A", kEmpty}}), row(11, {{"C", CellValue(0)}})})},
    // the refund's penalty in column 10, the exchange's in column 11
    {"Mco", siberiaMcoRegister, "", 0,
     join({header(2),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("0500007709")}, {"C", date(10, 6, 12)}, {"D", kEmpty},
                    {"J", CellValue(150.0)}, {"K", kEmpty}, {"L", CellValue(165.0)}, {"M", CellValue("Нал.")},
                    {"N", CellValue("555")}}),
           row(11, {{"A", CellValue(2)}, {"B", CellValue("0500007722")}, {"J", kEmpty}, {"K", CellValue(99.5)},
                    {"L", CellValue(109.5)}}),
           row(12, {{"A", kEmpty}})})},
};

using SiberiaRegisters = report_test::DocumentCases<SiberiaCase, kDocuments, testing_support::kEarlierKopecks>;

TEST_P(SiberiaRegisters, WriteTheExpectedCells) {
    const SiberiaCase& c = GetParam();
    Params params = report_test::officeParams();
    params.set(param::kCode, "0042");
    params.set(param::kPhone, "22-33-44");
    params.set(param::kEmail, "office@example.org");
    params.set(param::kCarriage, c.carriage);
    // The flag is derived from the code, so a case cannot name an airline and leave the choice
    // switched off.
    params.setFlag(kAirlineChosen, *c.airline != '\0');
    params.set(kAirline, c.airline);
    // All the documents are dated June 2024, so another month would leave each list empty.
    expectRegister(c.layout(), monthPeriod(2024, 6), params, c.cells);
}

// The case name becomes part of the test name, so googletest needs it unique and made of ASCII
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SiberiaRegisters, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
