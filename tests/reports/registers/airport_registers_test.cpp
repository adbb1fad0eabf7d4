// The airport's coupon registers over July 2024, when the fixture holds
// only the documents below and assigns blank types PL and UN to the
// airport: the sale's heading rows per blank type and its numbering gaps,
// the pay label by the pay code, the refund's pay kind 18 and carriage
// filters, the penalty columns, the void count under the list, and no
// blank type assigned at all.
#include <gtest/gtest.h>

#include <functional>

#include "reports/common/period.h"
#include "reports/registers/airport_registers.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using namespace registers;
using report_test::Cell;
using report_test::date;
using report_test::join;
using report_test::row;
using workbook::CellValue;

const CellValue kEmpty;

const char* const kSell =
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, "
    "IDBSOFINE, IDNUMBER, PRICE, TAXRU, COMMISION) values ";
const char* const kCoupon = "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values ";

const std::vector<std::string> kDocuments = {
    // PL (15): a sale of three coupons, paid by one kind and coded as another, with a route
    std::string(kSell) + "(8801, 15, 2, 1, 7, 1, '03.07.2024 10:00', '1500008801', null, null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, PRICEP, TAXRU, TAXRUP, FUEL, FUELP, AGS, AGSP, CKS,"
    " CKSP, PERSENT, COMMISION, ITOGO) values (88011, 8801, 1, 1000, 200, 100, 20, 50, 5, 10, 2, 3, 1, 5, 60, 1376)",
    std::string(kCoupon) + "(88012, 8801, 2, 300)",
    std::string(kCoupon) + "(88013, 8801, 3, 0)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (88011, 1, 8801)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (88012, 2, 8801)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (88013, 3, 8801)",
    // UN (16): a sale of another kind and a free ticket without carriage type or pay code
    std::string(kSell) + "(8802, 16, 2, 1, 2, 7, '04.07.2024', '1600008802', null, null, null, null, null)",
    std::string(kCoupon) + "(88021, 8802, 1, 100)",
    std::string(kSell) + "(8803, 16, null, 1, null, 5, '05.07.2024', '1600008803', null, null, null, null, null)",
    std::string(kCoupon) + "(88031, 8803, 1, 0)",
    // a blank type the airport does not take
    std::string(kSell) + "(8804, 5, 2, 1, 1, 1, '05.07.2024', '0500008804', null, null, null, null, null)",
    std::string(kCoupon) + "(88041, 8804, 1, 400)",
    // the PL sale's refund with a penalty on the blank; a refund without one
    std::string(kSell) + "(8811, 15, 2, 1, 1, 2, '10.07.2024 12:00', '1500008801', null, 555, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, FUEL, AGS, CKS, PERSENT, COMMISION, FINE)"
    " values (88111, 8811, 1, -1234.99, -100.5, -40, -10.7, -5.2, 5, -56.789, -20)",
    std::string(kCoupon) + "(88112, 8811, 2, -300)",
    std::string(kCoupon) + "(88113, 8811, 3, 0)",
    std::string(kSell) + "(8812, 15, 2, 1, 1, 4, '11.07.2024', '1500008809', '1500008801', null, 150, 15, 7.5)",
    std::string(kCoupon) + "(88121, 8812, 1, 150)",
    std::string(kSell) + "(8815, 15, 2, 2, 2, 2, '12.07.2024', '1500008815', '1500008899', null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, COMMISION) values (88151, 8815, 1, -100, -0.29)",
    // UN refunds: of pay kind 18, and of international carriage
    std::string(kSell) + "(8813, 16, 2, 18, 18, 2, '12.07.2024', '1600008813', null, null, null, null, null)",
    std::string(kCoupon) + "(88131, 8813, 1, -200)",
    std::string(kSell) + "(8814, 16, 1, 1, 1, 2, '13.07.2024', '1600008814', null, null, null, null, null)",
    std::string(kCoupon) + "(88141, 8814, 1, -250)",
    // an exchange of two coupons with a penalty on the new blank
    std::string(kSell) + "(8821, 15, 2, 1, 1, 6, '14.07.2024 10:00', '1500008821', '1500008801', null, null, null, null)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, FUEL, AGS, CKS, PERSENT, COMMISION, FINE)"
    " values (88211, 8821, 1, 800, 80, 30, 9.9, 3.7, 5, 40.456, 12)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, FINE) values (88212, 8821, 2, 0, 2)",
    std::string(kSell) + "(8822, 15, 2, 1, 1, 4, '15.07.2024', '1500008822', '1500008821', null, 99.5, 10, null)",
    std::string(kCoupon) + "(88221, 8822, 1, 99.5)",
    // voids of both blank types and of another
    std::string(kSell) + "(8831, 15, 2, 1, 1, 3, '16.07.2024 10:00', '1500008831', null, null, null, null, null)",
    std::string(kCoupon) + "(88311, 8831, 1, 0)",
    std::string(kSell) + "(8832, 16, 2, 1, 1, 3, '17.07.2024', '1600008832', null, null, null, null, null)",
    std::string(kCoupon) + "(88321, 8832, 1, 0)",
    std::string(kSell) + "(8833, 5, 2, 1, 1, 3, '17.07.2024', '0500008833', null, null, null, null, null)",
    std::string(kCoupon) + "(88331, 8833, 1, 0)",
};

