#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixture_text.h"
#include "platform/text/cp1251.h"
#include "sale/ticket_text/ticket_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using sale::readTicketText;
using sale::TicketField;
using ticket_text_test::dates;
using ticket_text_test::filled;
using ticket_text_test::fixture;
using Fields = std::map<std::string, std::string>;

constexpr int kYear = 2024;

// A fixture, everything it must fill (all other fields stay unfilled), the
// pickers it must set and whether it ticks the first stopover mark.
struct FixtureCase {
    const char* file;
    Fields fields;
    Fields dates;
    bool stopover = false;
};

void PrintTo(const FixtureCase& c, std::ostream* out) { *out << c.file; }

const std::vector<FixtureCase>& fixtureCases() {
    static const std::vector<FixtureCase> cases = {
        {"reservation_one_segment.txt",
         {{"bso", "421"}, {"number", "2412345678"}, {"bron", "2BXK4F"}, {"selldate", "14MAR24"},
          {"validator", "92212345"}, {"pass", "IVANOV/IVAN MR"}, {"ak1", "SU"}, {"flight1", "1234"},
          {"depdate1", "15MAR"}, {"time1", "0930"}, {"class1", "YOW"}, {"city1", "MOW"}, {"city2", "LED"},
          // "EQUIV RUB" is no RU tax: the RU tax line sets taxru.
          {"valute", "USD"}, {"tarifval", "100.00"}, {"tarif", "9200"}, {"taxru", "300"},
          {"fuel", "450"}, {"ags", "120"}, {"cks", "150"}, {"total", "10220"},
          {"passport", "4501123456"}, {"paytype", "CASH"}},
         {{"DateTimePicker", "14.03.2024"}, {"DateTimePicker1", "15.03.2024"}}},
        {"reservation_two_segments.txt",
         // "TKT" inside "ETKT"; no "LOC", so the booking comes from columns 4..13.
         // "FP" on the "FC" line ends the scan: the "PS" line after it is not read.
         {{"bso", "421"}, {"number", "2412345679"}, {"bron", "T 42124123"}, {"selldate", "02APR24"},
          {"validator", "92212345"}, {"pass", "PETROVA/ANNA MRS"},
          {"ak1", "SU"}, {"flight1", "12"}, {"depdate1", "05APR"}, {"time1", "0700"}, {"class1", "YOW"},
          {"ak2", "UT"}, {"flight2", "318"}, {"depdate2", "07APR"}, {"time2", "1815"}, {"class2", "BOW"},
          {"city1", "MOW"}, {"city21", "LED"}, {"city2", "LED"}, {"city22", "KGD"},
          // The rouble fare line sets the fare, never the RU tax.
          {"valute", "RUB"}, {"tarifval", "7000"}, {"tarif", "7000"}, {"total", "7000"},
          {"paytype", "INVOICE"}},
         {{"DateTimePicker", "02.04.2024"}, {"DateTimePicker1", "05.04.2024"},
          {"DateTimePicker2", "07.04.2024"}}},
        {"reservation_three_segments.txt",
         {{"bso", "421"}, {"number", "2412345611"}, {"bron", "QWE123"}, {"selldate", "01JUN24"},
          {"validator", "92212345"}, {"pass", "KUZNETSOV/PAVEL MR"},
          {"ak1", "SU"}, {"flight1", "1121"}, {"depdate1", "03JUN"}, {"time1", "1000"}, {"class1", "QOW"},
          {"ak2", "SU"}, {"flight2", "0030"}, {"depdate2", "03JUN"}, {"time2", "1500"}, {"class2", "QOW"},
          {"ak3", "SU"}, {"flight3", "0031"}, {"depdate3", "09JUN"}, {"time3", "1100"}, {"class3", "QOW"},
          {"city1", "AER"}, {"city21", "MOW"}, {"city2", "MOW"}, {"city31", "LED"}, {"city22", "LED"},
          {"city32", "MOW"},
          {"valute", "RUB"}, {"tarifval", "15300"}, {"tarif", "15300"}, {"total", "15300"},
          {"paytype", "CASH"}},
         {{"DateTimePicker", "01.06.2024"}, {"DateTimePicker1", "03.06.2024"},
          {"DateTimePicker2", "03.06.2024"}, {"DateTimePicker3", "09.06.2024"}}},
        {"reservation_four_segments.txt",
         {{"bso", "555"}, {"number", "2412345600"}, {"bron", "ZX9Q1A"}, {"selldate", "10DEC24"},
          {"validator", "92200001"}, {"pass", "SIDOROV/OLEG MR"},
          {"ak1", "SU"}, {"flight1", "1010"}, {"depdate1", "12DEC"}, {"time1", "0800"}, {"class1", "YRT"},
          {"ak2", "SU"}, {"flight2", "1011"}, {"depdate2", "14DEC"}, {"time2", "0900"}, {"class2", "YRT"},
          {"ak3", "UT"}, {"flight3", "0450"}, {"depdate3", "20DEC"}, {"time3", "1330"}, {"class3", "MRT"},
          {"ak4", "UT"}, {"flight4", "0451"}, {"depdate4", "22DEC"}, {"time4", "2005"}, {"class4", "MRT"},
          {"city1", "MOW"}, {"city21", "LED"}, {"city2", "LED"}, {"city31", "KGD"}, {"city22", "KGD"},
          {"city41", "LED"}, {"city32", "LED"}, {"city42", "MOW"},
          {"valute", "EUR"}, {"tarifval", "250.0"}, {"tarif", "24000"}, {"taxru", "600"},
          {"total", "24600"}, {"passport", "1234567890"}, {"paytype", "CHECK"}},
         {{"DateTimePicker", "10.12.2024"}, {"DateTimePicker1", "12.12.2024"},
          {"DateTimePicker2", "14.12.2024"}, {"DateTimePicker3", "20.12.2024"},
          {"DateTimePicker4", "22.12.2024"}}},
        {"reservation_rouble_fare.txt",
         // Every amount line names its currency: "RUB" holds no RU tax, the
         // fare line sets the fare, the RU tax line the tax.
         {{"bso", "262"}, {"number", "2412345690"}, {"bron", "UR6K2P"}, {"selldate", "05JUL24"},
          {"validator", "92212345"}, {"pass", "ORLOV/IGOR MR"}, {"ak1", "U6"}, {"flight1", "0261"},
          {"depdate1", "08JUL"}, {"time1", "0640"}, {"class1", "YOW"}, {"city1", "SVX"}, {"city2", "MOW"},
          {"valute", "RUB"}, {"tarifval", "15300"}, {"tarif", "15300"}, {"taxru", "300"}, {"fuel", "450"},
          {"total", "16050"}, {"paytype", "CASH"}},
         {{"DateTimePicker", "05.07.2024"}, {"DateTimePicker1", "08.07.2024"}}},
        {"receipt_issue_one_segment.txt",
         {{"selldate", "14МАР24"}, {"bron", "2BXK4F"}, {"validator", "92212345"},
          {"pass", "ИВАНОВ/ИВАН ГОСПОДИН"}, {"bso", "421"}, {"number", "2412345678"},
          {"ak1", "SU"}, {"flight1", "1234"}, {"depdate1", "15МАР"}, {"time1", "0930"},
          {"class1", "ЭКОНОМ"}, {"city1", "MOW"}, {"city2", "LED"},
          {"tarif", "5000"}, {"cks", "150"}, {"ags", "300"}, {"taxru", "100"}, {"fuel", "450"},
          {"total", "6000"}},
         {{"DateTimePicker", "14.03.2024"}, {"DateTimePicker1", "15.03.2024"}}},
        {"receipt_issue_three_segments.txt",
         {{"selldate", "02ИЮН24"}, {"bron", "QWE123"}, {"validator", "92200001"},
          {"pass", "ПЕТРОВА/АННА ГОСПОЖА"}, {"bso", "555"}, {"number", "2412345600"},
          {"ak1", "SU"}, {"flight1", "0030"}, {"depdate1", "03ИЮН"}, {"time1", "1500"}, {"class1", "ЭКОНОМ"},
          {"ak2", "SU"}, {"flight2", "1120"}, {"depdate2", "05ИЮН"}, {"time2", "1000"}, {"class2", "ЭКОНОМ"},
          {"ak3", "SU"}, {"flight3", "1121"}, {"depdate3", "12ИЮН"}, {"time3", "1800"}, {"class3", "БИЗНЕС"},
          {"city1", "LED"}, {"city2", "MOW"}, {"city21", "MOW"}, {"city22", "AER"},
          {"city31", "AER"}, {"city32", "LED"},
          // No ZZ among the taxes: cks stays unfilled, the other codes are still found.
          {"tarif", "15300"}, {"ags", "900"}, {"taxru", "300"}, {"total", "16500"}},
         {{"DateTimePicker", "02.06.2024"}, {"DateTimePicker1", "03.06.2024"},
          {"DateTimePicker2", "05.06.2024"}, {"DateTimePicker3", "12.06.2024"}}},
        {"receipt_rouble_fare.txt",
         // The RU tax first among the fees, no ZZ.
         {{"selldate", "05ИЮЛ24"}, {"bron", "UR6K2P"}, {"validator", "92212345"},
          {"pass", "ОРЛОВ/ИГОРЬ ГОСПОДИН"}, {"bso", "262"}, {"number", "2412345690"},
          {"ak1", "U6"}, {"flight1", "0261"}, {"depdate1", "08ИЮЛ"}, {"time1", "0640"},
          {"class1", "ЭКОНОМ"}, {"city1", "SVX"}, {"city2", "MOW"},
          {"tarif", "15300"}, {"taxru", "300"}, {"fuel", "450"}, {"total", "16050"}},
         {{"DateTimePicker", "05.07.2024"}, {"DateTimePicker1", "08.07.2024"}}},
        {"receipt_city_line.txt",
         {{"pass", "SMIRNOV/ALEXEY MR"}, {"passport", "4501 123456"}, {"validator", "922123456"},
          {"city1", "MOW"}, {"city2", "LED"}, {"paytype", "НАЛ"}},
         {}},
        {"receipt_labelled.txt",
         {{"bso", "421"}, {"number", "2412345678"}, {"bron", "2BXK4F"}, {"ak1", "SU"},
          {"flight1", "1234"}, {"depdate1", "15MAR"}, {"time1", "0930"}, {"class1", "ECONOMY"}},
         {{"DateTimePicker1", "15.03.2024"}}},
        {"receipt_labelled_short.txt",
         {{"bso", "421"}, {"number", "2412345679"}, {"bron", "ZX9Q1A"}},
         {}},
        {"eticket_rouble_fare.txt",
         // The validator runs into the issue date: nine characters from "421".
         {{"validator", "421288011"}, {"selldate", "14MAR24"}, {"notes", "ПРИМЕЧАНИЕ: ГРУППАСТУДЕНТ/"},
          {"electron", "Э"}, {"bron", "2BXK4"}, {"morvel", "МОРВЕЛ АВИА"}, {"passport", "4501123456"},
          {"place", "МОСКВА,ОФИС 3"}, {"pass", "ИВАНОВ/ИВАН"},
          {"ak1", "SU"}, {"flight1", "1234"}, {"depdate1", "15MAR"}, {"time1", "0930"}, {"class1", "YOW"},
          {"ak2", "UT"}, {"flight2", "0318"}, {"depdate2", "16MAR"}, {"time2", "1815"}, {"class2", "BOW"},
          {"valute", "RUB"}, {"tarif", "5000"}, {"city1", "MOW"}, {"city2", "LED"}, {"city21", "LED"},
          {"city22", "KGD"},
          // "RU" line, then another tax under its own code, then "YR".
          {"taxru", "300"}, {"cks", "200"}, {"taxcode", "XT"}, {"ags", "450"},
          {"paytype", "НАЛ"}, {"total", "5950"}, {"number", "4212412345678"}},
         {{"DateTimePicker", "14.03.2024"}, {"DateTimePicker1", "15.03.2024"},
          {"DateTimePicker2", "16.03.2024"}},
         true},
        {"eticket_rouble_fare_two_taxes.txt",
         // The RU tax line, then the other tax under its own code.
         {{"validator", "421288010"}, {"selldate", "05JUL24"}, {"notes", "ПРИМЕЧАНИЕ: ГРУППАСТУДЕНТ/"},
          {"electron", "Э"}, {"bron", "2BXK4"}, {"morvel", "МОРВЕЛ АВИА"}, {"passport", "4501123456"},
          {"place", "МОСКВА,ОФИС 3"}, {"pass", "ОРЛОВА/ОЛЬГА"},
          {"ak1", "S7"}, {"flight1", "0101"}, {"depdate1", "08JUL"}, {"time1", "0640"}, {"class1", "YOW"},
          {"ak2", "S7"}, {"flight2", "0102"}, {"depdate2", "20JUL"}, {"time2", "1815"}, {"class2", "YOW"},
          {"valute", "RUB"}, {"tarif", "15300"}, {"city1", "OVB"}, {"city2", "MOW"}, {"city21", "MOW"},
          {"city22", "OVB"}, {"taxru", "300"}, {"cks", "450"}, {"taxcode", "YQ"},
          {"paytype", "НАЛ"}, {"total", "16050"}, {"number", "4212412345679"}},
         {{"DateTimePicker", "05.07.2024"}, {"DateTimePicker1", "08.07.2024"},
          {"DateTimePicker2", "20.07.2024"}}},
        {"eticket_foreign_fare.txt",
         {{"validator", "421288010"}, {"selldate", "02ИЮН24"}, {"notes", "ПРИМЕЧАНИЕ"}, {"electron", "Э"},
          {"bron", "QWE12"}, {"morvel", "МОРВЕЛ"}, {"passport", "1234567890"}, {"place", "МОСКВА,ЦЕНТР"},
          {"pass", "ПЕТРОВА/АННА"},
          {"ak1", "SU"}, {"flight1", "0030"}, {"depdate1", "03ИЮН"}, {"time1", "1500"}, {"class1", "QOW"},
          {"ak2", "SU"}, {"flight2", "1120"}, {"depdate2", "05ИЮН"}, {"time2", "1000"}, {"class2", "QOW"},
          {"ak3", "SU"}, {"flight3", "1121"}, {"depdate3", "12ИЮН"}, {"time3", "1800"}, {"class3", "JOW"},
          {"valute", "USD"}, {"tarifval", "123,45"}, {"city1", "MOW"}, {"city2", "LED"}, {"city21", "LED"},
          {"city22", "KGD"}, {"city31", "KGD"}, {"city32", "MOW"},
          {"taxru", "300"}, {"ags", "900"}, {"paytype", "ПП"}, {"firm", "ООО РОМАШКА"},
          {"tarif", "12300"}, {"total", "12300"}, {"number", "4212412345600"}},
         {{"DateTimePicker", "02.06.2024"}, {"DateTimePicker1", "03.06.2024"},
          {"DateTimePicker2", "05.06.2024"}, {"DateTimePicker3", "12.06.2024"}}},
        {"eticket_payment_lines.txt",
         {{"paytype", "CA"}, {"firm", "ИНВЕСТ"}, {"VPDNumber", "0123456"}},
         {}},
        {"reservation_without_fc.txt",
         // The fare lines run to the end of the text; no payment line is read.
         {{"bso", "421"}, {"number", "2412345622"}, {"bron", "NOFC01"}, {"selldate", "14MAR24"},
          {"validator", "92212345"}, {"pass", "IVANOV/IVAN MR"}, {"ak1", "SU"}, {"flight1", "1234"},
          {"depdate1", "15MAR"}, {"time1", "0930"}, {"class1", "YOW"}, {"city1", "MOW"}, {"city2", "LED"},
          {"valute", "USD"}, {"tarifval", "100.00"}, {"total", "9500"}},
         {{"DateTimePicker", "14.03.2024"}, {"DateTimePicker1", "15.03.2024"}}},
        {"reservation_bad_dates.txt",
         // Day 32 and "3X" are no dates: those pickers stay as they were and
         // the read goes on. 29 February is a date in 2024.
         {{"bso", "421"}, {"number", "2412345633"}, {"bron", "BADDT1"}, {"selldate", "32MAR24"},
          {"validator", "92212345"}, {"pass", "IVANOV/IVAN MR"},
          {"ak1", "SU"}, {"flight1", "1234"}, {"depdate1", "3XAPR"}, {"time1", "0930"}, {"class1", "YOW"},
          {"ak2", "SU"}, {"flight2", "1235"}, {"depdate2", "29FEB"}, {"time2", "1930"}, {"class2", "YOW"},
          {"city1", "MOW"}, {"city21", "LED"}, {"city2", "LED"}, {"city22", "MOW"},
          {"valute", "RUB"}, {"tarifval", "8000"}, {"tarif", "8000"}, {"paytype", "CASH"}},
         {{"DateTimePicker2", "29.02.2024"}}},
    };
    return cases;
}

