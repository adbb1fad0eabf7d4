#include "reports/letters/ku_428_letter.h"

#include <optional>
#include <vector>

namespace letters {

using namespace reports;

namespace {

// Every block counts and sums the period's coupons of the blank type under
// its operations and carriage type: one read grouped by both serves them
// all, so the server reads the period once, not once per block.
const char* const kCoupons = "coupons";

SharedRead couponsByOperation() {
    return {kCoupons,
            {"Select IDOPERATIONTYPE, IDCARRYTYPE, Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU, "
             "SUM(Commision) Commision, SUM(AGS) AGS, SUM(CKS) CKS, SUM(PriceP) PriceP, SUM(TaxRUP) TaxRUP, "
             "SUM(AGSP) AGSP, SUM(Itogo) Itogo, SUM(ItogoP) ItogoP From vCupons_lazy",
             SqlLine("Where IDBSO = ", bound(param::kBlank)), SqlLine::period(),
             "Group by IDOPERATIONTYPE, IDCARRYTYPE"},
            {"IDOPERATIONTYPE", "IDCARRYTYPE"}};
}

// The coupons of these operations; with a carriage type, of that one only.
RowCondition operations(const std::vector<int>& kinds, std::optional<int> carriage = std::nullopt) {
    RowCondition condition;
    for (int kind : kinds) {
        std::vector<FieldTest> tests{fieldIs("IDOPERATIONTYPE", kind)};
        if (carriage) tests.push_back(fieldIs("IDCARRYTYPE", *carriage));
        condition.push_back(std::move(tests));
    }
    return condition;
}

// Sales, free tickets and exchanges.
const std::vector<int> kSales{1, 5, 6};
const int kDomestic = 2;

LetterBlock block(RowCondition groups, bool countGate, std::vector<LetterCell> cells) {
    LetterBlock b{{}, countGate, std::move(cells)};
    b.from = kCoupons;
    b.groups = std::move(groups);
    return b;
}

LetterCell count(int row) { return {row, 3, Rule::Integer, {"Count"}, Kind::Integer}; }

}  // namespace

LetterLayout ku428Letter(const std::string& templateName) {
    LetterLayout layout{
        templateName,
        {{3, 4, {PeriodTextPart{"", " - "}}},
         {35, 4, {bound(param::kDirector)}},
         {37, 4, {bound(param::kBuhgalter)}},
         {3, 2, {bound(param::kShortName)}}},
        {
            // Domestic sales: fare, tax, fees with service charge,
            // commission; then their totals and payment-order part.
            block(operations(kSales, kDomestic), true,
                  {{10, 3, Rule::Sum, {"Price", "PriceP"}, Kind::Double, "Price"},
                   {11, 3, Rule::Sum, {"TaxRU", "TaxRUP"}, Kind::Double, "TaxRU"},
                   {12, 3, Rule::Sum, {"AGS", "AGSP", "CKS"}, Kind::Double, "AGS"},
                   {13, 3, Rule::Sum, {"Commision"}, Kind::Currency, "Commision"},
                   {19, 3, Rule::Sum, {"Itogo"}, Kind::Double},
                   {20, 3, Rule::Sum, {"ItogoP"}, Kind::Double}}),
            // Domestic refunds, stored negative, shown as positive whole numbers.
            block(operations({2}, kDomestic), true,
                  {{15, 3, Rule::RoundedAbsolute, {"Price"}, Kind::Integer, "Price"},
                   {16, 3, Rule::RoundedAbsolute, {"TaxRU"}, Kind::Integer, "TaxRU"},
                   {17, 3, Rule::RoundedAbsolute, {"AGS", "CKS"}, Kind::Integer, "AGS"}}),
            // Domestic penalties.
            block(operations({4}, kDomestic), true, {{21, 3, Rule::Sum, {"Itogo"}, Kind::Double}}),
            // Coupons voided, sold (sales and free tickets), refunded: every carriage type.
            block(operations({3}), false, {count(29)}),
            block(operations({1, 5}), false, {count(27)}),
            block(operations({2}), false, {count(28)}),
        }};
    layout.reads = {couponsByOperation()};
    return layout;
}

}  // namespace letters
