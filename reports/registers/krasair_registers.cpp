// The registers of КрасЭйр's blanks (type 11).
#include "reports/registers/numbered_parts.h"

namespace registers {

using namespace reports;
using namespace parts;

namespace {

// The type is written into the SQL itself, so TfrmReport499 sets no blank parameter, unlike the
// windows that fill param::kBlank. It starts with "and" and has to come after a Where line.
const char* const kBlankEleven = "and IDBSO = 11";
// The hidden carriage group always reads "ВВЛ"; its line counts only
// while ReportCarryType is on.
const SqlLine kCarriageWhenSet = SqlLine("and IDCarryType = 2").onlyIf(ifSet(param::kCarryTypeOff));

// Goes with the ifFuel column of the same layout, and the column numbers must agree: 14 for the
// sale and Report499-3, 10 for the exchange and the ВПД register.
HeaderCell fuelCaption(int row, int column) {
    return {row, column, {std::string("Топливный сбор")}, ifSet(param::kFuel)};
}

RegisterColumn text(int column, const char* field) { return {column, RowRule::Text, {field}}; }
RegisterColumn sum(int column, std::vector<std::string> fields) {
    return {column, RowRule::Sum, std::move(fields), Kind::Double};
}

// A refund's amounts, stored negative, shown positive.
double price(const ResultRow& row) { return -row.number("PRICE"); }
double tax(const ResultRow& row) { return -row.number("TAXRU"); }
double fee(const ResultRow& row) { return -row.number("AGS"); }
// The sign is not turned here, unlike in the three amounts above: FINE1 300 and BACKPAY 100 give a
// penalty of 200.
double penalty(const ResultRow& row) { return money::toMillionths(row.number("FINE1") - row.number("BACKPAY")); }

// Takes a plain function and captures the pointer by value, so the column stays usable after the
// builder that made it has returned.
RegisterColumn kopecks(int column, double (*value)(const ResultRow&)) {
    return custom(column, [value](const ResultRow& row) { return numberCell(value(row), Kind::Kopecks); });
}

// The sale's own amounts (the whole ticket's) on its first coupon's row
// alone, so the totals row counts a ticket of several coupons once.
RegisterColumn onFirstCoupon(RegisterColumn column) {
    // The query must supply FIRSTCOUPON. A ticket of three coupons with TAXRU 300 repeats the 300
    // on three result rows; with this condition the column totals 300, not 900. The assignment
    // replaces whatever onlyIf held before.
    column.onlyIf = {{fieldIs("FIRSTCOUPON", 1)}};
    return column;
}

// What goes back to the passenger's side of the refund: the three amounts with their sign turned,
// less the penalty. PRICE -1000, TAXRU -200, AGS -50, FINE1 300 and BACKPAY 100 give 1000 + 200 +
// 50 - 200 = 1050. Fuel and commission are not part of it.
RegisterColumn refundTotal(int column) {
    return custom(column, [](const ResultRow& row) {
        return numberCell(price(row) + tax(row) + fee(row) - penalty(row), Kind::Kopecks);
    });
}

}  // namespace

RegisterLayout krasairSaleRegister() {
    // each coupon with its own amounts, read from the coupon
    auto section = [](const char* carriageLine, std::int32_t dataRow) {
        // Both sections run this same query and differ in the carriage line and the data row. The
        // operation types 1, 3 and 5 and the blank type are repeated in the route lookup at the
        // end of the layout; change them in both places, or the rows and the routes are chosen by
        // different conditions.
        RegisterSection s{{"Select s.IDSELL, s.BSONUMBER, s.SELLDATE, s.DEPARTUREDATE, c.PERSENT, c.FLIGHT,"
                           " c.TARIF_CODE, c.PRICE, c.PRICEP, c.TAXRU, c.TAXRUP, c.AGS, c.AGSP, c.CKS, c.CKSP,"
                           " c.FUEL, c.COMMISION From Sell s",
                           "inner JOIN Cupon c on c.SellID = s.idsell",
                           "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))",
                           kBlankEleven, SqlLine::period("s."), carriageLine, "Order by  BSONUMBER, CUPONNUMBER"}};
        // The two sections start at different rows of one template, so each carries its own row
        // besides the one given for the layout.
        s.dataRow = dataRow;
        return s;
    };
    // A sale with no carriage type is listed with type 2, in the section at row 10; type 1 goes to
    // the section at row 7. Any other type matches neither condition.
    RegisterLayout layout{
        "Report499-0.xls",
        10,
        {{4, 1, {PeriodTextPart{"За период с "}}},
         {21, 10, {bound(param::kDirector)}},
         {25, 10, {bound(param::kBuhgalter)}},
         fuelCaption(5, 14),
         {5, 15, {std::string("Коммиссия")}, ifSet(param::kFuel)}},
        {},
        {section("and ((IDCarryType = 2)or(IDCarryType is null))", 10), section("and IDCarryType = 1", 7)},
        {sum(3, {"PERSENT"}),
         {4, RowRule::AsRead, {"BSONUMBER"}},
         notNull(5, "SELLDATE"),
         text(6, "FLIGHT"),
         routeColumn(7),
         notNull(8, "DEPARTUREDATE"),
         text(9, "TARIF_CODE"),
         sum(10, {"PRICE", "PRICEP"}),
         sum(11, {"TAXRU", "TAXRUP"}),
         sum(12, {"AGS", "AGSP"}),
         // the fuel takes no part
         custom(13,
                [](const ResultRow& row) {
                    // PRICE 1000, TAXRU 200, FUEL 300 and COMMISION 50 give 1200: the commission
                    // is not taken off here, unlike in the general sale register, and has column
                    // 15 to itself.
                    return numberCell(
                        money::toMillionths(row.sum({"PRICE", "AGS", "CKS", "TAXRU", "PRICEP", "AGSP", "CKSP", "TAXRUP"})),
                        Kind::Kopecks);
                }),
         ifFuel(sum(14, {"FUEL"})),
         {15, RowRule::Currency, {"COMMISION"}}},
        {lookup::routeOf({"and s.IDBSO = 11", "and s.IDOPERATIONTYPE in (1, 3, 5)"})}};
    layout.numbered = false;
    return layout;
}

RegisterLayout krasairRefundRegister(bool report499) {
    // One query serves both templates, so they list the same coupons and differ only in cells and
    // columns. It selects every field because the second template also reads SELLDATE, PERSENT and
    // COMMISION.
    std::vector<SqlLine> lines{"Select * From vCupons_lazy c", fineOf("f1", "c.NUMBER"),
                               "Where IDOPERATIONTYPE = 2", kBlankEleven, kCarriageWhenSet, SqlLine::period("c."),
                               "Order by NUMBER, CUPONNUMBER"};
    // In this template the fuel caption and the fuel column depend on the fuel setting; the other
    // one writes its fuel column whatever that setting is.
    if (!report499)
        return RegisterLayout{"Report499-3.xls",
                              10,
                              {{5, 1, {PeriodTextPart{"За период с "}}},
                               {14, 12, {bound(param::kDirector)}},
                               {18, 12, {bound(param::kBuhgalter)}},
                               fuelCaption(7, 14)},
                              {},
                              {{lines}},
                              {{2, RowRule::AsRead, {"NUMBER"}},
                               routeColumn(3),
                               text(4, "AIRCOMPANYCODE"),
                               kopecks(5, price),
                               kopecks(6, tax),
                               kopecks(7, fee),
                               kopecks(12, penalty),
                               refundTotal(13),
                               ifFuel(sum(14, {"FUEL"}))},
                              {lookup::kRoute}};
    // Adds the agent's name, the sale date, the percent and the commission to what the first
    // template shows. The commission has its sign turned like the other refund amounts, so a
    // stored -40 reads 40.
    return RegisterLayout{"Report499-4.xlt",
                          8,
                          {{2, 1, {PeriodTextPart{"За период с "}}},
                           {1, 1, {std::string("Агент "), bound(param::kShortName)}},
                           {12, 5, {bound(param::kDirector)}},
                           {14, 5, {bound(param::kBuhgalter)}}},
                          {},
                          {{lines}},
                          {{2, RowRule::AsRead, {"NUMBER"}},
                           {3, RowRule::AsRead, {"SELLDATE"}},
                           routeColumn(4),
                           text(5, "AIRCOMPANYCODE"),
                           kopecks(6, price),
                           sum(7, {"PERSENT"}),
                           custom(8, [](const ResultRow& row) { return workbook::CellValue(money::currency(-row.number("COMMISION"))); }),
                           kopecks(9, fee),
                           sum(10, {"FUEL"}),
                           kopecks(11, tax),
                           kopecks(12, penalty),
                           refundTotal(13)},
                          {lookup::kRoute}};
}

// The blank's number is the sale's; the fare stands in a column of its own
// beside the coupon's penalty.
RegisterLayout krasairExchangeRegister(bool carryTypeOff) {
    // Both templates take the same cells and columns; the flag picks the file alone, while the
    // carriage condition follows its own parameter. FINE comes from the coupon and stands on each
    // row, but TAXRU, FUEL and PRICE come from the sale and repeat with each joined coupon. Two
    // coupons with FINE 100 each on a sale with PRICE 2000 give fines of 100 and 100 but a single
    // 2000.
    return RegisterLayout{
        carryTypeOff ? "Report499-5.xls" : "Report499-2.xls",
        8,
        {{4, 1, {PeriodTextPart{"За период с "}}},
         {12, 8, {bound(param::kDirector)}},
         {16, 8, {bound(param::kBuhgalter)}},
         fuelCaption(6, 10)},
        {},
        {{{"Select s.IDSELL, s.BSONUMBER, s.IDBSOFINE, s.SELLDATE, s.DEPARTUREDATE, s.TAXRU, s.FUEL, s.PRICE,"
           " c.TARIF_CODE, c.FINE, iif(" + isFirstCoupon("c.CUPONNUMBER", "s.IDSELL") + ", 1, 0) FIRSTCOUPON From Sell s",
           "inner JOIN Cupon c on c.SellID = s.idsell", "Where IDOPERATIONTYPE = 6", kBlankEleven, kCarriageWhenSet,
           SqlLine::period("s."), "Order by  BSONUMBER, CUPONNUMBER"}}},
        {text(2, "BSONUMBER"),
         text(3, "IDBSOFINE"),
         {4, RowRule::AsRead, {"SELLDATE"}},
         routeColumn(5),
         {6, RowRule::AsRead, {"DEPARTUREDATE"}},
         text(7, "TARIF_CODE"),
         sum(8, {"FINE"}),
         onFirstCoupon(sum(9, {"TAXRU"})),
         onFirstCoupon(ifFuel(sum(10, {"FUEL"}))),
         onFirstCoupon(sum(11, {"PRICE"}))},
        {lookup::kRoute}};
}

// One row per coupon: the coupon's flight is the view's own.
RegisterLayout krasairVpdRegister() {
    // Rows are chosen by the pay type and not by the operation, and no carriage condition is
    // applied, so ReportCarryType changes nothing in this query.
    return RegisterLayout{
        "Report499-1.xls",
        8,
        {{4, 7, {PeriodTextPart{""}}},
         {12, 8, {bound(param::kDirector)}},
         {16, 8, {bound(param::kBuhgalter)}},
         fuelCaption(6, 10)},
        {},
        {{{"Select * From vCupons_lazy", "Where IDPayTYPE = 3", kBlankEleven, SqlLine::period(),
           "Order by  NUMBER, CUPONNUMBER"}}},
        {routeColumn(3),
         {4, RowRule::AsRead, {"NUMBER"}},
         {5, RowRule::JoinedText, {"VPDSERIA", "VPDNUMBER"}},
         text(6, "FLIGHT"),
         notNull(7, "DEPARTUREDATE"),
         notNull(8, "PRICE"),
         notNull(9, "COMMISION"),
         ifFuel(sum(10, {"FUEL"}))},
        {lookup::kRoute}};
}

}  // namespace registers
