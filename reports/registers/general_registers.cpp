/*
 * Puts together the layouts of five registers: the cells above the table, one section of SQL lines
 * and the rules that turn a result row into sheet columns. Nothing is queried here: the blank
 * name, for one, is only a bound parameter, so a layout carries no value of it. The line for the
 * chosen blank begins with "and" and may drop out, so it has to follow a Where line that is always
 * there. The sale and the refund also attach a row filter, which the other three do without.
 */
#include "reports/registers/general_registers.h"

#include "reports/common/penalties.h"
#include "reports/registers/office_columns.h"
#include "reports/registers/register_parts.h"

namespace registers {

using namespace reports;

namespace {

// The blank type chosen by its name; every blank type when none is.
const SqlLine kBlankName = SqlLine("and BSOName = ", bound(param::kBlankName)).onlyIf(ifSet(param::kBlankChosen));
const SqlLine& kOrder = kCouponOrder;

// The emptied first cell, the office, the period and the blank code.
std::vector<HeaderCell> registerHeader(int signatureColumn = 7) {
    std::vector<HeaderCell> cells{{1, 1, {std::string()}}};
    for (HeaderCell& cell : officeHeader(true, signatureColumn)) cells.push_back(cell);
    // TfrmReportCuponAll sets the blank name even when none is chosen, so the caption then stands
    // without a code while the kBlankName line drops out of the query.
    cells.push_back({5, 1, {std::string("Код бланка "), bound(param::kBlankName)}});
    return cells;
}

}  // namespace

RegisterLayout generalSaleRegister() {
    std::vector<HeaderCell> header = registerHeader();
    // Adds its labels to the header in place, so it must run before the layout below takes its
    // copy.
    addCarriageLabels(header, 7, false);
    // The query names its fields one by one, so a new column rule also needs its field in the
    // select list. The operation types are bracketed because the lines after them add further
    // "and" conditions; without the brackets those would bind to the last alternative alone.
    RegisterLayout layout{
        "реестр купонов общий продажа.xlt",
        10,
        header,
        {},
        // The columns its cells, pay label, route and coupon rule read: the
        // lazy view looks up no directory the register does not show.
        {{{"Select IDSELL, NUMBER, CUPONNUMBER, SELLDATE, IDOPERATIONTYPE, IDPAYTYPE, PERSENT, COMMISION,",
           "  PRICE, PRICEP, TAXRU, TAXRUP, FUEL, FUELP, CKS, CKSP, AGS, AGSP, IVU, IVUP, BRON, BRONP,",
           "  SBORVPD, SBORVPDP, BACKPAY, BACKPAYP, VSEGOSPASS",
           "From VCUPONS_LAZY",
           "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 5) or (IDOPERATIONTYPE = 7))",
           SqlLine::carriage(carriage::kSaleFourItems), kBlankName, SqlLine::period(), kOrder}}},
        {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
         {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {4, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
         {5, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
         {6, RowRule::Sum, {"FUEL", "FUELP"}, Kind::Double},
         {7, RowRule::Sum, {"CKS", "CKSP", "AGS", "AGSP"}, Kind::Double},
         {8, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {9, RowRule::Currency, {"COMMISION"}},
         {12, RowRule::Sum, {"IVU", "IVUP"}, Kind::Double},
         {13, RowRule::Sum, {"BRON", "BRONP"}, Kind::Double},
         {14, RowRule::Sum, {"SBORVPD", "SBORVPDP"}, Kind::Double},
         {15, RowRule::Sum, {"BACKPAY", "BACKPAYP"}, Kind::Double},
         {16, RowRule::Sum, {"VSEGOSPASS"}, Kind::Double},
         // the fuel of the payment-order part takes no part
         custom(10,
                [](const ResultRow& row) {
                    // With PRICE 1000, FUEL 300, FUELP 200, COMMISION 50 and the rest zero this
                    // gives 1250, while column 6 shows 500. Columns 4 to 7 less column 9 therefore
                    // come to more than column 10 wherever FUELP is above zero.
                    return kopecks(row.sum({"PRICE", "TAXRU", "AGS", "CKS", "FUEL", "PRICEP", "TAXRUP", "AGSP",
                                            "CKSP"}) -
                                   row.number("COMMISION"));
                }),
         payLabel(17),
         {11, RowRule::Lookup, {"Route"}}},
        {lookup::kRoute}};
    layout.rowFilter = kCouponRule;
    return layout;
}

RegisterLayout generalRefundRegister() {
    std::vector<HeaderCell> header = registerHeader();
    addCarriageLabels(header, 6, false);
    RegisterLayout layout{
        "Report34.xlt",
        10,
        header,
        {},
        {{{kOfficeColumns, couponPenalties(), "Where IDOPERATIONTYPE = 2", kBlankName,
           SqlLine::carriage(carriage::kRefundFourItems), SqlLine::period("c."), kOrder}}},
        officeRefundColumns({"FINE"})};
    layout.rowFilter = kCouponRule;
    return layout;
}

// The left join keeps a coupon that has no penalty. The carriage condition is the refund's own,
// kRefundFourItems, so a change to it reaches both registers.
RegisterLayout generalExchangeRegister() {
    std::vector<HeaderCell> header = registerHeader();
    addCarriageLabels(header, 7, true);
    return RegisterLayout{
        "Report33.xlt",
        10,
        header,
        {},
        {{{kOfficeColumns, couponPenalties("left join", PenaltyDates::Any, PenaltyCoupon::Second),
           "Where IDOPERATIONTYPE = 6", kBlankName,
           SqlLine::carriage(carriage::kRefundFourItems), SqlLine::period("c."), kOrder}}},
        officeExchangeColumns()};
}

// The query has no carriage condition, so the header gets no carriage labels either.
RegisterLayout generalVoidRegister() {
    // The office code stands at (2,5), so the period goes to (2,7).
    std::vector<HeaderCell> header{{1, 1, {std::string()}}};
    for (HeaderCell& cell : officeHeader(true, 4)) header.push_back(cell);
    header.push_back({5, 1, {std::string("Код бланка "), bound(param::kBlankName)}});
    RegisterLayout layout{"Report36.xlt",
                          10,
                          header,
                          {},
                          {{{kOfficeVoidColumns, "Where (IDOPERATIONTYPE = 3)", kBlankName, SqlLine::period(),
                             kOrder}}},
                          officeVoidColumns()};
    layout.countCell = std::pair{11, 3};
    return layout;
}

// The header is the office's alone, without the blank caption, though a chosen blank still narrows
// the rows. A blank with two penalties takes two rows, so a row count here is not a count of
// blanks.
RegisterLayout generalMcoRegister() {
    return RegisterLayout{
        "ReportS7MCO.xlt",
        10,
        officeHeader(true, 7),
        {},
        // each penalty of a blank is a row of its own
        {{{kOfficeMcoColumns, penaltyRows("left join"),
           "Where (IDOPERATIONTYPE = 2 or IDOPERATIONTYPE = 6) ", "and numb1 is not null", kBlankName,
           SqlLine::period("c."), kOfficeMcoOrder}}},
        officeMcoColumns()};
}

}  // namespace registers
