// The commission invoice and act on coupons of June 2024: two airlines,
// VAT included or none, a blank type chosen, a negative total.
#include <gtest/gtest.h>

#include "reports/cashier/commission_documents.h"
#include "reports/common/report_run.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

// Runs the two documents' jobs directly, without a window. The first airline has two coupons on
// one sale, so its single row of 118 also proves that coupons are summed by airline.
class CommissionDocumentsTest : public report_test::ReportTest {
protected:
    void SetUp() override {
        report_test::ReportTest::SetUp();
        // Аэрофлот (SU): 100 + 18 on blank type 1; Самара (E5): 50.5 on type 2.
        exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
             "values (7501, 1, 1, 1, '03.06.2024 10:00', '7500000001')");
        exec("insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION) values (75011, 7501, 1, 1, 100)");
        exec("insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION) values (75012, 7501, 1, 2, 18)");
        exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
             "values (7502, 2, 1, 1, '04.06.2024 10:00', '7500000002')");
        exec("insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION) values (75021, 7502, 3, 1, 50.5)");
    }

    // Both documents as one press makes them; the workbooks saved.
    std::vector<std::filesystem::path> produce(bool noVat, const std::string& blank = "", int lastDay = 30) {
        // Builds the params that the window would give. A true "NDS" flag means amounts without
        // VAT, and an empty blank name means that no blank type is chosen. The period runs from 1
        // June to lastDay.
        Params params = report_test::officeParams();
        params.setFlag("NDS", noVat);
        params.setFlag(param::kBlankChosen, !blank.empty());
        params.set(param::kBlankName, blank);
        ReportRun run(connection(), report_test::days(1, lastDay, 6), params);
        // The jobs share one run and go in order, the invoice before the act. The first that fails
        // ends the loop, so the number of files returned tells how far the press got.
        for (const ReportJob& job : cashier::commissionDocuments())
            if (!reports::produce(job, run)) break;
        return savedReports();
    }
};

TEST_F(CommissionDocumentsTest, VatIncludedListsEachAirlineAndSpellsTheTotalAndItsVat) {
    auto files = produce(false);
    ASSERT_EQ(files.size(), 2u);
    // The factor takes the 18% VAT out of an amount that includes it: 118 * f is about 100, and
    // 18% of that is 18, which together make 118 again.
    const double f = cashier::commission::kNetFactor;
    expectCells(workbook::Workbook::open(files[0]), {
        {"E8", CellValue(workbook::CellDate{std::chrono::year{2024} / 6 / 30})},
        {"A9", CellValue("Продавец: Агентство Морвел")},
        {"A22", CellValue("Ком.вознаграждение за продажу перевозок за Июнь 2024г.")},
        {"A24", CellValue("SU")}, {"B24", CellValue("Аэрофлот")}, {"E24", CellValue("услуга")},
        {"F24", CellValue("1")}, {"G24", CellValue(118 * f)}, {"H24", CellValue(118 * f)},
        {"I24", CellValue("-----")}, {"J24", CellValue("18%")}, {"K24", CellValue(118 * f * 0.18)},
        {"L24", CellValue(118.0)}, {"M24", CellValue("-----")}, {"N24", CellValue("-----")},
        {"A25", CellValue("E5")}, {"B25", CellValue("Самара")}, {"L25", CellValue(50.5)},
        {"K25", CellValue(50.5 * f * 0.18)},
        // Two airlines move the signature row from 28 to 30.
        {"A27", CellValue("Всего к оплате")}, {"G30", CellValue("Директоров Д.Д.")},
        {"N30", CellValue("Счетова С.С.")}, {"G28", CellValue()}});
    // T = 168.5: net 142.7966..., VAT 25.7033... rounded up to 25.71 in words.
    expectCells(workbook::Workbook::open(files[1]), {
        {"A1", CellValue("Агентство Морвел")},
        {"G5", CellValue(workbook::CellDate{std::chrono::year{2024} / 6 / 30})},
        {"B11", CellValue("Ком.вознаграждение за продажу перевозок за Июнь 2024г.")},
        {"H11", CellValue(168.5 * f)}, {"I13", CellValue(168.5 * f * 0.18)},
        {"A16", CellValue("Всего оказано услуг на сумму: Сто шестьдесят восемь руб. 50 коп.")},
        {"A17", CellValue("в т.ч. НДС - Двадцать пять руб. 71 коп.")}});
}

TEST_F(CommissionDocumentsTest, NoVatWritesTheAmountsWhole) {
    auto files = produce(true);
    ASSERT_EQ(files.size(), 2u);
    // Without VAT the price and the sum are both the full 118 and the VAT cell stays empty.
    expectCells(workbook::Workbook::open(files[0]),
                {{"G24", CellValue(118.0)}, {"H24", CellValue(118.0)}, {"J24", CellValue("0%")}, {"K24", CellValue()}});
    // The act writes its VAT as the text "0", not as a number, and leaves out the line that spells
    // it in words.
    expectCells(workbook::Workbook::open(files[1]),
                {{"H11", CellValue(168.5)}, {"I13", CellValue("0")}, {"A17", CellValue()},
                 {"A16", CellValue("Всего оказано услуг на сумму: Сто шестьдесят восемь руб. 50 коп.")}});
}

