/*
 * Builds three settlement letters as data: a template name, header cells and a list of SQL blocks
 * whose result fields go to sheet cells or into running totals. The small builders at the top make
 * the cells, and each letter function strings them into a LetterLayout for its caller; no query is
 * run here. Running totals tie the blocks together: one block sets a total, later ones add to it
 * or take from it, and one writes it. The order of the blocks, and of the cells inside them, is
 * therefore part of the result.
 */
#include "reports/partners/kordis_letters.h"

#include <string>
#include <utility>
#include <vector>

#include "reports/common/penalties.h"

namespace partners {

using namespace reports;

namespace {

// The outer brackets hold the three types together. The blocks append further "and" conditions,
// and "and" binds tighter than "or": without the brackets IDBSO = 2 would limit type 6 alone, and
// sales of types 1 and 5 on other blank types would be summed too.
const char* const kSales = "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or(IDOPERATIONTYPE = 6))";
// The ten-day report has its blank type fixed in the SQL, so its window sets no param::kBlank. The
// "s." form serves the refund statements, where Sell carries an alias.
const char* const kClearingBlank = "and IDBSO = 2";
const char* const kClearingBlankJoined = "and s.IDBSO = 2";
// kBlank is the whole condition, while param::kBlank is the name of the value inside it. The
// window has to set that value for the run.
const SqlLine kBlank{"and IDBSO = ", bound(param::kBlank)};
const SqlLine kBlankJoined{"and s.IDBSO = ", bound(param::kBlank)};

// The penalties of each refunded blank dated in the period, one row per
// blank, so a blank with several penalties counts its refund once.
SqlLine penaltyJoin() { return salePenalties("left join", PenaltyDates::InPeriod); }

// The other builders, except writeTotal, start from this one. Store, total and gating keep their
// defaults until a builder sets them.
LetterCell cell(int row, int column, Rule rule, std::vector<std::string> fields, Kind kind,
                std::vector<std::string> keepNull = {}) {
    LetterCell c{row, column, rule, std::move(fields), kind};
    c.keepNull = std::move(keepNull);
    return c;
}

LetterCell number(int row, int column, std::vector<std::string> fields, std::vector<std::string> keepNull = {}) {
    return cell(row, column, Rule::Sum, std::move(fields), Kind::Double, std::move(keepNull));
}

// The caller picks the rule because it changes the figure: a sum of -1250.7 becomes 1250 with
// TruncatedAbsolute and 1251 with RoundedAbsolute.
LetterCell whole(int row, int column, Rule rule, std::vector<std::string> fields, std::string nullGate = {}) {
    LetterCell c = cell(row, column, rule, std::move(fields), Kind::Integer);
    c.nullGate = std::move(nullGate);
    return c;
}

// Into a running total: replacing it, or added (Rule::Negated: taken off).
LetterCell setTotal(int total, std::vector<std::string> fields, std::vector<std::string> keepNull = {}) {
    // Row and column are 0 because nothing goes to the sheet: the store setting sends the sum to
    // the running total numbered by "total".
    LetterCell c = cell(0, 0, Rule::Sum, std::move(fields), Kind::Double, std::move(keepNull));
    c.store = Store::SetAccumulator;
    c.accumulator = total;
    return c;
}
LetterCell addTotal(int total, Rule rule, std::vector<std::string> fields, std::vector<std::string> keepNull = {}) {
    LetterCell c = cell(0, 0, rule, std::move(fields), Kind::Double, std::move(keepNull));
    c.store = Store::AddToAccumulator;
    c.accumulator = total;
    return c;
}

// A running total written whatever the block's count: the totals once kept
// in single precision in kopecks, the refund totals as whole numbers.
LetterCell writeTotal(int row, int column, int total, Rule rule = Rule::Sum, Kind kind = Kind::Kopecks) {
    // The field list is empty since the value comes from the running total, named last, and not
    // from the block's row.
    LetterCell c{row, column, rule, {}, kind, {}, Store::Cell, total};
    // Without this, a block that finds no rows would also hold back what earlier blocks had
    // gathered.
    c.ungated = true;
    return c;
}

LetterCell resetTotal(int total) {
    // With no fields to sum, setting the total clears it. It is ungated as well, so an empty block
    // still clears the total.
    LetterCell c = setTotal(total, {});
    c.ungated = true;
    return c;
}

// The statements give Count(*) no alias, so its column is read under the name Count.
LetterCell count(int row, int column) { return cell(row, column, Rule::Integer, {"Count"}, Kind::Integer); }

LetterBlock cashBlock(const char* pattern, std::vector<LetterCell> cells) {
    // The upper bound is the day after the period and is itself excluded, so entries with a time
    // on the last day still count: for the 1st to the 10th, everything before the 11th. The
    // pattern is pasted into the SQL text, not bound, so it must be a constant without an
    // apostrophe.
    return {{"Select Count(*), SUM(Summa) Summa From Inkassa", "join inkassacode on IDinkassacode = code",
             std::string("Where inkassacodename like '%") + pattern + "%'",
             SqlLine("and InkassaDate >= ", bound(param::kPeriodBegin), " and InkassaDate < ",
                     bound(param::kPeriodDayAfter))},
            true,
            std::move(cells)};
}

// The clearing-house cash codes; the КМВ letter reads the same ones.
const char* const kTariffPaid = "Тариф за а/б ТКП  ПК";
// These texts are matched inside inkassacodename with their spaces as they stand, two before "ПК"
// in most and one in kCommissionReturned. Tidying the spacing would make a block find nothing.
const char* const kTaxesPaid = "Все таксы (А,Г,С)  ПК";
const char* const kZzPaid = "Все таксы(ZZ)  ПК";
const char* const kPenaltiesKept = "Удержания- штафные санкции  ПК";
const char* const kTariffReturned = "Возвращено тарифа  ПК";
const char* const kTaxesReturned = "Возвращено такс(А,Г,С)  ПК";
const char* const kZzReturned = "Возвращено такс(ZZ)  ПК";
const char* const kCommissionReturned = "Комиссионное воз. ПК";

}  // namespace

// ---- the ten-day clearing-house report ---------------------------------------

LetterLayout kordisTenDayReport() {
    enum { kSaleTariff, kCommission, kRefundTariff };
    const char* saleSums =
        "Select Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU, SUM(AGS) AGS, SUM(CKS) CKS, SUM(PriceP) PriceP, "
        "SUM(AGSP) AgsP, SUM(CKSP) CksP, SUM(TaxRUP) TaxRuP, Sum(Commision) Commision, Sum(Fuel) Fuel From Sell";
    const char* voucherSums =
        "Select Count(*), SUM(Price) Price, SUM(TaxRU), SUM(AGS), SUM(CKS) CKS, SUM(PriceP) PriceP, SUM(AGSP) AgsP, "
        "SUM(CKSP) CksP, SUM(TaxRUP) TaxRuP, Sum(Commision) Commision, Sum(Fuel) Fuel From Sell";
    // Sell and the penalty join both have a Commision, so each is qualified and the second is
    // named Commision1. The v alias comes from penaltyJoin().
    const char* refundSums =
        "Select Count(*), SUM(Price) Price, SUM(TaxRU) TaxRu, SUM(AGS) AGS, SUM(CKS) CKS, sum(s.Fine) Fine, "
        "Sum(s.Commision) Commision, Sum(v.Commision) Commision1, Sum(Fuel) Fuel, SUM(PriceP) PriceP, "
        "SUM(AGSP) AgsP, SUM(CKSP) CksP, SUM(TaxRUP) TaxRuP  From Sell s";
    // The lines form one statement in this order: the join must stand before Where, and the
    // voucher condition after it. The join is a left one, so a refund without a penalty keeps its
    // row.
    auto refunds = [&](bool voucher) {
        std::vector<SqlLine> lines{refundSums, penaltyJoin(), "Where s.IDOPERATIONTYPE = 2", "and s.IDCarryType=2",
                                   kClearingBlankJoined};
        if (voucher) lines.push_back("and s.IDPayType=3");
        lines.push_back(SqlLine::period("s."));
        return lines;
    };

    LetterLayout layout{"Расчетное письмо ТКП Кордис1.xlt",
                        {{3, 1, {PeriodTextPart{"за период с ", " по "}}},
                         {4, 1, {bound(param::kShortName)}},
                         {27, 6, {bound(param::kDirector)}}},
                        {}};
    // One more than the highest enumerator above; a new total needs this raised too.
    layout.accumulators = 3;
    // With sales of 1000, of which 200 by voucher, the first block sets kSaleTariff to 1000, the
    // second takes off 200 and row 10 shows 800. Commission runs longer: 40 from the sales, then 5
    // and 3 from the refunds and their penalties, gives 48, written only in the fourth block.
    layout.blocks = {
        {{saleSums, kSales, kClearingBlank, SqlLine::period()},
         true,
         {number(12, 3, {"AGS", "AgsP", "Fuel", "CKS"}, {"AGS"}), number(13, 3, {"TaxRU"}),
          setTotal(kSaleTariff, {"Price", "PriceP"}, {"Price"}), setTotal(kCommission, {"Commision"})}},
        // The voucher part is taken off the sale tariff.
        {{voucherSums, kSales, kClearingBlank, "and IDPayType=3", SqlLine::period()},
         true,
         {number(14, 3, {"Price", "PriceP"}, {"Price"}), number(14, 6, {"Commision"}),
          addTotal(kSaleTariff, Rule::Negated, {"Price", "PriceP"}, {"Price"}), writeTotal(10, 3, kSaleTariff)}},
        {refunds(false),
         true,
         {setTotal(kRefundTariff, {"Price"}),
          whole(12, 6, Rule::TruncatedAbsolute, {"AGS", "AgsP", "CKS", "CksP"}),
          whole(11, 3, Rule::TruncatedAbsolute, {"Fine"}), whole(13, 6, Rule::TruncatedAbsolute, {"TaxRu"}),
          addTotal(kCommission, Rule::Sum, {"Commision", "Commision1"})}},
        // The refund tariff total, like the sale one, leaves out the voucher
        // part; the voucher refunds' own cell is rounded, not truncated.
        {refunds(true),
         true,
         {cell(15, 6, Rule::RoundedAbsolute, {"Price"}, Kind::Integer, {"Price"}),
          addTotal(kRefundTariff, Rule::Negated, {"Price"}),
          writeTotal(11, 6, kRefundTariff, Rule::TruncatedAbsolute, Kind::Integer),
          writeTotal(10, 6, kCommission)}},
    };
    // The received codes fill column 3 and the returned ones column 6 of the same rows, 16 to 19.
    // Each code has its own statement and cell, unlike the КМВ letter, which adds them up.
    const std::pair<const char*, int> cash[] = {
        {kTariffPaid, 16},     {kTaxesPaid, 17},     {kZzPaid, 18},     {kPenaltiesKept, 19}};
    for (const auto& [pattern, row] : cash) layout.blocks.push_back(cashBlock(pattern, {number(row, 3, {"Summa"})}));
    const std::pair<const char*, int> returned[] = {
        {kTariffReturned, 16}, {kTaxesReturned, 17}, {kZzReturned, 18}, {kCommissionReturned, 19}};
    for (const auto& [pattern, row] : returned)
        layout.blocks.push_back(cashBlock(pattern, {number(row, 6, {"Summa"})}));
    // This takes the first block's conditions, so voucher sales are counted here although the
    // tariff in the same row leaves them out.
    layout.blocks.push_back({{"Select  Count(*) From Sell", kSales, kClearingBlank, SqlLine::period()},
                             false,
                             {count(10, 2)}});
    layout.blocks.push_back({{"Select  Count(*) From Sell", "Where IDOPERATIONTYPE = 2", kClearingBlank,
                              SqlLine::period()},
                             false,
                             {count(11, 5)}});
    return layout;
}

// ---- the КМВ/ТКП letter ------------------------------------------------------

LetterLayout kmvLetter() {
    enum { kSaleTariff, kTax, kFuel, kCks, kCommission, kCash };
    // Sums without an alias are read by position: Price is Sum, TaxRU is Sum1 and AGS is Sum2.
    // Another unnamed sum placed before them would shift these names and put amounts in the wrong
    // totals.
    const char* saleSums =
        "Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS), SUM(CKS) CKS, SUM(PriceP) PriceP, SUM(AGSP) AgsP, "
        "SUM(CKSP) CksP, SUM(TaxRUP) TaxRuP, Sum(Commision) Commision, Sum(Fuel) Fuel From Sell";
    // Price has an alias here, so the voucher block reads Price where the sale block reads Sum.
    const char* voucherSums =
        "Select Count(*), SUM(Price) Price, SUM(TaxRU), SUM(AGS), SUM(CKS) CKS, SUM(PriceP) PriceP, SUM(AGSP) AgsP, "
        "SUM(CKSP) CksP, SUM(TaxRUP) TaxRuP, Sum(Commision) Commision, Sum(Fuel) Fuel From Sell";
    // Only Price and TaxRU are unnamed, so they are Sum and Sum1, while the fee is read by its
    // alias AGS.
    const char* refundSums =
        "Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS) AGS, SUM(CKS) CKS, sum(s.Fine) Fine, sum(Fuel) Fuel, "
        "Sum(s.Commision) Commision, Sum(v.Commision) Commision1, sum(Itogo) Itogo  From Sell s";

    // Two titles share row 6, column 1. The window sets kKmvChoice to 0 or 1, so one of the two
    // conditions holds and the titles do not overwrite each other.
    LetterLayout layout{
        "Расчетное письмо КМВ.xlt",
        {{10, 1, {PeriodTextPart{"Входящее сальдо на ", "", PeriodTextPart::FirstDay}}},
         {34, 1, {PeriodTextPart{"Исходящее сальдо на ", "", PeriodTextPart::LastDay}}},
         {6, 1, {PeriodTextPart{"о взаиморасчетах на бланках ТКП за период с ", " по "}}, ifEquals(kKmvChoice, 0)},
         {6, 1, {PeriodTextPart{"о взаиморасчетах на бланках 348 за период с ", " по "}}, ifEquals(kKmvChoice, 1)},
         {40, 4, {bound(param::kDirector)}}},
        {}};
    layout.accumulators = 6;
    // The tax total shows the path: TaxRU 100, AGS 20 and AgsP 5 from the sales set it to 125. The
    // refund block adds its own sums with the sign they carry, so 10 and 2 make it 137, written to
    // row 18. The writes stand last in the refund block because they need both parts.
    layout.blocks = {
        // The sale part of the tax total takes the fees with the tax.
        {{saleSums, kSales, kBlank, SqlLine::period()},
         true,
         {setTotal(kSaleTariff, {"Sum", "PriceP"}), setTotal(kTax, {"Sum1", "Sum2", "AgsP"}),
          setTotal(kFuel, {"Fuel"}), setTotal(kCks, {"CKS"}), setTotal(kCommission, {"Commision"})}},
        {{voucherSums, kSales, "and (IDPayType=3)", kBlank, SqlLine::period()},
         true,
         {number(23, 2, {"Price", "PriceP"}, {"Price"}),
          addTotal(kSaleTariff, Rule::Negated, {"Price", "PriceP"}, {"Price"}), writeTotal(15, 2, kSaleTariff)}},
        {{refundSums, penaltyJoin(), "Where s.IDOPERATIONTYPE = 2", "and s.IDCarryType=2", kBlankJoined,
          SqlLine::period("s.")},
         true,
         {whole(16, 2, Rule::RoundedAbsolute, {"Sum"}, "Sum"), addTotal(kTax, Rule::Sum, {"Sum1", "AGS"}),
          addTotal(kCks, Rule::Sum, {"CKS"}), addTotal(kFuel, Rule::Sum, {"Fuel"}),
          whole(20, 2, Rule::RoundedAbsolute, {"Fine"}, "Fine"),
          addTotal(kCommission, Rule::Sum, {"Commision", "Commision1"}), writeTotal(18, 2, kTax),
          writeTotal(17, 2, kFuel), writeTotal(19, 2, kCks), writeTotal(22, 2, kCommission)}},
    };
    // Each code adds to one shared total, so the write is attached to the last block of the loop.
    // Attached earlier, it would miss the codes that follow.
    for (const char* pattern : {kTariffPaid, kTaxesPaid, kZzPaid, kPenaltiesKept})
        layout.blocks.push_back(cashBlock(pattern, {addTotal(kCash, Rule::Sum, {"Summa"})}));
    // The cash received is written, then the total starts again for the cash returned.
    layout.blocks.back().cells.push_back(writeTotal(25, 2, kCash));
    // This must follow the write and come before the returned codes. Received sums of 100, 50, 0
    // and 25 give 175 in row 25; returned sums of 30, 0 and 5 then give 35 in row 26, not 210.
    layout.blocks.back().cells.push_back(resetTotal(kCash));
    for (const char* pattern : {kTariffReturned, kTaxesReturned, kZzReturned})
        layout.blocks.push_back(cashBlock(pattern, {addTotal(kCash, Rule::Sum, {"Summa"})}));
    layout.blocks.back().cells.push_back(writeTotal(26, 2, kCash));
    layout.blocks.push_back({{"Select  Count(*) From Sell", kSales, kBlank, SqlLine::period()}, false, {count(28, 2)}});
    layout.blocks.push_back(
        {{"Select  Count(*) From Sell", "Where IDOPERATIONTYPE = 2", kBlank, SqlLine::period()}, false,
         {count(30, 2)}});
    return layout;
}

// ---- the ГазПромАвиа letter ----------------------------------------------------

LetterLayout gazPromAviaLetter() {
    enum { kCommission };
    LetterLayout layout{"Сводный отчет OP.xlt",
                        {{4, 1, {PeriodTextPart{"за период ", " - "}}},
                         {21, 3, {bound(param::kDirector)}},
                         {23, 3, {bound(param::kBuhgalter)}}},
                        {}};
    layout.accumulators = 1;
    // The sale condition is spelled out because it takes types 1 and 5 only, while kSales also
    // takes type 6. The commission is set by the sales and raised by the refunds and their
    // penalties.
    layout.blocks = {
        {{"Select Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU, SUM(AGS) AGS, SUM(CKS) CKS, SUM(AGSP) AgsP, "
          "SUM(CKSP) CksP, SUM(TaxRUP) TaxRuP, Sum(Commision) Commision, Sum(Fuel) Fuel, Sum(Itogo) Itogo From Sell",
          "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5))", kBlank, SqlLine::period()},
         true,
         {number(9, 3, {"Price"}), number(11, 3, {"TaxRU", "AGS", "CKS", "Fuel"}),
          setTotal(kCommission, {"Commision"})}},
        {{"Select Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU, SUM(AGS) AGS, SUM(CKS) CKS, SUM(AGSP) AgsP, "
          "SUM(CKSP) CksP, SUM(TaxRUP) TaxRuP, Sum(s.Commision) Commision, Sum(v.Commision) Commision1, "
          "Sum(Fuel) Fuel, Sum(s.Fine) Fine, Sum(Itogo) Itogo From Sell s",
          penaltyJoin(), "Where s.IDOPERATIONTYPE = 2", "and s.IDCarryType=2", kBlankJoined, SqlLine::period("s.")},
         true,
         {number(10, 3, {"Price"}), number(12, 3, {"TaxRU", "AGS", "CKS", "Fuel"}),
          whole(14, 3, Rule::RoundedAbsolute, {"Fine"}, "Fine"),
          addTotal(kCommission, Rule::Sum, {"Commision", "Commision1"})}},
    };
    // Written after both blocks, so the commission cell belongs to neither of them. The list
    // follows writeTotal's field order, with the total's number last.
    layout.after = {{16, 3, Rule::Sum, {}, Kind::Kopecks, {}, Store::Cell, kCommission}};
    return layout;
}

}  // namespace partners
