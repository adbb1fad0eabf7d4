#include "reports/cashier/desk_statistics.h"

#include <string>

namespace cashier {

using namespace reports;

namespace {

const std::vector<std::string> kTakings{"PRICE", "PRICEP", "FINE",    "TAXRU",    "TAXRUP",   "CKS",  "CKSP",
                                        "AGS",   "AGSP",   "IVU",     "IVUP",     "BACKPAY",  "BACKPAYP",
                                        "BRON",  "BRONP",  "SBORVPD", "SBORVPDP", "TAXNDS",   "FUEL", "FUELP"};

// The period's coupons with their sale, cashier and point of sale, of the
// cashiers `cashiers` picks (null: all): the sales found by the date's
// index, so the cost follows the period, not the history the database holds.
std::vector<SqlLine> periodCoupons(const char* select, const char* cashiers) {
    std::vector<SqlLine> lines{select,
                               "From CUPON c",
                               "join SELL s on s.IDSELL = c.SELLID",
                               "join PERSON p on p.IDPERSON = s.IDPERSON",
                               "left join PLACE pl on pl.PLACE_ID = s.IDPLACE",
                               SqlLine("Where s.SELLDATE >= ", bound(param::kPeriodBegin), " and s.SELLDATE < ",
                                       bound(param::kPeriodDayAfter))};
    if (cashiers) lines.push_back(cashiers);
    return lines;
}

// The day sums of the period per cashier (and point of sale with
// `byPlace`), each amount summed over the coupons: the period is applied
// to the sales before they are grouped by day.
std::vector<SqlLine> daySums(const char* cashiers, bool byPlace) {
    std::string select =
        "Select cast('01.01.1900' as timestamp) + floor(s.SELLDATE - cast('01.01.1900' as timestamp)) SELLDATE, "
        "p.PERSONNAME";
    if (byPlace) select += ", pl.PLACE_NAME PLACENAME";
    for (const std::string& field : kTakings) select += ", sum(c." + field + ") " + field;
    std::vector<SqlLine> lines = periodCoupons(select.c_str(), cashiers);
    lines.push_back(byPlace ? "Group by 1, 3, 2" : "Group by 1, 2");
    return lines;
}

CrossTabLayout sheet(const char* heading, std::vector<SqlLine> dataLines, std::vector<SqlLine> columnLines,
                     std::vector<std::string> key, std::vector<ColumnHeading> headings) {
    CrossTabLayout layout;
    layout.templateName = "Статистика по кассам.xls";
    layout.header = {{1, 1, {PeriodTextPart{heading}}}};
    layout.columnLines = std::move(columnLines);
    layout.columnKey = key;
    layout.headings = std::move(headings);
    layout.dataLines = std::move(dataLines);
    layout.dataKey = std::move(key);
    layout.valueFields = kTakings;
    return layout;
}

const char* const kOwnCashiers = "and p.SUBMORVEL is null";
const char* const kSubAgents = "and p.SUBMORVEL is not null";

}  // namespace

std::vector<CrossTabLayout> deskStatistics() {
    std::vector<SqlLine> pairs = periodCoupons("Select distinct p.PERSONNAME, pl.PLACE_NAME PLACENAME", nullptr);
    pairs.push_back("Order by 2, 1");
    return {
        sheet("Статистика по кассам с ", daySums(kOwnCashiers, false),
              {"select PERSONNAME from PERSON", "Where SubMorvel is null", "Order by PersonName"}, {"PERSONNAME"},
              {{4, "PERSONNAME"}}),
        sheet("Статистика по субагентам с ", daySums(kSubAgents, false),
              {"select PERSONNAME from PERSON", "Where SubMorvel is not null", "Order by PersonName"},
              {"PERSONNAME"}, {{4, "PERSONNAME"}}),
        sheet("Статистика по кассам с ", daySums(nullptr, true), std::move(pairs), {"PLACENAME", "PERSONNAME"},
              {{3, "PLACENAME"}, {4, "PERSONNAME"}}),
    };
}

}  // namespace cashier
