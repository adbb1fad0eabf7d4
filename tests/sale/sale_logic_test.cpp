// The sale window's arithmetic and journal file on their own: roundings,
// a coupon's totals, commission and VAT, the journal's file and appending.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "sale/coupon_amounts.h"
#include "sale/money.h"
#include "sale/sale_journal.h"
#include "sale/stored_sale.h"
#include "sale/working_period.h"
#include "tests/support/temp_dir.h"

namespace {

using sale::CouponMoney;
using sale::VatRule;

TEST(Money, RoundsTheValueAsTypedNotItsBinaryNeighbour) {
    EXPECT_DOUBLE_EQ(sale::roundKopecks(0.29), 0.29);
    EXPECT_DOUBLE_EQ(sale::roundKopecks(1.005), 1.01);  // 1.00499999999999989 in binary
    EXPECT_DOUBLE_EQ(sale::roundKopecks(-1.005), -1.01);  // half away from zero
    EXPECT_DOUBLE_EQ(sale::roundKopecks(0.1 + 0.2), 0.3);
    EXPECT_DOUBLE_EQ(sale::roundKopecks(100000.01 + 0.02), 100000.03);
    EXPECT_DOUBLE_EQ(sale::roundHalfUp(6.5), 7);
    EXPECT_DOUBLE_EQ(sale::roundHalfUp(-6.5), -6);
    EXPECT_DOUBLE_EQ(sale::roundUp(120 * 0.05), 6);  // 6.0000000000000009 would be 7
    EXPECT_DOUBLE_EQ(sale::roundUp(6.05), 7);
}

TEST(CouponAmounts, TotalsCommissionAndWhatThePassengerPays) {
    CouponMoney m;
    m.price = 1000;
    m.taxRu = 200;
    m.persent = 5;
    sale::CouponTotals t = sale::recountCoupon(m, std::nullopt);
    EXPECT_EQ(t.itogo, 1200);
    EXPECT_EQ(t.itogP, 0);
    EXPECT_EQ(t.vsego, 1200);  // no commission shown yet
    EXPECT_EQ(t.vsegoPass, 1200);
    EXPECT_EQ(t.commission, 50);
    t = sale::recountCoupon(m, t.commission);  // the second recount subtracts it
    EXPECT_EQ(t.vsego, 1150);

    // Fees count for the passenger, both parts; a missing one counts nothing.
    m.ivu = 100;
    m.bronP = 20;
    m.sborVpdP = 5;
    m.fine = 7.5;
    m.priceP = 300;
    m.agsP = 10;
    t = sale::recountCoupon(m, 50);
    EXPECT_EQ(t.itogP, 310);
    EXPECT_EQ(t.vsego, 1460);
    EXPECT_EQ(t.vsegoPass, 1200 + 310 + 100 + 20 + 5 + 7.5);
    EXPECT_EQ(t.commission, 65);  // 5% of both fares
}

TEST(CouponAmounts, KopecksStayKopecks) {
    CouponMoney m;
    m.price = 100000.01;
    m.taxRu = 0.29;
    m.persent = 3.3;
    const sale::CouponTotals t = sale::recountCoupon(m, std::nullopt);
    EXPECT_DOUBLE_EQ(t.itogo, 100000.30);
    EXPECT_DOUBLE_EQ(t.commission, 3300.00);  // 3300.00033 in kopecks
}

// Every total in whole kopecks and the sum of its parts as they show, also
// for a row stored with fractions of a kopeck (long ago, or by another
// office), so a sale's total is its fare and taxes to the kopeck.
TEST(CouponAmounts, TotalsAreTheirPartsInKopecks) {
    struct Case {
        const char* what;
        CouponMoney money;
        std::optional<double> shown;  // the commission before the recount
        sale::CouponTotals totals;    // ITOGO, ITOGP, VSEGO, VSEGOSPASS, COMMISION
    };
    const Case cases[] = {
        {"half a kopeck of commission", {.price = 1234.5, .persent = 3}, std::nullopt,
         {1234.5, 0, 1234.5, 1234.5, 37.04}},
        {"and of a refund's", {.price = -1234.5, .persent = 3}, -37.04, {-1234.5, 0, -1197.46, -1234.5, -37.04}},
        {"a commission stored with half a kopeck", {.price = 1271.53, .persent = 3}, 37.035,
         {1271.53, 0, 1234.49, 1271.53, 38.15}},
        {"a fare and taxes stored with fractions", {.price = 2000.004, .taxRu = 0.004}, std::nullopt,
         {2000, 0, 2000, 2000, 0}},
        {"both parts and the fees", {.price = 1000.005, .priceP = 500.005, .ivu = 0.005, .ivuP = 0.005, .persent = 1},
         std::nullopt, {1000.01, 500.01, 1500.02, 1500.04, 15.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sale::CouponTotals t = sale::recountCoupon(c.money, c.shown);
        EXPECT_DOUBLE_EQ(t.itogo, c.totals.itogo);
        EXPECT_DOUBLE_EQ(t.itogP, c.totals.itogP);
        EXPECT_DOUBLE_EQ(t.vsego, c.totals.vsego);
        EXPECT_DOUBLE_EQ(t.vsegoPass, c.totals.vsegoPass);
        EXPECT_DOUBLE_EQ(t.commission, c.totals.commission);
    }
}

// A sale made from a sales workbook, stored with half kopecks long ago: its
// service fee on the sale row alone, its coupon's total with the fee in. A
// copy's coupon total is the rounded parts and fee, and so is the sale's.
TEST(StoredSaleCopy, ATotalHoldingTheSalesOwnFeeAddsUpWithIt) {
    sale::StoredSale stored;
    stored.sale = {{"PRICE", 1234.565}, {"CKS", 100.005}, {"AGS", 50.005}, {"ITOGO", 1384.575}};
    stored.coupons = {{{"PRICE", 1234.565}, {"CKS", 100.005}, {"ITOGO", 1384.575}}};
    const sale::StoredSale copy = sale::moneyInKopecks(stored);
    EXPECT_EQ(mvschema::valueIn(copy.coupons.at(0), "ITOGO").toDouble(), 1384.59);  // 1234.57 + 100.01 + 50.01
    EXPECT_EQ(mvschema::valueIn(copy.sale, "ITOGO").toDouble(), 1384.59);
    EXPECT_EQ(mvschema::valueIn(copy.sale, "AGS").toDouble(), 50.01);
}

struct VatCase {
    const char* payKind;
    double base;  // IVU + BACKPAY + BRON + FUEL
    std::optional<double> vat;
};

class CouponVat : public ::testing::TestWithParam<VatCase> {};

TEST_P(CouponVat, FivePercentRoundedByThePayKind) {
    const VatCase& c = GetParam();
    CouponMoney m;
    m.ivu = c.base - 30;
    m.bron = 30;
    m.price = 999;  // the fare takes no part
    EXPECT_EQ(sale::couponVat(m, sale::vatRuleFor(c.payKind)), c.vat) << c.payKind << " " << c.base;
}

INSTANTIATE_TEST_SUITE_P(
    PayKinds, CouponVat,
    ::testing::Values(VatCase{"Наличными", 130, 7}, VatCase{"Взаимозачет", 130, 7},
                      VatCase{"Наличными", 121, 6}, VatCase{"ВПД", 121, 7},
                      VatCase{"Наличные + п/п", 121, 6}, VatCase{"ВПД", 120, 6},
                      VatCase{"Перечисление (п/п)", 130, std::nullopt},
                      VatCase{"наличными", 130, std::nullopt}));

TEST(WorkingPeriod, IncludesItsWholeLastDay) {
    const sale::WorkingPeriod p = sale::workingPeriod("01.01.2010", "31.12.2010");
    EXPECT_EQ(p.begin, db::DateTime::date(2010, 1, 1));
    EXPECT_EQ(p.endExclusive, db::DateTime::date(2011, 1, 1));
    EXPECT_EQ(sale::workingPeriod("01.02.2012", "28.02.2012").endExclusive,
              db::DateTime::date(2012, 2, 29));
    EXPECT_THROW(sale::workingPeriod("*Null*", "31.12.2010"), std::runtime_error);
}

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(SaleJournal, OneFilePerDateAppendedInTheOrderOfTheSaves) {
    testing_support::TempDir dir;
    const auto file = sale::journalFile(dir.path(), "15.03.2009");
    EXPECT_EQ(file, dir.path() / "Export" / "Sell_15.03.2009.txt");
    EXPECT_EQ(sale::journalFile(dir.path(), "15.03.2009 9:05:00").filename(),
              "Sell_15.03.2009 9:05:00.txt");
    sale::appendJournalLine(file, "1\t\n");  // the folder is made when missing
    sale::appendJournalLine(file, "2\t\n");
    EXPECT_EQ(read(file), "1\t\n2\t\n");
}

TEST(SaleJournal, AFileThatCannotBeWrittenIsAnError) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "Export") << "a file where the folder should be";
    try {
        sale::appendJournalLine(sale::journalFile(dir.path(), "15.03.2009"), "1\t\n");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Export"), std::string::npos) << e.what();
    }
}

TEST(SaleJournal, ColumnsInTheOrderOfTheInsert) {
    EXPECT_STREQ(sale::kJournalColumns.front(), "IDSELL");
    EXPECT_STREQ(sale::kJournalColumns[10], "SELLDATE");
    EXPECT_STREQ(sale::kJournalColumns[35], "NOTES");
    EXPECT_STREQ(sale::kJournalColumns[55], "REP_ID");
    EXPECT_STREQ(sale::kJournalColumns.back(), "IDCOUNTRY");
}

}  // namespace
