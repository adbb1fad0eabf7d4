/*
 * Describes two more partner registers as RegisterLayout values: coupons with a penalty number,
 * and tickets on blank type 2 sold or refunded. The second is assembled step by step, because one
 * flag selects the titles, the statement, the number format and the last columns. Query fields,
 * columns and lookups have to agree, since the cells read the result by field name. The run's
 * parameters decide which optional SQL lines and titles take part.
 */
#include "reports/partners/rovend_zarvik_registers.h"

#include <string>
#include <cmath>
#include <utility>
#include <vector>

#include "reports/common/money.h"
#include "reports/common/penalties.h"
#include "reports/partners/brilon_registers.h"

namespace partners {

using namespace reports;

namespace {

// The fields carry the alias c because some of the statements using this order join penalties to
// the coupons.
const char* const kOrder = "Order by c.BSONAME, c.SERIA, c.NUMBER";
// A ticket's coupons in their order.
const char* const kCouponOrder = "Order by c.BSONAME, c.SERIA, c.NUMBER, c.CUPONNUMBER";

// Keyed by operation code. The penalty register selects only operations 2 and 6, so its rows show
// "за возврат" or "за обмен". The table has to outlive the layouts, which point to it.
const LabelTable kRovendOperations{{1, std::nullopt, "Продан"}, {2, std::nullopt, "за возврат"},
                                   {3, std::nullopt, "Анулир"}, {4, std::nullopt, "Штраф"},
                                   {5, std::nullopt, "Б/плат"}, {6, std::nullopt, "за обмен"}};

// Electronic tickets carry no ticket number of the issuing system; the
// ticket kind is the item of the window's group.
const SqlLine kElectronic = SqlLine("and c.IDNumber is null").onlyIf(ifEquals(param::kCarriage, 0));
// Item 0 keeps only the electronic line and item 1 only this one. With any other value both drop
// out, and the two kinds are listed together.
const SqlLine kPaper = SqlLine("and c.IDNumber is not null").onlyIf(ifEquals(param::kCarriage, 1));

// Double is the default kind here, so the date columns have to ask for AsRead.
RegisterColumn column(int at, RowRule rule, std::vector<std::string> fields, Kind kind = Kind::Double) {
    return RegisterColumn{at, rule, std::move(fields), kind};
}

RegisterColumn custom(int at, std::function<workbook::CellValue(const ResultRow&)> value) {
    RegisterColumn c{at, RowRule::Custom};
    c.custom = std::move(value);
    return c;
}

}  // namespace

RegisterLayout rovendMsoRegister() {
    RegisterColumn operation = column(4, RowRule::Label, {});
    // The helper takes no label table, so the column is made first and completed here before it
    // goes into the list.
    operation.labels = &kRovendOperations;
    return RegisterLayout{
        "Реестр купонов MSO (Rovend).xlt",
        5,
        // A Latin "c" after "Период", as the association has always had it.
        {{3, 1, {PeriodTextPart{"Период c ", " по "}}}, {1, 1, {bound(param::kShortName)}}},
        {},
        // A row per coupon that carries a penalty number, whatever number
        // of penalties its blank has: the rows show the coupons' own fares.
        {{{"Select c.NUMBER, c.SELLDATE, c.IDOPERATIONTYPE, c.IDPAYTYPE, c.VALIDATOR, c.PRICE, c.PRICEP "
           "From vCupons_lazy c",
           firstPenaltySale(), "Where (c.IDOPERATIONTYPE = 2 or c.IDOPERATIONTYPE = 6) ",
           SqlLine::carriage(carriage::kSale), kCarriesPenaltyNumber, SqlLine::period("c."), kCouponOrder}}},
        {column(2, RowRule::Text, {"NUMBER"}), column(3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead), operation,
         column(5, RowRule::Text, {"VALIDATOR"}), column(6, RowRule::WholeAmount, {"PRICE", "PRICEP"}, Kind::Integer)}};
}

// Both forms print on one template and share their first columns. The flag changes the query, the
// amount format and what columns 13 to 15 hold.
RegisterLayout zarvikRegister(bool refunds) {
    // Ends without a comma and without "From", so the refund branch can append the fine to the
    // list before naming the view.
    const char* columns =
        "Select c.NUMBER, c.SELLDATE, c.IDSELL, c.PRICE, c.PRICEP, c.TAXRU, c.TAXRUP, c.AGS, c.AGSP, c.CKS, c.CKSP, "
        "c.FUEL, c.BRONCLASS, c.PERSENT, c.COMMISION, c.AIRCOMPANYCODE, c.AIRCOMPANY_PREFICS";
    const std::string what = refunds ? "о возврате" : "о продаже";
    std::vector<HeaderCell> header{{6, 1, {PeriodTextPart{"Отчетный период с ", " по "}}},
                                   {16, 7, {bound(param::kDirector)}}};
    // This title and the next share one cell and have exclusive conditions, so at most one is
    // written. A refund run with item 0 reads "о возврате авиаперевозок на бланках ТКП
    // (электронный билет)".
    header.push_back({4, 1, {what + " авиаперевозок на бланках ТКП (электронный билет)"}, ifEquals(param::kCarriage, 0)});
    header.push_back({4, 1, {what + " авиаперевозок на бланках ТКП (бумажный билет)"}, ifEquals(param::kCarriage, 1)});

    std::vector<SqlLine> lines;
    if (refunds)
        lines = {std::string(columns) + ", v.FINE Fine1 From vCupons_lazy c", couponPenalties(),
                 "Where c.IDOPERATIONTYPE = 2", "and c.IDBSO = 2 "};
    else
        lines = {std::string(columns) + " From vCupons_lazy c",
                 "Where ((c.IDOPERATIONTYPE = 1) or (c.IDOPERATIONTYPE = 3) or (c.IDOPERATIONTYPE = 5)or "
                 "(c.IDOPERATIONTYPE = 6))",
                 "and c.IDBSO = 2"};
    // Both branches end inside their "Where" clause, so these conditions can follow either one.
    // The order line must come last.
    lines.insert(lines.end(), {kElectronic, kPaper, SqlLine::period("c."), kOrder});

    std::vector<RegisterColumn> cells{
        column(2, RowRule::Text, {"NUMBER"}), column(3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead),
        column(4, RowRule::Lookup, {lookup::kRoute.name}), column(5, RowRule::Text, {"AIRCOMPANYCODE"}),
        column(6, RowRule::Text, {"AIRCOMPANY_PREFICS"}), column(8, RowRule::Sum, {"PERSENT"}),
        column(9, RowRule::Text, {"BRONCLASS"})};
    // Refund amounts are written as whole numbers; sales keep their fractions.
    const RowRule amount = refunds ? RowRule::WholeAmount : RowRule::Sum;
    const Kind kind = refunds ? Kind::Integer : Kind::Double;
    cells.push_back(column(7, amount, {"TAXRU", "TAXRUP"}, kind));
    cells.push_back(column(10, amount, {"PRICE", "PRICEP"}, kind));
    // Fuel is counted with these charges: on a sale, AGS 100, AGSP 50 and FUEL 30 give 180.
    cells.push_back(column(11, amount, {"AGS", "AGSP", "FUEL"}, kind));
    cells.push_back(column(12, amount, {"CKS", "CKSP"}, kind));
    if (refunds) {
        // Fine1 is an alias that exists only in the refund query, so this column must stay within
        // this branch. The sign is dropped: -500 is shown as 500.
        cells.push_back(custom(13, [](const ResultRow& row) {
            return numberCell(std::abs(row.number("Fine1")), Kind::Kopecks);
        }));
        // The total loses its sign and fraction, so -1250.75 becomes 1250; the sale branch writes
        // the same total with both.
        cells.push_back(custom(14, [](const ResultRow& row) {
            return money::wholeCell(money::truncatedAbsolute(ticketTotal(row)));
        }));
        cells.push_back(column(15, RowRule::WholeAmount, {"COMMISION"}, Kind::Integer));
    } else {
        cells.push_back(custom(14, [](const ResultRow& row) { return numberCell(ticketTotal(row), Kind::Kopecks); }));
        cells.push_back(column(15, RowRule::Currency, {"COMMISION"}));
    }
    // The cells need not be in numeric order, as each column carries its own position; 7 is added
    // after 9 here.
    RegisterLayout layout{"ReportZarvik.xlt", 10, std::move(header), {}, {{std::move(lines)}}, std::move(cells)};
    // Column 4 looks up the route by this entry's name, so the layout must list it.
    layout.lookups = {lookup::kRoute};
    return layout;
}

}  // namespace partners
