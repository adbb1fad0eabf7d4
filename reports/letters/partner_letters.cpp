// The letters of Орисант, Дальавиа and Ангара.

#include "reports/common/money.h"
#include "reports/letters/letter_parts.h"
#include "reports/letters/multi_section_letters.h"

namespace letters {

using namespace reports;
using namespace parts;

namespace {

const char* const kRefunds = "Where IDOPERATIONTYPE = 2";

}  // namespace

// ---- Орисант ----------------------------------------------------------------

db::Value orisantCutOffDayAfter() { return db::Value(db::DateTime::date(2003, 12, 2)); }

LetterLayout orisantLetter(bool report4) {
    const char* sale = "Where IDOPERATIONTYPE = 1";
    const char* exchange = "Where IDOPERATIONTYPE = 6";
    const char* voucher = "and IDPayType=3";
    const char* other = "and IDPayType<> 3";
    const SqlLine type1{"and IDBSO = 1"};
    const SqlLine type2Cut{"and IDBSO = 2 and SellDate < ", bound(kCutOffDayAfter)};
    const SqlLine types12Cut{"and ((IDBSO = 1) or (IDBSO = 2 and SellDate < ", bound(kCutOffDayAfter), "))"};
    const SqlLine type2 = report4 ? SqlLine("and IDBSO = 2") : type2Cut;
    const SqlLine types12 = report4 ? SqlLine("and (IDBSO = 1 or IDBSO = 2)") : types12Cut;

    auto query = [](const char* select, const char* operation, const char* pay, const SqlLine& blank, bool guard,
                    std::vector<LetterCell> cells) {
        return LetterBlock{{select, operation, pay, blank, SqlLine::period()}, guard, std::move(cells)};
    };
    const char* fares = "Select  Count(*),SUM(Price), SUM(TaxRU), SUM(AGS) From vCupons_lazy";
    const char* cks = "Select  Count(*),SUM(CKS) From vCupons_lazy";
    const char* exchangeFares = "Select  Count(*),SUM(Price), SUM(TaxRU) From vCupons_lazy";
    const char* refundFares = "Select  Count(*),SUM(Price), SUM(TaxRU) From vCupons_lazy";
    const char* commission = "Select  Count(*),SUM(Commision) From vCupons_lazy";
    auto rounded = [](int row, int column, const char* field) {
        return whole(row, column, Rule::RoundedAbsolute, {field});
    };

    // Sales of blank type 2 paid otherwise than by voucher, with the cut-off
    // after the period when the older template is used.
    LetterBlock type2Sales{{fares, sale, "and IDPayType <> 3", "and IDBSO = 2", SqlLine::period()},
                           true,
                           {asRead(10, 3, "Sum"), asRead(report4 ? 15 : 13, 3, "Sum1"),
                            asRead(report4 ? 12 : 17, 3, "Sum2")}};
    if (!report4) type2Sales.lines.push_back(SqlLine("and SellDate < ", bound(kCutOffDayAfter)));

    std::vector<LetterCell> type2Refunds{rounded(26, 3, "Sum"), rounded(29, 3, "Sum1")};
    // The refunded fee has a cell of its own in the newer template.
    if (report4) type2Refunds.push_back(rounded(32, 3, "Sum2"));

    // Penalties of refunded blanks (on the blank's number) and of exchanged
    // ones (on the blank exchanged), once per blank.
    const char* fines = "Select  Count(*), Sum(v.Fine) From vCupons_lazy c";
    const SqlLine refundFines = fineJoin("inner join", false);
    const SqlLine exchangeFines = fineJoinOn("inner join", "c.IDBSOFINE", false);
    auto fineQuery = [&](const SqlLine& join, const char* operation, const char* pay, const SqlLine& blank,
                         LetterCell cell) {
        return LetterBlock{{fines, join, operation, pay, blank, SqlLine::period()}, false, {cell}};
    };

    LetterLayout layout{report4 ? kOrisantTemplate : kOrisantOldTemplate,
                        {{2, 1, {std::string("субагента "), bound(param::kShortName)}},
                         {4, 1, {PeriodTextPart{"за период с ", " по "}}},
                         {6, 1,
                          {PeriodTextPart{"Сальдо взаиморасчётов на ", "", PeriodTextPart::FirstDay},
                           std::string(" в пользу Орисант")}},
                         {58, 1,
                          {PeriodTextPart{"Сальдо взаиморасчётов на ", "", PeriodTextPart::LastDay},
                           std::string(" в пользу Орисант")}},
                         {66, 4, {bound(param::kDirector)}},
                         {70, 4, {bound(param::kBuhgalter)}}},
                        {}};
    layout.blocks = {
        query("Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS) From vCupons_lazy", sale, voucher, type2, true,
              {asRead(10, 2, "Sum"), asRead(13, 2, "Sum1"), asRead(17, 2, "Sum2")}),
        query(fares, sale, voucher, type1, true, {asRead(11, 2, "Sum"), asRead(14, 2, "Sum1"), asRead(18, 2, "Sum2")}),
        query(cks, sale, voucher, types12Cut, false, {asRead(15, 2, "Sum")}),
        type2Sales,
        query(fares, sale, other, type1, true, {asRead(11, 3, "Sum"), asRead(14, 3, "Sum1"), asRead(18, 3, "Sum2")}),
        query(cks, sale, other, types12, false, {asRead(report4 ? 16 : 15, 3, "Sum")}),
        query(exchangeFares, exchange, voucher, types12, true, {asRead(21, 2, "Sum"), asRead(22, 2, "Sum1")}),
        query(exchangeFares, exchange, other, types12, true, {asRead(21, 3, "Sum"), asRead(22, 3, "Sum1")}),
        query("Select Count(*), SUM(Price), SUM(TaxRU) From vCupons_lazy", kRefunds, voucher, type2Cut, true,
              {rounded(26, 2, "Sum"), rounded(29, 2, "Sum1")}),
        query(refundFares, kRefunds, voucher, type1, true, {rounded(27, 2, "Sum"), rounded(30, 2, "Sum1")}),
        query(cks, kRefunds, voucher, types12Cut, false, {rounded(31, 2, "Sum")}),
        query("Select  Count(*),SUM(Price), SUM(TaxRU), Sum(AGS) From vCupons_lazy", kRefunds, other, type2, true,
              type2Refunds),
        query(refundFares, kRefunds, other, type1, true, {rounded(27, 3, "Sum"), rounded(30, 3, "Sum1")}),
        query(cks, kRefunds, other, types12, false, {rounded(31, 3, "Sum")}),
        fineQuery(refundFines, kRefunds, voucher, type2, number(33, 2, {"Sum"})),
        fineQuery(refundFines, kRefunds, other, type2, asRead(33, 3, "Sum")),
        fineQuery(refundFines, kRefunds, voucher, type1, number(34, 2, {"Sum"})),
        fineQuery(refundFines, kRefunds, other, type1, asRead(34, 3, "Sum")),
        fineQuery(exchangeFines, exchange, voucher, types12, number(23, 2, {"Sum"})),
        fineQuery(exchangeFines, exchange, other, types12, number(23, 3, {"Sum"})),
        query(commission, sale, voucher, type2, false, {number(39, 2, {"Sum"})}),
        query(commission, sale, other, type2, false, {asRead(39, 3, "Sum")}),
        query(commission, sale, voucher, type1, false, {asRead(40, 2, "Sum")}),
        query(commission, sale, other, type1, false, {asRead(40, 3, "Sum")}),
        query(commission, exchange, voucher, type2, false, {asRead(42, 2, "Sum")}),
        query(commission, exchange, other, type2, false, {asRead(42, 3, "Sum")}),
        query(commission, exchange, voucher, type1, false, {asRead(43, 2, "Sum")}),
        query(commission, exchange, other, type1, false, {asRead(43, 3, "Sum")}),
        // The refunded commission: raised to kopecks in two cells, turned in
        // the other two, as partners' statements have always had it.
        query(commission, kRefunds, voucher, type2, false, {kopecks(45, 2, Rule::CeilingHundredths, {"Sum"}, "Sum")}),
        query(commission, kRefunds, other, type2, false, {kopecks(45, 3, Rule::Negated, {"Sum"}, "Sum")}),
        query(commission, kRefunds, voucher, type1, false, {kopecks(46, 2, Rule::Negated, {"Sum"}, "Sum")}),
        query(commission, kRefunds, other, type1, false, {kopecks(46, 3, Rule::CeilingHundredths, {"Sum"}, "Sum")}),
        {{"Select  Count(*) From vCupons_lazy",
          "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))", types12,
          SqlLine::period()},
         false,
         {count(61, 4)}},
        {{"Select  Count(*) From vCupons_lazy", kRefunds, types12, SqlLine::period()}, false, {count(62, 4)}},
        {{"Select  Count(*) From vCupons_lazy", "Where IDOPERATIONTYPE <> 2", types12, "and IDpayTYPE = 3",
          SqlLine::period()},
         false,
         {count(63, 4)}},
    };
    return layout;
}

// ---- Дальавиа ---------------------------------------------------------------

namespace {

struct DalaviaColumn {
    int column;
    const char* line;          // the carriage or pay line
    const char* prefixedLine;  // the same on the aliased SELL s
};

const char* const kDalaviaSales = "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5))";
const char* const kDalaviaBlank = "and IDBSO = 9";

// Each charge with its own payment-order twin.
LetterBlock dalaviaSales(const DalaviaColumn& c, std::vector<LetterCell> cells) {
    return {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS), SUM(CKS), SUM(PriceP) PriceP, SUM(AGSP) AgsP, "
             "SUM(CKSP) CksP, SUM(TaxRUP) TaxRuP, Sum(Commision) Commision, Sum(Fuel) Fuel From Sell",
             kDalaviaSales, c.line, kDalaviaBlank, SqlLine::period()},
            true,
            std::move(cells)};
}

