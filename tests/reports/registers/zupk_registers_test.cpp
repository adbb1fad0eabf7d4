// The ЗУПК register over June 2024: one row per ticket of the firms that
// bear the chosen name (a name with a quote, two firms of one name, none
// chosen), the refund's total in its own column.
#include <gtest/gtest.h>

#include "reports/common/report_run.h"
#include "reports/registers/zupk_registers.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using namespace registers;
using report_test::Cell;
using report_test::date;
using report_test::join;
using report_test::row;
using workbook::CellValue;

// Stands for a cell with nothing written in it, which the cases keep apart from a written zero:
// the second ticket of EveryFirmOfTheName expects 0.0 in column G, not this value.
const CellValue kEmpty;

// Ends at "values", so each use appends one bracketed row with eleven values in this column order.
// PASSENGER takes an IDPASSENGER, and through that row the ticket gets its firm.
const char* const kSell =
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, "
    "PASSENGER, IDPERSON, NOTES) values ";
// Seven values follow in this order. SELLID ties the coupon to its ticket, so it must repeat the
// IDSELL of a row inserted with kSell.
const char* const kCupon =
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PRICE, PRICEP, VSEGOSPASS) values ";

// Rows come after the rows they refer to: firms and the cashier, then passengers, then each ticket
// followed by its coupons and trace. The std::string around kSell and kCupon is needed because two
// character pointers cannot be joined with +.
const std::vector<std::string> kDocuments = {
    "insert into FIRM (IDFIRM, FIRMNAME) values (801, 'O''Brien & Co')",
    "insert into FIRM (IDFIRM, FIRMNAME) values (802, 'ООО Рога')",
    "insert into FIRM (IDFIRM, FIRMNAME) values (803, 'ООО Рога')",
    "insert into PERSON (IDPERSON, PERSONNAME) values (60, 'Кассиров К.К.')",
    "insert into PASSENGER (IDPASSENGER, IDFIRM, PASSENGERNAME, VPDSERIA, VPDNUMBER)"
    " values (8801, 801, 'Иванов И.И.', 'АБ', '123456')",
    "insert into PASSENGER (IDPASSENGER, IDFIRM, PASSENGERNAME) values (8802, 802, 'Петров П.П.')",
    "insert into PASSENGER (IDPASSENGER, IDFIRM, PASSENGERNAME) values (8803, 803, 'Сидоров С.С.')",
    // a ticket of two coupons on a voucher, and its refund
    std::string(kSell) + "(8811, 13, 1, 3, 3, 1, '03.06.2024 10:00', '1300008811', 8801, 60, 'по требованию')",
    std::string(kCupon) + "(88111, 8811, 1, 10, 1000, 200, 1350)",
    std::string(kCupon) + "(88112, 8811, 2, 10, 500, 0, 0)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (88111, 1, 8811)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (88112, 2, 8811)",
    std::string(kSell) + "(8812, 13, 1, 3, 3, 2, '05.06.2024', '1300008811', 8801, 60, null)",
    std::string(kCupon) + "(88121, 8812, 1, 10, -1000, -200, -1350)",
    // tickets of the two firms named alike
    std::string(kSell) + "(8821, 5, 2, 1, 1, 1, '04.06.2024', '0500008821', 8802, null, null)",
    std::string(kCupon) + "(88211, 8821, 1, 5, 300, 0, 330)",
    std::string(kSell) + "(8822, 5, 2, 1, 1, 5, '06.06.2024', '0500008822', 8803, null, null)",
    std::string(kCupon) + "(88221, 8822, 1, 5, 0, 0, 0)",
};

struct ZupkCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // characters GoogleTest accepts in a name, without spaces.
    const char* name;
    // The name as a user would see it, with a plain apostrophe; the doubled one in kDocuments is
    // SQL escaping. An empty string stands for no choice.
    const char* firm;
    std::vector<Cell> cells;
};

// Tickets start at row 7, and an empty column A below the last one proves that no further row was
// written. For ticket 8811 column J expects 1000 + 200 = 1200 from its first coupon; the second
// coupon's 500 is not in it. The route MOW-LED needs the two TRACE rows, and the refund, which has
// none, expects an empty F.
const ZupkCase kCases[] = {
    {"FirmWithAQuote", "O'Brien & Co",
     join({row(2, {{"A", CellValue("Реестр перевозочных документов по требованиям O'Brien & Co")}}),
           row(3, {{"D", CellValue("за период c 01.06.2024 по 30.06.2024")}}),
           row(7, {{"A", CellValue(1)}, {"B", kEmpty}, {"C", CellValue("АБ123456")}, {"D", CellValue("816")},
                   {"E", date(3, 6, 10)}, {"F", CellValue("MOW-LED")}, {"G", CellValue(1350.0)}, {"H", kEmpty},
                   {"I", CellValue("по требованию")}, {"J", CellValue(1200.0)}, {"K", CellValue("Кассиров К.К.")},
                   {"L", CellValue("Иванов И.И.")}, {"M", CellValue("1300008811")}}),
           // the refund's total in its own column, with its stored sign
           row(8, {{"A", CellValue(2)}, {"E", date(5, 6)}, {"F", kEmpty}, {"G", kEmpty},
                   {"H", CellValue(-1350.0)}, {"I", kEmpty}, {"J", CellValue(-1200.0)}}),
           row(9, {{"A", kEmpty}})})},
    {"EveryFirmOfTheName", "ООО Рога",
     join({row(7, {{"A", CellValue(1)}, {"C", kEmpty}, {"L", CellValue("Петров П.П.")}, {"G", CellValue(330.0)}}),
           row(8, {{"A", CellValue(2)}, {"L", CellValue("Сидоров С.С.")}, {"G", CellValue(0.0)}}),
           row(9, {{"A", kEmpty}})})},
    {"NoFirmChosen", "",
     join({row(2, {{"A", CellValue("Реестр перевозочных документов по требованиям ")}}), row(7, {{"A", kEmpty}})})},
};

using ZupkRegister = report_test::DocumentCases<ZupkCase, kDocuments>;

// The firm is passed by name and not by id, which is why firms 802 and 803 both appear in one
// register. All the sales in kDocuments fall between 3 and 6 June, inside the period used here.
TEST_P(ZupkRegister, WritesTheExpectedCells) {
    const ZupkCase& c = GetParam();
    Params params = report_test::officeParams();
    params.set(kFirmName, c.firm);
    expectRegister(zupkRegister(), monthPeriod(2024, 6), params, c.cells);
}

// The generator has to return a std::string, while the case holds a character pointer, hence the
// conversion.
INSTANTIATE_TEST_SUITE_P(Cases, ZupkRegister, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
