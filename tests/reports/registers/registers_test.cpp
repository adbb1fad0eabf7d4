// The coupon registers on the fixture database: every row of every variant,
// numbered and in order, each column's value and kind, the header cells
// and what moved below the rows.
#include <gtest/gtest.h>

#include <functional>

#include "reports/common/report_run.h"
#include "reports/registers/airline_registers.h"
#include "reports/registers/angara_registers.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

// Marks a cell that must hold nothing at all. Several registers write a numeric 0 for a missing
// sum, and the tables below keep the two apart.
const CellValue kEmpty;

using report_test::date;
using report_test::join;
using report_test::row;

// The cases fill this by position and leave the rest at the defaults: {13, 0, true} turns fuel on,
// {13, 0, false, true} lists every carriage type and {6} changes only the blank type. Reordering
// the fields would silently change what the cases mean.
struct Settings {
    int blank = 13;
    // 0 lists domestic documents together with those that have no carriage type, 1 the
    // international ones.
    int carriage = 0;
    bool fuel = false;
    // When set, the carriage number no longer filters, and the titles drop their carriage suffix.
    bool carryTypeOff = false;
};

struct RegisterCase {
    const char* name;
    // Called by the test itself. The layouts that need a template name are wrapped in a lambda,
    // while those without arguments are stored directly.
    std::function<RegisterLayout()> layout;
    Settings settings;
    std::vector<Cell> cells;
};

// ---- the standard sale register (КатэкАвиа's template) -------------------

std::vector<Cell> kuSaleRows(bool fuel) {
    // The fuel flag changes only column K and its heading in K7. With it on, K is a number even
    // when the fuel is 0, as in row 12; with it off, the cell stays blank. The two rows of blank
    // 1300000001 are its two coupons, each numbered separately.
    return join({
        row(9, {{"A", CellValue(1)}, {"B", CellValue("1300000001")}, {"C", date(5, 3, 10)}, {"D", CellValue(1000.0)},
                {"E", CellValue(100.0)}, {"F", CellValue(7.0)}, {"G", CellValue(70.5)}, {"J", CellValue("Продажа")},
                {"K", fuel ? CellValue(40.0) : kEmpty}}),
        row(10, {{"A", CellValue(2)}, {"B", CellValue("1300000001")}, {"D", CellValue(500.0)}, {"E", CellValue(50.0)},
                 {"G", CellValue(35.25)}, {"J", CellValue("Продажа")}, {"K", fuel ? CellValue(20.0) : kEmpty}}),
        // cash and payment order: the twins added; the last evening of the period
        row(11, {{"A", CellValue(3)}, {"B", CellValue("1300000002")}, {"C", date(31, 3, 18, 30)},
                 {"D", CellValue(500.0)}, {"E", CellValue(50.0)}, {"G", CellValue(35.0)}, {"J", CellValue("Продажа")}}),
        // no carriage type: listed as domestic
        row(12, {{"A", CellValue(4)}, {"B", CellValue("1300000003")}, {"D", CellValue(0.0)}, {"J", CellValue("Бесплатно")},
                 {"K", fuel ? CellValue(0.0) : kEmpty}}),
        // an exchange has no label; its NULL tax reads 0
        row(13, {{"A", CellValue(5)}, {"B", CellValue("1300000004")}, {"D", CellValue(100.0)}, {"E", CellValue(0.0)},
                 {"J", kEmpty}}),
        row(14, {{"A", CellValue(6)}, {"B", CellValue("1300000012")}, {"J", CellValue("Аннулирование")}}),
        row(15, {{"A", CellValue(7)}, {"B", CellValue("1300000013")}, {"G", CellValue(0.0)},
                 {"J", CellValue("Аннулирование")}}),
        // the template's data row and what stood below it, moved by 7
        row(16, {{"A", kEmpty}, {"B", kEmpty}}),
        row(17, {{"C", CellValue("Итого:")}}),
        row(20, {{"A", CellValue("Главный бухгалтер")}, {"E", CellValue("Счетова С.С.")}}),
        row(5, {{"A", CellValue("За период с 01.03.2024 по 31.03.2024")}}),
        row(7, {{"K", fuel ? CellValue("Топливный сбор") : kEmpty}}),
    });
}

