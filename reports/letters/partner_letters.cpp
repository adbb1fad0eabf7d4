// The letters of Орисант, Дальавиа and Ангара.

#include <optional>

#include "reports/common/money.h"
#include "reports/letters/letter_parts.h"
#include "reports/letters/multi_section_letters.h"

namespace letters {

using namespace reports;
using namespace parts;

namespace {

// For reads that name their table without an alias. dalaviaRefunds spells the same test with the
// prefix s., so a change here does not reach it.
const char* const kRefunds = "Where IDOPERATIONTYPE = 2";

}  // namespace

// ---- Орисант ----------------------------------------------------------------

db::Value orisantCutOffDayAfter() { return db::Value(db::DateTime::date(2003, 12, 2)); }

namespace {

// The letter's reads. Every block counts and sums the period's coupons of
// blank types 1 and 2 under an operation, a pay kind (voucher or other), a
// blank type and, for the older template, the day sold against the
// cut-off: one read grouped by those serves every block, so the server
// reads the period once instead of thirty times. The penalties come the
// same way, one read each for those of refunded blanks (on the blank's
// number) and of exchanged ones (on the blank exchanged), once per blank.
const char* const kOrisantCoupons = "coupons";
// These names are the only link between a block and its data: orisantReads gives each one to a
// SharedRead, and orisantBlock puts the same name into the block's `from`.
const char* const kOrisantRefundFines = "refund fines";
const char* const kOrisantExchangeFines = "exchange fines";

// `operation` is spliced in right after "Where", so it must be empty or end with "and ". The
// parentheses around the two blank types keep the "or" from escaping that test and the period that
// follows. "Group by 1, 2, 3, 4" goes by position: orisantKeys has to keep the four keys first in
// its select list, and the key names returned here must match them.
SharedRead orisantRead(const char* name, std::vector<SqlLine> lines, const char* operation) {
    lines.push_back(std::string("Where ") + operation + "(c.IDBSO = 1 or c.IDBSO = 2)");
    lines.push_back(SqlLine::period("c."));
    lines.push_back("Group by 1, 2, 3, 4");
    return {name, std::move(lines), {"IDOPERATIONTYPE", "IDPAYTYPE", "IDBSO", "BEFORECUTOFF"}};
}

// The keys and `sums` of the coupons c, and the penalties joined to them.
std::vector<SqlLine> orisantKeys(const char* sums, std::optional<SqlLine> penalties = std::nullopt) {
    // BEFORECUTOFF compares with the start of the day after the cut-off, so a sale at any hour of
    // the last day still counts. With the value of orisantCutOffDayAfter, a coupon sold on 1
    // December 2003 at 23:50 gets 1 and one sold on 2 December at 00:00 gets 0.
    std::vector<SqlLine> lines{SqlLine("Select c.IDOPERATIONTYPE, c.IDPAYTYPE, c.IDBSO, iif(c.SellDate < ",
                                       bound(kCutOffDayAfter), ", 1, 0) BEFORECUTOFF, ", std::string(sums)),
                               "From vCupons_lazy c"};
    // The join has to follow the From line and come before the Where that orisantRead appends. The
    // lines are only moved into place, so the order of these pushes is the order of the SQL text.
    if (penalties) lines.push_back(std::move(*penalties));
    return lines;
}

// The coupons read takes every operation, hence its empty filter. The two penalty reads use inner
// joins, so only coupons with a matching penalty reach them, and `false` admits penalties of any
// date. They select nothing but a count and Fine beside the keys, so a block drawing on them
// cannot ask for Price or the other coupon sums.
std::vector<SharedRead> orisantReads() {
    const char* fines = "Count(*), Sum(v.Fine) Fine";
    return {orisantRead(kOrisantCoupons,
                        orisantKeys("Count(*), SUM(c.Price) Price, SUM(c.TaxRU) TaxRU, SUM(c.AGS) AGS, "
                                    "SUM(c.CKS) CKS, SUM(c.Commision) Commision"),
                        ""),
            orisantRead(kOrisantRefundFines, orisantKeys(fines, fineJoin("inner join", false)),
                        "c.IDOPERATIONTYPE = 2 and "),
            orisantRead(kOrisantExchangeFines, orisantKeys(fines, fineJoinOn("inner join", "c.IDBSOFINE", false)),
                        "c.IDOPERATIONTYPE = 6 and ")};
}

// The groups a block takes: every alternative of `a` with every one of `b`.
RowCondition both(const RowCondition& a, const RowCondition& b) {
    // A RowCondition is a list of alternatives, each a list of tests that must all hold, so
    // combining two means pairing every alternative with every other. A sale (one alternative)
    // with kTypes12Cut (two) gives two: operation 1 with type 1, and operation 1 with type 2
    // before the cut-off. An alternative without tests changes nothing, while an empty list on
    // either side makes the result empty.
    RowCondition all;
    for (const auto& x : a)
        for (const auto& y : b) {
            std::vector<FieldTest> tests = x;
            tests.insert(tests.end(), y.begin(), y.end());
            all.push_back(std::move(tests));
        }
    return all;
}

// A single alternative holding a single test, so combining it through both() narrows the other
// condition without adding alternatives.
RowCondition operation(int kind) { return {{fieldIs("IDOPERATIONTYPE", kind)}}; }
// The pay kind as the letter's SQL compared it: a NULL kind is no voucher
// and none of the others either.
const RowCondition kVoucher{{fieldIs("IDPAYTYPE", 3)}};
const RowCondition kOtherPay{{fieldNotNull("IDPAYTYPE"), fieldIsNot("IDPAYTYPE", 3)}};
const RowCondition kType1{{fieldIs("IDBSO", 1)}};
const RowCondition kType2{{fieldIs("IDBSO", 2)}};
// Type 2 sold before the cut-off.
const RowCondition kType2Cut{{fieldIs("IDBSO", 2), fieldIs("BEFORECUTOFF", 1)}};
// Type 1 counts whatever its day of sale, type 2 only up to the cut-off. The two alternatives
// differ in IDBSO, so no group can satisfy both.
const RowCondition kTypes12Cut{{fieldIs("IDBSO", 1)}, {fieldIs("IDBSO", 2), fieldIs("BEFORECUTOFF", 1)}};
// Either type: the read holds no other. (One alternative without a test,
// so a block's other conditions still narrow it.)
const RowCondition kTypes12{std::vector<FieldTest>{}};

// The block carries no SQL lines of its own. It takes its rows from the shared read named `read`,
// which must be among the layout's reads, and keeps those groups that meet one of the alternatives
// in `groups`.
LetterBlock orisantBlock(const char* read, RowCondition groups, bool countGate, std::vector<LetterCell> cells) {
    LetterBlock block{{}, countGate, std::move(cells)};
    block.from = read;
    block.groups = std::move(groups);
    return block;
}

}  // namespace

// Builds one list of blocks for both templates. `report4` changes the template, the rows of three
// sales cells, the extra refunded fee cell and, through the two conditions below, whether the
// cut-off applies to the blocks that use them. Voucher amounts go to column 2 and the other pay
// kinds to column 3.
LetterLayout orisantLetter(bool report4) {
    // Both arms are constants with static lifetime, so the references stay valid and nothing is
    // copied until both() builds a new condition.
    const RowCondition& type2 = report4 ? kType2 : kType2Cut;
    const RowCondition& types12 = report4 ? kTypes12 : kTypes12Cut;
    const RowCondition sale = operation(1), exchange = operation(6), refund = operation(2);
    auto coupons = [](RowCondition groups, bool guard, std::vector<LetterCell> cells) {
        return orisantBlock(kOrisantCoupons, std::move(groups), guard, std::move(cells));
    };
    // Refund sums are written as whole magnitudes without their sign. whole() gates the cell on
    // the same field by default, so a NULL sum is not written.
    auto rounded = [](int row, int column, const char* field) {
        return whole(row, column, Rule::RoundedAbsolute, {field});
    };

    // Sales of blank type 2 paid otherwise than by voucher, with the cut-off
    // after the period when the older template is used.
    LetterBlock type2Sales = coupons(both(both(sale, kOtherPay), type2), true,
                                     {asRead(10, 3, "Price"), asRead(report4 ? 15 : 13, 3, "TaxRU"),
                                      asRead(report4 ? 12 : 17, 3, "AGS")});

    // Kept as a vector of its own because its length depends on the template; the block list below
    // copies it in.
    std::vector<LetterCell> type2Refunds{rounded(26, 3, "Price"), rounded(29, 3, "TaxRU")};
    // The refunded fee has a cell of its own in the newer template.
    if (report4) type2Refunds.push_back(rounded(32, 3, "AGS"));

    // The penalty blocks have no count gate, so each cell decides for itself: those made with
    // asRead are skipped when Fine is NULL, those made with number() have no such test.
    auto fines = [](const char* read, RowCondition groups, LetterCell cell) {
        return orisantBlock(read, std::move(groups), false, {std::move(cell)});
    };
    // The commission is also read without a count gate, and its cells bring their own null gates
    // where they need them. It comes from the same coupons read as the amounts, so these extra
    // blocks cost no further statement.
    auto commission = [&](const RowCondition& groups, LetterCell cell) {
        return coupons(groups, false, {std::move(cell)});
    };

    // The two balance lines differ only in the date they print: row 6 takes the first day of the
    // period and row 58 the last.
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
    // The blocks below refer to these reads by name, so the layout must carry all three.
    layout.reads = orisantReads();
    // Each block narrows a read by operation, pay kind and blank type. Sales of type 1 paid
    // otherwise than by voucher, for example, become one alternative of four tests: operation 1,
    // pay kind not NULL, pay kind not 3, blank type 1. Since the read is grouped by pay kind,
    // several of its groups can meet that alternative, and together they supply the cells of rows
    // 11, 14 and 18 in column 3. The last three blocks write coupon counts, not amounts.
    layout.blocks = {
        coupons(both(both(sale, kVoucher), type2), true,
                {asRead(10, 2, "Price"), asRead(13, 2, "TaxRU"), asRead(17, 2, "AGS")}),
        coupons(both(both(sale, kVoucher), kType1), true,
                {asRead(11, 2, "Price"), asRead(14, 2, "TaxRU"), asRead(18, 2, "AGS")}),
        coupons(both(both(sale, kVoucher), kTypes12Cut), false, {asRead(15, 2, "CKS")}),
        type2Sales,
        coupons(both(both(sale, kOtherPay), kType1), true,
                {asRead(11, 3, "Price"), asRead(14, 3, "TaxRU"), asRead(18, 3, "AGS")}),
        coupons(both(both(sale, kOtherPay), types12), false, {asRead(report4 ? 16 : 15, 3, "CKS")}),
        coupons(both(both(exchange, kVoucher), types12), true, {asRead(21, 2, "Price"), asRead(22, 2, "TaxRU")}),
        coupons(both(both(exchange, kOtherPay), types12), true, {asRead(21, 3, "Price"), asRead(22, 3, "TaxRU")}),
        coupons(both(both(refund, kVoucher), kType2Cut), true, {rounded(26, 2, "Price"), rounded(29, 2, "TaxRU")}),
        coupons(both(both(refund, kVoucher), kType1), true, {rounded(27, 2, "Price"), rounded(30, 2, "TaxRU")}),
        coupons(both(both(refund, kVoucher), kTypes12Cut), false, {rounded(31, 2, "CKS")}),
        coupons(both(both(refund, kOtherPay), type2), true, type2Refunds),
        coupons(both(both(refund, kOtherPay), kType1), true, {rounded(27, 3, "Price"), rounded(30, 3, "TaxRU")}),
        coupons(both(both(refund, kOtherPay), types12), false, {rounded(31, 3, "CKS")}),
        fines(kOrisantRefundFines, both(kVoucher, type2), number(33, 2, {"Fine"})),
        fines(kOrisantRefundFines, both(kOtherPay, type2), asRead(33, 3, "Fine")),
        fines(kOrisantRefundFines, both(kVoucher, kType1), number(34, 2, {"Fine"})),
        fines(kOrisantRefundFines, both(kOtherPay, kType1), asRead(34, 3, "Fine")),
        fines(kOrisantExchangeFines, both(kVoucher, types12), number(23, 2, {"Fine"})),
        fines(kOrisantExchangeFines, both(kOtherPay, types12), number(23, 3, {"Fine"})),
        commission(both(both(sale, kVoucher), type2), number(39, 2, {"Commision"})),
        commission(both(both(sale, kOtherPay), type2), asRead(39, 3, "Commision")),
        commission(both(both(sale, kVoucher), kType1), asRead(40, 2, "Commision")),
        commission(both(both(sale, kOtherPay), kType1), asRead(40, 3, "Commision")),
        commission(both(both(exchange, kVoucher), type2), asRead(42, 2, "Commision")),
        commission(both(both(exchange, kOtherPay), type2), asRead(42, 3, "Commision")),
        commission(both(both(exchange, kVoucher), kType1), asRead(43, 2, "Commision")),
        commission(both(both(exchange, kOtherPay), kType1), asRead(43, 3, "Commision")),
        // The refunded commission: raised to kopecks in two cells, turned in
        // the other two, as partners' statements have always had it.
        commission(both(both(refund, kVoucher), type2),
                   kopecks(45, 2, Rule::CeilingHundredths, {"Commision"}, "Commision")),
        commission(both(both(refund, kOtherPay), type2), kopecks(45, 3, Rule::Negated, {"Commision"}, "Commision")),
        commission(both(both(refund, kVoucher), kType1), kopecks(46, 2, Rule::Negated, {"Commision"}, "Commision")),
        commission(both(both(refund, kOtherPay), kType1),
                   kopecks(46, 3, Rule::CeilingHundredths, {"Commision"}, "Commision")),
        coupons(both(RowCondition{{fieldIs("IDOPERATIONTYPE", 1)}, {fieldIs("IDOPERATIONTYPE", 3)},
                                  {fieldIs("IDOPERATIONTYPE", 5)}},
                     types12),
                false, {count(61, 4)}),
        coupons(both(refund, types12), false, {count(62, 4)}),
        coupons(both(both(RowCondition{{fieldNotNull("IDOPERATIONTYPE"), fieldIsNot("IDOPERATIONTYPE", 2)}}, types12),
                     kVoucher),
                false, {count(63, 4)}),
    };
    return layout;
}

// ---- Дальавиа ---------------------------------------------------------------

namespace {

// Ties a sheet column to the filter whose sums it shows. dalaviaSales and dalaviaCount read the
// bare table and use `line`; dalaviaRefunds joins penalties to it and uses `prefixedLine`. Both
// spellings must state the same condition, or a column would mix sales of one kind with refunds of
// another.
struct DalaviaColumn {
    int column;
    const char* line;          // the carriage or pay line
    const char* prefixedLine;  // the same on the aliased SELL s
};

// The outer parentheses matter: the lines that follow add "and" conditions, which would otherwise
// bind to operation 5 alone and let operation 1 through unfiltered.
const char* const kDalaviaSales = "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5))";
// dalaviaRefunds writes the same blank type out with the alias s, so a change of type has to be
// made in both places.
const char* const kDalaviaBlank = "and IDBSO = 9";

// Each charge with its own payment-order twin.
LetterBlock dalaviaSales(const DalaviaColumn& c, std::vector<LetterCell> cells) {
    // The cells address the unaliased sums by position: "Sum" is Price, "Sum1" TaxRU, "Sum2" AGS
    // and "Sum3" CKS. Putting another unaliased sum among them, or reordering them, would shift
    // amounts into the wrong rows without an error. New columns should therefore get an alias, as
    // the later ones have.
    return {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS), SUM(CKS), SUM(PriceP) PriceP, SUM(AGSP) AgsP, "
             "SUM(CKSP) CksP, SUM(TaxRUP) TaxRuP, Sum(Commision) Commision, Sum(Fuel) Fuel From Sell",
             kDalaviaSales, c.line, kDalaviaBlank, SqlLine::period()},
            true,
            std::move(cells)};
}

