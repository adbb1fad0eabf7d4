// Энкор and ВладивостокАвиа: the two-column letter and ВладивостокАвиа's
// second layout.
#include "reports/letters/letter_parts.h"
#include "reports/letters/settlement_letters.h"

namespace letters {

using namespace reports;
using namespace parts;

namespace {

// It has no table prefix, yet it also goes into the second layout's joined refund and exchange
// reads. A join that brought its own IDBSO would make the name ambiguous there.
const SqlLine kBlank{"and IDBSO = ", bound(param::kBlank)};
// Operation 6 is the only difference from kSalesNoExchange. The two-column letter takes this line
// for carriage type 2 and the other for type 1, so its columns don't sum the same operations.
const SqlLine kSalesAll{"Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or(IDOPERATIONTYPE = 6))"};
const SqlLine kSalesNoExchange{"Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5))"};
const SqlLine kCountOnly{"Select  Count(*) From vCupons_lazy"};

// The sales cells of column c: fare, tax, fees with the service charge.
std::vector<LetterCell> salesCells(int c) {
    // Unnamed sums are read by their place in the select list: Sum, Sum1, Sum2 and so on. With
    // Price, TaxRU, Commision, AGS, CKS in that order, Sum3 is AGS and Sum4 is CKS. A new unnamed
    // sum placed before them would shift the names and put amounts in the wrong rows.
    return {number(10, c, {"Sum", "PriceP"}, "Sum"), number(11, c, {"Sum1", "TaxRUP"}, "Sum1"),
            number(12, c, {"Sum3", "AGSP", "Sum4"}, "Sum3")};
}

// Fits only a list without the commission: Price, TaxRU, AGS, CKS become Sum to Sum3, so Sum2 is
// AGS here but the commission in the sales lists.
std::vector<LetterCell> refundCells(int c) {
    return {put(15, c, Rule::RoundedAbsolute, {"Sum"}, Kind::Integer, "Sum"),
            put(16, c, Rule::RoundedAbsolute, {"Sum1"}, Kind::Integer, "Sum1"),
            put(17, c, Rule::RoundedAbsolute, {"Sum2", "Sum3"}, Kind::Integer, "Sum2")};
}

// The count is itself the value written, so the count gate that the amount blocks turn on stays
// off. No CUPONNUMBER condition is added: a ticket with two matching coupons adds 2.
LetterBlock countBlock(const char* operation, const char* carriage, int row, int column) {
    return {{kCountOnly, operation, kBlank, carriage, SqlLine::period()}, false, {count(row, column)}};
}

// The carriage line K of the second layout.
const CarriageRules kCarriageK{{"", "and IDCarryType = 2", "and IDCarryType = 1"}, param::kCarryTypeOff};

}  // namespace

// The caller picks the template, but the cell positions are fixed here, so a template has to keep
// column 3 for carriage type 1 and column 4 for type 2.
LetterLayout twoColumnLetter(const std::string& templateName) {
    std::vector<LetterCell> domesticSales = salesCells(4);
    // The commission stays out of salesCells because the columns write it differently: a currency
    // cell here, number() for column 3.
    domesticSales.push_back(put(13, 4, Rule::Sum, {"Sum2"}, Kind::Currency, "Sum2"));
    std::vector<LetterCell> internationalSales = salesCells(3);
    internationalSales.push_back(number(13, 3, {"Sum2"}, "Sum2"));
    // Rows 10 to 13, 19 and 20 of column 4 include operation 6, while the ticket count in row 27
    // leaves it out in both columns. Three coupons of carriage type 2 with operations 1, 5 and 6
    // all enter the fare sum, but row 27 shows 2. In the Itogo blocks "Sum" is the Itogo total,
    // not the fare.
    return LetterLayout{
        templateName,
        {{3, 5, {PeriodTextPart{"", " - "}}},
         {3, 2, {bound(param::kShortName)}},
         {35, 5, {bound(param::kDirector)}},
         {37, 5, {bound(param::kBuhgalter)}}},
        {
            {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision), SUM(AGS), SUM(CKS),SUM(PriceP) PriceP, "
              "SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP From vCupons_lazy",
              kSalesAll, "and IDCarryType=2", kBlank, SqlLine::period()},
             true,
             domesticSales},
            {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision), SUM(AGS), SUM(CKS), SUM(PriceP) PriceP, "
              "SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP From vCupons_lazy",
              kSalesNoExchange, "and IDCarryType=1", kBlank, SqlLine::period()},
             true,
             internationalSales},
            {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS), SUM(CKS)  From vCupons_lazy", "Where IDOPERATIONTYPE = 2",
              "and IDCarryType=2", kBlank, SqlLine::period()},
             true,
             refundCells(4)},
            {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS), SUM(CKS) From vCupons_lazy", "Where IDOPERATIONTYPE = 2",
              "and IDCarryType=1", kBlank, SqlLine::period()},
             true,
             refundCells(3)},
            {{"Select Count(*), SUM(Itogo), SUM(ItogoP) ItogoP From vCupons_lazy", kSalesAll, "and IDCarryType=2", kBlank,
              SqlLine::period()},
             true,
             {number(19, 4, {"Sum"}), number(20, 4, {"ItogoP"})}},
            {{"Select Count(*), SUM(Itogo), SUM(ItogoP) ItogoP From vCupons_lazy", kSalesNoExchange, "and IDCarryType=1",
              kBlank, SqlLine::period()},
             true,
             {number(19, 3, {"Sum"}), number(20, 3, {"ItogoP"})}},
            {{"Select Count(*), SUM(Itogo) From vCupons_lazy", "Where IDOPERATIONTYPE = 4 ", "and IDCarryType=2", kBlank,
              SqlLine::period()},
             true,
             {number(21, 4, {"Sum"})}},
            {{"Select Count(*), SUM(Itogo) From vCupons_lazy", "Where IDOPERATIONTYPE = 4", "and IDCarryType=1", kBlank,
              SqlLine::period()},
             true,
             {number(21, 3, {"Sum"})}},
            countBlock("Where IDOPERATIONTYPE = 3", "and IDCarryType=1", 29, 3),
            countBlock("Where IDOPERATIONTYPE = 3", "and IDCarryType=2", 29, 4),
            countBlock("Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5))", "and IDCarryType=1", 27, 3),
            countBlock("Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5))", "and IDCarryType=2", 27, 4),
            countBlock("Where IDOPERATIONTYPE = 2", "and IDCarryType=1", 28, 3),
            countBlock("Where IDOPERATIONTYPE = 2", "and IDCarryType=2", 28, 4),
        }};
}