// Prices and commission lose their minus and are cut, not rounded: 1235.5 gives 1235 where
// rounding would give 1236. The 0.29 row guards the cut to kopecks, since 0.29 * 100 is slightly
// below 29 in binary and a plain truncation would give 0.28. Fuel is the exception and keeps its
// sign, -40.
std::vector<Cell> kuRefundRows(bool fuel) {
    return join({
        // -1234.5 and commission -45.678: 1234 and 45.67, together 1279.67
        row(9, {{"A", CellValue(1)}, {"B", CellValue("1300000008")}, {"C", date(12, 3, 12)}, {"D", CellValue(1234)},
                {"E", CellValue(7.0)}, {"F", CellValue(45.67)}, {"I", CellValue(1279.67)},
                {"K", fuel ? CellValue(-40.0) : kEmpty}}),
        // -1235.5 and -0.29: 1235 and 0.29
        row(10, {{"A", CellValue(2)}, {"B", CellValue("1300000010")}, {"C", date(20, 3, 10)}, {"D", CellValue(1235)},
                 {"E", CellValue(1.0)}, {"F", CellValue(0.29)}, {"I", CellValue(1235.29)},
                 {"K", fuel ? CellValue(0.0) : kEmpty}}),
        row(11, {{"A", kEmpty}, {"B", kEmpty}}),
        row(15, {{"E", CellValue("Счетова С.С.")}}),
        row(7, {{"K", fuel ? CellValue("Топливный сбор") : kEmpty}}),
    });
}

// ---- the alternative layout of ВладивостокАвиа ---------------------------

std::vector<Cell> layoutOneSaleRows() {
    // H is F plus G: 1000 + 60 = 1060 in the first row, 500 + 12 = 512 in the third. The count in
    // C20 matches the four different blank numbers among the documents that are not void, with
    // 1300000001 counted once for its two coupons, and C21 matches the two voids.
    return join({
        row(3, {{"A", CellValue("Реест продажи авиаперевозок Агентство Морвел по  ВВЛ")}}),
        row(4, {{"A", CellValue("За период с 01.03.2024 по 31.03.2024")}}),
        row(9, {{"A", CellValue(1)}, {"B", CellValue("1300000001")}, {"C", date(5, 3, 10)},
                {"D", CellValue("MOW-LED-MOW")}, {"E", CellValue("YOW")}, {"F", CellValue(1000.0)},
                {"G", CellValue(60.0)}, {"H", CellValue(1060.0)}, {"I", CellValue(7.0)}, {"K", CellValue(40.0)},
                {"L", CellValue(1029.5)}}),
        row(10, {{"A", CellValue(2)}, {"D", CellValue("MOW-LED-MOW")}, {"F", CellValue(500.0)}, {"G", CellValue(30.0)},
                 {"H", CellValue(530.0)}, {"K", CellValue(20.0)}, {"L", CellValue(514.75)}}),
        row(11, {{"A", CellValue(3)}, {"B", CellValue("1300000002")}, {"D", CellValue("AER-MOW")}, {"E", CellValue("Y")},
                 {"F", CellValue(500.0)}, {"G", CellValue(12.0)}, {"H", CellValue(512.0)}, {"L", CellValue(492.0)}}),
        row(12, {{"A", CellValue(4)}, {"D", kEmpty}, {"E", kEmpty}, {"L", CellValue(0.0)}}),
        // an exchange whose fee is NULL: the service charge alone
        row(13, {{"A", CellValue(5)}, {"G", CellValue(3.0)}, {"H", CellValue(103.0)}, {"L", CellValue(96.0)}}),
        row(15, {{"A", CellValue(7)}, {"B", CellValue("1300000013")}}),
        // counts and signatures written before the rows moved down by 7
        row(20, {{"C", CellValue(4)}, {"I", CellValue("Директоров Д.Д.")}}),
        row(21, {{"C", CellValue(2)}}),
        row(22, {{"I", CellValue("Счетова С.С.")}}),
    });
}

std::vector<Cell> layoutOneRefundRows() {
    return join({
        row(1, {{"A", CellValue("Реест возврата авиаперевозок Агентство Морвел по  ВВЛ")}}),
        row(3, {{"A", CellValue("За период с 01.03.2024 по 31.03.2024")}}),
        row(9, {{"A", CellValue(1)}, {"B", CellValue("1300000008")}, {"C", date(12, 3, 12)}, {"D", CellValue("201")},
                {"E", CellValue("MOW-AER")}, {"F", date(18, 3)}, {"G", CellValue("YRT")}, {"H", CellValue(1234)},
                {"I", CellValue(10)}, {"K", CellValue(40)}, {"L", CellValue(100.0)}, {"O", CellValue(7.0)},
                {"P", CellValue(45.67)}, {"Q", CellValue(1037.58)}}),
        row(10, {{"A", CellValue(2)}, {"B", CellValue("1300000010")}, {"D", kEmpty}, {"E", kEmpty}, {"F", kEmpty},
                 {"H", CellValue(1235)}, {"I", CellValue(1)}, {"K", CellValue(0)}, {"L", CellValue(0.0)},
                 {"P", CellValue(0.29)}, {"Q", CellValue(1233.71)}}),
        row(14, {{"E", CellValue("Директоров Д.Д.")}}),
        row(16, {{"E", CellValue("Счетова С.С.")}}),
    });
}

