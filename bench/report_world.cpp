/*
 * Builds the temporary database a report benchmark reads and fills it with predictable rows. The
 * constructor prepares the folder and schema, runs the caller's fill function in one transaction
 * and then recomputes index statistics; the destructor undoes this. The add functions are meant to
 * be called from that fill function: they write through the transaction they are given and leave
 * the commit to the constructor. Ids and amounts are computed from counters, so equal arguments
 * give equal rows.
 */
#include "bench/report_world.h"

#include <unistd.h>

#include <vector>

#include "platform/log/error_log.h"
#include "reports/common/period.h"
#include "schema/builder.h"
#include "spreadsheet/mv_excel.h"

namespace bench {

// The process id in the folder name keeps benchmarks running at the same time apart. m_previous
// takes the old current directory in its member initializer, before the body changes it.
ReportWorld::ReportWorld(const std::string& name, const std::function<void(db::Transaction&)>& fill)
    : m_folder(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_folder / "templates");
    for (const auto& f : std::filesystem::directory_iterator(MV_BENCH_REPORT_TEMPLATES))
        std::filesystem::copy_file(f.path(), m_folder / "templates" / f.path().filename());
    std::filesystem::current_path(m_folder);
    m_services = std::make_unique<ui::RecordingServices>();
    mvlog::errorLog().open((m_folder / "Error.log").string());
    mvExcel::setOpenReportsOnDesktop(false);
    std::string file = (m_folder / "bench.fdb").string();
    mvschema::BuildOptions options;
    options.adminPassword = "Bench-Passw0rd";
    mvschema::buildDatabase({file}, options);
    m_connection = std::make_unique<db::Connection>(db::ConnectionParams{file});
    db::Transaction work(*m_connection);
    work.start();
    fill(work);
    work.commit();
    // Must follow the commit: the statistics are computed in other transactions, which see only
    // committed rows.
    refreshIndexStatistics();
}

