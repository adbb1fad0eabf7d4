// ТЗЛ's six registers on the partner office, with and without a blank type
// chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/common/report_run.h"
#include "reports/partners/tzl_reports.h"
#include "tests/reports/partners/partner_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using report_test::join;
using report_test::row;
using workbook::CellValue;

// Checks the six registers in two ways. TzlRegister compares each of them with cells written out
// in a table, with and without a chosen blank type. TzlFares adds awkward records to the office,
// produces the fares register twice, once as it is and once with its query replaced by a plain
// read of the coupon view, and expects the two workbooks to agree; a list of ticket numbers then
// fixes what that common result must be.
const CellValue kEmpty;

// One expected register. The item is the number given to partners::tzlRegister, 0 to 5; the blank
// type's name is passed separately from its number because the sheets print it, as in B5 of
// McoOfAChosenType.
struct TzlCase {
    const char* name;
    int item;
    int blank;  // 0: none chosen
    const char* blankName;
    std::vector<Cell> cells;
};

class TzlRegister : public partner_test::PartnerReportTest, public ::testing::WithParamInterface<TzlCase> {};

// Runs each case over August 2024, the only month its table describes.
TEST_P(TzlRegister, WritesTheExpectedCells) {
    const TzlCase& c = GetParam();
    Params params = report_test::officeParams();
    params.setFlag(param::kBlankChosen, c.blank != 0);
    params.set(param::kBlankName, c.blankName);
    // With no type chosen the number is not set here at all, so the registers that need one must
    // fall back on their own: 5 for the Siberia sales and refunds, 15 for Mco.
    if (c.blank != 0) params.set(param::kBlank, c.blank);
    ReportRun run(connection(), report_test::days(1, 31, 8), params);
    ASSERT_TRUE(produce(registerJob(partners::tzlRegister(c.item)), run));
    expectCells(onlyReport(), c.cells);
}

const std::string kAugust = "За период 01.08.2024 - 31.08.2024";