// Refunds with the penalties on their blanks dated in the period, summed
// once per blank.
LetterBlock dalaviaRefunds(const char* select, const DalaviaColumn& c, std::vector<LetterCell> cells) {
    return {{select, salePenalties("left join", PenaltyDates::InPeriod), "Where s.IDOPERATIONTYPE = 2",
             c.prefixedLine, "and s.IDBSO = 9", SqlLine::period("s.")},
            true,
            std::move(cells)};
}

const char* const kJoinedRefunds =
    "Select Count(*), SUM(s.Price), SUM(s.TaxRU), SUM(s.AGS), SUM(s.CKS), sum(v.Fine), Sum(s.Commision) Commision, "
    "Sum(v.Commision) Commision1  From Sell s";

LetterBlock dalaviaCount(const char* operation, const char* carriage, int row, int column) {
    std::vector<SqlLine> lines{"Select  Count(*) From Sell", operation};
    if (carriage) lines.push_back(carriage);
    lines.insert(lines.end(), {kDalaviaBlank, SqlLine::period()});
    return {std::move(lines), false, {count(row, column)}};
}

const char* const kVoids = "Where IDOPERATIONTYPE = 3";

// The refunds' and their penalties' commission, turned.
LetterCell refundCommission(int row, int column) {
    return kopecks(row, column, Rule::Negated, {"Commision", "Commision1"});
}

}  // namespace

