// The railway and airport letters and the clearing-house report.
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

LetterLayout clearingReport() {
    const char* sums2 = "Sum(Cks) Cks, Sum(Ags) Ags, Sum(Itogo) Itogo, Sum(TaxRU) TaxRU,";
    const char* sums3 =
        "sum(Pricep) Pricep, Sum(Cksp) Cksp, Sum(Agsp) Agsp, Sum(Itogop) Itogop, Sum(TaxRUp) TaxRUp  From vCupons_lazy c";
    // The pair of rows of an airline: its sums over all carriage types, then МВЛ.
    auto sums = [](int row) {
        return std::vector<LetterCell>{number(row, 5, {"Price", "Pricep"}), number(row, 8, {"cks", "cksp"}),
                                       number(row, 9, {"ags", "agsp"}), number(row, 13, {"TaxRU", "TaxRUp"})};
    };
    std::vector<LetterCell> airline{put(0, 2, Rule::Text, {"aircompanycode"}, Kind::Text),
                                    put(0, 3, Rule::Text, {"aircompanyname"}, Kind::Text)};
    for (LetterCell& cell : sums(0)) airline.push_back(std::move(cell));
    GroupedRows pairs{
        // An airline code held by two AIRCOMPANY rows is one airline, named
        // by a sub-select per code: a join of the coupons with the grouped
        // airlines made the server read the year's coupons once per airline.
        {"Select c.aircompanycode, (select min(a.aircompanyname) from AirCompany a",
         "where a.aircompanycode = c.aircompanycode) aircompanyname, sum(Price) Price, ", sums2, sums3,
         "Where c.idbso =2", SqlLine::period(), "and idOperationType <> 4", "and c.aircompanycode is not null",
         "Group by c.aircompanycode"},
        "aircompanycode",
        8,
        2,
        43,
        airline,
        {
            {{"Select c.aircompanycode, Sum(Commision) Commision From vCupons_lazy c", "Where c.idbso =2",
              SqlLine::period(), "Group by c.aircompanycode"},
             {number(0, 7, {"Commision"})}},
            {{"Select c.aircompanycode, sum(Price) Price, ", sums2, sums3, "Where c.idbso = 2", SqlLine::period(),
              "and idcarrytype = 1", "and idOperationType <> 4", "Group by aircompanycode"},
             sums(1)},
            {{"Select c.aircompanycode, Sum(Commision) Commision From vCupons_lazy c", "Where c.idbso = 2",
              SqlLine::period(), "and idcarrytype = 1", "Group by c.aircompanycode"},
             {number(1, 7, {"Commision"})}},
            {{"Select aircompanycode, Sum(Itogo) Itogo, Sum(Itogop) Itogop From vCupons_lazy c", "Where c.idbso = 2",
              SqlLine::period(), "and idOperationType = 4", "Group by aircompanycode"},
             {number(0, 6, {"itogo", "itogop"})}},
            {{"Select aircompanycode, Sum(Itogo) Itogo, Sum(Itogop) Itogop From vCupons_lazy c", "Where c.idbso = 2",
              SqlLine::period(), "and idcarrytype = 1", "and idOperationType = 4", "Group by aircompanycode"},
             {number(1, 6, {"itogo", "itogop"})}},
        }};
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
