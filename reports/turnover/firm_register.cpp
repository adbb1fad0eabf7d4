#include "reports/turnover/firm_register.h"

#include "reports/common/letter_engine.h"

namespace turnover {

using namespace reports;

namespace {

const RowCondition kOrderPart{{fieldIs("IDPAYTYPE", 7)}};
const RowCondition kCashPart{{fieldIsNot("IDPAYTYPE", 7)}};
const RowCondition kPenaltyOrExchange{{fieldIs("IDOPERATIONTYPE", 4)}, {fieldIs("IDOPERATIONTYPE", 6)}};
const RowCondition kOtherOperation{{fieldIsNot("IDOPERATIONTYPE", 4), fieldIsNot("IDOPERATIONTYPE", 6)}};

const KeyedLabels kOperations{"IDOPERATIONTYPE",
                              {{1, "продажа"}, {2, "возврат"}, {3, "Аннулирование"}, {4, "штраф"}, {5, "б/платно"},
                               {6, "обмен"}}};

// The routes of the sales of the chosen period, read in one statement (a
// list of every ticket's key costs the server far more), their points
// joined by "-" in their order.
const KeyLookup kRoutes{"Route", {"IDSELL"},
                        {"Select t.IDSELL, ct.CITYCODE From SELL s",
                         "join TRACE t on t.IDSELL = s.IDSELL",
                         "left join CITY ct on ct.IDCITY = t.CITYFROM",
                         "Where 1=1",
                         SqlLine("and s.SellDate >= ", bound(param::kPeriodBegin)).onlyIf(ifSet("BeginChosen")),
                         SqlLine("and s.SellDate < ", bound(param::kPeriodDayAfter)).onlyIf(ifSet("EndChosen")),
                         "Order by t.IDSELL, t.IDTRACE"},
                        {"IDSELL"}, {"CITYCODE"}, "-"};

// The sub-agent commission rule of each ticket: the first rule, in the
// rules' order, of its blank type that fits it. A value the sale lacks puts
// no condition on its column; a rule without a value fits any. The rules'
// order states where NULLs stand (first, as the server puts them by
// default), so the choice never depends on the server. A flight that is no
// number fits only rules without one. A rule applies from its ENDDATE on
// (on or before the sale's day), and that only with the period's end
// chosen. With a firm chosen only rules that name a contract type of one of
// the firm's contracts count. The rules are read once and matched here:
// a sub-query per ticket costs the server a sort per ticket.
RuleLookup commissionRule() {
    using Kind = RuleTest::Kind;
    return RuleLookup{
        "Rule",
        {"IDSELL"},
        {"Select pr.IDPERSENT, pr.IDBSO, pr.IDAIR, pr.IDCARRY, pr.IDTRACE, pr.IDPAY, pr.FLIGHT, pr.ENDDATE,",
         "  pr.SUBPERSENT, pr.SUBSUMMA From persent pr",
         "Where pr.Deleted is null",
         SqlLine("and exists (select 1 from dogovortype dt join dogovor d on d.DOGTYPE = dt.IDDOGTYPE",
                 "            where dt.IDDOGTYPE = pr.IDDOGOVOR and d.IDFIRM = ", bound("FirmId"), ")")
             .onlyIf(ifSet("FirmChosen")),
         "Order by pr.idbso nulls first, pr.idair nulls first, pr.idcarry nulls first, pr.idtrace nulls first,",
         "  pr.idpay nulls first, pr.flight nulls first, pr.EndDate desc nulls last, pr.idpersent"},
        {{"IDBSO", "IDBSO", Kind::Same},
         {"IDAIRCOMPANY", "IDAIR", Kind::SameOrAny},
         {"IDCARRYTYPE", "IDCARRY", Kind::SameOrAny},
         {"IDTARIFF", "IDTRACE", Kind::SameOrAny},
         {"IDPAYTYPE", "IDPAY", Kind::SameOrAny},
         {"FLIGHT", "FLIGHT", Kind::SameOrAny},
         {"SELLDATE", "ENDDATE", Kind::FromDay, ifSet("EndChosen")}},
        {"SUBPERSENT", "SUBSUMMA"}};
}

std::vector<SqlLine> ticketLines(const char* blankTypes) {
    std::vector<SqlLine> lines{
        "Select * From Sell s",
        "inner JOIN bso on bso.idbso = s.idbso",
        "inner JOIN person on person.idperson = s.idperson",
        "inner JOIN cupon c on  c.sellid = s.idsell  and c.cuponnumber = 1",
        "inner JOIN paytype pt on  pt.idpaytype = s.idpaytype",
        SqlLine("inner JOIN passenger p on (p.idpassenger = s.passenger)and(p.PASSENGERNAME like ",
                bound("SurnamePattern"), ")")
            .onlyIf(ifSet("SurnameChosen")),
        SqlLine("left JOIN passenger p on (p.idpassenger = s.passenger)").onlyIf(unlessSet("SurnameChosen")),
        SqlLine("inner JOIN firm f on (f.idfirm = p.idfirm)and(f.firmname like ", bound("FirmPattern"), ")")
            .onlyIf(ifSet("FirmChosen")),
        SqlLine("left JOIN firm f on (f.idfirm = p.idfirm)").onlyIf(unlessSet("FirmChosen")),
        "left JOIN aircompany on c.airid = aircompany.idaircompany ",
    };
    for (SqlLine line : std::initializer_list<SqlLine>{
             SqlLine("Where 1=1 ").onlyIf(ifSet("AllPayTypes")),
             SqlLine("Where ((s.idpaytype = 2) or (s.idpaytype = 4) or (s.idpaytype = 7))")
                 .onlyIf(unlessSet("AllPayTypes")),
             SqlLine("and s.SellDate >= ", bound(param::kPeriodBegin)).onlyIf(ifSet("BeginChosen")),
             SqlLine("and s.SellDate < ", bound(param::kPeriodDayAfter)).onlyIf(ifSet("EndChosen")),
             SqlLine("and s.Vsego = ", bound("Total")).onlyIf(ifSet("TotalChosen")),
             blankTypes,
             "Order by s.idoperationtype, s.SellDATE, s.idsell",
         })
        lines.push_back(std::move(line));
    return lines;
}

FillColumn text(int column, const char* field, RowCondition onlyIf = {}) {
    FillColumn c{column, CellRule::Text, {field}};
    c.onlyIf = std::move(onlyIf);
    return c;
}

FillColumn amount(int column, std::vector<std::string> fields, RowCondition onlyIf = {}, Condition when = {}) {
    FillColumn c{column, CellRule::Sum, std::move(fields), Kind::Double};
    c.onlyIf = std::move(onlyIf);
    c.when = std::move(when);
    return c;
}

FillColumn custom(int column, std::function<std::optional<workbook::CellValue>(const FillRow&)> value,
                  RowCondition onlyIf = {}) {
    FillColumn c{column, CellRule::Custom};
    c.custom = std::move(value);
    c.onlyIf = std::move(onlyIf);
    return c;
}

// The firm's commission: its rule's percent of the fare, or else the
// rule's fixed sum (0 without a rule).
std::optional<workbook::CellValue> commission(const FillRow& fill) {
    const ResultRow& row = fill.row();
    const double percent = row.number("SUBPERSENT");
    if (percent != 0) return numberCell(row.number("PRICE") * percent * 0.01, Kind::Kopecks);
    return numberCell(row.number("SUBSUMMA"), Kind::Double);
}

std::vector<FillColumn> ticketColumns() {
    std::vector<FillColumn> c{
        text(2, "FIRMNAME"),
        text(3, "PASSENGERNAME"),
        custom(4,
               [](const FillRow& row) {
                   return std::optional(workbook::CellValue(row.row().text("DOCUMENTSERIA") + " №" +
                                                            row.row().text("DOCUMENTNUMBER")));
               },
               kOtherOperation),
        text(4, "IDBSOFINE", kPenaltyOrExchange),
        text(5, "BSONUMBER"),
        text(6, "SELLDATE"),
        text(7, "AIRCOMPANYCODE"),
        custom(8,
               [](const FillRow& row) {
                   const std::vector<db::Value>* route = row.lookup("Route");
                   return std::optional(workbook::CellValue(route ? route->front().toString() : std::string()));
               }),
        {9, CellRule::AsRead, {"DATEDEPART"}},
        amount(10, {"PRICE"}, kCashPart),
        amount(10, {"PRICEP"}, kOrderPart),
        custom(11, commission),
        amount(12, {"TAXRU"}, kCashPart),
        amount(12, {"TAXRUP"}, kOrderPart),
        amount(13, {"CKS"}, kCashPart),
        amount(13, {"CKSP"}, kOrderPart),
        amount(14, {"AGS"}, kCashPart),
        amount(14, {"AGSP"}, kOrderPart),
        amount(15, {"FUEL1"}),
        amount(16, {"ITOGO"}, kCashPart),
        amount(16, {"ITOGP"}, kOrderPart),
        text(17, "K95NUMBER"),
        amount(19, {"SBORVPD"}),
        amount(20, {"BACKPAY"}),
        amount(21, {"FINE"}),
        amount(22, {"IVU1"}, {}, unlessSet("IvuTogether")),
        amount(23, {"BRON1"}, {}, unlessSet("IvuTogether")),
        amount(23, {"IVU1", "BRON1"}, {}, ifSet("IvuTogether")),
        amount(24, {"AFES1"}),
        amount(25, {"VSEGOSPASS1"}, kCashPart),
        amount(25, {"ITOGP"}, kOrderPart),
        text(26, "PERSONNAME"),
        text(27, "PAYTYPENAME"),
    };
    FillColumn operation{28, CellRule::Label};
    operation.labels = &kOperations;
    c.push_back(operation);
    return c;
}

const std::vector<int> kSummed{10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25};

FillSection pass(const char* blankTypes) {
    FillSection s;
    s.lines = ticketLines(blankTypes);
    s.columns = ticketColumns();
    s.groups = GroupSubtotals{"IDOPERATIONTYPE", SectionTotals{8, "итого:", kSummed, Kind::Kopecks}};
    s.joined = {{"SUBPERSENT", "Rule", 0, {"IDSELL"}}, {"SUBSUMMA", "Rule", 1, {"IDSELL"}}};
    return s;
}

std::vector<TextPart> title(const char* prefix) {
    return {std::string(prefix), Bound{"BeginText"}, std::string(" по "), Bound{"EndText"}};
}

}  // namespace

SectionedLayout firmRegister() {
    SectionedLayout layout;
    layout.templateName = "Реестр по пп и вз.xlt";
    HeaderCell all{1, 1, title("Реестр авиабилетов ,оформленных c "), ifSet("AllPayTypes")};
    HeaderCell transfers{1, 1, title("Реестр авиабилетов ,оформленных  по ПП и ВЗ c "), unlessSet("AllPayTypes")};
    layout.header = {{3, 4, {std::string("Требование РГП")}, ifSet("RGP")},
                     {3, 19, {std::string("Сбор за сверхнорм.багаж")}},
                     all,
                     transfers};
    layout.firstRow = 5;
    layout.numberColumn = 1;
    layout.numberIsRowMinus = 4;
    FillSection air = pass("and bso.bsoname <> 'РЖД' and bso.bsoname <> 'СПЖД'");
    FillSection railway = pass("and (bso.bsoname = 'РЖД' or bso.bsoname = 'СПЖД')");
    railway.heading = {{0, 1, {std::string("Реестр ж/д билетов")}}};
    layout.sections = {air, railway};
    layout.lookups = {kRoutes};
    layout.rules = {commissionRule()};
    layout.grandTotals = GrandTotals{SectionTotals{1, "ИТОГО:", kSummed, Kind::Kopecks}};
    return layout;
}

}  // namespace turnover