LetterLayout dalaviaLetter(int reportAP) {
    const DalaviaColumn domestic{4, "and IDCarryType=2", "and s.IDCarryType=2"};
    const DalaviaColumn local{3, "and IDCarryType=1", "and s.IDCarryType=1"};
    const std::string subagent = "Cубагента ";  // a Latin C, as partners know the letter
    if (reportAP == 1) {
        LetterLayout layout{kDalaviaTemplates[1],
                            {{6, 4, {PeriodTextPart{"За период с ", " по "}}},
                             {6, 1, {subagent, bound(param::kShortName)}},
                             {52, 5, {bound(param::kDirector)}},
                             {55, 5, {bound(param::kBuhgalter)}}},
                            {}};
        for (const DalaviaColumn& c : {domestic, local})
            layout.blocks.push_back(dalaviaSales(
                c, {number(15, c.column, {"Sum", "PriceP"}, "Sum"), number(17, c.column, {"Sum1", "TaxRuP"}, "Sum1"),
                    number(18, c.column, {"Sum2", "AgsP"}, "Sum2"), number(42, c.column, {"Sum3", "CksP"}, "Sum3"),
                    number(20, c.column, {"Fuel"}), number(19, c.column, {"Commision"})}));
        // The refunded tax cut to whole roubles, plus the penalties as they are.
        LetterCell taxAndFines{23, 4, Rule::Custom};
        taxAndFines.custom = [](const ResultRow& row) {
            double value = static_cast<double>(money::truncatedAbsolute(row.number("Sum1"))) + row.number("Sum4");
            return numberCell(value, Kind::Kopecks);
        };
        layout.blocks.push_back(dalaviaRefunds(
            kJoinedRefunds, domestic,
            {whole(22, 4, Rule::RoundedAbsolute, {"Sum"}), taxAndFines,
             whole(24, 4, Rule::TruncatedAbsolute, {"Sum2"}, false), whole(43, 4, Rule::RoundedAbsolute, {"Sum3"}),
             refundCommission(25, 4)}));
        layout.blocks.push_back(
            {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS), SUM(CKS), Sum(Commision) Commision From Sell",
              kRefunds, "and IDCarryType=1", kDalaviaBlank, SqlLine::period()},
             true,
             {whole(22, 3, Rule::RoundedAbsolute, {"Sum"}), whole(23, 3, Rule::RoundedAbsolute, {"Sum1"}),
              whole(24, 3, Rule::RoundedAbsolute, {"Sum2"}), whole(46, 3, Rule::RoundedAbsolute, {"Sum3"}),
              number(25, 3, {"Commision"})}});
        layout.blocks.push_back(dalaviaCount(kVoids, nullptr, 49, 5));
        layout.blocks.push_back(dalaviaCount(kDalaviaSales, nullptr, 47, 5));
        layout.blocks.push_back(dalaviaCount(kRefunds, nullptr, 48, 5));
        return layout;
    }
    if (reportAP == 2) {
        LetterLayout layout{kDalaviaTemplates[2],
                            {{6, 4, {PeriodTextPart{"За период с ", " по "}}},
                             {6, 1, {subagent, bound(param::kShortName)}},
                             {39, 5, {bound(param::kDirector)}},
                             {42, 5, {bound(param::kBuhgalter)}},
                             {10, 3, {bound(param::kPhone)}}},
                            {}};
        for (const DalaviaColumn& c : {domestic, local})
            layout.blocks.push_back(dalaviaSales(
                c, {number(15, c.column, {"Sum", "PriceP"}), number(18, c.column, {"Sum3", "AgsP", "Sum2", "CksP", "Fuel"}),
                    number(17, c.column, {"Sum1", "TaxRuP"}), number(19, c.column, {"Commision"})}));
        // The refunded fees have a row of their own.
        for (const DalaviaColumn& c : {domestic, local})
            layout.blocks.push_back(dalaviaRefunds(
                kJoinedRefunds, c,
                {whole(22, c.column, Rule::RoundedAbsolute, {"Sum"}),
                 whole(24, c.column, Rule::TruncatedAbsolute, {"Sum4"}, false),
                 whole(23, c.column, Rule::TruncatedAbsolute, {"Sum1"}, false), refundCommission(25, c.column),
                 whole(26, c.column, Rule::TruncatedAbsolute, {"Sum2", "Sum3"}, false)}));
        for (const DalaviaColumn& c : {domestic, local}) {
            layout.blocks.push_back(dalaviaCount(kVoids, c.line, 36, c.column));
            layout.blocks.push_back(dalaviaCount(kDalaviaSales, c.line, 34, c.column));
            layout.blocks.push_back(dalaviaCount(kRefunds, c.line, 35, c.column));
        }
        return layout;
    }
    if (reportAP == 4) {
        const DalaviaColumn domestic4{7, domestic.line, domestic.prefixedLine};
        const DalaviaColumn local4{6, local.line, local.prefixedLine};
        LetterLayout layout{kDalaviaTemplates[3],
                            {{3, 6, {PeriodTextPart{"с ", " по "}}},
                             {3, 2, {bound(param::kShortName)}},
                             {50, 6, {bound(param::kDirector)}},
                             {52, 6, {bound(param::kBuhgalter)}},
                             {5, 2, {bound(param::kPhone)}}},
                            {}};
        for (const DalaviaColumn& c : {domestic4, local4})
            layout.blocks.push_back(dalaviaSales(
                c, {number(10, c.column, {"Sum", "PriceP"}, "Sum"), number(14, c.column, {"Sum1", "TaxRuP"}, "Sum1"),
                    number(13, c.column, {"Sum2", "AgsP"}, "Sum2"), number(12, c.column, {"Fuel"}),
                    number(15, c.column, {"Commision"})}));
        for (const DalaviaColumn& c : {domestic4, local4})
            layout.blocks.push_back(dalaviaRefunds(
                "Select Count(*), SUM(s.Price), SUM(s.Fuel) fuel, SUM(s.AGS) ags, SUM(s.CKS) cks, sum(v.Fine) fine, "
                "Sum(s.Commision) Commision, Sum(v.Commision) Commision1  From Sell s",
                c,
                {whole(17, c.column, Rule::RoundedAbsolute, {"Sum"}), kopecks(22, c.column, Rule::Sum, {"fine"}),
                 whole(19, c.column, Rule::TruncatedAbsolute, {"fuel"}, false),
                 whole(21, c.column, Rule::TruncatedAbsolute, {"ags"}, false),
                 whole(20, c.column, Rule::RoundedAbsolute, {"cks"}), refundCommission(23, c.column)}));
        layout.blocks.push_back(dalaviaCount(kVoids, nullptr, 47, 7));
        layout.blocks.push_back(dalaviaCount(kDalaviaSales, nullptr, 45, 7));
        layout.blocks.push_back(dalaviaCount(kRefunds, nullptr, 46, 7));
        return layout;
    }
    // By pay kind: cash in column 5, military vouchers in column 6.
    const DalaviaColumn cash{5, "and IDPayType=1", "and s.IDPayType=1"};
    const DalaviaColumn voucher{6, "and IDPayType=3", "and s.IDPayType=3"};
    LetterLayout layout{kDalaviaTemplates[0], {{5, 1, {PeriodTextPart{"За период с ", " по "}}}}, {}};
    for (const DalaviaColumn& c : {cash, voucher})
        layout.blocks.push_back(
            {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS), SUM(CKS) CKS, SUM(PriceP) PriceP, SUM(AGSP) AgsP, "
              "SUM(CKSP) CksP, SUM(TaxRUP) TaxRuP, Sum(Commision) Commision  From Sell",
              kDalaviaSales, kDalaviaBlank, c.line, SqlLine::period()},
             true,
             {number(10, c.column, {"Sum", "PriceP"}, "Sum"), number(11, c.column, {"Sum1", "TaxRuP"}, "Sum1"),
              asRead(17, c.column, "CKS"), number(15, c.column, {"Commision"})}});
    for (const DalaviaColumn& c : {cash, voucher})
        layout.blocks.push_back(dalaviaRefunds(
            "Select Count(*), SUM(s.Price) Price, SUM(s.TaxRU) TaxRU, SUM(s.AGS), SUM(s.CKS) CKS, sum(v.Fine) fine "
            "From Sell s",
            c,
            {whole(13, c.column, Rule::RoundedAbsolute, {"Price"}), whole(14, c.column, Rule::RoundedAbsolute, {"TaxRU"}),
             whole(12, c.column, Rule::RoundedAbsolute, {"Fine"}), asRead(18, c.column, "CKS")}));
    return layout;
}

