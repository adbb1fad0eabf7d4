#include "reports/cashier/daily_report.h"

#include "reports/cashier/sale_directories.h"
#include "reports/common/penalties.h"

namespace cashier {

using namespace reports;

namespace {

// The rows from the sale and coupon tables, the blank type's name and the
// airline's code joined from their directories (sale_directories.h). The
// columns the sections write, named: the rows carry nothing else.
const char* const kColumns =
    "Select s.SELLDATE, s.IDBSO, s.BSONUMBER NUMBER, c.AIRID, c.PRICE, c.TAXRU, c.CKS, c.AGS, c.COMMISION, "
    "c.FINE, ps.PASSENGERNAME, ps.VPDNUMBER, s.IDBSOFINE";

// The penalties recorded on the day against a refunded or exchanged blank,
// summed (one value however many penalty rows) in one grouped read of the
// period and given to the ticket's first coupon only (FIRSTCOUPON), so a
// ticket of several coupons shows its penalty once.
const KeyLookup kDayPenalties{"DayPenalties",
                              {"NUMBER"},
                              {"Select BSOFINE, sum(FINE) FINE From VFine",
                               SqlLine("Where SellDate >= ", bound(param::kPeriodBegin), " and SellDate < ",
                                       bound(param::kPeriodDayAfter)),
                               "Group by BSOFINE"},
                              {"BSOFINE"},
                              {"FINE"}};

std::vector<SqlLine> couponLines(bool withFines, const char* operation, const char* pay) {
    std::vector<SqlLine> lines{kColumns};
    if (withFines)
        lines.push_back(", iif(" + isFirstCoupon("c.CUPONNUMBER", "s.IDSELL") + ", 1, 0) FIRSTCOUPON");
    lines.push_back("From SELL s join CUPON c on c.SELLID = s.IDSELL");
    lines.push_back("left join PASSENGER ps on ps.IDPASSENGER = s.PASSENGER");
    lines.push_back(SqlLine("Where s.SellDate >= ", bound(param::kPeriodBegin), " and s.SellDate < ",
                            bound(param::kPeriodDayAfter)));
    lines.push_back(SqlLine("and exists (select 1 from PERSON pc where pc.IDPERSON = s.IDPERSON and pc.PERSONNAME = ",
                            bound("PersonName"), ")")
                        .onlyIf(ifSet("PersonChosen")));
    lines.push_back(operation);
    lines.push_back(pay);
    lines.push_back("Order by s.IDBSO, s.BSONUMBER asc, c.CUPONNUMBER");
    return lines;
}

const char* const kSale = "and  s.IDOperationType = 1";
const char* const kRefund = "and (s.IDOperationType = 6 or s.IDOperationType = 2)";
const char* const kCash = "and ((s.IDPayType=1)or(s.IDPayType=5)or(s.IDPayType=7))";
const char* const kVoucher = "and s.IDPayType = 3";
const char* const kTransfer = "and s.IDPayType = 2";

const std::vector<std::string> kAmounts{"PRICE", "TAXRU", "AGS", "CKS", "COMMISION"};

// The columns of every section; `refunds` adds the penalty columns, whose
// own fine (FINE) keeps its sign while the joined penalty (FINE1) takes the
// section's.
std::vector<FillColumn> columns(bool refunds, bool passenger, const char* column14) {
    std::vector<FillColumn> c{
        {2, CellRule::AsRead, {"SELLDATE"}},
        {3, CellRule::Text, {"BSONAME"}},
        {4, CellRule::Text, {"NUMBER"}},
        {5, CellRule::Text, {"AIRCOMPANYCODE"}},
        {6, CellRule::Sum, {"PRICE"}, Kind::Double, true},
        {7, CellRule::Sum, {"TAXRU"}, Kind::Double, true},
        {8, CellRule::Sum, {"CKS"}, Kind::Double, true},
        {9, CellRule::Sum, {"AGS"}, Kind::Double, true},
        {10, CellRule::Sum, {"COMMISION"}, Kind::Double, true},
    };
    if (refunds) {
        c.push_back({11, CellRule::Sum, {"FINE1"}, Kind::Double, true, {"FINE"}});
        std::vector<std::string> total = kAmounts;
        total.push_back("FINE1");
        c.push_back({12, CellRule::Sum, total, Kind::Kopecks, true, {"FINE"}});
    } else {
        c.push_back({12, CellRule::Sum, kAmounts, Kind::Kopecks, true});
    }
    if (passenger) c.push_back({13, CellRule::Text, {"PASSENGERNAME"}});
    if (column14) c.push_back({14, CellRule::Text, {column14}});
    return c;
}

FillSection section(const char* title, const char* extraHeading, bool refunds, const char* pay,
                    bool passenger, const char* column14, double sign) {
    FillSection s;
    s.lines = couponLines(refunds, refunds ? kRefund : kSale, pay);
    s.heading = {{0, 1, {std::string(title)}}};
    if (extraHeading) s.heading.push_back({0, 14, {std::string(extraHeading)}});
    s.columns = columns(refunds, passenger, column14);
    s.totals = SectionTotals{1, "Итого: ", {6, 7, 8, 9, 10, 12}, Kind::Kopecks};
    s.sign = sign;
    if (refunds) s.joined = {{"FINE1", "DayPenalties", 0, {"NUMBER"}, {{fieldIs("FIRSTCOUPON", 1)}}}};
    return s;
}

}  // namespace

SectionedLayout dailyReport() {
    SectionedLayout layout;
    layout.templateName = "Ежедневный отчет.xlt";
    layout.header = {{1, 7, {Bound{"DayText"}}},
                     {1, 10, {Bound{"PersonName"}}, ifSet("PersonChosen")},
                     {1, 12, {Bound{"PlaceName"}}}};
    layout.firstRow = 4;
    layout.numberColumn = 1;
    layout.sections = {
        section(" Продажа а/б за нал. физ.лицам", nullptr, false, kCash, false, nullptr, 1),
        section(" Продажа ВТ МО РФ", " № ВТ ", false, kVoucher, true, "VPDNUMBER", 1),
        section(" Продажа а/б по б/нал ", nullptr, false, kTransfer, true, nullptr, 1),
        section(" Возврат/Обмен за нал. физлицам", nullptr, true, kCash, false, "IDBSOFINE", -1),
        section(" Возврат/Обмен ВТ МО РФ", " В обмен на ", true, kVoucher, true, "IDBSOFINE", -1),
        section(" Возврат/Обмен а/б по б/нал ", nullptr, true, kTransfer, true, "IDBSOFINE", 1),
    };
    layout.lookups = {kDayPenalties};
    joinDirectories(layout, {blankName(), airlineCode()});
    layout.rowsInserted = true;
    return layout;
}

}  // namespace cashier
