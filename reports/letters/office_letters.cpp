// The railway and airport letters and the clearing-house report.
#include <string>
#include <utility>
#include <vector>

#include "reports/letters/letter_parts.h"
#include "reports/letters/settlement_letters.h"

namespace letters {

using namespace reports;
using namespace parts;

// ---- The railway -----------------------------------------------------------

LetterLayout railwayLetter() {
    const SqlLine blank = SqlLine("and  IDBSO = ", bound(param::kBlank)).onlyIf(ifSet(param::kBlankChosen));
    const char* sumList =
        "Select Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU, SUM(Commision) Commision, SUM(AGS) AGS, "
        "SUM(PriceP) PriceP, SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP, Sum(Fuel) Fuel, Sum(CKS) CKS, Sum(IVU) IVU "
        "From vCupons_lazy";
    const char* saleFirst =
        "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or (IDOPERATIONTYPE = 6)or (IDOPERATIONTYPE = 7))";
    const char* saleSecond =
        "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or(IDOPERATIONTYPE = 6)or (IDOPERATIONTYPE = 7))";
    auto sumBlock = [&](const char* sale, const char* pay, const char* carriage, std::vector<LetterCell> cells) {
        return LetterBlock{{sumList, sale, pay, carriage, blank, SqlLine::period()}, true, std::move(cells)};
    };
    auto countBlock = [&](const char* operation, const char* carriage, int row) {
        return LetterBlock{
            {"Select  Count(*) From vCupons_lazy", operation, blank, carriage, "and CUPONNUMBER = 1", SqlLine::period()},
            false,
            {count(row, 4)}};
    };
    // The IVU totals of columns 4 and 5 (accumulators 0 and 1), written after
    // the fourth block whatever the counts.
    LetterLayout layout{
        kRailwayTemplate,
        {{4, 1, {PeriodTextPart{"за ", " - "}}}},
        {sumBlock(saleFirst, "and IDPayType=1", "and IDCarryType=2",
                  {number(10, 4, {"Price", "PriceP"}, "Price"), put(13, 4, Rule::Sum, {"Commision"}, Kind::Currency),
                   setTo(0, Rule::Sum, {"IVU"})}),
         sumBlock(saleFirst, "and IDPayType <> 1", "and IDCarryType=2",
                  {number(11, 4, {"Price", "PriceP"}, "Price"), put(14, 4, Rule::Sum, {"Commision"}, Kind::Currency),
                   addTo(0, Rule::Sum, {"IVU"})}),
         sumBlock(saleSecond, "and IDPayType=1 ", "and (IDCarryType=1 or IDCarryType=3) ",
                  {number(10, 5, {"Price", "PriceP"}, "Price"), number(13, 5, {"Commision"}),
                   setTo(1, Rule::Sum, {"IVU"})}),
         sumBlock(saleSecond, "and IDPayType<>1 ", "and (IDCarryType=1 or IDCarryType=3) ",
                  {number(11, 5, {"Price", "PriceP"}, "Price"), number(14, 5, {"Commision"}),
                   addTo(1, Rule::Sum, {"IVU"}), total(16, 4, 0), total(16, 5, 1)}),
         countBlock(saleSecond, "and (IDCarryType=1 or IDCarryType=3)", 36),
         countBlock("Where IDOPERATIONTYPE = 2", "and (IDCarryType=1 or IDCarryType=3)", 37),
         countBlock(saleSecond, "and IDCarryType=2", 30),
         countBlock("Where IDOPERATIONTYPE = 2", "and IDCarryType=2", 31)}};
    layout.accumulators = 2;
    return layout;
}

// ---- The airport -----------------------------------------------------------

LetterLayout airportLetter() {
    const char* listA =
        "Select Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU, SUM(Commision) Commision, SUM(AGS) AGS, "
        "SUM(PriceP) PriceP, SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP, Sum(Fuel) Fuel, Sum(CKS) CKS, Sum(Fine) Fine "
        "From vCupons_lazy";
    const char* listB =
        "Select Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU, SUM(Commision) Commision, SUM(AGS) AGS, "
        "SUM(PriceP) PriceP, SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP, Sum(Fuel) Fuel, Sum(CKS) CKS, Sum(Fine) Fine, "
        "Sum(VsegoSPass) VsegoSPass From vCupons_lazy";
    const char* listD = "Select  Count(*) From vCupons_lazy";
    const char* sale =
        "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or (IDOPERATIONTYPE = 6)or (IDOPERATIONTYPE = 7))";
    const char* airport = "and idbso in (select bsocode from report where reportcode=1)";
    const char* refund = "Where IDOPERATIONTYPE = 2";
    // The sale totals of (7,3), (9,3), (10,3), (11,3), (12,3), (13,3),
    // (19,3) are accumulators 0-6; the fine total of (27,3) is 7.
    const std::vector<LetterCell> saleTotals{
        addTo(0, Rule::Sum, {"Price", "PriceP"}, "Price"), addTo(1, Rule::Sum, {"TaxRU", "TaxRUP"}),
        addTo(2, Rule::Sum, {"AGS", "AGSP"}), addTo(3, Rule::Sum, {"CKS"}), addTo(4, Rule::Sum, {"Fine"}),
        addTo(5, Rule::Sum, {"Fuel"}), addTo(6, Rule::Sum, {"Commision"})};
    std::vector<LetterCell> airportSales = saleTotals;
    for (const LetterCell& cell : {total(7, 3, 0), total(9, 3, 1), total(11, 3, 3), total(10, 3, 2), total(13, 3, 5),
                                   total(12, 3, 4), total(19, 3, 6)})
        airportSales.push_back(cell);
    LetterLayout layout{
        kAirportTemplate,
        {{4, 2, {PeriodTextPart{"", " - "}}}},
        {
            {{listA, sale, "and idbso = 2", "and bsoname <> 'СПЖД'", "and IDPAYTYPE <> 18", SqlLine::period()},
             true,
             saleTotals},
            {{listA, sale, airport, "and idbso <> 2", "and bsoname <> 'СПЖД'", "and IDPAYTYPE <> 18",
              SqlLine::period()},
             true,
             airportSales},
            {{listA, sale, "and bsoname = 'СПЖД'", "and IDPAYTYPE <> 18", SqlLine::period()},
             true,
             {number(8, 3, {"Price", "PriceP"}, "Price"), number(15, 3, {"TaxRU", "TaxRUP"}),
              put(20, 3, Rule::Sum, {"Commision"}, Kind::Currency)}},
            {{listB, sale, airport, "and bsoname <> 'СПЖД'", "and IDPAYTYPE = 18", SqlLine::period()},
             true,
             {number(17, 3, {"VsegoSPass"})}},
            {{listA, refund, "and IDPAYTYPE <> 18", airport, SqlLine::period(),
              "and (number < '6190000000' or number > '6199999999')"},
             true,
             {put(22, 3, Rule::TruncatedAbsolute, {"Price"}, Kind::Integer),
              put(24, 3, Rule::TruncatedAbsolute, {"TaxRU"}, Kind::Integer),
              put(25, 3, Rule::TruncatedAbsolute, {"AGS"}, Kind::Integer),
              put(26, 3, Rule::TruncatedAbsolute, {"CKS"}, Kind::Integer),
              put(28, 3, Rule::TruncatedAbsolute, {"Fuel"}, Kind::Integer), setTo(7, Rule::Negated, {"Fine"}),
              put(31, 3, Rule::Negated, {"Commision"}, Kind::Double)}},
            {{listA, refund, "and IDPAYTYPE <> 18", airport, SqlLine::period(),
              "and (number >= '6190000000' and number <= '6199999999')"},
             true,
             {put(23, 3, Rule::TruncatedAbsolute, {"Price"}, Kind::Integer),
              put(29, 3, Rule::TruncatedAbsolute, {"TaxRU"}, Kind::Integer),
              put(32, 3, Rule::Negated, {"Commision"}, Kind::Double)}},
            // The fine total is written whatever this block finds, so the
            // refund fines are not lost in a period without penalties.
            {{"Select Count(*), SUM(Price), SUM(TaxRU) From vCupons_lazy", "Where IDOPERATIONTYPE = 4", airport,
              SqlLine::period()},
             true,
             {addTo(7, Rule::Sum, {"Sum"}, "Sum"), total(27, 3, 7)}},
            {{listD, "Where IDOPERATIONTYPE = 3", "and IDBSO = 5", "and CUPONNUMBER = 1", SqlLine::period()},
             false,
             {count(38, 3)}},
            {{listD, refund, "and IDBSO = 5", "and CUPONNUMBER = 1", SqlLine::period()}, false, {count(39, 3)}},
        }};
    layout.accumulators = 8;
    return layout;
}

// ---- The clearing house ----------------------------------------------------

namespace {

// A sum of the clearing report's read over the coupons that `when` takes
// ("": every one), named `prefix` + the column ("MPrice").
std::string clearingSum(const char* column, const std::string& when, const std::string& prefix) {
    const std::string value = "c." + std::string(column);
    return "sum(" + (when.empty() ? value : "iif(" + when + ", " + value + ", null)") + ") " + prefix + column;
}

// The sums of one row of an airline's pair: the sales' and refunds' amounts
// and every operation's commission under `prefix`, the penalties' under
// `prefix` + "P". `when` narrows the coupons (МВЛ), "" none.
std::vector<std::string> clearingSums(const std::string& when, const std::string& prefix) {
    const std::string also = when.empty() ? "" : " and " + when;
    std::vector<std::string> sums;
    for (const char* column : {"Price", "Pricep", "Cks", "Cksp", "Ags", "Agsp", "TaxRU", "TaxRUp"})
        sums.push_back(clearingSum(column, "c.IDOPERATIONTYPE <> 4" + also, prefix));
    sums.push_back(clearingSum("Commision", when, prefix));
    for (const char* column : {"Itogo", "Itogop"})
        sums.push_back(clearingSum(column, "c.IDOPERATIONTYPE = 4" + also, prefix + "P"));
    return sums;
}

// The cells of that row, `row` of the pair.
std::vector<LetterCell> clearingRow(int row, const std::string& prefix) {
    auto f = [&](const char* column) { return prefix + column; };
    return {number(row, 5, {f("Price"), f("Pricep")}), number(row, 8, {f("Cks"), f("Cksp")}),
            number(row, 9, {f("Ags"), f("Agsp")}),     number(row, 13, {f("TaxRU"), f("TaxRUp")}),
            number(row, 7, {f("Commision")}),          number(row, 6, {f("PItogo"), f("PItogop")})};
}

}  // namespace

LetterLayout clearingReport() {
    // One read of the period's coupons of the clearing house's blanks,
    // grouped by airline, gives both rows of its pair (over all carriage
    // types, then МВЛ): the server reads the period once, not once for each
    // of six statements. An airline with penalties alone has no pair.
    std::string sums;
    for (const auto& [when, prefix] : {std::pair{"", ""}, std::pair{"c.IDCARRYTYPE = 1", "M"}})
        for (const std::string& sum : clearingSums(when, prefix)) sums += ", " + sum;
    std::vector<LetterCell> cells{put(0, 2, Rule::Text, {"aircompanycode"}, Kind::Text),
                                  put(0, 3, Rule::Text, {"aircompanyname"}, Kind::Text)};
    for (const auto& [row, prefix] : {std::pair{0, ""}, std::pair{1, "M"}})
        for (LetterCell& cell : clearingRow(row, prefix)) cells.push_back(std::move(cell));
    GroupedRows pairs{
        // An airline code held by two AIRCOMPANY rows is one airline, named
        // by a sub-select per code: a join of the coupons with the grouped
        // airlines made the server read the year's coupons once per airline.
        {"Select c.aircompanycode, (select min(a.aircompanyname) from AirCompany a",
         "where a.aircompanycode = c.aircompanycode) aircompanyname" + sums, "From vCupons_lazy c",
         "Where c.idbso = 2", SqlLine::period(), "and c.aircompanycode is not null", "Group by c.aircompanycode",
         "Having count(iif(c.IDOPERATIONTYPE <> 4, 1, null)) > 0"},
        "aircompanycode",
        8,
        2,
        43,
        cells,
        {}};
    LetterLayout layout{
        kClearingTemplate,
        {{4, 3,
          {PeriodTextPart{"с ", " по "}, PeriodTextPart{"( конец отчетного периода ", "", PeriodTextPart::LastDay},
           std::string(")      валюта :РУБ")}},
         {94, 7, {bound(param::kDirector)}},
         {96, 7, {bound(param::kBuhgalter)}},
         {3, 4, {std::string("в Морвеле "), bound(param::kShortName)}}},
        {}};
    layout.groups.push_back(std::move(pairs));
    return layout;
}

}  // namespace letters