// ---- Ангара --------------------------------------------------------------

std::vector<Cell> angaraSaleRows(bool fuel) {
    // The five voids differ only in row, number, blank and label. Their sums are numeric zeros,
    // while the route cell E is really blank.
    auto voidRow = [](int r, int n, const char* number, const char* label) {
        return row(r, {{"A", CellValue(n)}, {"B", CellValue(number)}, {"D", date(5, 3, 10)}, {"E", kEmpty},
                       {"F", CellValue(0.0)}, {"G", CellValue(0.0)}, {"H", CellValue(0.0)}, {"I", CellValue(label)}});
    };
    // Data starts at row 8. Eight documents fill rows 8 to 15, so the template's own data row ends
    // up in 16 and both signatures sit eight rows below their place in the template. With fuel on,
    // J6 gains a heading and only the rows that name J are checked for it.
    return join({
        row(3, {{"A", CellValue("Агентство Морвел")}}),
        row(4, {{"A", CellValue("За период с 01.03.2024 по 31.03.2024")}}),
        row(6, {{"J", fuel ? CellValue("Топливный сбор") : kEmpty}}),
        row(8, {{"A", CellValue(1)}, {"B", CellValue("0600000001")}, {"D", date(4, 3, 10)}, {"E", CellValue("MOW-AER")},
                {"F", CellValue(800.0)}, {"G", CellValue(80.0)}, {"H", CellValue(40.0)}, {"I", CellValue("Продажа")},
                {"J", fuel ? CellValue(30.0) : kEmpty}}),
        row(9, {{"A", CellValue(2)}, {"E", CellValue("MOW-AER")}, {"F", CellValue(400.0)}, {"H", CellValue(20.0)},
                {"J", fuel ? CellValue(15.0) : kEmpty}}),
        voidRow(10, 3, "0600000002", "п/п"),
        voidRow(11, 4, "0600000003", "ВТ"),
        voidRow(12, 5, "0600000004", "ВЗ"),
        voidRow(13, 6, "0600000005", "Наличными"),
        voidRow(14, 7, "0600000006", "Аннулирование"),
        row(15, {{"A", CellValue(8)}, {"B", CellValue("0600000007")}, {"I", CellValue("Бесплатно")}}),
        row(16, {{"A", kEmpty}}),
        row(21, {{"H", CellValue("Директоров Д.Д.")}}),
        row(25, {{"H", CellValue("Счетова С.С.")}}),
    });
}

// Column J serves two purposes: the refund date normally, the fuel when the flag is on, with the
// heading in J6 changing to match. Fuel keeps its minus, -30, although the price, tax and
// commission beside it are positive.
std::vector<Cell> angaraRefundRows(bool fuel) {
    // Price is cut but tax is rounded, so the two columns need different expectations: 1234.56
    // becomes 1234 while 99.5 becomes 100. Three refunds move the signatures from G12 and G16 to
    // G15 and G19.
    return join({
        row(6, {{"J", fuel ? CellValue("Топливный сбор") : CellValue("Дата возврата")}}),
        // refund -1234.56, tax -99.5 (to even: 100), commission -12.5; the
        // penalty 100 + 20 of the blank; the blank's sale on 4 March
        row(8, {{"A", CellValue(1)}, {"B", CellValue("0600000001")}, {"D", date(4, 3, 10)}, {"E", CellValue(1234)},
                {"F", CellValue(100)}, {"G", CellValue(120.0)}, {"H", CellValue("0600000001")},
                {"I", CellValue(12.5)}, {"J", fuel ? CellValue(-30.0) : date(20, 3, 15)}}),
        // tax -98.5 to even: 98; no penalty, no sale of the blank
        row(9, {{"A", CellValue(2)}, {"B", CellValue("0600000010")}, {"D", kEmpty}, {"E", CellValue(500)},
                {"F", CellValue(98)}, {"G", CellValue(0.0)}, {"H", kEmpty}, {"I", CellValue(4.75)},
                {"J", fuel ? CellValue(0.0) : date(21, 3, 10)}}),
        // no tax: the tax cell stays empty
        row(10, {{"A", CellValue(3)}, {"B", CellValue("0600000011")}, {"E", CellValue(100)}, {"F", kEmpty},
                 {"I", CellValue(0.0)}}),
        row(15, {{"G", CellValue("Директоров Д.Д.")}}),
        row(19, {{"G", CellValue("Счетова С.С.")}}),
    });
}

