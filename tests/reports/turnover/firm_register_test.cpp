// The firm register over July 2024: air tickets then railway tickets, a
// subtotal at each change of operation type and an empty row after it,
// grand totals two rows under each pass that the railway pass carries on,
// the payment-order parts of pay kind 7, IVU and booking together, the
// sub-agent commission by the first matching rule, and the filters bound.
#include <gtest/gtest.h>

#include "reports/turnover/firm_register.h"
#include "tests/reports/turnover/turnover_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

const CellValue kEmpty;

struct Choice {
    std::string surname;
    std::string firm;
    int firmId = 0;
    bool begin = true;
    bool end = true;
    bool allPayTypes = false;
    std::optional<double> total;
    bool ivuTogether = false;
};

class FirmRegisterTest : public turnover_test::TurnoverReportTest {
protected:
    void produce(const Choice& c) {
        Params params = report_test::officeParams();
        params.setFlag("SurnameChosen", !c.surname.empty());
        params.set("SurnamePattern", "%" + c.surname + "%");
        params.setFlag("FirmChosen", !c.firm.empty());
        params.set("FirmPattern", "%" + c.firm + "%");
        params.set("FirmId", c.firmId);
        params.setFlag("BeginChosen", c.begin);
        params.setFlag("EndChosen", c.end);
        params.set("BeginText", c.begin ? "01.07.2024" : "");
        params.set("EndText", c.end ? "31.07.2024" : "");
        params.setFlag("AllPayTypes", c.allPayTypes);
        params.setFlag("TotalChosen", c.total.has_value());
        params.set("Total", c.total.value_or(0));
        params.setFlag("IvuTogether", c.ivuTogether);
        params.setFlag("RGP", false);
        ReportRun run(connection(), {db::DateTime::date(2024, 7, 1), db::DateTime::date(2024, 7, 31)}, params);
        ASSERT_TRUE(reports::produce(sectionedJob(turnover::firmRegister()), run));
    }
};

TEST_F(FirmRegisterTest, PassesGroupsSubtotalsAndGrandTotals) {
    produce({});
    expectCells(onlyReport(), {
        {"A1", CellValue("Реестр авиабилетов ,оформленных  по ПП и ВЗ c 01.07.2024 по 31.07.2024")},
        {"S3", CellValue("Сбор за сверхнорм.багаж")}, {"D3", CellValue("Документ")},
        // sales: a transfer, rule from 1 July (the rule from 10 July is later than the sale)
        {"A5", CellValue(1)}, {"B5", CellValue("ООО Ромашка")}, {"C5", CellValue("Иванов")},
        {"D5", CellValue("45 01 №123456")}, {"E5", CellValue("4219000001")}, {"F5", CellValue("05.07.2024 10:00:00")},
        {"G5", CellValue("S7")}, {"H5", CellValue("MOW-LED")}, {"I5", CellValue::date(2024, 7, 6)},
        {"J5", CellValue(1000.0)}, {"K5", CellValue(60.0)}, {"L5", CellValue(100.0)}, {"M5", CellValue(10.0)},
        {"N5", CellValue(50.0)}, {"O5", CellValue(30.0)}, {"P5", CellValue(1160.0)}, {"Q5", CellValue("K1")},
        {"R5", kEmpty}, {"S5", CellValue(0.0)}, {"V5", CellValue(5.0)}, {"W5", CellValue(7.0)},
        {"X5", CellValue(3.0)}, {"Y5", CellValue(1100.0)}, {"Z5", CellValue("Кассир Ф")},
        {"AA5", CellValue("Перечисление (п/п)")}, {"AB5", CellValue("продажа")},
        // the rule from 10 July; a firm with an apostrophe
        {"A6", CellValue(2)}, {"B6", CellValue("ЗАО Д'Артаньян")}, {"J6", CellValue(500.0)}, {"K6", CellValue(35.0)},
        {"H6", kEmpty},
        // pay kind 7: the payment-order parts, ItogP in column 25 too; no rule for it
        {"A7", CellValue(3)}, {"J7", CellValue(200.0)}, {"K7", CellValue(0.0)}, {"L7", CellValue(20.0)},
        {"M7", CellValue(2.0)}, {"N7", CellValue(10.0)}, {"P7", CellValue(232.0)}, {"Y7", CellValue(232.0)},
        {"AA7", CellValue("Наличные + п/п")},
        // the period's last evening
        {"A8", CellValue(4)}, {"E8", CellValue("4219000006")}, {"K8", CellValue(28.0)},
        {"H9", CellValue("итого:")}, {"A9", kEmpty}, {"J9", CellValue(2100.0)}, {"K9", CellValue(123.0)},
        {"L9", CellValue(120.0)}, {"P9", CellValue(2292.0)}, {"V9", CellValue(5.0)}, {"W9", CellValue(7.0)},
        {"Y9", CellValue(1332.0)},
        {"A10", kEmpty}, {"H10", kEmpty},
        // a one-ticket group: the refund by offset, a fixed-sum rule, no firm
        {"A11", CellValue(7)}, {"B11", kEmpty}, {"D11", CellValue(" №")}, {"J11", CellValue(-500.0)},
        {"K11", CellValue(12.5)}, {"AB11", CellValue("возврат")},
        {"H12", CellValue("итого:")}, {"J12", CellValue(-500.0)}, {"K12", CellValue(12.5)},
        // the penalty shows the blank it was charged on
        {"A14", CellValue(10)}, {"D14", CellValue("4219000003")}, {"K14", CellValue(7.0)}, {"U14", CellValue(100.0)},
        {"AB14", CellValue("штраф")},
        {"H15", CellValue("итого:")}, {"J15", CellValue(100.0)},
        {"A16", kEmpty},
        {"A17", CellValue("ИТОГО:")}, {"J17", CellValue(1700.0)}, {"K17", CellValue(142.5)}, {"U17", CellValue(100.0)},
        {"A18", kEmpty},
        {"A19", CellValue("Реестр ж/д билетов")},
        {"A20", CellValue(16)}, {"E20", CellValue("3019000010")}, {"J20", CellValue(800.0)},
        {"H21", CellValue("итого:")}, {"J21", CellValue(800.0)},
        // the railway grand total carries the air pass's
        {"A23", CellValue("ИТОГО:")}, {"J23", CellValue(2500.0)}, {"K23", CellValue(142.5)}, {"A24", kEmpty},
    });
}

