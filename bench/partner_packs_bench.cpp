// Ровенд's registers and settlement, ТЗЛ's registers and cash report end
// to end (query to saved workbook) over a year of clearing-house blanks:
// 50,000 sales of two coupons each (100,000 coupons: 10,000 in January,
// 20,000 in February, the rest spread over March to December) of 50
// airlines, each with a blank type of its own; a third of the sales in
// euro, a seventh in dollars, the rest in roubles; every tenth sale a void
// or a free ticket, every third МВЛ; four pay kinds; two route points per
// sale; every 25th sale on a К-95 voucher. Besides, 10,000 refunds and
// penalties of one coupon each over the year (a penalty on the blank
// refunded seven sales earlier: the Ровенд МСО register's rows).
// February's sales are one cashier's at one point of sale, the cash
// report's month; the other months are another cashier's, and so are 2,000
// exchanges over the year. The registers run beside their floors
// (bench/floor.h). Run the Release build, each case in a process of its own:
//   bench/run-each.sh build-rel/bench/partner_packs_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "bench/floor.h"
#include "bench/report_world.h"
#include "reports/common/report_run.h"
#include "reports/partners/partner_letters.h"
#include "reports/partners/rovend_registers.h"
#include "reports/partners/rovend_zarvik_registers.h"
#include "reports/partners/tzl_reports.h"
#include "spreadsheet/mv_excel.h"

