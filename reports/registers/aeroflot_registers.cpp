/*
 * Builds the Aeroflot register layouts for blank type 1, in two families. The (SU) registers use
 * the carriage item in their title and filter and set no totals. The others do not filter by
 * carriage; forwardLayout makes them fill forward from row 9 and end in running totals and
 * signatures. Sale registers select from the coupon view directly, while refunds and exchanges go
 * through joinedLines, which brings in the blank's penalties as FINE1. Statement lines must keep
 * their order, since the filters begin with "and" and rely on the Where before them.
 */
#include "reports/registers/aeroflot_registers.h"

#include "reports/common/penalties.h"
#include "reports/registers/register_parts.h"

namespace registers {

using namespace reports;

namespace {

const SqlLine kBlank{"and IDBSO = 1"};
// The coupons of one blank come in coupon order.
const SqlLine kOrder{"Order by BSONAME, SERIA, NUMBER, CUPONNUMBER"};
// Voids (3) are listed beside the sales (1 and 5), so both sale registers have to tell them apart:
// one by a label in column 2, the other by a separate count.
const char* const kSaleOperations = "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))";

// The refunds' and exchanges' coupons with the columns their registers read,
// the blank's penalties summed beside them (FINE1).
std::vector<SqlLine> joinedLines(const char* operation, const CarriageRules* carriage) {
    // couponPenalties() must stand between From and the Where that `operation` opens, because it
    // supplies the v that v.FINE reads. The period takes the prefix "c." to name the coupon's own
    // date. A null `carriage` leaves the carriage filter out.
    std::vector<SqlLine> lines{
        "Select c.IDSELL, c.NUMBER, c.IDBSOFINE, c.SELLDATE, c.DEPARTUREDATE, c.FLIGHT, c.TARIF_CODE, c.PRICE,",
        "  c.PRICEP, c.TAXRU, c.TAXRUP, c.AGS, c.AGSP, c.FUEL, v.FINE as FINE1",
        "From VCUPONS_LAZY c", couponPenalties(), operation};
    if (carriage) lines.push_back(SqlLine::carriage(*carriage));
    for (const SqlLine& line : {kBlank, SqlLine::period("c."), kOrder}) lines.push_back(line);
    return lines;
}

// ---- (SU) -------------------------------------------------------------------

// The title by the carriage item, whatever ReportCarryType says.
std::vector<HeaderCell> suHeader(const char* what, bool subagent) {
    std::vector<HeaderCell> cells{{4, 1, {PeriodTextPart{"Отчетный период c "}}},
                                  {17, 5, {bound(param::kBuhgalter)}}};
    if (subagent) cells.push_back({2, 1, {std::string("Cубагент "), bound(param::kShortName)}});
    const char* const items[] = {"ВВЛ", "МВЛ", "ИНТ"};
    // Three titles compete for cell (1, 1), and the condition lets through the one whose item
    // equals the carriage parameter: 1 gives "МВЛ". With any other value none of them is written.
    for (int item = 0; item < 3; ++item)
        cells.push_back({1,
                         1,
                         {std::string("РЕЕСТР по ") + what + " перевозочных документов Аэрофлота на  " + items[item]},
                         ifEquals(param::kCarriage, item)});
    return cells;
}

// Refunds and exchanges share one template and the refund carriage rules. An exchange adds the
// subagent line, since the flag is passed on to suHeader, then two headings in row 8 and column 3
// with IDBSOFINE.
RegisterLayout suRefundLayout(const char* what, const char* operation, bool exchange) {
    std::vector<HeaderCell> header = suHeader(what, exchange);
    std::vector<RegisterColumn> columns{{2, RowRule::AsRead, {"NUMBER"}},
                                        {4, RowRule::WholeAmount, {"PRICE"}, Kind::Integer},
                                        {7, RowRule::Sum, {"FINE1"}, Kind::Double},
                                        {8, RowRule::WholeAmount, {"TAXRU"}, Kind::Integer},
                                        {9, RowRule::AsRead, {"SELLDATE"}}};
    if (exchange) {
        header.push_back({8, 2, {std::string("БСО к обмену")}});
        header.push_back({8, 4, {std::string("Доплата")}});
        columns.push_back({3, RowRule::Text, {"IDBSOFINE"}});
    }
    return RegisterLayout{"Реестр купонов возврат(SU).xlt", 12,     std::move(header), {},
                          {{joinedLines(operation, &carriage::kRefund)}}, std::move(columns)};
}

// ---- Реестр Аэрофлот ----------------------------------------------------------

RunningTotal runningSum(int column, std::vector<std::string> fields, Condition when = {}) {
    return {column, std::move(fields), RowRule::Sum, Kind::Kopecks, std::move(when)};
}
RunningTotal runningWhole(int column, std::vector<std::string> fields) {
    return {column, std::move(fields), RowRule::WholeAmount, Kind::Integer};
}

CountLine countLine(int offset, const char* operation, const char* text) {
    // Counts by a statement of its own that repeats the list's blank type and period, so a filter
    // added to the list must be added here too.
    return {offset, 1, {"Select Count(*) From VCUPONS_LAZY", operation, kBlank, SqlLine::period()}, {text, ""}};
}

// Uses rows offset and offset + 2, so the offset must clear the last count line: 6 after count
// lines at 2 and 4, 4 after a single one at 2.
std::vector<HeaderCell> signatures(int offset) {
    return {{offset, 1, {std::string("Руководитель")}},
            {offset + 2, 1, {std::string("Гл.бухгалтер")}},
            {offset, 4, {bound(param::kDirector)}},
            {offset + 2, 4, {bound(param::kBuhgalter)}}};
}

// Callers supply the running totals, count lines and signatures. The label is set here, before the
// totals move into the layout, and replaces any label a caller gave. The route lookup is attached
// for every caller, and their Route columns depend on it.
RegisterLayout forwardLayout(const char* templateName, std::vector<HeaderCell> header, std::vector<SqlLine> lines,
                             std::vector<RegisterColumn> columns, Totals totals) {
    RegisterLayout layout{templateName,      9, std::move(header), {}, {{std::move(lines)}}, std::move(columns),
                          {lookup::kRoute}};
    layout.fill = Fill::Forward;
    totals.labelColumn = 2;
    totals.label = "Итого: ";
    layout.totals = std::move(totals);
    return layout;
}

// Written under the same kFuel condition as its heading and its running total; change the three
// together, or a sum could appear without its heading.
RegisterColumn fuel(int column) { return {column, RowRule::Sum, {"FUEL"}, Kind::Double, "", ifSet(param::kFuel)}; }

}  // namespace

RegisterLayout aeroflotSuSaleRegister() {
    // Two pairs of opposite conditions steer the cells. Column 2 holds IDNUMBER, or
    // "Аннулирование" for a void. The fare goes to column 7 when PERSENT is not 0 and to column 8
    // when it is: a fare of 5000 at PERSENT 0 lands in 8. Columns 9 to 11 carry no condition.
    const RowCondition isVoid{{fieldIs("IDOPERATIONTYPE", 3)}};
    const RowCondition notVoid{{fieldIsNot("IDOPERATIONTYPE", 3)}};
    const RowCondition noCommission{{fieldIs("PERSENT", 0)}};
    const RowCondition withCommission{{fieldIsNot("PERSENT", 0)}};
    return RegisterLayout{
        "Реестр купонов продажа (SU).xlt",
        12,
        suHeader("продаже", true),
        {},
        {{{"Select IDSELL, NUMBER, SELLDATE, IDOPERATIONTYPE, IDNUMBER, PERSENT, PRICE, PRICEP, TAXRU, TAXRUP,",
           "  FUEL, CKS, CKSP, AGS, AGSP",
           "From VCUPONS_LAZY", kSaleOperations, SqlLine::carriage(carriage::kSale), kBlank, SqlLine::period(),
           kOrder}}},
        {onlyWhere({2, RowRule::Text, {"IDNUMBER"}}, notVoid),
         custom(2, [](const ResultRow&) { return workbook::CellValue(std::string("Аннулирование")); }, isVoid),
         {3, RowRule::Text, {"NUMBER"}, Kind::Text, "NUMBER"},
         {4, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {5, RowRule::Lookup, {"Route"}},
         onlyWhere({7, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double}, withCommission),
         onlyWhere({8, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double}, noCommission),
         {9, RowRule::Sum, {"AGS", "AGSP", "CKS", "CKSP"}, Kind::Double},
         {10, RowRule::Sum, {"FUEL"}, Kind::Double},
         {11, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double}},
        {lookup::kRoute}};
}

RegisterLayout aeroflotSuRefundRegister() { return suRefundLayout("возврату", "Where IDOPERATIONTYPE = 2", false); }

RegisterLayout aeroflotSuExchangeRegister() { return suRefundLayout("обмену", "Where IDOPERATIONTYPE = 6", true); }

// The list holds operation types 1, 3 and 5, and the two count lines split it: 40 sold and 2
// voided coupons make 42 rows.
RegisterLayout aeroflotSaleRegister() {
    Totals totals;
    // The totals read the same fields as the row columns of the same numbers, 9 to 12; change both
    // sides together.
    totals.running = {runningSum(9, {"PRICE", "PRICEP"}), runningSum(10, {"TAXRU", "TAXRUP"}),
                      runningSum(11, {"AGS", "AGSP"}), runningSum(12, {"FUEL"}, ifSet(param::kFuel))};
    // the voids the list shows are counted on their own line
    totals.countLines = {countLine(2, "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 5))",
                                   "Кол-во проданых купонов - "),
                         countLine(4, "Where IDOPERATIONTYPE = 3", "Кол-во аннулированых купонов - ")};
    totals.below = signatures(6);
    return forwardLayout("Реестр Аэрофлот.XLT",
                         {{5, 1, {PeriodTextPart{"За период с "}}},
                          {8, 12, {std::string("Топливный сбор")}, ifSet(param::kFuel)}},
                         {"Select IDSELL, NUMBER, SELLDATE, DEPARTUREDATE, FLIGHT, TARIF_CODE, PRICE, PRICEP,",
                          "  TAXRU, TAXRUP, FUEL, AGS, AGSP",
                          "From VCUPONS_LAZY", kSaleOperations, kBlank, SqlLine::period(), kOrder},
                         {{2, RowRule::AsRead, {"NUMBER"}},
                          {4, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
                          {5, RowRule::Lookup, {"Route"}},
                          {6, RowRule::Text, {"FLIGHT"}},
                          {7, RowRule::AsRead, {"DEPARTUREDATE"}, Kind::AsRead, "DEPARTUREDATE"},
                          {8, RowRule::Text, {"TARIF_CODE"}},
                          {9, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
                          {10, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
                          {11, RowRule::Sum, {"AGS", "AGSP"}, Kind::Double},
                          fuel(12)},
                         std::move(totals));
}

RegisterLayout aeroflotRefundRegister() {
    // A refund with PRICE 3000 and PRICEP 500 shows 3000 in column 10 but adds 3500 to that
    // column's total.
    Totals totals;
    // the payment-order parts the rows leave out are in the totals
    totals.running = {runningWhole(10, {"PRICE", "PRICEP"}), runningWhole(11, {"TAXRU", "TAXRUP"}),
                      runningWhole(12, {"AGS", "AGSP"}), runningSum(13, {"FINE1"}),
                      runningSum(14, {"FUEL"}, ifSet(param::kFuel))};
    totals.countLines = {countLine(2, "Where IDOPERATIONTYPE = 2", "Кол-во возвращенных купонов - ")};
    totals.below = signatures(4);
    return forwardLayout("Реестр Аэрофлот(возврат).XLT",
                         {{5, 1, {PeriodTextPart{"За период с "}}},
                          {8, 14, {std::string("Топливный сбор")}, ifSet(param::kFuel)}},
                         joinedLines("Where IDOPERATIONTYPE = 2", nullptr),
                         {{3, RowRule::AsRead, {"NUMBER"}},
                          {5, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
                          {6, RowRule::Lookup, {"Route"}},
                          {7, RowRule::Text, {"FLIGHT"}},
                          {8, RowRule::AsRead, {"DEPARTUREDATE"}, Kind::AsRead, "DEPARTUREDATE"},
                          {9, RowRule::Text, {"TARIF_CODE"}},
                          {10, RowRule::WholeAmount, {"PRICE"}, Kind::Integer},
                          {11, RowRule::WholeAmount, {"TAXRU"}, Kind::Integer},
                          {12, RowRule::WholeAmount, {"AGS"}, Kind::Integer},
                          {13, RowRule::Sum, {"FINE1"}, Kind::Double},
                          fuel(14)},
                         std::move(totals));
}

// Rows show PRICE, TAXRU and AGS as whole amounts, while the totals also take PRICEP, TAXRUP and
// AGSP and are kept in kopecks, so a total need not equal the sum of the cells above it. There are
// no count lines, and the signatures start at 4.
RegisterLayout aeroflotExchangeRegister() {
    Totals totals;
    totals.running = {runningSum(9, {"PRICE", "PRICEP"}), runningSum(10, {"TAXRU", "TAXRUP"}),
                      runningSum(11, {"AGS", "AGSP"}), runningSum(12, {"FINE1"})};
    totals.below = signatures(4);
    return forwardLayout(
        "Реестр Аэрофлот(обмен).XLT", {{5, 1, {PeriodTextPart{"за период с "}}}},
        joinedLines("Where IDOPERATIONTYPE = 6", nullptr),
        {custom(2,
                [](const ResultRow& row) {
                    // Number 123 with IDBSOFINE 456 reads "123(456)"; an empty IDBSOFINE leaves
                    // "123()".
                    return workbook::CellValue(row.text("NUMBER") + "(" + row.text("IDBSOFINE") + ")");
                }),
         {4, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {5, RowRule::Lookup, {"Route"}},
         {6, RowRule::Text, {"FLIGHT"}},
         {7, RowRule::AsRead, {"DEPARTUREDATE"}, Kind::AsRead, "DEPARTUREDATE"},
         {8, RowRule::Text, {"TARIF_CODE"}},
         {9, RowRule::WholeAmount, {"PRICE"}, Kind::Integer},
         {10, RowRule::WholeAmount, {"TAXRU"}, Kind::Integer},
         {11, RowRule::WholeAmount, {"AGS"}, Kind::Integer},
         {12, RowRule::Sum, {"FINE1"}, Kind::Double}},
        std::move(totals));
}

}  // namespace registers
