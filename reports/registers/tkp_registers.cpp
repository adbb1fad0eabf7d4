// The registers of the clearing house's blanks.
#include "reports/registers/numbered_parts.h"

namespace registers {

using namespace reports;

using namespace parts;

namespace {

// The refund query names its view c and takes the prefixed form; sales and exchanges take the
// plain one.
const SqlLine kAirlineLine = airlineLine();
const SqlLine kCouponAirlineLine = airlineLine("c.");
// The refund register spells out the same filter in its own query, so a change of blank type has
// to be made there too.
const char* const kBlankTwo = "and IDBSO = 2";
// The coupons of one blank come in coupon order.
const char* const kBlankOrder = "Order by SERIA, NUMBER, CUPONNUMBER";

}  // namespace

// Lists four sections one after another, each with its own query: type 3, type 6, types 1 and 5,
// then types 2 and 4. The caption stored with a section names the one that follows it: type 3
// carries "Обмен" and the type 6 query comes next. The last section has nothing after it, hence
// its empty caption.
RegisterLayout tkpSectionRegister() {
    const char* select = "Select Number Number, Itogo, ItogoP, AGS, Fuel From vCupons_lazy";
    // Serves the three sections that list a row per coupon; only the operation line differs.
    auto lines = [&](const char* operation) {
        return std::vector<SqlLine>{select, operation, kBlankTwo, SqlLine::period(), "Order by Number"};
    };
    // All sections share one set of column rules that read fields by name, so the grouped query
    // gives its sums the plain names Itogo, ItogoP, Ags and Fuel. Grouping by Number makes one row
    // of a blank: two coupons with Itogo 1000 and 500 show as 1500.
    RegisterLayout layout{
        "Реестр купонов ТКП.xlt",
        7,
        {{2, 3, {PeriodTextPart{" за период с "}}}},
        {},
        {{lines("Where IDOPERATIONTYPE = 3"), "Обмен", 1, 2, false, 2},
         {lines("Where IDOPERATIONTYPE = 6"), "Продажа", 1, 2, false, 2},
         {lines("Where (IDOPERATIONTYPE = 1 or IDOPERATIONTYPE = 5)"), "Возврат", 1, 2, false, 2},
         {{"Select Number Number, Sum(Itogo) Itogo, Sum(ItogoP) ItogoP, Sum(Ags) Ags, Sum(Fuel) Fuel "
           "From vCupons_lazy",
           "Where (IDOPERATIONTYPE = 2 or IDOPERATIONTYPE = 4)", kBlankTwo, SqlLine::period(), "Group by Number",
           "Order by Number"},
          "",
          1,
          3,
          true,
          3}},
        {{4, RowRule::Text, {"NUMBER"}},
         {5, RowRule::Sum, {"ITOGO", "ITOGOP"}, Kind::Double},
         {9, RowRule::Sum, {"AGS"}, Kind::Double, "", ifSet("Afes")},
         {10, RowRule::Sum, {"FUEL"}, Kind::Double, "", ifSet(param::kFuel)}}};
    // The totals name their fields again instead of reading the cells, so a field added to column
    // 5, 9 or 10 above must be added to the totals as well.
    layout.fill = Fill::Forward;
    // the fees are summed whether the settings show their columns or not
    layout.totals = Totals{1, "ИТОГО:", {}, Kind::Kopecks, {}, 1, {},
                           {{5, {"ITOGO", "ITOGOP"}}, {9, {"AGS"}}, {10, {"FUEL"}}}};
    return layout;
}

// Pay type 3 is left out here because the voucher register lists it. A null pay type is left out
// too, as a comparison with null is not true in SQL. The period fills two cells, first day and
// last day.
RegisterLayout tkpSaleRegister() {
    return RegisterLayout{
        "Report2.xlt",
        7,
        {{3, 6, {PeriodTextPart{"", "", PeriodTextPart::FirstDay}}},
         {3, 8, {PeriodTextPart{"", "", PeriodTextPart::LastDay}}}},
        {},
        {{{"Select * From vCupons_lazy",
           "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))", "and IDPayTYPE <> 3",
           kAirlineLine, kBlankTwo, SqlLine::period(), kBlankOrder}}},
        {{3, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
         {4, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {5, RowRule::AsRead, {"AIRCOMPANYCODE"}, Kind::AsRead, "AIRCOMPANYCODE"},
         {6, RowRule::Sum, {"PRICE"}, Kind::Double},
         {7, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {8, RowRule::Currency, {"COMMISION"}},
         {9, RowRule::Sum, {"TAXRU"}, Kind::Double},
         {10, RowRule::Sum, {"AGS"}, Kind::Double},
         {11, RowRule::Sum, {"CKS"}, Kind::Double},
         {12, RowRule::Sum, {"FUEL"}, Kind::Double},
         amountDueColumn(13, false),
         routeColumn(14),
         {15, RowRule::Label, {}, Kind::Text, "", {}, &labels::kOperation},
         {16, RowRule::Label, {}, Kind::Text, "", {}, &labels::kVoidPayKind}},
        {lookup::kRoute}};
}

// Two rules write column 9, and their order matters: the first puts in the plain sum, the second
// replaces it only where TAXRU is not null. A tax of 120.60 ends as 121, a null one stays 0. The
// fuel caption and column 14 hang on the same setting, so they appear or vanish together.
RegisterLayout tkpRefundRegister() {
    return RegisterLayout{
        "Report5.xls",
        7,
        {{3, 6, {PeriodTextPart{"", "", PeriodTextPart::FirstDay}}},
         {3, 8, {PeriodTextPart{"", "", PeriodTextPart::LastDay}}},
         {5, 14, {std::string("Топливный сбор")}, ifSet(param::kFuel)}},
        {},
        {{{refundRows(), fineOf("f1", "c.NUMBER"), "Where c.IDOPERATIONTYPE = 2",
           kCouponAirlineLine, "and IDBSO = 2", SqlLine::period("c."), kBlankOrder}}},
        {{2, RowRule::AsRead, {"NUMBER"}},
         {3, RowRule::AsRead, {"SELLDATE"}},
         {5, RowRule::AsRead, {"AIRCOMPANYCODE"}},
         {6, RowRule::WholeAmount, {"PRICE"}, Kind::Integer},
         {7, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {8, RowRule::TruncatedHundredths, {"COMMISION"}, Kind::Kopecks},
         // a tax on record shows as whole roubles, a missing one as 0
         {9, RowRule::Sum, {"TAXRU"}, Kind::Double},
         {9, RowRule::RoundedWhole, {"TAXRU"}, Kind::Integer, "TAXRU"},
         {10, RowRule::Sum, {"FINE1"}, Kind::Double},
         {14, RowRule::Sum, {"FUEL"}, Kind::Double, "", ifSet(param::kFuel)},
         {11, RowRule::TruncatedHundredths, {"CKS"}, Kind::Kopecks},
         refundDueColumn(12, false),
         routeColumn(13)},
        {lookup::kRoute}};
}

// Column 8 puts both penalties into one cell: FINE1 of 300 and FINE2 of 200 show as 500. Amounts
// are plain sums here, while the refund register truncates its commission. There is no route
// column, so no lookup is listed.
RegisterLayout tkpExchangeRegister() {
    return RegisterLayout{
        "Report6.xls",
        7,
        {{3, 4, {PeriodTextPart{"", "", PeriodTextPart::FirstDay}}},
         {3, 6, {PeriodTextPart{"", "", PeriodTextPart::LastDay}}}},
        {},
        // the penalties on the coupon's own blank and on the blank it replaced
        {{{refundRows(true), fineOf("f1", "c.NUMBER"), fineOf("f2", "c.IDBSOFINE"), "Where IDOPERATIONTYPE = 6",
           kAirlineLine, kBlankTwo,
           SqlLine::period("c."), "Order by BSONAME, SERIA, NUMBER"}}},
        {{2, RowRule::Text, {"NUMBER"}},
         {3, RowRule::Text, {"IDBSOFINE"}},
         {4, RowRule::Sum, {"PRICE"}, Kind::Double},
         {5, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {6, RowRule::Sum, {"COMMISION"}, Kind::Double},
         {7, RowRule::Sum, {"TAXRU"}, Kind::Double},
         {8, RowRule::Sum, {"FINE1", "FINE2"}, Kind::Double},
         {9, RowRule::Sum, {"CKS"}, Kind::Double}}};
}

// Only the header cell and the blank filter are this register's own; the rest comes from
// voucherRegister.
RegisterLayout tkpVpdRegister() { return voucherRegister({{4, 7, {PeriodTextPart{""}}}}, kBlankTwo); }

// Defined with a qualified name, so it must already be declared in namespace parts. `blankLine`
// has to begin with "and", because it extends the Where clause. The query has no operation filter:
// whatever was paid with pay type 3 is listed, whether sold, refunded or exchanged.
RegisterLayout parts::voucherRegister(std::vector<HeaderCell> header, SqlLine blankLine) {
    return RegisterLayout{
        "Report7.xls",
        8,
        std::move(header),
        {},
        {{{"Select * From vCupons_lazy", "Where IDPayTYPE = 3", blankLine, airlineLine(), SqlLine::period(),
           "Order by BSONAME, SERIA, NUMBER, CUPONNUMBER"}}},
        {{2, RowRule::SeriesOrPrefix, {"SERIA", "NUMBER"}},
         {3, RowRule::AsRead, {"NUMBER"}},
         {4, RowRule::AsRead, {"SELLDATE"}},
         notNull(5, "VPDSERIA"),
         notNull(6, "VPDNUMBER"),
         notNull(8, "DEPARTUREDATE"),
         notNull(9, "PRICE"),
         notNull(10, "TAXRU"),
         {11, RowRule::Text, {"PASSENGERNAME"}},
         {12, RowRule::JoinedText, {"DOCUMENTSERIA", "DOCUMENTNUMBER"}},
         routeColumn(7)},
        {lookup::kRoute}};
}

}  // namespace registers
