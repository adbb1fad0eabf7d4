// The registers of Самара's blanks (type 3).
#include "reports/registers/numbered_parts.h"

namespace registers {

using namespace reports;
using namespace parts;

namespace {

// One carriage type per item, the line added whatever ReportCarryType says.
const CarriageRules kCarriage{{"and IDCarryType = 2", "and IDCarryType = 1", "and IDCarryType = 3"}, ""};
// Starts with "and", so it can only follow a Where.
const char* const kBlankThree = "and IDBSO = 3";
const char* const kOrder = "Order by BSONAME, SERIA, NUMBER, CUPONNUMBER";
// This is the item's position in the carriage group, not an IDCarryType value: item 2 selects
// IDCarryType = 3 through kCarriage, just as item 0 selects 2.
const int kInternational = 2;

// `operation` must bring the Where, as the blank, carriage, airline and period conditions follow
// it as additions. `from` is kept as a separate first element so that a join can be put in
// directly after it.
std::vector<SqlLine> lines(const char* from, const char* operation, const std::string& periodQualifier) {
    return {from, operation, kBlankThree, SqlLine::carriage(kCarriage), airlineLine(), SqlLine::period(periodQualifier),
            kOrder};
}

// The signature rows are parameters because the templates place them differently, even within one
// register.
std::vector<HeaderCell> header(int periodRow, const char* periodPrefix, int director, int buhgalter,
                               int signatureColumn, bool fuel) {
    std::vector<HeaderCell> cells{{periodRow, 1, {PeriodTextPart{periodPrefix}}},
                                  {director, signatureColumn, {bound(param::kDirector)}},
                                  {buhgalter, signatureColumn, {bound(param::kBuhgalter)}}};
    // Two switches apply: `fuel` says whether the layout has a fuel column at all, and the
    // parameter says whether it is wanted in this run. The caption's column 12 matches the ifFuel
    // rule of the sale and the refund. The exchange passes false, having no such column.
    if (fuel) cells.push_back({8, 12, {std::string("Топливный сбор")}, ifSet(param::kFuel)});
    return cells;
}

}  // namespace

RegisterLayout samaraSaleRegister(int carriage) {
    // Items 0 and 1 share a template, and only the statement's carriage line tells them apart. The
    // choice also moves the signatures: rows 15 and 18 for item 2, rows 17 and 20 otherwise.
    // Template and rows must change together.
    const bool international = carriage == kInternational;
    return RegisterLayout{
        international ? "Report60.xls" : "Report61.xls",
        10,
        header(5, "За период с ", international ? 15 : 17, international ? 18 : 20, 8, true),
        {},
        {{lines("Select * From vCupons_lazy",
                "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))", "")}},
        {{2, RowRule::AsRead, {"NUMBER"}},
         notNull(4, "SELLDATE"),
         notNull(5, "DEPARTUREDATE"),
         {6, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
         {7, RowRule::Currency, {"COMMISION"}},
         {8, RowRule::Sum, {"CKS", "CKSP"}, Kind::Double},
         {11, RowRule::Text, {"AIRCOMPANYCODE"}},
         ifFuel({12, RowRule::Sum, {"FUEL"}, Kind::Double}),
         amountDueColumn(9, true),
         routeColumn(3)},
        {lookup::kRoute}};
}

// The penalties joined in the old statement feed no column, so none are read.
RegisterLayout samaraRefundRegister(int carriage) {
    const bool international = carriage == kInternational;
    // The signature rows follow the template here too, 14 and 17 against 18 and 21. Fare and fees
    // are shown with their sign turned, so a stored PRICE of -1500 appears as 1500, while fuel
    // keeps its stored sign.
    return RegisterLayout{
        international ? "Report63.xls" : "Report62.xls",
        10,
        header(4, "За период с ", international ? 14 : 18, international ? 17 : 21, 8, true),
        {},
        {{lines("Select * From vCupons_lazy c", "Where IDOPERATIONTYPE = 2", "c.")}},
        {{2, RowRule::AsRead, {"NUMBER"}},
         notNull(4, "SELLDATE"),
         {6, RowRule::Negated, {"PRICE"}, Kind::Kopecks},
         {7, RowRule::Negated, {"CKS"}, Kind::Kopecks},
         {8, RowRule::Negated, {"AGS"}, Kind::Kopecks},
         {11, RowRule::Text, {"AIRCOMPANYCODE"}},
         ifFuel({12, RowRule::Sum, {"FUEL"}, Kind::Double}),
         routeColumn(3)},
        {lookup::kRoute}};
}

RegisterLayout samaraExchangeRegister(int carriage) {
    std::vector<SqlLine> query = lines("Select * From vCupons_lazy c", "Where IDOPERATIONTYPE = 6", "c.");
    // The join goes in at position 1, after the Select and before the Where; at either end of the
    // list the statement would be invalid. It supplies the penalty that column 8 shows as FINE1.
    query.insert(query.begin() + 1, fineOf("f1", "c.NUMBER"));
    // Both templates share one set of header positions, so the carriage item changes only the file
    // name here and the carriage line in the statement.
    return RegisterLayout{
        carriage == kInternational ? "Report64.xls" : "Report65.xls",
        7,
        header(4, "проданных Агентом в период с ", 14, 17, 7, false),
        {},
        {{query}},
        {{2, RowRule::Text, {"NUMBER"}},
         {3, RowRule::Text, {"IDBSOFINE"}},
         {4, RowRule::Sum, {"PRICE"}, Kind::Double},
         {5, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {6, RowRule::Sum, {"COMMISION"}, Kind::Double},
         {7, RowRule::Sum, {"TAXRU"}, Kind::Double},
         {8, RowRule::Sum, {"FINE1"}, Kind::Double},
         {9, RowRule::Sum, {"CKS"}, Kind::Double},
         {11, RowRule::Text, {"AIRCOMPANYCODE"}}}};
}

// Takes no carriage item, unlike the other three registers, so one template serves every choice.
// Only the header cells and the blank condition are given here; the rest of the layout comes from
// voucherRegister.
RegisterLayout samaraVpdRegister() {
    return voucherRegister({{4, 7, {PeriodTextPart{""}}},
                            {12, 8, {bound(param::kDirector)}},
                            {14, 8, {bound(param::kBuhgalter)}}},
                           kBlankThree);
}

}  // namespace registers
