#include "reports/turnover/airline_turnover.h"

#include <string>
#include <utility>
#include <vector>

namespace turnover {

using namespace reports;

namespace {

// A sum of the coupons other than penalties: an airline whose period holds
// only penalties still gets its row (its fares reading 0), so its
// penalties and their commission reach the sheet. `column` is the coupon's,
// `name` the result's.
std::string withoutPenalties(const std::string& column, const std::string& name) {
    return "Sum(iif(s.IDOPERATIONTYPE <> 4, c." + column + ", null)) " + name;
}
std::string withoutPenalties(const std::string& field) { return withoutPenalties(field, field); }

// The period's coupons and the code of their airline (ca), the sales found
// by the date's index: only the tables the sums need are read.
std::vector<SqlLine> periodCoupons(std::string select, std::vector<SqlLine> tail) {
    std::vector<SqlLine> lines{std::move(select), "From SELL s", "join CUPON c on c.SELLID = s.IDSELL",
                               "join AirCompany ca on ca.IDAIRCOMPANY = c.AIRID"};
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

// The period on the coupons' sale day, its last day whole.
SqlLine inPeriod() {
    return SqlLine("Where s.SellDate >= ", bound(param::kPeriodBegin), " and s.SellDate < ",
                   bound(param::kPeriodDayAfter));
}

}  // namespace

RegisterLayout airlineTurnover() {
    RegisterLayout layout;
    layout.templateName = "Отчет по компании.xlt";
    layout.dataRow = 6;
    layout.numbered = false;
    layout.header = {
        {2, 2,
         {PeriodTextPart{"с ", " по "}, PeriodTextPart{"( конец отчетного периода ", "", PeriodTextPart::LastDay},
          std::string(")      валюта :РУБ")}},
        {4, 8, {std::string("Топливный сбор")}},
    };
    layout.sections = {{periodCoupons(
        "Select ca.AIRCOMPANYCODE, " + withoutPenalties("Price") + ", " + withoutPenalties("Cks") + ", " +
            withoutPenalties("Ags") + ", " + withoutPenalties("Itogo") + ", " + withoutPenalties("TaxRU") + ", " +
            withoutPenalties("Pricep") + ", " + withoutPenalties("Cksp") + ", " + withoutPenalties("Agsp") + ", " +
            withoutPenalties("Itogp", "Itogop") + ", " + withoutPenalties("TaxRUp") + ", " +
            withoutPenalties("Fuel"),
        {inPeriod(), "Group by ca.aircompanycode", "Order by ca.aircompanycode"})}};
    layout.columns = {
        {1, RowRule::Text, {"AIRCOMPANYCODE"}},
        {2, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
        {3, RowRule::LookupNumber, {"Commission"}, Kind::Double},
        {4, RowRule::Sum, {"AGS", "AGSP"}, Kind::Double},
        {5, RowRule::Sum, {"CKS", "CKSP"}, Kind::Double},
        {6, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
        {7, RowRule::LookupNumber, {"Penalty"}, Kind::Double},
        {8, RowRule::Sum, {"FUEL"}, Kind::Double},
    };
    // The commission counts every coupon of the airline, its penalties too.
    layout.lookups = {
        {"Commission", "AIRCOMPANYCODE",
         periodCoupons("Select ca.AIRCOMPANYCODE, Sum(c.Commision) Commision",
                       {inPeriod(), "Group by ca.aircompanycode"}),
         "AIRCOMPANYCODE", "COMMISION", ""},
        {"Penalty", "AIRCOMPANYCODE",
         periodCoupons("Select ca.AIRCOMPANYCODE, coalesce(Sum(c.Itogo), 0) + coalesce(Sum(c.Itogp), 0) Penalty",
                       {inPeriod(), "and s.IDOPERATIONTYPE = 4", "Group by ca.aircompanycode"}),
         "AIRCOMPANYCODE", "PENALTY", ""},
    };
    return layout;
}

}  // namespace turnover
