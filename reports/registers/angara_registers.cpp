/*
 * Declares three register layouts over one blank type bound at run time, all starting at data row
 * 8 and sharing the coupon order, period and short name cells. The sale register reads the coupons
 * alone, while refunds and exchanges take their query from joinedLines, which adds the penalties.
 * The Fuel param switches single cells and columns on or off, so one layout serves both settings.
 */
#include "reports/registers/angara_registers.h"

#include "reports/common/penalties.h"

namespace registers {

using namespace reports;

namespace {

const SqlLine kBlank{"and IDBSO = ", bound(param::kBlank)};
const SqlLine kOrder{"Order by BSONAME, SERIA, NUMBER, CUPONNUMBER"};
const HeaderCell kPeriod{4, 1, {PeriodTextPart{"За период с "}}};
const HeaderCell kShortName{3, 1, {bound(param::kShortName)}};
// Stands in column 10, where the sale and refund registers write FUEL under the same condition, so
// caption and amounts appear together. The exchange register has its fuel in column 9 and does not
// take this cell.
const HeaderCell kFuelCaption{6, 10, {std::string("Топливный сбор")}, ifSet(param::kFuel)};

HeaderCell director(int row, int column) { return {row, column, {bound(param::kDirector)}}; }
HeaderCell buhgalter(int row, int column) { return {row, column, {bound(param::kBuhgalter)}}; }

// Refunds and exchanges: the coupons with their blank's penalties.
std::vector<SqlLine> joinedLines(const char* operationLine) {
    // The view is aliased c so that the period can be tied to the coupon's sale date and not to a
    // penalty's.
    return {"Select * From vCupons c", couponPenalties(), operationLine, kBlank,
            SqlLine::carriage(carriage::kPlain), SqlLine::period("c."), kOrder};
}

}  // namespace

// The Route of column 5 is filled from the lookup named at the end, so the column and the lookup
// must be kept or removed together.
RegisterLayout angaraSaleRegister() {
    return RegisterLayout{
        kAngaraSaleTemplate,
        8,
        {kPeriod, director(13, 8), buhgalter(17, 8), kShortName, kFuelCaption},
        {},
        {{{"Select * From vCupons",
           "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))", kBlank,
           SqlLine::carriage(carriage::kPlain), SqlLine::period(), kOrder}}},
        {{2, RowRule::AsRead, {"NUMBER"}},
         {4, RowRule::AsRead, {"SELLDATE"}},
         {6, RowRule::Sum, {"PRICE"}, Kind::Double},
         {7, RowRule::Sum, {"TAXRU"}, Kind::Double},
         {8, RowRule::Currency, {"COMMISION"}},
         {10, RowRule::Sum, {"FUEL"}, Kind::Double, "", ifSet(param::kFuel)},
         {5, RowRule::Lookup, {"Route"}},
         {9, RowRule::Label, {}, Kind::Text, "", {}, &labels::kOperationByVoidPayKind}},
        {lookup::kRoute}};
}

// Column 10 is listed twice under opposite conditions: without Fuel it shows the refund's own
// SELLDATE, with Fuel the FUEL amount. Exactly one entry applies in a run, so a change to one
// condition needs the same change to the other. Column 4 takes its date from the SaleDate lookup,
// not from the refund row.
RegisterLayout angaraRefundRegister() {
    return RegisterLayout{
        kAngaraRefundTemplate,
        8,
        {kPeriod, kShortName, director(12, 7), buhgalter(16, 7), kFuelCaption},
        {},
        {{joinedLines("Where IDOPERATIONTYPE = 2")}},
        {{2, RowRule::AsRead, {"NUMBER"}},
         {8, RowRule::AsRead, {"BSOFINE"}},
         {10, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "", unlessSet(param::kFuel)},
         {10, RowRule::Sum, {"FUEL"}, Kind::Double, "", ifSet(param::kFuel)},
         {5, RowRule::WholeAmount, {"PRICE"}, Kind::Integer},
         {6, RowRule::RoundedWhole, {"TAXRU"}, Kind::Integer, "TAXRU"},
         {7, RowRule::Sum, {"Fine1"}, Kind::Double},
         {9, RowRule::Negated, {"COMMISION"}, Kind::Kopecks},
         {4, RowRule::Lookup, {"SaleDate"}}},
        {lookup::kSaleDate}};
}

// Column 9 has two exclusive entries, FINE without Fuel and FUEL with it, so the fine is not
// written while Fuel is set.
RegisterLayout angaraExchangeRegister() {
    return RegisterLayout{
        kAngaraExchangeTemplate,
        8,
        {kPeriod, kShortName, director(15, 8), buhgalter(19, 8)},
        {},
        {{joinedLines("Where IDOPERATIONTYPE = 6")}},
        {{2, RowRule::AsRead, {"NUMBER"}},
         {5, RowRule::AsRead, {"SELLDATE"}},
         {7, RowRule::WholeAmount, {"PRICE"}, Kind::Integer},
         {8, RowRule::AsRead, {"TAXRU"}},
         {3, RowRule::Text, {"IDBSOFINE"}},
         {9, RowRule::WholeAmount, {"FINE"}, Kind::Integer, "", unlessSet(param::kFuel)},
         {9, RowRule::Sum, {"FUEL"}, Kind::Double, "", ifSet(param::kFuel)},
         {10, RowRule::Sum, {"COMMISION"}, Kind::Kopecks},
         {6, RowRule::Lookup, {"Route"}}},
        {lookup::kRoute}};
}

}  // namespace registers