TEST_F(FirmRegisterTest, IvuAndBookingTogetherLeaveColumn22Empty) {
    produce({.ivuTogether = true});
    expectCells(onlyReport(), {
        {"V5", kEmpty}, {"W5", CellValue(12.0)}, {"V9", kEmpty}, {"W9", CellValue(12.0)},
        {"V17", kEmpty}, {"W17", CellValue(12.0)}, {"V23", kEmpty}, {"W23", CellValue(12.0)},
    });
}

TEST_F(FirmRegisterTest, EmptyPassesStillWriteTheirTotalsAndTheRailwayHeadingBelowThem) {
    produce({.surname = "Никто"});
    expectCells(onlyReport(), {
        {"A5", kEmpty}, {"H5", CellValue("итого:")}, {"J5", CellValue(0.0)},
        {"A7", CellValue("ИТОГО:")}, {"J7", CellValue(0.0)},
        {"A9", CellValue("Реестр ж/д билетов")},
        {"H10", CellValue("итого:")}, {"A12", CellValue("ИТОГО:")}, {"A13", kEmpty},
    });
}

// Filters bound as values (an apostrophe in a name), the firm's contract
// deciding which rules count, the exact total, the dates that may be left
// empty, all pay kinds and a flight that is no number.
TEST_F(FirmRegisterTest, FiltersAndRuleChoice) {
    struct Case {
        std::string name;
        Choice choice;
        std::vector<Cell> cells;
    };
    const std::vector<Case> cases{
        {"a firm with a contract: its type's rules count, the fixed sum for offsets does not",
         {.firm = "Ромашка", .firmId = 71},
         {{"E5", CellValue("4219000001")}, {"K5", CellValue(60.0)}, {"E6", CellValue("4219000006")},
          {"K6", CellValue(28.0)}, {"H7", CellValue("итого:")}, {"E9", CellValue("4219000004")},
          {"A12", CellValue("ИТОГО:")}}},
        {"a firm without a contract: no commission",
         {.firm = "Д'Артаньян", .firmId = 72},
         {{"E5", CellValue("4219000008")}, {"K5", CellValue(0.0)}, {"E6", CellValue("4219000002")},
          {"H7", CellValue("итого:")}}},
        {"a surname",
         {.surname = "етро"},
         {{"C5", CellValue("Петров")}, {"C6", CellValue("Петров")}, {"H7", CellValue("итого:")}}},
        {"the exact total",
         {.total = 1160},
         {{"E5", CellValue("4219000001")}, {"H6", CellValue("итого:")}}},
        {"no end date: every later sale, the latest rule whatever the day",
         {.end = false},
         {{"A1", CellValue("Реестр авиабилетов ,оформленных  по ПП и ВЗ c 01.07.2024 по ")},
          {"E5", CellValue("4219000001")}, {"K5", CellValue(70.0)}, {"E9", CellValue("4219000007")},
          {"H10", CellValue("итого:")}}},
        {"every pay kind: the cash sale, its flight no number",
         {.allPayTypes = true},
         {{"A1", CellValue("Реестр авиабилетов ,оформленных c 01.07.2024 по 31.07.2024")},
          {"E6", CellValue("6719000005")}, {"K6", CellValue(2.0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        produce(c.choice);
        expectCells(workbook::Workbook::open(savedReports().back()), c.cells);
    }
}

}  // namespace