TEST_F(CommissionDocumentsTest, AChosenBlankTypeAndAWholeVat) {
    // Blank type "SU" alone: Аэрофлот's 118, whose VAT is 18 whole roubles.
    auto files = produce(false, "SU");
    ASSERT_EQ(files.size(), 2u);
    // One airline row puts the signature in row 29, between row 28 for none and row 30 for two.
    expectCells(workbook::Workbook::open(files[0]),
                {{"A24", CellValue("SU")}, {"A25", CellValue()}, {"G29", CellValue("Директоров Д.Д.")}});
    // The VAT of 118 must stay at 18 roubles: a tiny binary excess in the product must not be
    // rounded up to another kopeck.
    expectCells(workbook::Workbook::open(files[1]),
                {{"A16", CellValue("Всего оказано услуг на сумму: Сто восемнадцать руб. 0 коп.")},
                 {"A17", CellValue("в т.ч. НДС - Восемнадцать руб. 0 коп.")}});
}

TEST_F(CommissionDocumentsTest, AnEmptyPeriodSpellsZero) {
    // The period is 1 June alone, and the earliest sale is on 3 June, so no coupon counts. Both
    // documents are still made.
    auto files = produce(false, "", 1);
    ASSERT_EQ(files.size(), 2u);
    expectCells(workbook::Workbook::open(files[0]), {{"A24", CellValue()}, {"G28", CellValue("Директоров Д.Д.")}});
    // Zero roubles are spelled as an empty string, which leaves two spaces before "руб.", while
    // the kopecks are still written as 0.
    expectCells(workbook::Workbook::open(files[1]), {{"H11", CellValue(0.0)},
                                                    {"A16", CellValue("Всего оказано услуг на сумму:  руб. 0 коп.")},
                                                    {"A17", CellValue("в т.ч. НДС -  руб. 0 коп.")}});
}

TEST_F(CommissionDocumentsTest, ANegativeTotalKeepsTheInvoiceAndMakesNoAct) {
    exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
         "values (7503, 1, 1, 2, '05.06.2024 10:00', '7500000003')");
    // The refund brings the first airline to 118 - 500 = -382, and the total to -382 + 50.5 =
    // -331.5.
    exec("insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION) values (75031, 7503, 1, 1, -500)");
    auto files = produce(false);
    ASSERT_EQ(files.size(), 1u);
    expectCells(workbook::Workbook::open(files[0]), {{"A24", CellValue("SU")}, {"L24", CellValue(-382.0)}});
    // The message quotes the total with a decimal comma, and on a mismatch the full text is
    // printed.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("-331,5"), std::string::npos) << services.messages[0].text;
}

TEST_F(CommissionDocumentsTest, AnActTemplateThatCannotOpenLeavesTheInvoiceSaved) {
    // Removed before the run, so the invoice's job still succeeds and the failure comes only when
    // the act's job opens its template.
    std::filesystem::remove(dir.path() / "templates" / "Акт.xltx");
    auto files = produce(false);
    ASSERT_EQ(files.size(), 1u);
    expectCells(workbook::Workbook::open(files[0]), {{"A24", CellValue("SU")}});
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, "Ошибка");
}

// A code on two airline rows (the fixture's ВимАвиа and ВимАвиа-2, "NN"):
// a coupon counts once, under its own airline's name.
TEST_F(CommissionDocumentsTest, ACodeOnTwoAirlineRowsCountsACouponOnce) {
    exec("insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
         "values (7504, 1, 1, 1, '05.06.2024 10:00', '7500000004')");
    // Airline 13 is one of the two rows that share the code. A join on the code alone would match
    // both, and so list the 40 twice or double it.
    exec("insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION) values (75041, 7504, 13, 1, 40)");
    auto files = produce(false);
    ASSERT_EQ(files.size(), 2u);
    // The three airlines fill rows 24 to 26, and an empty A27 shows that no fourth row follows.
    expectCells(workbook::Workbook::open(files[0]),
                {{"A25", CellValue("NN")}, {"B25", CellValue("ВимАвиа")}, {"L25", CellValue(40.0)},
                 {"A26", CellValue("E5")}, {"A27", CellValue()}});
    // the total: 118 + 50.5 + 40
    expectCells(workbook::Workbook::open(files[1]),
                {{"A16", CellValue("Всего оказано услуг на сумму: Двести восемь руб. 50 коп.")}});
}

// The month text depends on the month and year alone, so the last day and the first day of a month
// serve equally well.
TEST(CommissionWords, MonthsAndKopecksUp) {
    EXPECT_EQ(cashier::monthYearText(db::DateTime::date(2024, 3, 31)), "Март 2024");
    EXPECT_EQ(cashier::monthYearText(db::DateTime::date(2025, 12, 1)), "Декабрь 2025");
    // 100 with VAT included holds 15.254... of VAT, which goes up to 15.26 where ordinary rounding
    // would give 15.25.
    EXPECT_DOUBLE_EQ(cashier::kopecksUp(100 * cashier::commission::kNetFactor * 0.18), 15.26);
    EXPECT_DOUBLE_EQ(cashier::kopecksUp(118 * cashier::commission::kNetFactor * 0.18), 18.0);
    // Amounts already in whole kopecks must come back unchanged, although 999.99 has no exact
    // binary form and a plain ceiling could add a kopeck to such values.
    EXPECT_DOUBLE_EQ(cashier::kopecksUp(999.99), 999.99);
    EXPECT_DOUBLE_EQ(cashier::kopecksUp(0.0), 0.0);
}

}  // namespace
