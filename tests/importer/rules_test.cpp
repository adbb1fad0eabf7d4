// The rules that need no database: the codes derived from a ticket number
// and a route, and the amounts and texts of a sale.

#include <gtest/gtest.h>

#include "importer/amadeus_layout.h"
#include "importer/transfer_rules.h"

namespace {

using pelmora::kRouteCities;

// Table column 0 is the key, so sheet column c, counted from 0, lands at c + 1. The loop ties the
// two lists together by position; the fixed checks at 38, 46 and 59 catch a column added or lost
// in the part of the table that the sheet doesn't cover.
TEST(AmadeusLayout, TheTableTakesTheSheetColumnsByPositionAfterItsKey) {
    const auto& table = pelmora::amadeusColumns();
    const auto& sheet = pelmora::sheetColumns();
    EXPECT_EQ(table[0], "IDAMADEUS");
    for (std::size_t c = 0; c < sheet.size(); ++c) EXPECT_EQ(table[c + 1], sheet[c].name) << c + 1;
    EXPECT_EQ(table[38], "CITY1");
    EXPECT_EQ(table[46], "NUMBER");
    EXPECT_EQ(table[59], "IMPORT_FLAG");
}

// The first three characters are the name, the fourth is dropped whatever it is, and at most ten
// characters from the fifth on are the number. So 555-12345678901234 loses its last four digits,
// and a ticket shorter than the name gives what there is and an empty number.
TEST(AmadeusLayout, TicketNumberGivesBlankNameAndNumber) {
    struct Case {
        const char* ticket;
        const char* name;
        const char* number;
    };
    const Case cases[] = {
        {"555-1234567890", "555", "1234567890"},
        {"5551234567890", "555", "234567890"},  // no separator: the number starts at the fifth character
        {"555-12345678901234", "555", "1234567890"},
        {"555-12", "555", "12"},
        {"555-", "555", ""},
        {"55", "55", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const pelmora::TicketParts parts = pelmora::splitTicketNumber(c.ticket);
        EXPECT_EQ(parts.bsoName, c.name) << c.ticket;
        EXPECT_EQ(parts.number, c.number) << c.ticket;
    }
}

// Cities are found by position alone, not by separators. With DME one character too far right, the
// slot at 14 reads ZDM; a route that ends inside a slot gives the part it has, here DM; and a slot
// past the end gives an empty string.
TEST(AmadeusLayout, RouteGivesCitiesAtTheReportsFixedPositions) {
    using Cities = std::array<std::string, kRouteCities>;
    struct Case {
        std::string route;
        Cities cities;
    };
    // Seven codes at 1, 5, 14, 28, 32, 41 and 50, dots between them.
    std::string seven(52, '.');
    const char* const codes[] = {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG"};
    const std::size_t starts[] = {1, 5, 14, 28, 32, 41, 50};
    // The starts count from 1, hence the - 1. The last code fills characters 50 to 52, which is
    // why the string is 52 long.
    for (std::size_t n = 0; n < kRouteCities; ++n) seven.replace(starts[n] - 1, 3, codes[n]);
    const Case cases[] = {
        {"KJA OVB ZZZZZDME", {"KJA", "OVB", "DME", "", "", "", ""}},
        {"KJA OVB ZZZZZDM", {"KJA", "OVB", "DM", "", "", "", ""}},
        {"KJA OVB ZZZZZZDME", {"KJA", "OVB", "ZDM", "", "", "", ""}},
        {"KJA", {"KJA", "", "", "", "", "", ""}},
        {"KJA     ZZZZZDME", {"KJA", "", "DME", "", "", "", ""}},  // blanks are no code
        {seven, {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG"}},
        {"", {"", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(pelmora::routeCities(c.route), c.cities) << c.route;
}

// Lengths are in UTF-8 characters, not bytes: each Cyrillic letter takes two bytes, yet ПЕТРОВА
// counts 7. The range start counts from 0, so 8 is the first letter after the blank, and a start
// past the end gives an empty string.
TEST(AmadeusLayout, CharactersAreCountedAndCutWhole) {
    EXPECT_EQ(pelmora::characterCount("ПЕТРОВА"), 7u);
    EXPECT_EQ(pelmora::characterRange("ПЕТРОВА АННА", 8, 3), "АНН");
    EXPECT_EQ(pelmora::characterRange("ab", 5, 3), "");
    // The literal is split because a hex escape takes in every hex digit after it and would
    // swallow the b.
    EXPECT_EQ(pelmora::characterCount("a\xFF" "b"), 3u) << "a stray byte counts as one character";
}

// Row amounts are listed as fare, taxes, service fee, total, percent. A refund comes out negative
// whichever sign the sheet used, with its rate made positive. The net is total less commission:
// 1350 - 50 = 1300.
TEST(TransferRules, SaleAmounts) {
    struct Case {
        const char* what;
        pelmora::RowAmounts row;
        bool refund;
        pelmora::SaleAmounts expected;
    };
    // Rounding comes before subtraction: 2150.005 and 150.004 become 2150.01 and 150.00, so the
    // price is 2000.01, where subtracting first would give 2000.00. Likewise 1234.565 + 100.005
    // matches the sheet's 1334.57, so the stored total is 1234.57 + 100.01 = 1334.58; a sheet
    // total of 1334.56 doesn't match its parts and is kept. A zero price gives no commission, but
    // a zero rate on a real price gives 0.
    const Case cases[] = {
        {"sale", {1000, 200, 150, 1350, 5}, false, {1000, 1350, 200, 150, 5, 50.0, 1300}},
        {"no fare: total less taxes", {0, 200, 0, 1200, 5}, false, {1000, 1200, 200, 0, 5, 50.0, 1150}},
        {"no price: no commission", {0, 0, 0, 0, 5}, false, {0, 0, 0, 0, 5, std::nullopt, 0}},
        {"refund given positive", {4000, 350.5, 0, 4350.5, 5}, true,
         {-4000, -4350.5, -350.5, 0, 5, -200.0, -4150.5}},
        {"refund given negative", {-1000, -200, -150, -1350, 5}, true,
         {-1000, -1350, -200, -150, 5, -50.0, -1300}},
        {"refund with a negative rate", {1000, 0, 0, 1000, -5}, true, {-1000, -1000, 0, 0, 5, -50.0, -950}},
        {"commission of 0.29 roubles", {5.8, 0, 0, 5.8, 5}, false, {5.8, 5.8, 0, 0, 5, 0.29, 5.51}},
        // Stored in whole kopecks, halves away from zero: 37.035 of commission.
        {"half a kopeck of commission", {1234.5, 0, 0, 1234.5, 3}, false,
         {1234.5, 1234.5, 0, 0, 3, 37.04, 1197.46}},
        {"half a kopeck of a refund's commission", {1234.5, 0, 0, 1234.5, 3}, true,
         {-1234.5, -1234.5, 0, 0, 3, -37.04, -1197.46}},
        // The workbook's own fractions: the price, total less taxes, adds up.
        {"amounts with a fraction of a kopeck", {0, 150.004, 20.005, 2150.005, 1.5}, false,
         {2000.01, 2150.01, 150, 20.01, 1.5, 30.0, 2120.01}},
        // Half kopecks in the fare and taxes: the total is their rounded
        // sum, so the stored parts add up to it.
        {"half kopecks of fare and taxes", {1234.565, 100.005, 0, 1334.57, 0}, false,
         {1234.57, 1334.58, 100.01, 0, 0, 0.0, 1334.58}},
        {"half kopecks of a refund's fare and taxes", {1234.565, 100.005, 0, 1334.57, 0}, true,
         {-1234.57, -1334.58, -100.01, 0, 0, 0.0, -1334.58}},
        {"a total a kopeck off its parts is the workbook's", {1234.565, 100.005, 0, 1334.56, 0}, false,
         {1234.57, 1334.56, 100.01, 0, 0, 0.0, 1334.56}},
    };
    for (const Case& c : cases) {
        const pelmora::SaleAmounts a = pelmora::saleAmounts(c.row, c.refund);
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(a.price, c.expected.price);
        EXPECT_DOUBLE_EQ(a.total, c.expected.total);
        EXPECT_DOUBLE_EQ(a.taxes, c.expected.taxes);
        EXPECT_DOUBLE_EQ(a.serviceFee, c.expected.serviceFee);
        EXPECT_DOUBLE_EQ(a.percent, c.expected.percent);
        // This one is an ASSERT because the lines below dereference both optionals, which must be
        // filled or empty together.
        ASSERT_EQ(a.commission.has_value(), c.expected.commission.has_value());
        if (a.commission) {
            EXPECT_DOUBLE_EQ(*a.commission, *c.expected.commission);
        }
        EXPECT_DOUBLE_EQ(a.net, c.expected.net);
    }
}

// The class is compared whole, with case and blanks counting: only F gives 1 and only C gives 2.
// Anything else, an empty class included, falls to 3.
TEST(TransferRules, TariffTypeByExactBookingClass) {
    EXPECT_EQ(pelmora::tariffType("F"), 1);
    EXPECT_EQ(pelmora::tariffType("C"), 2);
    for (const char* other : {"Y", "", "f", "c", "FF", " F"}) EXPECT_EQ(pelmora::tariffType(other), 3) << other;
}

// The blanks between the three parts stay even when a part is empty, so a last name alone ends in
// two blanks. The cut counts characters: 19 + 1 + 10 fill the 30, and the title is lost with the
// blank before it.
TEST(TransferRules, PassengerNameKeepsItsBlanksAndIsCutToTheColumn) {
    EXPECT_EQ(pelmora::passengerName("ИВАНОВ", "ИВАН", "MR", 30), "ИВАНОВ ИВАН MR");
    EXPECT_EQ(pelmora::passengerName("ИВАНОВ", "ИВАН", "", 30), "ИВАНОВ ИВАН ");
    EXPECT_EQ(pelmora::passengerName("ИВАНОВ", "", "", 30), "ИВАНОВ  ");
    EXPECT_EQ(pelmora::passengerName("КОНСТАНТИНОПОЛЬСКИЙ", "АЛЕКСАНДРА", "MRS", 30),
              "КОНСТАНТИНОПОЛЬСКИЙ АЛЕКСАНДРА");
}

}  // namespace
