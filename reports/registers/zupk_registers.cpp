/*
 * Describes a register as data for the engine: the header, one statement narrowed by firm name and
 * period, and the rule that fills each column. The same bound firm name goes into the title and
 * the Where line, so the heading and the rows agree.
 */
#include "reports/registers/zupk_registers.h"

#include "reports/registers/register_parts.h"

namespace registers {

using namespace reports;

RegisterLayout zupkRegister() {
    // These two conditions split one amount over two columns: VSEGOSPASS of a refund (operation 2)
    // goes to column 8, of any other operation to column 7. Change them together, or an amount
    // could show twice or nowhere.
    const RowCondition refund{{fieldIs("IDOPERATIONTYPE", 2)}};
    const RowCondition notRefund{{fieldIsNot("IDOPERATIONTYPE", 2)}};
    return RegisterLayout{
        "Реестр купонов для ЗУПКа.xlt",
        7,
        {{2, 1, {std::string("Реестр перевозочных документов по требованиям "), bound(kFirmName)}},
         {3, 4, {PeriodTextPart{"за период c "}}}},
        {},
        // every firm of that name
        {{{"Select * From VCUPONS_NEW", SqlLine("Where FIRMNAME = ", bound(kFirmName), " "), SqlLine::period(),
           "and CuponNumber = 1", "Order by BSONAME, SERIA, NUMBER"}}},
        {custom(3, [](const ResultRow& row) { return workbook::CellValue(row.text("VPDSERIA") + row.text("VPDNUMBER")); }),
         {4, RowRule::Text, {"AIRCOMPANYCODE"}},
         {5, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
         {6, RowRule::Lookup, {"Route"}},
         onlyWhere({7, RowRule::Sum, {"VSEGOSPASS"}, Kind::Double}, notRefund),
         onlyWhere({8, RowRule::Sum, {"VSEGOSPASS"}, Kind::Double}, refund),
         {9, RowRule::Text, {"NOTES"}},
         {10, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
         {11, RowRule::Text, {"PERSONNAME"}},
         {12, RowRule::Text, {"PASSENGERNAME"}},
         {13, RowRule::Text, {"NUMBER"}, Kind::Text, "NUMBER"}},
        {lookup::kRoute}};
}

}  // namespace registers