namespace {

constexpr int kAirlines = 50;
constexpr int kSales = 50'000;  // two coupons each
constexpr int kJanuarySales = 5'000;
constexpr int kFebruarySales = 10'000;
constexpr int kOthers = 10'000;  // refunds and penalties, one coupon each
constexpr int kExchanges = 2'000;  // one coupon each, another cashier's
constexpr int kFirstAirline = 101;
constexpr int kFirstCashier = 501;

int saleDay(int i) {
    if (i < kJanuarySales) return i * 31 / kJanuarySales;
    if (i < kJanuarySales + kFebruarySales) return 31 + (i - kJanuarySales) * 29 / kFebruarySales;
    const int rest = kSales - kJanuarySales - kFebruarySales;
    return 60 + (i - kJanuarySales - kFebruarySales) * 306 / rest;
}

void addDirectories(db::Transaction& work) {
    bench::addCities(work);
    bench::addCashiers(work, kFirstCashier, 2);
    db::Statement place(work, "insert into PLACE (PLACE_ID, PLACE_NAME) values (?, ?)");
    place.setParam(0, 1);
    place.setParam(1, "Касса 1");
    place.execute();
    db::Statement currency(work, "insert into CURRENCY (IDCURRENCY, NAMECURRENCY) values (?, ?)");
    for (const auto& [id, name] : {std::pair{1, "EUR"}, {2, "USD"}}) {
        currency.setParam(0, id);
        currency.setParam(1, name);
        currency.execute();
    }
    db::Statement airline(work,
                          "insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE) values (?, ?, ?)");
    db::Statement bso(work, "insert into BSO (IDBSO, IDAIR, BSONAME) values (?, ?, ?)");
    for (int a = 0; a < kAirlines; ++a) {
        const int id = kFirstAirline + a;
        const std::string code = "A" + std::to_string(10 + a);
        airline.setParam(0, id);
        airline.setParam(1, "Авиакомпания " + code);
        airline.setParam(2, code);
        airline.execute();
        bso.setParam(0, id);
        bso.setParam(1, id);
        bso.setParam(2, "Б" + code);
        bso.execute();
    }
}

void fillYear(db::Transaction& work) {
    addDirectories(work);
    db::Statement sell(work,
                       "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, "
                       "BSONUMBER, IDBSOFINE, CURS, IDCURRENCY, IDPLACE, IDPERSON, K95NUMBER) "
                       "values (?, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)");
    db::Statement cupon(work,
                        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, PRICEP, TAXRU, AGS, CKS, "
                        "FUEL, ITOGO, VSEGOSPASS, PERSENT, COMMISION, FLIGHT) "
                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 7, ?, 'F100')");
    db::Statement trace(work, "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (?, ?, ?)");
    const int payKinds[] = {1, 2, 3, 6};
    for (int i = 0; i < kSales + kOthers + kExchanges; ++i) {
        const int id = i + 1;
        const bool sale = i < kSales;
        const bool exchange = i >= kSales + kOthers;
        const int operation = exchange ? 6 : !sale ? (id % 5 == 0 ? 4 : 2) : id % 20 == 0 ? 3 : id % 20 == 10 ? 5 : 1;
        const int day = sale ? saleDay(i)
                        : exchange ? (i - kSales - kOthers) * 366 / kExchanges
                                   : (i - kSales) * 366 / kOthers;
        const bool february = !exchange && day >= 31 && day < 60;
        const int payKind = payKinds[id % 4];
        const bool euro = id % 3 == 0;
        const bool dollar = !euro && id % 7 == 0;
        const double sign = operation == 2 ? -1.0 : 1.0;
        const double price = sign * (1000.0 + id % 5000 + 0.25);
        const std::string number = std::to_string(200'000'000LL + id);
        sell.setParam(0, id);
        sell.setParam(1, id % 3 == 0 ? 1 : 2);
        sell.setParam(2, payKind);
        sell.setParam(3, payKind);
        sell.setParam(4, operation);
        sell.setParam(5, bench::dayOf(day, 9 * 60 + id % 600));
        sell.setParam(6, number);
        sell.setParam(7, operation == 4 ? db::Value(std::to_string(200'000'000LL + id - 7)) : db::Value());
        sell.setParam(8, euro ? db::Value(price / 90) : dollar ? db::Value(price / 80) : db::Value());
        sell.setParam(9, euro ? db::Value(1) : dollar ? db::Value(2) : db::Value());
        sell.setParam(10, february ? kFirstCashier : kFirstCashier + 1);
        sell.setParam(11, sale && id % 25 == 0 ? db::Value("K" + std::to_string(id)) : db::Value());
        sell.execute();
        const int coupons = sale ? 2 : 1;
        for (int k = 1; k <= coupons; ++k) {
            cupon.setParam(0, 2 * id + k);
            cupon.setParam(1, id);
            cupon.setParam(2, kFirstAirline + id % kAirlines);
            cupon.setParam(3, k);
            cupon.setParam(4, operation == 3 ? 0.0 : price);
            cupon.setParam(5, id % 7 == 0 ? db::Value(price / 4) : db::Value());
            cupon.setParam(6, price / 10);
            cupon.setParam(7, sign * 10.0);
            cupon.setParam(8, sign * 30.0);
            cupon.setParam(9, sign * 12.5);
            cupon.setParam(10, price * 1.1 + sign * 52.5);
            cupon.setParam(11, price * 1.1 + sign * 52.5);
            cupon.setParam(12, price * 0.07);
            cupon.execute();
        }
        for (int p = 0; p < 2; ++p) {
            trace.setParam(0, 2 * id + p);
            trace.setParam(1, 1 + (id + p) % 3);
            trace.setParam(2, id);
            trace.execute();
        }
    }
}

bench::ReportWorld& world() {
    static bench::ReportWorld w("mv_partner_packs_bench", fillYear);
    return w;
}

reports::Params office() {
    using namespace reports::param;
    reports::Params p;
    for (const char* text : {kShortName, kDirector, kBuhgalter}) p.set(text, "Морвел");
    p.setFlag(kCarryTypeOff, true);
    p.set(kCarriage, 0);
    p.set(partners::kCarriageName, "");
    p.setFlag(std::string(partners::kAirline) + "Chosen", false);
    p.set(std::string(partners::kAirline) + "Name", "");
    p.set(kCode, "777");
    p.set(kMonthName, "Февраль");
    p.set(kYear, "2024");
    p.set(std::string(partners::kPlace) + "Name", "Касса 1");
    p.set(std::string(partners::kPerson) + "Name", "Кассир " + std::to_string(kFirstCashier));
    return p;
}

reports::Period january() { return {db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, 1, 31)}; }
reports::Period year() { return {db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, 12, 31)}; }

void run(benchmark::State& state, const reports::ReportJob& job, const reports::Period& period) {
    world();
    for (auto _ : state) {
        reports::ReportRun report(world().connection(), period, office());
        if (!reports::produce(job, report)) throw std::runtime_error("the template did not open");
        std::filesystem::remove(mvExcel::lastSavedReport());
    }
}

