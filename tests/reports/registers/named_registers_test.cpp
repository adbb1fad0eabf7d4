// The К-95 and ВимАвиа registers on the fixture database with a few more
// documents: every variant's rows, header cells and what moved below them.
#include <gtest/gtest.h>

#include <functional>

#include "reports/common/report_run.h"
#include "reports/registers/named_registers.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

const CellValue kEmpty;

using report_test::date;
using report_test::join;
using report_test::row;

// К-95: a type-7 blank of two coupons (the second with its own К-95
// number), a coupon of another blank type with the sale's К-95 number, a
// type-7 blank after the period.
const char* const kK95Documents[] = {
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (9501, 7, 2, 1, 1, 1, '04.03.2024 10:00', '0700000001')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, IVU, IVUP, BRON, SBORVPD, SBORVPDP)"
    " values (95011, 9501, 1, 10, 5, 20, 3, 1)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, BRON, BRONP, K95NUMBER) values (95012, 9501, 2, 7, 2, 'K-0050')",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " K95NUMBER) values (9502, 13, 2, 1, 1, 1, '06.03.2024 10:00', '1300000095', 'K-0042')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, IVU, BACKPAY, BACKPAYP) values (95021, 9502, 1, 1.5, 100, 50)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (9503, 7, 2, 1, 1, 1, '01.04.2024 10:00', '0700000003')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, IVU) values (95031, 9503, 1, 1000)",
};

// ВимАвиа (blank type 23) beside the fixture's sales 931, 932, exchange 933
// and refund 934: a sale with route, flight, departure and fuel; an
// exchange whose blank was sold twice before the period (the first time by
// no seller on record); two voids.
const char* const kVimaviaDocuments[] = {
    "insert into PERSON (IDPERSON, PERSONNAME) values (50, 'Кассиров К.К.')",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, DEPARTUREDATE,"
    " BSONUMBER, IDPERSON) values (9601, 23, 2, 1, 1, 1, '07.03.2024 09:00', '12.03.2024', '2300000020', 50)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, FLIGHT, PRICE, TAXRU, FUEL, PERSENT, COMMISION)"
    " values (96011, 9601, 1, 'N101', 1500, 150, 12.5, 5, 75.125)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (96011, 1, 9601)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (96012, 2, 9601)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (9603, 23, 2, 1, 1, 1, '18.02.2024 10:00', '2300000030')",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " IDPERSON) values (9604, 23, 2, 1, 1, 1, '20.02.2024 10:00', '2300000030', 50)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, DEPARTUREDATE,"
    " BSONUMBER, IDBSOFINE) values (9605, 23, 2, 1, 1, 6, '15.03.2024 10:00', '25.03.2024', '2300000030',"
    " '2300000002')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, FLIGHT, TARIF_CODE, PRICE, PRICEP, FUEL, PERSENT, COMMISION)"
    " values (96051, 9605, 1, 'NN7', 'YOW', 400, 100, 10, 3, 15)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (96051, 3, 9605)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (96052, 1, 9605)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (9606, 23, 2, 1, 1, 3, '16.03.2024 12:00', '2300000040')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (96061, 9606, 1, 0)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (9607, 23, 2, 1, 1, 3, '03.03.2024 08:00', '2300000041')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (96071, 9607, 1, 0)",
};

// One report to make: how to build its job, the days it covers and the cells expected afterwards.
// The period is part of the case, so the same report can be run over March with its documents and
// over February to see what it leaves when there is nothing to list.
struct NamedCase {
    const char* name;
    // Returns a whole job and not a layout because the table mixes two kinds: the К-95 summary
    // goes through letterJob, the registers through registerJob. It is called in the test body, so
    // the job is built there and not with the table.
    std::function<ReportJob()> job;
    // Decides which documents count. Sale 9503 of 1 April lies just past the end of March, and its
    // IVU of 1000 would swamp the expected 11.5 if the end of the period were read too widely.
    Period period;
    std::vector<Cell> cells;
};

// Has to stay above kCases: objects of one file are initialised from top to bottom, and the table
// copies this text while it is being built.
const std::string kMarch = "За период с 01.03.2024 по 31.03.2024";
// The blank in front belongs to the cell's text, so trimming it would break the comparison.
const std::string kMarchShort = " с 01.03.2024 по 31.03.2024";

