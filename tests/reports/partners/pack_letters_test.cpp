// The Кордис-И and ГазПромАвиа letters over the partner office: a month of
// clearing-house, КМВ and ГазПромАвиа blanks, a month whose voucher sale has
// NULL fare and fee, and an empty month. Cells are the letters' own; a
// refunded blank with two penalties counts its refund once.
#include <gtest/gtest.h>

#include "reports/common/report_run.h"
#include "reports/partners/kordis_letters.h"
#include "tests/reports/partners/pack_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

const CellValue kEmpty;

class KordisLettersTest : public pack_test::PackReportTest {
protected:
    void produce(const LetterLayout& layout, const Period& period, Params params = report_test::officeParams()) {
        ReportRun run(connection(), period, std::move(params));
        ASSERT_TRUE(produceLetter(layout, run));
    }
    Params kmvParams(int choice, int blank) {
        Params params = report_test::officeParams();
        params.set(partners::kKmvChoice, choice);
        params.set(param::kBlank, blank);
        return params;
    }
};

TEST_F(KordisLettersTest, TenDayReportOverAMonth) {
    produce(partners::kordisTenDayReport(), pack_test::may());
    expectCells(onlyReport(), {
        {"A3", CellValue("за период с 01.05.2025 по 31.05.2025")}, {"A4", CellValue("Агентство Морвел")},
        {"F27", CellValue("Директоров Д.Д.")},
        // sales, a free ticket and the exchange of the last evening; the void and June left out
        {"B10", CellValue(4)},
        // fees 16 + 5 + 40 + 27, tax 70; the voucher sale 200 + 50 and its commission
        {"C12", CellValue(88.0)}, {"C13", CellValue(70.0)}, {"C14", CellValue(250.0)}, {"F14", CellValue(14.0)},
        // tariff 700 + 150 less the voucher part
        {"C10", CellValue(600.0)},
        // domestic refunds once each, whatever their penalties: fees |-165.9|,
        // penalty |-12.5| and tax |-50.5| cut; the voucher refund -235.5 rounded to even
        {"F12", CellValue(165)}, {"C11", CellValue(12)}, {"F13", CellValue(50)}, {"F15", CellValue(236)},
        // refund tariff -535.5 less its voucher part -235.5
        {"F11", CellValue(300)},
        // commission 49 - 37.49 + the May penalties' 2 + 1.5
        {"F10", CellValue(15.01)},
        // every refund of the blank type counted, the international one too
        {"E11", CellValue(3)},
        // cash by code: two movements of May added, June's left out; no movement, no cell
        {"C16", CellValue(1500.0)}, {"C17", CellValue(200.0)}, {"C18", kEmpty}, {"C19", CellValue(30.0)},
        {"F16", CellValue(300.0)}, {"F17", CellValue(60.0)}, {"F18", kEmpty}, {"F19", CellValue(25.0)},
    });
}

// A voucher sale whose fare and fee are NULL: its cells are written empty and
// the NULL fare counts 0 in the tariff total instead of ending the report.
TEST_F(KordisLettersTest, TenDayReportWithNullSumsAndOverAnEmptyMonth) {
    produce(partners::kordisTenDayReport(), pack_test::april());
    produce(partners::kordisTenDayReport(), pack_test::january());
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    expectCells(workbook::Workbook::open(files[0]),
                {{"C12", kEmpty}, {"C13", CellValue(0.0)}, {"C14", kEmpty}, {"F14", CellValue(5.0)},
                 {"C10", CellValue(0.0)}, {"F10", CellValue(5.0)}, {"B10", CellValue(1)}, {"E11", CellValue(0)},
                 {"F11", CellValue(0)}, {"F15", kEmpty}});
    const workbook::Workbook empty = workbook::Workbook::open(files[1]);
    expectCells(empty, {{"A3", CellValue("за период с 01.01.2025 по 31.01.2025")}, {"B10", CellValue(0)},
                        {"C10", CellValue(0.0)}, {"F10", CellValue(0.0)}, {"E11", CellValue(0)},
                        {"F11", CellValue(0)}});
    expectSameAs(empty, templateBook("Расчетное письмо ТКП Кордис1.xltx"), 30, 6,
                 {"A3", "A4", "F27", "B10", "C10", "F10", "E11", "F11"});
}

TEST_F(KordisLettersTest, KmvLetterOnTheChosenBlankType) {
    produce(partners::kmvLetter(), pack_test::may(), kmvParams(1, 23));
    produce(partners::kmvLetter(), pack_test::may(), kmvParams(0, 2));
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    const std::vector<Cell> cash{{"B25", CellValue(1730.0)}, {"B26", CellValue(360.0)}};
    expectCells(workbook::Workbook::open(files[0]), report_test::join({cash, {
        {"A6", CellValue("о взаиморасчетах на бланках 348 за период с 01.05.2025 по 31.05.2025")},
        {"A10", CellValue("Входящее сальдо на 01.05.2025")}, {"A34", CellValue("Исходящее сальдо на 31.05.2025")},
        {"D40", CellValue("Директоров Д.Д.")},
        // tariff 600 + 100 less the voucher 200 + 50
        {"B23", CellValue(250.0)}, {"B15", CellValue(450.0)},
        // the domestic refund -235.5 and its penalty -12.5, rounded to even
        {"B16", CellValue(236)}, {"B20", CellValue(12)},
        // tax 70 + fees 25 less the refund's 10 + 5; fuel 40 - 4; CKS 300 - 100; commission 56 - 16
        {"B18", CellValue(80.0)}, {"B17", CellValue(36.0)}, {"B19", CellValue(200.0)}, {"B22", CellValue(40.0)},
        {"B28", CellValue(2)}, {"B30", CellValue(2)}}}));
    expectCells(workbook::Workbook::open(files[1]), report_test::join({cash, {
        {"A6", CellValue("о взаиморасчетах на бланках ТКП за период с 01.05.2025 по 31.05.2025")},
        {"B23", CellValue(250.0)}, {"B15", CellValue(600.0)}, {"B16", CellValue(536)}, {"B20", CellValue(12)},
        // 70 + 16 + 5 of the sales, less the refunds' tax 50.5 and fees 110.7
        {"B18", CellValue(-70.2)}, {"B17", CellValue(40.0)}, {"B19", CellValue(-28.2)}, {"B22", CellValue(15.01)},
        {"B28", CellValue(4)}, {"B30", CellValue(3)}}}));
}

