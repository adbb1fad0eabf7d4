#include "reports/cashier/cashier_day.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "reports/cashier/sale_directories.h"
#include "reports/common/penalties.h"
#include "reports/common/register_engine.h"
#include "schema/cash_desk.h"

namespace cashier {

using namespace reports;

namespace {

// The penalties recorded against each blank, summed into one row per blank
// (so two penalty rows never double a coupon) and read once per report, for
// the detailed form's refunds and exchanges. The period's: a grouped read of
// the period. Up to the period's end (the detailed form by
// departure dates): the blanks the report lists, in batches; their date is
// compared as a value, so the server finds them by the blank number alone
// instead of walking every earlier day's sales for each batch.
enum PenaltyValue : int { kFine, kFineTax, kFineRefundFee, kFineCommission };
const char* const kPenaltySums =
    "Select BSOFINE, sum(FINE) FINE, sum(TAXRUFINE) TAXRUFINE, sum(BACKPAYFINE) BACKPAYFINE, "
    "sum(COMMISION) COMMISION From VFine";
const std::vector<std::string> kPenaltyValues{"FINE", "TAXRUFINE", "BACKPAYFINE", "COMMISION"};

KeyLookup periodPenalties() {
    return {"Penalties", {"NUMBER"},
            {kPenaltySums,
             SqlLine("Where SellDate >= ", bound(param::kPeriodBegin), " and SellDate < ", bound(param::kPeriodDayAfter)),
             "Group by BSOFINE"},
            {"BSOFINE"}, kPenaltyValues};
}

KeyLookup penaltiesToEnd(const char* name, const char* key) {
    KeyLookup lookup{name, {key},
                     {kPenaltySums, "Where BSOFINE in ", SqlLine::keyList(),
                      SqlLine("and SellDate + 0 < ", bound(param::kPeriodDayAfter)), "Group by BSOFINE"},
                     {"BSOFINE"}, kPenaltyValues};
    lookup.when = ifSet("DepartureChosen");
    return lookup;
}

// A penalty joined to the coupon rows as `field`: the penalties of the blank
// the row's `key` names, on the first coupon (FIRSTCOUPON) of any ticket
// but a sale, so a ticket of several coupons shows them once.
JoinedField penalty(const char* field, PenaltyValue value, const char* key, const char* lookup = "Penalties") {
    return {field, lookup, value, {key},
            {{fieldNotNull("IDOPERATIONTYPE"), fieldIsNot("IDOPERATIONTYPE", 1), fieldIs("FIRSTCOUPON", 1)}}};
}

const SqlLine kPayChosenEmpties = SqlLine("and 1 = 5 ").onlyIf(ifSet("PayChosen"));

// ---- The summary form -------------------------------------------------------

// The running sums of one column of the summary (rows 5 to 14 and 20).
enum Sum : int {
    kFare, kTaxes, kCks, kAgs, kFinesTaken, kIvu, kBooking, kRefundFee, kVpdFee, kFuel, kCommission, kSumCount
};

// A column summed into a running sum.
struct ColumnSum {
    std::string column;
    Sum sum;
};

// The paid columns (cash_desk.h) and the rows they show in: each of them
// shows in one of rows 5 to 14, so a column's total (row 15) is all its
// rows' passengers paid, and for the cash column the cash taken. A
// penalty's own amount is a fine.
std::vector<ColumnSum> paidSums(bool penalty) {
    static const std::map<std::string, Sum> kRows{
        {"PRICE", kFare}, {"TAXRU", kTaxes},  {"CKS", kCks},           {"AGS", kAgs},         {"FINE", kFinesTaken},
        {"IVU", kIvu},    {"BRON", kBooking}, {"BACKPAY", kRefundFee}, {"SBORVPD", kVpdFee}, {"FUEL", kFuel}};
    std::vector<ColumnSum> sums;
    for (const char* column : cash_desk::kPaidColumns) {
        const auto row = kRows.find(column);
        if (row == kRows.end()) throw std::logic_error(std::string("Сумма ") + column + " не показана в отчете");
        sums.push_back({column, penalty && row->second == kFare ? kFinesTaken : row->second});
    }
    return sums;
}

// The payment-order part of cash plus payment order. A penalty's sale row
// keeps the part apart in these columns only (its fees hold both parts).
std::vector<ColumnSum> orderPartSums(bool penalty) {
    if (penalty) return {{"PRICEP", kFinesTaken}, {"TAXRUP", kTaxes}, {"CKSP", kCks}, {"AGSP", kAgs}};
    return {{"PRICEP", kFare}, {"TAXRUP", kTaxes},  {"CKSP", kCks},           {"AGSP", kAgs},          {"FUELP", kFuel},
            {"IVUP", kIvu},    {"BRONP", kBooking}, {"BACKPAYP", kRefundFee}, {"SBORVPDP", kVpdFee}};
}

// The window's choices on the sale and coupon tables: the cashier by his
// key, as the cash he holds is counted; the airline by the coupons' (for a
// penalty, its own coupons').
std::vector<SqlLine> choiceLines(bool penalties) {
    const char* airline =
        penalties ? "and exists (select 1 from CUPON pc join AIRCOMPANY ac on ac.IDAIRCOMPANY = pc.AIRID "
                    "where pc.SELLID = s.IDSELL and ac.AIRCOMPANYCODE = "
                  : "and exists (select 1 from AIRCOMPANY ac where ac.IDAIRCOMPANY = c.AIRID and ac.AIRCOMPANYCODE = ";
    return {
        SqlLine("and s.IDPerson = ", bound("Person")).onlyIf(ifSet("PersonChosen")),
        SqlLine(airline, bound("Airline"), ")").onlyIf(ifSet("AirlineChosen")),
        SqlLine("and  s.IDBSO = ", bound(param::kBlank)).onlyIf(ifSet("BlankChosen")),
        SqlLine("and  (s.IDOperationType = ", bound("Operation")).onlyIf(ifSet("OperationIsSale")),
        SqlLine("or s.IDOperationType = 5 or s.IDOperationType = 6)").onlyIf(ifSet("OperationIsSale")),
        SqlLine("and  s.IDOperationType = ", bound("Operation")).onlyIf(ifSet("OperationIsOther")),
        SqlLine("and  s.IDCarryType = ", bound("CarryType")).onlyIf(ifSet("CarryTypeChosen")),
    };
}

// The sales of the period and the window's choices: their coupons, or (the
// penalties) the sale rows alone. Only cashiers: the sale's own cashier is
// no sub-agent (kOnlyCashiers, among the last lines, tests it).
std::vector<SqlLine> chosenSales(bool penalties) {
    std::vector<SqlLine> lines{penalties ? "From SELL s" : "From SELL s join CUPON c on c.SELLID = s.IDSELL"};
    lines.push_back(SqlLine("Where s.SellDate >= ", bound(param::kPeriodBegin), " and s.SellDate < ",
                            bound(param::kPeriodDayAfter)));
    for (SqlLine& line : choiceLines(penalties)) lines.push_back(std::move(line));
    return lines;
}

// Only the own cashiers' sales, the sale's cashier found by his key: joined
// by his name, the sales of two persons of one name would count twice.
const SqlLine kOnlyCashiers =
    SqlLine("and not exists (select 1 from PERSON sa where sa.IDPERSON = s.IDPERSON and sa.SUBMORVEL is not null)")
        .onlyIf(ifSet("OnlyCashiers"));

// The rows of a section: the coupons of its sales, or its penalties' own
// sale rows. Section 1 cash (or the chosen pay kind), 2 bank transfer, 3
// cash plus payment order (its order part), 4 military voucher and mutual
// offset.
std::vector<SqlLine> sectionRows(int section, bool penalties) {
    std::vector<SqlLine> lines = chosenSales(penalties);
    switch (section) {
    case 1:
        lines.push_back(SqlLine("and s.IDPayType = ", bound("PayType")).onlyIf(ifSet("PayChosen")));
        lines.push_back(
            SqlLine("and " + cash_desk::cashPayKindCondition("s.IDPayType")).onlyIf(unlessSet("PayChosen")));
        break;
    case 2:
        lines.push_back(kPayChosenEmpties);
        lines.push_back("and s.IDPayType = 2");
        break;
    case 3:
        lines.push_back(kPayChosenEmpties);
        lines.push_back("and s.IDPayType = 7");
        break;
    default:
        lines.push_back(kPayChosenEmpties);
        lines.push_back("and (s.IDPayType = 3 or s.IDPayType = 4)");
        break;
    }
    lines.push_back(penalties ? "and s.IDOperationType = 4" : "and s.IDOperationType <> 4");
    lines.push_back(kOnlyCashiers);
    return lines;
}

// The section's sums, added by the server, into the column's running sums:
// the paid columns (section 3 the order part), and the commission of the
// sales.
LetterBlock sectionSums(int section, bool penalties) {
    std::vector<ColumnSum> sums = section == 3 ? orderPartSums(penalties) : paidSums(penalties);
    if (!penalties && section != 3) sums.push_back({"COMMISION", kCommission});
    std::string select;
    std::vector<LetterCell> cells;
    for (const ColumnSum& sum : sums) {
        select += (select.empty() ? "Select " : ", ") + std::string(penalties ? "sum(s." : "sum(c.") + sum.column +
                  ") " + sum.column;
        LetterCell cell{0, 0, Rule::Sum, {sum.column}};
        cell.store = Store::AddToAccumulator;
        cell.accumulator = sum.sum;
        cells.push_back(std::move(cell));
    }
    std::vector<SqlLine> lines{select};
    for (SqlLine& line : sectionRows(section, penalties)) lines.push_back(std::move(line));
    return LetterBlock{std::move(lines), false, std::move(cells)};
}

// Rows 5 to 14 and 20 of a column from its running sums, which then start
// again at 0.
WriteSums summaryColumn(int column) {
    return {{{5, column, kFare},       {6, column, kTaxes},  {7, column, kCks},      {8, column, kAgs},
             {9, column, kFinesTaken}, {10, column, kIvu},   {11, column, kBooking}, {12, column, kRefundFee},
             {13, column, kVpdFee},    {14, column, kFuel},  {20, column, kCommission}},
            {},
            true};
}

// Whose cash the report counts: the chosen cashier's, or the office's.
cash_desk::CashHolder cashHolder(const Params& params) {
    if (!params.flag("PersonChosen")) return {};
    return {params.integer("Person")};
}

// The cash at the first day's start (row 4), and what was handed in (16)
// and received (17) over the whole period, by the cash desk's rule: the
// template's end balance (row 18) is then the cash at the last day's end.
void writeCash(ReportRun& run, workbook::Workbook& book) {
    const cash_desk::CashBalance cash =
        cash_desk::cashBalance(run.transaction(), cashHolder(run.params()), run.period().firstDay(),
                               run.period().dayAfterEnd());
    book.setCell(4, 2, numberCell(cash.opening, Kind::Kopecks));
    book.setCell(16, 2, numberCell(cash.handedIn, Kind::Kopecks));
    book.setCell(17, 2, numberCell(cash.received, Kind::Kopecks));
}

}  // namespace

FoldLayout cashierDaySummary() {
    FoldLayout layout;
    layout.templateName = "Report81.xlt";
    layout.accumulators = kSumCount;
    layout.steps.push_back(std::vector<HeaderCell>{
        {1, 1, {PeriodTextPart{"Данные с "}}},
        {2, 1, {std::string("по кассиру "), Bound{"PersonName"}}, ifSet("PersonChosen")},
        {2, 1, {std::string("с выборкой только кассиров")}, ifSet("OnlyCashiers")},
        {2, 5, {std::string("операция: "), Bound{"OperationName"}}, ifSet("OperationChosen")},
        {1, 5, {std::string("перевозка: "), Bound{"CarryTypeName"}}, ifSet("CarryTypeChosen")},
        {3, 1, {std::string("вид оплаты: "), Bound{"PayTypeName"}}, ifSet("PayChosen")},
        {1, 13, {std::string("Сбор за сверхнорм.багаж")}},
    });
    // Column 2 the cash (or the chosen pay kind), 3 bank transfer and the
    // order part of cash plus payment order, 4 military voucher and offset;
    // each with the penalties taken that way.
    const std::vector<std::vector<int>> columns{{1}, {2, 3}, {4}};
    for (size_t i = 0; i < columns.size(); ++i) {
        for (int section : columns[i])
            for (bool penalties : {false, true}) layout.steps.push_back(sectionSums(section, penalties));
        layout.steps.push_back(summaryColumn(static_cast<int>(i) + 2));
    }
    // The railway coupons of the choices (an operation not chosen: sales,
    // free tickets and exchanges).
    layout.steps.push_back(std::vector<HeaderCell>{{20, 1, {std::string("Комиссия")}},
                                                   {19, 1, {std::string("Кол-во проданных билетов РЖД")}}});
    std::vector<SqlLine> count{"Select count(*)"};
    for (SqlLine& line : chosenSales(false)) count.push_back(std::move(line));
    count.push_back("and exists (select 1 from BSO b where b.IDBSO = s.IDBSO and b.BSOName = 'РЖД')");
    count.push_back(SqlLine("and (s.IDOperationType = 1 or s.IDOperationType = 5 or s.IDOperationType = 6)")
                        .onlyIf(unlessSet("OperationChosen")));
    count.push_back(kOnlyCashiers);
    count.push_back(SqlLine("and s.IDPayType = ", bound("PayType")).onlyIf(ifSet("PayChosen")));
    layout.steps.push_back(LetterBlock{count, false, {{19, 2, Rule::Integer, {"Count"}, Kind::Integer}}});
    return layout;
}

ReportJob cashierDaySummaryJob() {
    FoldLayout layout = cashierDaySummary();
    std::string templateName = layout.templateName;
    return ReportJob{std::move(templateName), [layout = std::move(layout)](ReportRun& run, workbook::Workbook& book) {
                         fillFold(layout, run, book);
                         writeCash(run, book);
                     }};
}

}  // namespace cashier

