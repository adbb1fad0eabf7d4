#include "reports/letters/ku_428_letter.h"

namespace letters {

using namespace reports;

namespace {

// The lines the blocks share, as the letter has always written them.
const SqlLine kSales{"Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or(IDOPERATIONTYPE = 6))"};
const SqlLine kDomestic{"and IDCarryType=2"};
const SqlLine kBlank{"and IDBSO = ", bound(param::kBlank)};
const SqlLine kCountOnly{"Select  Count(*) From vCupons_lazy"};

LetterCell count(int row) { return {row, 3, Rule::Integer, {"Count"}, Kind::Integer}; }

}  // namespace

LetterLayout ku428Letter(const std::string& templateName) {
    return LetterLayout{
        templateName,
        {{3, 4, {PeriodTextPart{"", " - "}}},
         {35, 4, {bound(param::kDirector)}},
         {37, 4, {bound(param::kBuhgalter)}},
         {3, 2, {bound(param::kShortName)}}},
        {
            // Sales: fare, tax, fees with service charge, commission.
            {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision), SUM(AGS), SUM(CKS),SUM(PriceP) PriceP, "
              "SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP From vCupons_lazy",
              kSales, kDomestic, kBlank, SqlLine::period()},
             true,
             {{10, 3, Rule::Sum, {"Sum", "PriceP"}, Kind::Double, "Sum"},
              {11, 3, Rule::Sum, {"Sum1", "TaxRUP"}, Kind::Double, "Sum1"},
              {12, 3, Rule::Sum, {"Sum3", "AGSP", "Sum4"}, Kind::Double, "Sum3"},
              {13, 3, Rule::Sum, {"Sum2"}, Kind::Currency, "Sum2"}}},
            // Refunds, stored negative, shown as positive whole numbers.
            {{"Select Count(*), SUM(Price), SUM(TaxRU), SUM(AGS), SUM(CKS)  From vCupons_lazy",
              "Where IDOPERATIONTYPE = 2", kDomestic, kBlank, SqlLine::period()},
             true,
             {{15, 3, Rule::RoundedAbsolute, {"Sum"}, Kind::Integer, "Sum"},
              {16, 3, Rule::RoundedAbsolute, {"Sum1"}, Kind::Integer, "Sum1"},
              {17, 3, Rule::RoundedAbsolute, {"Sum2", "Sum3"}, Kind::Integer, "Sum2"}}},
            // Sale totals and their payment-order part.
            {{"Select Count(*), SUM(Itogo), SUM(ItogoP) ItogoP From vCupons_lazy", kSales, kDomestic, kBlank,
              SqlLine::period()},
             true,
             {{19, 3, Rule::Sum, {"Sum"}, Kind::Double}, {20, 3, Rule::Sum, {"ItogoP"}, Kind::Double}}},
            // Penalties.
            {{"Select Count(*), SUM(Itogo) From vCupons_lazy", "Where IDOPERATIONTYPE = 4 ", kDomestic, kBlank,
              SqlLine::period()},
             true,
             {{21, 3, Rule::Sum, {"Sum"}, Kind::Double}}},
            // Coupons voided, sold (sales and free tickets), refunded: every carriage type.
            {{kCountOnly, "Where IDOPERATIONTYPE = 3", kBlank, SqlLine::period()}, false, {count(29)}},
            {{kCountOnly, "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5))", kBlank, SqlLine::period()},
             false,
             {count(27)}},
            {{kCountOnly, "Where IDOPERATIONTYPE = 2", kBlank, SqlLine::period()}, false, {count(28)}},
        }};
}

}  // namespace letters