// A register beside its floor, with the office's params and `more`.
void registerBesideFloor(benchmark::State& state, const reports::RegisterLayout& layout,
                         const std::function<void(reports::Params&)>& more = {}) {
    const reports::Period period = state.range(0) != 0 ? year() : january();
    reports::Params params = office();
    if (more) more(params);
    auto job = reports::registerJob(layout);
    const std::filesystem::path floorFile = world().folder() / "floor.xlsx";
    bench::reportBesideFloor(
        state,
        [&] {
            reports::ReportRun run(world().connection(), period, params);
            return bench::registerFloor(layout, run, floorFile);
        },
        [&] {
            reports::ReportRun run(world().connection(), period, params);
            if (!reports::produce(job, run)) throw std::runtime_error("the template did not open");
            std::filesystem::remove(mvExcel::lastSavedReport());
        });
}

// The sale register with its airline, blank-type and route lookups:
// 10,000 rows (January) or 100,000 (the year).
void BM_ClearingSaleRegister(benchmark::State& state) {
    registerBesideFloor(state, partners::rovendClearingSaleRegister());
}
BENCHMARK(BM_ClearingSaleRegister)->Apply(bench::januaryAndYear);

// Its refund and exchange registers: each refunded or exchanged blank's
// penalty joined, its sale date sought by its number.
void BM_ClearingRefundRegister(benchmark::State& state) {
    registerBesideFloor(state, partners::rovendClearingRefundRegister());
}
BENCHMARK(BM_ClearingRefundRegister)->Apply(bench::januaryAndYear);

void BM_ClearingExchangeRegister(benchmark::State& state) {
    registerBesideFloor(state, partners::rovendClearingExchangeRegister());
}
BENCHMARK(BM_ClearingExchangeRegister)->Apply(bench::januaryAndYear);

// Ровенд's МСО register: the coupons of the period's refunds that carry a
// penalty blank, one row per coupon.
void BM_RovendMsoRegister(benchmark::State& state) { registerBesideFloor(state, partners::rovendMsoRegister()); }
BENCHMARK(BM_RovendMsoRegister)->Apply(bench::januaryAndYear);

// 7J: the sales, voids and free tickets of every blank type, with routes;
// the refunds and the exchanges, each blank's sale date sought by its number.
void BM_Rovend7JSaleRegister(benchmark::State& state) { registerBesideFloor(state, partners::rovend7JSaleRegister()); }
BENCHMARK(BM_Rovend7JSaleRegister)->Apply(bench::januaryAndYear);

void BM_Rovend7JRefundRegister(benchmark::State& state) {
    registerBesideFloor(state, partners::rovend7JRefundRegister());
}
BENCHMARK(BM_Rovend7JRefundRegister)->Apply(bench::januaryAndYear);

void BM_Rovend7JExchangeRegister(benchmark::State& state) {
    registerBesideFloor(state, partners::rovend7JExchangeRegister());
}
BENCHMARK(BM_Rovend7JExchangeRegister)->Apply(bench::januaryAndYear);

// The pack register: the numbers and rates of the sales, voids and free tickets.
void BM_RovendPackRegister(benchmark::State& state) { registerBesideFloor(state, partners::rovendPackRegister()); }
BENCHMARK(BM_RovendPackRegister)->Apply(bench::januaryAndYear);

// ТЗЛ's registers of the clearing-house blank type chosen in the window:
// 0 the fares by pay order (every sale, routes sliced into origin and
// destination), 1 the sales, 2 the refunds, 3 the К-95 vouchers, 4 the МСО
// (every first coupon), 5 the voids.
void BM_TzlRegister(benchmark::State& state) {
    registerBesideFloor(state, partners::tzlRegister(static_cast<int>(state.range(1))), [](reports::Params& p) {
        p.setFlag(reports::param::kBlankChosen, true);
        p.set(reports::param::kBlank, 2);
        p.set(reports::param::kBlankName, "ТКП");
    });
}
BENCHMARK(BM_TzlRegister)
    ->ArgNames({"year", "item"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})
    ->Apply(bench::oneCase);

// One cashier's February: 20,000 coupons sold and the month's refunds and
// penalties, in 29 day rows.
void BM_TzlCashReport(benchmark::State& state) {
    run(state, reports::dayRowsJob(partners::tzlCashReport()), reports::monthPeriod(2024, 2));
}
BENCHMARK(BM_TzlCashReport)->Unit(benchmark::kMillisecond)->Iterations(5);

// The settlement over the year: 50 airlines, rows beyond the template's 43
// inserted above the signatures.
void BM_ClearingSettlement(benchmark::State& state) {
    run(state, reports::letterJob(partners::rovendClearingReport()), year());
}
BENCHMARK(BM_ClearingSettlement)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