TEST_F(KordisLettersTest, KmvLetterOverAnEmptyMonthWritesItsTotals) {
    produce(partners::kmvLetter(), pack_test::january(), kmvParams(1, 23));
    const workbook::Workbook book = onlyReport();
    std::vector<Cell> zeros;
    for (const char* address : {"B15", "B17", "B18", "B19", "B22", "B25", "B26", "B28", "B30"})
        zeros.push_back({address, CellValue(0.0)});
    expectCells(book, zeros);
    std::vector<std::string> written{"A6", "A10", "A34", "D40"};
    for (const Cell& zero : zeros) written.push_back(zero.address);
    expectSameAs(book, templateBook("Расчетное письмо КМВ.xltx"), 45, 4, written);
}

TEST_F(KordisLettersTest, GazPromAviaLetter) {
    Params params = report_test::officeParams();
    params.set(param::kBlank, 44);
    produce(partners::gazPromAviaLetter(), pack_test::may(), params);
    produce(partners::gazPromAviaLetter(), pack_test::january(), params);
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    expectCells(workbook::Workbook::open(files[0]), {
        {"A4", CellValue("за период 01.05.2025 - 31.05.2025")}, {"C21", CellValue("Директоров Д.Д.")},
        {"C23", CellValue("Счетова С.С.")},
        // the sale of any carriage and the free ticket; the domestic refund once, the other left out
        {"C9", CellValue(1000.0)}, {"C11", CellValue(165.0)}, {"C10", CellValue(-500.0)}, {"C12", CellValue(-80.0)},
        // |-150.4| rounded; commission 70 - 35 + the penalties' 3 + 2
        {"C14", CellValue(150)}, {"C16", CellValue(40.0)}});
    const workbook::Workbook empty = workbook::Workbook::open(files[1]);
    expectCells(empty, {{"C16", CellValue(0.0)}});
    expectSameAs(empty, templateBook("Сводный отчет OP.xltx"), 25, 3, {"A4", "C21", "C23", "C16"});
}

// Blank type 9 carries the month's operations; blank type 2 a penalty only.
TEST_F(KordisLettersTest, TzlLetter) {
    produce(partners::tzlLetter(), {db::DateTime::date(2025, 3, 1), db::DateTime::date(2025, 3, 31)});
    produce(partners::tzlLetter(), pack_test::january());
    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    const workbook::Workbook book = workbook::Workbook::open(files[0]);
    const std::vector<Cell> expected{
        {"A10", CellValue("Период 01.03.2025 - 31.03.2025")}, {"E57", CellValue("Директоров Д.Д.")},
        {"A7", CellValue("Морвел: Агентство Морвел")}, {"B15", CellValue("Сальдо на 01.03.2025")},
        {"B54", CellValue("Сальдо на 31.03.2025")},
        // sales of both pay kinds; the commission of the cash one alone, as currency
        {"D17", CellValue(1500.0)}, {"D28", CellValue(workbook::Currency::fromDouble(70))},
        // taxes and fees of the sales, the penalty's tax added
        {"D19", CellValue(243.0)},
        // the cash refund only: |-1234.56| cut, its commission turned
        {"D23", CellValue(1234)}, {"D31", CellValue(12.5)},
        {"D20", CellValue(150.0)}, {"D33", CellValue(workbook::Currency::fromDouble(10.5))},
        // the free ticket's NULL fare leaves row 17 alone but still sets the fees
        {"E17", kEmpty}, {"E19", CellValue(32.0)}, {"E28", CellValue(workbook::Currency::fromDouble(0))},
        {"E18", CellValue(220.0)}, {"E29", CellValue(14.0)},
        // blank type 2: penalties only
        {"F19", CellValue(0.0)}, {"G19", CellValue(6.0)}, {"G20", CellValue(60.0)},
        {"G33", CellValue(workbook::Currency::fromDouble(4))}};
    expectCells(book, expected);
    std::vector<std::string> written;
    for (const Cell& cell : expected) written.push_back(cell.address);
    expectSameAs(book, templateBook("Расчетное письмо ТЗЛ.xltx"), 60, 7, written);
    const workbook::Workbook empty = workbook::Workbook::open(files[1]);
    expectCells(empty, {{"D19", CellValue(0.0)}, {"E19", CellValue(0.0)}, {"F19", CellValue(0.0)},
                        {"G19", CellValue(0.0)}});
    expectSameAs(empty, templateBook("Расчетное письмо ТЗЛ.xltx"), 60, 7,
                 {"A10", "E57", "A7", "B15", "B54", "D19", "E19", "F19", "G19"});
}

}  // namespace
