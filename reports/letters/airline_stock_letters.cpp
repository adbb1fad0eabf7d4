// The letters of ДАЛ, КрасЭйр, УралАвиа and Самара.
#include <optional>

#include "reports/letters/letter_parts.h"
#include "reports/letters/multi_section_letters.h"

namespace letters {

using namespace reports;
using namespace parts;

namespace {

// The outer parentheses matter because callers append further "and ..." lines. In SQL, "and" binds
// tighter than "or", so without them a blank or period filter would narrow only type 5 and let
// every type 1 row through.
const char* const kSales = "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5))";
// Adds operation type 6 to kSales. The sale blocks of uralLetter use it, under the same need for
// the outer parentheses.
const char* const kSalesWithExchange = "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or(IDOPERATIONTYPE = 6))";
// Carries the "Where" itself, so it must come before any filter line, and those lines must begin
// with "and".
const char* const kRefunds = "Where IDOPERATIONTYPE = 2";

}  // namespace

// ---- ДАЛ --------------------------------------------------------------------

LetterLayout dalLetter() {
    // Pairs an operation filter with the first of its three rows. The row also identifies the
    // section in the loop below, so moving sales from 14 or refunds from 18 means changing those
    // tests too.
    struct Section {
        const char* operation;
        int row;
    };
    struct PayColumn {
        int column;
        const char* payLine;  // nullptr: every pay kind
    };
    // With one row per carriage type, sales fill rows 14 to 16, refunds 18 to 20 and operation 4
    // rows 27 to 29.
    const Section sections[] = {{kSales, 14}, {kRefunds, 18}, {"Where IDOPERATIONTYPE = 4", 27}};
    const PayColumn columns[] = {{4, nullptr}, {5, "and IDPayType=3"}, {11, "and IDPayType=4"}};
    // The position here is the row offset: type 2 goes to the section's first row, type 1 to the
    // second and type 3 to the third. The refund rule for k == 0 and the tax rows further down
    // depend on this order too.
    const char* carriages[] = {"and IDCarryType=2", "and IDCarryType=1", "and IDCarryType=3"};
    const char* blank = "and IDBSO = 4";

    LetterLayout layout{kDalTemplate,
                        {{5, 4, {PeriodTextPart{"с ", " по "}}},
                         {59, 7, {bound(param::kDirector)}},
                         {63, 7, {bound(param::kBuhgalter)}},
                         {3, 4, {bound(param::kShortName)}}},
                        {}};
    // Makes one query per cell: three sections by three columns by three carriage types, 27 blocks
    // in all.
    for (const Section& section : sections) {
        const bool sales = section.row == 14, refunds = section.row == 18;
        for (const PayColumn& c : columns) {
            for (int k = 0; k < 3; ++k) {
                const int row = section.row + k;
                // Only the sales cells of column 4 also read PriceP. Unaliased sums are addressed
                // by position, Sum for the first and Sum1 for the second, so this flag must switch
                // the select text and the cell's field list together.
                const bool twin = sales && c.column == 4;
                std::vector<SqlLine> lines{twin ? "Select Count(*), SUM(Price), Sum(PriceP) From Sell"
                                                : "Select Count(*), SUM(Price) From Sell",
                                           section.operation};
                // Without a pay line the query takes every pay kind, so column 4 already includes
                // what columns 5 and 11 show. A sale with pay type 3 is counted in both 4 and 5,
                // and the columns must not be added up.
                if (c.payLine) lines.push_back(c.payLine);
                lines.insert(lines.end(), {carriages[k], blank, SqlLine::period()});
                // The default cell, replaced below for two cases that cannot meet, since a section
                // is never both sales and refunds. Sales in column 4 add the second sum, and
                // refunds there get their own rule.
                LetterCell cell = number(row, c.column, {"Sum"}, "Sum");
                if (twin) cell = number(row, 4, {"Sum", "Sum1"}, "Sum");
                // Column 4's refunds are shown positive: ВВЛ cut to kopecks,
                // the others turned; the pay-kind columns keep the stored sign.
                if (refunds && c.column == 4)
                    cell = kopecks(row, 4, k == 0 ? Rule::TruncatedHundredths : Rule::Negated, {"Sum"}, "Sum");
                layout.blocks.push_back({std::move(lines), true, {cell}});
            }
        }
    }
    const char* tax = "Select Count(*), SUM(TaxRU) From Sell";
    // Sales tax by carriage type goes to rows 45, 46 and 47, in the order of the carriages array.
    for (int k = 0; k < 3; ++k)
        layout.blocks.push_back(
            {{tax, kSales, carriages[k], blank, SqlLine::period()}, true, {number(45 + k, 4, {"Sum"}, "Sum")}});
    // No carriage line here, so row 48 holds the AGS sum of all carriage types together. The
    // refunds' tax in row 49 is likewise not split.
    layout.blocks.push_back({{"Select Count(*), SUM(AGS) From Sell", kSales, blank, SqlLine::period()},
                             true,
                             {number(48, 4, {"Sum"}, "Sum")}});
    layout.blocks.push_back({{tax, kRefunds, blank, SqlLine::period()},
                             true,
                             {kopecks(49, 4, Rule::TruncatedHundredths, {"Sum"}, "Sum")}});
    // The service charge of every operation on the stock.
    layout.blocks.push_back({{"Select Count(*), SUM(CKS) From Sell", "Where IDBSO = 4", SqlLine::period()},
                             true,
                             {number(54, 4, {"Sum"}, "Sum")}});
    return layout;
}

// ---- КрасЭйр ----------------------------------------------------------------

LetterLayout krasairLetter() {
    // The two carriage texts select the same type and differ only in spacing. Sales and refunds
    // use the first and the operation 4 blocks the second, so a change to one must be made in the
    // other.
    struct Column {
        int column;
        const char* carriage;
        const char* penaltyCarriage;
    };
    // The index in this array is also the accumulator number: column 4 gathers its commission in
    // accumulator 0 and column 5 in accumulator 1.
    const Column columns[] = {{4, "and IDCarryType = 2", "and IDCarryType=2"},
                              {5, "and IDCarryType = 1", "and IDCarryType=1"}};
    // Military vouchers and mutual offsets are counted apart.
    const char* payLine = "and IDPayType <> 3 and IDPayType <> 4";
    const char* blank = "and IDBSO = 11";
    // Narrower than kSales: operation type 5 is left out of this letter's sales.
    const char* sale = "Where IDOPERATIONTYPE = 1";
    LetterLayout layout{kKrasairTemplate,
                        {{3, 1, {PeriodTextPart{"за период", " по "}}},
                         {5, 1, {PeriodTextPart{"Сальдо взаиморасчётов на ", "", PeriodTextPart::FirstDay}}},
                         {27, 1, {PeriodTextPart{"Сальдо взаиморасчётов на ", "", PeriodTextPart::LastDay}}},
                         {31, 5, {bound(param::kDirector)}},
                         {34, 5, {bound(param::kBuhgalter)}}},
                        {}};
    layout.accumulators = 2;  // the commission of each column
    for (int i = 0; i < 2; ++i) {
        const Column& c = columns[i];
        // Unaliased sums are numbered in select order, and aliased ones keep their names. Here
        // Price is Sum, AGS is Sum1, CKS is Sum2, TaxRU is Sum3 and Commision is Sum4, so
        // inserting an unaliased sum shifts the names the cells must use.
        layout.blocks.push_back(
            {{"Select Count(*), SUM(Price), SUM(AGS), SUM(CKS), SUM(TaxRU), SUM(Commision), SUM(PriceP) PriceP, "
              "SUM(AGSP) AgsP, SUM(CKSP) CksP, SUM(TaxRUP) TaxRuP, Sum(Fuel) Fuel From vCupons_lazy",
              sale, payLine, blank, c.carriage, SqlLine::period()},
             true,
             {number(9, c.column, {"Sum", "PriceP"}, "Sum"), number(13, c.column, {"Sum1", "AgsP"}, "Sum1"),
              number(15, c.column, {"Sum2", "CksP"}, "Sum2"), number(10, c.column, {"Sum3", "TaxRuP"}, "Sum3"),
              addTo(i, Rule::Sum, {"Sum4"}), number(16, c.column, {"Fuel"})}});
    }
    const struct {
        int row;
        const char* payLine;
    } apart[] = {{24, "and IDPayType = 3"}, {23, "and IDPayType = 4"}};
    // These are the sales that payLine excludes above, pay type 3 in row 24 and pay type 4 in row
    // 23. They are read for carriage type 2 only, hence the fixed columns[0] and column 4.
    for (const auto& a : apart)
        layout.blocks.push_back({{"Select  Count(*),SUM(Price) From vCupons_lazy", sale, a.payLine, blank,
                                  columns[0].carriage, SqlLine::period()},
                                 true,
                                 {number(a.row, 4, {"Sum"}, "Sum")}});
    for (int i = 0; i < 2; ++i) {
        const Column& c = columns[i];
        // The select order differs from the sales query, so the names do too: commission is Sum2
        // here, not Sum4, and AGS is Sum3. The amounts are shown as rounded absolute values, while
        // the commission enters the accumulator with its stored sign, so a negative one lowers the
        // total.
        layout.blocks.push_back(
            {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision), SUM(AGS), Sum(Fuel) Fuel From vCupons_lazy",
              kRefunds, payLine, c.carriage, blank, SqlLine::period()},
             true,
             {whole(11, c.column, Rule::RoundedAbsolute, {"Sum"}), whole(12, c.column, Rule::RoundedAbsolute, {"Sum1"}),
              whole(14, c.column, Rule::RoundedAbsolute, {"Sum3"}), ungated(addTo(i, Rule::Sum, {"Sum2"})),
              ungated(number(17, c.column, {"Fuel"}))}});
    }
    // This loop must stay last: it adds the commission of operation 4 and then writes the
    // accumulator, by now holding sales and refunds as well, to row 20. Within the block, addTo
    // has to precede total for the same reason. The count gate is off because that total is due
    // even in a period without such operations.
    for (int i = 0; i < 2; ++i) {
        const Column& c = columns[i];
        layout.blocks.push_back({{"Select  Count(*), Sum(Price), SUM(Commision) From vCupons_lazy",
                                  "Where IDOPERATIONTYPE = 4", c.penaltyCarriage, blank, SqlLine::period()},
                                 false,
                                 {number(18, c.column, {"Sum"}), addTo(i, Rule::Sum, {"Sum1"}),
                                  total(20, c.column, i)}});
    }
    return layout;
}

