// The cash-desk statistics over 20 to 22 May: three workbooks, days down,
// cashiers across, a day without sales left empty; an empty period gives
// the headings alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/db/plan.h"
#include "platform/db/sql_builder.h"
#include "reports/cashier/desk_statistics.h"
#include "tests/reports/cashier/cashier_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

const CellValue kEmpty;

class DeskStatisticsTest : public cashier_test::CashierReportTest {
protected:
    std::vector<workbook::Workbook> produce(Period period) {
        ReportRun run(connection(), period, report_test::officeParams());
        for (const CrossTabLayout& layout : cashier::deskStatistics())
            EXPECT_TRUE(reports::produce(crossTabJob(layout), run));
        std::vector<workbook::Workbook> books;
        for (const auto& file : savedReports()) books.push_back(workbook::Workbook::open(file));
        return books;
    }
};

TEST_F(DeskStatisticsTest, DaysDownCashiersAcross) {
    auto books = produce(report_test::days(20, 22, 5));
    ASSERT_EQ(books.size(), 3u);
    // Own cashiers, by name, those without sales too.
    expectCells(books[0], {
        {"A1", CellValue("Статистика по кассам с 20.05.2024 по 22.05.2024")},
        {"B4", CellValue("Amadeus")}, {"C4", CellValue("Без кассира")}, {"D4", CellValue("Иванова")},
        {"E4", CellValue("Склад")}, {"F4", kEmpty},
        {"A7", CellValue("20.05.2024")}, {"A8", CellValue("21.05.2024")}, {"A9", CellValue("22.05.2024")},
        {"A10", kEmpty},
        // 1175 + 440 on the two-coupon sale, 1117 on both parts of pay kind 7
        {"D7", CellValue(2732.0)},
        // 3300 voucher, -1050 refund, 11 free ticket tax, 150 railway
        {"D8", CellValue(2411.0)},
        {"D9", kEmpty}, {"B7", kEmpty}, {"C8", kEmpty},
    });
    expectCells(books[1], {
        {"A1", CellValue("Статистика по субагентам с 20.05.2024 по 22.05.2024")},
        {"B4", CellValue("Петрова")}, {"C4", kEmpty}, {"B7", CellValue(2000.0)}, {"B8", kEmpty},
    });
    // Each point of sale and cashier that sold (these sales name no point of sale).
    expectCells(books[2], {
        {"B4", CellValue("Иванова")}, {"C4", CellValue("Петрова")}, {"D4", kEmpty},
        {"B7", CellValue(2732.0)}, {"B8", CellValue(2411.0)}, {"C7", CellValue(2000.0)},
    });
}

// A second cashier named Иванова: her day's takings join the first one's
// in the column of that name, whatever order the server gives the groups.
TEST_F(DeskStatisticsTest, TwoCashiersOfOneNameShareTheirColumn) {
    execAll({"insert into PERSON (IDPERSON, PERSONNAME) values (510, 'Иванова')",
             "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, "
             "BSONUMBER) values (5901, 13, 2, 1, 1, 1, 510, '20.05.2024 12:00', '5900000001')",
             "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, TAXRU) values (59011, 5901, 10, 1, 100, 0.5)"});
    auto books = produce(report_test::days(20, 22, 5));
    ASSERT_EQ(books.size(), 3u);
    expectCells(books[0], {{"D4", CellValue("Иванова")}, {"E4", CellValue("Иванова")},
                           {"D7", CellValue(2832.5)}, {"E7", kEmpty}, {"D8", CellValue(2411.0)}});
    expectCells(books[2], {{"B4", CellValue("Иванова")}, {"C4", CellValue("Петрова")}, {"B7", CellValue(2832.5)}});
}

TEST_F(DeskStatisticsTest, AnEmptyPeriodGivesTheHeadingAlone) {
    auto books = produce(report_test::days(1, 2, 6));
    ASSERT_EQ(books.size(), 3u);
    for (const auto& book : books)
        expectCells(book, {{"A7", kEmpty}, {"B4", kEmpty}, {"A4", CellValue("Кассир")}});
    expectCells(books[1], {{"A1", CellValue("Статистика по субагентам с 01.06.2024 по 02.06.2024")}});
}

// The period is applied to the sales before they are grouped: each
// statement finds them by an index, never reading every sale or coupon (a
// view grouped over the whole history would).
TEST_F(DeskStatisticsTest, NoStatementReadsEverySaleOrCoupon) {
    Params params = report_test::officeParams();
    params.set(param::kPeriodBegin, db::DateTime::date(2024, 5, 20));
    params.set(param::kPeriodDayAfter, db::DateTime::date(2024, 5, 23));
    for (const CrossTabLayout& layout : cashier::deskStatistics())
        for (const auto* lines : {&layout.dataLines, &layout.columnLines}) {
            db::SqlText sql;
            addLines(sql, *lines, params);
            db::Transaction read(connection());
            read.start();
            const std::string plan = db::statementPlan(read, sql.text());
            read.rollback();
            for (const char* stream : {"(S NATURAL", " S NATURAL", "(C NATURAL", " C NATURAL"})
                EXPECT_EQ(plan.find(stream), std::string::npos) << sql.text() << "\n" << plan;
        }
}

}  // namespace
