// The Пулково registers over June 2024, when the fixture holds only the
// documents below: forward rows, totals kept to kopecks, the refund's signs,
// and an empty register whose totals take the first data row.
#include <gtest/gtest.h>

#include <functional>

#include "reports/common/report_run.h"
#include "reports/registers/pulkovo_registers.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using namespace registers;
using report_test::Cell;
using report_test::date;
using report_test::join;
using report_test::row;
using workbook::CellValue;

// A default-constructed value, expected where a cell must hold nothing. It is not the same as
// CellValue(0.0), which the void in row 10 of the sale register still shows as its price.
const CellValue kEmpty;

// Each document appends its values by position, so a column added here needs a value in every list
// below. In the first sale 15 is IDBSO, the null after it a missing IDCARRYTYPE, and the last 1
// before the date IDOPERATIONTYPE.
const char* const kSell =
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, DEPARTUREDATE, "
    "BSONUMBER, IDBSOFINE, PRICE) values ";
// The registers add PRICE to PRICEP and TAXRU to TAXRUP: 1000 + 200 gives the first sale's 1200,
// and -100 with -10 gives the refund's tax of 110.
const char* const kCupon =
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, PRICEP, TAXRU, TAXRUP, COMMISION, FUEL) values ";

// A SELL row comes before the coupons and route points that carry its id. The penalty document
// 9812 names the refunded blank in IDBSOFINE, so its 150 is expected in G9 beside that refund and
// it gets no row of its own. The sale of blank type 13 is in neither list of rows.
const std::vector<std::string> kDocuments = {
    // a sale without carriage type, with route and departure
    std::string(kSell) + "(9801, 15, null, 1, 1, 1, '03.06.2024 10:00', '10.06.2024', '1500009801', null, null)",
    std::string(kCupon) + "(98011, 9801, 1, 1000, 200, 100.5, 0, 50.25, 30)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (98011, 1, 9801)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (98012, 2, 9801)",
    // a void and a free ticket, listed among the sales
    std::string(kSell) + "(9802, 15, 2, 1, 1, 3, '04.06.2024', null, '1500009802', null, null)",
    std::string(kCupon) + "(98021, 9802, 1, 0, 0, 0, 0, 0, 0)",
    std::string(kSell) + "(9803, 15, 1, 1, 1, 5, '05.06.2024', null, '1500009803', null, null)",
    std::string(kCupon) + "(98031, 9803, 1, 0.1, 0, 0.2, 0, 0, 0)",
    // another blank type
    std::string(kSell) + "(9804, 13, 2, 1, 1, 1, '05.06.2024', null, '1300000098', null, null)",
    std::string(kCupon) + "(98041, 9804, 1, 700, 0, 0, 0, 0, 0)",
    // the first sale refunded, with a penalty on its blank; a refund without one
    std::string(kSell) + "(9811, 15, 2, 1, 1, 2, '06.06.2024 12:00', '10.06.2024', '1500009801', null, null)",
    std::string(kCupon) + "(98111, 9811, 1, -2000.50, 0, -100, -10, -40.5, -30)",
    std::string(kSell) + "(9812, 15, 2, 1, 1, 4, '06.06.2024', null, '1500009809', '1500009801', 150)",
    std::string(kCupon) + "(98121, 9812, 1, 150, 0, 0, 0, 0, 0)",
    std::string(kSell) + "(9813, 15, 2, 1, 1, 2, '07.06.2024', null, '1500009803', null, null)",
    std::string(kCupon) + "(98131, 9813, 1, -0.33, 0, 0, 0, 1.5, 0)",
};

struct PulkovoCase {
    const char* name;
    // Held as a function, so the layout is built inside the running test and not while the static
    // tables are being set up.
    std::function<RegisterLayout()> layout;
    int month;
    std::vector<Cell> cells;
};

// Rows start at 9, so three sales put the totals in row 12 and two refunds put them in row 11.
// Sale tax adds up to 100.5 + 0 + 0.2 = 100.7 and refund price to 2000.5 + 0.33 = 2000.83. A
// refund's price, tax and fuel turn positive, but J keeps the stored sign: -40.5 + 1.5 = -39. The
// penalty column G gets no total.
const PulkovoCase kCases[] = {
    {"Sale", pulkovoSaleRegister, 6,
     join({row(1, {{"K", CellValue("01.06.2024")}}),
           row(2, {{"C", CellValue("Агентство Морвел")}}),
           row(9, {{"A", CellValue(1)}, {"B", CellValue("1500009801")}, {"C", date(3, 6, 10)},
                   {"D", CellValue("MOW-LED")}, {"E", date(10, 6)}, {"H", CellValue(1200.0)},
                   {"I", CellValue(100.5)}, {"J", CellValue(50.25)}, {"K", CellValue(30.0)}}),
           row(10, {{"A", CellValue(2)}, {"B", CellValue("1500009802")}, {"C", date(4, 6)}, {"E", kEmpty},
                    {"H", CellValue(0.0)}}),
           row(11, {{"A", CellValue(3)}, {"B", CellValue("1500009803")}, {"H", CellValue(0.1)}}),
           row(12, {{"A", kEmpty}, {"B", CellValue("Итого: ")}, {"H", CellValue(1200.1)}, {"I", CellValue(100.7)},
                    {"J", CellValue(50.25)}, {"K", CellValue(30.0)}}),
           row(13, {{"B", kEmpty}})})},
    {"Refund", pulkovoRefundRegister, 6,
     join({row(9, {{"A", CellValue(1)}, {"B", CellValue("1500009801")}, {"C", date(6, 6, 12)}, {"D", date(10, 6)},
                   {"E", kEmpty}, {"F", CellValue(2000.5)}, {"G", CellValue(150.0)}, {"H", CellValue(110.0)},
                   {"J", CellValue(-40.5)}, {"K", CellValue(30.0)}}),
           row(10, {{"A", CellValue(2)}, {"B", CellValue("1500009803")}, {"F", CellValue(0.33)},
                    {"G", CellValue(0.0)}, {"J", CellValue(1.5)}}),
           row(11, {{"B", CellValue("Итого: ")}, {"F", CellValue(2000.83)}, {"G", kEmpty}, {"H", CellValue(110.0)},
                    {"J", CellValue(-39.0)}, {"K", CellValue(30.0)}})})},
    // nothing in July: the totals take the first data row, the column titles stay
    {"EmptyRefund", pulkovoRefundRegister, 7,
     join({row(1, {{"K", CellValue("01.07.2024")}}),
           row(8, {{"B", CellValue("Номер бланка")}, {"K", CellValue("Топливный сбор")}}),
           row(9, {{"A", kEmpty}, {"B", CellValue("Итого: ")}, {"F", CellValue(0.0)}, {"K", CellValue(0.0)}})})},
};

using PulkovoRegisters = report_test::DocumentCases<PulkovoCase, kDocuments>;

TEST_P(PulkovoRegisters, WriteTheExpectedCells) {
    const PulkovoCase& c = GetParam();
    // The July case runs against the same June documents, so its empty register also shows that
    // the period keeps them out.
    expectRegister(c.layout(), monthPeriod(2024, c.month), report_test::officeParams(), c.cells);
}

// The case name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PulkovoRegisters, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