LetterLayout vladivostokVariant2Letter() {
    // Goes into the sales, refund and exchange blocks; the two blocks fixed to carriage type 3
    // ignore it. With the empty item there is no carriage filter, so a type 3 sale enters both row
    // 7 and row 8; with type 1 or 2 the rows don't overlap.
    const SqlLine k = SqlLine::carriage(kCarriageK);
    // Both lists are read by the place of their unnamed sums, and the places differ: Sum1 is the
    // tax in this one and the fuel in the refund list. Named sums such as Fuel and Fine can move
    // freely.
    const char* salesList =
        "Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision), SUM(AGS), SUM(CKS),SUM(PriceP) PriceP, "
        "SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP, SUM(Fuel) Fuel From vCupons_lazy";
    // The penalty view is joined summed per blank and dated in the period;
    // the fine is the penalties', the commission and the date the coupon's.
    const char* refundList =
        "Select Count(*), SUM(c.Price), SUM(c.Fuel), SUM(c.AGS), SUM(c.CKS), sum(v.Fine) Fine, "
        "SUM(c.Commision) Commision  From vCupons_lazy c";
    // The joined reads prefix the operation and the period with "c."; the plain reads have no
    // alias and take neither prefix. Operation 6 is read twice, within the sales sums and again
    // alone for row 21, column 4, and the fine in row 19.
    return LetterLayout{
        kVladivostokVariant2Template,
        {{2, 1, {PeriodTextPart{"Общее за период с ", " по "}}},
         {1, 7, {bound(param::kShortName)}},
         {46, 4, {bound(param::kDirector)}},
         {47, 4, {bound(param::kBuhgalter)}}},
        {
            {{salesList, kSalesAll, k, kBlank, SqlLine::period()},
             true,
             {number(7, 3, {"Sum", "PriceP"}, "Sum"), number(10, 3, {"Sum3", "AGSP", "Sum4"}, "Sum3"),
              put(35, 3, Rule::Sum, {"Sum2"}, Kind::Currency, "Sum2"), number(11, 3, {"Fuel"})}},
            {{salesList, kSalesAll, "and IDCarryType = 3", kBlank, SqlLine::period()},
             true,
             {number(8, 3, {"Sum", "PriceP"}, "Sum")}},
            {{refundList, fineJoin("left join", true), "Where c.IDOPERATIONTYPE = 2", k, kBlank,
              SqlLine::period("c.")},
             true,
             {put(21, 3, Rule::RoundedAbsolute, {"Sum"}, Kind::Integer, "Sum"),
              put(26, 3, Rule::RoundedAbsolute, {"Sum1"}, Kind::Integer, "Sum1"),
              put(24, 3, Rule::RoundedAbsolute, {"Sum2", "Sum3"}, Kind::Integer, "Sum2"),
              put(25, 3, Rule::TruncatedAbsolute, {"Fine"}, Kind::Integer)}},
            {{"Select Count(*), SUM(Price) From vCupons_lazy", "Where IDOPERATIONTYPE = 2", "and IDCarryType=3", kBlank,
              SqlLine::period()},
             true,
             {put(22, 3, Rule::RoundedAbsolute, {"Sum"}, Kind::Integer, "Sum")}},
            {{refundList, fineJoin("left join", true), "Where c.IDOPERATIONTYPE = 6 ", k, kBlank,
              SqlLine::period("c.")},
             true,
             {number(21, 4, {"Sum"}), put(19, 3, Rule::TruncatedAbsolute, {"Fine"}, Kind::Integer)}},
        }};
}

}  // namespace letters
