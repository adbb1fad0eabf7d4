// The clearing house's four-section register and КрасЭйр's sale register
// end to end (query to saved workbook) over a year of sales of each blank
// type: 100,000 coupons (two per sale, 10,000 of them in January, the rest
// spread over February to December); every tenth sale a refund with a
// penalty on its blank, every tenth a void, every tenth an exchange; every
// third sale МВЛ; three route points per sale. Run the Release build:
//   numbered_registers_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/report_world.h"
#include "reports/common/report_run.h"
#include "reports/registers/numbered_registers.h"
#include "spreadsheet/mv_excel.h"

namespace {

constexpr int kCoupons = 100'000;
constexpr int kJanuaryCoupons = 10'000;

int dayOfCoupon(int i) {
    if (i < kJanuaryCoupons) return i * 31 / kJanuaryCoupons;
    return 31 + (i - kJanuaryCoupons) * 335 / (kCoupons - kJanuaryCoupons);
}

void fillBlankType(db::Transaction& work, int blank, int firstId) {
    db::Statement sell(work,
                       "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, "
                       "SELLDATE, BSONUMBER, IDBSOFINE, PRICE) values (?, ?, ?, 1, 1, ?, ?, ?, ?, ?)");
    db::Statement cupon(work,
                        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION, PRICE, TAXRU, AGS, CKS, "
                        "FUEL, ITOGO, ITOGP, PERSENT, FLIGHT, TARIF_CODE) "
                        "values (?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?, 0, 7, 'F100', 'Y')");
    db::Statement trace(work, "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (?, ?, ?)");
    int penaltyId = firstId + kCoupons;
    for (int i = 0; i < kCoupons; i += 2) {
        const int id = firstId + i / 2 + 1;
        const int kind = id % 10;
        const int operation = kind == 0 ? 2 : kind == 5 ? 3 : kind == 7 ? 6 : 1;
        const double sign = operation == 2 ? -1.0 : 1.0;
        const db::DateTime when = bench::dayOf(dayOfCoupon(i), 9 * 60 + id % 600);
        const std::string number = std::to_string(blank * 100'000'000LL + id);
        sell.setParam(0, id);
        sell.setParam(1, blank);
        sell.setParam(2, id % 3 == 0 ? 1 : 2);
        sell.setParam(3, operation);
        sell.setParam(4, when);
        sell.setParam(5, number);
        sell.setParam(6, db::Value());
        sell.setParam(7, db::Value());
        sell.execute();
        for (int k = 1; k <= 2; ++k) {
            const double price = sign * (1000.0 + id % 5000 + 0.25);
            cupon.setParam(0, id * 2 + k);
            cupon.setParam(1, id);
            cupon.setParam(2, k);
            cupon.setParam(3, price * 0.07);
            cupon.setParam(4, price);
            cupon.setParam(5, price / 10);
            cupon.setParam(6, sign * 10.0);
            cupon.setParam(7, sign * 30.0);
            cupon.setParam(8, sign * 5.0);
            cupon.setParam(9, price * 1.1 + sign * 45.0);
            cupon.execute();
        }
        for (int k = 0; k < 3; ++k) {
            trace.setParam(0, id * 3 + k);
            trace.setParam(1, (id + k) % 3 + 1);
            trace.setParam(2, id);
            trace.execute();
        }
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

void fillYear(db::Transaction& work) {
    const char* codes[] = {"MOW", "LED", "AER"};
    for (int c = 1; c <= 3; ++c) {
        db::Statement city(work, "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (?, ?, ?)");
        city.setParam(0, c);
        city.setParam(1, codes[c - 1]);
        city.setParam(2, codes[c - 1]);
        city.execute();
    }
    fillBlankType(work, 2, 0);
    fillBlankType(work, 11, 1'000'000);
}

bench::ReportWorld& world() {
    static bench::ReportWorld w("mv_numbered_registers_bench", fillYear);
    return w;
}

reports::Params office() {
    reports::Params p;
    using namespace reports::param;
    for (const char* text : {kShortName, kDirector, kBuhgalter}) p.set(text, "Агентство");
    for (const char* flag : {kFuel, "Afes", kCarryTypeOff}) p.setFlag(flag, true);
    p.set(kCarriage, 0);
    p.setFlag(registers::kAirlineChosen, false);
    p.set(registers::kAirline, "");
    return p;
}

void produceAndDiscard(const reports::ReportJob& job, const reports::Period& p) {
    reports::ReportRun run(world().connection(), p, office());
    if (!reports::produce(job, run)) throw std::runtime_error("the template did not open");
    std::filesystem::remove(mvExcel::lastSavedReport());
}

reports::Period january() { return {db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, 1, 31)}; }
reports::Period year() { return {db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, 12, 31)}; }

void BM_ClearingHouseSections(benchmark::State& state) {
    const bool wholeYear = state.range(0) != 0;
    auto job = reports::registerJob(registers::tkpSectionRegister());
    world();
    for (auto _ : state) produceAndDiscard(job, wholeYear ? year() : january());
    state.counters["coupons"] = wholeYear ? kCoupons : kJanuaryCoupons;
}
BENCHMARK(BM_ClearingHouseSections)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KrasairSaleRegister(benchmark::State& state) {
    const bool wholeYear = state.range(0) != 0;
    auto job = reports::registerJob(registers::krasairSaleRegister());
    world();
    for (auto _ : state) produceAndDiscard(job, wholeYear ? year() : january());
    state.counters["coupons"] = wholeYear ? kCoupons : kJanuaryCoupons;
}
BENCHMARK(BM_KrasairSaleRegister)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
