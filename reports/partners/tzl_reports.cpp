/*
 * Describes the ТЗЛ coupon registers, cash report and takings statement as layouts: a template,
 * header cells, the lines of a statement and the rules that turn result fields into columns.
 * Nothing is queried here; a layout carries parameter names and conditions for a later run to fill
 * in. tzlRegister picks a builder, which gets its statement from registerLines or faresLines and
 * its columns from the small helpers. The two day reports state their columns as field lists with
 * row conditions instead. In the registers, kBlankChosen switches statement lines, header cells
 * and columns, so these must be changed together.
 */
#include "reports/partners/tzl_reports.h"

#include <stdexcept>
#include <string>

namespace partners {

using namespace reports;

namespace {

const std::vector<std::string> kFees{"FUEL", "CKS", "CKSP", "AGS", "AGSP", "IVU"};
const std::vector<std::string> kTaxes{"TAXRU", "TAXRUP"};
const std::vector<std::string> kFare{"PRICE", "PRICEP"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    // Works on its own copy of `a`, so the shared lists stay as they are: kFees + kTaxes gives
    // eight names, the six fees first.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Registers ------------------------------------------------------------

const char* const kSales = "and ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 5) or (IDOPERATIONTYPE = 7))";
const char* const kBlankOrder = "Order by BSONAME, SERIA, NUMBER";
const PeriodTextPart kPeriod{"За период ", " - "};

// The chosen blank type's line, or the register's default without a choice.
std::vector<SqlLine> blankLines(const char* fallback) {
    // The two lines carry opposite conditions, so at most one reaches the statement. With the
    // fallback "and IDBSO = 5" and type 9 chosen, the run reads IDBSO 9; without a choice it reads
    // 5. A null fallback adds no second line, so without a choice the blank type is not limited.
    std::vector<SqlLine> lines{
        SqlLine("and  IDBSO = ", bound(param::kBlank)).onlyIf(ifSet(param::kBlankChosen))};
    if (fallback) lines.push_back(SqlLine(fallback).onlyIf(unlessSet(param::kBlankChosen)));
    return lines;
}

// The coupons of the period with the columns a register reads, named: the
// lazy view looks up only the directories the register shows.
std::vector<SqlLine> registerLines(const char* columns, std::vector<SqlLine> own, const char* order) {
    // `own` lands after the Where line, so its lines must start with "and". The upper bound is
    // exclusive and names the day after the period, so a sale with a time of day on the last day
    // still counts. `columns` must name the fields that the register's columns and lookups read.
    std::vector<SqlLine> lines{std::string("Select ") + columns, "From VCUPONS_LAZY",
                               SqlLine("Where SellDate >= ", bound(param::kPeriodBegin), " and SellDate < ",
                                       bound(param::kPeriodDayAfter))};
    for (SqlLine& line : own) lines.push_back(std::move(line));
    lines.push_back(order);
    return lines;
}

std::vector<SqlLine> operator+(std::vector<SqlLine> a, std::vector<SqlLine> b) {
    for (SqlLine& line : b) a.push_back(std::move(line));
    return a;
}

RegisterColumn text(int at, const char* field) { return RegisterColumn{at, RowRule::Text, {field}}; }
RegisterColumn amount(int at, std::vector<std::string> fields) {
    return RegisterColumn{at, RowRule::Sum, std::move(fields), Kind::Double};
}
RegisterColumn whole(int at, std::vector<std::string> fields) {
    return RegisterColumn{at, RowRule::WholeAmount, std::move(fields)};
}
RegisterColumn labelled(int at, const LabelTable& table) {
    RegisterColumn c{at, RowRule::Label, {}, Kind::Text};
    // Keeps a pointer, not a copy: the table must outlive the layout, so pass one of static
    // lifetime and never a temporary.
    c.labels = &table;
    return c;
}
// The coupon's origin or destination: the 3 letters of its city in the route.
RegisterColumn segment(int at, int offset) {
    RegisterColumn c{at, RowRule::LookupSlice, {"Route", "CUPONNUMBER"}};
    // The route holds three-letter cities with one separator, so a city takes 4 characters. The
    // slice starts at 4 times the coupon number plus the offset, counted from 1: for coupon 2,
    // offset -3 gives 5, the second city, and offset 1 gives 9, the third.
    c.slice = TextSlice{4, offset, 3};
    return c;
}
RegisterColumn fixed(int at, std::string value, Condition when) {
    RegisterColumn c{at, RowRule::Custom};
    c.custom = [value = std::move(value)](const ResultRow&) { return workbook::CellValue(value); };
    c.when = std::move(when);
    return c;
}
RegisterColumn chosenBlankName(int at) {
    RegisterColumn c{at, RowRule::Param, {param::kBlankName}};
    c.when = ifSet(param::kBlankChosen);
    return c;
}
RegisterColumn custom(int at, std::function<workbook::CellValue(const ResultRow&)> value) {
    RegisterColumn c{at, RowRule::Custom};
    c.custom = std::move(value);
    return c;
}

HeaderCell director(int row, int column) { return {row, column, {bound(param::kDirector)}}; }
HeaderCell office(int row, int column) { return {row, column, {bound(param::kShortName)}}; }
HeaderCell blankName(int row, int column) {
    return {row, column, {bound(param::kBlankName)}, ifSet(param::kBlankChosen)};
}

// The names of the blank types and the codes of the airlines, each small
// directory read once: a sub-select per coupon cost the statement about a
// quarter of its time. A name the directory lacks reads as "".
const RowLookup kBlankName{"BlankName", "IDBSO", {"Select IDBSO, coalesce(BSONAME, '') as BSONAME From BSO"},
                           "IDBSO", "BSONAME", "", true};
const RowLookup kAirlineCode{"AirlineCode", "AIRID",
                             {"Select IDAIRCOMPANY, coalesce(AIRCOMPANYCODE, '') as AIRCOMPANYCODE From AIRCOMPANY"},
                             "IDAIRCOMPANY", "AIRCOMPANYCODE", "", true};

// The register's sales among those of the period, on the sale as "s".
const char* const kFareSales = "and ((s.IDOPERATIONTYPE = 1) or (s.IDOPERATIONTYPE = 5) or (s.IDOPERATIONTYPE = 7))";
// Written for the alias s and used twice, in the statement and in the route lookup, so that both
// cover the same sales. There is no default type: without a choice the line drops out.
const SqlLine kFareBlank = SqlLine("and s.IDBSO = ", bound(param::kBlank)).onlyIf(ifSet(param::kBlankChosen));

// The sales of the period with their coupons, ordered by the blank type's
// name, series and number; the rows of one number stay in the order they
// are read. The rows of one blank type all share its name, so a choice of
// one leaves the name out of the order and the server looks none up.
std::vector<SqlLine> faresLines() {
    // The join gives a row per coupon, so the sale's own fields repeat on its coupons. BSONUMBER
    // is renamed NUMBER for the column that reads it. One of the two Order by lines is kept, and
    // the last line completes either; the first therefore ends in a comma.
    return {"Select s.IDSELL, s.IDBSO, s.BSONUMBER as NUMBER, c.CUPONNUMBER, c.AIRID, c.FLIGHT, s.SELLDATE,",
            "  s.DEPARTUREDATE, s.IDOPERATIONTYPE, s.IDPAYTYPE, s.BRONCLASS, c.TARIF_CODE, c.PRICE, c.PRICEP, s.NOTES,",
            "  (select ps.PASSENGERNAME from PASSENGER ps where ps.IDPASSENGER = s.PASSENGER) as PASSENGERNAME",
            "From SELL s join CUPON c on c.SELLID = s.IDSELL",
            SqlLine("Where s.SellDate >= ", bound(param::kPeriodBegin), " and s.SellDate < ",
                    bound(param::kPeriodDayAfter)),
            kFareSales, kFareBlank,
            SqlLine("Order by (select b.BSONAME from BSO b where b.IDBSO = s.IDBSO),")
                .onlyIf(unlessSet(param::kBlankChosen)),
            SqlLine("Order by").onlyIf(ifSet(param::kBlankChosen)),
            "  s.BSOSERIA, s.BSONUMBER"};
}

// Alone among the six in reading SELL and CUPON directly instead of through registerLines. Blank
// names and airline codes come from lookups, which is why the statement selects their keys, IDBSO
// and AIRID.
RegisterLayout faresByPayOrder() {
    RegisterLayout layout{
        "Реестр ПП ТЗЛ.xlt",
        14,
        {{8, 1, {kPeriod}}, director(20, 11), office(11, 3)},
        {},
        {{faresLines()}},
        {RegisterColumn{1, RowRule::Lookup, {kBlankName.name}}, text(2, "NUMBER"), text(3, "PASSENGERNAME"),
         RegisterColumn{5, RowRule::Lookup, {kAirlineCode.name}}, text(6, "FLIGHT"), text(7, "SELLDATE"),
         segment(8, -3), segment(9, 1), text(10, "DEPARTUREDATE"), labelled(11, labels::kTzlShortOperation),
         labelled(12, labels::kPayKind), text(13, "BRONCLASS"), text(14, "TARIF_CODE"),
         amount(16, {"PRICE", "PRICEP"}), text(17, "NOTES")},
        {lookup::routeOf({kFareSales, kFareBlank}), kBlankName, kAirlineCode}};
    layout.numbered = false;  // column 1 holds the blank type's name
    return layout;
}

// Lists a row per coupon with its own origin and destination; CUPONNUMBER is selected for segment
// alone. Without a choice the blank type falls back to 5.
RegisterLayout siberiaSales() {
    return RegisterLayout{
        "Реестр продаж S7 (ТЗЛ).xlt",
        14,
        {{6, 1, {kPeriod}}, director(19, 9), office(9, 3)},
        {},
        {{registerLines("IDSELL, NUMBER, CUPONNUMBER, AIRCOMPANYCODE, FLIGHT, BRONCLASS, SELLDATE, DEPARTUREDATE,"
                        " PRICE, PRICEP, AGS, TAXRU, FINE, FUEL, ITOGO, PERSENT, COMMISION",
                        std::vector<SqlLine>{kSales} + blankLines("and IDBSO = 5"), kBlankOrder)}},
        {text(2, "NUMBER"), text(3, "FLIGHT"), segment(4, -3), segment(5, 1), text(6, "AIRCOMPANYCODE"),
         text(8, "BRONCLASS"), text(9, "SELLDATE"), text(10, "DEPARTUREDATE"), amount(11, {"PRICE", "PRICEP"}),
         amount(12, {"AGS"}), amount(13, {"TAXRU"}), amount(14, {"FINE"}), amount(15, {"FUEL"}),
         amount(17, {"ITOGO"}), amount(18, {"PERSENT"}), amount(19, {"COMMISION"})},
        {lookup::kRoute}};
}

// Column 4 shows the whole route, so CUPONNUMBER is not needed here. FINE and PERSENT go through
// amount, the other sums through whole.
RegisterLayout siberiaRefunds() {
    return RegisterLayout{
        "Реестр возврата S7 (ТЗЛ).xlt",
        14,
        {{6, 1, {kPeriod}}, director(18, 8), office(9, 3)},
        {},
        {{registerLines("IDSELL, NUMBER, AIRCOMPANYCODE, FLIGHT, BRONCLASS, SELLDATE, DEPARTUREDATE, IDOPERATIONTYPE,"
                        " IDPAYTYPE, PRICE, PRICEP, AGS, TAXRU, FINE, FUEL, ITOGO, PERSENT, COMMISION",
                        std::vector<SqlLine>{"and IDOPERATIONTYPE = 2"} + blankLines("and IDBSO = 5"), kBlankOrder)}},
        {text(2, "NUMBER"), text(3, "FLIGHT"), RegisterColumn{4, RowRule::Lookup, {"Route"}},
         text(5, "AIRCOMPANYCODE"), text(7, "BRONCLASS"), text(8, "SELLDATE"), text(9, "DEPARTUREDATE"),
         labelled(10, labels::kPayKind), whole(11, {"PRICE", "PRICEP"}), whole(12, {"AGS"}), whole(13, {"TAXRU"}),
         amount(14, {"FINE"}), whole(15, {"FUEL"}), whole(17, {"ITOGO"}), amount(18, {"PERSENT"}),
         whole(19, {"COMMISION"})},
        {lookup::kRoute}};
}

// Coupon 1 stands for the whole blank, so a ticket of several coupons gives one row and its fees
// are shown once. Column 3 has two writers with opposite conditions: "K-95" without a choice of
// type, the chosen type's name with one. Keep the conditions opposite, or both would write the
// cell.
RegisterLayout k95Use() {
    return RegisterLayout{
        "Реестр К-95(ТЗЛ).xlt",
        7,
        {{2, 4, {kPeriod}}},
        {},
        {{registerLines("PASSENGERNAME, K95NUMBER, BSONAME, NUMBER, SELLDATE, IVU, BRON, SBORVPD, BACKPAY, NOTES",
                        blankLines(nullptr) + std::vector<SqlLine>{"and CuponNumber = 1", "and k95number is not null"},
                        "Order by K95NUMBER")}},
        {text(2, "PASSENGERNAME"), fixed(3, "K-95", unlessSet(param::kBlankChosen)), chosenBlankName(3),
         text(4, "K95NUMBER"),
         custom(5, [](const ResultRow& row) { return workbook::CellValue(row.text("BSONAME") + " " + row.text("NUMBER")); }),
         text(6, "SELLDATE"), RegisterColumn{7, RowRule::Sum, {"IVU", "BRON", "SBORVPD", "BACKPAY"}, Kind::Kopecks},
         text(17, "NOTES")}};
}

// Column 2 is paired the same way, with "421М" standing for the default type 15. Column 6 marks a
// row whose IDNUMBER is empty with "ЭБ" and otherwise gets an empty string.
RegisterLayout siberiaMco() {
    return RegisterLayout{
        "Реестр МСО(ТЗЛ).xlt",
        13,
        {{3, 1, {kPeriod}}, director(20, 7), office(7, 3), blankName(5, 2)},
        {},
        {{registerLines("NUMBER, IDOPERATIONTYPE, IDPAYTYPE, VSEGOSPASS, IDNUMBER, IDBSOFINE",
                        blankLines("and IDBSO = 15") + std::vector<SqlLine>{"and CuponNumber = 1"}, "Order by NUMBER")}},
        {fixed(2, "421М", unlessSet(param::kBlankChosen)), chosenBlankName(2), text(3, "NUMBER"),
         labelled(4, labels::kTzlLongOperation), amount(5, {"VSEGOSPASS"}),
         custom(6, [](const ResultRow& row) { return workbook::CellValue(row.text("IDNUMBER").empty() ? "ЭБ" : ""); }),
         text(7, "IDBSOFINE")}};
}

// Takes operation type 3 at coupon 1, so a voided blank is listed once however many coupons it
// has. Column 2 and the header's type name stay unwritten unless a type is chosen.
RegisterLayout voided() {
    return RegisterLayout{
        "Реестр аннулированных(ТЗЛ).xlt",
        17,
        {{5, 1, {kPeriod}}, director(23, 4), office(9, 3), blankName(7, 2)},
        {},
        {{registerLines("NUMBER, PLACENAME",
                        blankLines(nullptr) + std::vector<SqlLine>{"and IDOperationType = 3", "and CuponNumber = 1"},
                        "Order by NUMBER")}},
        {chosenBlankName(2), text(3, "NUMBER"), text(4, "PLACENAME")}};
}

}  // namespace

RegisterLayout tzlRegister(int item) {
    switch (item) {
    case 0: return faresByPayOrder();
    case 1: return siberiaSales();
    case 2: return siberiaRefunds();
    case 3: return k95Use();
    case 4: return siberiaMco();
    case 5: return voided();
    default: throw std::out_of_range("Нет реестра " + std::to_string(item));
    }
}

DayRowsLayout tzlCashReport() {
    const FieldTest notRefund = fieldIsNot("IDOPERATIONTYPE", 2);
    const FieldTest refund = fieldIs("IDOPERATIONTYPE", 2);
    const FieldTest clearing = fieldIs("IDBSO", 2);
    // The tests of one RowCondition must all hold: paidBy(6) takes records that are not refunds
    // and have pay kind 6. It captures by reference, so it must not outlive this call.
    auto paidBy = [&](int payKind) { return RowCondition{{notRefund, fieldIs("IDPAYTYPE", payKind)}}; };
    // Cash: every pay kind that has a column of its own left out, and the
    // penalties, which have theirs whatever they were paid by.
    const RowCondition cash{{notRefund, fieldIsNot("IDOPERATIONTYPE", 4), fieldIsNot("IDPAYTYPE", 2),
                             fieldIsNot("IDPAYTYPE", 3), fieldIsNot("IDPAYTYPE", 6), fieldIsNot("IDPAYTYPE", 7)}};
    // A record feeds every column whose condition it meets. A sale of IDOPERATIONTYPE 1 with
    // IDPAYTYPE 6 and IDBSO 2 goes to columns 4, 7, 10 and 11; with IDPAYTYPE 1 it goes to 5 in
    // place of 7. Column 4 has no condition, so refunds enter it too. Column 6 has two entries,
    // PRICE for pay kind 2 and PRICEP for 7, and a record can match just one of them.
    return DayRowsLayout{
        kTzlCashTemplate,
        {{1, 1,
          {std::string("Кассовый отчет по продаже за "), bound(param::kMonthName), std::string(" "),
           bound(param::kYear)}},
         {1, 19, {bound(std::string(kPlace) + "Name")}},
         {3, 5, {bound(param::kCode)}},
         {3, 8, {bound(std::string(kPerson) + "Name")}}},
        {"Select *  ", " From VCupons",
         SqlLine("Where SellDate >= ", bound(param::kPeriodBegin), " and SellDate < ", bound(param::kPeriodDayAfter)),
         SqlLine("and PlaceName = ", bound(std::string(kPlace) + "Name")),
         SqlLine("and PERSONNAME = ", bound(std::string(kPerson) + "Name")), "Order by SellDate"},
        8,
        2,
        {{4, {"VSEGOSPASS"}},
         {5, kFare, cash},
         {6, {"PRICE"}, paidBy(2)},
         {6, {"PRICEP"}, paidBy(7)},
         {7, kFare, paidBy(6)},
         {8, kFare, paidBy(3)},
         {9, {"PRICE"}, {{fieldIs("IDOPERATIONTYPE", 4)}}},
         {10, kFees + kTaxes, {{notRefund}}},
         {11, kFare, {{clearing}}},
         {12, {"VSEGOSPASS"}, {{refund}}},
         {13, kTaxes, {{refund}}},
         {14, kFees, {{refund}}},
         {15, {"VSEGOSPASS"}, {{refund, clearing}}}}};
}

DayRowsLayout tzlTakingsStatement() {
    const FieldTest notRefund = fieldIsNot("IDOPERATIONTYPE", 2);
    const FieldTest penalty = fieldIs("IDOPERATIONTYPE", 4);
    const std::string place = std::string(kPlace) + "Name";
    const std::vector<TextPart> month{bound(param::kMonthName), std::string(" "), bound(param::kYear)};
    auto joined = [](std::string head, const std::vector<TextPart>& tail) {
        std::vector<TextPart> parts{std::move(head)};
        parts.insert(parts.end(), tail.begin(), tail.end());
        return parts;
    };
    // An entry with an empty field list adds nothing but still feeds its column. On a day with one
    // penalty whose PRICE is 500, column 5 shows 500 and column 3 shows 0, because its first entry
    // skips penalties; without the second entry column 3 would stay blank.
    DayRowsLayout layout{
        kTzlTakingsTemplate,
        {{2, 1, joined("о распределении выручки в кассе при продаже авиабилетов за период ", month)},
         {3, 1, {std::string("в кассе ООО ТЗЛ, расположенной "), bound(place)}},
         {10, 1, joined("ИТОГО за ", month)}},
        // The sales themselves, not VSTATPLACE_OPER's sums by day: the view's
        // day is computed, so a period on it finds no index.
        {"Select s.SELLDATE, s.IDOPERATIONTYPE, s.VSEGOSPASS, s.PRICE, s.PRICEP, s.FUEL, s.CKS, s.CKSP,",
         "  s.AGS, s.AGSP, s.IVU, s.TAXRU, s.TAXRUP",
         " From SELL s join PLACE pl on pl.PLACE_ID = s.IDPLACE",
         SqlLine("Where s.SellDate >= ", bound(param::kPeriodBegin), " and s.SellDate < ",
                 bound(param::kPeriodDayAfter)),
         SqlLine("and pl.PLACE_NAME = ", bound(place)), "Order by s.SellDate"},
        9,
        1,
        {{2, {"VSEGOSPASS"}, {{notRefund}}},
         {3, kFare, {{notRefund, fieldIsNot("IDOPERATIONTYPE", 4)}}},
         {3, {}, {{notRefund}}},  // 0 on a day of penalties only
         {4, kFees, {{notRefund}}},
         {5, {"PRICE"}, {{penalty}}},
         {5, {}, {{notRefund}}},  // 0 on a day without penalties
         {6, kTaxes, {{notRefund}}},
         {7, {"VSEGOSPASS"}, {{fieldIs("IDOPERATIONTYPE", 2)}}}}};
    layout.columnKinds = {{7, Kind::Currency}};
    // A column that no record fed stays empty instead of showing 0: a day of refunds alone fills
    // column 7 and leaves 2 to 6 blank.
    layout.emptyUnfed = true;
    return layout;
}

}  // namespace partners
