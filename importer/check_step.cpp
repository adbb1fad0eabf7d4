// Check: the codes of the rows not yet imported resolved to directory ids,
// and their ticket numbers looked up among the blanks and the sales.

#include "importer/amadeus_layout.h"
#include "importer/import_steps.h"
#include "importer/step_support.h"
#include "schema/fixed_ids.h"

namespace pelmora {
namespace {

using detail::CodeLookup;

// The rows' columns the lookups read, and where they stand in the select.
constexpr const char* kRowsSql =
    "select IDAMADEUS, VALIDCAR, STATUS, FORMATPAYMENT, NUMBER,"
    " CITY1, CITY2, CITY3, CITY4, CITY5, CITY6, CITY7,"
    " IDCITY1, IDCITY2, IDCITY3, IDCITY4, IDCITY5, IDCITY6, IDCITY7, REFUNDDATE"
    " from AMADEUS where IMPORT_FLAG is null order by IDAMADEUS";
enum RowColumn : std::size_t {
    cId, cValidCar, cStatus, cFormatPayment, cNumber, cCity1,
    cIdCity1 = cCity1 + kRouteCities,
    cRefundDate = cIdCity1 + kRouteCities
};

constexpr const char* kUpdateSql =
    "update AMADEUS set IDAIR = ?, IDBSOORDER = ?, IDOPER = ?,"
    " IDCITY1 = ?, IDCITY2 = ?, IDCITY3 = ?, IDCITY4 = ?, IDCITY5 = ?, IDCITY6 = ?, IDCITY7 = ?,"
    " IDPAYTYPE = ?, IDSELL = ? where IDAMADEUS = ?";

// The lookups of one step. Directories are asked once per code; blanks
// and sales once per row.
struct Lookups {
    explicit Lookups(db::Transaction& t)
        : airline(t, "select first 1 IDAIRCOMPANY from AIRCOMPANY where AIRCOMPANYCODE = ? order by IDAIRCOMPANY", true),
          operation(t, "select first 1 IDOPERATIONTYPE from OPERATIONTYPE where ENGNAME = ? order by IDOPERATIONTYPE", true),
          payType(t, "select first 1 IDPAYTYPE from PAYTYPE where ENGNAME = ? order by IDPAYTYPE", true),
          city(t, "select first 1 IDCITY from CITY where CITYCODE = ? order by IDCITY", true),
          blank(t, "select first 1 IDBSOORDER from BSOORDER where NUMBER = ? order by IDBSOORDER", false),
          // The ticket's sale: a refund or a penalty of it, stored before
          // its sale came, leaves the sale's row to the transfer.
          sale(t, "select first 1 IDSELL from SELL where BSONUMBER = ? and IDOPERATIONTYPE not in (" +
                      std::to_string(mvschema::otRefund) + ", " + std::to_string(mvschema::otPenalty) +
                      ") order by IDSELL",
               false),
          refund(t, "select first 1 IDSELL from SELL where BSONUMBER = ? and IDOPERATIONTYPE = " +
                        std::to_string(mvschema::otRefund) + " order by IDSELL",
                 false) {}

    CodeLookup airline, operation, payType, city, blank, sale, refund;
};

void resolveRow(const db::Statement& row, Lookups& lookups, db::Statement& update) {
    const db::Value number = row.value(cNumber);
    const auto operation = lookups.operation.find(row.value(cStatus));
    // A refund shares its ticket's blank and sale, often stored by an
    // earlier day's run: it is kept out only by a refund of the ticket
    // already stored (the same row loaded again).
    const bool refund = !row.value(cRefundDate).isNull() || operation == mvschema::otRefund;
    update.setParam(0, lookups.airline.find(row.value(cValidCar)));
    update.setParam(1, refund ? 0 : lookups.blank.find(number));
    update.setParam(2, operation);
    for (std::size_t n = 0; n < kRouteCities; ++n) {
        // A route point the route lacks keeps what it had (NULL after Load).
        const db::Value code = row.value(cCity1 + n);
        update.setParam(3 + n, code.isNull() ? row.value(cIdCity1 + n) : db::Value(lookups.city.find(code)));
    }
    update.setParam(10, lookups.payType.find(row.value(cFormatPayment)));
    update.setParam(11, refund ? lookups.refund.find(number) : lookups.sale.find(number));
    update.setParam(12, row.value(cId));
    update.execute();
}

}  // namespace

int check(db::Connection& connection, const Progress& progress) {
    progress(kStatusChecking);
    db::Transaction transaction(connection);
    transaction.start();
    Lookups lookups(transaction);
    db::Statement update(transaction, kUpdateSql);
    db::Statement rows(transaction, kRowsSql);
    rows.execute();
    int resolved = 0;
    while (rows.fetch()) {
        resolveRow(rows, lookups, update);
        ++resolved;
    }
    transaction.commit();
    return resolved;
}

}  // namespace pelmora
