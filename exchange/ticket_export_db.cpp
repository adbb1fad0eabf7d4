#include "exchange/ticket_export_db.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "exchange/ticket_file.h"

namespace exchange {

db::DateTime dayAfter(const db::DateTime& day) {
    using namespace std::chrono;
    const year_month_day date{year{day.year}, month{static_cast<unsigned>(day.month)},
                              std::chrono::day{static_cast<unsigned>(day.day)}};
    if (!date.ok()) throw std::out_of_range("дата " + day.dateText() + " не существует");
    const year_month_day next{sys_days{date} + days{1}};
    return db::DateTime::date(static_cast<int>(next.year()), static_cast<int>(static_cast<unsigned>(next.month())),
                              static_cast<int>(static_cast<unsigned>(next.day())));
}

std::size_t writeTicketFile(db::Transaction& transaction, const std::filesystem::path& folder,
                            const db::DateTime& firstDay, const db::DateTime& lastDay) {
    transaction.ensureActive();
    // The pay type is the row the coupon's sale names by its key (PAYCODE;
    // IDPAYTYPE where a sale stored none), so a coupon meets one row whatever
    // the directory holds: two kinds of one code (a peer's directory) would
    // give a coupon two lines joined by the code. The columns are qualified,
    // as the view carries names of PAYTYPE too.
    db::Statement coupons(transaction,
                          "select c.IDSELL, c.SELLDATE, p.PAYTYPENAME, c.FIRMNAME, c.DEPARTUREDATE, c.VSEGOSPASS"
                          " from vCupons_new c"
                          " join PAYTYPE p on p.IDPAYTYPE = coalesce(c.PAYCODE, c.IDPAYTYPE)"
                          " where c.SELLDATE >= :FIRSTDAY and c.SELLDATE < :DAYAFTER"
                          " and c.VSEGOSPASS <> 0"
                          " order by c.SELLDATE, c.IDBSO, c.NUMBER, c.CUPONNUMBER");
    coupons.setParam("FIRSTDAY", db::Value(firstDay.dateOnly()));
    coupons.setParam("DAYAFTER", db::Value(dayAfter(lastDay)));
    db::Statement route(transaction, "select CITYCODE from vTrace where IDSELL = :IDSELL");

    TicketFileWriter writer(folder);
    std::size_t lines = 0;
    coupons.execute();
    while (coupons.fetch()) {
        TicketRow row{coupons.value(0), coupons.value(1), coupons.value(2), coupons.value(3),
                      {},               coupons.value(4), coupons.value(5)};
        route.setParam("IDSELL", row.saleId);
        route.execute();
        while (route.fetch()) row.routeCodes.push_back(route.value(0));
        writer.add(row);
        ++lines;
    }
    writer.commit();
    return lines;
}

}  // namespace exchange