// Three rules show in the numbers. Coupon n takes point n of the route as origin and point n + 1
// as destination, so the third coupon over MOW, LED, AER starts at AER and has no destination. The
// sale total in Q is 1100 + 10 + 50 + 0 + 5 = 1165. The refund total is 1300 although the whole K,
// L, M and O add up to 1299, so it isn't the sum of the cut cells, and the penalty of -100.25 is
// not part of it.
const TzlCase kCases[] = {
    // Every blank type; no row numbers; each coupon's origin and
    // destination cut from its sale's route; kind 7 and pay kind 18 unlabelled.
    {"FaresByPayOrder", 0, 0, "",
     join({row(8, {{"A", CellValue(kAugust)}}), row(11, {{"C", CellValue("Агентство Морвел")}}),
           row(14, {{"A", CellValue("PL")}, {"B", CellValue("1500007005")}, {"K", CellValue("Прод")},
                    {"L", CellValue("Нал.")}}),
           row(15, {{"A", CellValue("S7")}, {"B", CellValue("0500007001")}, {"C", CellValue("ИВАНОВ/ИВАН")},
                    {"E", CellValue("S7")}, {"F", CellValue("S701")}, {"G", CellValue("05.08.2024 10:00:00")},
                    {"H", CellValue("MOW")}, {"I", CellValue("LED")}, {"J", CellValue("15.08.2024")},
                    {"K", CellValue("Прод")}, {"L", CellValue("п/п")}, {"M", CellValue("Y")},
                    {"N", CellValue("YOW")}, {"P", CellValue(1100.0)}, {"Q", CellValue("примечание")}}),
           row(16, {{"H", CellValue("LED")}, {"I", CellValue("AER")}}),
           row(17, {{"H", CellValue("AER")}, {"I", kEmpty}}),
           row(18, {{"B", CellValue("0500007002")}, {"H", kEmpty}, {"K", kEmpty}, {"L", kEmpty}}),
           row(19, {{"A", CellValue("К-95")}}), row(20, {{"A", kEmpty}}),
           row(26, {{"K", CellValue("Директоров Д.Д.")}})})},
    {"FaresOfOneBlankType", 0, 5, "S7",
     join({row(14, {{"B", CellValue("0500007001")}}), row(17, {{"B", CellValue("0500007002")}}),
           row(18, {{"A", kEmpty}})})},
    // Blank type 5 by default.
    {"SiberiaSales", 1, 0, "",
     join({row(6, {{"A", CellValue(kAugust)}}),
           row(14, {{"A", CellValue(1)}, {"B", CellValue("0500007001")}, {"D", CellValue("MOW")},
                    {"E", CellValue("LED")}, {"K", CellValue(1100.0)}, {"L", CellValue(10.0)},
                    {"M", CellValue(50.0)}, {"N", CellValue(0.0)}, {"O", CellValue(5.0)}, {"Q", CellValue(1165.0)},
                    {"R", CellValue(5.0)}, {"S", CellValue(50.0)}}),
           row(17, {{"A", CellValue(4)}, {"B", CellValue("0500007002")}}), row(18, {{"A", kEmpty}}),
           row(23, {{"I", CellValue("Директоров Д.Д.")}})})},
    // Whole amounts made positive, the penalty and percentage as stored.
    {"SiberiaRefunds", 2, 0, "",
     join({row(14, {{"A", CellValue(1)}, {"B", CellValue("0500007001")}, {"D", kEmpty},
                    {"J", CellValue("Нал.")}, {"K", CellValue(1234)}, {"L", CellValue(10)}, {"M", CellValue(50)},
                    {"N", CellValue(-100.25)}, {"O", CellValue(5)}, {"Q", CellValue(1300)}, {"R", CellValue(5.0)},
                    {"S", CellValue(50)}}),
           row(15, {{"A", kEmpty}}), row(19, {{"H", CellValue("Директоров Д.Д.")}})})},
    {"SiberiaRefundsOfAnotherType", 2, 15, "PL", join({row(14, {{"A", kEmpty}, {"B", kEmpty}})})},
    {"K95Use", 3, 0, "",
     join({row(2, {{"D", CellValue(kAugust)}}),
           row(7, {{"A", CellValue(1)}, {"B", CellValue("ИВАНОВ/ИВАН")}, {"C", CellValue("K-95")},
                   {"D", CellValue("K-0100")}, {"E", CellValue("К-95 0700007007")}, {"G", CellValue(34.5)},
                   {"Q", CellValue("к95")}}),
           row(8, {{"A", kEmpty}})})},
    {"K95UseOfAChosenType", 3, 7, "К-95", join({row(7, {{"C", CellValue("К-95")}})})},
    // Blank type 15 by default, shown as "421М"; "ЭБ" without a document number.
    {"Mco", 4, 0, "",
     join({row(3, {{"A", CellValue(kAugust)}}), row(5, {{"B", kEmpty}}), row(7, {{"C", CellValue("Агентство Морвел")}}),
           row(13, {{"A", CellValue(1)}, {"B", CellValue("421М")}, {"C", CellValue("1500007004")},
                    {"D", CellValue("Штраф")}, {"E", CellValue(100.0)}, {"F", CellValue("ЭБ")},
                    {"G", CellValue("0500007001")}}),
           row(14, {{"B", CellValue("421М")}, {"D", CellValue("Продажа")}, {"F", kEmpty}, {"G", kEmpty}}),
           row(15, {{"A", kEmpty}}), row(22, {{"G", CellValue("Директоров Д.Д.")}})})},
    {"McoOfAChosenType", 4, 5, "S7",
     // the sale and the refund of one number, then kind 7 (no label) and the void
     join({row(5, {{"B", CellValue("S7")}}), row(13, {{"B", CellValue("S7")}, {"C", CellValue("0500007001")}}),
           row(14, {{"C", CellValue("0500007001")}}), row(15, {{"C", CellValue("0500007002")}, {"D", kEmpty}}),
           row(16, {{"C", CellValue("0500007006")}, {"D", CellValue("Анулирование")}}), row(17, {{"A", kEmpty}})})},
    {"Voided", 5, 0, "",
     join({row(5, {{"A", CellValue(kAugust)}}), row(7, {{"B", kEmpty}}),
           row(17, {{"A", CellValue(1)}, {"B", kEmpty}, {"C", CellValue("0500007006")}, {"D", CellValue("Касса ТЗЛ")}}),
           row(18, {{"A", kEmpty}}), row(24, {{"D", CellValue("Директоров Д.Д.")}})})},
};