// One exchange is listed, with the new blank in B and the other blank in C. The fuel flag swaps
// the content of I, from the whole number 50 to the fuel 12.0, and leaves the negative J as it is.
std::vector<Cell> angaraExchangeRows(bool fuel) {
    return join({
        row(8, {{"A", CellValue(1)}, {"B", CellValue("0600000012")}, {"C", CellValue("0600000001")},
                {"E", date(25, 3, 10)}, {"F", CellValue("LED-MOW")}, {"G", CellValue(300)}, {"H", CellValue(30.0)},
                {"I", fuel ? CellValue(12.0) : CellValue(50)}, {"J", CellValue(-5.56)}}),
        row(9, {{"A", kEmpty}}),
        row(16, {{"H", CellValue("Директоров Д.Д.")}}),
        row(20, {{"H", CellValue("Счетова С.С.")}}),
    });
}

// The layouts are asked for by the .xlt name, while the template built for the tests is an .xltx,
// as the empty-register test below shows.
const std::string kKuSale = "Реестр купонов продажа(KU).xlt";
const std::string kKuRefund = "Реестр купонов возврат(KU).xlt";

// The narrower cases list just the cells that prove the filter. With every carriage type, document
// 1300000005 joins as number 6, so the standard register has eight rows and the name moves from
// E13 to E21; the international case has one row and the name in E14. In the alternative layout
// the same extra document raises the first count from 4 to 5 and shifts both counts one row down.
const RegisterCase kCases[] = {
    {"KuSale", [] { return registers::standardSaleRegister(kKuSale); }, {}, kuSaleRows(false)},
    {"KuSaleWithFuel", [] { return registers::standardSaleRegister(kKuSale); }, {13, 0, true}, kuSaleRows(true)},
    {"KuSaleInternational", [] { return registers::standardSaleRegister(kKuSale); }, {13, 1},
     join({row(9, {{"A", CellValue(1)}, {"B", CellValue("1300000005")}, {"D", CellValue(2000.0)}}),
           row(10, {{"A", kEmpty}}), row(14, {{"E", CellValue("Счетова С.С.")}})})},
    // every carriage type, the international sale among them
    {"KuSaleEveryCarriage", [] { return registers::standardSaleRegister(kKuSale); }, {13, 0, false, true},
     join({row(13, {{"A", CellValue(5)}, {"B", CellValue("1300000004")}}),
           row(14, {{"A", CellValue(6)}, {"B", CellValue("1300000005")}}),
           row(16, {{"A", CellValue(8)}, {"B", CellValue("1300000013")}}), row(21, {{"E", CellValue("Счетова С.С.")}})})},
    {"KuRefund", [] { return registers::standardRefundRegister(kKuRefund); }, {}, kuRefundRows(false)},
    {"KuRefundWithFuel", [] { return registers::standardRefundRegister(kKuRefund); }, {13, 0, true},
     kuRefundRows(true)},
    {"LayoutOneSale", [] { return registers::layoutOneSaleRegister("Реестр купонов продажа(ДД)1.xlt"); }, {},
     layoutOneSaleRows()},
    {"LayoutOneSaleEveryCarriage",
     [] { return registers::layoutOneSaleRegister("Реестр купонов продажа(ДД)1.xlt"); }, {13, 0, false, true},
     join({row(3, {{"A", CellValue("Реест продажи авиаперевозок Агентство Морвел")}}),
           row(14, {{"A", CellValue(6)}, {"B", CellValue("1300000005")}}),
           row(21, {{"C", CellValue(5)}}), row(22, {{"C", CellValue(2)}})})},
    {"LayoutOneRefund", [] { return registers::layoutOneRefundRegister("Реестр купонов возврат(ДД)1.xlt"); }, {},
     layoutOneRefundRows()},
    {"AngaraSale", registers::angaraSaleRegister, {6}, angaraSaleRows(false)},
    {"AngaraSaleWithFuel", registers::angaraSaleRegister, {6, 0, true}, angaraSaleRows(true)},
    // the plain carriage line: without it every carriage type, with "МВЛ" only type 1
    {"AngaraSaleEveryCarriage", registers::angaraSaleRegister, {6, 0, false, true},
     join({row(16, {{"A", CellValue(9)}, {"B", CellValue("0600000013")}}),
           row(17, {{"A", CellValue(10)}, {"B", CellValue("0600000014")}}), row(18, {{"A", kEmpty}})})},
    {"AngaraSaleInternational", registers::angaraSaleRegister, {6, 1},
     join({row(8, {{"A", CellValue(1)}, {"B", CellValue("0600000013")}, {"F", CellValue(111.0)}}),
           row(9, {{"A", kEmpty}})})},
    {"AngaraRefund", registers::angaraRefundRegister, {6}, angaraRefundRows(false)},
    {"AngaraRefundWithFuel", registers::angaraRefundRegister, {6, 0, true}, angaraRefundRows(true)},
    {"AngaraExchange", registers::angaraExchangeRegister, {6}, angaraExchangeRows(false)},
    {"AngaraExchangeWithFuel", registers::angaraExchangeRegister, {6, 0, true}, angaraExchangeRows(true)},
};

