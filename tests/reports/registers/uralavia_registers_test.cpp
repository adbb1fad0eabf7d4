// The УралАвиа registers over June 2024, when the fixture holds only the
// documents below: the sale layouts with Afes both ways, the refund's
// column shift and the sale date of its blank, the exchange with and
// without the sale of its blank, the МСО by the airline's code, the voucher
// registers and the other blank type.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "reports/common/report_run.h"
#include "reports/registers/uralavia_registers.h"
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
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, DEPARTUREDATE, "
    "BSONUMBER, IDBSOFINE, PASSENGER, PRICE, COMMISION) values ";
const char* const kCupon =
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, TARIF_CODE, PRICE, PRICEP, TAXRU, TAXRUP, AGS, AGSP,"
    " FUEL, PERSENT, COMMISION) values ";

const std::vector<std::string> kDocuments = {
    "insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE) values (66, 'УралАвиа', 'У6')",
    "insert into PASSENGER (IDPASSENGER, PASSENGERNAME, VPDNUMBER) values (6691, 'Петров П.П.', 'В-777')",
    // ВВЛ sales: one without carriage type, one by voucher
    std::string(kSell) + "(6601, 12, null, 1, 1, 1, '03.06.2024 10:00', '10.06.2024', '1200006601', null, 6691,"
                         " 1100, null)",
    std::string(kCupon) + "(66011, 6601, 1, 9, 'YOW', 1000, 100, 50, 5, 20, 2, 30, 5, 55.5)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (66011, 1, 6601)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (66012, 2, 6601)",
    std::string(kSell) + "(6602, 12, 2, 3, 3, 1, '04.06.2024', null, '1200006602', null, 6691, null, null)",
    std::string(kCupon) + "(66021, 6602, 1, 9, null, 400, 0, 0, 0, 0, 0, 0, 0, 20)",
    // an МВЛ sale, and a sale of the other blank type
    std::string(kSell) + "(6603, 12, 1, 1, 1, 1, '05.06.2024', null, '1200006603', null, null, null, null)",
    std::string(kCupon) + "(66031, 6603, 1, 9, 'CIF', 900, 0, 90, 0, 9, 0, 0, 0, 0)",
    std::string(kSell) + "(6604, 22, 2, 1, 1, 1, '05.06.2024', null, '2200006604', null, null, null, null)",
    std::string(kCupon) + "(66041, 6604, 1, 9, null, 777, 0, 0, 0, 0, 0, 0, 0, 0)",
    // the first sale refunded with a penalty (the coupon of the airline by its Cyrillic code);
    // a voucher refund of a blank never sold; the МВЛ sale refunded
    std::string(kSell) + "(6611, 12, 2, 1, 1, 2, '10.06.2024 12:00', null, '1200006601', null, null, null, null)",
    std::string(kCupon) + "(66111, 6611, 1, 66, null, -1500.99, 0, -50.7, 0, 0, 0, -30, 5, -123.456)",
    std::string(kSell) + "(6612, 12, 2, 1, 1, 4, '11.06.2024', null, '1200006609', '1200006601', null, 150, 7.5)",
    std::string(kCupon) + "(66121, 6612, 1, 9, null, 150, 0, 0, 0, 0, 0, 0, 0, 0)",
    std::string(kSell) + "(6613, 12, 2, 3, 3, 2, '12.06.2024', null, '1200009999', null, null, null, null)",
    std::string(kCupon) + "(66131, 6613, 1, 9, null, -100, 0, 0, 0, 0, 0, 0, 0, 0)",
    std::string(kSell) + "(6614, 12, 1, 1, 1, 2, '13.06.2024', null, '1200006603', null, null, null, null)",
    std::string(kCupon) + "(66141, 6614, 1, 9, 'CIF', -900.5, 0, 0, 0, 0, 0, 0, 0, -10)",
    // exchanges: of the first sale's blank, and of a blank never sold
    std::string(kSell) + "(6621, 12, 2, 1, 1, 6, '14.06.2024', null, '1200006621', '1200006601', null, null, null)",
    std::string(kCupon) + "(66211, 6621, 1, 9, null, 200, 0, 0, 0, 0, 0, 0, 5, 10.25)",
    std::string(kSell) + "(6622, 12, 2, 1, 1, 6, '15.06.2024', null, '1200006622', '1200000000', null, null, null)",
    std::string(kCupon) + "(66221, 6622, 1, 9, null, 50, 0, 0, 0, 0, 0, 0, 0, 0)",
};

struct UralaviaCase {
    const char* name;
    std::function<RegisterLayout()> layout;
    int blank;
    int carriage;
    bool afes;
    bool fuel;
    std::vector<Cell> cells;
};

const CellValue kSaleTitle("ПРОДАЖИ ПАССАЖИРСКИХ ПЕРЕВОЗОК С 01.06.2024 ПО 30.06.2024");

