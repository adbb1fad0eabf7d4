/*
 * Lists on a spreadsheet template the sales whose two percents in vTariff differ. The report
 * runner gets a lambda that builds the query, opens it and walks it. Each sale fills one fixed row
 * before a row is inserted there, so the write has to come first.
 */
#include "core/commission_check.h"

#include "core/report_cells.h"
#include "platform/db/query.h"
#include "spreadsheet/report.h"

namespace core {
namespace {

constexpr std::int32_t kDataRow = 3;  // the template's data row and selection

void writeSale(const db::Query& sale) {
    const struct {
        std::int32_t column;
        const char* field;
    } texts[] = {{1, "PersonName"},     {2, "BSOName"},     {3, "BsoNumber"},
                 {4, "SellDate"},       {5, "aircompanycode"}, {6, "tariffname"},
                 {7, "carrytypename"},  {8, "paytypename"}};
    for (const auto& t : texts) {
        workbook::CellValue value = textCell(sale.fieldByName(t.field));
        if (!value.isNull()) Uopenoffice::SetCellStrValue(kDataRow, t.column, value);
    }
    // Neither percent can be null here: the query's <> is not true when either side is null, so
    // such a sale is not selected.
    Uopenoffice::SetCellStrValue(kDataRow, 9, sale.fieldByName("persent").asFloat());
    Uopenoffice::SetCellStrValue(kDataRow, 10, sale.fieldByName("sellpersent").asFloat());
}

}  // namespace

void runCommissionCheck(db::Connection& connection) {
    // A report sees what every desk has committed and changes nothing.
    db::Transaction reading(connection, db::Isolation::ReadCommittedReadOnly);
    db::Query sales(&reading);
    sales.setName("qryCommand");
    report::runReport(kCommissionTemplate, [&] {
        db::SqlText& sql = sales.sql();
        sql.add("Select idsell, aircompany.aircompanycode, vTariff.persent, vTariff.sellpersent, "
                "selldate, tarifftype.tariffname, bsoname, bsonumber, paytypename, carrytypename, "
                "personname from vTariff");
        // Left joins keep a sale in the list when a lookup row is missing; the text is then null
        // and writeSale leaves its cell alone.
        sql.add("left join tarifftype on (vTariff.idtariff = tarifftype.idtarifftype)");
        sql.add("left join aircompany on (vtariff.idair = aircompany.idaircompany)");
        sql.add("left join bso on (vtariff.idbso = bso.idbso)");
        sql.add("left join paytype on (vtariff.idpaytype = paytype.idpaytype)");
        sql.add("left join carrytype on (vtariff.idcarrytype = carrytype.idcarrytype)");
        sql.add("left join person on (vtariff.person = person.idperson)");
        sql.add("where vTariff.persent <> vTariff.sellpersent");
        // Each row goes in above the ones before it: read from the highest
        // key down, the list stands in key order.
        sql.add("order by vTariff.idsell desc");
        sales.open();
        for (; !sales.eof(); sales.next()) {
            writeSale(sales);
            // With keys 7, 5 and 2, sale 7 is written first and pushed to row 4, then 5 pushes it
            // to row 5, and in the end 2, 5 and 7 stand in rows 4, 5 and 6.
            Uopenoffice::InsertRow();
        }
    });
}

}  // namespace core
