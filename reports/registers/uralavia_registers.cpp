/*
 * Describes the registers as layouts for templates whose data starts at row 10: each function
 * picks header cells, SQL lines, column rules and lookups, and the local layout() packs them into
 * one section. Settings of the run are not read here; they stay in the layout as conditions and
 * bound parameters, resolved when the register is run. The flags `international` and `byVoucher`,
 * by contrast, are settled while the layout is built. Captions and columns that depend on a
 * setting come in pairs with the same condition.
 */
#include "reports/registers/uralavia_registers.h"

#include <string>

#include "reports/common/penalties.h"
#include "reports/registers/register_parts.h"

namespace registers {

using namespace reports;

namespace {

// Switches the sale register in three ways: it adds the pay type filter, hides the "АГС" caption
// and column, and changes what column 13 of the МВЛ layout holds.
const char* const kAfes = "Afes";

// "ВВЛ" and "МВЛ", never left out.
const CarriageRules kSaleCarriage{{"and ((IDCarryType = 2)or(IDCarryType is null))", "and IDCarryType = 1"}, ""};
// A comparison with null is not true, so a coupon without IDCarryType matches neither refund line;
// the sale rules above count it as "ВВЛ".
const CarriageRules kRefundCarriage{{"and IDCarryType = 2", "and IDCarryType = 1"}, ""};

// Bound at run time; the МСО register leaves this line out and covers all blank types.
const SqlLine kBlank{"and IDBSO = ", bound(param::kBlank)};
// The coupons of one blank come in coupon order.
const SqlLine kOrder{"Order by NUMBER, CUPONNUMBER"};
// Shared by the sale and the voucher sale registers; pay type is what tells their rows apart.
const char* const kSaleOperations = "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))";

// Also heads the МСО register, so a change of wording shows there too.
const HeaderCell kSaleTitle{6, 1, {PeriodTextPart{"ПРОДАЖИ ПАССАЖИРСКИХ ПЕРЕВОЗОК С ", " ПО "}}};

// Goes with fuel(): both take the same column number and the same condition, otherwise a caption
// would stand over an empty column or amounts would lack a heading.
HeaderCell fuelCaption(int column) {
    return {8, column, {std::string("Топливный сбор")}, ifSet(param::kFuel)};
}

RegisterColumn fuel(int column) {
    return {column, RowRule::Sum, {"FUEL"}, Kind::Double, "", ifSet(param::kFuel)};
}

// The price of the first sale of the blank an exchange refers to; read once.
const RowLookup kExchangedSalePrice{"ExchangedSalePrice", "IDBSOFINE",
                                    {"Select BSONUMBER, PRICE From Sell", "Where IDOPERATIONTYPE = 1",
                                     "and BSONumber in ", SqlLine::keyList(), "Order by IDSELL"},
                                    "BSONUMBER", "PRICE", ""};

// Fixes the data row at 10 and the number of queries at one. The arguments are taken by value and
// moved on, so a caller may pass a list it still needs.
RegisterLayout layout(const char* templateName, std::vector<HeaderCell> header, std::vector<SqlLine> lines,
                      std::vector<RegisterColumn> columns, std::vector<RowLookup> lookups) {
    return RegisterLayout{templateName, 10,      std::move(header), {}, {{std::move(lines)}}, std::move(columns),
                          std::move(lookups)};
}

}  // namespace

// `international` chooses only the template and its columns. The rows are chosen by the carriage
// line, which follows the run's carriage item, so the caller has to keep flag and item in
// agreement.
RegisterLayout uralaviaSaleRegister(bool international) {
    // While Afes is not set the pay type filter is absent, and coupons of pay type 3 stay in this
    // register although the voucher register lists them as well.
    std::vector<SqlLine> lines{"Select * From vCupons",
                               kSaleOperations,
                               SqlLine::carriage(kSaleCarriage),
                               SqlLine("and IDPayType <> 3").onlyIf(ifSet(kAfes)),
                               kBlank,
                               SqlLine::period(),
                               kOrder};
    // Tax has column 9 to itself in this layout, so Afes only removes column 10 together with its
    // caption.
    if (!international)
        return layout("Реестр ВВЛ (У6).xlt",
                      {kSaleTitle, {8, 10, {std::string("АГС")}, unlessSet(kAfes)}, fuelCaption(11)}, lines,
                      {{2, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
                       {3, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
                       {4, RowRule::Text, {"PASSENGERNAME"}},
                       {5, RowRule::AsRead, {"DEPARTUREDATE"}},
                       {6, RowRule::Lookup, {"Route"}},
                       {7, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
                       {8, RowRule::Currency, {"COMMISION"}},
                       {9, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
                       {10, RowRule::Sum, {"AGS", "AGSP"}, Kind::Double, "", unlessSet(kAfes)},
                       fuel(11)},
                      {lookup::kRoute});
    // Column 13 has two rules with opposite conditions, so exactly one applies: the tax when Afes
    // is set, AGS when it is not. The "АГС" caption is written only in the second case.
    return layout("Реестр МВЛ (У6).xlt", {kSaleTitle, {8, 13, {std::string("АГС")}, unlessSet(kAfes)}, fuelCaption(14)},
                  lines,
                  {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
                   {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
                   {4, RowRule::Lookup, {"Route"}},
                   {5, RowRule::AsRead, {"DEPARTUREDATE"}},
                   {6, RowRule::Text, {"TARIF_CODE"}},
                   {9, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
                   {10, RowRule::Sum, {"PERSENT"}, Kind::Double},
                   {11, RowRule::Currency, {"COMMISION"}},
                   {13, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double, "", ifSet(kAfes)},
                   {13, RowRule::Sum, {"AGS", "AGSP"}, Kind::Double, "", unlessSet(kAfes)},
                   fuel(14)},
                  {lookup::kRoute});
}

// Without `byVoucher` there is no pay type filter at all, so the general refund register includes
// the voucher refunds too.
RegisterLayout uralaviaRefundRegister(bool international, bool byVoucher) {
    // The МВЛ template has the tariff code in column 6, which moves the amounts one column right:
    // the price goes from 6 to 7 and COMMISION1 from 10 to 11. Fuel stays in 12 in both, so the
    // shift must not exceed 1.
    const int s = international ? 1 : 0;
    std::vector<HeaderCell> header{
        {6, 1, {PeriodTextPart{"ВОЗВРАТ сумм за неиспользованные участки пролета за период с "}}}, fuelCaption(12)};
    if (byVoucher) header.push_back({4, 6, {std::string("в кредит (по требованиям ВПД)")}});
    std::vector<SqlLine> lines{"Select * From vCupons c", couponPenalties(),
                               "Where IDOPERATIONTYPE = 2", SqlLine::carriage(kRefundCarriage)};
    // Has to be added before the closing lines, as no filter may follow Order by.
    if (byVoucher) lines.push_back("and IDPayType = 3");
    for (SqlLine line : {kBlank, SqlLine::period("c."), kOrder}) lines.push_back(line);
    std::vector<RegisterColumn> columns{{2, RowRule::AsRead, {"NUMBER"}},
                                        {3, RowRule::AsRead, {"SELLDATE"}},
                                        {4, RowRule::Lookup, {"SaleDate"}},
                                        {5, RowRule::Lookup, {"Route"}},
                                        {6 + s, RowRule::WholeAmount, {"PRICE"}, Kind::Integer},
                                        {7 + s, RowRule::WholeAmount, {"TAXRU"}, Kind::Integer},
                                        {8 + s, RowRule::TruncatedCommission, {"COMMISION"}, Kind::Kopecks},
                                        {9 + s, RowRule::Sum, {"FINE1"}, Kind::Double},
                                        {10 + s, RowRule::Sum, {"COMMISION1"}, Kind::Double},
                                        fuel(12)};
    // Fills the column that the shift left free.
    if (international) columns.push_back({6, RowRule::Text, {"TARIF_CODE"}});
    return layout(international ? "Возврат МВЛ У6.xlt" : "Возврат У6.xlt", std::move(header), std::move(lines),
                  std::move(columns), {lookup::kRoute, lookup::kSaleDate});
}

// IDBSOFINE is the key by which the old blank's sale price is looked up. With an old price of 4000
// and a PRICE of 500, column 7 shows 4000, column 8 shows 500 and column 4 their sum, 4500. No
// carriage line is given, so both kinds of carriage are listed together.
RegisterLayout uralaviaExchangeRegister() {
    return layout("Обмен У6.xlt",
                  {{6, 1, {PeriodTextPart{"ОБМЕНА ПАССАЖИРСКИХ ПЕРЕВОЗОК ЗА период с "}}}, fuelCaption(11)},
                  {"Select * From vCupons c", couponPenalties(), "Where IDOPERATIONTYPE = 6",
                   kBlank, SqlLine::period("c."), kOrder},
                  {{2, RowRule::AsRead, {"SELLDATE"}},
                   {3, RowRule::Text, {"IDBSOFINE"}},
                   // sums once kept in single precision
                   {4, RowRule::LookupPlusSum, {"ExchangedSalePrice", "PRICE"}, Kind::Kopecks},
                   {5, RowRule::Sum, {"PERSENT"}, Kind::Double},
                   {6, RowRule::Text, {"NUMBER"}},
                   {7, RowRule::LookupNumber, {"ExchangedSalePrice"}, Kind::Double},
                   {8, RowRule::Sum, {"PRICE"}, Kind::Double},
                   {9, RowRule::Sum, {"FINE1"}, Kind::Double},
                   {10, RowRule::Sum, {"COMMISION", "COMMISION1"}, Kind::Kopecks},
                   fuel(11)},
                  {kExchangedSalePrice});
}

RegisterLayout uralaviaMcoRegister() {
    // Every blank type of the airline; the period is the refund's, the date
    // shown the penalty's. A penalty stands on its blank's first coupon, so
    // the airline is asked of the refund's coupons, any of them: a refund
    // whose coupon of the airline is not its first lists its penalties too.
    const std::string airline = SqlLine::airline("У6", "a.").texts().front();
    // The airline condition is needed as text because it is spliced into the subquery, where the
    // prefix "a." means the AIRCOMPANY table. Using exists instead of a join keeps one row per
    // penalty: a refund with two coupons of the airline would otherwise list each penalty twice.
    // The inner join on penalties leaves out refunds that have none.
    return layout("Реестр МСО (У6).xlt", {kSaleTitle},
                  {"Select Number, v.SellDate, PersonName, DEPARTUREDATE, v.Fine, v.Persent, IdSell "
                   "From vCupons c ",
                   penaltyRows("inner join"), "Where IDOPERATIONTYPE = 2",
                   "and exists (select 1 from CUPON k join AIRCOMPANY a on a.IDAIRCOMPANY = k.AIRID "
                   "where k.SELLID = c.IDSELL " + airline + ")",
                   SqlLine::period("c."), kOrder},
                  {{2, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
                   {3, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
                   {4, RowRule::Text, {"PERSONNAME"}},
                   {5, RowRule::AsRead, {"DEPARTUREDATE"}},
                   {6, RowRule::Lookup, {"Route"}},
                   {7, RowRule::Sum, {"FINE"}, Kind::Double},
                   {8, RowRule::Sum, {"PERSENT"}, Kind::Double}},
                  {lookup::kRoute});
}

// Here the pay type filter does not depend on Afes. One template serves both kinds of carriage,
// with the carriage line alone deciding the rows. SellDate comes before the coupon number in the
// order, so entries of one number sold on different dates stay apart.
RegisterLayout uralaviaVoucherSaleRegister() {
    return layout("Реестр ВПД (У6).xlt", {{6, 1, {PeriodTextPart{" С ", " ПО "}}}, fuelCaption(11)},
                  {"Select * From vCupons", kSaleOperations, SqlLine::carriage(kSaleCarriage), "and IDPayType = 3",
                   kBlank, SqlLine::period(), "Order by NUMBER, SellDate, CUPONNUMBER"},
                  {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
                   {3, RowRule::Text, {"VPDNUMBER"}},
                   {4, RowRule::Text, {"PASSENGERNAME"}},
                   {5, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
                   {6, RowRule::Lookup, {"Route"}},
                   {7, RowRule::AsRead, {"DEPARTUREDATE"}},
                   {8, RowRule::Text, {"TARIF_CODE"}},
                   {9, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
                   {10, RowRule::Currency, {"COMMISION"}},
                   fuel(11)},
                  {lookup::kRoute});
}

}  // namespace registers
