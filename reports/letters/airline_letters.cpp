// The letters of Пулково, ВимАвиа, Аэрофлот and ТрансАэро.
#include "reports/letters/letter_parts.h"
#include "reports/letters/settlement_letters.h"

namespace letters {

using namespace reports;
using namespace parts;

namespace {

const SqlLine kBlank{"and IDBSO = ", bound(param::kBlank)};
// The outer brackets matter: further "and" lines are appended, and without them these would bind
// to the last alternative only, letting the others through unfiltered.
const char* const kSalesWithExchange = "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or(IDOPERATIONTYPE = 6))";

}  // namespace

// ---- Пулково ----------------------------------------------------------------

LetterLayout pulkovoLetter() {
    // Both sums have aliases, so the cells read them as Price and PriceP. The penalties select
    // below leaves its sum unnamed, and it is read as Sum.
    const char* totals = "Select Count(*), SUM(Itogo) Price , Sum(ItogoP) PriceP  From vCupons_lazy";
    // Refund penalties kept, then the exchange penalties added; written
    // whatever the exchange block finds, so refund penalties are not lost.
    const char* penalties = "Select Count(*), SUM(v.Fine) From vCupons_lazy c";
    // Two pairs of blocks. The first pair fills rows 11 and 12, one per carriage type. The second
    // works on accumulator 0 and depends on order: the refund block sets it and the exchange block
    // adds to it, so swapping them would lose the exchange penalties. The alias `v` in the
    // penalties select is not in its From clause and has to come from fineJoin.
    LetterLayout layout{
        kPulkovoTemplate,
        {{5, 3, {PeriodTextPart{"", "", PeriodTextPart::FirstDay}}},
         {3, 1, {bound(param::kShortName)}},
         {29, 3, {bound(param::kDirector)}}},
        {
            {{totals, "Where IDCarryType = 1", "and IDBSO = 15", SqlLine::period()},
             true,
             {number(11, 2, {"Price", "PriceP"})}},
            {{totals, "Where IDCarryType = 2", "and IDBSO = 15", SqlLine::period()},
             true,
             {number(12, 2, {"Price", "PriceP"})}},
            {{penalties, fineJoin("inner join", false), "Where c.IDOPERATIONTYPE = 2", "and c.IDBSO = 15",
              SqlLine::period("c.")},
             true,
             {setTo(0, Rule::Integer, {"Sum"})}},
            {{penalties, fineJoin("inner join", false), "Where c.IDOPERATIONTYPE = 6", "and c.idbso= 15",
              SqlLine::period("c.")},
             true,
             {addTo(0, Rule::Integer, {"Sum"})}},
        }};
    // Writes accumulator 0 to row 16 once the blocks are done: refund penalties of 300 and
    // exchange penalties of 200 give 500.
    layout.after = {total(16, 2, 0)};
    layout.accumulators = 1;
    return layout;
}

// ---- ВимАвиа ----------------------------------------------------------------

namespace {

// One column of the sheet with the SQL lines that pick its coupons: a carriage type and a set of
// stock lines.
struct VimColumn {
    int column;
    const char* carriage;
    std::vector<SqlLine> stock;
};

// Puts a statement together in the order SQL needs: the select, a filter that must open with
// "Where", then the lines that begin with "and", the period last. A filter without its "Where"
// would leave the rest hanging.
LetterBlock vimBlock(const VimColumn& c, const char* select, const char* filter, std::vector<LetterCell> cells) {
    std::vector<SqlLine> lines{select, filter, c.carriage};
    for (const SqlLine& line : c.stock) lines.push_back(line);
    lines.push_back(SqlLine::period());
    return {std::move(lines), true, std::move(cells)};
}

}  // namespace

LetterLayout vimAviaLetter() {
    // The two stock filters: `own` takes the blank from the run's params, while `clearing` fixes
    // IDBSO at 2 and adds the airline line.
    const std::vector<SqlLine> own{kBlank};
    const std::vector<SqlLine> clearing{SqlLine::airline("NN"), "and IDBSO = 2"};
    // Each half is a pair of neighbouring columns, 4 and 5 for `own`, 6 and 7 for `clearing`.
    // Within a half carriage type 2 comes first, so the left column is not type 1.
    const VimColumn halves[2][2] = {{{4, "and IDCarryType=2", own}, {5, "and IDCarryType=1", own}},
                                    {{6, "and IDCarryType=2", clearing}, {7, "and IDCarryType=1", clearing}}};
    // The sum is aliased here, so cells of the blocks that use this select must ask for Price; Sum
    // would not be there.
    const char* payList = "Select Count(*), SUM(Price) Price From vCupons_lazy";
    LetterLayout layout{kVimAviaTemplate,
                        {{4, 2, {PeriodTextPart{" с ", " по "}}},
                         {2, 2, {bound(param::kShortName)}},
                         {41, 3, {bound(param::kDirector)}},
                         {43, 3, {bound(param::kBuhgalter)}}},
                        {}};
    // Five kinds of block for two columns in each of two halves make 20 statements.
    for (const auto& half : halves) {
        // Unaliased sums are read by position: Sum, Sum1, Sum2, Sum3. Here Sum2 is SUM(Commision),
        // for row 23, and Sum3 is SUM(AGS), for row 16. The refund select further down lists these
        // two the other way round, so there Sum2 is the AGS amount that joins the taxes in row 20,
        // and Sum3 is the commission negated into row 26. Reordering either select silently swaps
        // the cells.
        for (const VimColumn& c : half)
            layout.blocks.push_back(vimBlock(
                c,
                "Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision), SUM(AGS), SUM(PriceP) PriceP, "
                "SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP, Sum(IVU) IVU, Sum(Bron) Bron, Sum(BackPay) BackPay From vCupons_lazy",
                kSalesWithExchange,
                {number(11, c.column, {"Sum", "PriceP"}), number(15, c.column, {"Sum1", "TaxRUP"}),
                 number(16, c.column, {"Sum3", "AGSP"}), number(23, c.column, {"Sum2"}),
                 number(14, c.column, {"IVU", "Bron", "BackPay"})}));
        // Row 20 adds the fee to the taxes in every column: the other form
        // subtracted a negative fee.
        for (const VimColumn& c : half)
            layout.blocks.push_back(vimBlock(
                c,
                "Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS), SUM(Commision), Sum(IVU) IVU, Sum(Bron) Bron, "
                "Sum(BackPay) BackPay  From vCupons_lazy",
                "Where IDOPERATIONTYPE = 2",
                {put(19, c.column, Rule::RoundedAbsolute, {"Sum"}, Kind::Integer, "Sum"),
                 put(20, c.column, Rule::RoundedAbsolute, {"Sum1", "Sum2"}, Kind::Integer, "Sum1"),
                 put(26, c.column, Rule::Negated, {"Sum3"}, Kind::Double),
                 number(21, c.column, {"IVU", "Bron", "BackPay"})}));
        // Operation type 4 has a row of its own, 17. The select also brings SUM(TaxRU), but only
        // the first sum goes to the sheet.
        for (const VimColumn& c : half)
            layout.blocks.push_back(vimBlock(c, "Select Count(*), SUM(Price), SUM(TaxRU) From vCupons_lazy",
                                             "Where IDOPERATIONTYPE = 4", {number(17, c.column, {"Sum"}, "Sum")}));
        // Operation type 6 is taken here whatever its pay type; the brackets keep the three
        // alternatives together before the carriage, stock and period lines.
        for (const VimColumn& c : half)
            layout.blocks.push_back(vimBlock(c, payList, "Where ((IDPayType=1)or(IDPayType=5)or(IDOPERATIONTYPE = 6))",
                                             {number(30, c.column, {"Price"}, "Price")}));
        // The same select for pay type 2 alone, into row 33.
        for (const VimColumn& c : half)
            layout.blocks.push_back(
                vimBlock(c, payList, "Where IDPayType=2", {number(33, c.column, {"Price"}, "Price")}));
    }
    return layout;
}

// ---- Аэрофлот ---------------------------------------------------------------

namespace {

// The carriage id is the item plus one; every block filters on it.
const CarriageRules kAeroflotCarriage{{"and IDCarryType = 1", "and IDCarryType = 2", "and IDCarryType = 3"}, ""};

// Where a block's columns go, in the order the letter writes them: Sum,
// Sum1, Sum3, Fine1, Sum2, Fuel, Count. Row 0: the column goes nowhere.
struct AeroflotCells {
    // Each pair is {row, column}. The maps below are filled by position, in this order and not in
    // the order of writing: {{36, 3}, {36, 4}, {39, 4}, {37, 4}, {40, 4}, {41, 4}, {38, 4}} sends
    // the count to row 36 column 3, Sum to 36/4, Sum1 to 39/4, Sum3 to 37/4, Fine1 to 40/4, Sum2
    // to 41/4 and Fuel to 38/4. Moving a field here would shift every map.
    int count[2], sum[2], sum1[2], sum3[2], fine1[2], sum2[2], fuel[2];
};

// Turns a map of places into cells for the selects that share the order Price, TaxRU, Commision,
// AGS. With `feeSum` the Sum3 cell also reads CKS, so the select must return a column of that
// name.
std::vector<LetterCell> aeroflotCells(const AeroflotCells& at, bool feeSum) {
    std::vector<LetterCell> cells{number(at.sum[0], at.sum[1], {"Sum"}, "Sum"),
                                  number(at.sum1[0], at.sum1[1], {"Sum1"}, "Sum1")};
    cells.push_back(feeSum ? number(at.sum3[0], at.sum3[1], {"Sum3", "CKS"}, "Sum3")
                           : number(at.sum3[0], at.sum3[1], {"Sum3"}, "Sum3"));
    // Fine1 alone is tested for row 0; the other pairs must name a real place. Sales selects
    // return no Fine1, which is why their maps carry {0, 0} there.
    if (at.fine1[0]) cells.push_back(number(at.fine1[0], at.fine1[1], {"Fine1"}));
    // Sum2 is the third unnamed sum, the commission, and is written as currency.
    cells.push_back(put(at.sum2[0], at.sum2[1], Rule::Sum, {"Sum2"}, Kind::Currency));
    cells.push_back(number(at.fuel[0], at.fuel[1], {"Fuel"}));
    cells.push_back(count(at.count[0], at.count[1]));
    return cells;
}

// Builds a sales block. A null payLine takes every pay type. `voucher` switches to a shorter
// select that returns the count, Sum and PriceP and nothing else, so cells passed with it may read
// just those.
LetterBlock aeroflotSales(const char* payLine, std::vector<LetterCell> cells, bool voucher = false) {
    std::vector<SqlLine> lines{voucher ? "Select Count(*), SUM(Price), SUM(PriceP) PriceP From vCupons_lazy c"
                                       : "Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision), SUM(AGS), "
                                         "SUM(CKS) CKS, SUM(Fuel) Fuel From vCupons_lazy",
                               kSalesWithExchange, SqlLine::carriage(kAeroflotCarriage), "and IDBSO = 1"};
    // Goes in before the period line and must itself start with "and", as the Where clause is
    // already open.
    if (payLine) lines.push_back(payLine);
    lines.push_back(SqlLine::period());
    return {std::move(lines), true, std::move(cells)};
}

// Refunds and penalties with their blank's penalties summed once; the fine
// is the penalties', every other amount and the date the coupon's.
LetterBlock aeroflotJoined(const char* operation, const AeroflotCells& at) {
    // The join has to stand between the From clause and `operation`, which is a complete Where
    // line. The left join keeps coupons that have no penalty, so their prices still count.
    // SUM(c.CKS) has no alias, and the cells are therefore built with feeSum false; true would ask
    // for a CKS column this result lacks.
    return {{"Select Count(*), SUM(c.Price), SUM(c.TaxRU), SUM(c.Commision), SUM(c.AGS), SUM(c.CKS), "
             "SUM(c.Fuel) Fuel, Sum(v.Fine) Fine1 From vCupons_lazy c",
             fineJoin("left join", false), operation, SqlLine::carriage(kAeroflotCarriage), "and c.IDBSO = 1",
             SqlLine::period("c.")},
            true,
            aeroflotCells(at, false)};
}

// Gives three cells for the same place, each tied to one value of kCarriage, so at most one title
// is written.
std::vector<HeaderCell> carriageTitles(int row, int column) {
    std::vector<HeaderCell> cells;
    // In the order of the items, which must match kAeroflotCarriage: item 0 filters on type 1 and
    // is titled МВЛ, item 1 on type 2 and ВВЛ, item 2 on type 3 and ИНТ.
    const char* titles[] = {"Расчетное письмо МВЛ", "Расчетное письмо ВВЛ", "Расчетное письмо ИНТ"};
    for (int item = 0; item < 3; ++item)
        cells.push_back({row, column, {std::string(titles[item])}, ifEquals(param::kCarriage, item)});
    return cells;
}

}  // namespace

// Both variants use the same block builders and differ in template, places and the split of sales:
// variant 1 has one sales block, the other form two.
LetterLayout aeroflotLetter(bool variant1) {
    // Written with the `c.` prefix because both filters go to aeroflotJoined, where the coupons
    // carry that alias next to the joined penalties.
    const char* refunds = "Where (c.IDOPERATIONTYPE = 2)";
    const char* penalties = "Where (c.IDOPERATIONTYPE = 4)";
    if (variant1) {
        std::vector<HeaderCell> header{{3, 1, {PeriodTextPart{"Отчетный период с ", " по "}}}};
        for (HeaderCell& title : carriageTitles(1, 4)) header.push_back(title);
        header.push_back({111, 4, {bound(param::kDirector)}});
        header.push_back({113, 4, {bound(param::kBuhgalter)}});
        header.push_back({2, 5, {bound(param::kShortName)}});
        // Three blocks: sales of every pay type (hence nullptr), refunds, penalties. The maps must
        // agree with this template's rows; those of the other form belong to another template.
        return LetterLayout{
            kAeroflotVariant1Template, header,
            {aeroflotSales(nullptr, aeroflotCells({{18, 3}, {19, 4}, {22, 4}, {20, 4}, {0, 0}, {23, 5}, {21, 4}}, true)),
             aeroflotJoined(refunds, {{49, 3}, {50, 5}, {52, 5}, {55, 4}, {54, 4}, {51, 5}, {53, 5}}),
             aeroflotJoined(penalties, {{27, 3}, {28, 4}, {31, 4}, {29, 4}, {32, 4}, {33, 5}, {30, 4}})}};
    }
    std::vector<HeaderCell> header{{3, 1, {PeriodTextPart{"", " - "}}}};
    for (HeaderCell& title : carriageTitles(1, 1)) header.push_back(title);
    header.push_back({66, 4, {bound(param::kDirector)}});
    header.push_back({69, 4, {bound(param::kBuhgalter)}});
    // Sales are split by pay type so that no coupon falls into both blocks: everything but type 3
    // goes to rows 10 to 14, and type 3 goes to row 16 through the voucher select, with Sum and
    // PriceP in one cell and the count beside it.
    return LetterLayout{
        kAeroflotTemplate, header,
        {aeroflotSales("and IDPayType<>3 ",
                       aeroflotCells({{10, 3}, {10, 4}, {13, 4}, {11, 4}, {0, 0}, {14, 4}, {12, 4}}, true)),
         aeroflotSales("and IDPayType=3", {number(16, 4, {"Sum", "PriceP"}, "Sum"), count(16, 3)}, true),
         aeroflotJoined(refunds, {{36, 3}, {36, 4}, {39, 4}, {37, 4}, {40, 4}, {41, 4}, {38, 4}}),
         aeroflotJoined(penalties, {{19, 3}, {19, 4}, {22, 4}, {20, 4}, {23, 4}, {24, 4}, {21, 4}})}};
}

// ---- ТрансАэро --------------------------------------------------------------

namespace {

// The radio group's line: applied always, or (the refund penalties) left
// out while ReportCarryType is on.
const CarriageRules kTransaeroCarriage{{"", "and IDCarryType = 2", "and IDCarryType = 1"}, ""};
// Item 0 adds no carriage filter, item 1 means type 2 and item 2 type 1. This differs from the
// Aeroflot rules, where the type is the item plus one.
const CarriageRules kTransaeroCarriageUnlessSet{{"", "and IDCarryType = 2", "and IDCarryType = 1"},
                                                param::kCarryTypeOff};

}  // namespace

// One money column, 6, for whichever carriage item the run has chosen; the choice changes the
// filter, the title in row 8 and the row of the sales commission.
LetterLayout transaeroOneColumnLetter() {
    const SqlLine carriage = SqlLine::carriage(kTransaeroCarriage);
    std::vector<LetterCell> sales{number(12, 6, {"Sum", "PriceP"}, "Sum"),
                                  number(14, 6, {"Sum1", "TaxRUP", "Sum3", "AGSP", "Fuel"}, "Sum1")};
    // Indexed by the carriage item, so the order is not that of the rows: item 0 writes to row 22,
    // item 1 to 20, item 2 to 21. The condition on each cell lets one of the three through per
    // run.
    const int commissionRows[] = {22, 20, 21};  // Общий, ВВЛ, МВЛ
    for (int item = 0; item < 3; ++item)
        sales.push_back(when(put(commissionRows[item], 6, Rule::Sum, {"Sum2"}, Kind::Currency),
                             ifEquals(param::kCarriage, item)));
    // Three blocks: sales, refund penalties for row 15, and refunds. Penalties also appear in row
    // 19 from the refund block, and the two can differ: that block always applies the carriage
    // line, while the row 15 block uses the rules that depend on kCarryTypeOff. For item 0 no
    // carriage title is written. Both wide selects list the commission third, so Sum2 means the
    // same in each.
    return LetterLayout{
        kTransaeroOneColumnTemplate,
        {{6, 1, {PeriodTextPart{"за период с ", " по "}}},
         {3, 1, {bound(param::kShortName)}},
         {50, 4, {bound(param::kDirector)}},
         {48, 4, {bound(param::kBuhgalter)}},
         {8, 1, {std::string("Тип отчет  ВВЛ")}, ifEquals(param::kCarriage, 1)},
         {8, 1, {std::string("Тип отчет  МВЛ")}, ifEquals(param::kCarriage, 2)}},
        {
            {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision), SUM(AGS), SUM(PriceP) PriceP, "
              "SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP, Sum(Fuel) Fuel, Sum(Fine) Fine From vCupons_lazy",
              kSalesWithExchange, carriage, kBlank, SqlLine::period()},
             true,
             sales},
            {{"Select Count(*),  Sum(v.Fine) Fine From vCupons_lazy c", fineJoin("left join", true),
              "Where (c.IDOPERATIONTYPE = 2)", SqlLine::carriage(kTransaeroCarriageUnlessSet), kBlank,
              SqlLine::period("c.")},
             true,
             {number(15, 6, {"Fine"})}},
            // The refunds' commission stands in a cell of its own.
            {{"Select Count(*), SUM(c.Price), SUM(c.TaxRU), SUM(c.Commision), SUM(c.AGS), SUM(c.PriceP) PriceP, "
              "SUM(c.TaxRUP) TaxRUP, SUM(c.AGSP) AGSP, Sum(c.Fuel) Fuel, Sum(v.Fine) Fine From vCupons_lazy c",
              fineJoin("left join", false), "Where (c.IDOPERATIONTYPE = 2)", carriage, kBlank, SqlLine::period("c.")},
             true,
             {put(16, 6, Rule::RoundedAbsolute, {"Sum", "PriceP"}, Kind::Integer, "Sum"),
              put(18, 6, Rule::RoundedAbsolute, {"Sum1", "TaxRUP", "Sum3", "AGSP", "Fuel"}, Kind::Integer, "Sum1"),
              number(19, 6, {"Fine"}), put(23, 6, Rule::Sum, {"Sum2"}, Kind::Currency)}},
        }};
}