// ---- Ангара -----------------------------------------------------------------

LetterLayout angaraLetter(int reportAP) {
    const char* sales = "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or(IDOPERATIONTYPE = 6))";
    const char* penalties = "Where IDOPERATIONTYPE = 4";
    auto section = [](const char* select, const char* filter, bool guard, std::vector<LetterCell> cells) {
        return LetterBlock{{select, filter, "and IDBSO = 6", SqlLine::period()}, guard, std::move(cells)};
    };
    auto rounded = [](int row, int column, const char* field) {
        return whole(row, column, Rule::RoundedAbsolute, {field});
    };
    if (reportAP == 1) {
        LetterLayout layout{kAngaraTemplates[1],
                            {{2, 3, {PeriodTextPart{"с ", " по "}}},
                             {1, 2, {bound(param::kShortName)}},
                             {40, 4, {bound(param::kDirector)}},
                             {42, 4, {bound(param::kBuhgalter)}}},
                            {}};
        layout.accumulators = 1;  // the commission of sales and refunds
        layout.blocks = {
            section("Select Count(*), SUM(Price), SUM(Commision), Sum(PriceP) PriceP, Sum(TaxRuP) TaxRuP, "
                    "Sum(TaxRu) TaxRu From vCupons_lazy",
                    sales, true,
                    {number(11, 4, {"Sum", "PriceP"}, "Sum"), setTo(0, Rule::Sum, {"Sum1"}),
                     number(19, 4, {"TaxRu", "TaxRuP"})}),
            section("Select Count(*), SUM(Price), SUM(Commision), Sum(PriceP) PriceP, Sum(TaxRuP) TaxRuP, "
                    "Sum(Fuel) Fuel From vCupons_lazy",
                    kRefunds, true, {rounded(14, 4, "Sum"), addTo(0, Rule::Sum, {"Sum1"}, "Sum1")}),
            section("Select Count(*), SUM(Price) From vCupons_lazy", penalties, true, {rounded(13, 4, "Sum")}),
        };
        // Written whether or not the period had refunds.
        layout.after = {{23, 4, Rule::Sum, {}, Kind::Double, "", Store::Cell, 0}};
        return layout;
    }
    if (reportAP == 2) {
        LetterLayout layout{kAngaraTemplates[2],
                            {{3, 2, {PeriodTextPart{"Отчетный период с ", " по "}}},
                             {2, 2, {bound(param::kShortName)}},
                             {33, 4, {bound(param::kDirector)}},
                             {35, 4, {bound(param::kBuhgalter)}}},
                            {}};
        layout.blocks = {
            section("Select Count(*), SUM(Price), SUM(Commision), Sum(PriceP) PriceP, Sum(TaxRuP) TaxRuP, "
                    "Sum(TaxRu) TaxRu, Sum(AGSP) AGSP, Sum(AGS) AGS From vCupons_lazy",
                    sales, true,
                    {number(11, 4, {"Sum", "PriceP"}, "Sum"), number(22, 4, {"Sum1"}),
                     number(12, 4, {"TaxRu", "TaxRuP"}), number(13, 4, {"AGS", "AGSP"})}),
            section("Select Count(*), SUM(Price), SUM(Commision), Sum(PriceP) PriceP, Sum(TaxRuP) TaxRuP, "
                    "Sum(TaxRU) TaxRU, Sum(AGSP) AGSP, Sum(AGS) AGS From vCupons_lazy",
                    kRefunds, true,
                    {rounded(16, 4, "Sum"), whole(23, 4, Rule::TruncatedAbsolute, {"Sum1"}, false),
                     whole(17, 4, Rule::TruncatedAbsolute, {"TaxRu", "TaxRuP"}, false),
                     whole(18, 4, Rule::TruncatedAbsolute, {"AGS", "AGSP"}, false)}),
            section("Select Count(*), SUM(Price) From vCupons_lazy", penalties, true, {rounded(19, 4, "Sum")}),
        };
        return layout;
    }
    const char* amounts = "Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision), Sum(PriceP) PriceP, "
                          "Sum(TaxRuP) TaxRuP, Sum(Fuel) Fuel From Sell";
    LetterLayout layout{kAngaraTemplates[0],
                        {{4, 1, {PeriodTextPart{"с ", " по "}}},
                         {2, 1, {bound(param::kShortName)}},
                         {29, 3, {bound(param::kDirector)}},
                         {32, 3, {bound(param::kBuhgalter)}}},
                        {}};
    layout.blocks = {
        section(amounts, sales, true,
                {number(10, 3, {"Sum", "PriceP"}, "Sum"), number(11, 3, {"Sum1", "TaxRuP"}, "Sum1"),
                 asRead(12, 3, "Sum2"), asRead(13, 3, "Fuel")}),
        // The refund fuel stands on its own, whatever the commission.
        section(amounts, kRefunds, true,
                {rounded(15, 3, "Sum"), rounded(16, 3, "Sum1"),
                 put(18, 3, Rule::TruncatedHundredths, {"Sum2"}, Kind::Double, "Sum2"), asRead(19, 3, "Fuel")}),
        section("Select  Count(*),SUM(Price) From Sell", penalties, false, {asRead(17, 3, "Sum")}),
        section("Select  Count(*) From Sell", "Where IDOPERATIONTYPE = 3", false, {count(23, 3)}),
        section("Select  Count(*) From Sell", "Where (IDOPERATIONTYPE = 1 or  IDOPERATIONTYPE = 5)", false,
                {count(24, 3)}),
        section("Select  Count(*) From Sell", kRefunds, false, {count(25, 3)}),
    };
    return layout;
}

}  // namespace letters
