// The registers of Дальавиа's blanks (type 9).
#include <cmath>

#include "reports/registers/numbered_parts.h"

namespace registers {

using namespace reports;
using namespace parts;

namespace {

// Left out while ReportCarryType is on.
const CarriageRules kCarriageA{{"and IDCarryType = 2", "and (IDCarryType = 1 or IDCarryType = 5)",
                                "and IDCarryType = 3"},
                               param::kCarryTypeOff};
// Whatever ReportCarryType says; every carriage type for "ИНТ".
const CarriageRules kCarriageB{{"and ((IDCarryType = 2)or(IDCarryType is null))", "and IDCarryType = 1", ""}, ""};

// Begins with "and", so it can only follow a Where line. The carriage register has no such line
// before it and opens its own Where with the same blank type; a change of type must be made in
// both places.
const char* const kBlankNine = "and IDBSO = 9";
const char* const kOrder = "Order by BSONAME, SERIA, NUMBER, CUPONNUMBER";
// The outer brackets hold the four alternatives together. Without them the "and" lines that follow
// would bind to the last alternative alone, and sales of other blank types would come in. The
// interior voucher register leaves type 6 out and therefore writes its own list.
const char* const kSalesAndExchanges =
    "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5)or (IDOPERATIONTYPE = 6))";

// The sub-agent's name begins with a Latin C, as the airline's forms have it.
const HeaderCell kSubagent{5, 1, {std::string("Cубагента "), bound(param::kShortName)}};

// The caption depends on the same fuel setting as the columns wrapped in ifFuel, and its column
// must be the one that the register's fuel sum fills: 11 for the interior vouchers, 10 for the
// defence ones, 12 for the carriages.
HeaderCell fuelCaption(int row, int column) {
    return {row, column, {std::string("Топливный сбор")}, ifSet(param::kFuel)};
}

RegisterColumn text(int column, const char* field) { return {column, RowRule::Text, {field}}; }
// The fields are added into one cell, so a cash amount and its P twin (PRICE and PRICEP) show as a
// single figure. The kind is Double unless the caller names another.
RegisterColumn sum(int column, std::vector<std::string> fields, Kind kind = Kind::Double) {
    return {column, RowRule::Sum, std::move(fields), kind};
}

}  // namespace

// Pay type 3 is left out of the sales only while Afes is set; the two voucher registers below read
// nothing but that type. Column 12 adds FUEL to the taxes and AGS, although column 10 also shows
// it by itself, so the two columns overlap and must not be added together.
RegisterLayout x8SaleRegister(int carriage, bool carryTypeOff) {
    std::vector<HeaderCell> header{{4, 1, {PeriodTextPart{"Отчетный период с "}}},
                                   {18, 11, {bound(param::kDirector)}},
                                   {20, 11, {bound(param::kBuhgalter)}},
                                   {9, 3, {bound(param::kPhone)}},
                                   kSubagent};
    // With the carriage type off, kCarriageA puts no condition on the statement, and a title
    // naming one kind of carriage would be untrue. Otherwise 1 and 2 each get their own title in
    // the same cell, and any other value gets none.
    if (!carryTypeOff && carriage == 1) header.push_back({2, 1, {std::string("ОАО 'Дальавиа' на МВЛ")}});
    if (!carryTypeOff && carriage == 2) header.push_back({2, 1, {std::string("ОАО 'Дальавиа' на ИНТ")}});
    return RegisterLayout{
        "Report50.xlt",
        13,
        header,
        {},
        {{{"Select * From vCupons_lazy", kSalesAndExchanges, kBlankNine,
           SqlLine("and IDPayType <> 3").onlyIf(ifSet("Afes")), SqlLine::carriage(kCarriageA), SqlLine::period(),
           kOrder}}},
        {text(2, "NUMBER"),
         notNull(3, "SELLDATE"),
         sum(7, {"PRICE", "PRICEP"}),
         sum(10, {"FUEL"}),
         sum(12, {"TAXRU", "TAXRUP", "AGS", "AGSP", "FUEL"}),
         sum(11, {"CKS", "CKSP"}),
         text(6, "TARIF_CODE"),
         sum(8, {"PERSENT"}),
         {9, RowRule::Currency, {"COMMISION"}},
         routeColumn(5),
         {14, RowRule::Label, {}, Kind::Text, "", {}, &labels::kOperation},
         {13, RowRule::Label, {}, Kind::Text, "", {}, &labels::kPayKindWords}},
        {lookup::kRoute}};
}

// Refund amounts are stored negative, so the Negated columns turn them positive for the form, and
// column 11 takes the fine without its sign. Column 13 is a Sum of a single field, which simply
// writes the pay type's number.
RegisterLayout x8RefundRegister() {
    // The view's alias c is used again in the fine's key c.NUMBER and in the period's prefix "c.";
    // the three must be renamed together.
    return RegisterLayout{
        "Report51.xlt",
        13,
        {{5, 9, {PeriodTextPart{"За период с "}}},
         {17, 11, {bound(param::kDirector)}},
         {20, 11, {bound(param::kBuhgalter)}},
         {9, 3, {bound(param::kPhone)}},
         kSubagent},
        {},
        {{{"Select * From vCupons_lazy c", fineOf("f1", "c.NUMBER"), "Where IDOPERATIONTYPE = 2",
           "and IDBSO = 9 ", SqlLine::carriage(kCarriageA), SqlLine::period("c."), kOrder}}},
        {text(2, "NUMBER"),
         text(4, "BSOFINE"),
         notNull(5, "SELLDATE"),
         {6, RowRule::Negated, {"PRICE", "PRICEP"}, Kind::Kopecks},
         custom(11, [](const ResultRow& row) { return numberCell(std::abs(row.number("FINE1")), Kind::Kopecks); }),
         {10, RowRule::Negated, {"FUEL", "AGS", "AGSP"}, Kind::Kopecks},
         {9, RowRule::Negated, {"TAXRU"}, Kind::Kopecks},
         sum(7, {"PERSENT"}, Kind::Kopecks),
         {8, RowRule::Negated, {"COMMISION"}, Kind::Kopecks},
         custom(12,
                [](const ResultRow& row) {
                    // Subtracting the negative sum gives the amount paid back less the commission.
                    // With COMMISION -50, PRICE -1000 and TAXRU -100 the cell is -50 + 1100 =
                    // 1050.
                    return numberCell(row.number("COMMISION") - row.sum({"PRICE", "PRICEP", "TAXRU", "AGS", "CKS"}),
                                      Kind::Kopecks);
                }),
         sum(13, {"IDPAYTYPE"}, Kind::Integer)}};
}

// Takes kCarriageB, so the carriage condition stays even with ReportCarryType on, and its first
// choice also admits coupons without a carriage type. In column 10 a price of 1000, CKS of 50 and
// commission of 20 give 1070; the fuel charge is kept out of that sum and has column 11 to itself.
RegisterLayout x8InteriorVoucherRegister() {
    return RegisterLayout{
        "Реестр ВПД (Х8).xlt",
        10,
        {{2, 8, {PeriodTextPart{""}}}, fuelCaption(8, 11)},
        {},
        {{{"Select * From vCupons_lazy",
           "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))",
           SqlLine::carriage(kCarriageB), kBlankNine, "and IDPayType = 3", SqlLine::period(),
           "Order by NUMBER, SellDate, CUPONNUMBER"}}},
        {notNull(5, "SELLDATE"),
         text(2, "NUMBER"),
         text(3, "VPDNUMBER"),
         sum(6, {"PRICE", "PRICEP"}),
         sum(7, {"CKS", "CKSP"}),
         sum(8, {"PERSENT"}),
         {9, RowRule::Currency, {"COMMISION"}},
         // the commission added, as the authority's form has it
         sum(10, {"PRICE", "PRICEP", "CKS", "CKSP", "COMMISION"}, Kind::Kopecks),
         ifFuel(sum(11, {"FUEL"})),
         text(12, "PASSENGERNAME"),
         routeColumn(13)},
        {lookup::kRoute}};
}

// Both route columns read the one Route lookup and differ only in the part they take, so the route
// is looked up under a single name.
RegisterLayout x8DefenceVoucherRegister() {
    RegisterColumn from{3, RowRule::LookupPart, {"Route"}};
    RegisterColumn to{4, RowRule::LookupPart, {"Route"}};
    // Without this line both columns would be set up alike and show the same point of the route.
    to.part = 1;
    return RegisterLayout{
        "Реестр продажи ВПД МО (Х8).xlt",
        9,
        {{4, 1, {PeriodTextPart{"за период с "}}}, fuelCaption(7, 10)},
        {},
        {{{"Select * From vCupons_lazy", kSalesAndExchanges, kBlankNine, "and IDPayType = 3",
           SqlLine::carriage(kCarriageA), SqlLine::period(), kOrder}}},
        {text(6, "NUMBER"),
         notNull(9, "SELLDATE"),
         notNull(8, "DEPARTUREDATE"),
         sum(7, {"ITOGO", "PRICEP"}),
         text(5, "VPDNUMBER"),
         ifFuel(sum(10, {"FUEL"})),
         // the route's first leg
         from,
         to},
        {lookup::kRoute}};
}

// Three statements share one set of columns and one template, and the sections follow in the order
// listed: refunds, sales, annulments. Column 11 is the total of columns 5, 6, 8 and 9: 1000 + 100
// + 30 + 20 gives 1150. Fuel stays outside it, in column 12.
RegisterLayout x8CarriageRegister() {
    // The operation is the only condition that differs between sections, so each call must pair it
    // with the label that names it.
    auto section = [](const char* operation, const char* label) {
        return RegisterSection{{"Select * From vCupons_lazy", "Where IDBSO = 9", operation,
                                SqlLine::carriage(kCarriageA), SqlLine::period(), "Order by NUMBER, CUPONNUMBER"},
                               label};
    };
    return RegisterLayout{
        "Реестр перевозок (Х8).xlt",
        7,
        {{2, 1, {PeriodTextPart{"За период с "}}}, fuelCaption(5, 12)},
        {},
        {section("and IDOPERATIONTYPE = 2", "Возврат"), section("and IDOPERATIONTYPE = 1", "Продажа"),
         section("and IDOPERATIONTYPE = 3", "Аннулирование")},
        {text(2, "NUMBER"),
         text(4, "FLIGHT"),
         sum(5, {"PRICE", "PRICEP"}),
         sum(6, {"TAXRU", "TAXRUP"}),
         sum(8, {"AGS", "AGSP"}),
         sum(9, {"CKS", "CKSP"}),
         sum(11, {"PRICE", "TAXRU", "AGS", "CKS", "PRICEP", "TAXRUP", "AGSP", "CKSP"}, Kind::Kopecks),
         ifFuel(sum(12, {"FUEL"})),
         routeColumn(3)},
        {lookup::kRoute}};
}

}  // namespace registers
