/*
 * Assembles four register layouts from shared pieces: saleLines or refundLines give the query,
 * withAmounts puts the amount columns after the common leading ones, and un1Layout or unLayout
 * wraps both in a template family. The two families differ in header cells, numbering, fill
 * direction and totals, not in the queries. Everything is returned by value, so one register can
 * extend its columns without touching another.
 */
#include "reports/registers/transaero_registers.h"

#include "reports/common/penalties.h"

namespace registers {

using namespace reports;

namespace {

// The blank type is bound when the register runs, so the same layouts serve whichever type the run
// names.
const SqlLine kBlank{"and IDBSO = ", bound(param::kBlank)};
// The coupons of one blank come in coupon order.
const SqlLine kOrder{"Order by BSONAME, SERIA, NUMBER, CUPONNUMBER"};
// Type 3 belongs to the list but not to the UN sale's count, which has an operation line of its
// own.
const char* const kSaleOperations = "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))";

std::vector<SqlLine> saleLines() { return {"Select * From vCupons", kSaleOperations, kBlank, SqlLine::period(), kOrder}; }

// Needs the alias c for the penalties join and the period; saleLines joins nothing and does
// without.
std::vector<SqlLine> refundLines() {
    return {"Select * From vCupons c", couponPenalties(), "Where IDOPERATIONTYPE = 2", kBlank,
            SqlLine::period("c."), kOrder};
}

// The columns both families write from 2 to 7.
std::vector<RegisterColumn> leadingColumns() {
    return {{2, RowRule::AsRead, {"NUMBER"}},
            {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
            {4, RowRule::Lookup, {"Route"}},
            {5, RowRule::Text, {"AIRCOMPANYCODE"}},
            {6, RowRule::Text, {"FLIGHT"}},
            {7, RowRule::AsRead, {"DEPARTUREDATE"}, Kind::AsRead, "DEPARTUREDATE"}};
}

// `more` is this function's own copy, so its columns can be moved out. They must use numbers above
// 7, since the leading columns fill 2 to 7.
std::vector<RegisterColumn> withAmounts(std::vector<RegisterColumn> more) {
    std::vector<RegisterColumn> columns = leadingColumns();
    for (RegisterColumn& column : more) columns.push_back(std::move(column));
    return columns;
}

std::vector<RegisterColumn> amountsAsStored() {
    return withAmounts({{8, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
                        {9, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
                        {10, RowRule::Sum, {"FUEL"}, Kind::Double},
                        {11, RowRule::Sum, {"COMMISION"}, Kind::Double}});
}

// The second signature stands three rows under the first. Both callers put the first six rows
// below the data row: 9 and 15 for sales, 10 and 16 for refunds, so the accountant's cell is in
// row 18 or 19.
RegisterLayout un1Layout(const char* templateName, int dataRow, std::vector<SqlLine> lines,
                         std::vector<RegisterColumn> columns, int signatureRow, int signatureColumn) {
    RegisterLayout layout{templateName,
                          dataRow,
                          {{3, 1, {bound(param::kShortName)}},
                           {4, 1, {PeriodTextPart{"за период с "}}},
                           {signatureRow, signatureColumn, {bound(param::kDirector)}},
                           {signatureRow + 3, signatureColumn, {bound(param::kBuhgalter)}}},
                          {},
                          {{std::move(lines)}},
                          std::move(columns),
                          {lookup::kRoute}};
    layout.numbered = false;
    layout.lastRecordOnTop = true;
    return layout;
}

// `countedOperations` is separate from `lines` because the count runs as a query of its own and
// may cover fewer operations than the list. It must be a complete Where line, as kBlank follows it
// with "and".
RegisterLayout unLayout(const char* templateName, std::vector<SqlLine> lines, std::vector<RegisterColumn> columns,
                        const char* countedOperations) {
    RegisterLayout layout{templateName,
                          9,
                          {{4, 1, {bound(param::kShortName)}}, {5, 1, {PeriodTextPart{"за период с "}}}},
                          {},
                          {{std::move(lines)}},
                          std::move(columns),
                          {lookup::kRoute}};
    layout.fill = Fill::Forward;
    // The totals find their columns by number, 8 to 11 as set in amountsAsStored; renumbering
    // there has to be repeated here.
    Totals totals{2, "Итого: ", {8, 9, 10, 11}, Kind::Kopecks};
    // The same count twice: one ticket a carriage.
    totals.countLines = {{2,
                          1,
                          {"Select Count(*) From vCupons", countedOperations, kBlank, SqlLine::period()},
                          {"Всего  - ", " перевозок ", " билетов "}}};
    layout.totals = std::move(totals);
    return layout;
}

}  // namespace

RegisterLayout transaeroUn1SaleRegister() {
    return un1Layout("Реестр продажи UN1.XLT", 9, saleLines(), amountsAsStored(), 15, 8);
}

// Does not reuse amountsAsStored: the amounts are written whole, and column 11 holds the penalty
// where the sale register has the commission.
RegisterLayout transaeroUn1RefundRegister() {
    return un1Layout("Реестр возвратов UN1.xlt", 10, refundLines(),
                     withAmounts({{8, RowRule::WholeAmount, {"PRICE", "PRICEP"}, Kind::Integer},
                                  {9, RowRule::WholeAmount, {"TAXRU", "TAXRUP"}, Kind::Integer},
                                  {10, RowRule::WholeAmount, {"FUEL"}, Kind::Integer},
                                  {11, RowRule::Sum, {"FINE1"}, Kind::Double}}),
                     16, 4);
}

// With 10 listed rows of which 2 are voids, the count line says 8.
RegisterLayout transaeroUnSaleRegister() {
    // The voids the list shows are not counted.
    return unLayout("Реестр продажи UN.XLT", saleLines(), amountsAsStored(),
                    "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 5))");
}

// Here list and count use the same operation, so the count equals the number of coupons listed.
// The penalty column is added to a private copy and leaves the sale register unchanged.
RegisterLayout transaeroUnRefundRegister() {
    std::vector<RegisterColumn> columns = amountsAsStored();
    columns.push_back({12, RowRule::Sum, {"FINE1"}, Kind::Double});
    return unLayout("Реестр возвратов UN.xlt", refundLines(), std::move(columns), "Where IDOPERATIONTYPE = 2");
}

}  // namespace registers
