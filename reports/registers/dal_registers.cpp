// The registers of ДАЛ's blanks (type 4).
#include "reports/registers/numbered_parts.h"

namespace registers {

using namespace reports;
using namespace parts;

namespace {

// The position in this list and the database code differ: the first entry selects IDCarryType 2,
// the second 1, the third 3. Keep the order when editing a condition.
const CarriageRules kCarriage{{"and IDCarryType = 2", "and IDCarryType = 1", "and IDCarryType = 3"}, ""};
// The same conditions in the same order, qualified for the offset sale query, which reads Sell
// under the alias s.
const CarriageRules kSaleCarriage{{"and s.IDCarryType = 2", "and s.IDCarryType = 1", "and s.IDCarryType = 3"}, ""};
const char* const kBlankFour = "and IDBSO = 4";
const char* const kOrder = "Order by BSONAME, SERIA, NUMBER, CUPONNUMBER";
// Compared with the carriage argument of the sale and refund layouts, where it selects a different
// template.
const int kInternational = 2;
const int kDataRow = 9;

// The penalties of a refunded blank in one row, read as FINE1, PERSENT1
// and COMMISION1 beside the coupon's own.
const SqlLine kPenalties = fineOf("f1", "c.NUMBER");

// The pair holds the rows of the director and the buhgalter, who share one column: {13, 16} with
// the default column puts them at (13, 9) and (16, 9). Passing nullopt leaves both cells out, as
// the voucher refund register does.
std::vector<HeaderCell> header(int periodRow, int periodColumn, const char* prefix,
                               std::optional<std::pair<int, int>> signatures, int signatureColumn = 9) {
    std::vector<HeaderCell> cells{{periodRow, periodColumn, {PeriodTextPart{prefix}}}};
    if (signatures) {
        cells.push_back({signatures->first, signatureColumn, {bound(param::kDirector)}});
        cells.push_back({signatures->second, signatureColumn, {bound(param::kBuhgalter)}});
    }
    return cells;
}

RegisterColumn text(int column, const char* field) { return {column, RowRule::Text, {field}}; }
RegisterColumn asRead(int column, const char* field) { return {column, RowRule::AsRead, {field}}; }
RegisterColumn number(int column, const char* field, Kind kind = Kind::Double) {
    return {column, RowRule::Sum, {field}, kind};
}
RegisterColumn currency(int column, const char* field) { return {column, RowRule::Currency, {field}}; }
// A refund's amount cut toward zero to kopecks, made positive.
RegisterColumn cut(int column, const char* field, Kind kind = Kind::Kopecks) {
    // The amount is cut, not rounded: a stored -1234.567 gives 1234.56.
    return {column, RowRule::TruncatedHundredths, {field}, kind};
}
// Column 0 is only a placeholder. Layouts take this column through document(), which copies it and
// sets the real position.
const RegisterColumn kDocument{0, RowRule::JoinedText, {"DOCUMENTSERIA", "DOCUMENTNUMBER"}};
RegisterColumn document(int column) {
    RegisterColumn c = kDocument;
    c.column = column;
    return c;
}

// Gives each register here data row 9, a single row query and no count queries. The route flag
// adds the lookup that routeColumn reads from, so it must be true whenever the columns include a
// routeColumn.
RegisterLayout layout(const char* name, std::vector<HeaderCell> cells, std::vector<SqlLine> lines,
                      std::vector<RegisterColumn> columns, bool route) {
    RegisterLayout l{name, kDataRow, std::move(cells), {}, {{std::move(lines)}}, std::move(columns)};
    if (route) l.lookups.push_back(lookup::kRoute);
    return l;
}

}  // namespace

// The argument picks the template only: 2 gives Report75.xls, any other value Report70.xls, with
// the same cells and columns. The rows are filtered by the carriage line of the query, which does
// not see this argument, so the caller has to keep the two choices in step.
RegisterLayout dalSaleRegister(int carriage) {
    return layout(carriage == kInternational ? "Report75.xls" : "Report70.xls",
                  header(3, 1, "За период с ", std::pair{13, 16}),
                  {"Select * From vCupons_lazy c",
                   "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))", kBlankFour,
                   airlineLine(), SqlLine::carriage(kCarriage), SqlLine::period("c."), kOrder},
                  {asRead(2, "NUMBER"), notNull(3, "SELLDATE"), text(4, "AIRCOMPANYCODE"), routeColumn(5),
                   number(6, "PRICE"), number(7, "PERSENT"), currency(8, "COMMISION"), number(9, "TAXRU"),
                   number(10, "CKS")},
                  true);
}

// Rows are chosen by pay type 3 with no condition on the operation type; the refund counterpart
// asks for operation type 2 as well. The period is written without leading words, at (4, 7).
RegisterLayout dalVoucherSaleRegister() {
    return layout("Report72.xls", header(4, 7, "", std::pair{13, 16}),
                  {"Select * From vCupons_lazy c", "Where IDPayTYPE = 3", airlineLine(), kBlankFour,
                   SqlLine::carriage(kCarriage), SqlLine::period("c."), kOrder},
                  {notNull(2, "DEPARTUREDATE"), asRead(3, "NUMBER"), notNull(4, "VPDSERIA"), notNull(5, "VPDNUMBER"),
                   routeColumn(6), notNull(7, "PRICE"), notNull(8, "TAXRU"), text(9, "PASSENGERNAME"), document(10),
                   {11, RowRule::Label, {}, Kind::Text, "", {}, &labels::kOperationByVoidPayKind}},
                  true);
}

// The sales themselves, one row per sale, on a template of their own; the
// airline is that of the sale's coupons.
RegisterLayout dalOffsetSaleRegister() {
    // The airline is tested with exists because a join to the coupons would repeat a sale once per
    // matching coupon: two coupons of the airline would give two rows and double the price. The
    // test is added only when an airline is chosen. Ending the order with IDSELL keeps sales with
    // equal series and number in a fixed sequence.
    return layout("Report72-2.xls", header(4, 7, "", std::pair{13, 16}),
                  {"Select s.IDSELL, s.FIRM, s.BSONUMBER, s.SELLDATE, s.PRICE, s.TAXRU From Sell s",
                   "Where s.IDPayTYPE = 4",
                   SqlLine("and exists (select 1 from CUPON cp join AIRCOMPANY a on a.IDAIRCOMPANY = cp.AIRID"
                           " where cp.SELLID = s.IDSELL and a.AIRCOMPANYCODE = ",
                           bound(kAirline), ")")
                       .onlyIf(ifSet(kAirlineChosen)),
                   SqlLine::carriage(kSaleCarriage), "and s.IDBSO = 4", SqlLine::period("s."),
                   "Order by s.BSOSERIA, s.BSONUMBER, s.IDSELL"},
                  {notNull(2, "FIRM"), notNull(3, "BSONUMBER"), notNull(4, "SELLDATE"), routeColumn(5),
                   notNull(6, "PRICE"), notNull(7, "TAXRU")},
                  true);
}

// The penalties are a join, so their line has to stand between the Select and the Where, and it
// refers to c.NUMBER, so the view must keep the alias c. Columns 4 and 5 show the coupon's own
// PERSENT and COMMISION, columns 7 and 8 those of the penalties. As in the sale register, the
// argument changes only the template.
RegisterLayout dalRefundRegister(int carriage) {
    return layout(carriage == kInternational ? "Report76.xls" : "Report71.xls",
                  header(4, 1, "За период с ", std::pair{16, 19}),
                  {"Select * From vCupons_lazy c", kPenalties, "Where IDOPERATIONTYPE = 2", airlineLine(), kBlankFour,
                   SqlLine::carriage(kCarriage), SqlLine::period("c."), kOrder},
                  {asRead(2, "NUMBER"), cut(3, "PRICE"), number(4, "PERSENT"), cut(5, "COMMISION", Kind::Double),
                   currency(6, "FINE1"), number(7, "PERSENT1"), currency(8, "COMMISION1"), cut(9, "TAXRU"),
                   number(10, "CKS")},
                  false);
}

// Has no signature cells and writes nothing to column 4. Only FINE1 is shown from the joined
// penalties, but the join must stay for it.
RegisterLayout dalVoucherRefundRegister() {
    return layout("Report73.xls", header(4, 1, "За период с ", std::nullopt),
                  {"Select * From vCupons_lazy c", kPenalties, "Where IDOPERATIONTYPE = 2 and IDPayTYPE = 3 ",
                   airlineLine(), SqlLine::carriage(kCarriage), kBlankFour, SqlLine::period("c."), kOrder},
                  {notNull(2, "DEPARTUREDATE"), notNull(3, "NUMBER"), cut(5, "PRICE"), number(6, "TAXRU"),
                   currency(7, "FINE1"), notNull(8, "VPDSERIA"), notNull(9, "VPDNUMBER"), text(10, "PASSENGERNAME"),
                   document(11)},
                  false);
}

// Columns 2 to 9 show the same fields as dalRefundRegister, but COMMISION follows the currency
// rule and TAXRU is a plain number instead of being cut, and CKS is left out. The two column lists
// are separate, so a change meant for both has to be made twice.
RegisterLayout dalOffsetRefundRegister() {
    return layout("Report81.xls", header(4, 1, "За период с ", std::pair{13, 16}),
                  {"Select * From vCupons_lazy c", kPenalties, "Where IDOPERATIONTYPE = 2 and IDPayTYPE = 4 ",
                   airlineLine(), SqlLine::carriage(kCarriage), kBlankFour, SqlLine::period("c."), kOrder},
                  {asRead(2, "NUMBER"), cut(3, "PRICE"), number(4, "PERSENT"), currency(5, "COMMISION"),
                   currency(6, "FINE1"), number(7, "PERSENT1"), currency(8, "COMMISION1"), number(9, "TAXRU")},
                  false);
}

// No penalties are joined, so the view has no alias and the period line no prefix; adding a join
// on c would require both. Signatures go to column 8 instead of the default 9, and column 6 is not
// written.
RegisterLayout dalKrCarriageRegister() {
    return layout("Report77.xls", header(4, 1, "За период с ", std::pair{12, 15}, 8),
                  {"Select * From vCupons_lazy",
                   "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 3) or (IDOPERATIONTYPE = 5))",
                   "and IDPayType = 6", airlineLine(), kBlankFour, SqlLine::carriage(kCarriage), SqlLine::period(),
                   kOrder},
                  {text(2, "PASSENGERNAME"), document(3), asRead(4, "NUMBER"), notNull(5, "SELLDATE"),
                   text(7, "DEPARTUREDATE"), routeColumn(8), number(9, "PRICE")},
                  true);
}

// The refund side of pay type 6, also without penalties, so no fine appears beside PRICE. The
// route is still shown, which is why the flag is true here, unlike in the other refund registers.
RegisterLayout dalKrRefundRegister() {
    return layout("Report78.xls", header(4, 1, "За период с ", std::pair{13, 16}, 8),
                  {"Select * From vCupons_lazy", "Where IDOPERATIONTYPE = 2 ", "and IDPayType = 6", airlineLine(),
                   kBlankFour, SqlLine::carriage(kCarriage), SqlLine::period(), kOrder},
                  {text(2, "PASSENGERNAME"), document(3), asRead(4, "NUMBER"), notNull(5, "SELLDATE"),
                   routeColumn(7), number(8, "PRICE")},
                  true);
}

}  // namespace registers