// Fills two columns, one per carriage type, with a separate statement for each cell group and
// column. Five loops over two columns give ten blocks.
LetterLayout transaeroTwoColumnLetter() {
    struct Column {
        int column;
        const char* carriage;
        int orderTotal;  // the accumulator of the payment-order part of cash takings
        const char* gap;  // the ВВЛ blocks spell some selects with two blanks before From
    };
    // Column 5 holds carriage type 2 and comes first; column 4 holds type 1. Each has its own
    // accumulator, so their takings do not mix.
    const Column columns[] = {{5, "and IDCarryType=2", 0, "  "}, {4, "and IDCarryType=1", 1, " "}};
    LetterLayout layout{kTransaeroTemplate,
                        {{5, 7, {PeriodTextPart{"За период с ", " по "}}}, {5, 3, {bound(param::kShortName)}}},
                        {}};
    // One per column; orderTotal is used as the index, so a further column would need this raised
    // as well.
    layout.accumulators = 2;
    // Completes a statement with the lines shared by all blocks of this letter. The select is
    // taken as a std::string because some callers join it from pieces.
    auto block = [](const Column& c, std::string select, const char* filter, std::vector<LetterCell> cells) {
        return LetterBlock{{std::move(select), filter, c.carriage, kBlank, SqlLine::period()}, true, std::move(cells)};
    };
    // Sales here are operation types 1 and 5; type 6 is not included, unlike in
    // kSalesWithExchange. The commission, Sum2, is written by a different rule in each column: as
    // currency in column 5, through number() in column 4.
    for (const Column& c : columns)
        layout.blocks.push_back(block(
            c,
            "Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision), SUM(AGS), SUM(PriceP) PriceP, "
            "SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP, Sum(Fuel) Fuel From vCupons_lazy",
            "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5))",
            {number(14, c.column, {"Sum", "PriceP"}, "Sum"), number(16, c.column, {"Sum1", "TaxRUP"}, "Sum1"),
             number(17, c.column, {"Sum3", "AGSP"}, "Sum3"),
             c.column == 5 ? put(18, 5, Rule::Sum, {"Sum2"}, Kind::Currency) : number(18, 4, {"Sum2"}, "Sum2"),
             number(19, c.column, {"Fuel"})}));
    // This select puts AGS before Commision, the reverse of the sales select. So Sum2 goes to row
    // 24 as AGS, and Sum3 is the commission, negated into row 25.
    for (const Column& c : columns)
        layout.blocks.push_back(block(
            c, std::string("Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS), SUM(Commision), Sum(Fuel) Fuel") +
                   c.gap + "From vCupons_lazy",
            "Where IDOPERATIONTYPE = 2",
            {put(21, c.column, Rule::RoundedAbsolute, {"Sum"}, Kind::Integer, "Sum"),
             put(23, c.column, Rule::RoundedAbsolute, {"Sum1"}, Kind::Integer, "Sum1"),
             put(24, c.column, Rule::RoundedAbsolute, {"Sum2"}, Kind::Integer, "Sum2"),
             put(25, c.column, Rule::Negated, {"Sum3"}, Kind::Double), number(26, c.column, {"Fuel"})}));
    // Penalties, cash and non-cash takings get cells of their own per column.
    for (const Column& c : columns)
        layout.blocks.push_back(block(c, "Select Count(*), SUM(Price) From vCupons_lazy", "Where IDOPERATIONTYPE = 4",
                                      {number(27, c.column, {"Sum"}, "Sum")}));
    // Each block does two things: Sum, the Price total, goes to row 29, and Sum1, the PriceP
    // total, is added to the column's accumulator for the loop below.
    for (const Column& c : columns)
        layout.blocks.push_back(block(c, std::string("Select Count(*), SUM(Price), SUM(PriceP)") + c.gap + "From vCupons_lazy",
                                      "Where ((IDPayType=1)or(IDPayType=5)or(IDPayType=7))",
                                      {number(29, c.column, {"Sum"}, "Sum"), addTo(c.orderTotal, Rule::Sum, {"Sum1"})}));
    // Must follow the loop above, which fills the accumulators these cells refer to.
    for (const Column& c : columns) {
        LetterCell nonCash = number(30, c.column, {"Sum"}, "Sum");
        // Ties the row 30 cell to its own column's accumulator: 0 for column 5 and 1 for column 4.
        // number() takes no accumulator in this call, so it is set on the finished cell.
        nonCash.accumulator = c.orderTotal;
        layout.blocks.push_back(block(c, std::string("Select Count(*), SUM(Price)") + c.gap + "From vCupons_lazy",
                                      "Where (IDPayType=2)", {nonCash}));
    }
    return layout;
}

}  // namespace letters
