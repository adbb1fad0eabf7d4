// The ТрансАэро registers over June 2024, when the fixture holds only the
// documents below: the UN1 family (last record on top, no numbers, the
// signatures moved down) and the UN family (numbered forward rows, totals,
// the count line leaving out voids), each with and without rows.
#include <gtest/gtest.h>

#include <functional>

#include "reports/common/report_run.h"
#include "reports/registers/transaero_registers.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using namespace registers;
using report_test::Cell;
using report_test::date;
using report_test::join;
using report_test::row;
using workbook::CellValue;

// A cell that must be blank, such as the number column of the UN1 rows or the penalty total of the
// UN refund. It stands above kCases because the table is built from it.
const CellValue kEmpty;

// Eleven values must follow in this order. A penalty is operation type 4: it names the refunded
// blank in IDBSOFINE and holds its amount in PRICE, which is null for the other documents.
const char* const kSell =
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, DEPARTUREDATE, "
    "BSONUMBER, IDBSOFINE, PRICE) values ";
// PRICEP and TAXRUP are second parts that the registers add to the first: 1000 + 100 is listed as
// 1100 and 50 + 5 as 55.
const char* const kCupon =
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, FLIGHT, PRICE, PRICEP, TAXRU, TAXRUP, FUEL, COMMISION)"
    " values ";

// Blank 1600009901 is both sold and refunded, so each register has to choose by operation type.
// The penalty gets no row of its own; its 150 appears on the refund's row. The two TRACE rows of
// sale 9901 give its route, MOW-LED. Carriage types 1 and 2 are listed together here.
const std::vector<std::string> kDocuments = {
    std::string(kSell) + "(9901, 16, 2, 1, 1, 1, '03.06.2024 10:00', '10.06.2024', '1600009901', null, null)",
    std::string(kCupon) + "(99011, 9901, 1, 12, 'UN10', 1000, 100, 50, 5, 20, 30.5)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (99011, 1, 9901)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (99012, 2, 9901)",
    std::string(kSell) + "(9902, 16, 2, 1, 1, 3, '04.06.2024', null, '1600009902', null, null)",
    std::string(kCupon) + "(99021, 9902, 1, 12, null, 0.1, 0, 0, 0, 0, 0)",
    std::string(kSell) + "(9903, 16, 1, 1, 1, 5, '05.06.2024', null, '1600009903', null, null)",
    std::string(kCupon) + "(99031, 9903, 1, 12, null, 0.2, 0, 0.3, 0, 0, 0)",
    // another blank type
    std::string(kSell) + "(9904, 13, 2, 1, 1, 1, '05.06.2024', null, '1300000099', null, null)",
    std::string(kCupon) + "(99041, 9904, 1, 10, null, 700, 0, 0, 0, 0, 0)",
    // a refund of the first sale with a penalty on its blank
    std::string(kSell) + "(9911, 16, 2, 1, 1, 2, '06.06.2024 12:00', '10.06.2024', '1600009901', null, null)",
    std::string(kCupon) + "(99111, 9911, 1, 12, 'UN10', -1500.99, 0, -50.5, -5, -20.7, -30.5)",
    std::string(kSell) + "(9912, 16, 2, 1, 1, 4, '06.06.2024', null, '1600009909', '1600009901', 150)",
    std::string(kCupon) + "(99121, 9912, 1, 12, null, 150, 0, 0, 0, 0, 0)",
};

struct TransaeroCase {
    const char* name;
    std::function<RegisterLayout()> layout;
    // June holds all the documents. July holds none and shows where the signatures, totals and
    // count line stand when nothing is listed.
    int month;
    std::vector<Cell> cells;
};

// The period line of both families, in A4 for UN1 and A5 for UN. It is written for June, so the
// July cases do not use it.
const CellValue kPeriod("за период с 01.06.2024 по 30.06.2024");

