/*
 * Defines the Ровенд and ТЗЛ letters as layouts: statements paired with the cells that take their
 * sums. Three of them use plain blocks with one result row each. The clearing report instead
 * repeats a pair of rows per airline, and its cells work out their own values, choosing between
 * roubles and a converted amount by the airline's main row. The functions only build these
 * descriptions, so lambdas kept in cells must own what they read.
 */
#include "reports/partners/partner_letters.h"

#include "reports/common/money.h"
#include "reports/letters/letter_parts.h"

namespace partners {

using namespace reports;
using namespace letters::parts;

namespace {

const char* const kRefunds = "Where IDOPERATIONTYPE = 2";

}  // namespace

// ---- Ровенд ---------------------------------------------------------------

LetterLayout rovendLetter() {
    // The fines statement joins a second table, so it builds this filter again with the "c."
    // prefix instead of sharing it.
    const SqlLine airline = SqlLine::airline("7J");
    auto block = [&](const char* select, const char* operation, std::vector<LetterCell> cells) {
        return LetterBlock{{select, operation, airline, SqlLine::period()}, true, std::move(cells)};
    };
    // The inner join leaves only refunded blanks that have a penalty. Fine is read through v, the
    // joined side, and as the only unnamed sum it arrives as Sum.
    LetterBlock fines{{"Select  Count(*), Sum(v.Fine) From vCupons_lazy c", fineJoin("inner join", false),
                       "Where c.IDOPERATIONTYPE = 2", SqlLine::airline("7J", "c."), SqlLine::period("c.")},
                      false,
                      {asRead(23, 7, "Sum")}};
    // The sums have no aliases, so the cells go by position: in the first block Sum is Price, Sum1
    // is TaxRU and Sum3 is the fourth sum, BRON. Changing the order of a select moves figures to
    // other rows.
    return LetterLayout{
        kRovendLetterTemplate,
        {{2, 2, {std::string("Агента "), bound(param::kShortName)}},
         {4, 2, {PeriodTextPart{"с "}}},
         {54, 1, {bound(param::kDirector)}},
         {54, 5, {bound(param::kBuhgalter)}}},
        {block("Select  Count(*),SUM(Price), SUM(TaxRU), SUM(AGS), SUM(BRON) From vCupons_lazy",
               "Where IDOPERATIONTYPE = 1", {asRead(9, 7, "Sum"), asRead(10, 7, "Sum1"), asRead(11, 7, "Sum3")}),
         block("Select  Count(*),SUM(Price), SUM(TaxRU) From vCupons_lazy", "Where IDOPERATIONTYPE = 6",
               {asRead(17, 7, "Sum"), asRead(18, 7, "Sum1")}),
         block("Select  Count(*),SUM(Price), SUM(TaxRU), Sum(AGS) From vCupons_lazy", kRefunds,
               {whole(21, 7, Rule::RoundedAbsolute, {"Sum"}), whole(24, 7, Rule::RoundedAbsolute, {"Sum1"})}),
         fines}};
}

LetterLayout rovendLocalLetter() {
    // Ends with a comma because each block continues the list with its own sums. The unnamed
    // SUM(Price) is what the cells read as Sum.
    const char* select = "Select Count(*), SUM(Price), SUM(Commision), Sum(PriceP) PriceP,";
    auto block = [&](const char* sums, const char* operation, std::vector<LetterCell> cells) {
        return LetterBlock{{select, sums, operation, "and idcarrytype = 2", SqlLine::period()}, true,
                           std::move(cells)};
    };
    return LetterLayout{
        kRovendLocalTemplate,
        {{1, 1, {std::string("Местные авиалинии (Агент "), bound(param::kShortName), std::string(")")}},
         {2, 1, {PeriodTextPart{"с "}}},
         {12, 1, {std::string("Гл. бухгалтер ______________________ "), bound(param::kBuhgalter)}}},
        {block("Sum(TaxRuP) TaxRuP, Sum(TaxRu) TaxRu, Sum(Bron) Bron, Sum(Commision) Commision From vCupons_lazy",
               "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or(IDOPERATIONTYPE = 6))",
               {number(5, 3, {"Sum", "PriceP"}, "Sum"), number(6, 3, {"Bron"}), number(7, 3, {"Commision"})}),
         block("Sum(TaxRuP) TaxRuP, Sum(TaxRu) TaxRu, Sum(BACKPAY) BACKPAY, Sum(Commision) Commision From "
               "vCupons_lazy",
               kRefunds,
               {whole(8, 3, Rule::RoundedAbsolute, {"Sum", "PriceP"}),
                whole(9, 3, Rule::TruncatedAbsolute, {"BACKPAY"}, false),
                whole(10, 3, Rule::TruncatedAbsolute, {"Commision"}, false)})}};
}

namespace {

// The airline's rate, from its main row (fields under `main`: "" on the
// main row itself, "outer." on a row of its sub-statements): its rouble
// fares over its currency fares, to millionths; 0 when it has no currency
// fare.
bool inCurrency(const ResultRow& row, const std::string& main) { return row.number(main + "Curs") != 0.0; }
// The guard prevents a division by zero. Rouble fares of 100000 over currency fares of 3000 give
// 33.333333.
double rateOf(const ResultRow& row, const std::string& main) {
    if (!inCurrency(row, main)) return 0.0;
    return money::toMillionths(row.number(main + "Price") / row.number(main + "Curs"));
}

// A sum of the airline's: in roubles as it is (`roubles`, none: not written),
// in the currency the `converted` fields over the rate, whole and made
// positive; a rate of 0 converts nothing.
LetterCell byCase(int row, int column, std::vector<std::string> roubles, std::vector<std::string> converted,
                  std::string main) {
    // The value cannot be described by a field list and a rule, so the cell carries a function. It
    // moves the lists into itself, because it is called after byCase has returned.
    LetterCell cell{row, column, Rule::Custom};
    cell.custom = [roubles = std::move(roubles), converted = std::move(converted),
                   main = std::move(main)](const ResultRow& r) -> workbook::CellValue {
        // The choice depends on the airline's main row, not on the row being written, so both rows
        // of an airline stay in the same currency.
        if (!inCurrency(r, main)) {
            if (roubles.empty()) return {};
            return workbook::CellValue(r.sum(roubles));
        }
        double rate = rateOf(r, main);
        // The rate can be 0 even with a currency fare, when the rouble fares sum to 0. The cell
        // then stays empty instead of dividing by zero.
        if (converted.empty() || rate == 0.0) return {};
        // At a rate of 90, a sum of 45050 gives 500.555556 and is written as 500.
        return money::wholeCell(money::truncatedAbsolute(money::toMillionths(r.sum(converted) / rate)));
    };
    return cell;
}

// "row" is the place inside the airline's pair, 0 or 1. The fare must stay first in the list,
// since the clearing report replaces that cell by its index. Column 8 has no converted fields, so
// it is left empty for an airline in currency.
std::vector<LetterCell> clearingSums(int row, const std::string& main) {
    return {byCase(row, 5, {"Price", "Pricep"}, {"Price"}, main), byCase(row, 8, {"Cks", "Cksp"}, {}, main),
            byCase(row, 9, {"Ags", "Agsp"}, {"Ags"}, main), byCase(row, 13, {"TaxRU", "TaxRUp"}, {"TaxRU"}, main),
            byCase(row, 7, {"Commision"}, {"Commision"}, main)};
}

}  // namespace

LetterLayout rovendClearingReport() {
    // CURS is the sale's fare in its currency, the whole ticket's: it counts
    // on the ticket's first coupon alone, so a ticket of several coupons
    // keeps its rate.
    const std::string curs = "Sum(iif(" + isFirstCouponOf("c") + ", Curs, null)) Curs";
    // This continues a select list that must already hold Price, which the rate needs beside Curs.
    // For two coupons of 9000 roubles each on a ticket with Curs 200, the rate is 18000 / 200 =
    // 90; counting Curs on both coupons would give 45.
    const std::string sums =
        "Sum(Cks) Cks, Sum(Ags) Ags, Sum(Itogo) Itogo, Sum(TaxRU) TaxRU, sum(Pricep) Pricep, Sum(Cksp) Cksp, "
        "Sum(Agsp) Agsp, Sum(Itogop) Itogop, Sum(TaxRUp) TaxRUp, " + curs + ", Sum(Commision) Commision  From "
        "vCupons_lazy c";
    std::vector<LetterCell> airline{put(0, 2, Rule::Text, {"aircompanycode"}, Kind::Text),
                                    put(0, 3, Rule::Text, {"aircompanyname"}, Kind::Text)};
    // The code and the name take places 0 and 1, so the fare lands at index 2, which the
    // replacement below relies on.
    for (LetterCell& cell : clearingSums(0, "")) airline.push_back(std::move(cell));
    // The main row shows the airline's rate in place of its fare.
    airline[2].custom = [fare = airline[2].custom](const ResultRow& r) {
        // "fare" is a copy of the earlier function, taken before the assignment replaces it, so
        // this call does not come back to itself.
        if (!inCurrency(r, "")) return fare(r);
        return money::wholeCell(money::truncatedAbsolute(rateOf(r, "")));
    };
    // Penalties use the same two fields in both cases, and "outer." takes the rate from the
    // airline's main row, not from the penalty statement's own sums.
    auto penalties = [](int row) {
        return std::vector<LetterCell>{byCase(row, 6, {"Itogo", "Itogop"}, {"Itogo", "Itogop"}, "outer.")};
    };
    const std::string penaltySelect =
        "Select aircompanycode, Sum(Itogo) Itogo, Sum(Itogop) Itogop, " + curs + ", sum(Price) Price From "
        "vCupons_lazy c";
    // Pairs start at row 8, so the second airline begins at row 10, and 43 airlines fill rows 8 to
    // 93, just above the signature in row 94. The three inner statements fill the remaining cells:
    // the second row's sums, then penalties for the first row and for the second. Type 4 is left
    // out of the ordinary sums because column 6 shows it separately.
    GroupedRows pairs{
        {"Select c.aircompanycode, (select min(a.aircompanyname) from AirCompany a",
         "where a.aircompanycode = c.aircompanycode) aircompanyname, sum(Price) Price, ", sums, "Where c.idbso =2",
         SqlLine::period(), "and idOperationType <> 4", "and c.aircompanycode is not null",
         "Group by c.aircompanycode", "Order by c.aircompanycode"},
        "aircompanycode",
        8,
        2,
        43,
        airline,
        {{{"Select c.aircompanycode, sum(Price) Price, ", sums, "Where c.idbso = 2", SqlLine::period(),
           "and idcarrytype = 1", "and idOperationType <> 4", "Group by aircompanycode"},
          clearingSums(1, "outer.")},
         {{penaltySelect, "Where c.idbso = 2", SqlLine::period(), "and idOperationType = 4", "Group by aircompanycode"},
          penalties(0)},
         {{penaltySelect, "Where c.idbso = 2", SqlLine::period(), "and idcarrytype = 1", "and idOperationType = 4",
           "Group by aircompanycode"},
          penalties(1)}}};
    LetterLayout layout{
        kRovendClearingTemplate,
        {{4, 3,
          {PeriodTextPart{"с "}, PeriodTextPart{"( конец отчетного периода ", "", PeriodTextPart::LastDay},
           std::string(")      валюта :EURO")}},
         {94, 7, {bound(param::kDirector)}},
         {96, 7, {bound(param::kBuhgalter)}},
         {3, 4, {std::string("в Морвеле "), bound(param::kShortName)}}},
        {}};
    layout.groups.push_back(std::move(pairs));
    return layout;
}

// ---- ТЗЛ ------------------------------------------------------------------

LetterLayout tzlSubagentReport() {
    const char* sums =
        "Select Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU, SUM(Commision) Commision, SUM(AGS) AGS, SUM(PriceP) "
        "PriceP, SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP, Sum(Fuel) Fuel, Sum(CKS) CKS From vCupons_lazy";
    // The tax total of the sales and the penalties.
    const int taxes = 0;
    // The tax total crosses blocks: sales with 120 set it, penalties with 30 raise it to 150, and
    // row 14 receives that. The penalty statement has no alias on Price and TaxRU, so they are
    // read as Sum and Sum1.
    LetterLayout layout{
        kTzlSubagentTemplate,
        {{2, 4, {PeriodTextPart{"Период ", " - "}}},
         {28, 4, {bound(param::kDirector)}},
         {3, 2, {std::string("субагента "), bound(param::kShortName)}}},
        {{{sums, "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or(IDOPERATIONTYPE = 6))", SqlLine::period()},
          true,
          {number(8, 4, {"PRICE", "PRICEP"}), setTo(taxes, Rule::Sum, {"TAXRU", "TAXRUP"}),
           number(12, 4, {"AGS", "AGSP"}), put(11, 4, Rule::Sum, {"COMMISION"}, Kind::Currency),
           number(15, 4, {"CKS", "FUEL"})}},
         {{sums, kRefunds, SqlLine::period()}, true, {whole(9, 4, Rule::TruncatedAbsolute, {"PRICE"}, false)}},
         {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision) Commision From vCupons_lazy",
           "Where IDOPERATIONTYPE = 4", SqlLine::period()},
          true,
          {number(13, 4, {"Sum"}), addTo(taxes, Rule::Sum, {"Sum1"})}},
         {{"Select Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU From vCupons_lazy", "Where (IDOPERATIONTYPE = 3)",
           SqlLine::period()},
          true,
          {put(17, 4, Rule::Sum, {"TAXRU"}, Kind::Currency)}}}};
    // Kept out of the blocks so that a period without penalties still gets its tax total.
    layout.after = {total(14, 4, taxes)};
    // Makes room for the single total, number 0.
    layout.accumulators = 1;
    return layout;
}

}  // namespace partners