ReportWorld::~ReportWorld() {
    // The connection goes first because its database file lies in the folder about to be deleted.
    m_connection.reset();
    m_services.reset();
    // Leave the folder before removing it, since it is the current directory. The error_code
    // overload then keeps a failed removal from throwing out of the destructor.
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void ReportWorld::refreshIndexStatistics() {
    std::vector<std::string> names;
    {
        db::Transaction read(*m_connection);
        read.start();
        // The catalog pads names with blanks, hence the trim; a null system flag counts as a user
        // index. Names are collected first so that the cursor and its transaction are finished
        // before any index is touched.
        db::Statement list(read, "select trim(RDB$INDEX_NAME) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
        list.execute();
        while (list.fetch()) names.push_back(list.getString(0));
        read.commit();
    }
    db::Transaction work(*m_connection);
    work.start();
    // Dialect 1 has no quoted names; the catalog's names are plain identifiers.
    for (const std::string& name : names) db::Statement(work, "set statistics index " + name).execute();
    work.commit();
}

db::DateTime dayOf(int day, int minutes) {
    db::DateTime d = db::DateTime::date(2024, 1, 1);
    // Stepping through nextDay leaves month lengths to the calendar: 2024 is a leap year, so day
    // 365 is 31 December. Minutes never carry into the day: 1500 gives 01:00 of the same day.
    for (int k = 0; k < day; ++k) d = reports::nextDay(d);
    d.hour = minutes / 60 % 24;
    d.minute = minutes % 60;
    return d;
}

void addCities(db::Transaction& work) {
    const char* codes[] = {"MOW", "LED", "AER"};
    db::Statement city(work, "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (?, ?, ?)");
    for (int c = 1; c <= 3; ++c) {
        city.setParam(0, c);
        city.setParam(1, codes[c - 1]);
        city.setParam(2, codes[c - 1]);
        city.execute();
    }
}

void addCashiers(db::Transaction& work, int firstId, int count, int subAgentEvery) {
    db::Statement person(work, "insert into PERSON (IDPERSON, PERSONNAME, SUBMORVEL) values (?, ?, ?)");
    for (int k = 1; k <= count; ++k) {
        const int id = firstId + k - 1;
        person.setParam(0, id);
        person.setParam(1, "Кассир " + std::to_string(id));
        // Position, not id, decides: firstId 100 with every 5th marks 104 and 109. Testing for
        // zero first avoids a modulo by zero; the others get null.
        person.setParam(2, subAgentEvery > 0 && k % subAgentEvery == 0 ? db::Value(1) : db::Value());
        person.execute();
    }
}

void addFirms(db::Transaction& work, int count, std::optional<int> contractType) {
    db::Statement firm(work, "insert into FIRM (IDFIRM, FIRMNAME) values (?, ?)");
    db::Statement passenger(work,
                            "insert into PASSENGER (IDPASSENGER, IDFIRM, PASSENGERNAME, DOCUMENTSERIA, "
                            "DOCUMENTNUMBER) values (?, ?, ?, '45 01', '123456')");
    db::Statement contract(work, "insert into DOGOVOR (IDDOGOVOR, NUMBER, IDFIRM, DOGTYPE) values (?, '1', ?, ?)");
    for (int f = 1; f <= count; ++f) {
        firm.setParam(0, f);
        firm.setParam(1, "Фирма " + std::to_string(f));
        firm.execute();
        passenger.setParam(0, f);
        passenger.setParam(1, f);
        passenger.setParam(2, "Пассажир " + std::to_string(f));
        passenger.execute();
        // Tests whether a type was given, so a type of 0 still creates a contract.
        if (!contractType) continue;
        contract.setParam(0, f);
        contract.setParam(1, f);
        contract.setParam(2, *contractType);
        contract.execute();
    }
}

void addCouponYear(db::Transaction& work, int blank, int firstId, int coupons, int januaryCoupons) {
    // Integer division spreads coupons evenly. With the defaults, coupon 9,999 falls on day 30,
    // coupon 10,000 on day 31 (1 February) and coupon 99,999 on day 365.
    auto dayOfCoupon = [&](int i) {
        if (i < januaryCoupons) return i * 31 / januaryCoupons;
        return 31 + (i - januaryCoupons) * 335 / (coupons - januaryCoupons);
    };
    db::Statement sell(work,
                       "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, "
                       "SELLDATE, BSONUMBER, IDBSOFINE, PRICE) values (?, ?, ?, 1, 1, ?, ?, ?, ?, ?)");
    db::Statement cupon(work,
                        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION, PRICE, TAXRU, AGS, CKS, "
                        "FUEL, ITOGO, ITOGP, PERSENT, FLIGHT, TARIF_CODE) "
                        "values (?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?, 0, 7, 'F100', 'Y')");
    db::Statement trace(work, "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (?, ?, ?)");
    // Sale ids end near firstId + coupons / 2, so penalties numbered after firstId + coupons
    // cannot meet them. Calls sharing a database need firstId values far enough apart to clear
    // both ranges.
    int penaltyId = firstId + coupons;
    for (int i = 0; i < coupons; i += 2) {
        const int id = firstId + i / 2 + 1;
        const int kind = id % 10;
        const int operation = kind == 0 ? 2 : kind == 5 ? 3 : kind == 7 ? 6 : 1;
        const double sign = operation == 2 ? -1.0 : 1.0;
        const db::DateTime when = dayOf(dayOfCoupon(i), 9 * 60 + id % 600);
        // The LL suffix makes the product 64-bit; a blank of 22 or more would overflow a 32-bit
        // int.
        const std::string number = std::to_string(blank * 100'000'000LL + id);
        sell.setParam(0, id);
        sell.setParam(1, blank);
        sell.setParam(2, id % 3 == 0 ? 1 : 2);
        sell.setParam(3, operation);
        sell.setParam(4, when);
        sell.setParam(5, number);
        // Clears what a penalty may have left in these two parameters on the previous pass.
        sell.setParam(6, db::Value());
        sell.setParam(7, db::Value());
        sell.execute();
        for (int k = 1; k <= 2; ++k) {
            const double price = sign * (1000.0 + id % 5000 + 0.25);
            // Derived from the sale id, so ids stay unique without a counter: sale 1 gets 3 and 4,
            // sale 2 gets 5 and 6.
            cupon.setParam(0, id * 2 + k);
            cupon.setParam(1, id);
            cupon.setParam(2, k);
            cupon.setParam(3, price * 0.07);
            cupon.setParam(4, price);
            cupon.setParam(5, price / 10);
            cupon.setParam(6, sign * 10.0);
            cupon.setParam(7, sign * 30.0);
            cupon.setParam(8, sign * 5.0);
            // Equals the sum of the parts: price, a tenth of it as TAXRU, and 10 + 30 + 5. For
            // refund 10 the price is -1010.25 and the total -1156.275.
            cupon.setParam(9, price * 1.1 + sign * 45.0);
            cupon.execute();
        }
        for (int k = 0; k < 3; ++k) {
            trace.setParam(0, id * 3 + k);
            trace.setParam(1, (id + k) % 3 + 1);
            trace.setParam(2, id);
            trace.execute();
        }
        // The penalty reuses the statement with the refund's blank type, carriage type and date
        // still set, and points to the refund's number through IDBSOFINE. It gets no coupons or
        // route points.
        if (operation == 2) {
            sell.setParam(0, ++penaltyId);
            sell.setParam(3, 4);
            sell.setParam(5, std::to_string(blank * 100'000'000LL + penaltyId));
            sell.setParam(6, number);
            sell.setParam(7, 300.0);
            sell.execute();
        }
    }
}

}  // namespace bench
