/*
 * Runs fixture texts through readTicketText and planTicketSale, then compares the resulting sale:
 * amounts, payment, passenger, coupons and route. Other tests skip the reader and fill a
 * TicketText by hand, which reaches states such as a segment 2 without a segment 1. Throughout, a
 * field left out or blank must come out as nullopt rather than as zero or empty text. An amount
 * that cannot be read as a number must raise TicketAmountError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_text.h"
#include "sale/ticket_text/ticket_sale.h"

namespace {

using sale::planTicketSale;
using sale::TicketField;
using sale::TicketSale;
using ticket_text_test::fixture;

// Departures such as "15MAR" carry no year, so the reader takes this one. It has to be a leap
// year, because reservation_bad_dates.txt expects 29.02.2024 to be a real date.
constexpr int kYear = 2024;

// A missing fixture throws in fixture(), so a wrong file name fails the test instead of producing
// an empty sale.
TicketSale saleOf(const std::string& file) {
    return planTicketSale(sale::readTicketText(fixture(file), kYear));
}

// Keeps the order of travel and any repeated city; exactMatch is dropped, so a test that cares
// about it must look at sale.route itself.
std::vector<std::string> routeCodes(const TicketSale& sale) {
    std::vector<std::string> codes;
    for (const auto& point : sale.route) codes.push_back(point.cityCode);
    return codes;
}

// Gives one entry per coupon. The "-" holds the place of a coupon without a date, so the dates
// after it still line up with their coupons.
std::vector<std::string> departures(const TicketSale& sale) {
    std::vector<std::string> out;
    for (const auto& coupon : sale.coupons)
        out.push_back(coupon.departure ? coupon.departure->dateText() : std::string("-"));
    return out;
}

db::DateTime date(int month, int day) { return db::DateTime::date(kYear, month, day); }

TEST(TicketSale, ReceiptWithOneSegment) {
    const TicketSale sale = saleOf("receipt_issue_one_segment.txt");
    EXPECT_EQ(sale.sellDate, date(3, 14));
    EXPECT_EQ(sale.blankTypeName, "421");
    EXPECT_EQ(sale.blankNumber, "2412345678");
    EXPECT_EQ(sale.bookingNumber, "2BXK4F");
    EXPECT_EQ(sale.validator, "92212345");
    EXPECT_EQ(sale.notes, std::nullopt);
    EXPECT_EQ(sale.payTypeName, std::nullopt);

    // The total is the figure read from the receipt, not a sum of the amounts kept: 5000 + 100 +
    // 450 + 150 is 5700, and the YR 300 that lost to YQ makes up the 6000.
    EXPECT_EQ(sale.amounts.price, 5000);
    EXPECT_EQ(sale.amounts.taxRu, 100);
    EXPECT_EQ(sale.amounts.fuel, 450);  // YQ wins over YR (300)
    EXPECT_EQ(sale.amounts.cks, 150);
    EXPECT_EQ(sale.amounts.total, 6000);
    EXPECT_EQ(sale.curs, std::nullopt);
    EXPECT_EQ(sale.currencyCode, std::nullopt);

    // The 150 appears twice in the sale, once as amounts.cks and once as the amount of the tax
    // row.
    ASSERT_TRUE(sale.tax.has_value());
    EXPECT_EQ(sale.tax->amount, 150);
    EXPECT_EQ(sale.tax->code, std::nullopt);  // no code read: NULL, not "taxcode"

    EXPECT_EQ(sale.passenger.name, "ИВАНОВ/ИВАН ГОСПОДИН");
    EXPECT_EQ(sale.passenger.documentNumber, std::nullopt);
    EXPECT_EQ(sale.passenger.vpdNumber, std::nullopt);
    EXPECT_EQ(sale.passenger.firmName, std::nullopt);  // no firm, not a firm named "firm"

    ASSERT_EQ(sale.coupons.size(), 1u);
    const sale::TicketCoupon& coupon = sale.coupons[0];
    EXPECT_EQ(coupon.number, 1);
    EXPECT_TRUE(coupon.hasSegment);
    EXPECT_EQ(coupon.departure, date(3, 15));
    EXPECT_EQ(coupon.flight, "1234");
    EXPECT_EQ(coupon.fareCode, "ЭКОНОМ");
    EXPECT_EQ(coupon.airlineCode, "SU");
    EXPECT_FALSE(coupon.stopover);
    EXPECT_EQ(sale.cpui, "FV");

    ASSERT_EQ(sale.route.size(), 2u);
    EXPECT_EQ(sale.route[0].cityCode, "MOW");
    EXPECT_TRUE(sale.route[0].exactMatch);
    EXPECT_EQ(sale.route[1].cityCode, "LED");
    EXPECT_FALSE(sale.route[1].exactMatch);
}

// A route has one point more than there are segments, since each segment starts where the one
// before it ended and that city is listed once. Cities visited again stay in: four segments give
// MOW, LED, KGD, LED, MOW. The cpui holds one F per coupon and is filled with V to an even length,
// so one coupon gives FV, two FF and three FFV.
TEST(TicketSale, CouponsAndRouteByLayout) {
    struct Case {
        const char* file;
        std::vector<std::string> departures;
        const char* cpui;
        std::vector<std::string> route;
    };
    const Case cases[] = {
        {"reservation_one_segment.txt", {"15.03.2024"}, "FV", {"MOW", "LED"}},
        {"reservation_two_segments.txt", {"05.04.2024", "07.04.2024"}, "FF", {"MOW", "LED", "KGD"}},
        {"reservation_three_segments.txt", {"03.06.2024", "03.06.2024", "09.06.2024"}, "FFV",
         {"AER", "MOW", "LED", "MOW"}},
        {"reservation_four_segments.txt", {"12.12.2024", "14.12.2024", "20.12.2024", "22.12.2024"}, "FFFF",
         {"MOW", "LED", "KGD", "LED", "MOW"}},
        {"receipt_issue_three_segments.txt", {"03.06.2024", "05.06.2024", "12.06.2024"}, "FFV",
         {"LED", "MOW", "AER", "LED"}},
        // A bad departure date leaves its coupon without a date.
        {"reservation_bad_dates.txt", {"-", "29.02.2024"}, "FF", {"MOW", "LED", "MOW"}},
    };
    for (const Case& c : cases) {
        const TicketSale sale = saleOf(c.file);
        EXPECT_EQ(departures(sale), c.departures) << c.file;
        EXPECT_EQ(sale.cpui, c.cpui) << c.file;
        EXPECT_EQ(routeCodes(sale), c.route) << c.file;
        for (std::size_t i = 0; i < sale.coupons.size(); ++i)
            EXPECT_EQ(sale.coupons[i].number, static_cast<int>(i) + 1) << c.file;
    }
}

// A rouble fare read from each layout: the fare is the sale's price, the RU
// tax its TAXRU, whatever "RUB" the lines carry.
TEST(TicketSale, RoubleFareAndRuTaxByLayout) {
    // In all three files 15300 + 300 + 450 makes 16050, but the 450 is read into fuel from the
    // first two and into cks, with the code YQ, from the electronic display. That is why only the
    // amounts they share are compared.
    for (const char* file :
         {"reservation_rouble_fare.txt", "receipt_rouble_fare.txt", "eticket_rouble_fare_two_taxes.txt"}) {
        const TicketSale sale = saleOf(file);
        EXPECT_EQ(sale.amounts.price, 15300) << file;
        EXPECT_EQ(sale.amounts.taxRu, 300) << file;
        EXPECT_EQ(sale.amounts.total, 16050) << file;
    }
}

TEST(TicketSale, ElectronicDisplays) {
    const TicketSale rouble = saleOf("eticket_rouble_fare.txt");
    ASSERT_TRUE(rouble.tax.has_value());
    EXPECT_EQ(rouble.tax->amount, 200);
    EXPECT_EQ(rouble.tax->code, "XT");
    EXPECT_EQ(rouble.amounts.fuel, 450);
    EXPECT_EQ(rouble.amounts.price, 5000);
    EXPECT_EQ(rouble.payTypeName, "НАЛ");
    EXPECT_EQ(rouble.paymentWord, "CASH") << "as the reservation system printed it";
    // An electronic display fills number but not bso, so the 421 stays at the front of the blank
    // number instead of becoming the blank type.
    EXPECT_EQ(rouble.blankTypeName, std::nullopt);
    EXPECT_EQ(rouble.blankNumber, "4212412345678");
    ASSERT_EQ(rouble.coupons.size(), 2u);
    EXPECT_TRUE(rouble.coupons[0].stopover);
    EXPECT_FALSE(rouble.coupons[1].stopover);

    // The foreign fare is written with a decimal comma.
    const TicketSale foreign = saleOf("eticket_foreign_fare.txt");
    EXPECT_EQ(foreign.curs, 123.45);
    EXPECT_EQ(foreign.currencyCode, "USD");
    EXPECT_EQ(foreign.amounts.price, 12300);
    EXPECT_EQ(foreign.passenger.firmName, "ООО РОМАШКА");
    EXPECT_EQ(foreign.payTypeName, "ПП");
    EXPECT_EQ(foreign.paymentWord, "PP");
    EXPECT_EQ(foreign.tax, std::nullopt);

    // "RU " as the last line leaves the other taxes filled but empty: no tax row.
    EXPECT_EQ(planTicketSale(sale::readTicketText("RU  300", kYear)).tax, std::nullopt);
}

// Even an empty page makes one coupon, marked as having no segment. It gets no cpui, unlike a
// coupon made from a real segment.
TEST(TicketSale, EmptyPage) {
    const TicketSale sale = planTicketSale(sale::TicketText{});
    ASSERT_EQ(sale.coupons.size(), 1u);
    EXPECT_FALSE(sale.coupons[0].hasSegment);
    EXPECT_EQ(sale.cpui, std::nullopt);
    EXPECT_TRUE(sale.route.empty());
    EXPECT_EQ(sale.tax, std::nullopt);
    EXPECT_EQ(sale.sellDate, std::nullopt);
    EXPECT_EQ(sale.blankNumber, std::nullopt);
    EXPECT_EQ(sale.passenger.name, std::nullopt);
    EXPECT_EQ(sale.amounts.total, std::nullopt);
}

// The page as the cashier left it: corrected, emptied or ticked by hand.
TEST(TicketSale, PageEditedByHand) {
    sale::TicketText page;
    page[TicketField::valute] = "USD";        // no tarifval: neither CURS nor currency
    page[TicketField::ags] = "120";           // YR alone goes to FUEL
    page[TicketField::total] = " 1234,50 ";   // decimal comma, blanks around
    page[TicketField::taxru] = "  ";          // blank amount: NULL
    page[TicketField::pass] = "   ";          // blank text: NULL
    page[TicketField::firm] = "";
    page[TicketField::depdate2] = "05APR";    // segment 2 without segment 1
    page[TicketField::flight2] = "0318";
    page.DateTimePicker2 = db::DateTime{kYear, 4, 5, 10, 30};
    page.cbSto2 = true;
    page[TicketField::depdate3] = "";         // an empty segment still makes its coupon
    page[TicketField::city2] = "LED";         // no first point: the route starts at city2

    const TicketSale sale = planTicketSale(page);
    EXPECT_EQ(sale.curs, std::nullopt);
    EXPECT_EQ(sale.currencyCode, std::nullopt);
    EXPECT_EQ(sale.amounts.fuel, 120);
    EXPECT_EQ(sale.amounts.total, 1234.5);
    EXPECT_EQ(sale.amounts.taxRu, std::nullopt);
    EXPECT_EQ(sale.passenger.name, std::nullopt);
    EXPECT_EQ(sale.passenger.firmName, std::nullopt);

    ASSERT_EQ(sale.coupons.size(), 3u);
    EXPECT_FALSE(sale.coupons[0].hasSegment);
    // The empty first coupon keeps its place, so segment 2 is still coupon number 2, and it still
    // counts as an F in the cpui below.
    EXPECT_EQ(sale.coupons[1].number, 2);
    EXPECT_EQ(sale.coupons[1].departure, date(4, 5));  // the date only
    EXPECT_EQ(sale.coupons[1].flight, "0318");
    EXPECT_TRUE(sale.coupons[1].stopover);
    EXPECT_EQ(sale.coupons[2].number, 3);
    EXPECT_TRUE(sale.coupons[2].hasSegment);
    EXPECT_EQ(sale.coupons[2].departure, std::nullopt);
    EXPECT_EQ(sale.coupons[2].flight, std::nullopt);
    EXPECT_EQ(sale.cpui, "FFV");

    // The route is built apart from the coupons: city2 gives a point here although coupon 1 has no
    // segment, and setting it does not create that segment.
    ASSERT_EQ(sale.route.size(), 1u);
    EXPECT_EQ(sale.route[0].cityCode, "LED");
}

// The tax is typed with two letters O instead of zeros. As tarif is valid, the error has to name
// taxru and quote the text as typed. A blank amount is a different case and becomes nullopt
// without an error.
TEST(TicketSale, AmountThatIsNoNumberIsRefused) {
    sale::TicketText page;
    page[TicketField::tarif] = "5000";
    page[TicketField::taxru] = "3OO";
    try {
        planTicketSale(page);
        // Reached only when nothing was thrown; an exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "no error";
    } catch (const sale::TicketAmountError& e) {
        EXPECT_EQ(e.field(), TicketField::taxru);
        EXPECT_NE(std::string(e.what()).find("taxru"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("3OO"), std::string::npos) << e.what();
    }
}

}  // namespace