const char* const kNoAirportBlanks = "delete from REPORT where REPORTCODE = 1";

struct AirportCase {
    const char* name;
    std::function<RegisterLayout()> layout;
    bool everyCarriage;       // ReportCarryType
    const char* extraSql;     // run after the documents ("" none)
    std::vector<Cell> cells;
};

std::vector<Cell> header(int signatureRowsMoved, const char* signatureColumn = "G") {
    std::string column = signatureColumn;
    return join({row(1, {{"A", kEmpty}}),
                 row(2, {{"B", CellValue("Агентство Морвел")}, {"E", CellValue("0042")},
                         {"G", CellValue("01.07.2024 - 31.07.2024")}}),
                 row(4, {{"C", CellValue("22-33-44")}, {"H", CellValue("office@example.org")}}),
                 row(14 + signatureRowsMoved, {{column, CellValue("Директоров Д.Д.")}}),
                 row(17 + signatureRowsMoved, {{column, CellValue("Счетова С.С.")}})});
}

const AirportCase kCases[] = {
    // PL's rows under its name at (9,2), UN's under a heading row, an empty
    // row under the last; the coupons without fare keep their numbers
    {"Sale", airportSaleRegister, false, "",
     join({header(7),
           row(9, {{"A", kEmpty}, {"B", CellValue("PL")}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("1500008801")}, {"C", date(3, 7, 10)},
                    {"D", CellValue(1200.0)}, {"E", CellValue(120.0)}, {"F", CellValue(50.0)}, {"G", CellValue(16.0)},
                    {"H", CellValue(5.0)}, {"I", CellValue(60.0)}, {"J", CellValue(1376.0)},
                    {"K", CellValue("Нал+п/п")}, {"L", CellValue("MOW-LED-AER")}}),
           row(11, {{"A", CellValue(2)}, {"B", CellValue("1500008801")}, {"D", CellValue(300.0)},
                    {"J", CellValue(0.0)}, {"L", CellValue("MOW-LED-AER")}}),
           // the exchange is sold too; its second coupon has no fare
           row(12, {{"A", CellValue(4)}, {"B", CellValue("1500008821")}, {"D", CellValue(800.0)},
                    {"K", CellValue("Нал.")}, {"L", kEmpty}}),
           row(13, {{"A", kEmpty}, {"B", CellValue("UN")}, {"D", kEmpty}}),
           row(14, {{"A", CellValue(6)}, {"B", CellValue("1600008802")}, {"K", CellValue("п/п")}}),
           // no pay code: no label
           row(15, {{"A", CellValue(7)}, {"B", CellValue("1600008803")}, {"K", kEmpty}}),
           row(16, {{"A", kEmpty}, {"B", kEmpty}}),
           row(17, {{"A", kEmpty}, {"B", kEmpty}}),
           row(18, {{"B", CellValue("Итого:")}})})},
    {"SaleWithoutAirportBlankTypes", airportSaleRegister, false, kNoAirportBlanks,
     join({row(9, {{"B", kEmpty}}), row(10, {{"A", kEmpty}}), row(11, {{"B", CellValue("Итого:")}})})},
    // pay kind 18 and international carriage left out; the fine's blank
    // number where no penalty document is; the signs turned, not cut
    {"Refund", airportRefundRegister, false, "",
     join({header(3),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("555")}, {"C", CellValue("1500008801")},
                    {"D", CellValue("1500008809")}, {"E", CellValue("10.07.2024 12:00:00")}, {"F", CellValue(1234)},
                    {"G", CellValue(100)}, {"H", CellValue(40)}, {"I", CellValue(15)}, {"J", CellValue(130.0)},
                    {"K", CellValue(5.0)}, {"L", CellValue(56.789)}, {"M", CellValue(1334.601)},
                    {"N", CellValue("Нал.")}}),
           row(11, {{"A", CellValue(2)}, {"D", CellValue("1500008809")}, {"F", kEmpty}, {"J", kEmpty},
                    {"M", kEmpty}, {"N", CellValue("Нал.")}}),
           row(12, {{"A", CellValue(4)}, {"C", CellValue("1500008899")}, {"D", CellValue("1500008815")},
                    {"F", CellValue(100)}, {"L", CellValue(0.29)}, {"M", CellValue(99.71)}, {"N", CellValue("п/п")}}),
           row(13, {{"A", kEmpty}})})},
    {"RefundOfEveryCarriage", airportRefundRegister, true, "",
     join({row(13, {{"A", CellValue(5)}, {"D", CellValue("1600008814")}, {"F", CellValue(250)}}),
           row(14, {{"A", kEmpty}})})},
    // the second coupon: the penalty document, its tax and fine
    {"Exchange", airportExchangeRegister, false, "",
     join({header(2),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("1500008821")}, {"C", CellValue("1500008801")},
                    {"D", date(14, 7, 10)}, {"E", CellValue(800)}, {"F", CellValue(80)}, {"G", CellValue(30)},
                    {"H", CellValue(9)}, {"I", kEmpty}, {"J", CellValue(5.0)}, {"K", CellValue(40.45)},
                    {"L", CellValue(839.54)}, {"M", CellValue("Нал.")}}),
           row(11, {{"A", CellValue(2)}, {"B", CellValue("1500008821")}, {"C", CellValue("1500008822")},
                    {"D", kEmpty}, {"E", kEmpty}, {"F", CellValue(10.0)}, {"K", kEmpty}, {"L", CellValue(109.5)},
                    {"M", CellValue("Нал.")}}),
           row(12, {{"A", kEmpty}})})},
    // the period at (2,7): the office code holds (2,5)
    {"Void", airportVoidRegister, false, "",
     join({header(2, "D"),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("1500008831")}, {"C", date(16, 7, 10)}}),
           row(11, {{"A", CellValue(2)}, {"B", CellValue("1600008832")}, {"C", date(17, 7)}}),
           row(12, {{"A", kEmpty}}),
           row(13, {{"A", CellValue("Всего аннулировано:")}, {"C", CellValue(2)}})})},
    {"VoidWithoutAirportBlankTypes", airportVoidRegister, false, kNoAirportBlanks,
     join({row(10, {{"A", kEmpty}}), row(11, {{"C", CellValue(0)}})})},
    // every coupon; a refund's penalty in column 11, an exchange's in 10
    {"Mco", airportMcoRegister, false, "",
     join({row(2, {{"B", CellValue("Агентство Морвел")}, {"G", CellValue("01.07.2024 - 31.07.2024")}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("1500008809")}, {"C", date(10, 7, 12)}, {"D", CellValue(1234)},
                    {"E", CellValue(15.0)}, {"F", CellValue(40)}, {"G", CellValue(15)}, {"H", CellValue(5.0)},
                    {"I", CellValue(63.5)}, {"J", kEmpty}, {"K", CellValue(150.0)}, {"L", CellValue(1398.0)},
                    {"M", CellValue("Нал.")}, {"N", CellValue("555")}}),
           // its second coupon: the coupon's own commission alone, the
           // penalty's being on the first
           row(11, {{"A", CellValue(2)}, {"D", CellValue(300)}, {"E", kEmpty}, {"I", CellValue(0.0)}, {"K", kEmpty},
                    {"L", CellValue(300.0)}}),
           row(12, {{"A", CellValue(3)}, {"D", CellValue(0)}}),
           row(13, {{"A", CellValue(4)}, {"B", CellValue("1500008822")}, {"I", CellValue(40.0)},
                    {"J", CellValue(99.5)}, {"K", kEmpty}, {"L", CellValue(911.5)}}),
           row(14, {{"A", CellValue(5)}, {"J", kEmpty}}),
           row(15, {{"A", kEmpty}}),
           row(19, {{"G", CellValue("Директоров Д.Д.")}})})},
};

using AirportRegisters = report_test::DocumentCases<AirportCase, kDocuments, testing_support::kEarlierKopecks>;

TEST_P(AirportRegisters, WriteTheExpectedCells) {
    const AirportCase& c = GetParam();
    if (*c.extraSql != '\0') exec(c.extraSql);
    Params params = report_test::officeParams();
    params.set(param::kCode, "0042");
    params.set(param::kPhone, "22-33-44");
    params.set(param::kEmail, "office@example.org");
    params.setFlag(param::kCarryTypeOff, c.everyCarriage);
    expectRegister(c.layout(), monthPeriod(2024, 7), params, c.cells);
}

INSTANTIATE_TEST_SUITE_P(Cases, AirportRegisters, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