// ReportTest supplies the connection and the saved files, and WithParamInterface adds GetParam, so
// a plain fixture can be used with TEST_P.
class Registers : public report_test::ReportTest, public ::testing::WithParamInterface<RegisterCase> {
protected:
    // This member hides the free function of the same name, so the call inside has to be written
    // as reports::produce.
    void produce(const RegisterLayout& layout, const Settings& s, Period period = report_test::march()) {
        // The office names go in first and the case's own settings are added on top. The run is
        // created only after all of them are set.
        Params params = report_test::officeParams();
        params.set(param::kBlank, s.blank);
        params.set(param::kCarriage, s.carriage);
        params.setFlag(param::kFuel, s.fuel);
        params.setFlag(param::kCarryTypeOff, s.carryTypeOff);
        // The suffix is passed even when every carriage type is listed. LayoutOneSaleEveryCarriage
        // expects a title without it, so the layout has to drop it itself.
        params.set(registers::kCarriageSuffix, carriage::titleSuffix(s.carriage));
        ReportRun run(connection(), period, params);
        // A fatal check in a helper returns from the helper alone. The calling test still goes on
        // to onlyReport, which can then report a second failure.
        ASSERT_TRUE(reports::produce(registerJob(layout), run));
    }
};

// The layout is built here, once per case, and onlyReport relies on the run having saved a single
// workbook.
TEST_P(Registers, WriteTheExpectedRows) {
    const RegisterCase& c = GetParam();
    produce(c.layout(), c.settings);
    expectCells(onlyReport(), c.cells);
}

// The names become parts of the test names, so two cases must not share one, and spaces or
// punctuation are not allowed.
INSTANTIATE_TEST_SUITE_P(Cases, Registers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using EmptyRegisters = report_test::ReportTest;

// An empty period must still give a workbook that matches its template, with the data row and
// everything below it unmoved. Only the cells listed as header may differ, and these also show the
// unshifted places: E13 for the accountant, G12 and G16 for the two signatures.
TEST_F(EmptyRegisters, LeaveTheTemplateAsItIsButTheHeader) {
    // Pairs a layout with the template file it should leave untouched.
    struct Empty {
        RegisterLayout layout;
        std::string built;
        std::vector<std::string> header;  // with the totals formulas, whose results a saved sheet drops
    };
    // One register from each family. The formula cells differ between them: row 10 in the standard
    // sale register, row 9 in the refund register of Ангара.
    const Empty cases[] = {
        {registers::standardSaleRegister(kKuSale), "Реестр купонов продажа(KU).xltx",
         {"A5", "E13", "D10", "E10", "G10", "K10"}},
        {registers::angaraRefundRegister(), "Report41.xlsx", {"A4", "A3", "G12", "G16", "E9", "F9", "G9", "I9"}},
    };
    for (const Empty& c : cases) {
        Params params = report_test::officeParams();
        // Blank type 6 has documents in March, so the registers are empty because of the April
        // period and not for want of data.
        params.set(param::kBlank, 6);
        ReportRun run(connection(), report_test::days(1, 30, 4), params);
        // Finding no rows is not a failure: produce returns true and the workbook is still saved.
        ASSERT_TRUE(reports::produce(registerJob(c.layout), run));
        // Both passes of the loop save into the same place, so the newest file is taken;
        // onlyReport would not fit once the second one exists.
        expectSameAs(workbook::Workbook::open(savedReports().back()), templateBook(c.built), 25, 14, c.header);
    }
}

}  // namespace