// Case names become the last part of the test names, so they must be unique in the table and free
// of spaces and hyphens. The prefix Cases is used again below, which is allowed because it belongs
// to another suite.
INSTANTIATE_TEST_SUITE_P(Cases, TzlRegister, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fares by pay order against the same register read straight from the
// coupon view, whose own sub-selects name the blank type and the airline:
// every cell alike, in the same order. Two blank types of one name, a
// number sold on each of them, sales of several coupons, names and codes missing, the
// period's first instant and the instant after its last day.
const std::vector<std::string> kFareDocuments{
    "insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE) values (84, 'Без кода', null)",
    "insert into BSO (IDBSO, IDAIR, BSONAME) values (81, 40, 'ТЗ')",
    "insert into BSO (IDBSO, IDAIR, BSONAME) values (82, 40, 'ТЗ')",
    "insert into BSO (IDBSO, IDAIR, BSONAME) values (83, 40, null)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " PASSENGER, NOTES) values (8001, 82, 2, 1, 1, 1, '01.08.2024 00:00', '0800000003', 4001, 'первая')",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, FLIGHT, PRICE) values (80011, 8001, 84, 1, 'T1', 100)",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, FLIGHT, PRICE) values (80012, 8001, 40, 2, 'T2', 50)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (800101, 1, 8001)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (800102, 2, 8001)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (8002, 81, 2, 2, 2, 5, '31.08.2024 23:59:59', '0800000002')",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (80021, 8002, 40, 1, 10)",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (80022, 8002, 40, 2, 20)",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (80023, 8002, 40, 3, 30)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSOSERIA,"
    " BSONUMBER) values (8003, 82, 2, 1, 1, 7, '15.08.2024 12:00', 'AB', '0800000001')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (80031, 8003, 1, 40)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (8004, 82, 2, 1, 1, 1, '16.08.2024 09:00', '0800000002')",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (80041, 8004, 5, 1, 60)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (8005, 83, 2, 1, 1, 1, '17.08.2024 09:00', '0800000009')",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (80051, 8005, 40, 1, 70)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (8006, null, 2, 1, 1, 1, '18.08.2024 09:00', '0800000008')",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (80061, 8006, 40, 1, 80)",
    // Outside: the instant after the last day, the one before the first, a refund.
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (8007, 82, 2, 1, 1, 1, '01.09.2024 00:00', '0800000007')",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (80071, 8007, 40, 1, 1)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (8008, 81, 2, 1, 1, 1, '31.07.2024 23:59:59', '0800000006')",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (80081, 8008, 40, 1, 1)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (8009, 82, 2, 1, 1, 2, '20.08.2024 09:00', '0800000003')",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (80091, 8009, 40, 1, -100)",
};

// Starts from the real register 0 and replaces only the query, two columns and the lookups.
// Titles, the other columns and the signature stay shared, so a difference between the two
// workbooks points to how the records are read.
RegisterLayout fromCouponView() {
    RegisterLayout layout = partners::tzlRegister(0);
    // The period is half open: a sale at 31.08.2024 23:59:59 is listed, one at 01.09.2024 00:00 is
    // not. Operations 1, 5 and 7 are kept, which leaves out refund 8009. The blank type's
    // condition is added only when a type is chosen. Sorting goes by the type's name, not its
    // number, so the sales of types 81 and 82, both "ТЗ", come mixed.
    layout.sections = {{{"Select IDSELL, BSONAME, NUMBER, CUPONNUMBER, PASSENGERNAME, AIRCOMPANYCODE, FLIGHT, SELLDATE,"
                         " DEPARTUREDATE, IDOPERATIONTYPE, IDPAYTYPE, BRONCLASS, TARIF_CODE, PRICE, PRICEP, NOTES",
                         "From VCUPONS_LAZY",
                         SqlLine("Where SellDate >= ", bound(param::kPeriodBegin), " and SellDate < ",
                                 bound(param::kPeriodDayAfter)),
                         "and ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 5) or (IDOPERATIONTYPE = 7))",
                         SqlLine("and IDBSO = ", bound(param::kBlank)).onlyIf(ifSet(param::kBlankChosen)),
                         "Order by BSONAME, SERIA, NUMBER"}}};
    // The index is the position in the layout's list, while the first value is the sheet column,
    // and the two drift apart: entry 0 is column A, entry 3 is column E. Both must be revised
    // together if the register's columns are reordered.
    layout.columns.at(0) = {1, RowRule::Text, {"BSONAME"}};
    layout.columns.at(3) = {5, RowRule::Text, {"AIRCOMPANYCODE"}};
    // The view already gives the blank type's name and the airline's code, so only the route is
    // still looked up, for the origin and destination.
    layout.lookups = {lookup::kRoute};
    return layout;
}