const UralaviaCase kCases[] = {
    {"SaleDomestic", [] { return uralaviaSaleRegister(false); }, 12, 0, false, true,
     join({row(6, {{"A", kSaleTitle}}),
           row(8, {{"J", CellValue("АГС")}, {"K", CellValue("Топливный сбор")}}),
           row(10, {{"A", CellValue(1)}, {"B", date(3, 6, 10)}, {"C", CellValue("1200006601")},
                    {"D", CellValue("Петров П.П.")}, {"E", date(10, 6)}, {"F", CellValue("MOW-LED")},
                    {"G", CellValue(1100.0)}, {"H", CellValue(55.5)}, {"I", CellValue(55.0)}, {"J", CellValue(22.0)},
                    {"K", CellValue(30.0)}}),
           // the voucher sale listed; no departure: the cell stays empty
           row(11, {{"A", CellValue(2)}, {"C", CellValue("1200006602")}, {"E", kEmpty}, {"J", CellValue(0.0)}}),
           row(12, {{"A", kEmpty}})})},
    {"SaleDomesticWithAfes", [] { return uralaviaSaleRegister(false); }, 12, 0, true, false,
     join({row(8, {{"J", kEmpty}, {"K", kEmpty}}),
           row(10, {{"C", CellValue("1200006601")}, {"J", kEmpty}, {"K", kEmpty}}),
           row(11, {{"A", kEmpty}})})},
    {"SaleInternational", [] { return uralaviaSaleRegister(true); }, 12, 1, false, false,
     join({row(8, {{"M", CellValue("АГС")}, {"N", kEmpty}}),
           row(10, {{"B", CellValue("1200006603")}, {"C", date(5, 6)}, {"F", CellValue("CIF")},
                    {"I", CellValue(900.0)}, {"M", CellValue(9.0)}}),
           row(11, {{"A", kEmpty}})})},
    {"SaleInternationalWithAfes", [] { return uralaviaSaleRegister(true); }, 12, 1, true, false,
     join({row(8, {{"M", kEmpty}}), row(10, {{"M", CellValue(90.0)}})})},
    {"SaleOfTheOtherBlankType", [] { return uralaviaSaleRegister(false); }, 22, 0, false, false,
     join({row(10, {{"C", CellValue("2200006604")}}), row(11, {{"A", kEmpty}})})},
    {"RefundDomestic", [] { return uralaviaRefundRegister(false, false); }, 12, 0, false, true,
     join({row(4, {{"F", kEmpty}}),
           row(6, {{"A", CellValue("ВОЗВРАТ сумм за неиспользованные участки пролета за период с 01.06.2024 по "
                                   "30.06.2024")}}),
           row(8, {{"L", CellValue("Топливный сбор")}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("1200006601")}, {"C", date(10, 6, 12)}, {"D", date(3, 6, 10)},
                    {"E", kEmpty}, {"F", CellValue(1500)}, {"G", CellValue(50)}, {"H", CellValue(123.45)},
                    {"I", CellValue(150.0)}, {"J", CellValue(7.5)}, {"L", CellValue(-30.0)}}),
           // a blank never sold: no sale date
           row(11, {{"A", CellValue(2)}, {"B", CellValue("1200009999")}, {"D", kEmpty}, {"F", CellValue(100)}}),
           row(12, {{"A", kEmpty}})})},
    {"RefundInternationalShiftsItsColumns", [] { return uralaviaRefundRegister(true, false); }, 12, 1, false, false,
     join({row(10, {{"B", CellValue("1200006603")}, {"D", date(5, 6)}, {"F", CellValue("CIF")}, {"G", CellValue(900)},
                    {"H", CellValue(0)}, {"I", CellValue(10.0)}, {"J", CellValue(0.0)}, {"K", CellValue(0.0)},
                    {"L", kEmpty}}),
           row(11, {{"A", kEmpty}})})},
    {"VoucherRefund", [] { return uralaviaRefundRegister(false, true); }, 12, 0, false, false,
     join({row(4, {{"F", CellValue("в кредит (по требованиям ВПД)")}}),
           row(10, {{"B", CellValue("1200009999")}}), row(11, {{"A", kEmpty}})})},
    // the price of the exchanged blank's sale, 0 when it was never sold
    {"Exchange", uralaviaExchangeRegister, 12, 0, false, false,
     join({row(6, {{"A", CellValue("ОБМЕНА ПАССАЖИРСКИХ ПЕРЕВОЗОК ЗА период с 01.06.2024 по 30.06.2024")}}),
           row(10, {{"A", CellValue(1)}, {"B", date(14, 6)}, {"C", CellValue("1200006601")}, {"D", CellValue(1300.0)},
                    {"E", CellValue(5.0)}, {"F", CellValue("1200006621")}, {"G", CellValue(1100.0)},
                    {"H", CellValue(200.0)}, {"I", CellValue(0.0)}, {"J", CellValue(10.25)}, {"K", kEmpty}}),
           row(11, {{"A", CellValue(2)}, {"C", CellValue("1200000000")}, {"D", CellValue(50.0)},
                    {"G", CellValue(0.0)}, {"H", CellValue(50.0)}})})},
    // the penalty's date, by the airline's code whatever the blank type
    {"Mco", uralaviaMcoRegister, 22, 0, false, false,
     join({row(6, {{"A", kSaleTitle}}),
           row(10, {{"A", CellValue(1)}, {"B", date(11, 6)}, {"C", CellValue("1200006601")}, {"D", kEmpty},
                    {"E", kEmpty}, {"F", kEmpty}, {"G", CellValue(150.0)}, {"H", CellValue(0.0)}}),
           row(11, {{"A", kEmpty}})})},
    {"VoucherSale", uralaviaVoucherSaleRegister, 12, 0, false, true,
     join({row(6, {{"A", CellValue(" С 01.06.2024 ПО 30.06.2024")}}),
           row(8, {{"K", CellValue("Топливный сбор")}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("1200006602")}, {"C", CellValue("В-777")},
                    {"D", CellValue("Петров П.П.")}, {"E", date(4, 6)}, {"I", CellValue(400.0)},
                    {"J", CellValue(20.0)}, {"K", CellValue(0.0)}}),
           row(11, {{"A", kEmpty}})})},
};

