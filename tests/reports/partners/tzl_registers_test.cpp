// ТЗЛ's six registers on the partner office, with and without a blank type
// chosen.
#include <gtest/gtest.h>

#include "reports/common/report_run.h"
#include "reports/partners/tzl_reports.h"
#include "tests/reports/partners/partner_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using report_test::join;
using report_test::row;
using workbook::CellValue;

const CellValue kEmpty;

struct TzlCase {
    const char* name;
    int item;
    int blank;  // 0: none chosen
    const char* blankName;
    std::vector<Cell> cells;
};

class TzlRegister : public partner_test::PartnerReportTest, public ::testing::WithParamInterface<TzlCase> {};

TEST_P(TzlRegister, WritesTheExpectedCells) {
    const TzlCase& c = GetParam();
    Params params = report_test::officeParams();
    params.setFlag(param::kBlankChosen, c.blank != 0);
    params.set(param::kBlankName, c.blankName);
    if (c.blank != 0) params.set(param::kBlank, c.blank);
    ReportRun run(connection(), report_test::days(1, 31, 8), params);
    ASSERT_TRUE(produce(registerJob(partners::tzlRegister(c.item)), run));
    expectCells(onlyReport(), c.cells);
}

const std::string kAugust = "За период 01.08.2024 - 31.08.2024";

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

INSTANTIATE_TEST_SUITE_P(Cases, TzlRegister, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
