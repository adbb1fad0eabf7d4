// The Аэрофлот registers over June 2024, when the fixture holds only the
// documents below: the (SU) family (titles by the carriage item, the void's
// text, the fare's column by the commission) and the Реестр Аэрофлот family
// (forward rows, totals fed by the records' own fields, count lines and
// signatures under them), with and without rows.
#include <gtest/gtest.h>

#include <functional>

#include "reports/common/report_run.h"
#include "reports/registers/aeroflot_registers.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using namespace registers;
using report_test::Cell;
using report_test::date;
using report_test::join;
using report_test::row;
using workbook::CellValue;

// Stands for a cell expected to be blank. The cases name only some of a sheet's cells, so a blank
// that matters, such as the row after the last record, has to be listed with this value.
const CellValue kEmpty;

// Each document appends one tuple in exactly this column order. IDOPERATIONTYPE tells the
// documents apart: 1 is the sale, 2 the refund, 3 the void, 4 the penalty, 5 the free ticket and 6
// the exchange.
const char* const kSell =
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, DEPARTUREDATE, "
    "BSONUMBER, IDBSOFINE, IDNUMBER, PRICE) values ";
// Amounts go in pairs, the second, with the P suffix, being the payment-order part: PRICE 1000 and
// PRICEP 100 make the fare of 1100. PERSENT is the commission rate, and both 0 and null send the
// fare to column H of the (SU) sale register.
const char* const kCupon =
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, FLIGHT, TARIF_CODE, PRICE, PRICEP, TAXRU, TAXRUP, AGS,"
    " AGSP, CKS, CKSP, FUEL, PERSENT) values ";

// Every case reads this one set, so a document added to June can shift row numbers, totals and
// coupon counts in several cases at once, and one dated July would break EmptyRefund. Documents
// are tied by blank number: penalty 4412 and exchange 4421 both carry '0100004401' in IDBSOFINE,
// the number of the sale and its refund. The vector is a template argument of the fixture below,
// so it has to stay an object with static storage, not a local.
const std::vector<std::string> kDocuments = {
    std::string(kSell) + "(4401, 1, 2, 1, 1, 1, '03.06.2024 10:00', '10.06.2024', '0100004401', null, 4401001, null)",
    std::string(kCupon) + "(44011, 4401, 1, 1, 'SU10', 'Y', 1000, 100, 50, 5, 20, 2, 3, 1, 30, 5)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (44011, 1, 4401)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (44012, 2, 4401)",
    // a void without carriage type, a free ticket of МВЛ without a commission rate
    std::string(kSell) + "(4402, 1, null, 1, 1, 3, '04.06.2024', null, '0100004402', null, 4402001, null)",
    std::string(kCupon) + "(44021, 4402, 1, 1, null, null, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
    std::string(kSell) + "(4403, 1, 1, 1, 1, 5, '05.06.2024', null, '0100004403', null, null, null)",
    std::string(kCupon) + "(44031, 4403, 1, 1, null, null, 0.5, 0, 0, 0, 0, 0, 0, 0, 0, null)",
    // the sale refunded, both pay parts, with a penalty on its blank
    std::string(kSell) + "(4411, 1, 2, 1, 1, 2, '10.06.2024 12:00', null, '0100004401', null, null, null)",
    std::string(kCupon) + "(44111, 4411, 1, 1, null, null, -1500.99, -100.5, -50.7, -5, -20.9, -2, 0, 0, -30, 5)",
    std::string(kSell) + "(4412, 1, 2, 1, 1, 4, '11.06.2024', null, '0100004409', '0100004401', null, 150)",
    std::string(kCupon) + "(44121, 4412, 1, 1, null, null, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
    // an exchange of the sale's blank
    std::string(kSell) + "(4421, 1, 2, 1, 1, 6, '14.06.2024', null, '0100004421', '0100004401', null, null)",
    std::string(kCupon) + "(44211, 4421, 1, 1, null, null, 800.7, 100, 80.2, 0, 9.9, 1, 0, 0, 0, 5)",
};

// One run of one register: the layout to build, the settings to run it with and the cells to find
// afterwards. The initializers in kCases are positional, so a new or moved field means changing
// every case.
struct AeroflotCase {
    // Becomes the last part of the gtest test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    // A factory rather than a finished layout: it is called inside the test body, so nothing is
    // built while the case table is being initialized.
    std::function<RegisterLayout()> layout;
    // Month of 2024: 6 covers all the documents, 7 covers none.
    int month;
    // Item index, not IDCARRYTYPE: item 0 gives the ВВЛ title and takes type 2, item 1 gives the
    // МВЛ title, whose ticket has type 1. The void without a type is listed under item 0 as well.
    int carriage;
    // When set, the (SU) sale lists documents whatever their carriage type: free ticket 4403 then
    // comes third, in row 14, which is blank in SuSale.
    bool carryTypeOff;
    // Switches the fuel column as a whole: caption, row amounts and total are all blank without
    // it.
    bool fuel;
    std::vector<Cell> cells;
};