// One choice of blank type and the ticket numbers it must list. A number is repeated once for each
// coupon, as the register writes a row per coupon.
struct FareCase {
    const char* name;
    int blank;  // 0: none chosen
    std::vector<const char*> numbers;  // column B from row 14 down
};

class TzlFares : public partner_test::PartnerReportTest, public ::testing::WithParamInterface<FareCase> {
protected:
    // An override replaces the base SetUp, so that one must be called explicitly, and first: the
    // inserts add to the office's records and use some of them, such as blank type 5 of sale
    // 8004's coupon airline.
    void SetUp() override {
        partner_test::PartnerReportTest::SetUp();
        execAll(kFareDocuments);
    }

    // Produces one layout with the current case's settings and returns its workbook. Both layouts
    // go through here, so they get the same period and parameters.
    workbook::Workbook produced(const RegisterLayout& layout) {
        const FareCase& c = GetParam();
        Params params = report_test::officeParams();
        params.setFlag(param::kBlankChosen, c.blank != 0);
        params.set(param::kBlankName, "ТЗ");
        // Set even when it is 0; the flag above, not this number, decides whether the type limits
        // the list.
        params.set(param::kBlank, c.blank);
        ReportRun run(connection(), report_test::days(1, 31, 8), params);
        EXPECT_TRUE(produce(registerJob(layout), run));
        workbook::Workbook book = onlyReport();
        // Renames the saved file to 1.xlsx, then 2.xlsx, after it has been opened. Without the
        // move the second call in the same test would leave two reports where onlyReport() looks
        // for one.
        std::filesystem::rename(savedReports().front(), dir.path() / (std::to_string(++m_runs) + ".xlsx"));
        return book;
    }

private:
    // Numbers the renamed files. It starts at 0 in each case because googletest creates a new
    // fixture object for it.
    int m_runs = 0;
};

// Agreement alone would also hold if both readings missed the same records, so the ticket numbers
// in column B are checked against the case's list as well.
TEST_P(TzlFares, ReadsWhatTheCouponViewGives) {
    const workbook::Workbook viewRead = produced(fromCouponView());
    const workbook::Workbook book = produced(partners::tzlRegister(0));
    expectSameAs(book, viewRead, 40, 17, {});
    const std::vector<const char*>& numbers = GetParam().numbers;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(book.cell(14 + static_cast<int>(i), 2).asText(), numbers[i]) << "row " << 14 + i;
    // The row after the last number must be empty, which catches extra records: row 29 for the
    // fifteen numbers of EveryBlankType, row 18 for the four of TheOtherOne.
    EXPECT_EQ(book.cell(14 + static_cast<int>(numbers.size()), 2), kEmpty);
}

// The four rows of 0800000002 are three coupons of sale 8002 on type 81 and one of sale 8004 on
// type 82; choosing a type separates them. Both rows of 0800000003 are coupons of sale 8001, not
// of the refund with that number. 0800000001 comes last although it is the lowest, because its
// sale has the series AB and the others have none.
const FareCase kFareCases[] = {
    // No name first, then by name, series (none first) and number; the two
    // types named alike mixed by number, the number sold on both as read.
    {"EveryBlankType", 0,
     {"0800000008", "0800000009", "1500007005", "0500007001", "0500007001", "0500007001", "0500007002",
      "0700007007", "0800000002", "0800000002", "0800000002", "0800000002", "0800000003", "0800000003",
      "0800000001"}},
    {"OneOfTwoTypesNamedAlike", 81, {"0800000002", "0800000002", "0800000002"}},
    {"TheOtherOne", 82, {"0800000002", "0800000003", "0800000003", "0800000001"}},
    {"ATypeWithoutAName", 83, {"0800000009"}},
};

// Each entry runs as its own test, with the added records inserted anew by SetUp, and shows up as,
// for example, Cases/TzlFares.ReadsWhatTheCouponViewGives/TheOtherOne.
INSTANTIATE_TEST_SUITE_P(Cases, TzlFares, ::testing::ValuesIn(kFareCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
