/*
 * Describes registers as data: each public function returns a layout holding a template name,
 * header cells, statement lines and column rules, and the report engines do the reading and
 * writing. Both К-95 layouts take their condition from k95Lines, so the summary and the list cover
 * the same coupons. The ВимАвиа layouts bind the blank type and period when they run, and share
 * their statement and column pieces through the helpers at the top.
 */
#include "reports/registers/named_registers.h"

#include "reports/common/money.h"
#include "reports/common/penalties.h"

namespace registers {

using namespace reports;

namespace {

// ---- К-95 -------------------------------------------------------------------

const char* const kExcessBaggage = "Сбор за сверхнорм.багаж";

// The brackets open in one string and close in the next. Without them "and" would bind tighter
// than "or", and blanks of type 7 would be taken from any period. No order is given, so the
// summary can use these lines for totals and k95Register can append its own.
std::vector<SqlLine> k95Lines(const char* select) {
    return {select, "Where (IDBSO = 7 ", "or K95Number is not null)", SqlLine::period()};
}

const HeaderCell kK95Period{2, 1, {PeriodTextPart{"За период с "}}};

// ---- ВимАвиа ------------------------------------------------------------------

const SqlLine kBlank{"and IDBSO = ", bound(param::kBlank)};
// The coupons of one blank come in coupon order.
const SqlLine kOrder{"Order by BSONAME, SERIA, NUMBER, CUPONNUMBER"};
const HeaderCell kPeriodAt3{3, 1, {PeriodTextPart{" с "}}};

// The view is named c because the penalties are joined beside it, and the period is qualified to
// match. The operation must be a complete Where clause: the join has to stand before it, and the
// blank and period lines continue it.
std::vector<SqlLine> joinedLines(const char* operation) {
    return {"Select * From vCupons c", couponPenalties(), operation, kBlank,
            SqlLine::period("c."), kOrder};
}

// Everything both pay parts charge less the commission: an amount once kept
// in single precision, so written to kopecks.
workbook::CellValue netAmount(const ResultRow& row) {
    // With PRICE 1000, TAXRU 50, PRICEP 200, COMMISION 70 and the rest zero, this gives 1250 - 70
    // = 1180. FUEL and PERSENT have columns of their own and do not enter the amount. A commission
    // above the charges gives a negative result.
    double charges = row.sum({"PRICE", "TAXRU", "AGS", "CKS", "PRICEP", "TAXRUP", "AGSP", "CKSP"});
    return numberCell(charges - row.number("COMMISION"), Kind::Kopecks);
}

// The date of the first sale of the exchanged blank's number, by a seller on
// record; read once for the register.
const RowLookup kBlankSaleDate{"BlankSaleDate", "NUMBER",
                               {"Select s.BSONUMBER, s.SellDate From Sell s",
                                "inner join Person p on (s.IDPerson=p.IDPerson)",
                                "Where s.IDOPERATIONTYPE = 1", "and s.BSONumber in ", SqlLine::keyList(),
                                "Order by s.IDSELL"},
                               "BSONUMBER", "SELLDATE", ""};

// Columns common to the sale and return registers. The joined flag changes only the statement:
// true reads the coupons with their penalties, false reads the view alone. A column that ends with
// its own field name uses that field as its null gate.
RegisterLayout mainLayout(const char* templateName, const char* operation, bool joined) {
    std::vector<SqlLine> lines = joined ? joinedLines(operation)
                                        : std::vector<SqlLine>{"Select * From vCupons", operation, kBlank,
                                                               SqlLine::period(), kOrder};
    RegisterLayout layout{templateName,
                          7,
                          {kPeriodAt3},
                          {},
                          {{lines}},
                          {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
                           {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
                           {4, RowRule::Lookup, {"Route"}},
                           {5, RowRule::Text, {"FLIGHT"}},
                           {6, RowRule::AsRead, {"DEPARTUREDATE"}, Kind::AsRead, "DEPARTUREDATE"},
                           {7, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
                           {8, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
                           {9, RowRule::Sum, {"FUEL"}, Kind::Double},
                           {10, RowRule::Sum, {"PERSENT"}, Kind::Double},
                           {11, RowRule::Currency, {"COMMISION"}},
                           {12, RowRule::Custom, {}, Kind::Kopecks, "", {}, nullptr, netAmount}},
                          {lookup::kRoute}};
    // Switched off for the sale, return and exchange lists; the void register keeps the default.
    layout.numbered = false;
    return layout;
}

}  // namespace

// Two statements run over the same coupons. The first fills the count, and the second places each
// fee in column 3 and its P twin in column 4, so BackPay goes to row 8, column 3 and BackPayP to
// row 8, column 4. Having no Group By, each returns one row even when no coupon matches, with a
// count of 0 and null sums. The excess baggage caption in row 9 labels the SborVPD totals.
LetterLayout k95Summary() {
    return LetterLayout{
        "Свод К95.xlt",
        {kK95Period, {9, 2, {std::string(kExcessBaggage)}}},
        {{k95Lines("Select  Count(*) From vCupons_new"), false, {{12, 3, Rule::Integer, {"Count"}, Kind::Integer}}},
         {k95Lines("Select Count(*), Sum(IVU) IVU, Sum(IVUP) IVUP, Sum(Bron) Bron, Sum(BronP) BronP, "
                   "Sum(BackPay) BackPay, Sum(BackPayP) BackPayP, Sum(SborVPD) SborVPD, Sum(SborVPDP) SborVPDP "
                   "From vCupons_new"),
          false,
          {{6, 3, Rule::Sum, {"IVU"}},
           {6, 4, Rule::Sum, {"IVUP"}},
           {7, 3, Rule::Sum, {"Bron"}},
           {7, 4, Rule::Sum, {"BronP"}},
           {8, 3, Rule::Sum, {"BackPay"}},
           {8, 4, Rule::Sum, {"BackPayP"}},
           {9, 3, Rule::Sum, {"SborVPD"}},
           {9, 4, Rule::Sum, {"SborVPDP"}}}}}};
}

// Column 2 tries K95NUMBER before NUMBER, since blanks of type 7 are selected even without a К-95
// number. Column 7 totals columns 3 to 6 by listing their fields again: IVU 100, IVUP 20 and BRON
// 30 give 120, 30 and a total of 150. A fee added to one of those columns must be added to column
// 7 too.
RegisterLayout k95Register() {
    std::vector<SqlLine> lines = k95Lines("Select * From vCupons_new");
    lines.push_back(kOrder);  // the register reads the same whatever order the server keeps
    return RegisterLayout{
        "Реестр К95.xlt",
        6,
        {kK95Period, {4, 6, {std::string(kExcessBaggage)}}},
        {},
        {{lines}},
        {{2, RowRule::FirstText, {"K95NUMBER", "NUMBER"}},
         {3, RowRule::Sum, {"IVU", "IVUP"}, Kind::Double},
         {4, RowRule::Sum, {"BRON", "BRONP"}, Kind::Double},
         {5, RowRule::Sum, {"BACKPAY", "BACKPAYP"}, Kind::Double},
         {6, RowRule::Sum, {"SBORVPD", "SBORVPDP"}, Kind::Double},
         {7, RowRule::Sum, {"IVU", "IVUP", "BRON", "BRONP", "BACKPAY", "BACKPAYP", "SBORVPD", "SBORVPDP"},
          Kind::Double}}};
}

// Accepts two operation types; the outer brackets keep the blank and period conditions applying to
// both.
RegisterLayout vimaviaSaleRegister() {
    return mainLayout("Реестр купонов продажа(823).xlt",
                      "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 5))", false);
}

// Differs from the sale register in template, operation and the penalty join.
RegisterLayout vimaviaReturnRegister() {
    return mainLayout("Реестр купонов возврат(823).xlt", "Where IDOPERATIONTYPE = 2", true);
}

// Has its own column list because an exchange also shows IDBSOFINE and the earlier sale date of
// the blank. Columns 5 and 6 refer to lookups by name, so kBlankSaleDate and kRoute must both stay
// in the list at the end. Column 8 is given no rule.
RegisterLayout vimaviaExchangeRegister() {
    RegisterLayout layout{"Реестр купонов обмен(823).xlt",
                          7,
                          {kPeriodAt3},
                          {},
                          {{joinedLines("Where IDOPERATIONTYPE = 6")}},
                          {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
                           {3, RowRule::AsRead, {"IDBSOFINE"}},
                           {4, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
                           {5, RowRule::Lookup, {"BlankSaleDate"}},
                           {6, RowRule::Lookup, {"Route"}},
                           {7, RowRule::Text, {"FLIGHT"}},
                           {9, RowRule::Text, {"TARIF_CODE"}},
                           {10, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
                           {11, RowRule::Sum, {"FUEL"}, Kind::Double},
                           {12, RowRule::Sum, {"PERSENT"}, Kind::Double},
                           {13, RowRule::Currency, {"COMMISION"}}},
                          {lookup::kRoute, kBlankSaleDate}};
    layout.numbered = false;
    return layout;
}

// Reads the view without penalties, as only the number and date are listed. The count cell at row
// 11 and the signatures at rows 14 and 17 lie below the list's starting row 10, so these positions
// must be kept in step with the template.
RegisterLayout vimaviaVoidRegister() {
    RegisterLayout layout{"Реестр купонов анулирование(823).xlt",
                          10,
                          {{5, 2, {PeriodTextPart{" с "}}},
                           {14, 4, {bound(param::kDirector)}},
                           {17, 4, {bound(param::kBuhgalter)}}},
                          {},
                          {{{"Select * From vCupons", "Where (IDOPERATIONTYPE = 3)", kBlank, SqlLine::period(), kOrder}}},
                          {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
                           {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"}}};
    layout.countCell = std::pair{11, 3};
    return layout;
}

}  // namespace registers
