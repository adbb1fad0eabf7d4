// The general coupon register over May 2024, when the fixture holds only
// the documents below: a blank type of its own and one sale of another;
// every variant's rows, the coupon rule's numbering gaps, the header cells
// and what moved below the rows.
#include <gtest/gtest.h>

#include <functional>

#include "reports/common/report_run.h"
#include "reports/registers/general_registers.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using namespace registers;
using report_test::Cell;
using workbook::CellValue;

// A default-built value stands for a cell with nothing in it, which the cases keep apart from a
// written zero. The free ticket in Sale has both: 0 as its fare in D, and nothing in Q because its
// pay kind has no label.
const CellValue kEmpty;

using report_test::date;
using report_test::join;
using report_test::row;

// Ends in "values", so a document is this text followed by a tuple of thirteen entries in exactly
// this column order. The last five positions carry much of the difference between documents: 9711
// has 555 as IDNUMBER, while 9712 has 3000000001 as IDBSOFINE and 150, 15 and 7.5 as PRICE, TAXRU
// and COMMISION. Leaving out a null makes the tuple one value short of the column list.
const char* const kSell =
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, "
    "IDBSOFINE, IDNUMBER, PRICE, TAXRU, COMMISION) values ";

// Documents are tied by blank number and not by key: refund 9711 repeats the number of sale 9701,
// penalty 9712 names that number in IDBSOFINE, and penalty 9722 points at exchange 9721 in the
// same way. Refund 9713 carries 3000000099 there, and no penalty points back at its own
// 3000000002. The cases share this list, so a document added for one register can shift the rows
// of another; Mco, for instance, collects coupons of both the refunds and the exchange.
const std::vector<std::string> kDocuments = {
    "insert into BSO (IDBSO, IDAIR, BSONAME) values (30, 2, 'GEN')",
    // a sale of three coupons, both pay parts, the third without fare
    std::string(kSell) + "(9701, 30, 2, 7, 7, 1, '06.05.2024 10:00', '3000000001', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, PRICEP, TAXRU, TAXRUP, FUEL, FUELP, AGS, AGSP, CKS,"
    " CKSP, PERSENT, COMMISION, IVU, IVUP, BRON, BRONP, SBORVPD, SBORVPDP, BACKPAY, BACKPAYP, VSEGOSPASS)"
    " values (97011, 9701, 1, 1000, 200, 100, 20, 50, 5, 10, 2, 3, 1, 5, 60, 4, 1, 6, 2, 7, 3, 8, 4, 1400)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (97012, 9701, 2, 300)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (97013, 9701, 3, 0)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (97011, 1, 9701)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (97012, 2, 9701)",
    // a free ticket without carriage type, paid in a kind without a label
    std::string(kSell) + "(9702, 30, null, 6, 6, 5, '07.05.2024', '3000000002', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (97021, 9702, 1, 0)",
    std::string(kSell) + "(9703, 30, 1, 1, 1, 1, '08.05.2024', '3000000003', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (97031, 9703, 1, 500)",
    // another blank type
    std::string(kSell) + "(9704, 13, 2, 1, 1, 1, '09.05.2024', '1300000704', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (97041, 9704, 1, 700)",
    // the sale's refund with a penalty on the blank; a refund without one
    std::string(kSell) + "(9711, 30, 2, 1, 1, 2, '10.05.2024 12:00', '3000000001', null, 555, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, FUEL, AGS, CKS, PERSENT, COMMISION, FINE)"
    " values (97111, 9711, 1, -1234.99, -100.5, -40, -10.7, -5.2, 5, -56.789, -20)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (97112, 9711, 2, -300)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (97113, 9711, 3, 0)",
    std::string(kSell) + "(9712, 30, 2, 1, 1, 4, '11.05.2024', '3000000009', '3000000001', null, 150, 15, 7.5)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (97121, 9712, 1, 150)",
    std::string(kSell) + "(9713, 30, 2, 2, 2, 2, '12.05.2024', '3000000002', '3000000099', null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, COMMISION) values (97131, 9713, 1, -100, -0.29)",
    // an exchange of two coupons with a penalty on the new blank
    std::string(kSell) + "(9721, 30, 2, 1, 1, 6, '14.05.2024 10:00', '3000000021', '3000000001', null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, FUEL, AGS, PERSENT, COMMISION)"
    " values (97211, 9721, 1, 800, 80, 30, 9.9, 5, 40.456)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (97212, 9721, 2, 0)",
    std::string(kSell) + "(9722, 30, 2, 1, 1, 4, '15.05.2024', '3000000022', '3000000021', null, 99.5, 10, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (97221, 9722, 1, 99.5)",
    // two voids
    std::string(kSell) + "(9731, 30, 2, 1, 1, 3, '16.05.2024 10:00', '3000000031', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (97311, 9731, 1, 0)",
    std::string(kSell) + "(9732, 30, 2, 1, 1, 3, '17.05.2024', '3000000032', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (97321, 9732, 1, 0)",
};

