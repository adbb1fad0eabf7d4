/*
 * Describes coupon registers as data: each function returns a RegisterLayout holding a template,
 * header cells, the lines of one SQL statement, the columns and the lookups they use. No query
 * runs here; bound parameters and conditions stay symbolic inside the layout. Small helpers build
 * the columns, and refunds and exchanges share one builder per register family because they differ
 * in little more than the operation code and headings. The currency columns depend on rate, which
 * divides by CURS, so they carry a condition that CURS is not 0.
 */
#include "reports/partners/rovend_registers.h"

#include "reports/common/money.h"
#include "reports/letters/letter_parts.h"

namespace partners {

using namespace reports;

namespace {

// The outer brackets are needed: the carriage, airline and period lines that follow begin with
// "and", which binds tighter than "or" in SQL. Without them those limits would apply to operation
// 5 alone, and sales and voids of other periods would come in.
const char* const kSales = "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))";
// The coupons of one blank in coupon order.
const SqlLine kOrder{"Order by BSONAME, SERIA, NUMBER, CUPONNUMBER"};
const PeriodTextPart kReportingPeriod{"Отчетный период c "};

// The sale registers' coupons with the columns their cells, conditions and
// lookups read, named: the lazy view looks up only the directories a
// register shows, and the server sorts narrow records.
SqlLine saleColumns(const char* columns) { return std::string("Select ") + columns + " From VCUPONS_LAZY"; }

// This test guards the division in rate, so each column that calls rate, directly or through
// converted, has to include it.
const FieldTest kHasFare = fieldIsNot("CURS", 0);  // NULL reads as 0
const FieldTest kEuro = fieldIs("NAMECURRENCY", "EUR");

// A column that names no kind gets AsRead, so the Sum columns below ask for Double themselves.
RegisterColumn column(int at, RowRule rule, std::vector<std::string> fields, Kind kind = Kind::AsRead,
                      std::string gate = {}) {
    return RegisterColumn{at, rule, std::move(fields), kind, std::move(gate)};
}

// Works on its own copy of the column and replaces a condition already set; it does not combine
// the two.
RegisterColumn onlyWhere(RegisterColumn c, RowCondition condition) {
    c.onlyIf = std::move(condition);
    return c;
}

// The value function and the Custom rule belong together, so they are set in one place. Callers
// whose function divides by CURS pass a condition with kHasFare.
RegisterColumn custom(int at, std::function<workbook::CellValue(const ResultRow&)> value, RowCondition condition = {}) {
    RegisterColumn c{at, RowRule::Custom};
    c.custom = std::move(value);
    c.onlyIf = std::move(condition);
    return c;
}

// The rouble fare per unit of the currency fare: PRICE / CURS (CURS not 0).
double rate(const ResultRow& row) { return row.number("PRICE") / row.number("CURS"); }

// The rate as written: a quotient, to millionths.
workbook::CellValue rateCell(const ResultRow& row) { return workbook::CellValue(money::toMillionths(rate(row))); }

// An amount in the currency: the fields over the rate, to millionths, or
// as a whole number made positive. A rate of 0 (a currency fare with no
// rouble fare) converts nothing: the cell stays empty.
workbook::CellValue converted(const ResultRow& row, const std::vector<std::string>& fields, bool whole) {
    // The column's condition has already excluded CURS 0, so a zero here comes from PRICE being 0,
    // and the next line keeps it from becoming a divisor.
    double r = rate(row);
    if (r == 0.0) return {};
    // With PRICE 4500 and CURS 100 the rate is 45, so a field sum of -920 becomes -20.444444. The
    // whole form drops the fraction and the sign and gives 20.
    double value = money::toMillionths(row.sum(fields) / r);
    return whole ? money::wholeCell(money::truncatedAbsolute(value)) : workbook::CellValue(value);
}

// The field names are moved into the lambda, so the layout owns them and can be used long after
// this call has returned.
RegisterColumn convertedColumn(int at, std::vector<std::string> fields, bool whole, RowCondition condition) {
    return custom(at, [fields = std::move(fields), whole](const ResultRow& row) { return converted(row, fields, whole); },
                  std::move(condition));
}

// The name has to belong to an entry in the same layout's list of lookups, as "Route" does to
// lookup::kRoute; a new lookup column therefore means a change in two places.
RegisterColumn lookupColumn(int at, const char* lookupName) { return column(at, RowRule::Lookup, {lookupName}); }

// The carriage name is bound, not copied, so its text is taken from the run's parameters. It
// follows the fixed text directly, and the trailing spaces in that text separate the two.
HeaderCell title(const char* text, Condition when) {
    return HeaderCell{2, 1, {std::string(text), bound(kCarriageName)}, std::move(when)};
}

const char* const kReturnTitle = "РЕЕСТР по возврату перевозочных документов на  ";

// ---- 7J -----------------------------------------------------------------

RegisterLayout rovend7JReturnLike(const char* operation, HeaderCell titleCell, bool officeName) {
    // Cells common to refunds and exchanges; the caller supplies the title with its own condition.
    std::vector<HeaderCell> header{{4, 1, {kReportingPeriod}}, {17, 5, {bound(param::kBuhgalter)}}};
    if (officeName) header.push_back({3, 1, {bound(param::kShortName)}});
    header.push_back(std::move(titleCell));
    // The operation line must open with "Where", since the lines after it only add conditions.
    // Column 8 holds the rate without its fraction, and the fare in currency goes to column 9 for
    // EUR or column 10 for USD. PRICE 4500 with CURS 100 in EUR gives 45 in column 8 and 100 in
    // column 9. Another currency fills column 8 alone.
    return RegisterLayout{
        "Реестр купонов возврат (7J).xlt",
        11,
        std::move(header),
        {},
        {{{"Select * From vCupons c", operation, SqlLine::carriage(carriage::kRefund), SqlLine::period("c."),
           kOrder}}},
        {column(2, RowRule::AsRead, {"NUMBER"}),
         column(3, RowRule::Text, {"NUMB1"}),
         column(6, RowRule::AsRead, {"SELLDATE"}),
         column(11, RowRule::WholeAmount, {"PRICE"}),
         column(14, RowRule::WholeAmount, {"TAXRU"}),
         column(18, RowRule::Sum, {"PERSENT"}, Kind::Double),
         column(19, RowRule::TruncatedCommission, {"COMMISION"}, Kind::Kopecks),
         column(5, RowRule::Text, {"DEPARTUREDATE"}),
         column(20, RowRule::Text, {"VALIDATOR"}),
         column(17, RowRule::WholeAmount, {"ITOGO"}),
         onlyWhere(column(9, RowRule::WholeAmount, {"CURS"}), {{kHasFare, kEuro}}),
         onlyWhere(column(10, RowRule::WholeAmount, {"CURS"}), {{kHasFare, fieldIs("NAMECURRENCY", "USD")}}),
         custom(8, [](const ResultRow& row) { return money::wholeCell(money::truncatedAbsolute(money::toMillionths(rate(row)))); },
                {{kHasFare}}),
         lookupColumn(7, "Route"),
         lookupColumn(4, "SaleDate")},
        {lookup::kRoute, lookup::kSaleDate}};
}

}  // namespace

// The statement selects named fields instead of everything, so a new cell, condition or lookup
// also needs its fields added to that list, or the result will not contain them.
RegisterLayout rovend7JSaleRegister() {
    // The rate in column 8 keeps its fraction here, unlike in the refund layout: PRICE 4550 with
    // CURS 100 is written as 45.5, where a refund shows 45. Column 14 adds four fields, so AGS
    // 100, AGSP 0, CKS 20 and CKSP 5 give 125.
    RegisterLayout layout{
        "Реестр купонов продажа (7J).xlt",
        11,
        {{4, 1, {kReportingPeriod}},
         {17, 5, {bound(param::kBuhgalter)}},
         {3, 1, {bound(param::kShortName)}},
         title(kReturnTitle, unlessSet(param::kCarryTypeOff))},
        {},
        {{{saleColumns("IDSELL, NUMBER, SELLDATE, DEPARTUREDATE, FLIGHT, VALIDATOR, IDOPERATIONTYPE, IDPAYTYPE, "
                       "NAMECURRENCY, CURS, PERSENT, COMMISION, PRICE, PRICEP, AGS, AGSP, CKS, CKSP, ITOGO"),
           kSales, SqlLine::carriage(carriage::kSale), SqlLine::period(), kOrder}}},
        {column(3, RowRule::Text, {"NUMBER"}),
         column(4, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"),
         column(11, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double),
         column(14, RowRule::Sum, {"AGS", "AGSP", "CKS", "CKSP"}, Kind::Double),
         column(19, RowRule::Sum, {"COMMISION"}, Kind::Double),
         column(18, RowRule::Sum, {"PERSENT"}, Kind::Double),
         column(6, RowRule::Text, {"FLIGHT"}),
         column(5, RowRule::Text, {"DEPARTUREDATE"}),
         column(20, RowRule::Text, {"VALIDATOR"}),
         column(17, RowRule::Sum, {"ITOGO"}, Kind::Double),
         onlyWhere(column(9, RowRule::Sum, {"CURS"}, Kind::Double), {{kHasFare, kEuro}}),
         onlyWhere(column(10, RowRule::Sum, {"CURS"}, Kind::Double), {{kHasFare, fieldIs("NAMECURRENCY", "USD")}}),
         custom(8, rateCell, {{kHasFare}}),
         lookupColumn(7, "Route"),
         column(2, RowRule::Label, {}, Kind::Text)},
        {lookup::kRoute}};
    // The labels go to whichever column is last, so the Label column must stay at the end of the
    // list. The layout keeps only a pointer to the table.
    layout.columns.back().labels = &labels::k7JOperation;
    return layout;
}

RegisterLayout rovend7JRefundRegister() {
    // Operation 2 is a refund. The title depends on the carry type setting, and the office name is
    // included.
    return rovend7JReturnLike("Where IDOPERATIONTYPE = 2", title(kReturnTitle, unlessSet(param::kCarryTypeOff)), true);
}

// The template and the refund carriage condition come from the shared builder, so exchanges use
// both; the query differs only in asking for operation 6.
RegisterLayout rovend7JExchangeRegister() {
    // The exchange's title is written whatever the setting says; its office
    // line would stand in the same cell, so only the title shows.
    return rovend7JReturnLike("Where IDOPERATIONTYPE = 6",
                              title("РЕЕСТР по обмену перевозочных документов  на  ", {}), false);
}

// ---- The pack register -------------------------------------------------

RegisterLayout rovendPackRegister() {
    // Column 2 gets its word only on voids, operation 3, and stays empty for sales and free
    // tickets. Column 4 shows CURS as text without any conversion. The fields used for sorting are
    // not in the select list, which SQL allows for a plain select.
    return RegisterLayout{
        "Реестр пачки (Rovend).xlt",
        6,
        {{2, 1, {PeriodTextPart{"Период c "}}}, {1, 1, {bound(param::kShortName)}}},
        {},
        {{{saleColumns("IDOPERATIONTYPE, NUMBER, CURS"), kSales, SqlLine::carriage(carriage::kSale),
           SqlLine::period(), kOrder}}},
        {custom(2, [](const ResultRow&) { return workbook::CellValue("Анулир"); }, {{fieldIs("IDOPERATIONTYPE", 3)}}),
         column(3, RowRule::Text, {"NUMBER"}),
         column(4, RowRule::Text, {"CURS"})}};
}

// ---- The clearing-house register -----------------------------------------

namespace {

// Limits the clearing-house registers to blank type 2. It begins with "and", so it has to stand
// after a "Where" line.
const SqlLine kClearingBlank{"and  IDBSO = 2 "};

SqlLine airlineLine() {
    // The code is passed as a bound value under "AirlineName". When "AirlineChosen" is not set the
    // whole line drops out, and the register covers all airlines.
    return SqlLine("and AIRCOMPANYCODE = ", bound(std::string(kAirline) + "Name"))
        .onlyIf(ifSet(std::string(kAirline) + "Chosen"));
}

RegisterLayout clearingReturnLike(const char* operation, bool exchange) {
    std::vector<HeaderCell> header{{4, 1, {kReportingPeriod}},
                                   {17, 5, {bound(param::kBuhgalter)}},
                                   {3, 1, {bound(param::kShortName)}}};
    // Both operations print on the refund template, so an exchange writes its own heading and its
    // own caption for the date column.
    if (exchange) {
        header.push_back({1, 1, {std::string("РЕЕСТР обмена ТКП")}});
        header.push_back({8, 5, {std::string("Дата обмена")}});
    }
    header.push_back(title(kReturnTitle, unlessSet(param::kCarryTypeOff)));
    // One condition for columns 9, 11, 13, 15, 17, 19 and 22: with a fare in another currency, or
    // none, they all stay empty while the rouble columns are still filled.
    const RowCondition euro{{kHasFare, kEuro}};
    // The fine is attached with a left join, so a coupon without one keeps its row. For PRICE 9000
    // and CURS 200 in EUR the rate is 45: column 9 shows 45, column 11 shows 200, and a FINE1 of
    // 450 appears as 450 in column 16 and as 10 in column 15.
    return RegisterLayout{
        "Реестр купонов возврат ТКП(Ровенд).xlt",
        11,
        std::move(header),
        {},
        {{{"Select * From vCupons c", letters::parts::fineJoin("left join", false), operation,
           SqlLine::carriage(carriage::kRefund), kClearingBlank, airlineLine(), SqlLine::period("c."), kOrder}}},
        {column(2, RowRule::Text, {"NUMBER"}),
         column(5, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"),
         column(12, RowRule::WholeAmount, {"PRICE", "PRICEP"}),
         column(14, RowRule::WholeAmount, {"AGS", "AGSP", "CKS", "CKSP"}),
         column(18, RowRule::WholeAmount, {"TAXRU", "TAXRUP"}),
         column(23, RowRule::WholeAmount, {"COMMISION"}),
         column(21, RowRule::Sum, {"PERSENT"}, Kind::Double),
         column(20, RowRule::WholeAmount, {"ITOGO"}),
         column(6, RowRule::Text, {"AIRCOMPANYCODE"}),
         column(16, RowRule::Sum, {"FINE1"}, Kind::Double),
         column(4, RowRule::Text, {"DEPARTUREDATE"}),
         lookupColumn(7, "AirlineBlankName"),
         custom(9, [](const ResultRow& row) { return money::wholeCell(money::truncatedAbsolute(money::toMillionths(rate(row)))); },
                euro),
         onlyWhere(column(11, RowRule::Sum, {"CURS"}, Kind::Double), euro),
         convertedColumn(13, {"AGS"}, true, euro),
         convertedColumn(15, {"FINE1"}, true, euro),
         convertedColumn(17, {"TAXRU"}, true, euro),
         convertedColumn(19, {"ITOGO"}, true, euro),
         convertedColumn(22, {"COMMISION"}, true, euro),
         lookupColumn(10, "Route"),
         lookupColumn(3, "SaleDate"),
         lookupColumn(8, "AirlineName")},
        {lookup::kRoute, lookup::kSaleDate, lookup::kAirlineName, lookup::kAirlineBlankName}};
}

}  // namespace

RegisterLayout rovendClearingSaleRegister() {
    // Wider than the condition of the refund layout: the rate and the converted amounts are
    // written for a fare in any currency, and only column 9, the fare itself, also requires EUR.
    const RowCondition fare{{kHasFare}};
    // Converted amounts keep their fraction and sign here, because the whole flag is false: at a
    // rate of 45, TAXRU 900 gives 20 and TAXRU 100 gives 2.222222. The selected fields must cover
    // whatever the columns and lookups read.
    return RegisterLayout{
        "Реестр купонов продажа ТКП(Ровенд).xlt",
        11,
        {{4, 1, {kReportingPeriod}},
         {15, 5, {bound(param::kBuhgalter)}},
         {3, 1, {bound(param::kShortName)}},
         title(kReturnTitle, unlessSet(param::kCarryTypeOff))},
        {},
        {{{saleColumns("IDSELL, NUMBER, SELLDATE, AIRCOMPANYCODE, NAMECURRENCY, CURS, PERSENT, COMMISION, "
                       "PRICE, PRICEP, AGS, AGSP, CKS, CKSP, TAXRU, TAXRUP, ITOGO"),
           kSales, SqlLine::carriage(carriage::kSale), airlineLine(), kClearingBlank, SqlLine::period(), kOrder}}},
        {column(2, RowRule::Text, {"NUMBER"}),
         column(3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"),
         column(10, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double),
         column(12, RowRule::Sum, {"AGS", "AGSP", "CKS", "CKSP"}, Kind::Double),
         column(14, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double),
         column(19, RowRule::Sum, {"COMMISION"}, Kind::Double),
         column(17, RowRule::Sum, {"PERSENT"}, Kind::Double),
         column(16, RowRule::Sum, {"ITOGO"}, Kind::Double),
         column(4, RowRule::Text, {"AIRCOMPANYCODE"}),
         lookupColumn(5, "AirlineBlankName"),
         custom(7, rateCell, fare),
         onlyWhere(column(9, RowRule::Sum, {"CURS"}, Kind::Double), {{kHasFare, kEuro}}),
         convertedColumn(11, {"AGS"}, false, fare),
         convertedColumn(13, {"TAXRU"}, false, fare),
         convertedColumn(15, {"ITOGO"}, false, fare),
         convertedColumn(18, {"COMMISION"}, false, fare),
         lookupColumn(8, "Route"),
         lookupColumn(6, "AirlineName")},
        {lookup::kRoute, lookup::kAirlineName, lookup::kAirlineBlankName}};
}

RegisterLayout rovendClearingRefundRegister() { return clearingReturnLike("Where IDOPERATIONTYPE = 2", false); }

// The flag adds the exchange heading and date caption; the query differs from the refund one only
// in the operation code.
RegisterLayout rovendClearingExchangeRegister() { return clearingReturnLike("Where IDOPERATIONTYPE = 6", true); }

// ---- КМВ ------------------------------------------------------------------

RegisterLayout kmvSaleRegister() {
    // The blank type is a parameter here, so the caller must set Blank before the run;
    // TfrmReportCupon423 does so in AddParams. There is no carriage condition, so coupons are not
    // split by carriage group. Selecting every field means that new columns need no change to the
    // statement.
    RegisterLayout layout{
        "Реестр купонов продажа(423).xlt",
        11,
        {{7, 1, {PeriodTextPart{" с "}}}, {8, 1, {std::string("Cубагента "), bound(param::kShortName)}}},
        {},
        {{{"Select * From vCupons", "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 5) or (IDOPERATIONTYPE = 3))",
           SqlLine("and IDBSO = ", bound(param::kBlank)), SqlLine::period(), kOrder}}},
        {column(2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"),
         column(3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"),
         column(4, RowRule::Text, {"AIRCOMPANYCODE"}),
         lookupColumn(5, "Route"),
         column(6, RowRule::Text, {"FLIGHT"}),
         column(7, RowRule::AsRead, {"DEPARTUREDATE"}, Kind::AsRead, "DEPARTUREDATE"),
         column(8, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double),
         column(9, RowRule::Sum, {"PERSENT"}, Kind::Double),
         column(10, RowRule::Currency, {"COMMISION"}),
         column(11, RowRule::Sum, {"FUEL"}, Kind::Double),
         column(12, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double),
         column(13, RowRule::Label, {}, Kind::Text)},
        {lookup::kRoute}};
    // This relies on column 13, the Label column, being the last in the list; a column added after
    // it would receive the labels instead.
    layout.columns.back().labels = &labels::kKmvPayKind;
    return layout;
}

}  // namespace partners