// ---- УралАвиа ---------------------------------------------------------------

namespace {

// The order must match the titles in uralLetter, which are chosen by kCarriage values 0 to 2.
// Value 0, for example, goes with the ВВЛ title and carriage type 2.
const CarriageRules kUralCarriage{{"and IDCarryType = 2", "and IDCarryType = 1", "and IDCarryType = 3"}, ""};

}  // namespace

// Builds one letter in two forms. With feeRows it takes the shifted template and adds a sales and
// a refund block for AGS and fuel; the other blocks are shared and only move down.
LetterLayout uralLetter(bool feeRows) {
    // The shift applies once for each pair of fee rows above a cell. Sales fees in rows 15 and 16
    // push the refunds down by s, so the fare goes from 16 to 18. Refund fees in 22 and 23 push
    // everything below by another s, so the domestic commission goes from 20 to 24 and the
    // director from 42 to 46.
    const int s = feeRows ? 2 : 0;
    const SqlLine carriage = SqlLine::carriage(kUralCarriage);
    const SqlLine blank{"and IDBSO = ", bound(param::kBlank)};
    // The same blank filter qualified with the alias c, for queries that join a second table to
    // the coupons.
    const SqlLine blankC{"and c.IDBSO = ", bound(param::kBlank)};
    // Supplies the filters common to the sale blocks, so a caller gives only the select and its
    // cells. The blank and carriage lines are captured by reference, which holds because the
    // lambda is used only inside this function.
    auto saleBlock = [&](const char* select, std::vector<LetterCell> cells) {
        return LetterBlock{{select, kSalesWithExchange, blank, carriage, SqlLine::period()}, true, std::move(cells)};
    };
    auto refundBlock = [&](const char* select, std::vector<LetterCell> cells) {
        return LetterBlock{{select, kRefunds, blank, carriage, SqlLine::period()}, true, std::move(cells)};
    };

    std::vector<HeaderCell> header{{6, 1, {PeriodTextPart{"с ", " по "}}},
                                   {1, 1, {std::string("Субагент: "), bound(param::kShortName)}}};
    const char* titles[] = {"по продаже авиаперевозок по ВВЛ", "по продаже авиаперевозок по СНГ, МВЛ",
                            "по продаже авиаперевозок по ИНТ"};
    // All three titles aim at row 5, column 1. The conditions exclude one another, so at most one
    // of them is written.
    for (int item = 0; item < 3; ++item)
        header.push_back({5, 1, {std::string(titles[item])}, ifEquals(param::kCarriage, item)});
    // The names stand below every amount; no block writes there.
    header.push_back({42 + 2 * s, 3, {bound(param::kDirector)}});
    header.push_back({44 + 2 * s, 3, {bound(param::kBuhgalter)}});

    LetterLayout layout{feeRows ? kUralShiftedTemplate : kUralTemplate, header, {}};
    layout.accumulators = 1;  // the commission part carried into the next block's cell
    auto& blocks = layout.blocks;
    blocks.push_back(saleBlock("Select Count(*), SUM(Price), SUM(PriceP) From vCupons_lazy",
                               {number(11, 3, {"Sum", "Sum1"}, "Sum")}));
    blocks.push_back(saleBlock("Select Count(*), SUM(TaxRU), Sum(TaxRUP) From vCupons_lazy",
                               {number(13, 3, {"Sum", "Sum1"}, "Sum")}));
    blocks.push_back(saleBlock("Select Count(*), SUM(CKS), Sum(CksP) From vCupons_lazy",
                               {number(12, 3, {"Sum", "Sum1"}, "Sum")}));
    if (feeRows) {
        const char* fees = "Select Count(*), SUM(AGS), Sum(AGSP), Sum(Fuel) Fuel From vCupons_lazy";
        blocks.push_back(saleBlock(fees, {number(15, 3, {"Sum", "Sum1"}, "Sum"), number(16, 3, {"Fuel"})}));
        // Rows 22 and 23 are given outright, without s, because they exist only in the form with
        // fee rows.
        blocks.push_back(refundBlock(
            fees, {whole(22, 3, Rule::RoundedAbsolute, {"Sum", "Sum1"}), number(23, 3, {"Fuel"})}));
    }
    blocks.push_back(refundBlock("Select Count(*), SUM(Price) From vCupons_lazy",
                                 {whole(16 + s, 3, Rule::RoundedAbsolute, {"Sum"})}));
    blocks.push_back(refundBlock("Select Count(*), SUM(TaxRU) From vCupons_lazy",
                                 {whole(18 + s, 3, Rule::RoundedAbsolute, {"Sum"})}));
    blocks.push_back(refundBlock("Select Count(*), SUM(CKS) From vCupons_lazy",
                                 {whole(17 + s, 3, Rule::RoundedAbsolute, {"Sum"})}));
    // The penalties of the refunded and the exchanged blanks, once per blank.
    const char* fines = "Select Count(*), SUM(v.Fine) From vCupons_lazy c";
    blocks.push_back({{fines, fineJoin("inner join", false), kRefunds, blank, carriage, SqlLine::period()},
                      true,
                      {whole(19 + s, 3, Rule::Integer, {"Sum"}, false)}});
    // Row 14 takes no shift in either form, since it stands above the first fee rows.
    blocks.push_back(
        {{fines, fineJoin("inner join", false), "Where IDOPERATIONTYPE = 6", blankC, carriage, SqlLine::period()},
         true,
         {whole(14, 3, Rule::Integer, {"Sum"}, false)}});

    // Commission: the coupons' own over every operation but penalties, and
    // the penalty commission of the blanks sold or exchanged.
    const char* own = "Select count(*) , sum(c.commision) From vCupons_lazy c";
    const char* ofPenalties = "Select count(*) , sum(v.commision) From vCupons_lazy c";
    // The operation test is part of the join, not of the Where. In a left join, a coupon of
    // another type stays in the result with v.commision null, and sum skips nulls, so it adds
    // nothing.
    const SqlLine penaltiesOfSales =
        fineJoinOn("left join", "c.NUMBER", false, "(c.IDOperationType = 1 or c.IDOperationType = 6)");
    // The closing 0 names the accumulator whose value is added to this cell, so the block holding
    // it must follow the one that sets accumulator 0.
    LetterCell domestic{20 + 2 * s, 3, Rule::Sum, {"Sum"}, Kind::Double, "", Store::Cell, 0};
    LetterCell international{24 + 2 * s, 3, Rule::Sum, {"Sum"}, Kind::Double, "", Store::Cell, 0};
    // The four commission blocks work in pairs: the first sets accumulator 0 and the second adds
    // it to its own sum when writing the cell. Their order must be kept, and no other use of
    // accumulator 0 may come between the two.
    blocks.push_back({{own, fineJoin("left join", false), "Where c.IDCarryTYPE = 2 and IDOperationType <>4 ", blankC,
                       carriage, SqlLine::period("c.")},
                      false,
                      {setTo(0, Rule::Sum, {"Sum"})}});
    blocks.push_back({{ofPenalties, penaltiesOfSales, "Where c.IDCarryTYPE = 2", blankC, carriage,
                       SqlLine::period("c."), "and  IDOperationType <>4 "},
                      false,
                      {domestic}});
    // Uses setTo, not addTo, because accumulator 0 still holds the domestic part. Adding would
    // carry that into the international row.
    blocks.push_back({{ofPenalties, penaltiesOfSales, "Where c.IDCarryTYPE = 1", blankC, carriage,
                       SqlLine::period("c."), "and  IDOperationType <>4 "},
                      false,
                      {setTo(0, Rule::Sum, {"Sum"})}});
    blocks.push_back({{own, fineJoin("left join", false), "Where c.IDCarryTYPE = 1", blankC, carriage,
                       SqlLine::period("c."), "and  IDOperationType <>4 "},
                      true,
                      {international}});
    return layout;
}