// One register variant with the choices that select its rows and the cells it must leave behind.
// It is plain data, so a new variant is a new entry in kCases and needs no change in the test body
// as long as these choices describe it.
struct GeneralCase {
    const char* name;
    // Holds the layout's factory and not a finished layout, so the layout is built when the test
    // body calls it and not while the table is set up during static initialisation.
    std::function<RegisterLayout()> layout;
    // Must point to a string even when nothing is chosen, because the test reads its first
    // character.
    const char* blank;  // "" none chosen
    // The cases show the label that goes with it: 0 leaves the heading cell empty, 1 gives МВЛ, 2
    // gives ИНТ and 3 gives both. Among the sales of blank type 30, 1 picks 9703 with IDCARRYTYPE
    // 1, whereas 0 picks 9701 with type 2 and 9702 with none. The refunds and the exchange have
    // type 2, which is why they come out empty under 2 and 3.
    int carriage;
    // May be a partial picture of the sheet: SaleInternational names A, B and D of row 10 and
    // leaves the others unstated. The empty cell expected under the last row is what shows that no
    // further row was written.
    std::vector<Cell> cells;
};

// The office, the period and the blank code, written before the rows.
std::vector<Cell> header(const char* blankCode, int signatureRowsMoved, const char* signatureColumn = "G") {
    // The column varies by template: the void register has its signatures in D, the other cases
    // that call this helper have them in G.
    std::string column = signatureColumn;
    // Rows 14 and 17 are where the signatures stand with no register rows, and they move down by
    // one for each row written. Sale writes rows 10 to 12, so it passes 3 and finds them in 17 and
    // 20; Exchange writes two rows and finds them in 16 and 19. A case that gains a row needs this
    // count raised along with its new cells.
    return join({row(1, {{"A", kEmpty}}),
                 row(2, {{"B", CellValue("Агентство Морвел")}, {"E", CellValue("0042")},
                         {"G", CellValue("01.05.2024 - 31.05.2024")}}),
                 row(4, {{"C", CellValue("22-33-44")}, {"H", CellValue("office@example.org")}}),
                 row(5, {{"A", CellValue(blankCode)}}),
                 row(14 + signatureRowsMoved, {{column, CellValue("Директоров Д.Д.")}}),
                 row(17 + signatureRowsMoved, {{column, CellValue("Счетова С.С.")}})});
}

