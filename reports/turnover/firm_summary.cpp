/*
 * Supplies the SQL of one sales summary and the sheet layout that exports it. The two are tied
 * only by field names: a column of the layout finds its value under an alias of the select list,
 * so an alias renamed here must be renamed in the layout as well.
 */
#include "reports/turnover/firm_summary.h"

namespace turnover {

using namespace reports;

// The period is half open, so sales made at any hour of its last day count: for 1 to 31 March the
// bounds are SellDate >= 1 March and < 1 April. OperationType gives no column, but as an inner
// join it still drops rows whose operation type has no match there.
std::vector<SqlLine> firmSummaryLines() {
    return {
        "Select firmname, PayTypeName,  SUM(Itogo) Itogo,",
        "   SUM(Commision) Commision,",
        "   SUM(CommisionP) CommisionP,",
        "   SUM(IVU) IVU,",
        "   SUM(Bron) Bron,",
        "   SUM(BackPay) BackPay,",
        "   SUM(SborVPD) SborVPD,",
        "   Sum(ItogP) ItogP,",
        "   Sum(Fuel) Fuel,",
        "   Sum(Fine) Fine",
        "   From vsellfirm  f",
        "join OperationType o on  o.IDOperationType = f.IDOperationType",
        "join PayType p on  p.IDPayType = f.IDPayType",
        SqlLine("Where f.SellDate >= ", bound(param::kPeriodBegin), " and f.SellDate < ",
                bound(param::kPeriodDayAfter)),
        "group by firmname, PayTypeName",
        "order by firmname, PayTypeName",
    };
}

RegisterLayout firmSummaryExport() {
    RegisterLayout layout;
    layout.templateName = "Сводный по фирмам.xlt";
    layout.dataRow = 7;
    layout.header = {{2, 1, {PeriodTextPart{"период с "}}}};
    layout.columns = {
        {2, RowRule::Text, {"FIRMNAME"}},
        {3, RowRule::Text, {"PAYTYPENAME"}},
        {4, RowRule::Sum, {"ITOGO"}, Kind::Double},
        {5, RowRule::Sum, {"COMMISION"}, Kind::Double},
        {6, RowRule::Sum, {"IVU"}, Kind::Double},
        {7, RowRule::Sum, {"BRON"}, Kind::Double},
        {8, RowRule::Sum, {"BACKPAY"}, Kind::Double},
        {9, RowRule::Sum, {"SBORVPD"}, Kind::Double},
        {10, RowRule::Sum, {"FUEL"}, Kind::Double},
        {11, RowRule::Sum, {"FINE"}, Kind::Double},
        {12, RowRule::Sum, {"ITOGP"}, Kind::Double},
    };
    return layout;
}

}  // namespace turnover