// Refunds with the penalties on their blanks dated in the period, summed
// once per blank.
LetterBlock dalaviaRefunds(const char* select, const DalaviaColumn& c, std::vector<LetterCell> cells) {
    // `select` must end with "From Sell s", since the join follows it directly and the conditions
    // use that alias. The left join keeps refunds that have no penalty, which an inner join would
    // drop from the sums.
    return {{select, salePenalties("left join", PenaltyDates::InPeriod), "Where s.IDOPERATIONTYPE = 2",
             c.prefixedLine, "and s.IDBSO = 9", SqlLine::period("s.")},
            true,
            std::move(cells)};
}

// By position, "Sum" to "Sum3" are the refunded Price, TaxRU, AGS and CKS, and "Sum4" is the
// penalties. Commision belongs to the refunds and Commision1 to the penalties; refundCommission
// needs both names.
const char* const kJoinedRefunds =
    "Select Count(*), SUM(s.Price), SUM(s.TaxRU), SUM(s.AGS), SUM(s.CKS), sum(v.Fine), Sum(s.Commision) Commision, "
    "Sum(v.Commision) Commision1  From Sell s";

LetterBlock dalaviaCount(const char* operation, const char* carriage, int row, int column) {
    // Passing null for `carriage` leaves that line out and counts every carriage type. The block
    // has no count gate, so the cell is not held back when nothing was found.
    std::vector<SqlLine> lines{"Select  Count(*) From Sell", operation};
    if (carriage) lines.push_back(carriage);
    lines.insert(lines.end(), {kDalaviaBlank, SqlLine::period()});
    return {std::move(lines), false, {count(row, column)}};
}