// ---- Самара -----------------------------------------------------------------

LetterLayout samaraLetter() {
    const char* blank = "and IDBSO = 3";
    // The carriers' codes are Cyrillic.
    const SqlLine e5 = SqlLine::airline("Е5");
    const SqlLine b7 = SqlLine::airline("7Б");
    const SqlLine pl = SqlLine::airline("ПЛ");
    // The narrowing list goes by position: first the carriage filter, placed before the blank
    // line, then the airline, placed after it. An empty list means neither, and nullopt skips the
    // carriage while keeping the airline second. So {std::nullopt, b7} gives select, operation,
    // blank, airline, period.
    auto block = [&](const char* select, const char* operation, std::vector<std::optional<SqlLine>> narrowing,
                     std::vector<LetterCell> cells) {
        std::vector<SqlLine> lines{select, operation};
        // The size is tested before the element because callers may pass an empty list, where
        // indexing would be undefined behaviour.
        if (narrowing.size() > 0 && narrowing[0]) lines.push_back(*narrowing[0]);
        lines.push_back(blank);
        if (narrowing.size() > 1 && narrowing[1]) lines.push_back(*narrowing[1]);
        lines.push_back(SqlLine::period());
        return LetterBlock{std::move(lines), true, std::move(cells)};
    };
    const char* fares = "Select Count(*), SUM(Price), SUM(PriceP) From vCupons_lazy";
    const char* refundFares = "Select Count(*), SUM(Price) From vCupons_lazy";
    auto twin = [](int row, int column) { return number(row, column, {"Sum", "Sum1"}, "Sum"); };
    // Turns the sign of a stored refund, so a negative sum appears as a positive whole number.
    auto turned = [](int row, int column) { return whole(row, column, Rule::NegatedWhole, {"Sum"}); };

    LetterLayout layout{kSamaraTemplate,
                        {{9, 2, {PeriodTextPart{"Сальдо на ", "", PeriodTextPart::FirstDay}}},
                         {45, 2, {PeriodTextPart{"Сальдо на ", "", PeriodTextPart::LastDay}}},
                         {3, 1, {std::string("Морвел:"), bound(param::kShortName)}},
                         {48, 4, {bound(param::kDirector)}},
                         {51, 4, {bound(param::kBuhgalter)}}},
                        {}};
    // This assignment replaces the whole list, so the penalty blocks must be appended after it.
    // Fares are split by airline, and for e5 by carriage type as well, while the AGS, CKS and
    // refund tax blocks pass an empty list and cover the whole blank stock.
    layout.blocks = {
        block(fares, kSales, {SqlLine("and IDCarryType=2"), e5}, {twin(11, 3)}),
        block(fares, kSales, {SqlLine("and IDCarryType=1"), e5}, {twin(12, 3)}),
        block(fares, kSales, {std::nullopt, b7}, {twin(13, 3)}),
        block(fares, kSales, {std::nullopt, pl}, {twin(15, 3)}),
        block("Select Count(*), SUM(AGS), Sum(AgsP) From vCupons_lazy", kSales, {}, {twin(16, 3)}),
        block("Select Count(*), SUM(CKS), Sum(CksP), Sum(Fuel) Fuel From vCupons_lazy", kSales, {},
              {twin(17, 4), number(21, 4, {"Fuel"})}),
        block(refundFares, kRefunds, {SqlLine("and IDCarryType=2"), e5}, {turned(25, 3)}),
        block(refundFares, kRefunds, {SqlLine("and IDCarryType=1"), e5}, {turned(26, 3)}),
        block(refundFares, kRefunds, {std::nullopt, b7}, {turned(27, 3)}),
        block("Select Count(*), SUM(AGS) From vCupons_lazy", kRefunds, {}, {turned(29, 3)}),
        block("Select Count(*), SUM(CKS) From vCupons_lazy", kRefunds, {}, {turned(28, 4)}),
        block("Select Count(*), SUM(TaxRU), Sum(Fuel) Fuel From vCupons_lazy", kRefunds, {},
              {turned(30, 3), number(31, 4, {"Fuel"})}),
    };
    // The penalties of refunded and of voided blanks, once per blank.
    for (const auto& [operation, row] : {std::pair{kRefunds, 19}, std::pair{"Where IDOPERATIONTYPE = 3", 20}})
        layout.blocks.push_back({{"Select Count(*), SUM(v.Fine) From vCupons_lazy c", fineJoin("inner join", false),
                                  operation, blank, SqlLine::period()},
                                 true,
                                 {whole(row, 3, Rule::Integer, {"Sum"}, false)}});
    return layout;
}

}  // namespace letters
