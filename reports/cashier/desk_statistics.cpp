#include "reports/cashier/desk_statistics.h"

namespace cashier {

using namespace reports;

namespace {

const std::vector<std::string> kTakings{"PRICE", "PRICEP", "FINE",    "TAXRU",    "TAXRUP",   "CKS",  "CKSP",
                                        "AGS",   "AGSP",   "IVU",     "IVUP",     "BACKPAY",  "BACKPAYP",
                                        "BRON",  "BRONP",  "SBORVPD", "SBORVPDP", "TAXNDS",   "FUEL", "FUELP"};

SqlLine datesWhere() {
    return SqlLine("Where selldate >= ", bound(param::kPeriodBegin), " and selldate < ", bound(param::kPeriodDayAfter));
}

CrossTabLayout sheet(const char* heading, const char* view, std::vector<SqlLine> columnLines,
                     std::vector<std::string> key, std::vector<ColumnHeading> headings) {
    CrossTabLayout layout;
    layout.templateName = "Статистика по кассам.xls";
    layout.header = {{1, 1, {PeriodTextPart{heading}}}};
    layout.columnLines = std::move(columnLines);
    layout.columnKey = key;
    layout.headings = std::move(headings);
    layout.dataLines = {std::string("Select * from ") + view, datesWhere(), "Order by SellDate desc"};
    layout.dataKey = std::move(key);
    layout.valueFields = kTakings;
    return layout;
}

}  // namespace

std::vector<CrossTabLayout> deskStatistics() {
    return {
        sheet("Статистика по кассам с ", "vStat",
              {"select PERSONNAME from PERSON", "Where SubMorvel is null", "Order by PersonName"}, {"PERSONNAME"},
              {{4, "PERSONNAME"}}),
        sheet("Статистика по субагентам с ", "vStatSub",
              {"select PERSONNAME from PERSON", "Where SubMorvel is not null", "Order by PersonName"},
              {"PERSONNAME"}, {{4, "PERSONNAME"}}),
        sheet("Статистика по кассам с ", "vStatPlace",
              {"select distinct PersonName, PlaceName from vStatPlace", datesWhere(), "Order by PlaceName, PersonName"},
              {"PLACENAME", "PERSONNAME"}, {{3, "PLACENAME"}, {4, "PERSONNAME"}}),
    };
}

}  // namespace cashier