// The c before the first date is a Latin letter, unlike the Cyrillic one in the period lines of
// the other family, so copy this text instead of retyping it.
const CellValue kSuPeriod("Отчетный период c 01.06.2024 по 30.06.2024");
// Expected in A2 of the (SU) sale and exchange, while the refund leaves that cell blank. Its first
// letter is Latin too.
const CellValue kSubagent("Cубагент Агентство Морвел");

// Takes the director's row and puts the accountant two rows lower. The block moves with the list:
// in Sale the totals are in row 12, the two count lines in 14 and 16, so the signatures start at
// 18.
std::vector<Cell> signatures(int row) {
    // The parameter hides the imported row() helper, hence the qualified calls.
    return join({report_test::row(row, {{"A", CellValue("Руководитель")}, {"D", CellValue("Директоров Д.Д.")}}),
                 report_test::row(row + 2, {{"A", CellValue("Гл.бухгалтер")}, {"D", CellValue("Счетова С.С.")}})});
}

const AeroflotCase kCases[] = {
    {"SuSale", aeroflotSuSaleRegister, 6, 0, false, false,
     join({row(1, {{"A", CellValue("РЕЕСТР по продаже перевозочных документов Аэрофлота на  ВВЛ")}}),
           row(2, {{"A", kSubagent}}),
           row(4, {{"A", kSuPeriod}}),
           row(12, {{"A", CellValue(1)}, {"B", CellValue("4401001")}, {"C", CellValue("0100004401")},
                    {"D", date(3, 6, 10)}, {"E", CellValue("MOW-LED")}, {"G", CellValue(1100.0)}, {"H", kEmpty},
                    {"I", CellValue(26.0)}, {"J", CellValue(30.0)}, {"K", CellValue(55.0)}}),
           // a void: its text for the number, a fare without commission rate in column 8
           row(13, {{"A", CellValue(2)}, {"B", CellValue("Аннулирование")}, {"G", kEmpty}, {"H", CellValue(0.0)}}),
           row(14, {{"A", kEmpty}}),
           row(19, {{"E", CellValue("Счетова С.С.")}})})},
    // the title follows the item while the setting lists every carriage type
    {"SuSaleOfEveryCarriageType", aeroflotSuSaleRegister, 6, 1, true, false,
     join({row(1, {{"A", CellValue("РЕЕСТР по продаже перевозочных документов Аэрофлота на  МВЛ")}}),
           row(14, {{"A", CellValue(3)}, {"C", CellValue("0100004403")}, {"G", kEmpty}, {"H", CellValue(0.5)}})})},
    {"SuRefund", aeroflotSuRefundRegister, 6, 0, false, false,
     join({row(1, {{"A", CellValue("РЕЕСТР по возврату перевозочных документов Аэрофлота на  ВВЛ")}}),
           row(2, {{"A", kEmpty}}),
           row(8, {{"B", kEmpty}}),
           row(12, {{"A", CellValue(1)}, {"B", CellValue("0100004401")}, {"C", kEmpty}, {"D", CellValue(1500)},
                    {"G", CellValue(150.0)}, {"H", CellValue(50)}, {"I", date(10, 6, 12)}}),
           row(13, {{"A", kEmpty}})})},
    {"SuExchange", aeroflotSuExchangeRegister, 6, 0, false, false,
     join({row(1, {{"A", CellValue("РЕЕСТР по обмену перевозочных документов Аэрофлота на  ВВЛ")}}),
           row(2, {{"A", kSubagent}}),
           row(8, {{"B", CellValue("БСО к обмену")}, {"D", CellValue("Доплата")}}),
           row(12, {{"B", CellValue("0100004421")}, {"C", CellValue("0100004401")}, {"D", CellValue(800)},
                    {"H", CellValue(80)}})})},
    // every carriage type; the void listed and totalled, counted on its own line
    {"Sale", aeroflotSaleRegister, 6, 1, false, true,
     join({row(5, {{"A", CellValue("За период с 01.06.2024 по 30.06.2024")}}),
           row(8, {{"L", CellValue("Топливный сбор")}}),
           row(9, {{"A", CellValue(1)}, {"B", CellValue("0100004401")}, {"D", date(3, 6, 10)},
                   {"E", CellValue("MOW-LED")}, {"F", CellValue("SU10")}, {"G", date(10, 6)}, {"H", CellValue("Y")},
                   {"I", CellValue(1100.0)}, {"J", CellValue(55.0)}, {"K", CellValue(22.0)}, {"L", CellValue(30.0)}}),
           row(10, {{"A", CellValue(2)}, {"B", CellValue("0100004402")}, {"G", kEmpty}}),
           row(11, {{"A", CellValue(3)}, {"I", CellValue(0.5)}}),
           row(12, {{"A", kEmpty}, {"B", CellValue("Итого: ")}, {"I", CellValue(1100.5)}, {"J", CellValue(55.0)},
                    {"K", CellValue(22.0)}, {"L", CellValue(30.0)}}),
           row(14, {{"A", CellValue("Кол-во проданых купонов - 2")}}),
           row(16, {{"A", CellValue("Кол-во аннулированых купонов - 1")}}),
           signatures(18)})},
    {"SaleWithoutFuel", aeroflotSaleRegister, 6, 0, false, false,
     join({row(8, {{"L", kEmpty}}), row(9, {{"L", kEmpty}}), row(12, {{"I", CellValue(1100.5)}, {"L", kEmpty}})})},
    // the rows without the payment-order parts, the totals with them
    {"Refund", aeroflotRefundRegister, 6, 0, false, false,
     join({row(9, {{"A", CellValue(1)}, {"B", kEmpty}, {"C", CellValue("0100004401")}, {"E", date(10, 6, 12)},
                   {"J", CellValue(1500)}, {"K", CellValue(50)}, {"L", CellValue(20)}, {"M", CellValue(150.0)},
                   {"N", kEmpty}}),
           row(10, {{"B", CellValue("Итого: ")}, {"J", CellValue(1601)}, {"K", CellValue(55)}, {"L", CellValue(22)},
                    {"M", CellValue(150.0)}, {"N", kEmpty}}),
           row(12, {{"A", CellValue("Кол-во возвращенных купонов - 1")}}),
           signatures(14)})},
    {"Exchange", aeroflotExchangeRegister, 6, 0, false, false,
     join({row(5, {{"A", CellValue("за период с 01.06.2024 по 30.06.2024")}}),
           row(9, {{"A", CellValue(1)}, {"B", CellValue("0100004421(0100004401)")}, {"I", CellValue(800)},
                   {"J", CellValue(80)}, {"K", CellValue(9)}, {"L", CellValue(0.0)}}),
           // signed sums, neither cut nor made positive
           row(10, {{"B", CellValue("Итого: ")}, {"I", CellValue(900.7)}, {"J", CellValue(80.2)},
                    {"K", CellValue(10.9)}, {"L", CellValue(0.0)}}),
           row(12, {{"A", kEmpty}}),
           signatures(14)})},
    // nothing in July: the totals take the first data row, the titles and the fuel caption stay
    {"EmptyRefund", aeroflotRefundRegister, 7, 0, false, true,
     join({row(8, {{"N", CellValue("Топливный сбор")}}),
           row(9, {{"A", kEmpty}, {"B", CellValue("Итого: ")}, {"J", CellValue(0)}, {"M", CellValue(0.0)},
                   {"N", CellValue(0.0)}}),
           row(11, {{"A", CellValue("Кол-во возвращенных купонов - 0")}}),
           signatures(13)})},
};

using AeroflotRegisters = report_test::DocumentCases<AeroflotCase, kDocuments>;

// Runs once per entry of kCases, each time with its own Params, so no setting carries over from
// one case to the next.
TEST_P(AeroflotRegisters, WriteTheExpectedCells) {
    const AeroflotCase& c = GetParam();
    Params params = report_test::officeParams();
    // Set even for registers that list every carriage type: Sale runs with item 1 and still shows
    // the type 2 ticket and the void without a type.
    params.set(param::kCarriage, c.carriage);
    params.setFlag(param::kCarryTypeOff, c.carryTypeOff);
    params.setFlag(param::kFuel, c.fuel);
    // The year is fixed here to match the documents' dates, so a case can choose only the month.
    expectRegister(c.layout(), monthPeriod(2024, c.month), params, c.cells);
}

// ValuesIn copies the table, and the lambda names each test after its case instead of its index,
// so inserting a case does not rename the others.
INSTANTIATE_TEST_SUITE_P(Cases, AeroflotRegisters, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