const GeneralCase kCases[] = {
    {"Sale", generalSaleRegister, "GEN", 0,
     join({header("Код бланка GEN", 3),
           row(7, {{"A", kEmpty}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("3000000001")}, {"C", date(6, 5, 10)}, {"D", CellValue(1200.0)},
                    {"E", CellValue(120.0)}, {"F", CellValue(55.0)}, {"G", CellValue(16.0)}, {"H", CellValue(5.0)},
                    {"I", CellValue(60.0)}, {"J", CellValue(1326.0)}, {"K", CellValue("MOW-LED")},
                    {"L", CellValue(5.0)}, {"M", CellValue(8.0)}, {"N", CellValue(10.0)}, {"O", CellValue(12.0)},
                    {"P", CellValue(1400.0)}, {"Q", CellValue("Нал+п/п")}}),
           row(11, {{"A", CellValue(2)}, {"B", CellValue("3000000001")}, {"D", CellValue(300.0)},
                    {"J", CellValue(300.0)}, {"K", CellValue("MOW-LED")}, {"Q", CellValue("Нал+п/п")}}),
           // the third coupon has no fare: passed over, its number with it
           row(12, {{"A", CellValue(4)}, {"B", CellValue("3000000002")}, {"C", date(7, 5)}, {"D", CellValue(0.0)},
                    {"J", CellValue(0.0)}, {"Q", kEmpty}}),
           row(13, {{"A", kEmpty}, {"B", kEmpty}}),
           row(14, {{"B", CellValue("Итого:")}})})},
    {"SaleInternational", generalSaleRegister, "GEN", 1,
     join({row(7, {{"A", CellValue("МВЛ")}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("3000000003")}, {"D", CellValue(500.0)}}),
           row(11, {{"A", kEmpty}})})},
    // no blank type chosen: every blank type
    {"SaleOfEveryBlankType", generalSaleRegister, "", 0,
     join({row(5, {{"A", CellValue("Код бланка ")}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("1300000704")}, {"D", CellValue(700.0)}}),
           row(11, {{"A", CellValue(2)}, {"B", CellValue("3000000001")}}),
           row(13, {{"A", CellValue(5)}, {"B", CellValue("3000000002")}}),
           row(14, {{"A", kEmpty}})})},
    {"Refund", generalRefundRegister, "GEN", 0,
     join({header("Код бланка GEN", 3),
           row(6, {{"A", kEmpty}}),
           // with a second document: the number, then it
           row(10, {{"A", CellValue(1)}, {"B", CellValue("555")}, {"C", CellValue("3000000001")},
                    {"D", CellValue("3000000009")}, {"E", CellValue("10.05.2024 12:00:00")}, {"F", CellValue(1234)},
                    {"G", CellValue(100)}, {"H", CellValue(40)}, {"I", CellValue(15)}, {"J", CellValue(-20.0)},
                    {"K", CellValue(5.0)}, {"L", CellValue(56.789)}, {"M", CellValue(1334.601)},
                    {"N", CellValue("Нал.")}}),
           // a further coupon: the numbers and the pay kind alone
           row(11, {{"A", CellValue(2)}, {"B", CellValue("555")}, {"C", CellValue("3000000001")},
                    {"D", CellValue("3000000009")}, {"E", CellValue("10.05.2024 12:00:00")}, {"F", kEmpty},
                    {"L", kEmpty}, {"M", kEmpty}, {"N", CellValue("Нал.")}}),
           // without one: the refunded blank, then the number
           row(12, {{"A", CellValue(4)}, {"B", kEmpty}, {"C", CellValue("3000000099")},
                    {"D", CellValue("3000000002")}, {"E", CellValue("12.05.2024")}, {"F", CellValue(100)},
                    {"L", CellValue(0.29)}, {"M", CellValue(99.71)}, {"N", CellValue("п/п")}}),
           row(14, {{"B", CellValue("Итого:")}})})},
    {"RefundInternationalIsEmpty", generalRefundRegister, "GEN", 2,
     join({row(6, {{"A", CellValue("ИНТ")}}), row(10, {{"A", kEmpty}}), row(11, {{"B", CellValue("Итого:")}})})},
    {"Exchange", generalExchangeRegister, "GEN", 0,
     join({header("Код бланка GEN", 2),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("3000000021")}, {"C", CellValue("3000000001")},
                    {"D", date(14, 5, 10)}, {"E", CellValue(800)}, {"F", CellValue(80)}, {"G", CellValue(30)},
                    {"H", CellValue(9)}, {"J", CellValue(5.0)}, {"K", CellValue(40.45)}, {"L", CellValue(839.54)},
                    {"M", CellValue("Нал.")}}),
           // the second coupon: the penalty document, its tax and its whole amount
           row(11, {{"A", CellValue(2)}, {"B", CellValue("3000000021")}, {"C", CellValue("3000000022")},
                    {"D", kEmpty}, {"E", kEmpty}, {"F", CellValue(10.0)}, {"K", kEmpty}, {"L", CellValue(109.5)},
                    {"M", CellValue("Нал.")}})})},
    {"ExchangeBothKinds", generalExchangeRegister, "GEN", 3,
     join({row(7, {{"A", CellValue("МВЛ+ИНТ")}}), row(10, {{"A", kEmpty}})})},
    // the period at (2,7): the office code holds (2,5)
    {"Void", generalVoidRegister, "GEN", 0,
     join({header("Код бланка GEN", 2, "D"),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("3000000031")}, {"C", date(16, 5, 10)}}),
           row(11, {{"A", CellValue(2)}, {"B", CellValue("3000000032")}, {"C", date(17, 5)}}),
           row(13, {{"A", CellValue("Всего аннулировано:")}, {"C", CellValue(2)}})})},
    {"Mco", generalMcoRegister, "GEN", 0,
     join({row(2, {{"B", CellValue("Агентство Морвел")}, {"G", CellValue("01.05.2024 - 31.05.2024")}}),
           row(5, {{"A", kEmpty}}),
           // a refund's first coupon: its penalty in column 11
           row(10, {{"A", CellValue(1)}, {"B", CellValue("3000000009")}, {"C", date(10, 5, 12)}, {"D", CellValue(1234)},
                    {"E", CellValue(15.0)}, {"F", CellValue(40)}, {"G", CellValue(15)}, {"H", CellValue(5.0)},
                    {"I", CellValue(63.5)}, {"J", kEmpty}, {"K", CellValue(150.0)}, {"L", CellValue(1398.0)},
                    {"M", CellValue("Нал.")}, {"N", CellValue("555")}}),
           // its second coupon: the coupon's own commission alone, the
           // penalty's being on the first
           row(11, {{"A", CellValue(2)}, {"D", CellValue(300)}, {"E", kEmpty}, {"I", CellValue(0.0)}, {"K", kEmpty},
                    {"L", CellValue(300.0)}}),
           row(12, {{"A", CellValue(3)}, {"D", CellValue(0)}}),
           // an exchange's first coupon: its penalty in column 10
           row(13, {{"A", CellValue(4)}, {"B", CellValue("3000000022")}, {"I", CellValue(40.0)},
                    {"J", CellValue(99.5)}, {"K", kEmpty}, {"L", CellValue(908.5)}}),
           row(14, {{"A", CellValue(5)}, {"J", kEmpty}}),
           row(19, {{"G", CellValue("Директоров Д.Д.")}})})},
};

