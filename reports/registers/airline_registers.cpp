#include "reports/registers/airline_registers.h"

#include "reports/common/money.h"
#include "reports/common/penalties.h"

namespace registers {

using namespace reports;

namespace {

const SqlLine kBlank{"and IDBSO = ", bound(param::kBlank)};
const SqlLine kSales{"Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5)or (IDOPERATIONTYPE = 6))"};
const SqlLine kRefunds{"Where IDOPERATIONTYPE = 2"};
// The coupons of one blank come in coupon order.
const SqlLine kOrder{"Order by BSONAME, SERIA, NUMBER, CUPONNUMBER"};

const HeaderCell kFuelCaption{7, 11, {std::string("Топливный сбор")}, ifSet(param::kFuel)};

std::vector<SqlLine> saleLines(const char* select = "Select * From vCupons") {
    return {select, kSales, SqlLine::carriage(carriage::kSale), kBlank, SqlLine::period(), kOrder};
}

// The amount the row settles in layout 1 of the sale register: fare with
// its payment-order part, fees and service charge.
double fareAndFees(const ResultRow& row) {
    return row.number("CKS") + (row.number("AGS") + row.sum({"PRICE", "PRICEP"}));
}

workbook::CellValue kopecks(double value) { return workbook::CellValue(money::toKopecks(value)); }

// The title of layout 1, written plain and then, with a carriage filter,
// again with the carriage item's suffix.
std::vector<HeaderCell> title(int row, const char* text) {
    return {{row, 1, {std::string(text), bound(param::kShortName)}},
            {row, 1, {std::string(text), bound(param::kShortName), bound(kCarriageSuffix)},
             unlessSet(param::kCarryTypeOff)}};
}

}  // namespace

RegisterLayout standardSaleRegister(const std::string& templateName) {
    return RegisterLayout{
        templateName,
        9,
        {{5, 1, {PeriodTextPart{"За период с "}}}, {13, 5, {bound(param::kBuhgalter)}}, kFuelCaption},
        {},
        {{saleLines()}},
        {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
         {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {4, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
         {5, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
         {6, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {7, RowRule::Currency, {"COMMISION"}},
         {10, RowRule::Label, {}, Kind::Text, "", {}, &labels::kOperation},
         {11, RowRule::Sum, {"FUEL"}, Kind::Double, "", ifSet(param::kFuel)}}};
}

RegisterLayout standardRefundRegister(const std::string& templateName) {
    return RegisterLayout{
        templateName,
        9,
        {{5, 1, {PeriodTextPart{"За период с "}}}, {13, 5, {bound(param::kBuhgalter)}}, kFuelCaption},
        {},
        {{{"Select * From vCupons c", couponPenalties(), kRefunds,
           SqlLine::carriage(carriage::kRefund), kBlank, SqlLine::period("c."), kOrder}}},
        {{2, RowRule::AsRead, {"NUMBER"}},
         {3, RowRule::AsRead, {"SELLDATE"}},
         {4, RowRule::WholeAmount, {"PRICE"}, Kind::Integer},
         {5, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {6, RowRule::TruncatedCommission, {"COMMISION"}, Kind::Kopecks},
         {9, RowRule::Custom, {}, Kind::Kopecks, "", {}, nullptr,
          [](const ResultRow& row) {
              return kopecks(static_cast<double>(money::truncatedAbsolute(row.number("PRICE"))) +
                             money::truncatedCommission(row.number("COMMISION")));
          }},
         {11, RowRule::Sum, {"FUEL"}, Kind::Double, "", ifSet(param::kFuel)}}};
}

RegisterLayout layoutOneSaleRegister(const std::string& templateName) {
    std::vector<HeaderCell> header{{4, 1, {PeriodTextPart{"За период с "}}}, {15, 9, {bound(param::kBuhgalter)}}};
    for (HeaderCell& cell : title(3, "Реест продажи авиаперевозок ")) header.push_back(cell);
    header.push_back({13, 9, {bound(param::kDirector)}});
    // The counts name no column of the directories, which the lazy view
    // reads only when named; the rows name just what the layout writes, so
    // the server sorts narrow records (a year's sales fit its sort memory).
    const SqlLine countOnly{"Select  Count(*) From vCupons_lazy"};
    const char* select =
        "Select IDSELL, NUMBER, SELLDATE, TARIF_CODE, PRICE, PRICEP, AGS, CKS, PERSENT, FUEL, COMMISION From vCupons";
    return RegisterLayout{
        templateName,
        9,
        header,
        {{{countOnly, "Where IDOPERATIONTYPE = 3", SqlLine::carriage(carriage::kSale), kBlank, SqlLine::period()},
          false,
          {{14, 3, Rule::Integer, {"Count"}, Kind::Integer}}},
         {{countOnly, "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5))", kBlank,
           SqlLine::carriage(carriage::kSale), SqlLine::period()},
          false,
          {{13, 3, Rule::Integer, {"Count"}, Kind::Integer}}}},
        {{saleLines(select)}},
        {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
         {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {4, RowRule::Lookup, {"Route"}},
         {5, RowRule::Text, {"TARIF_CODE"}},
         {6, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
         {7, RowRule::Sum, {"AGS", "CKS"}, Kind::Double},
         {8, RowRule::Custom, {}, Kind::Kopecks, "", {}, nullptr,
          [](const ResultRow& row) { return kopecks(fareAndFees(row)); }},
         {9, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {11, RowRule::Sum, {"FUEL"}, Kind::Double},
         {12, RowRule::Custom, {}, Kind::Kopecks, "", {}, nullptr,
          [](const ResultRow& row) {
              return kopecks(fareAndFees(row) + row.number("FUEL") - row.number("COMMISION"));
          }}},
        {lookup::kRoute}};
}

RegisterLayout layoutOneRefundRegister(const std::string& templateName) {
    std::vector<HeaderCell> header{{3, 1, {PeriodTextPart{"За период с "}}}, {14, 5, {bound(param::kBuhgalter)}}};
    for (HeaderCell& cell : title(1, "Реест возврата авиаперевозок ")) header.push_back(cell);
    header.push_back({12, 5, {bound(param::kDirector)}});
    return RegisterLayout{
        templateName,
        9,
        header,
        {},
        // The columns its cells and order read, from the lazy view: it then
        // looks up no directory the register does not show. The fine shown
        // is the coupon's own.
        {{{"Select IDSELL, BSONAME, SERIA, NUMBER, CUPONNUMBER, SELLDATE, FLIGHT, DEPARTUREDATE, TARIF_CODE, PRICE,",
           "  AGS, CKS, FUEL, FINE, PERSENT, COMMISION From VCUPONS_LAZY",
           kRefunds, SqlLine::carriage(carriage::kRefund), kBlank, SqlLine::period(), kOrder}}},
        {{2, RowRule::AsRead, {"NUMBER"}},
         {3, RowRule::AsRead, {"SELLDATE"}},
         {4, RowRule::Text, {"FLIGHT"}},
         {5, RowRule::Lookup, {"Route"}},
         {6, RowRule::AsRead, {"DEPARTUREDATE"}},
         {7, RowRule::Text, {"TARIF_CODE"}},
         {8, RowRule::WholeAmount, {"PRICE"}, Kind::Integer},
         {9, RowRule::WholeAmount, {"AGS", "CKS"}, Kind::Integer},
         {11, RowRule::WholeAmount, {"FUEL"}, Kind::Integer},
         {12, RowRule::Sum, {"FINE"}, Kind::Double},
         {15, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {16, RowRule::TruncatedCommission, {"COMMISION"}, Kind::Kopecks},
         {17, RowRule::Custom, {}, Kind::Kopecks, "", {}, nullptr,
          [](const ResultRow& row) {
              // As the office has always settled it: the stored (negative) fees,
              // fuel and the coupon's fine around the positive whole fare.
              double whole = static_cast<double>(money::truncatedAbsolute(row.number("PRICE")));
              double amount = row.number("AGS") + (whole - money::truncatedCommission(row.number("COMMISION")));
              return kopecks(row.number("CKS") + amount + row.number("FUEL") - row.number("FINE"));
          }}},
        // the routes of the period's refunds of the blank type alone
        {lookup::routeOf({"and s.IDOPERATIONTYPE = 2", SqlLine("and s.IDBSO = ", bound(param::kBlank))})}};
}

}  // namespace registers
