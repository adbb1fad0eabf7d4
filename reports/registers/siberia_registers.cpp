/*
 * Builds five register layouts as plain data: a template, data row 10, header cells, the SQL lines
 * of one query and the rules that turn each result row into cells. No query runs here; the caller
 * gets the finished layout. Sales and voids read vCupons directly, refunds and exchanges go
 * through joinedLines for the penalties, and the МСО register joins penalty rows itself. Every
 * query ends with the same airline, period and order lines, and simple amounts use stock rules
 * while net amounts use custom lambdas.
 */
#include "reports/registers/siberia_registers.h"

#include "reports/common/penalties.h"
#include "reports/registers/register_parts.h"

namespace registers {

using namespace reports;

namespace {

// Opens with "and", so it must follow the line that opens the Where clause.
const SqlLine kBlank{"and IDBSO = 5"};
// The coupons of one blank come in coupon order.
const SqlLine kOrder{"Order by BSONAME, SERIA, NUMBER, CUPONNUMBER"};

// `carrier`: the coupon whose row shows the blank's penalties.
std::vector<SqlLine> joinedLines(const char* operation, PenaltyCoupon carrier = PenaltyCoupon::First) {
    // The lines join into one statement in this order, so `operation` has to open the Where clause
    // that the later lines extend. The left join keeps coupons that have no penalty, and the alias
    // c is what period("c.") refers to.
    return {"Select * From vCupons c", couponPenalties("left join", PenaltyDates::Any, carrier), operation, kAirlineLine,
            SqlLine::carriage(carriage::kRefundFourItems), kBlank, SqlLine::period("c."), kOrder};
}

// Only the exchange register passes true for `both`; the labels stand in row 7 for sales and
// exchanges, in row 6 for refunds.
std::vector<HeaderCell> header(int carriageRow, bool both) {
    std::vector<HeaderCell> cells = officeHeader(true, 7);
    addCarriageLabels(cells, carriageRow, both);
    return cells;
}

}  // namespace

RegisterLayout siberiaSaleRegister() {
    return RegisterLayout{
        "Report31.xlt",
        10,
        header(7, false),
        {},
        {{{"Select * From vCupons",
           "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 5) or (IDOPERATIONTYPE = 7))",
           SqlLine::carriage(carriage::kSaleFourItems), kBlank, kAirlineLine, SqlLine::period(), kOrder}}},
        {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
         {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {4, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
         {5, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
         // the fuel of the payment-order part counts here, not in the net amount
         {6, RowRule::Sum, {"FUEL", "FUELP"}, Kind::Double},
         {7, RowRule::Sum, {"CKS", "CKSP", "AGS", "AGSP"}, Kind::Double},
         {8, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {9, RowRule::Currency, {"COMMISION"}},
         {12, RowRule::Text, {"IDNUMBER"}},
         custom(10,
                [](const ResultRow& row) {
                    // The commission is taken off untruncated. PRICE 5000, TAXRU 300, CKS 50 and
                    // FUEL 200 less COMMISION 250 give 5300; a FUELP of 100 would raise column 6
                    // to 300 and leave this cell at 5300.
                    return kopecks(row.sum({"PRICE", "TAXRU", "AGS", "CKS", "FUEL", "PRICEP", "TAXRUP", "AGSP",
                                            "CKSP"}) -
                                   row.number("COMMISION"));
                }),
         payLabel(11)}};
}

// joinedLines is called with its default carrier, the first coupon, to agree with the firstCoupon
// wrapper around the FINE column; change the two together.
RegisterLayout siberiaRefundRegister() {
    return RegisterLayout{
        "Report34.xlt",
        10,
        header(6, false),
        {},
        {{joinedLines("Where IDOPERATIONTYPE = 2")}},
        {{2, RowRule::Text, {"IDNUMBER"}},
         {3, RowRule::Text, {"NUMBER"}},
         {4, RowRule::Text, {"NUMB1"}},
         {5, RowRule::Text, {"SELLDATE"}},
         firstCoupon({6, RowRule::WholeAmount, {"PRICE"}, Kind::Integer}),
         firstCoupon({7, RowRule::WholeAmount, {"TAXRU"}, Kind::Integer}),
         firstCoupon({8, RowRule::WholeAmount, {"FUEL"}, Kind::Integer}),
         firstCoupon(custom(9, [](const ResultRow& row) {
             // Each amount is truncated before the addition, so fractions never add up to a unit:
             // 10.60 and 5.70 give 15, not 16.
             return money::wholeCell(money::truncatedAbsolute(row.number("AGS")) +
                                     money::truncatedAbsolute(row.number("CKS")));
         })),
         firstCoupon({11, RowRule::Sum, {"PERSENT"}, Kind::Double}),
         firstCoupon({12, RowRule::TruncatedCommission, {"COMMISION"}, Kind::Kopecks}),
         firstCoupon({10, RowRule::Sum, {"FINE"}, Kind::Double}),
         firstCoupon(custom(13,
                            [](const ResultRow& row) {
                                // Truncation is applied once, to the difference. 1000 + 100 + 50
                                // less a commission of 70 gives 1080; PERSENT and FINE have
                                // columns of their own and do not enter.
                                return kopecks(money::truncatedCommission(
                                    row.sum({"PRICE", "TAXRU", "AGS", "FUEL", "CKS"}) - row.number("COMMISION")));
                            })),
         payLabel(14)}};
}

RegisterLayout siberiaExchangeRegister() {
    // The two conditions exclude each other, so columns 3 and 6 can each have two rules and still
    // get one value per row: NUMB1 and TAXRUFINE on coupon 2, IDBSOFINE and TAXRU on the others.
    const RowCondition second{{fieldIs("CUPONNUMBER", 2)}};
    const RowCondition other{{fieldIsNot("CUPONNUMBER", 2)}};
    return RegisterLayout{
        "Report33.xlt",
        10,
        header(7, true),
        {},
        {{joinedLines("Where IDOPERATIONTYPE = 6", PenaltyCoupon::Second)}},
        {{2, RowRule::AsRead, {"NUMBER"}},
         onlyWhere({3, RowRule::AsRead, {"NUMB1"}}, second),
         onlyWhere({6, RowRule::Sum, {"TAXRUFINE"}, Kind::Double}, second),
         onlyWhere({3, RowRule::AsRead, {"IDBSOFINE"}}, other),
         onlyWhere({4, RowRule::AsRead, {"SELLDATE"}}, other),
         onlyWhere({5, RowRule::WholeAmount, {"PRICE"}, Kind::Integer}, other),
         onlyWhere({6, RowRule::WholeAmount, {"TAXRU"}, Kind::Integer}, other),
         onlyWhere({7, RowRule::WholeAmount, {"FUEL"}, Kind::Integer}, other),
         onlyWhere({8, RowRule::Sum, {"FINE"}, Kind::Double}, other),
         onlyWhere({9, RowRule::WholeAmount, {"CKS", "CKSP"}, Kind::Integer}, other),
         onlyWhere({10, RowRule::Sum, {"PERSENT"}, Kind::Double}, other),
         onlyWhere({11, RowRule::TruncatedCommission, {"COMMISION"}, Kind::Kopecks}, other),
         payLabel(13),
         // the second coupon carries the exchange's penalties
         custom(12, [](const ResultRow& row) {
             // Must test the same coupon as `second` above, or the total would not match the cells
             // beside it. TAXRUFINE 20 and FINE1 500 give 520 on coupon 2; PRICE 3000 and TAXRU
             // 200 less COMMISION 150 give 3050 on any other.
             if (row.number("CUPONNUMBER") == 2) return kopecks(row.sum({"TAXRUFINE", "FINE1", "FINE"}));
             return kopecks(money::truncatedCommission(row.sum({"PRICE", "TAXRU"}) - row.number("COMMISION")));
         })}};
}

RegisterLayout siberiaVoidRegister() {
    // The office code stands at (2,5), so the period goes to (2,7).
    RegisterLayout layout{"Report36.xlt",
                          10,
                          officeHeader(true, 4),
                          {},
                          {{{"Select * From vCupons", "Where (IDOPERATIONTYPE = 3)", kBlank, kAirlineLine,
                             SqlLine::period(), kOrder}}},
                          {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
                           {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"}}};
    layout.countCell = std::pair{11, 3};
    return layout;
}

// The CuponNumber = 1 filter keeps the blank's further coupons from adding rows of their own, and
// the numb1 filter drops rows that would leave column 2 empty.
RegisterLayout siberiaMcoRegister() {
    // The query admits only types 2 and 6, so "not 2" means 6 here. FINE1 lands in column 10 or
    // 11, never in both; a type added to the Where line would fall into column 11.
    const RowCondition refund{{fieldIs("IDOPERATIONTYPE", 2)}};
    const RowCondition exchange{{fieldIsNot("IDOPERATIONTYPE", 2)}};
    return RegisterLayout{
        "ReportS7MCO.xlt",
        10,
        officeHeader(true, 7),
        {},
        // each penalty of a blank is a row of its own; the coupon's sale
        // date, not the penalty's, bounds the period
        {{{"Select * From vCupons c", penaltyRows("left join"),
           "Where (IDOPERATIONTYPE = 2 or IDOPERATIONTYPE = 6) ", "and IDBSO = 5 ", "and CuponNumber = 1 ",
           "and numb1 is not null", kAirlineLine, SqlLine::period("c."), kOrder}}},
        {{2, RowRule::AsRead, {"NUMB1"}, Kind::AsRead, "NUMB1"},
         {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {10, RowRule::Currency, {"FINE1"}, Kind::AsRead, "", {}, nullptr, {}, refund},
         {11, RowRule::Currency, {"FINE1"}, Kind::AsRead, "", {}, nullptr, {}, exchange},
         {14, RowRule::Text, {"IDNUMBER"}},
         custom(12, [](const ResultRow& row) { return kopecks(row.sum({"FINE1", "TAXRUFINE"})); }),
         payLabel(13)}};
}

}  // namespace registers
