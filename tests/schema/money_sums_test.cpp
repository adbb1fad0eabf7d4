// The one rule of a sale's amounts in kopecks: the parts rounded, the totals
// derived from the rounded parts where they were their sum, exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "schema/money_sums.h"

namespace {

using mvschema::NamedRow;

double amount(const NamedRow& row, const std::string& column) {
    for (const auto& [name, value] : row)
        if (name == column) return value.toDouble();
    ADD_FAILURE() << "no column " << column;
    return 0;
}

bool isNull(const NamedRow& row, const std::string& column) {
    for (const auto& [name, value] : row)
        if (name == column) return value.isNull();
    return true;
}

TEST(MoneySums, KopecksAreCountedExactlyAndWrittenAsTheirDecimalReads) {
    // Adding the doubles leaves a residue; adding kopecks does not.
    ASSERT_NE(8641.98 + 1234.56, 9876.54);
    EXPECT_EQ(mvschema::amountOf(mvschema::kopecksOf(8641.98) + mvschema::kopecksOf(1234.56)),
              9876.54);
    EXPECT_EQ(mvschema::kopecksOf(1.005), 101);    // 1.00499999999999989 in binary
    EXPECT_EQ(mvschema::kopecksOf(-1.005), -101);  // half away from zero
    EXPECT_EQ(mvschema::kopecksOf(0.0049996), 1);
    EXPECT_FALSE(std::signbit(mvschema::amountOf(mvschema::kopecksOf(-0.001))));
    for (double beyond : {1e15, -1e15, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(mvschema::kopecksOf(beyond), std::range_error) << beyond;
}

TEST(MoneySums, ATotalOfItsPartsIsTheirRoundedSumAndAnAmountOfItsOwnStays) {
    struct Case {
        const char* what;
        double total;
        std::initializer_list<double> parts;
        mvschema::Kopecks expected;
        double fee = 0;
    };
    const Case cases[] = {
        {"half kopecks in both parts", 1334.57, {1234.565, 100.005}, 133458},
        {"a total rounded before, near the sum", 1334.574, {1234.565, 100.005}, 133458},
        {"negative halves", -1334.57, {-1234.565, -100.005}, -133458},
        {"whole kopecks as they are", 9876.54, {8641.98, 1234.56}, 987654},
        {"a total a kopeck off is its own", 1334.56, {1234.565, 100.005}, 133456},
        {"a total with a fee beside the parts", 1350, {1000, 200}, 135000},
        {"a total of the parts and the fee", 1384.575, {1234.565, 100.005}, 138459, 50.005},
        {"a refund's total of the parts and the fee", -1384.575, {-1234.565, -100.005}, -138459, -50.005},
        {"the parts alone, a fee beside them", 1334.57, {1234.565, 100.005}, 133458, 50.005},
        {"a kopeck off the parts and the fee is its own", 1384.58, {1234.57, 100.01}, 138458, 50.01},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mvschema::totalOfParts(c.total, c.parts, c.fee), c.expected) << c.what;
}

// A sale made from a workbook keeps its service fee on the sale row and its
// coupon's total with the fee in: the total is the rounded parts and fee.
TEST(MoneySums, ACouponsTotalMayHoldItsSalesOwnFee) {
    const NamedRow given = {{"PRICE", 1234.565}, {"CKS", 100.005}, {"ITOGO", 1384.575},
                            {"COMMISION", 12.345}, {"VSEGO", 1372.23}};
    NamedRow coupon = given;
    mvschema::couponInKopecks(coupon, 50.005);
    EXPECT_EQ(amount(coupon, "ITOGO"), 1384.59);  // 1234.57 + 100.01 + 50.01
    EXPECT_EQ(amount(coupon, "VSEGO"), 1372.24);  // 1384.59 - 12.35
    NamedRow alone = given;
    mvschema::couponInKopecks(alone);
    EXPECT_EQ(amount(alone, "ITOGO"), 1384.58) << "without the fee the total is its own";

    NamedRow sale = {{"PRICE", 1234.565}, {"CKS", 100.005}, {"AGS", 50.005}, {"ITOGO", 1384.575}};
    mvschema::saleInKopecks(sale, {given});
    EXPECT_EQ(amount(sale, "ITOGO"), 1384.59) << "its coupon's, with the fee";
    EXPECT_EQ(amount(sale, "AGS"), 50.01);
}

TEST(MoneySums, ACouponsTotalsAreItsRoundedParts) {
    NamedRow coupon = {{"PRICE", 1234.565},   {"TAXRU", 0.0},         {"CKS", 100.005},
                       {"ITOGO", 1334.57},    {"PRICEP", 50.005},     {"ITOGP", 50.005},
                       {"COMMISION", 37.035}, {"VSEGO", 1347.54},     {"IVU", 0.125},
                       {"FINE", db::Value()}, {"VSEGOSPASS", 1384.7}, {"PERSENT", 3.125},
                       {"TARIF_CODE", "Y"}};
    mvschema::couponInKopecks(coupon);
    EXPECT_EQ(amount(coupon, "PRICE"), 1234.57);
    EXPECT_EQ(amount(coupon, "CKS"), 100.01);
    EXPECT_EQ(amount(coupon, "ITOGO"), 1334.58);
    EXPECT_EQ(amount(coupon, "ITOGP"), 50.01);
    EXPECT_EQ(amount(coupon, "COMMISION"), 37.04);
    EXPECT_EQ(amount(coupon, "VSEGO"), 1347.55);       // 1334.58 + 50.01 - 37.04
    EXPECT_EQ(amount(coupon, "VSEGOSPASS"), 1384.72);  // 1334.58 + 50.01 + 0.13
    EXPECT_EQ(amount(coupon, "PERSENT"), 3.125) << "no amount";
    EXPECT_TRUE(isNull(coupon, "FINE"));

    // A net that left out another commission than the one stored is its own.
    NamedRow other = {
        {"PRICE", 1000.005}, {"ITOGO", 1000.005}, {"COMMISION", 50}, {"VSEGO", 960.004}};
    mvschema::couponInKopecks(other);
    EXPECT_EQ(amount(other, "ITOGO"), 1000.01);
    EXPECT_EQ(amount(other, "VSEGO"), 960.0);

    // With no part given, or an amount beyond what kopecks are counted in,
    // a total is rounded on its own, as every amount is.
    NamedRow alone = {{"ITOGO", 0.0049996}, {"PRICE", db::Value()}};
    mvschema::couponInKopecks(alone);
    EXPECT_EQ(amount(alone, "ITOGO"), 0.01);
    NamedRow huge = {{"PRICE", 1e20}, {"TAXRU", 0.005}, {"ITOGO", 1e20}};
    mvschema::couponInKopecks(huge);
    EXPECT_EQ(amount(huge, "ITOGO"), 1e20);
    EXPECT_EQ(amount(huge, "TAXRU"), 0.01);
}

TEST(MoneySums, ASalesSumsAreItsRoundedCoupons) {
    const std::vector<NamedRow> coupons = {
        {{"PRICE", 1000.005},
         {"ITOGO", 1000.005},
         {"VSEGO", 1000.005},
         {"IVU", 5.005},
         {"IVUP", 1.005}},
        {{"PRICE", 1000.005}, {"ITOGO", 1000.005}, {"VSEGO", 1000.005}, {"IVU", db::Value()}},
    };
    NamedRow sale = {{"PRICE", 2000.01}, {"ITOGO", 2000.01}, {"VSEGO", 2000.01}, {"IVU", 6.01},
                     {"AGS", 150.005},   {"AFES", 0.125},    {"TAXNDS", 13},     {"CURS", 28.125}};
    mvschema::saleInKopecks(sale, coupons);
    EXPECT_EQ(amount(sale, "PRICE"), 2000.02);
    EXPECT_EQ(amount(sale, "ITOGO"), 2000.02);
    EXPECT_EQ(amount(sale, "VSEGO"), 2000.02);
    EXPECT_EQ(amount(sale, "IVU"), 6.02) << "with the payment-order part";
    EXPECT_EQ(amount(sale, "AGS"), 150.01) << "the fee on the sale row alone is its own";
    EXPECT_EQ(amount(sale, "AFES"), 0.13);
    EXPECT_EQ(sale[6].second.kind(), db::Value::Kind::Integer)
        << "TAXNDS is whole roubles as it was";
    EXPECT_EQ(amount(sale, "CURS"), 28.125) << "no amount";

    // A sale whose coupons did not come keeps its own amounts.
    NamedRow single = {{"PRICE", 2000.01}, {"COMMISIONP", 0.0049996}};
    mvschema::saleInKopecks(single, {});
    EXPECT_EQ(amount(single, "PRICE"), 2000.01);
    EXPECT_EQ(amount(single, "COMMISIONP"), 0.01);

    // What the recount writes into a sale: its coupons, each in kopecks.
    for (const auto& [column, value] : mvschema::saleSumsOf(coupons)) {
        if (column == "PRICE" || column == "ITOGO" || column == "VSEGO") {
            EXPECT_EQ(value.toDouble(), 2000.02) << column;
        } else if (column == "IVU") {
            EXPECT_EQ(value.toDouble(), 6.02);
        } else if (column == "TAXNDS") {
            EXPECT_EQ(value.kind(), db::Value::Kind::Integer);
        } else {
            EXPECT_EQ(value.toDouble(), 0.0) << column;
        }
    }
}

// A sale is its coupons' sums in every column or in none. Four coupons of
// 500.005 + 0.005 (ITOGO 500.01) and a sale as the peer summed them: each
// column is the sum of its rounded coupons. With a coupon still coming, or
// with one column not their sum, every column keeps the peer's amount.
TEST(MoneySums, ASaleIsItsCouponsSumsInEveryColumnOrInNone) {
    const NamedRow coupon = {{"PRICE", 500.005}, {"TAXRU", 0.005}, {"ITOGO", 500.01}, {"COMMISION", 25.0},
                             {"VSEGO", 475.01}};
    const NamedRow sale = {{"PRICE", 2000.02}, {"TAXRU", 0.02}, {"ITOGO", 2000.04}, {"COMMISION", 100.0},
                           {"VSEGO", 1900.04}};
    NamedRow taxOff = sale;
    taxOff[1].second = db::Value(0.05);
    struct Case {
        const char* what;
        const NamedRow& sale;
        std::size_t coupons;
        double price, tax, itogo, vsego;
    };
    const Case cases[] = {
        {"every coupon in", sale, 4, 2000.04, 0.04, 2000.08, 1900.08},
        {"a coupon still coming", sale, 3, 2000.02, 0.02, 2000.04, 1900.04},
        {"the tax not their sum", taxOff, 4, 2000.02, 0.05, 2000.04, 1900.04},
    };
    for (const Case& c : cases) {
        NamedRow stored = c.sale;
        mvschema::saleInKopecks(stored, std::vector<NamedRow>(c.coupons, coupon));
        EXPECT_EQ(amount(stored, "PRICE"), c.price) << c.what;
        EXPECT_EQ(amount(stored, "TAXRU"), c.tax) << c.what;
        EXPECT_EQ(amount(stored, "ITOGO"), c.itogo) << c.what;
        EXPECT_EQ(amount(stored, "VSEGO"), c.vsego) << c.what;
    }
}

// A stored sale after a change of its coupons: a sale that was its coupons'
// sums is their sums again; one keeping amounts of its own (sale 302: coupon
// 1 of 2 come) moves by what its coupons moved, a column the change did not
// move staying as stored, NULL included. Coupons of 1234.57 + 100.01.
TEST(MoneySums, AChangedSaleIsItsCouponsSumsOrMovesByWhatTheyMoved) {
    using mvschema::FeePlace;
    const auto coupon = [](double tax, double fee, double total) {
        return NamedRow{{"CUPONID", db::Value(1LL)}, {"PRICE", 1234.57}, {"TAXRU", tax},
                        {"AGS", fee == 0 ? db::Value() : db::Value(fee)}, {"ITOGO", total},
                        {"TAXNDS", 10.0}};
    };
    const NamedRow asCome = coupon(100.01, 0, 1334.58);
    struct Case {
        const char* what;
        NamedRow sale;
        NamedRow before, after;
        FeePlace placeBefore, placeAfter;
        std::vector<std::pair<const char*, double>> expected;  // NaN: NULL
    };
    const double null = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"its coupons' sums: their sums again",
         {{"PRICE", 1234.57}, {"TAXRU", 100.01}, {"ITOGO", 1334.58}, {"TAXNDS", 10LL}},
         asCome, coupon(110, 0, 1344.57), FeePlace::Coupons, FeePlace::Coupons,
         {{"PRICE", 1234.57}, {"TAXRU", 110}, {"ITOGO", 1344.57}, {"AGS", 0}, {"COMMISION", 0}}},
        {"coupon 1 of 2: the tax typed moves it",
         {{"PRICE", 2469.14}, {"TAXRU", 200.02}, {"ITOGO", 2669.16}, {"COMMISION", db::Value()},
          {"TAXNDS", 20LL}},
         asCome, coupon(110, 0, 1344.57), FeePlace::Coupons, FeePlace::Coupons,
         {{"PRICE", 2469.14}, {"TAXRU", 210.01}, {"ITOGO", 2679.15}, {"COMMISION", null},
          {"TAXNDS", 20}}},
        {"coupon 1 of 2 holding the sale's fee: a fee typed on it takes the fee's place",
         {{"PRICE", 2469.14}, {"TAXRU", 200.02}, {"AGS", 50.01}, {"ITOGO", 2719.17}},
         coupon(100.01, 0, 1384.59), coupon(100.01, 30, 1364.58), FeePlace::CouponTotal,
         FeePlace::Coupons,
         {{"AGS", 30}, {"ITOGO", 2699.16}, {"PRICE", 2469.14}}},
        {"coupon 1 of 2, its fee beside: the fee stays where it stood",
         {{"PRICE", 2469.14}, {"TAXRU", 200.02}, {"AGS", 50.01}, {"ITOGO", 2719.17}},
         asCome, coupon(110, 0, 1344.57), FeePlace::SaleRow, FeePlace::SaleRow,
         {{"AGS", 50.01}, {"ITOGO", 2729.16}}},
        {"its VAT moves in whole roubles",
         {{"PRICE", 2469.14}, {"TAXNDS", 25LL}},
         asCome, NamedRow{{"CUPONID", db::Value(1LL)}, {"PRICE", 1234.57}, {"TAXNDS", 12.6}},
         FeePlace::Coupons, FeePlace::Coupons, {{"TAXNDS", 28}}},
    };
    for (const Case& c : cases) {
        const auto sums = mvschema::saleSumsAfterChange(c.sale, {c.before}, c.placeBefore,
                                                        {c.after}, c.placeAfter);
        for (const auto& [column, expected] : c.expected) {
            const auto found = std::find_if(sums.begin(), sums.end(),
                                            [&](const auto& s) { return s.first == column; });
            ASSERT_NE(found, sums.end()) << c.what << ": " << column;
            if (std::isnan(expected))
                EXPECT_TRUE(found->second.isNull()) << c.what << ": " << column;
            else
                EXPECT_EQ(found->second.toDouble(), expected) << c.what << ": " << column;
        }
    }

    // No coupon come yet: the peer's amounts are the sale's own, and a coupon
    // typed adds to them; a sale holding no amount is its coupons' sums.
    const NamedRow peers{
        {"PRICE", 2469.14}, {"TAXRU", 200.02}, {"ITOGO", 2669.16}, {"AGS", db::Value()}};
    EXPECT_FALSE(mvschema::isSumOfCoupons(peers, {}));
    EXPECT_TRUE(mvschema::isSumOfCoupons({{"PRICE", 0.0}, {"ITOGO", db::Value()}}, {}));
    const auto sums = mvschema::saleSumsAfterChange(peers, {}, FeePlace::Coupons, {asCome},
                                                    FeePlace::Coupons);
    const auto sumOf = [&sums](std::string_view column) {
        return std::find_if(sums.begin(), sums.end(),
                            [&](const auto& sum) { return sum.first == column; });
    };
    const std::pair<const char*, double> moved[] = {
        {"PRICE", 3703.71}, {"TAXRU", 300.03}, {"ITOGO", 4003.74}};
    for (const auto& [column, expected] : moved) {
        ASSERT_NE(sumOf(column), sums.end()) << column;
        EXPECT_EQ(sumOf(column)->second.toDouble(), expected) << column;
    }
    ASSERT_NE(sumOf("AGS"), sums.end());
    EXPECT_TRUE(sumOf("AGS")->second.isNull()) << "an empty made 0";
}

}  // namespace