const char* const kVoids = "Where IDOPERATIONTYPE = 3";

// The refunds' and their penalties' commission, turned.
LetterCell refundCommission(int row, int column) {
    // Usable only in blocks whose select returns both fields, that is, one that joins the
    // penalties and aliases v.Commision as Commision1.
    return kopecks(row, column, Rule::Negated, {"Commision", "Commision1"});
}

}  // namespace

// Each recognised setting builds and returns a complete layout; any other value falls through to
// the one by pay kind at the end. The setting is not the template's index throughout: 1 and 2
// match theirs, but 4 takes index 3 and the fallback takes 0. The domestic and local filters are
// shared by the first three layouts, while the last selects by pay kind instead.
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
        // Runs the same block twice, for column 4 and then column 3. The paired charges are gated
        // on their first field, so a NULL "Sum" keeps row 15 unwritten whatever PriceP holds. Fuel
        // and the commission have no null gate and depend on the block's count gate alone.
        for (const DalaviaColumn& c : {domestic, local})
            layout.blocks.push_back(dalaviaSales(
                c, {number(15, c.column, {"Sum", "PriceP"}, "Sum"), number(17, c.column, {"Sum1", "TaxRuP"}, "Sum1"),
                    number(18, c.column, {"Sum2", "AgsP"}, "Sum2"), number(42, c.column, {"Sum3", "CksP"}, "Sum3"),
                    number(20, c.column, {"Fuel"}), number(19, c.column, {"Commision"})}));
        // The refunded tax cut to whole roubles, plus the penalties as they are.
        LetterCell taxAndFines{23, 4, Rule::Custom};
        // Only the tax loses its kopecks and sign; the penalties are added afterwards unrounded. A
        // tax sum of -150.70 with penalties of 25.50 gives 150 + 25.50 = 175.50. Truncating the
        // total instead would cut the penalties too. The lambda captures nothing, so it stays
        // valid after this function returns.
        taxAndFines.custom = [](const ResultRow& row) {
            double value = static_cast<double>(money::truncatedAbsolute(row.number("Sum1"))) + row.number("Sum4");
            return numberCell(value, Kind::Kopecks);
        };
        // Only the domestic refunds are read with their penalties here, as the combined tax cell
        // needs "Sum4".
        layout.blocks.push_back(dalaviaRefunds(
            kJoinedRefunds, domestic,
            {whole(22, 4, Rule::RoundedAbsolute, {"Sum"}), taxAndFines,
             whole(24, 4, Rule::TruncatedAbsolute, {"Sum2"}, false), whole(43, 4, Rule::RoundedAbsolute, {"Sum3"}),
             refundCommission(25, 4)}));
        // The local refunds are read from Sell directly, without penalties, so the conditions
        // carry no alias and there is no "Sum4" or Commision1 for a cell to use.
        layout.blocks.push_back(
            {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS), SUM(CKS), Sum(Commision) Commision From Sell",
              kRefunds, "and IDCarryType=1", kDalaviaBlank, SqlLine::period()},
             true,
             {whole(22, 3, Rule::RoundedAbsolute, {"Sum"}), whole(23, 3, Rule::RoundedAbsolute, {"Sum1"}),
              whole(24, 3, Rule::RoundedAbsolute, {"Sum2"}), whole(46, 3, Rule::RoundedAbsolute, {"Sum3"}),
              number(25, 3, {"Commision"})}});
        // With no carriage line, these three counts cover the sheet's whole blank type, not one
        // column's share of it.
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
        // Row 18 gathers all the fees in one cell. With AGS 100 and its twin 20, CKS 50 and its
        // twin 10, and Fuel 300, it gets 480. None of these cells has a null gate, so the block's
        // count gate alone decides whether they are written.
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
        // Here the counts are split like the amounts, each under its own carriage type. A sale of
        // a type other than 1 or 2 appears in neither column.
        for (const DalaviaColumn& c : {domestic, local}) {
            layout.blocks.push_back(dalaviaCount(kVoids, c.line, 36, c.column));
            layout.blocks.push_back(dalaviaCount(kDalaviaSales, c.line, 34, c.column));
            layout.blocks.push_back(dalaviaCount(kRefunds, c.line, 35, c.column));
        }
        return layout;
    }
    if (reportAP == 4) {
        // The same two filters as above, moved to columns 7 and 6 of this template. Reusing the
        // strings keeps the selection identical between layouts.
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
        // Price is the only sum without an alias in this select, so it alone is read as "Sum"; the
        // others go by name and can be reordered freely. The penalties have row 22 to themselves
        // instead of being added to a refunded amount.
        for (const DalaviaColumn& c : {domestic4, local4})
            layout.blocks.push_back(dalaviaRefunds(
                "Select Count(*), SUM(s.Price), SUM(s.Fuel) fuel, SUM(s.AGS) ags, SUM(s.CKS) cks, sum(v.Fine) fine, "
                "Sum(s.Commision) Commision, Sum(v.Commision) Commision1  From Sell s",
                c,
                {whole(17, c.column, Rule::RoundedAbsolute, {"Sum"}), kopecks(22, c.column, Rule::Sum, {"fine"}),
                 whole(19, c.column, Rule::TruncatedAbsolute, {"fuel"}, false),
                 whole(21, c.column, Rule::TruncatedAbsolute, {"ags"}, false),
                 whole(20, c.column, Rule::RoundedAbsolute, {"cks"}), refundCommission(23, c.column)}));
        // Totals over all carriage types, although they stand in the domestic column.
        layout.blocks.push_back(dalaviaCount(kVoids, nullptr, 47, 7));
        layout.blocks.push_back(dalaviaCount(kDalaviaSales, nullptr, 45, 7));
        layout.blocks.push_back(dalaviaCount(kRefunds, nullptr, 46, 7));
        return layout;
    }
    // By pay kind: cash in column 5, military vouchers in column 6.
    const DalaviaColumn cash{5, "and IDPayType=1", "and s.IDPayType=1"};
    const DalaviaColumn voucher{6, "and IDPayType=3", "and s.IDPayType=3"};
    // The only heading is the period; no name, phone or signature cell is filled in this layout.
    LetterLayout layout{kDalaviaTemplates[0], {{5, 1, {PeriodTextPart{"За период с ", " по "}}}}, {}};
    for (const DalaviaColumn& c : {cash, voucher})
        layout.blocks.push_back(
            {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS), SUM(CKS) CKS, SUM(PriceP) PriceP, SUM(AGSP) AgsP, "
              "SUM(CKSP) CksP, SUM(TaxRUP) TaxRuP, Sum(Commision) Commision  From Sell",
              kDalaviaSales, kDalaviaBlank, c.line, SqlLine::period()},
             true,
             {number(10, c.column, {"Sum", "PriceP"}, "Sum"), number(11, c.column, {"Sum1", "TaxRuP"}, "Sum1"),
              asRead(17, c.column, "CKS"), number(15, c.column, {"Commision"})}});
    // Joining the penalties here serves row 12 alone. Their commission is not selected, so
    // refundCommission cannot be used in these blocks without extending the select.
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
    // These sales include operation 6 as well as 1 and 5, unlike kDalaviaSales, so the two filters
    // are not interchangeable.
    const char* sales = "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or(IDOPERATIONTYPE = 6))";
    // The penalties are found as operation 4 rows of the same table that holds the sales, so these
    // layouts need no join with a penalty source.
    const char* penalties = "Where IDOPERATIONTYPE = 4";
    // Adds what all the sections share: blank type 6 and the period. `filter` must open the Where
    // clause, as the fixed lines continue it with "and".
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
        // The order of the first two blocks matters: sales set accumulator 0 and refunds then add
        // to it, so the other way round the refunds would be overwritten. Commission sums of 500
        // and -120 leave 380 for row 23. A NULL refund commission is not added, because that cell
        // is gated on "Sum1".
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
        // In both selects "Sum" is Price and "Sum1" the commission, as they are the only sums
        // without an alias. Unlike the layout above, sales and refunds keep their commission in
        // separate rows, 22 and 23, so no accumulator is needed.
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
    // One select serves both sales and refunds, so its positions hold for both: "Sum" is Price,
    // "Sum1" TaxRU and "Sum2" the commission. An edit made for one section changes the other too.
    const char* amounts = "Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision), Sum(PriceP) PriceP, "
                          "Sum(TaxRuP) TaxRuP, Sum(Fuel) Fuel From Sell";
    LetterLayout layout{kAngaraTemplates[0],
                        {{4, 1, {PeriodTextPart{"с ", " по "}}},
                         {2, 1, {bound(param::kShortName)}},
                         {29, 3, {bound(param::kDirector)}},
                         {32, 3, {bound(param::kBuhgalter)}}},
                        {}};
    // The penalties' section has no count gate, but asRead still skips row 17 when there is no sum
    // to show. The sales count in row 24 has a filter of its own, taking operations 1 and 5
    // without the 6 that `sales` includes.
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
