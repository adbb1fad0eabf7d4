// The registers of the partner office Орисант.
#include "reports/registers/numbered_parts.h"

namespace registers {

using namespace reports;
using namespace parts;

namespace {

// The blank type chosen by name, else blank types 1 and 2.
std::vector<SqlLine> blankLines(const std::string& qualifier = "") {
    // The two conditions are opposites, so exactly one line enters the statement and the blanks
    // are always narrowed. Both begin with "and", so a Where must already stand before them.
    return {SqlLine("and " + qualifier + "BSOName = ", bound(param::kBlankName)).onlyIf(ifSet(param::kBlankChosen)),
            SqlLine("and ((IDBSO = 1)or(IDBSO = 2))").onlyIf(unlessSet(param::kBlankChosen))};
}

// The coupons of one blank come in coupon order.
const char* const kOrder = "Order by BSONAME, SERIA, NUMBER, CUPONNUMBER";

// Completes a statement begun by the caller. The head must run from the Select through any joins
// to a Where, because the filters are appended after it as further conditions. The two qualifiers
// are separate because a register may need the coupon alias on the period but not on the airline
// and blank type, as the exchange does.
std::vector<SqlLine> lines(std::vector<SqlLine> head, const std::string& qualifier = "",
                           const std::string& periodQualifier = "") {
    head.push_back(airlineLine(qualifier));
    for (SqlLine& line : blankLines(qualifier)) head.push_back(std::move(line));
    head.push_back(SqlLine::period(periodQualifier));
    // The ordering has to come last: a condition appended after it would break the statement.
    head.push_back(kOrder);
    return head;
}

// The pair `fuel` is the row and column of the fuel caption. Its column must equal the one the
// layout gives its ifFuel rule: 16 for sales and voids, 15 for refunds, 10 for exchanges. The
// caption is written only when the fuel parameter is set.
std::vector<HeaderCell> header(int firstDay, int lastDay, int signatureColumn, std::pair<int, int> fuel) {
    return {{3, firstDay, {PeriodTextPart{"", "", PeriodTextPart::FirstDay}}},
            {3, lastDay, {PeriodTextPart{"", "", PeriodTextPart::LastDay}}},
            {11, signatureColumn, {bound(param::kDirector)}},
            {13, signatureColumn, {bound(param::kBuhgalter)}},
            {fuel.first, fuel.second, {std::string("Топливный сбор")}, ifSet(param::kFuel)}};
}

const RegisterColumn kSeries{2, RowRule::SeriesOrPrefix, {"SERIA", "NUMBER"}};

// Sales and voids share the template and the row map.
RegisterLayout saleOrVoid(std::vector<SqlLine> head) {
    // The caller's head is the only difference between the two registers, so a change to a column,
    // the header or the template here reaches both.
    return RegisterLayout{
        "Report2.xls",
        7,
        header(6, 8, 8, {5, 16}),
        {},
        {{lines(std::move(head))}},
        {kSeries,
         notNull(3, "NUMBER"),
         notNull(4, "SELLDATE"),
         notNull(5, "AIRCOMPANYCODE"),
         {6, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
         {7, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {8, RowRule::Currency, {"COMMISION"}},
         {9, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
         {10, RowRule::Sum, {"AGS", "AGSP"}, Kind::Double},
         {11, RowRule::Sum, {"CKS", "CKSP"}, Kind::Double},
         amountDueColumn(12, true),
         routeColumn(13),
         {14, RowRule::Label, {}, Kind::Text, "", {}, &labels::kOperation},
         {15, RowRule::Label, {}, Kind::Text, "", {}, &labels::kVoidPayKind},
         ifFuel({16, RowRule::Sum, {"FUEL"}, Kind::Double})},
        {lookup::kRoute}};
}

}  // namespace

RegisterLayout orisantSaleRegister() {
    // Just one of the two Where lines survives, depending on Afes: types 1 and 5 when it is set,
    // types 1, 3 and 5 when it is not. Their conditions must stay opposites, or the statement
    // would have two Wheres or none before the pay-kind line.
    return saleOrVoid(
        {"Select * From vCupons_lazy",
         SqlLine("Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 5))").onlyIf(ifSet("Afes")),
         SqlLine("Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))")
             .onlyIf(unlessSet("Afes")),
         "and IDPayTYPE <> 3"});
}

RegisterLayout orisantVoidRegister() {
    // Type 3 is taken whatever Afes says. With the setting on, voids appear here and not in the
    // sale register; with it off, the same void is listed in both.
    return saleOrVoid({"Select * From vCupons_lazy", "Where (IDOPERATIONTYPE = 3)", "and IDPayTYPE <> 3"});
}

// The penalty join is matched on the coupon's own blank number and feeds column 10. Since the
// statement then reads more than the coupons, the airline, blank name and period are all qualified
// with "c.".
RegisterLayout orisantRefundRegister() {
    return RegisterLayout{
        "Report5.xls",
        7,
        header(6, 8, 8, {5, 15}),
        {},
        {{lines({refundRows(), fineOf("f1", "c.NUMBER"), "Where c.IDOPERATIONTYPE = 2"},
                "c.", "c.")}},
        {kSeries,
         {3, RowRule::AsRead, {"NUMBER"}},
         {4, RowRule::AsRead, {"SELLDATE"}},
         {5, RowRule::AsRead, {"AIRCOMPANYCODE"}},
         {6, RowRule::WholeAmounts, {"PRICE", "PRICEP"}, Kind::Integer},
         {7, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {8, RowRule::TruncatedHundredths, {"COMMISION"}, Kind::Kopecks},
         // the tax rounded, its payment-order part cut
         custom(9,
                [](const ResultRow& row) {
                    // Each part is made whole before adding, so the result can differ from
                    // treating the sum. TAXRU 100.4 and TAXRUP 20.7 give 100 + 20 = 120, although
                    // together they make 121.1.
                    return money::wholeCell(money::roundedAbsolute(row.number("TAXRU")) +
                                            money::truncatedAbsolute(row.number("TAXRUP")));
                },
                "TAXRU"),
         {10, RowRule::Sum, {"FINE1"}, Kind::Double},
         {11, RowRule::TruncatedHundredths, {"CKS", "CKSP"}, Kind::Kopecks},
         refundDueColumn(12, true),
         routeColumn(13),
         {14, RowRule::TruncatedHundredths, {"AGS", "AGSP"}, Kind::Kopecks},
         ifFuel({15, RowRule::Sum, {"FUEL"}, Kind::Double})},
        {lookup::kRoute}};
}

RegisterLayout orisantExchangeRegister() {
    // Column 8 adds both joined penalties: 100 on the own blank and 50 on the replaced one show as
    // 150. No column shows a route, so unlike its neighbours this layout names no lookup.
    return RegisterLayout{
        "Report6.xls",
        7,
        header(4, 6, 6, {5, 10}),
        {},
        // the penalties on the coupon's own blank and on the blank it replaced
        {{lines({refundRows(true), fineOf("f1", "c.NUMBER"), fineOf("f2", "c.IDBSOFINE"),
                 "Where IDOPERATIONTYPE = 6"},
                "", "c.")}},
        {{2, RowRule::Text, {"NUMBER"}},
         {3, RowRule::Text, {"IDBSOFINE"}},
         {4, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
         {5, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {6, RowRule::Sum, {"COMMISION"}, Kind::Double},
         {7, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
         {8, RowRule::Sum, {"FINE1", "FINE2"}, Kind::Double},
         {9, RowRule::Sum, {"CKS", "CKSP"}, Kind::Double},
         ifFuel({10, RowRule::Sum, {"FUEL"}, Kind::Double})}};
}

RegisterLayout orisantVpdRegister() {
    // The header is spelled out instead of using header(), because this template takes the period
    // in a single cell and has its signatures in rows 12 and 14. The pay-kind test supplies the
    // Where that lines() needs, and no operation type is asked for, so sales and refunds can stand
    // side by side.
    return RegisterLayout{
        "Report7.xlt",
        8,
        {{4, 7, {PeriodTextPart{""}}},
         {12, 8, {bound(param::kDirector)}},
         {14, 8, {bound(param::kBuhgalter)}},
         {6, 13, {std::string("Топливный сбор")}, ifSet(param::kFuel)}},
        {},
        {{lines({"Select * From vCupons_lazy", "Where IDPayTYPE = 3"})}},
        {{2, RowRule::AsRead, {"NUMBER"}},
         {3, RowRule::AsRead, {"SELLDATE"}},
         {5, RowRule::AsRead, {"AIRCOMPANYCODE"}},
         notNull(6, "VPDSERIA"),
         notNull(7, "VPDNUMBER"),
         routeColumn(8),
         notNull(9, "DEPARTUREDATE"),
         notNull(10, "PRICE"),
         notNull(11, "TAXRU"),
         {12, RowRule::Sum, {"CKS"}, Kind::Double},
         {13, RowRule::Sum, {"AGS"}, Kind::Double},
         {14, RowRule::Text, {"PASSENGERNAME"}},
         {15, RowRule::JoinedText, {"DOCUMENTSERIA", "DOCUMENTNUMBER"}},
         ifFuel({16, RowRule::Sum, {"FUEL"}, Kind::Double})},
        {lookup::kRoute}};
}

}  // namespace registers