namespace cashier {

namespace {

// ---- The detailed form ------------------------------------------------------

const KeyedLabels kOperationLabels{"IDOPERATIONTYPE",
                                   {{1, "Прод"}, {2, "Возв"}, {3, "Анул"}, {4, "Штраф"}, {5, "Б/пл"}, {6, "Обмен"}}};
const KeyedLabels kPayLabels{"IDPAYTYPE",
                             {{1, "Нал"}, {2, "п/п"}, {3, "ВПД"}, {4, "в/з"}, {5, "нал по доверенности"},
                              {6, "КР"}, {7, "Нал+п/п"}}};
const KeyedLabels kVoucherPayLabels{"IDPAYTYPE", {{3, "ВПД"}, {4, "в/з"}}};
const KeyedLabels kCarriageLabels{"IDCARRYTYPE", {{1, "МВЛ"}, {2, "ВВЛ"}, {3, "ИНТ"}}};

const FieldTest kFirstCoupon = fieldIs("CUPONNUMBER", 1);
const FieldTest kSaleRow = fieldIs("IDOPERATIONTYPE", 1);
const FieldTest kNonSaleRow = fieldIsNot("IDOPERATIONTYPE", 1);
const RowCondition kFirst{{kFirstCoupon}};
// A row with amounts: a first coupon, or a coupon with a fare of its own.
const RowCondition kWithAmounts{{kFirstCoupon}, {fieldIsNot("PRICE", 0)}};
const RowCondition kWithoutAmounts{{fieldIsNot("CUPONNUMBER", 1), fieldIs("PRICE", 0)}};
const RowCondition kRefundRow{{fieldIs("IDOPERATIONTYPE", 2)}};

// The routes of the listed sales (the first section by departure dates
// lists sales outside the period too), and the first sale of each refunded
// blank (its number and blank type) with that sale's own cashier, sought
// for the refund rows only (the only rows that show it). The sales are
// found by their numbers alone: the operation's index, or walking the
// key's for the order, would read every sale for each batch.
const KeyLookup kRoutes{"Route", {"IDSELL"},
                        {"Select IDSELL, CITYCODE From vTrace", "Where IDSell in ", SqlLine::keyList()},
                        {"IDSELL"}, {"CITYCODE"}, "-", ifSet("DepartureChosen")};
// Every section by sale date lists sales of the period only: their routes
// come as a register reads them, in one statement for the period.
LookupValues periodRoutes(ReportRun& run) {
    LookupValues routes;
    for (auto& [sale, route] : readWholeLookup(lookup::kRoute, run)) routes.add(sale, {std::move(route)}, "");
    return routes;
}

const KeyLookup kRefundedSale{"RefundedSale", {"NUMBER", "IDBSO"},
                              {"Select s.BSONUMBER, s.IDBSO, s.SellDate, p.PersonName From Sell s",
                               "left join Person p on p.IDPerson = s.IDPerson",
                               "Where s.IDOPERATIONTYPE + 0 = 1 and s.BSONumber in ", SqlLine::keyList(),
                               "Order by s.IDSELL + 0"},
                              {"BSONUMBER", "IDBSO"}, {"SELLDATE", "PERSONNAME"}, "", ifSet("DepartureChosen"),
                              kRefundRow};
// By sale date the refunds are the period's: their first sales come in one
// statement from the period's refunds, so no row is needed for its keys.
const KeyLookup kPeriodRefundedSale{"RefundedSale", {"NUMBER", "IDBSO"},
                                    {"Select s.BSONUMBER, s.IDBSO, s.SellDate, p.PersonName From Sell r",
                                     "join Sell s on s.BSONumber = r.BSONumber and s.IDOPERATIONTYPE + 0 = 1",
                                     "left join Person p on p.IDPerson = s.IDPerson",
                                     SqlLine("Where r.SellDate >= ", bound(param::kPeriodBegin),
                                             " and r.SellDate < ", bound(param::kPeriodDayAfter)),
                                     "and r.IDOPERATIONTYPE = 2", "Order by s.IDSELL + 0"},
                                    {"BSONUMBER", "IDBSO"}, {"SELLDATE", "PERSONNAME"}, "",
                                    unlessSet("DepartureChosen")};

// The sale's notes and its passenger's and firm's names, the widest texts a
// row shows, matched to the rows by sale in memory: the server sorts every
// column at its full declared width, and seeking each sorted row's sale
// again to join them cost more than the rest of the row. Only the sales
// with a note or a passenger are read: those of the period and, with a
// departure range, those departing in it (the first section's).
KeyLookup saleTexts(bool byDeparture) {
    std::vector<SqlLine> lines{"Select s.IDSELL, s.NOTES, ps.PASSENGERNAME, fm.FIRMNAME From SELL s",
                               "left join PASSENGER ps on ps.IDPASSENGER = s.PASSENGER",
                               "left join FIRM fm on fm.IDFIRM = ps.IDFIRM",
                               "Where (s.NOTES is not null or s.PASSENGER is not null)",
                               SqlLine("and (s.SellDate >= ", bound(param::kPeriodBegin), " and s.SellDate < ",
                                       bound(param::kPeriodDayAfter))};
    if (byDeparture) {
        lines.push_back(SqlLine("or s.DepartureDate >= ", bound("DepartureBegin")));
        lines.push_back(SqlLine("and s.DepartureDate < ", bound("DepartureDayAfter")).onlyIf(ifSet("DepartureEndChosen")));
    }
    lines.push_back(")");
    KeyLookup lookup{"SaleTexts", {"IDSELL"}, std::move(lines), {"IDSELL"}, {"NOTES", "PASSENGERNAME", "FIRMNAME"}};
    lookup.when = byDeparture ? ifSet("DepartureChosen") : unlessSet("DepartureChosen");
    return lookup;
}

// The columns the sections write or test, and the keys of the lookups,
// from the sale and coupon tables; the directories' names are joined from
// the directories read once (sale_directories.h), the widest texts from
// saleTexts.
std::string detailColumns(bool penaltyBlank) {
    std::string columns =
        "Select s.IDSELL, s.SELLDATE, s.DEPARTUREDATE, s.IDBSO, s.BSOSERIA SERIA, s.BSONUMBER NUMBER, c.CUPONNUMBER, "
        "s.IDOPERATIONTYPE, s.IDPAYTYPE, s.IDCARRYTYPE, s.IDNUMBER, s.IDBSOFINE, ";
    // The blank number of the penalty recorded against a blank (the first by
    // key): a search per row, so only the sections that show it read it, and
    // on their rows other than sales alone.
    if (penaltyBlank)
        columns += "iif(s.IDOPERATIONTYPE = 1, null, (select f.BSONUMBER from SELL f where f.IDBSOFINE = s.BSONUMBER "
                   "and f.IDOPERATIONTYPE = 4 and f.IDSELL <> s.IDSELL and not exists (select 1 from SELL e "
                   "where e.IDBSOFINE = s.BSONUMBER and e.IDOPERATIONTYPE = 4 and e.IDSELL <> s.IDSELL "
                   "and e.IDSELL + 0 < f.IDSELL))) NUMB1, ";
    return columns + "iif(" + isFirstCoupon("c.CUPONNUMBER", "s.IDSELL") + ", 1, 0) FIRSTCOUPON, " +
           "s.IDPERSON, s.IDPLACE, c.AIRID, coalesce(s.PAYCODE, s.IDPAYTYPE) PAYKIND, "
           "c.FLIGHT, c.TARIF_CODE, c.COMMISION, c.PRICE, c.PRICEP, c.TAXRU, c.TAXRUP, c.AGS, c.AGSP, c.CKS, c.CKSP, "
           "c.FUEL, c.FUELP, c.IVU, c.IVUP, c.BACKPAY, c.BACKPAYP, c.BRON, c.BRONP, c.FINE, c.SBORVPD, c.SBORVPDP, "
           "coalesce(nullif(trim(c.K95NUMBER), ''), nullif(trim(s.K95NUMBER), '')) K95NUMBER, s.BRONNUMBER, "
           "c.AFES";
}

using ColumnField = std::pair<int, const char*>;

FillColumn text(int column, const char* field, RowCondition onlyIf = {}) {
    FillColumn c{column, CellRule::Text, {field}};
    c.onlyIf = std::move(onlyIf);
    return c;
}

FillColumn asRead(int column, const char* field) { return {column, CellRule::AsRead, {field}}; }

FillColumn amount(int column, std::vector<std::string> fields, Kind kind = Kind::Double, RowCondition onlyIf = {}) {
    FillColumn c{column, CellRule::Sum, std::move(fields), kind};
    c.onlyIf = std::move(onlyIf);
    return c;
}

FillColumn label(int column, const KeyedLabels& labels) {
    FillColumn c{column, CellRule::Label};
    c.labels = &labels;
    return c;
}

FillColumn fixedText(int column, std::string text) {
    FillColumn c{column, CellRule::Custom};
    c.custom = [text = std::move(text)](const FillRow&) { return std::optional(workbook::CellValue(text)); };
    return c;
}

FillColumn lookedUp(int column, const char* lookup, int value, RowCondition onlyIf) {
    FillColumn c{column, CellRule::Lookup, {lookup}};
    c.lookupValue = value;
    c.onlyIf = std::move(onlyIf);
    return c;
}

// The names the custom cells read, made once: a row finds a field again by
// the address of the name it was asked by.
const std::string kRouteLookup = "Route";
const std::string kCouponNumber = "CUPONNUMBER";
const std::string kFineCommissionField = "COMMISION1";
const std::vector<std::string> kFines{"FINE", "FINE1", "FINE2"};

std::string routeOf(const FillRow& row) {
    const std::vector<db::Value>* route = row.lookup(kRouteLookup);
    return route ? route->front().toString() : std::string();
}

FillColumn wholeRoute(RowCondition onlyIf = {}) {
    FillColumn c{26, CellRule::Custom};
    c.custom = [](const FillRow& row) { return std::optional(workbook::CellValue(routeOf(row))); };
    c.onlyIf = std::move(onlyIf);
    return c;
}

// The columns every section writes alike (20 to 40 but 24, 25, 30 and 35).
void addCommonColumns(std::vector<FillColumn>& c) {
    c.push_back(text(20, "PERSONNAME"));
    c.push_back(lookedUp(21, "RefundedSale", 0, kRefundRow));
    c.push_back(lookedUp(22, "RefundedSale", 1, kRefundRow));
    for (auto [column, field] : std::initializer_list<ColumnField>{{27, "FLIGHT"}, {28, "TARIF_CODE"}, {31, "DEPARTUREDATE"},
                                 {32, "BRONNUMBER"}, {33, "NOTES"}, {34, "PASSENGERNAME"}, {36, "K95NUMBER"},
                                 {37, "IDNUMBER"}, {38, "PLACENAME"}, {40, "PAYTYPENAME"}})
        c.push_back(text(column, field));
    c.push_back(label(29, kCarriageLabels));
    c.push_back(amount(39, {"IDPAYTYPE"}, Kind::Integer));
}

// Blank, number and sale date: text in sections 1 and 2, the field's own
// value in 3 and 4.
void addBlankColumns(std::vector<FillColumn>& c, bool asText) {
    for (auto [column, field] : std::initializer_list<ColumnField>{{1, "BSONAME"}, {2, "SERIA"}, {3, "NUMBER"}, {5, "AIRCOMPANYCODE"},
                                 {6, "SELLDATE"}})
        c.push_back(asText ? text(column, field) : asRead(column, field));
}

const std::vector<std::string> kDetailRefundFee{"BACKPAY", "BACKPAYFINE", "BACKPAYFINE1"};

std::vector<FillColumn> cashColumns() {
    std::vector<FillColumn> c;
    addBlankColumns(c, true);
    c.push_back(text(4, "IDBSOFINE", {{kSaleRow}}));
    c.push_back(text(4, "NUMB1", {{kNonSaleRow}}));
    c.push_back(amount(7, {"PRICE"}, Kind::Double, kWithAmounts));
    c.push_back(amount(8, {"COMMISION"}, Kind::Double, kWithAmounts));
    c.push_back(amount(9, {"TAXRU", "TAXRUFINE"}, Kind::Double, kWithAmounts));
    for (auto [column, field] : std::initializer_list<ColumnField>{{10, "CKS"}, {11, "AGS"}, {12, "FUEL"}, {13, "IVU"}, {14, "BRON"}})
        c.push_back(amount(column, {field}, Kind::Double, kWithAmounts));
    c.push_back(amount(15, kDetailRefundFee, Kind::Kopecks, kWithAmounts));
    c.push_back(amount(16, {"SBORVPD"}, Kind::Double, kFirst));
    // The fine: none on a sale, the coupon's and both joins' on any other row.
    c.push_back(amount(17, {}, Kind::Kopecks, {{kFirstCoupon, kSaleRow}}));
    c.push_back(amount(17, kFines, Kind::Kopecks, {{kFirstCoupon, kNonSaleRow}}));
    FillColumn fineCommission{18, CellRule::Custom};
    fineCommission.onlyIf = {{kFirstCoupon, kNonSaleRow}};
    fineCommission.custom = [](const FillRow& row) -> std::optional<workbook::CellValue> {
        if (row.row().sum(kFines) == 0.0) return std::nullopt;
        return workbook::CellValue(row.row().number(kFineCommissionField));
    };
    c.push_back(fineCommission);
    std::vector<std::string> total{"PRICE", "TAXRU", "TAXRUFINE", "FUEL", "BRON", "IVU", "AGS", "CKS"};
    total.insert(total.end(), kDetailRefundFee.begin(), kDetailRefundFee.end());
    c.push_back(amount(19, total, Kind::Kopecks, {{kFirstCoupon, kSaleRow}}));
    total.insert(total.end(), kFines.begin(), kFines.end());
    c.push_back(amount(19, total, Kind::Kopecks, {{kFirstCoupon, kNonSaleRow}}));
    addCommonColumns(c);
    c.push_back(label(24, kOperationLabels));
    c.push_back(label(25, kPayLabels));
    // The whole route on the first coupon, the coupon's own leg on the others.
    c.push_back(wholeRoute(kFirst));
    FillColumn leg{26, CellRule::Custom};
    leg.onlyIf = {{fieldIsNot("CUPONNUMBER", 1)}};
    leg.custom = [](const FillRow& row) {
        const db::Value coupon = row.row().value(kCouponNumber);
        return std::optional(workbook::CellValue(routeLeg(routeOf(row), coupon.isNull() ? 0 : coupon.toInt64())));
    };
    c.push_back(leg);
    FillColumn afes = amount(30, {"AFES"});
    afes.when = ifSet("Afes");
    c.push_back(afes);
    c.push_back(text(35, "FIRMNAME"));
    return c;
}

std::vector<FillColumn> transferColumns() {
    std::vector<FillColumn> c;
    addBlankColumns(c, true);
    c.push_back(text(4, "NUMB1", {{kNonSaleRow}}));
    c.push_back(amount(7, {"PRICE"}, Kind::Double, kWithAmounts));
    c.push_back(amount(8, {"COMMISION"}, Kind::Double, kWithAmounts));
    c.push_back(amount(9, {"TAXRU", "TAXRUFINE"}, Kind::Double, kWithAmounts));
    c.push_back(amount(9, {"TAXRUFINE"}, Kind::Double,
                       {{fieldIsNot("CUPONNUMBER", 1), fieldIs("PRICE", 0), kNonSaleRow}}));
    for (auto [column, field] : std::initializer_list<ColumnField>{{10, "CKS"}, {11, "AGS"}, {12, "FUEL"}, {13, "IVU"}, {14, "BRON"}})
        c.push_back(amount(column, {field}, Kind::Double, kWithAmounts));
    c.push_back(amount(15, kDetailRefundFee, Kind::Kopecks, kWithAmounts));
    c.push_back(amount(17, {"FINE1", "FINE2"}, Kind::Kopecks));
    c.push_back(amount(18, {"COMMISION1"}));
    // The total: the amounts on a row with them (else a penalty's tax), the
    // fine and the booking fee on every row.
    std::vector<std::string> total{"PRICE", "TAXRU", "TAXRUFINE", "FUEL", "IVU", "AGS", "CKS", "FINE1", "FINE2", "BRON"};
    total.insert(total.end(), kDetailRefundFee.begin(), kDetailRefundFee.end());
    c.push_back(amount(19, total, Kind::Kopecks, kWithAmounts));
    c.push_back(amount(19, {"TAXRUFINE", "FINE1", "FINE2", "BRON"}, Kind::Kopecks, kWithoutAmounts));
    addCommonColumns(c);
    c.push_back(label(24, kOperationLabels));
    c.push_back(fixedText(25, "п/п"));
    c.push_back(wholeRoute());
    return c;
}

std::vector<FillColumn> orderPartColumns() {
    std::vector<FillColumn> c;
    addBlankColumns(c, false);
    for (auto [column, field] : std::initializer_list<ColumnField>{{7, "PRICEP"}, {9, "TAXRUP"}, {10, "CKSP"}, {11, "AGSP"}, {12, "FUELP"},
                                 {13, "IVUP"}, {14, "BRONP"}, {16, "SBORVPDP"}})
        c.push_back(amount(column, {field}));
    c.push_back(amount(15, {"BACKPAYP", "BACKPAYFINE"}, Kind::Kopecks));
    c.push_back(amount(19, {"TAXRUP", "PRICEP", "CKSP", "AGSP", "BRONP", "IVUP", "FUELP", "BACKPAYP", "BACKPAYFINE"},
                       Kind::Kopecks));
    addCommonColumns(c);
    c.push_back(label(24, kOperationLabels));
    c.push_back(fixedText(25, "нал + п/п"));
    c.push_back(wholeRoute());
    c.push_back(text(35, "FIRMNAME"));
    return c;
}

std::vector<FillColumn> voucherColumns() {
    std::vector<FillColumn> c;
    addBlankColumns(c, false);
    for (auto [column, field] : std::initializer_list<ColumnField>{{7, "PRICE"}, {8, "COMMISION"}, {9, "TAXRU"}, {10, "CKS"}, {11, "AGS"},
                                 {12, "FUEL"}, {13, "IVU"}, {14, "BRON"}})
        c.push_back(amount(column, {field}));
    c.push_back(amount(15, {"BACKPAY", "BACKPAYFINE"}, Kind::Kopecks));
    c.push_back(amount(16, {"SBORVPD"}, Kind::Double, {{fieldNotNull("SBORVPD")}}));
    c.push_back(amount(17, {"FINE1"}, Kind::Kopecks));
    c.push_back(amount(18, {"COMMISION1"}));
    c.push_back(amount(19, {"PRICE", "TAXRU", "TAXRUFINE", "FUEL", "IVU", "BACKPAY", "BRON"}, Kind::Kopecks));
    addCommonColumns(c);
    c.push_back(label(25, kVoucherPayLabels));
    c.push_back(wholeRoute());
    c.push_back(text(35, "FIRMNAME"));
    return c;
}

void append(std::vector<SqlLine>& lines, std::vector<SqlLine> more) {
    for (SqlLine& line : more) lines.push_back(std::move(line));
}

// The penalties a section's rows read: the blank's own, and but in section
// 4 those of the blank it names; recorded in the period, or up to its end.
std::vector<JoinedField> detailPenalties(int section, bool byDeparture) {
    const char* own = byDeparture ? "PenaltiesToEnd" : "Penalties";
    const char* named = byDeparture ? "NamedPenaltiesToEnd" : "Penalties";
    std::vector<JoinedField> fields{
        penalty("FINE1", kFine, "NUMBER", own), penalty("COMMISION1", kFineCommission, "NUMBER", own),
        penalty("TAXRUFINE", kFineTax, "NUMBER", own), penalty("BACKPAYFINE", kFineRefundFee, "NUMBER", own)};
    if (section != 4) {
        fields.push_back(penalty("FINE2", kFine, "IDBSOFINE", named));
        fields.push_back(penalty("BACKPAYFINE1", kFineRefundFee, "IDBSOFINE", named));
    }
    return fields;
}

// The window's choices on the sale and coupon tables (the cashier and the
// airline by their directories' names).
std::vector<SqlLine> detailChoiceLines() {
    return {
        SqlLine("and exists (select 1 from PERSON pc where pc.IDPERSON = s.IDPERSON and pc.PERSONNAME = ",
                bound("PersonName"), ")")
            .onlyIf(ifSet("PersonChosen")),
        SqlLine("and exists (select 1 from AIRCOMPANY ac where ac.IDAIRCOMPANY = c.AIRID and ac.AIRCOMPANYCODE = ",
                bound("Airline"), ")")
            .onlyIf(ifSet("AirlineChosen")),
        SqlLine("and  s.IDBSO = ", bound(param::kBlank)).onlyIf(ifSet("BlankById")),
        SqlLine("and  (s.IDOperationType = ", bound("Operation")).onlyIf(ifSet("OperationIsSale")),
        SqlLine("or s.IDOperationType = 5 or s.IDOperationType = 6)").onlyIf(ifSet("OperationIsSale")),
        SqlLine("and  s.IDOperationType = ", bound("Operation")).onlyIf(ifSet("OperationIsOther")),
        SqlLine("and  s.IDCarryType = ", bound("CarryType")).onlyIf(ifSet("CarryTypeChosen")),
    };
}

// The server would sort every wide row of a section. Cash and bank
// transfer by sale date come in the sale date's index order instead, the
// sales of one instant then put in order by blank and coupon in memory;
// the order part and the vouchers, a small share of the period's sales
// in an order no index gives, are put in order in memory whole.
bool byDateRuns(int section, bool byDeparture) { return section <= 2 && !byDeparture; }

std::vector<SqlLine> detailLines(int section, bool byDeparture) {
    // Cash and bank transfer show the penalty's blank (column 4).
    std::vector<SqlLine> lines{detailColumns(section <= 2), "From SELL s join CUPON c on c.SELLID = s.IDSELL"};
    if (byDeparture) {
        lines.push_back(SqlLine("Where s.DepartureDate >= ", bound("DepartureBegin")));
        lines.push_back(SqlLine("and s.DepartureDate < ", bound("DepartureDayAfter")).onlyIf(ifSet("DepartureEndChosen")));
    } else {
        lines.push_back(SqlLine("Where s.SellDate >= ", bound(param::kPeriodBegin), " and s.SellDate < ",
                                bound(param::kPeriodDayAfter)));
    }
    // The blank type shown as "К-95" takes the К-95 numbers of any type too.
    lines.push_back(SqlLine("and  (coalesce(nullif(trim(c.K95NUMBER), ''), nullif(trim(s.K95NUMBER), '')) is not null ")
                        .onlyIf(ifSet("BlankIsK95")));
    lines.push_back(SqlLine("or  s.IDBSO = 7)").onlyIf(ifSet("BlankIsK95")));
    append(lines, detailChoiceLines());
    switch (section) {
    case 1:
        lines.push_back(SqlLine("and s.IDPayType=", bound("PayType")).onlyIf(ifSet("PayChosen")));
        lines.push_back(SqlLine("and ((s.PAYCODE=1)or(s.PAYCODE=5)or(s.PAYCODE=7))").onlyIf(unlessSet("PayChosen")));
        lines.push_back("and s.IDOperationType <> 4");
        break;
    case 2:
        lines.push_back(kPayChosenEmpties);
        lines.push_back(SqlLine("and s.PAYCODE=2 and s.IDOperationType <> 4").onlyIf(unlessSet("PayChosen")));
        break;
    case 3:
        lines.push_back(kPayChosenEmpties);
        lines.push_back(SqlLine("and s.PAYCODE=7 and s.IDOperationType <> 4").onlyIf(unlessSet("PayChosen")));
        break;
    default:
        lines.push_back("and  s.IDOperationType <>4 ");
        lines.push_back(kPayChosenEmpties);
        lines.push_back(SqlLine("and ((s.PAYCODE=3)or(s.PAYCODE=4))").onlyIf(unlessSet("PayChosen")));
        break;
    }
    lines.push_back(kOnlyCashiers);
    if (byDateRuns(section, byDeparture)) lines.push_back("Order by s.SellDate");
    else if (section <= 2) lines.push_back("Order by s.SellDate, s.IDBSO, s.BSONUMBER, c.CuponNumber asc");
    return lines;
}

// The coupon number last only keeps the rows of one ticket in their order.
std::optional<RunOrder> detailOrder(int section, bool byDeparture) {
    if (byDateRuns(section, byDeparture)) return RunOrder{"SELLDATE", {"IDBSO", "NUMBER", "CUPONNUMBER"}};
    if (section <= 2) return std::nullopt;
    return RunOrder{"", {"IDBSO", "SERIA", "NUMBER", "CUPONNUMBER"}};
}

FillSection detailSection(int section, bool byDeparture, std::vector<FillColumn> columns) {
    FillSection fill{detailLines(section, byDeparture), {}, std::move(columns)};
    fill.runOrder = detailOrder(section, byDeparture);
    fill.joined = detailPenalties(section, byDeparture);
    for (auto [field, value] : std::initializer_list<std::pair<const char*, int>>{{"NOTES", 0}, {"PASSENGERNAME", 1}, {"FIRMNAME", 2}})
        fill.joined.push_back({field, "SaleTexts", value, {"IDSELL"}});
    return fill;
}

}  // namespace

std::string routeLeg(const std::string& route, std::int64_t coupon) {
    std::int64_t start = 4 * coupon - 3;
    if (start < 1) start = 1;
    if (start > static_cast<std::int64_t>(route.size())) return {};
    return route.substr(static_cast<size_t>(start - 1), 7);
}

SectionedLayout cashierDayDetail() {
    SectionedLayout layout;
    layout.templateName = "Report9.xlt";
    layout.header = {{1, 1, {PeriodTextPart{"Данные с "}}},
                     {2, 1, {std::string("по кассиру "), Bound{"PersonName"}}, ifSet("PersonChosen")},
                     {3, 16, {std::string("Сбор за сверхнорм.багаж")}}};
    layout.firstRow = 5;
    layout.numberColumn = 23;
    FillSection byDate = detailSection(1, false, cashColumns());
    byDate.when = unlessSet("DepartureChosen");
    FillSection byDeparture = detailSection(1, true, cashColumns());
    byDeparture.when = ifSet("DepartureChosen");
    layout.sections = {byDate, byDeparture, detailSection(2, false, transferColumns()),
                       detailSection(3, false, orderPartColumns()), detailSection(4, false, voucherColumns())};
    layout.lookups = {kRoutes,           kRefundedSale,    kPeriodRefundedSale,
                      periodPenalties(), penaltiesToEnd("PenaltiesToEnd", "NUMBER"),
                      penaltiesToEnd("NamedPenaltiesToEnd", "IDBSOFINE"), saleTexts(false), saleTexts(true)};
    joinDirectories(layout, {blankName(), cashierName(), placeName(), airlineCode(), payKindName()});
    layout.reads = {{"Route", {"IDSELL"}, periodRoutes, unlessSet("DepartureChosen")}};
    layout.rowsInserted = true;
    return layout;
}

}  // namespace cashier
