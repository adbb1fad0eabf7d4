#include "reports/registers/general_registers.h"

#include "reports/registers/register_parts.h"

namespace registers {

using namespace reports;

namespace {

// The blank type chosen by its name; every blank type when none is.
const SqlLine kBlankName = SqlLine("and BSOName = ", bound(param::kBlankName)).onlyIf(ifSet(param::kBlankChosen));
const SqlLine& kOrder = kCouponOrder;

// The emptied first cell, the office, the period and the blank code.
std::vector<HeaderCell> registerHeader(int signatureColumn = 7) {
    std::vector<HeaderCell> cells{{1, 1, {std::string()}}};
    for (HeaderCell& cell : officeHeader(true, signatureColumn)) cells.push_back(cell);
    cells.push_back({5, 1, {std::string("Код бланка "), bound(param::kBlankName)}});
    return cells;
}

}  // namespace

RegisterLayout generalSaleRegister() {
    std::vector<HeaderCell> header = registerHeader();
    addCarriageLabels(header, 7, false);
    RegisterLayout layout{
        "реестр купонов общий продажа.xlt",
        10,
        header,
        {},
        {{{"Select * From vCupons_new",
           "Where ((IDOPERATIONTYPE = 1) or (IDOPERATIONTYPE = 5) or (IDOPERATIONTYPE = 7))",
           SqlLine::carriage(carriage::kSaleFourItems), kBlankName, SqlLine::period(), kOrder}}},
        {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
         {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {4, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
         {5, RowRule::Sum, {"TAXRU", "TAXRUP"}, Kind::Double},
         {6, RowRule::Sum, {"FUEL", "FUELP"}, Kind::Double},
         {7, RowRule::Sum, {"CKS", "CKSP", "AGS", "AGSP"}, Kind::Double},
         {8, RowRule::Sum, {"PERSENT"}, Kind::Double},
         {9, RowRule::Currency, {"COMMISION"}},
         {12, RowRule::Sum, {"IVU", "IVUP"}, Kind::Double},
         {13, RowRule::Sum, {"BRON", "BRONP"}, Kind::Double},
         {14, RowRule::Sum, {"SBORVPD", "SBORVPDP"}, Kind::Double},
         {15, RowRule::Sum, {"BACKPAY", "BACKPAYP"}, Kind::Double},
         {16, RowRule::Sum, {"VSEGOSPASS"}, Kind::Double},
         // the fuel of the payment-order part takes no part
         custom(10,
                [](const ResultRow& row) {
                    return kopecks(row.sum({"PRICE", "TAXRU", "AGS", "CKS", "FUEL", "PRICEP", "TAXRUP", "AGSP",
                                            "CKSP"}) -
                                   row.number("COMMISION"));
                }),
         payLabel(17),
         {11, RowRule::Lookup, {"Route"}}},
        {lookup::kRoute}};
    layout.rowFilter = kCouponRule;
    return layout;
}

RegisterLayout generalRefundRegister() {
    std::vector<HeaderCell> header = registerHeader();
    addCarriageLabels(header, 6, false);
    const RowCondition withNumb1{{fieldIsNot("NUMB1", "")}};
    const RowCondition withoutNumb1{{fieldIs("NUMB1", "")}};
    RegisterLayout layout{
        "Report34.xlt",
        10,
        header,
        {},
        {{{"Select * From vCupons c", "left join VFine on number = bsofine", "Where IDOPERATIONTYPE = 2", kBlankName,
           SqlLine::carriage(carriage::kRefundFourItems), SqlLine::period("c."), kOrder}}},
        {{2, RowRule::Text, {"IDNUMBER"}},
         {3, RowRule::Text, {"NUMBER"}, Kind::Text, "", {}, nullptr, {}, withNumb1},
         {4, RowRule::Text, {"NUMB1"}, Kind::Text, "", {}, nullptr, {}, withNumb1},
         {3, RowRule::Text, {"IDBSOFINE"}, Kind::Text, "", {}, nullptr, {}, withoutNumb1},
         {4, RowRule::Text, {"NUMBER"}, Kind::Text, "", {}, nullptr, {}, withoutNumb1},
         {5, RowRule::Text, {"SELLDATE"}},
         firstCoupon({6, RowRule::WholeAmount, {"PRICE"}, Kind::Integer}),
         firstCoupon({7, RowRule::WholeAmount, {"TAXRU"}, Kind::Integer}),
         firstCoupon({8, RowRule::WholeAmount, {"FUEL"}, Kind::Integer}),
         custom(9, [](const ResultRow& row) { return money::wholeCell(money::truncatedAbsolute(row.number("AGS")) +
                                                                     money::truncatedAbsolute(row.number("CKS"))); },
                kFirstCoupon),
         firstCoupon({11, RowRule::Sum, {"PERSENT"}, Kind::Double}),
         custom(12, [](const ResultRow& row) { return turned(row.number("COMMISION")); }, kFirstCoupon),
         firstCoupon({10, RowRule::Sum, {"FINE"}, Kind::Double}),
         custom(13,
                [](const ResultRow& row) {
                    return turned(row.sum({"PRICE", "TAXRU", "AGS", "FUEL", "CKS"}) - row.number("COMMISION"));
                },
                kFirstCoupon),
         payLabel(14)}};
    layout.rowFilter = kCouponRule;
    return layout;
}

RegisterLayout generalExchangeRegister() {
    std::vector<HeaderCell> header = registerHeader();
    addCarriageLabels(header, 7, true);
    const RowCondition second{{fieldIs("CUPONNUMBER", 2)}};
    const RowCondition other{{fieldIsNot("CUPONNUMBER", 2)}};
    auto otherwise = [&](RegisterColumn column) {
        column.onlyIf = other;
        return column;
    };
    return RegisterLayout{
        "Report33.xlt",
        10,
        header,
        {},
        {{{"Select * From vCupons c", "left join VFine on number = bsofine", "Where IDOPERATIONTYPE = 6", kBlankName,
           SqlLine::carriage(carriage::kRefundFourItems), SqlLine::period("c."), kOrder}}},
        {{2, RowRule::AsRead, {"NUMBER"}},
         {3, RowRule::AsRead, {"NUMB1"}, Kind::AsRead, "", {}, nullptr, {}, second},
         {6, RowRule::Sum, {"TAXRUFINE"}, Kind::Double, "", {}, nullptr, {}, second},
         otherwise({3, RowRule::AsRead, {"IDBSOFINE"}}),
         otherwise({4, RowRule::AsRead, {"SELLDATE"}}),
         otherwise({5, RowRule::WholeAmount, {"PRICE"}, Kind::Integer}),
         otherwise({6, RowRule::WholeAmount, {"TAXRU"}, Kind::Integer}),
         otherwise({7, RowRule::WholeAmount, {"FUEL"}, Kind::Integer}),
         otherwise({8, RowRule::WholeAmount, {"AGS"}, Kind::Integer}),
         otherwise({10, RowRule::Sum, {"PERSENT"}, Kind::Double}),
         otherwise({11, RowRule::TruncatedCommission, {"COMMISION"}, Kind::Kopecks}),
         payLabel(13),
         // the second coupon carries the exchange's penalty
         custom(12, [](const ResultRow& row) {
             if (row.number("CUPONNUMBER") == 2) return kopecks(row.sum({"TAXRUFINE", "FINE1"}));
             return kopecks(money::truncatedCommission(row.sum({"PRICE", "TAXRU"}) - row.number("COMMISION")));
         })}};
}

RegisterLayout generalVoidRegister() {
    // The office code stands at (2,5), so the period goes to (2,7).
    std::vector<HeaderCell> header{{1, 1, {std::string()}}};
    for (HeaderCell& cell : officeHeader(true, 4)) header.push_back(cell);
    header.push_back({5, 1, {std::string("Код бланка "), bound(param::kBlankName)}});
    RegisterLayout layout{"Report36.xlt",
                          10,
                          header,
                          {},
                          {{{"Select * From vCupons", "Where (IDOPERATIONTYPE = 3)", kBlankName, SqlLine::period(),
                             kOrder}}},
                          {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
                           {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"}}};
    layout.countCell = std::pair{11, 3};
    return layout;
}

RegisterLayout generalMcoRegister() {
    const RowCondition refund{{fieldIs("CUPONNUMBER", 1), fieldIs("IDOPERATIONTYPE", 2)}};
    const RowCondition exchange{{fieldIs("CUPONNUMBER", 1), fieldIsNot("IDOPERATIONTYPE", 2)}};
    return RegisterLayout{
        "ReportS7MCO.xlt",
        10,
        officeHeader(true, 7),
        {},
        {{{"Select * From vCupons c", "left join VFine on number = bsofine",
           "Where (IDOPERATIONTYPE = 2 or IDOPERATIONTYPE = 6) ", "and numb1 is not null", kBlankName,
           SqlLine::period("c."), kOrder}}},
        {{2, RowRule::AsRead, {"NUMB1"}, Kind::AsRead, "NUMB1"},
         {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {4, RowRule::WholeAmount, {"PRICE"}, Kind::Integer},
         firstCoupon({5, RowRule::Sum, {"TAXRUFINE"}, Kind::Double}),
         {6, RowRule::WholeAmount, {"FUEL"}, Kind::Integer},
         {7, RowRule::WholeAmount, {"CKS", "CKSP", "AGS", "AGSP"}, Kind::Integer},
         {8, RowRule::Sum, {"PERSENT"}, Kind::Double},
         custom(9,
                [](const ResultRow& row) {
                    return workbook::CellValue(money::currency(whole(row, "COMMISION") + row.number("COMMISION1")));
                }),
         {10, RowRule::Currency, {"FINE1"}, Kind::AsRead, "", {}, nullptr, {}, exchange},
         {11, RowRule::Currency, {"FINE1"}, Kind::AsRead, "", {}, nullptr, {}, refund},
         {14, RowRule::Text, {"IDNUMBER"}},
         custom(12,
                [](const ResultRow& row) {
                    double y = whole(row, "PRICE") + whole(row, "AGS") + whole(row, "CKS") + whole(row, "FUEL") +
                               whole(row, "PRICEP") + whole(row, "TAXRUP") + whole(row, "AGSP") + whole(row, "CKSP") -
                               whole(row, "COMMISION");
                    if (row.number("CUPONNUMBER") == 1) y += row.number("FINE1") + row.number("TAXRUFINE");
                    return kopecks(y);
                }),
         payLabel(13)}};
}

}  // namespace registers
