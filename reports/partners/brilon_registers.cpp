/*
 * Turns a register choice into a layout: template, header cells, query lines and the rule that
 * fills each column from a row. Sales, refunds, exchanges and the МСО register share one builder
 * that varies the query and columns, while voids have their own layout with groups and totals.
 * Nothing is read here: the layout carries bound parameters and functions to be applied to result
 * rows later. The query is assembled as text in order, so joins come before the Where line,
 * conditions after it and the ordering last.
 */
#include "reports/partners/brilon_registers.h"

#include <string>
#include <utility>
#include <vector>

#include "reports/common/labels.h"
#include "reports/common/money.h"
#include "reports/common/penalties.h"

namespace partners {

using namespace reports;

namespace {

// The columns the registers read; the joined penalty's FINE as "Fine1".
const char* const kColumns =
    "Select c.IDSELL, c.IDOPERATIONTYPE, c.IDCARRYTYPE, c.IDPAYTYPE, c.BSONAME, c.SERIA, c.NUMBER, "
    "c.CUPONNUMBER, c.SELLDATE, c.FLIGHT, c.DEPARTUREDATE, c.TARIF_CODE, c.PRICE, c.PRICEP, c.TAXRU, c.TAXRUP, "
    "c.AGS, c.AGSP, c.CKS, c.CKSP, c.FUEL, c.PERSENT, c.COMMISION, c.FINE";

// The penalty blank of the number (NUMB1), joined by firstPenaltySale.
const std::string kColumnsWithPenaltyBlank = std::string(kColumns) + ", f.BSONUMBER NUMB1";

// The "c." prefix is needed because the exchange and МСО reads also join a source that has blank
// columns of its own (f).
const SqlLine kBlankName = SqlLine("and c.BSOName = ", bound(param::kBlankName)).onlyIf(ifSet(param::kBlankChosen));
const char* const kOrder = "Order by c.BSONAME, c.SERIA, c.NUMBER";

// Blank-type names shown as the airline's.
MappedTextPart airlineName(bool inRoubles) {
    // The suffix is for registers that show amounts; the void register lists only numbers and
    // dates and asks for the name without it.
    const std::string suffix = inRoubles ? " (руб)" : "";
    return {param::kBlankName,
            {{"421", "ОАО Авиакомпания 'Сибирь'" + suffix}, {"OP", "ООО Авиапредприятие 'ГАЗПРОМ АВИА'" + suffix}}};
}

// Passing no gate leaves it empty. The number columns that do have one name their own field as the
// gate.
RegisterColumn column(int at, RowRule rule, std::vector<std::string> fields, Kind kind = Kind::Double,
                      std::string gate = {}) {
    return RegisterColumn{at, rule, std::move(fields), kind, std::move(gate)};
}

// For values that no single field rule gives, such as the ticket total. The function is kept in
// the layout and called later, so it must not capture locals by reference.
RegisterColumn custom(int at, std::function<workbook::CellValue(const ResultRow&)> value) {
    RegisterColumn c{at, RowRule::Custom};
    c.custom = std::move(value);
    return c;
}

// Voids must not come here: the query switch has no case for them and would build the МСО query.
// brilonRegister sends them to voidRegister.
RegisterLayout insertedRegister(BrilonRegister which) {
    const bool sales = which == BrilonRegister::Sales;
    const bool refunds = which == BrilonRegister::Refunds;
    // Exchanges and the МСО register share one template, which is why the exchanges write their
    // own title into the header below.
    const char* templateName = sales ? "ReportBrilonSell.xlt" : refunds ? "ReportBrilonReturn.xlt" : "ReportBrilonMSO.xlt";

    std::vector<HeaderCell> header;
    if (which == BrilonRegister::Exchanges) header.push_back({6, 1, {std::string("Обмен авиаперевозок")}});
    header.push_back({4, 2, {PeriodTextPart{"за период ", " - "}}});
    header.push_back({12, 9, {bound(param::kDirector)}});
    header.push_back({16, 9, {bound(param::kBuhgalter)}});
    header.push_back({3, 2, {airlineName(true)}});
    // Both lines aim at the same cell, and at most one condition holds. For carriage items 0 and 3
    // neither does, so this code writes nothing there.
    header.push_back({6, 3, {std::string("МВЛ")}, ifEquals(param::kCarriage, 1)});
    header.push_back({6, 3, {std::string("ИНТ")}, ifEquals(param::kCarriage, 2)});
    header.push_back({1, 2, {bound(param::kShortName)}});

    std::vector<SqlLine> lines;
    // Each case must end inside a Where clause, since the shared lines added after the switch
    // begin with "and".
    switch (which) {
    case BrilonRegister::Sales:
        lines = {std::string(kColumns) + " From vCupons_lazy c",
                 "Where ((c.IDOPERATIONTYPE = 1) or (c.IDOPERATIONTYPE = 5) or (c.IDOPERATIONTYPE = 7))",
                 SqlLine::carriage(carriage::kSaleFourItems)};
        break;
    case BrilonRegister::Refunds:
        lines = {std::string(kColumns) + ", v.FINE Fine1 From vCupons_lazy c", couponPenalties(),
                 "Where c.IDOPERATIONTYPE = 2", SqlLine::carriage(carriage::kSaleFourItems)};
        break;
    case BrilonRegister::Exchanges:
        // The column list names f.BSONUMBER and v.FINE, so it works only together with the joins
        // that supply f and v. The alias Fine1 keeps the penalty's fine apart from the coupon's
        // own FINE, already in the list.
        lines = {kColumnsWithPenaltyBlank + ", v.FINE Fine1 From vCupons_lazy c", couponPenalties(), firstPenaltySale(),
                 "Where c.IDOPERATIONTYPE = 6 ", kCarriesPenaltyNumber, SqlLine::carriage(carriage::kSaleFourItems)};
        break;
    default:  // the МСО register: each penalty of a blank is a row of its own
        lines = {kColumnsWithPenaltyBlank + ", v.FINE Fine1 From vCupons_lazy c", penaltyRows("left join"),
                 firstPenaltySale(), "Where (c.IDOPERATIONTYPE = 2 or c.IDOPERATIONTYPE = 6) ", kCarriesPenaltyNumber,
                 SqlLine::carriage(carriage::kSaleFourItems)};
        break;
    }
    // Order by has to stay last, so a further condition goes before it.
    lines.insert(lines.end(), {kBlankName, "and c.CuponNumber = 1", SqlLine::period("c."), kOrder});

    std::vector<RegisterColumn> columns;
    const bool mso = which == BrilonRegister::Mso;
    // Exchanges and the МСО register swap two numbers between columns 2 and 15. For ticket 100
    // with penalty blank 200, an exchange row shows 100 in column 2 and 200 in column 15; the МСО
    // row shows 200 and then 100.
    if (which == BrilonRegister::Exchanges) columns.push_back(column(2, RowRule::Text, {"NUMBER"}));
    else if (mso) columns.push_back(column(2, RowRule::AsRead, {"NUMB1"}, Kind::AsRead, "NUMB1"));
    else columns.push_back(column(2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"));
    RegisterColumn pay = column(3, RowRule::LabelOrPayKind, {});
    // Only the address is stored, so the label table has to outlive the layout; a local table
    // would leave it dangling.
    pay.labels = &labels::kPayKind;
    columns.push_back(pay);
    columns.push_back(column(4, RowRule::Text, {"FLIGHT"}));
    columns.push_back(column(5, RowRule::Text, {"DEPARTUREDATE"}));
    // Refers by name to the lookup registered in layout.lookups at the end; the two must change
    // together.
    columns.push_back(column(6, RowRule::Lookup, {lookup::kRoute.name}));
    columns.push_back(column(7, RowRule::Text, {"TARIF_CODE"}));
    if (sales) {
        columns.push_back(column(8, RowRule::Sum, {"PRICE", "PRICEP"}));
        columns.push_back(column(9, RowRule::Sum, {"TAXRU", "TAXRUP"}));
        columns.push_back(column(10, RowRule::Sum, {"FUEL"}));
        columns.push_back(column(12, RowRule::Sum, {"PERSENT"}));
        columns.push_back(column(13, RowRule::Currency, {"COMMISION"}));
        columns.push_back(custom(14, [](const ResultRow& row) { return numberCell(ticketTotal(row), Kind::Kopecks); }));
    } else if (refunds) {
        // Refunds fill the same columns as sales but pass the amounts through whole-amount rules,
        // and add the coupon's own fine in column 11, which sales leave unfilled.
        columns.push_back(column(8, RowRule::WholeAmount, {"PRICE", "PRICEP"}));
        columns.push_back(column(9, RowRule::WholeAmount, {"TAXRU", "TAXRUP"}));
        columns.push_back(column(10, RowRule::WholeAmount, {"FUEL"}));
        columns.push_back(column(11, RowRule::Sum, {"FINE"}));
        columns.push_back(column(12, RowRule::Sum, {"PERSENT"}));
        columns.push_back(column(13, RowRule::WholeAmount, {"COMMISION"}));
        columns.push_back(custom(14, [](const ResultRow& row) {
            return money::wholeCell(money::truncatedAbsolute(ticketTotal(row)));
        }));
    } else {
        // Of the money columns only the joined penalty's fine is filled; fare, taxes, commission
        // and total are left alone.
        columns.push_back(column(11, RowRule::Sum, {"Fine1"}));
        if (mso) columns.push_back(column(15, RowRule::Text, {"NUMBER"}));
        else columns.push_back(column(15, RowRule::AsRead, {"NUMB1"}, Kind::AsRead, "NUMB1"));
    }

    RegisterLayout layout{templateName, 10, std::move(header), {}, {{std::move(lines)}}, std::move(columns)};
    layout.lookups = {lookup::kRoute};
    return layout;
}

RegisterLayout voidRegister() {
    RegisterLayout layout{"ReportBrilonAnulir.xlt",
                          8,
                          {{4, 1, {airlineName(false)}}, {3, 1, {PeriodTextPart{"за период ", " - "}}}},
                          {},
                          {{{std::string(kColumns) + " From vCupons_lazy c", "Where (c.IDOPERATIONTYPE = 3)", kBlankName,
                             SqlLine::period("c."), "and c.CuponNumber = 1", kOrder}}},
                          {column(3, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"),
                           column(4, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE")}};
    layout.fill = Fill::Forward;
    layout.groups = ForwardGroups{"NUMBER", 2, 2, "Итого по форме ", 2, 4};
    Totals totals;
    totals.labelColumn = 2;
    // The count's offset equals that of the first line in below, so the label in column 2 and the
    // count in column 4 share a row. Move both together.
    totals.countRowOffsets = {1};
    totals.countColumn = 4;
    totals.below = {{1, 2, {std::string("Итого по всем  формам ")}},
                    {3, 2, {std::string("Руководитель _____________________ "), bound(param::kDirector)}},
                    {5, 2, {std::string("Главный бухгалтер ________________ "), bound(param::kBuhgalter)}}};
    layout.totals = totals;
    return layout;
}

}  // namespace

// Subtracting the commission works for either sign: fare 1000, tax 200, fuel 300 and commission 50
// give 1450, while fare -1000 and commission -50 give -950. The register lambdas above can call it
// because the header declares it.
double ticketTotal(const ResultRow& row) {
    return row.sum({"PRICE", "TAXRU", "AGS", "CKS", "FUEL", "PRICEP", "TAXRUP", "AGSP", "CKSP"}) -
           row.number("COMMISION");
}

RegisterLayout brilonRegister(BrilonRegister which) {
    return which == BrilonRegister::Voids ? voidRegister() : insertedRegister(which);
}

}  // namespace partners
