#include "reports/cashier/daily_report.h"

namespace cashier {

using namespace reports;

namespace {

// The penalties recorded on the day against a refunded or exchanged blank,
// summed (one value however many penalty rows) and given to the ticket's
// first coupon only, so a ticket of several coupons shows its penalty once.
// The columns the sections write, named: the rows carry nothing else.
const char* const kColumns =
    "c.SELLDATE, c.BSONAME, c.NUMBER, c.AIRCOMPANYCODE, c.PRICE, c.TAXRU, c.CKS, c.AGS, c.COMMISION, c.FINE, "
    "c.PASSENGERNAME, c.VPDNUMBER, c.IDBSOFINE";

std::vector<SqlLine> couponLines(bool withFines, const char* operation, const char* pay) {
    std::vector<SqlLine> lines;
    if (withFines) {
        lines = {std::string("Select ") + kColumns + ",",
                 SqlLine("(select sum(f.FINE) from VFine f where f.BSOFINE = c.NUMBER and f.SellDate >= ",
                         bound(param::kPeriodBegin), " and f.SellDate < ", bound(param::kPeriodDayAfter)),
                 "and c.CUPONNUMBER = (select min(k.CUPONNUMBER) from CUPON k where k.SELLID = c.IDSELL)) FINE1",
                 "From vCupons c"};
    } else {
        lines = {std::string("Select ") + kColumns + " From vCupons c"};
    }
    lines.push_back(SqlLine("Where c.SellDate >= ", bound(param::kPeriodBegin), " and c.SellDate < ",
                            bound(param::kPeriodDayAfter)));
    lines.push_back(SqlLine("and  c.PersonName = ", bound("PersonName")).onlyIf(ifSet("PersonChosen")));
    lines.push_back(operation);
    lines.push_back(pay);
    lines.push_back("Order by c.IDBSO, c.Number asc, c.CUPONNUMBER");
    return lines;
}

const char* const kSale = "and  c.IDOperationType = 1";
const char* const kRefund = "and (c.IDOperationType = 6 or c.IDOperationType = 2)";
const char* const kCash = "and ((c.IDPayType=1)or(c.IDPayType=5)or(c.IDPayType=7))";
const char* const kVoucher = "and c.IDPayType = 3";
const char* const kTransfer = "and c.IDPayType = 2";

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
    layout.rowsInserted = true;
    return layout;
}

}  // namespace cashier