// In K95Summary the sums run over three coupons: IVU 10 + 1.5 = 11.5 and BRON 20 + 7 = 27, a
// coupon without the value adding nothing. K95Register adds the payment-order parts, so its first
// row is 1.5 + (100 + 50) = 151.5 and its second 15 + 20 + 4 = 39. In VimaviaExchange the blank
// was sold on 18 February without a seller and on 20 February by person 50, so E shows the 20th.
// VimaviaVoid follows the blank number, not the date: the void of 16 March precedes that of 3
// March.
const NamedCase kCases[] = {
    {"K95Summary", [] { return letterJob(registers::k95Summary()); }, report_test::march(),
     join({row(2, {{"A", CellValue(kMarch)}}),
           row(6, {{"C", CellValue(11.5)}, {"D", CellValue(5.0)}}),
           row(7, {{"C", CellValue(27.0)}, {"D", CellValue(2.0)}}),
           row(8, {{"C", CellValue(100.0)}, {"D", CellValue(50.0)}}),
           row(9, {{"B", CellValue("Сбор за сверхнорм.багаж")}, {"C", CellValue(3.0)}, {"D", CellValue(1.0)}}),
           row(12, {{"C", CellValue(3)}})})},
    // nothing in February: every sum reads 0, the count 0
    {"K95SummaryEmpty", [] { return letterJob(registers::k95Summary()); }, report_test::days(1, 29, 2),
     join({row(6, {{"C", CellValue(0.0)}, {"D", CellValue(0.0)}}), row(9, {{"C", CellValue(0.0)}}),
           row(12, {{"C", CellValue(0)}})})},
    {"K95Register", [] { return registerJob(registers::k95Register()); }, report_test::march(),
     join({row(2, {{"A", CellValue(kMarch)}}),
           row(4, {{"F", CellValue("Сбор за сверхнорм.багаж")}}),
           // another blank type with the sale's К-95 number
           row(6, {{"A", CellValue(1)}, {"B", CellValue("K-0042")}, {"C", CellValue(1.5)}, {"D", CellValue(0.0)},
                   {"E", CellValue(150.0)}, {"F", CellValue(0.0)}, {"G", CellValue(151.5)}}),
           // a type-7 blank without a К-95 number: its blank number
           row(7, {{"A", CellValue(2)}, {"B", CellValue("0700000001")}, {"C", CellValue(15.0)}, {"D", CellValue(20.0)},
                   {"E", CellValue(0.0)}, {"F", CellValue(4.0)}, {"G", CellValue(39.0)}}),
           row(8, {{"A", CellValue(3)}, {"B", CellValue("K-0050")}, {"D", CellValue(9.0)}, {"G", CellValue(9.0)}}),
           row(9, {{"A", kEmpty}, {"B", kEmpty}}),
           row(10, {{"B", CellValue("Итого:")}})})},
    {"VimaviaSale", [] { return registerJob(registers::vimaviaSaleRegister()); }, report_test::march(),
     join({row(3, {{"A", CellValue(kMarchShort)}}),
           // no row numbers; no route, flight, departure, fuel or percentage
           row(7, {{"A", kEmpty}, {"B", CellValue("2300000001")}, {"C", date(5, 3, 10)}, {"F", kEmpty},
                   {"G", CellValue(1000.0)}, {"H", CellValue(100.0)}, {"I", CellValue(0.0)}, {"J", CellValue(0.0)},
                   {"K", CellValue(50.0)}, {"L", CellValue(1070.0)}}),
           // both pay parts
           row(8, {{"A", kEmpty}, {"B", CellValue("2300000002")}, {"G", CellValue(1000.0)}, {"H", CellValue(100.0)},
                   {"K", CellValue(0.0)}, {"L", CellValue(1115.0)}}),
           // 1500 + 150 - 75.125 written to kopecks
           row(9, {{"B", CellValue("2300000020")}, {"C", date(7, 3, 9)}, {"D", CellValue("MOW-LED")},
                   {"E", CellValue("N101")}, {"F", date(12, 3)}, {"G", CellValue(1500.0)}, {"H", CellValue(150.0)},
                   {"I", CellValue(12.5)}, {"J", CellValue(5.0)}, {"K", CellValue(75.125)},
                   {"L", CellValue(1574.88)}}),
           row(10, {{"B", kEmpty}}),
           row(11, {{"F", CellValue("Итого:")}})})},
    // amounts as stored: negative; one row although the blank has a penalty
    {"VimaviaReturn", [] { return registerJob(registers::vimaviaReturnRegister()); }, report_test::march(),
     join({row(3, {{"A", CellValue(kMarchShort)}}),
           row(7, {{"A", kEmpty}, {"B", CellValue("2300000001")}, {"C", date(20, 3, 10)}, {"G", CellValue(-1234.5)},
                   {"H", CellValue(-300.0)}, {"I", CellValue(0.0)}, {"K", CellValue(-150.25)},
                   {"L", CellValue(-1434.25)}}),
           row(8, {{"B", kEmpty}}),
           row(9, {{"F", CellValue("Итого:")}})})},
    {"VimaviaExchange", [] { return registerJob(registers::vimaviaExchangeRegister()); }, report_test::march(),
     join({row(3, {{"A", CellValue(kMarchShort)}}),
           // no exchanged blank on record, its number never sold
           row(7, {{"A", kEmpty}, {"B", CellValue("2300000003")}, {"C", kEmpty}, {"D", date(7, 3, 10)},
                   {"E", kEmpty}, {"J", CellValue(300.0)}, {"K", CellValue(0.0)}, {"M", CellValue(0.0)}}),
           // the sale date of the number by a seller on record; the route, not the departure, in F
           row(8, {{"A", kEmpty}, {"B", CellValue("2300000030")}, {"C", CellValue("2300000002")},
                   {"D", date(15, 3, 10)}, {"E", date(20, 2, 10)}, {"F", CellValue("AER-MOW")},
                   {"G", CellValue("NN7")}, {"H", kEmpty}, {"I", CellValue("YOW")}, {"J", CellValue(500.0)},
                   {"K", CellValue(10.0)}, {"L", CellValue(3.0)}, {"M", CellValue(15.0)}}),
           row(10, {{"I", CellValue("Итого:")}})})},
    // the count and signatures written before the rows end under the list
    {"VimaviaVoid", [] { return registerJob(registers::vimaviaVoidRegister()); }, report_test::march(),
     join({row(5, {{"B", CellValue(kMarchShort)}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("2300000040")}, {"C", date(16, 3, 12)}}),
           row(11, {{"A", CellValue(2)}, {"B", CellValue("2300000041")}, {"C", date(3, 3, 8)}}),
           row(13, {{"A", CellValue("Всего аннулировано:")}, {"C", CellValue(2)}}),
           row(16, {{"D", CellValue("Директоров Д.Д.")}}),
           row(19, {{"D", CellValue("Счетова С.С.")}})})},
    {"VimaviaVoidEmpty", [] { return registerJob(registers::vimaviaVoidRegister()); }, report_test::days(1, 29, 2),
     join({row(10, {{"A", kEmpty}}), row(11, {{"C", CellValue(0)}}), row(14, {{"D", CellValue("Директоров Д.Д.")}}),
           row(17, {{"D", CellValue("Счетова С.С.")}})})},
};

