// The blank movement of a cashier and of the warehouse (five sections per
// blank type side by side, each type under the longest list of the one
// before, runs labelled with the type and the series of their last blank),
// and of the whole office (the warehouse's rows of every type, then the
// cashiers', runs broken at a change of holder).
#include <gtest/gtest.h>

#include "reports/blanks/blank_custody.h"
#include "reports/blanks/blank_office.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using workbook::CellValue;

const CellValue kEmpty;

class CashierMovementTest : public report_test::ReportTest {
protected:
    // A cashier who holds 0100-0102 of type 1 since February and had 0200
    // from the 5th to the 10th of March, when it went back to the warehouse;
    // 777 of type 3 since February; 778 of type 3 never issued. Type 2 has
    // no blanks: type 3 follows type 1 directly.
    void SetUp() override {
        ReportTest::SetUp();
        exec("insert into PERSON (IDPERSON, PERSONNAME) values (55, 'Иванова Т.')");
        int order = 9600;
        int log = 9700;
        auto blank = [&](int type, const char* number, const char* series, const char* in, const char* out) {
            exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT) values (" +
                 std::to_string(++order) + ", " + std::to_string(type) + ", '" + series + "', '" + number + "', '" + in +
                 "', " + out + ")");
            return order;
        };
        auto custody = [&](int blankId, const char* person, const char* in, const char* out) {
            exec("insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (" + std::to_string(++log) +
                 ", " + std::to_string(blankId) + ", " + person + ", '" + in + "', " + out + ")");
        };
        for (const char* n : {"0100", "0101"}) custody(blank(1, n, "А1", "15.02.2024", "'20.02.2024'"), "55", "20.02.2024", "null");
        custody(blank(1, "0102", "А2", "15.02.2024", "'20.02.2024'"), "55", "20.02.2024", "null");
        int returned = blank(1, "0200", "А1", "01.03.2024", "'05.03.2024'");
        custody(returned, "55", "05.03.2024", "'10.03.2024'");
        custody(returned, "null", "10.03.2024", "null");
        custody(blank(3, "777", "Б", "15.02.2024", "'20.02.2024'"), "55", "20.02.2024", "null");
        blank(3, "778", "Б", "15.02.2024", "null");
    }

    void run(bool cashier) {
        Params params = report_test::officeParams();
        params.setFlag(blanks::param::kPersonChosen, cashier);
        params.set(blanks::param::kPerson, cashier ? "Иванова Т." : "");
        ReportRun reportRun(connection(), report_test::march(), params);
        ASSERT_TRUE(produce(blanks::cashierMovementJob(), reportRun));
    }

    void runOffice(std::optional<int> type) {
        Params params = report_test::officeParams();
        params.setFlag(reports::param::kBlankChosen, type.has_value());
        if (type) params.set(reports::param::kBlank, *type);
        params.set(reports::param::kBlankName, type ? "SU" : "");
        ReportRun reportRun(connection(), report_test::march(), params);
        ASSERT_TRUE(produce(blanks::officeMovementJob(), reportRun));
    }
};

TEST_F(CashierMovementTest, ACashier) {
    run(true);
    expectCells(onlyReport(), {
        {"A3", CellValue("Кассир : Иванова Т.    Дата с 01.03.2024  по 31.03.2024")},
        {"M5", CellValue("Сдано")},
        // Consecutive numbers of two series make one run, labelled with the last.
        {"A8", CellValue("SU А2")}, {"B8", CellValue("0100")}, {"C8", CellValue("0102")}, {"D8", CellValue(3)},
        {"E8", CellValue("SU А1")}, {"F8", CellValue("0200")}, {"H8", CellValue(1)},
        {"I8", kEmpty},
        {"M8", CellValue("SU А1")}, {"N8", CellValue("0200")}, {"P8", CellValue(1)},
        {"Q8", CellValue("SU А2")}, {"R8", CellValue("0100")}, {"T8", CellValue(3)}, {"U8", CellValue("Иванова Т.")},
        {"A9", CellValue("E5 Б")}, {"B9", CellValue("777")}, {"D9", CellValue(1)}, {"E9", kEmpty},
        {"Q9", CellValue("E5 Б")}, {"U9", CellValue("Иванова Т.")}, {"A10", kEmpty},
    });
}

TEST_F(CashierMovementTest, TheWarehouse) {
    run(false);
    expectCells(onlyReport(), {
        {"A3", CellValue("Склад.    Дата с 01.03.2024  по 31.03.2024")},
        {"M5", CellValue("Возврат")},
        {"A8", kEmpty},
        {"E8", CellValue("SU А1")}, {"F8", CellValue("0200")}, {"H8", CellValue(1)},
        {"I8", CellValue("SU А1")}, {"J8", CellValue("0200")}, {"L8", CellValue(1)},
        {"M8", CellValue("SU А1")}, {"N8", CellValue("0200")}, {"P8", CellValue(1)},
        {"Q8", kEmpty},
        {"A9", CellValue("E5 Б")}, {"B9", CellValue("778")}, {"D9", CellValue(1)},
        {"Q9", CellValue("E5 Б")}, {"R9", CellValue("778")}, {"T9", CellValue(1)}, {"U9", kEmpty},
    });
}

TEST_F(CashierMovementTest, TheWholeOfficeByType) {
    runOffice(std::nullopt);
    expectCells(onlyReport(), {
        {"H2", CellValue("Отчетный период: 01.03.2024 по 31.03.2024")},
        // The warehouse: type 1's receipt and issue, type 3's stock.
        {"A6", CellValue("SU")}, {"G6", CellValue("0200")}, {"J6", CellValue(1)},
        {"K6", CellValue("0200")}, {"N6", CellValue(1)}, {"C6", kEmpty},
        {"A7", CellValue("E5")}, {"B7", CellValue("Б")}, {"C7", CellValue("778")}, {"F7", CellValue(1)},
        {"W7", CellValue("778")}, {"Z7", CellValue(1)},
        // The cashiers from the row under the warehouse's rows.
        {"A8", CellValue("SU")}, {"B8", CellValue("А2")}, {"C8", CellValue("0100")}, {"D8", CellValue("0102")},
        {"E8", CellValue("Иванова Т.")}, {"F8", CellValue(3)},
        {"K8", CellValue("0200")}, {"M8", CellValue("Иванова Т.")}, {"N8", CellValue(1)},
        {"O8", CellValue("0200")}, {"O9", CellValue("0200")}, {"R9", CellValue(1)}, {"S8", kEmpty},
        {"W8", CellValue("0100")}, {"Y8", CellValue("Иванова Т.")}, {"Z8", CellValue(3)},
        {"A10", CellValue("E5")}, {"C10", CellValue("777")}, {"E10", CellValue("Иванова Т.")},
        {"W10", CellValue("777")}, {"A11", kEmpty},
    });
}

TEST_F(CashierMovementTest, TheWholeOfficeForOneType) {
    runOffice(1);
    expectCells(onlyReport(), {
        {"A6", kEmpty}, {"G6", CellValue("0200")}, {"K6", CellValue("0200")},
        {"A7", CellValue("SU")}, {"C7", CellValue("0100")}, {"F7", CellValue(3)},
        {"O7", CellValue("0200")}, {"O8", CellValue("0200")}, {"Q8", CellValue("Иванова Т.")},
        {"W7", CellValue("0100")}, {"A9", kEmpty},
    });
}

}  // namespace