const TransaeroCase kCases[] = {
    // the first record of the query on the lowest row
    {"Un1Sale", transaeroUn1SaleRegister, 6,
     join({row(3, {{"A", CellValue("Агентство Морвел")}}),
           row(4, {{"A", kPeriod}}),
           row(9, {{"A", kEmpty}, {"B", CellValue("1600009903")}, {"H", CellValue(0.2)}, {"I", CellValue(0.3)}}),
           row(10, {{"A", kEmpty}, {"B", CellValue("1600009902")}}),
           row(11, {{"A", kEmpty}, {"B", CellValue("1600009901")}, {"C", date(3, 6, 10)}, {"D", CellValue("MOW-LED")},
                    {"E", CellValue("UN")}, {"F", CellValue("UN10")}, {"G", date(10, 6)}, {"H", CellValue(1100.0)},
                    {"I", CellValue(55.0)}, {"J", CellValue(20.0)}, {"K", CellValue(30.5)}}),
           row(12, {{"B", kEmpty}}),
           row(18, {{"H", CellValue("Директоров Д.Д.")}}),
           row(21, {{"H", CellValue("Счетова С.С.")}})})},
    {"Un1Refund", transaeroUn1RefundRegister, 6,
     join({row(10, {{"B", CellValue("1600009901")}, {"C", date(6, 6, 12)}, {"H", CellValue(1500)},
                    {"I", CellValue(55)}, {"J", CellValue(20)}, {"K", CellValue(150.0)}}),
           row(17, {{"D", CellValue("Директоров Д.Д.")}}),
           row(20, {{"D", CellValue("Счетова С.С.")}})})},
    {"Un1EmptyLeavesTheHeaderAlone", transaeroUn1SaleRegister, 7,
     join({row(9, {{"B", kEmpty}}), row(15, {{"H", CellValue("Директоров Д.Д.")}})})},
    // the void listed and totalled, not counted
    {"UnSale", transaeroUnSaleRegister, 6,
     join({row(4, {{"A", CellValue("Агентство Морвел")}}),
           row(5, {{"A", kPeriod}}),
           row(9, {{"A", CellValue(1)}, {"B", CellValue("1600009901")}, {"D", CellValue("MOW-LED")},
                   {"H", CellValue(1100.0)}, {"K", CellValue(30.5)}}),
           row(10, {{"A", CellValue(2)}, {"B", CellValue("1600009902")}, {"H", CellValue(0.1)}}),
           row(11, {{"A", CellValue(3)}, {"B", CellValue("1600009903")}}),
           row(12, {{"A", kEmpty}, {"B", CellValue("Итого: ")}, {"H", CellValue(1100.3)}, {"I", CellValue(55.3)},
                    {"J", CellValue(20.0)}, {"K", CellValue(30.5)}}),
           row(14, {{"A", CellValue("Всего  - 2 перевозок 2 билетов ")}})})},
    {"UnRefund", transaeroUnRefundRegister, 6,
     join({row(9, {{"A", CellValue(1)}, {"H", CellValue(-1500.99)}, {"I", CellValue(-55.5)},
                   {"J", CellValue(-20.7)}, {"K", CellValue(-30.5)}, {"L", CellValue(150.0)}}),
           row(10, {{"B", CellValue("Итого: ")}, {"H", CellValue(-1500.99)}, {"K", CellValue(-30.5)},
                    {"L", kEmpty}}),
           row(12, {{"A", CellValue("Всего  - 1 перевозок 1 билетов ")}})})},
    // the totals take the first data row, the column titles stay
    {"UnEmpty", transaeroUnSaleRegister, 7,
     join({row(8, {{"B", CellValue("Номер бланка")}}),
           row(9, {{"A", kEmpty}, {"B", CellValue("Итого: ")}, {"H", CellValue(0.0)}, {"K", CellValue(0.0)}}),
           row(11, {{"A", CellValue("Всего  - 0 перевозок 0 билетов ")}})})},
};

using TransaeroRegisters = report_test::DocumentCases<TransaeroCase, kDocuments>;

// Blank type 16 is set for each case, which keeps sale 9904, of type 13, out of the rows, totals
// and counts.
TEST_P(TransaeroRegisters, WriteTheExpectedCells) {
    const TransaeroCase& c = GetParam();
    Params params = report_test::officeParams();
    params.set(param::kBlank, 16);
    expectRegister(c.layout(), monthPeriod(2024, c.month), params, c.cells);
}

// The names end up in the test names, so they have to be unique and hold only ASCII letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TransaeroRegisters, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