// Joins the report fixture, which supplies the connection and the saved report, with GoogleTest's
// parameter interface, which supplies the case. WithParamInterface is used because TestWithParam
// would bring in a second testing::Test base.
class NamedRegisters : public report_test::ReportTest, public ::testing::WithParamInterface<NamedCase> {
protected:
    // Runs before each case, so both document sets are present whichever report is tested. They
    // keep apart by blank type: the К-95 reports take type 7 and coupons with a К-95 number, the
    // other registers type 23. A document of type 7 or 23 added for one case therefore changes the
    // sums and row positions of its neighbours.
    void SetUp() override {
        // Comes first, because the statements below need the database that the base class sets up.
        ReportTest::SetUp();
        // Copies the literals into strings, so that two arrays of different lengths can go to the
        // database as one list.
        std::vector<std::string> documents(std::begin(kK95Documents), std::end(kK95Documents));
        documents.insert(documents.end(), std::begin(kVimaviaDocuments), std::end(kVimaviaDocuments));
        // The list order matters for reading it as well as running it: a sale stands before its
        // coupons, and person 50 before the sales that name it.
        execAll(testing_support::kEarlierKopecks, documents);
    }
};

// Follows one case from its parameters to its cells: the job is built, produced for the case's
// period, and the saved report is read back.
TEST_P(NamedRegisters, WriteTheExpectedCells) {
    const NamedCase& c = GetParam();
    Params params = report_test::officeParams();
    // Set for each case alike, and it is the blank type of the second document set. The К-95
    // reports are expected to list blanks of types 7 and 13 in spite of it, so for them it must
    // not act as a filter.
    params.set(param::kBlank, 23);
    // The period given here selects the documents and also comes back in the headings, as in
    // kMarch.
    ReportRun run(connection(), c.period, params);
    // A fatal check, because onlyReport() has nothing to read when no report was made.
    ASSERT_TRUE(reports::produce(c.job(), run));
    // The expected cells already count in how far the rows push the lower part down.
    // VimaviaVoidEmpty has the count in row 11 and the signatures in 14 and 17; the two voids of
    // VimaviaVoid move them to 13, 16 and 19.
    expectCells(onlyReport(), c.cells);
}

// The test names come from the case names, which therefore have to stay unique and free of blanks
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, NamedRegisters, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