std::string withLineBreaks(const std::string& text, const std::string& lineBreak) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += lineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

class TicketFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(TicketFixture, YieldsItsFieldsAndNothingElse) {
    const FixtureCase& c = GetParam();
    const std::string text = fixture(c.file);
    const sale::TicketText ticket = readTicketText(text, kYear);
    EXPECT_EQ(filled(ticket), c.fields);
    EXPECT_EQ(dates(ticket), c.dates);
    EXPECT_EQ(ticket.cbSto1, c.stopover);
    EXPECT_FALSE(ticket.cbSto2 || ticket.cbSto3);
    EXPECT_EQ(ticket.enablesEnter(), c.fields.count("number") == 1);

    // Windows and old Mac line breaks make the same lines.
    for (const char* lineBreak : {"\r\n", "\r"}) {
        const sale::TicketText other = readTicketText(withLineBreaks(text, lineBreak), kYear);
        EXPECT_EQ(filled(other), c.fields) << "line break " << testing::PrintToString(lineBreak);
        EXPECT_EQ(dates(other), c.dates);
    }
    // What the fuzzer checks holds here too.
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TicketFixture, testing::ValuesIn(fixtureCases()),
                         [](const testing::TestParamInfo<FixtureCase>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

TEST(TicketText, BadDatesAreSkippedInAnyYear) {
    const sale::TicketText ticket = readTicketText(fixture("reservation_bad_dates.txt"), 2023);
    EXPECT_EQ(dates(ticket), Fields{});
    EXPECT_EQ(ticket[TicketField::paytype], "CASH");  // read past every bad date
}

TEST(TicketText, ReadDayMonth) {
    const std::map<std::string, std::string> cases = {
        {"05MAR", "05.03"}, {"05ОКТ", "05.10"}, {"05Mar", ""}, {"05мар", ""}, {"14MAR24", "14.03"},
        {"01JAN", "01.01"}, {"02FEB", "02.02"}, {"04APR", "04.04"}, {"05MAY", "05.05"}, {"06JUN", "06.06"},
        {"07JUL", "07.07"}, {"08AUG", "08.08"}, {"09SEP", "09.09"}, {"11NOV", "11.11"}, {"12DEC", "12.12"},
        {"01ЯНВ", "01.01"}, {"02ФЕВ", "02.02"}, {"03МАР", "03.03"}, {"04АПР", "04.04"}, {"05МАЙ", "05.05"},
        {"06ИЮН", "06.06"}, {"07ИЮЛ", "07.07"}, {"08АВГ", "08.08"}, {"09СЕН", "09.09"}, {"11НОЯ", "11.11"},
        {"12ДЕК", "12.12"}, {"3XAPR", "3X.04"}, {"5MAR", ""}, {"05MA", ""}, {"", ""}, {"05 MAR", ""},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(sale::readDayMonth(input), expected) << input;
}

// Columns count characters: a Cyrillic letter is one column, and so is each
// byte that is not UTF-8.
TEST(TicketText, ColumnsCountCharacters) {
    EXPECT_EQ(readTicketText("ЖЖЖ TKT 4212412345678", kYear)[TicketField::number], "2412345678");
    const sale::TicketText junk = readTicketText("TKT \xFF\xFE" "4212345678", kYear);
    EXPECT_EQ(junk[TicketField::bso], "\uFFFD\uFFFD4");
    EXPECT_EQ(junk[TicketField::number], "212345678");
}

TEST(TicketText, ElectronicDisplayOnlyOnTheFirstThreeLinesAndWithoutBlank) {
    const std::string display = "4212880114MAR24\nREMARK\n";
    EXPECT_TRUE(readTicketText(display, kYear).has(TicketField::validator));
    EXPECT_TRUE(readTicketText("a\nb\n" + display, kYear).has(TicketField::validator));
    EXPECT_FALSE(readTicketText("a\nb\nc\n" + display, kYear).has(TicketField::validator));
    // "421 " does not start the display; the single lines are still read.
    const sale::TicketText spaced = readTicketText("421 2880114MAR24\nYR  450\nCASH", kYear);
    EXPECT_FALSE(spaced.has(TicketField::validator));
    EXPECT_EQ(spaced[TicketField::ags], "450");
    EXPECT_EQ(spaced[TicketField::paytype], "НАЛ");
}

// The electronic display with its route cut short, and with four segments.
TEST(TicketText, ElectronicRouteEdges) {
    const std::string segment = "ОТ МОСКВЫ           SU 0030   03ИЮН 1500    QOW";
    const std::string head = "4212880102ИЮН24\n\n\n\nПЕТРОВА/АННА\n\n";
    const std::string filler = "БАГАЖ ПО ПРАВИЛАМ      ПЕРЕВОЗЧИКА";

    // Three segments but no city after the second: city22 and city32 stay
    // unfilled, and so does city31, the copy of city22.
    const sale::TicketText shortRoute = readTicketText(
        head + segment + "\n" + segment + "\n" + segment + "\n" + filler + "\n\nRUB  X 5000 02JUN24MOW SU LED",
        kYear);
    EXPECT_EQ(shortRoute[TicketField::city1], "MOW");
    EXPECT_EQ(shortRoute[TicketField::city2], "LED");
    EXPECT_FALSE(shortRoute.has(TicketField::city22));
    EXPECT_FALSE(shortRoute.has(TicketField::city31));
    EXPECT_FALSE(shortRoute.has(TicketField::city32));

    // Four segments; where the last segment's carrier stands in place of the
    // last city, the city is the code after the carrier.
    const sale::TicketText four = readTicketText(
        head + segment + "\n" + segment + "\n" + segment + "\n" + segment +
            "\n\nRUB  X 5000 02JUN24MOW SU LEDSU KGDSU AERSU SU MOW",
        kYear);
    EXPECT_EQ(four[TicketField::city22], "KGD");
    EXPECT_EQ(four[TicketField::city32], "AER");
    EXPECT_EQ(four[TicketField::city41], "AER");
    EXPECT_EQ(four[TicketField::city42], "MOW");
}

// A segment line too short to reach column 21 is still a segment, with empty
// fields: its departure date is filled (empty), so the sale makes its coupon.
TEST(TicketText, ShortElectronicSegmentLineIsAnEmptySegment) {
    const sale::TicketText ticket = readTicketText("4212880114MAR24\n\n\n\nIVANOV\n\n\n", kYear);
    for (int segment = 1; segment <= 4; ++segment) {
        EXPECT_EQ(ticket[sale::segmentField(TicketField::depdate1, segment)], "") << segment;
        EXPECT_FALSE(ticket.departurePicker(segment).has_value());
    }
}

TEST(TicketText, SingleLineEdges) {
    // CASH and PP on one line: the payment order wins.
    EXPECT_EQ(readTicketText("CASH PP/FIRM", kYear)[TicketField::paytype], "ПП");
    // A receipt's city line on the very first line: the passenger line before it is empty.
    const sale::TicketText first = readTicketText("ZORIDAV AZ\n922123456: MOWLED", kYear);
    EXPECT_EQ(first[TicketField::pass], "");
    EXPECT_EQ(first[TicketField::city2], "LED");
    // One line with the long ticket-number label and the short booking label.
    const sale::TicketText both = readTicketText(
        "НОМЕР БИЛЕТА/TICKET NUMBER  : 421 2412345678 ДАННЫЕ БРОН:2BXK4F", kYear);
    EXPECT_EQ(both[TicketField::number], "2412345678");
    EXPECT_EQ(both[TicketField::bron], "2BXK4F");
    // "RU " as the last line: the empty line after it holds the other taxes.
    const sale::TicketText lastRu = readTicketText("RU  300", kYear);
    EXPECT_EQ(lastRu[TicketField::taxru], "300");
    EXPECT_EQ(lastRu[TicketField::cks], "");
    EXPECT_EQ(lastRu[TicketField::taxcode], "");
}

// The walk goes on from the line after a display's last payment line with the
// tests that follow the display's own, so a second display starts on a later
// line: here after an empty one, as on the screen.
TEST(TicketText, TwoDisplaysTheSecondWins) {
    const sale::TicketText ticket = readTicketText(
        fixture("reservation_one_segment.txt") + "\n" + fixture("reservation_two_segments.txt"), kYear);
    EXPECT_EQ(ticket[TicketField::number], "2412345679");
    EXPECT_EQ(ticket[TicketField::paytype], "INVOICE");
    EXPECT_EQ(ticket[TicketField::fuel], "450");  // only the first display has YQ
    EXPECT_EQ(ticket[TicketField::passport], "4501123456");
    EXPECT_EQ(ticket.DateTimePicker->dateText(), "02.04.2024");
}

// Texts the reader does not expect: it returns, reads nothing outside them
// and hands back well-formed fields.
TEST(TicketText, UnexpectedTexts) {
    const sale::TicketText empty = readTicketText("", kYear);
    EXPECT_EQ(filled(empty), Fields{});
    EXPECT_EQ(dates(empty), Fields{});
    EXPECT_FALSE(empty.enablesEnter());

    // Every marker on a line too short for its columns.
    const std::vector<std::string> shortTexts = {
        "TKT",  "TKT\nDOI\n1.\n 1\n 2\n 3\n 4\nFC",        "ВЫПИСАН",       "ВЫПИСАН\n\n\n\n\n== \n 1",
        "ZORIDAV AZ", "421",  "421\n\n\n\n\n\n\n\n\n\n\nX", "RU ",  "RUB",   "RUB ",
        "FORM//",     "VPD/", "PP/",                         "20K",  "YR",    "\n\n\nRU \nRU \nYR",
    };
    for (const std::string& text : shortTexts) {
        const sale::TicketText ticket = readTicketText(text, kYear);
        for (const auto& [name, value] : filled(ticket))
            EXPECT_TRUE(text::isValidUtf8(value)) << testing::PrintToString(text) << " " << name;
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0);
    }
    const sale::TicketText tkt = readTicketText("TKT", kYear);
    EXPECT_EQ(tkt[TicketField::number], "");  // read, though empty
    EXPECT_TRUE(tkt.enablesEnter());

    // Binary junk: every byte value, NULs and broken sequences included.
    std::string junk;
    for (int round = 0; round < 3; ++round)
        for (int byte = 0; byte < 256; ++byte) junk.push_back(static_cast<char>((byte * 37 + round) % 256));
    junk = "TKT " + junk + "\n421" + junk + "\nRUB " + junk;
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()), 0);
}

TEST(TicketText, FieldNamesAndSegments) {
    EXPECT_EQ(sale::ticketFieldName(TicketField::VPDNumber), "VPDNumber");
    EXPECT_EQ(sale::ticketFieldName(sale::segmentField(TicketField::class1, 3)), "class3");
    EXPECT_EQ(sale::ticketFieldName(sale::segmentField(TicketField::depdate1, 4)), "depdate4");
    EXPECT_THROW(sale::segmentField(TicketField::ak1, 5), std::out_of_range);
    EXPECT_THROW(sale::segmentField(TicketField::city1, 1), std::out_of_range);
}

}  // namespace