using GeneralRegisters = report_test::DocumentCases<GeneralCase, kDocuments, testing_support::kEarlierKopecks>;

// Runs one entry of kCases: its choices go into the parameters, the register is produced for May,
// and the sheet is compared with the entry's cells.
TEST_P(GeneralRegisters, WriteTheExpectedCells) {
    const GeneralCase& c = GetParam();
    Params params = report_test::officeParams();
    // This code and the phone and mail address after it come back in header(), in rows 2 and 4, so
    // a change here needs the same change there.
    params.set(param::kCode, "0042");
    params.set(param::kPhone, "22-33-44");
    params.set(param::kEmail, "office@example.org");
    params.set(param::kCarriage, c.carriage);
    // Flag and name go together. The flag is false for an empty name, and then the sale of blank
    // type 13 comes in beside those of type 30; the name is still set, so the heading ends right
    // after "Код бланка ".
    params.setFlag(param::kBlankChosen, *c.blank != '\0');
    params.set(param::kBlankName, c.blank);
    // The month has to cover the documents' dates, 6 to 17 May, and it is also printed in row 2 as
    // 01.05.2024 - 31.05.2024.
    expectRegister(c.layout(), monthPeriod(2024, 5), params, c.cells);
}

// GoogleTest makes the case name the last part of the test's name, so it must be unique in the
// table and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GeneralRegisters, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