using UralaviaRegisters = report_test::DocumentCases<UralaviaCase, kDocuments, testing_support::kEarlierKopecks>;

TEST_P(UralaviaRegisters, WriteTheExpectedCells) {
    const UralaviaCase& c = GetParam();
    Params params = report_test::officeParams();
    params.set(param::kBlank, c.blank);
    params.set(param::kCarriage, c.carriage);
    params.setFlag("Afes", c.afes);
    params.setFlag(param::kFuel, c.fuel);
    // the carriage item narrows the registers whatever this says
    params.setFlag(param::kCarryTypeOff, true);
    expectRegister(c.layout(), monthPeriod(2024, 6), params, c.cells);
}

INSTANTIATE_TEST_SUITE_P(Cases, UralaviaRegisters, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The shipped airline list holds УралАвиа under its Latin code 'U6' (airline
// 9), the code a read ticket carries: the МСО register lists the penalties of
// its refunds as it lists those of an office's own Cyrillic 'У6' row.
using UralaviaShippedAirline = report_test::ReportTest;

TEST_F(UralaviaShippedAirline, TheMcoRegisterListsThePenaltyOfARefundOfTheSeededAirline) {
    execAll({std::string(kSell) + "(6711, 12, 2, 1, 1, 2, '20.06.2024', null, '1200006701', null, null, null, null)",
             std::string(kCupon) + "(67111, 6711, 1, 9, null, -800, 0, 0, 0, 0, 0, 0, 0, 0)",
             std::string(kSell) + "(6712, 12, 2, 1, 1, 4, '21.06.2024', null, '1200006709', '1200006701', null, "
                                  "80, 4)",
             std::string(kCupon) + "(67121, 6712, 1, 9, null, 80, 0, 0, 0, 0, 0, 0, 0, 0)"});
    expectRegister(uralaviaMcoRegister(), monthPeriod(2024, 6), report_test::officeParams(),
                   join({row(10, {{"A", CellValue(1)}, {"B", date(21, 6)}, {"C", CellValue("1200006701")},
                                  {"G", CellValue(80.0)}}),
                         row(11, {{"A", kEmpty}})}));
}

// A refund whose first coupon is another airline's and whose second is
// УралАвиа's, with two penalties: the МСО register lists each penalty once.
TEST_F(UralaviaShippedAirline, TheMcoRegisterListsThePenaltiesOfARefundWhoseSecondCouponIsTheAirlines) {
    execAll({std::string(kSell) + "(6721, 12, 2, 1, 1, 2, '20.06.2024', null, '1200006721', null, null, null, null)",
             std::string(kCupon) + "(67211, 6721, 1, 31, null, -7000, 0, 0, 0, 0, 0, 0, 0, 0)",
             std::string(kCupon) + "(67212, 6721, 2, 9, null, -2000, 0, 0, 0, 0, 0, 0, 0, 0)",
             std::string(kSell) + "(6722, 12, 2, 1, 1, 4, '21.06.2024', null, '1200006728', '1200006721', null, "
                                  "300, 4)",
             std::string(kSell) + "(6723, 12, 2, 1, 1, 4, '22.06.2024', null, '1200006729', '1200006721', null, "
                                  "200, 4)"});
    ReportRun run(connection(), monthPeriod(2024, 6), report_test::officeParams());
    ASSERT_TRUE(produce(registerJob(uralaviaMcoRegister()), run));
    const workbook::Workbook book = onlyReport();
    expectCells(book, {{"C10", CellValue("1200006721")}, {"C11", CellValue("1200006721")}, {"A12", kEmpty}});
    EXPECT_EQ(std::multiset<double>({book.cell(10, 7).number(), book.cell(11, 7).number()}),
              std::multiset<double>({200.0, 300.0}));
}

}  // namespace
