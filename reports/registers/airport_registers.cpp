#include "reports/registers/airport_registers.h"

#include "reports/common/penalties.h"
#include "reports/registers/office_columns.h"
#include "reports/registers/register_parts.h"

namespace registers {

using namespace reports;

namespace {

const SqlLine kAirportBlanks{"and idbso in (select bsocode from report where reportcode=1)"};
// The window's carriage group is hidden on "ВВЛ", so refunds and exchanges
// are always of that carriage unless the setting lists every type.
const SqlLine kDomestic = SqlLine("and IDCarryType = 2").onlyIf(unlessSet(param::kCarryTypeOff));

// The office header; all but the МСО register empty (1,1).
std::vector<HeaderCell> header(int signatureColumn, bool emptyFirstCell = true) {
    std::vector<HeaderCell> cells;
    if (emptyFirstCell) cells.push_back({1, 1, {std::string()}});
    for (HeaderCell& cell : officeHeader(true, signatureColumn)) cells.push_back(cell);
    return cells;
}

// The coupons with their blank's penalties summed into one row (joined to
// the coupon `penalties` names).
std::vector<SqlLine> withPenalty(const char* operation, std::vector<SqlLine> filters,
                                 SqlLine penalties = couponPenalties()) {
    std::vector<SqlLine> lines{kOfficeColumns, std::move(penalties), operation};
    for (SqlLine& line : filters) lines.push_back(std::move(line));
    // the coupon's sale date, not the penalty's, bounds the period
    lines.push_back(SqlLine::period("c."));
    lines.push_back(kCouponOrder);
    return lines;
}

}  // namespace

RegisterLayout airportSaleRegister() {
    RegisterLayout layout{
        "Report31.xlt",
        10,
        header(7),
        {},
        // The columns its cells, headings, pay label, route and coupon rule
        // read: the lazy view looks up no directory the register does not show.
        {{{"Select IDSELL, BSONAME, NUMBER, CUPONNUMBER, SELLDATE, IDOPERATIONTYPE, PAYCODE, PERSENT, COMMISION,",
           "  PRICE, PRICEP, TAXRU, TAXRUP, FUEL, CKS, CKSP, AGS, AGSP, ITOGO",
           "From VCUPONS_LAZY",
           "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 5) or (IDOPERATIONTYPE = 7) or (IDOPERATIONTYPE = 6))",
           kAirportBlanks, SqlLine::period(), "Order by BSONAME, NUMBER, CUPONNUMBER"}}},
        {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
         {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {4, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
         {5, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
         {6, RowRule::Sum, {"FUEL"}, Kind::Double},
         {7, RowRule::Sum, {"CKS", "CKSP", "AGS", "AGSP"}, Kind::Double},
         {8, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {9, RowRule::Currency, {"COMMISION"}},
         {10, RowRule::Sum, {"ITOGO"}, Kind::Double},
         payLabel(11, "PAYCODE"),
         {12, RowRule::Lookup, {"Route"}}},
        {lookup::kRoute}};
    layout.rowFilter = kCouponRule;
    layout.headings = InsertHeadings{"BSONAME", 2, {9, 2}};
    return layout;
}

RegisterLayout airportRefundRegister() {
    RegisterLayout layout{"Report34.xlt",
                          10,
                          header(7),
                          {},
                          {{withPenalty("Where IDOPERATIONTYPE = 2", {kAirportBlanks, "and IDPAYTYPE <> 18", kDomestic})}},
                          officeRefundColumns({"FINE", "FINE1"})};
    layout.rowFilter = kCouponRule;
    return layout;
}

RegisterLayout airportExchangeRegister() {
    return RegisterLayout{"Report33.xlt",
                          10,
                          header(7),
                          {},
                          {{withPenalty("Where IDOPERATIONTYPE = 6", {kAirportBlanks, kDomestic},
                                        couponPenalties("left join", PenaltyDates::Any, PenaltyCoupon::Second))}},
                          officeExchangeColumns()};
}

RegisterLayout airportVoidRegister() {
    // The office code stands at (2,5), so the period goes to (2,7).
    RegisterLayout layout{"Report36.xlt",
                          10,
                          header(4),
                          {},
                          {{{kOfficeVoidColumns, "Where (IDOPERATIONTYPE = 3)", kAirportBlanks,
                             SqlLine::period(), kCouponOrder}}},
                          officeVoidColumns()};
    layout.countCell = std::pair{11, 3};
    return layout;
}

RegisterLayout airportMcoRegister() {
    return RegisterLayout{"ReportS7MCO.xlt",
                          10,
                          header(7, false),
                          {},
                          // each penalty of a blank is a row of its own; the
                          // coupon's sale date, not the penalty's, bounds the period
                          {{{kOfficeMcoColumns, penaltyRows("left join"),
                             "Where (IDOPERATIONTYPE = 2 or IDOPERATIONTYPE = 6) ", "and numb1 is not null",
                             kAirportBlanks, SqlLine::period("c."), kOfficeMcoOrder}}},
                          officeMcoColumns()};
}

}  // namespace registers
