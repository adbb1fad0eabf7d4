#include "reports/turnover/airline_turnover.h"

namespace turnover {

using namespace reports;

namespace {

// A sum of the coupons other than penalties: an airline whose period holds
// only penalties still gets its row (its fares reading 0), so its
// penalties and their commission reach the sheet.
std::string withoutPenalties(const std::string& field) {
    return "Sum(iif(c.idOperationType <> 4, c." + field + ", null)) " + field;
}

// The period on the coupons' sale day, its last day whole.
SqlLine inPeriod() {
    return SqlLine("Where c.SellDate >= ", bound(param::kPeriodBegin), " and c.SellDate < ",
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
    layout.sections = {{{
        "Select c.aircompanycode, " + withoutPenalties("Price") + ",",
        withoutPenalties("Cks") + ", " + withoutPenalties("Ags") + ", " + withoutPenalties("Itogo") + ", " +
            withoutPenalties("TaxRU") + ",",
        withoutPenalties("Pricep") + ", " + withoutPenalties("Cksp") + ", " + withoutPenalties("Agsp") + ", " +
            withoutPenalties("Itogop") + ", " + withoutPenalties("TaxRUp") + ", " + withoutPenalties("Fuel") +
            "  From vCupons c",
        "inner join AirCompany a on (c.aircompanycode = a.aircompanycode)",
        inPeriod(),
        "Group by c.aircompanycode",
        "Order by c.aircompanycode",
    }}};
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
         {"Select c.aircompanycode, Sum(c.Commision) Commision From vCupons c", inPeriod(),
          "Group by c.aircompanycode"},
         "AIRCOMPANYCODE", "COMMISION", ""},
        {"Penalty", "AIRCOMPANYCODE",
         {"Select c.aircompanycode, coalesce(Sum(c.Itogo), 0) + coalesce(Sum(c.Itogop), 0) Penalty From vCupons c",
          inPeriod(), "and c.idOperationType = 4", "Group by c.aircompanycode"},
         "AIRCOMPANYCODE", "PENALTY", ""},
    };
    return layout;
}

}  // namespace turnover
