/*
 * Describes two registers as layouts: a statement, a column map and the columns to total. Both go
 * through one helper that adds what they share, namely the header, the first data row, the route
 * lookup, the fill direction and the totals row. The sale and the refund differ in template,
 * operation types and the sign of their amounts.
 */
#include "reports/registers/pulkovo_registers.h"

#include "reports/common/penalties.h"

namespace registers {

using namespace reports;

namespace {

// The coupons of one blank come in coupon order.
const SqlLine kOrder{"Order by BSONAME, SERIA, NUMBER, CUPONNUMBER"};

// The office and the first day of the period alone.
const std::vector<HeaderCell> kHeader{{2, 3, {bound(param::kShortName)}},
                                      {1, 11, {PeriodTextPart{"", "", PeriodTextPart::FirstDay}}}};

// The numbers in `totalled` are sheet columns, not positions in `columns`, so moving a column
// means changing both lists.
RegisterLayout forwardLayout(const char* templateName, std::vector<SqlLine> lines,
                             std::vector<RegisterColumn> columns, std::vector<int> totalled) {
    RegisterLayout layout{templateName, 9, kHeader, {}, {{std::move(lines)}}, std::move(columns), {lookup::kRoute}};
    layout.fill = Fill::Forward;
    // The sums were kept in single precision: written to kopecks.
    layout.totals = Totals{2, "Итого: ", std::move(totalled), Kind::Kopecks};
    return layout;
}

}  // namespace

RegisterLayout pulkovoSaleRegister() {
    return forwardLayout(
        "Реестр продажи (ПЛ).XLT",
        {"Select * From vCupons", "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))",
         "and IDBSO = 15", SqlLine::period(), kOrder},
        {{2, RowRule::AsRead, {"NUMBER"}},
         {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {4, RowRule::Lookup, {"Route"}},
         {5, RowRule::AsRead, {"DEPARTUREDATE"}, Kind::AsRead, "DEPARTUREDATE"},
         {8, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
         {9, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
         {10, RowRule::Sum, {"COMMISION"}, Kind::Double},
         {11, RowRule::Sum, {"FUEL"}, Kind::Double}},
        {8, 9, 10, 11});
}

RegisterLayout pulkovoRefundRegister() {
    // The penalty join must stand between From and Where, and the period is qualified with "c."
    // because of it. A stored PRICE of -1000 with no PRICEP shows as 1000, while a COMMISION of
    // -50 stays -50. The penalty in column 7 is shown but left out of the totals.
    return forwardLayout(
        "Реестр возврата (ПЛ).xlt",
        {"Select * From vCupons c", couponPenalties(), "Where IDOPERATIONTYPE = 2",
         "and IDBSO = 15", SqlLine::period("c."), kOrder},
        {{2, RowRule::AsRead, {"NUMBER"}},
         {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {4, RowRule::AsRead, {"DEPARTUREDATE"}, Kind::AsRead, "DEPARTUREDATE"},
         {5, RowRule::Lookup, {"Route"}},
         {6, RowRule::Negated, {"PRICE", "PRICEP"}, Kind::Double},
         {7, RowRule::Sum, {"FINE1"}, Kind::Double},
         {8, RowRule::Negated, {"TAXRU", "TAXRUP"}, Kind::Double},
         {10, RowRule::Sum, {"COMMISION"}, Kind::Double},
         {11, RowRule::Negated, {"FUEL"}, Kind::Double}},
        {6, 8, 10, 11});
}

}  // namespace registers
