// The general and airport sale registers and Аэрофлот's forward sale
// register end to end (query to saved workbook) over a year of 100,000
// coupons of blank type 1 (10,000 of them in January; see
// bench::addCouponYear), the blank type the report configuration also
// assigns to the airport; and their refund registers, which join each
// refunded blank's penalties summed. Each beside its floor (bench/floor.h).
// Run the Release build, each case in a process of its own:
//   bench/run-each.sh build-rel/bench/coupon_registers_bench

#include <benchmark/benchmark.h>


#include "bench/floor.h"
#include "bench/report_world.h"
#include "reports/common/report_run.h"
#include "reports/registers/aeroflot_registers.h"
#include "reports/registers/airport_registers.h"
#include "reports/registers/general_registers.h"

namespace {

constexpr int kCoupons = 100'000;
constexpr int kJanuaryCoupons = 10'000;

void fillYear(db::Transaction& work) {
    bench::addCities(work);
    bench::addCouponYear(work, 1, 0, kCoupons, kJanuaryCoupons);
    db::Statement(work, "insert into REPORT (IDREPORT, REPORTNAME, REPORTCODE, BSOCODE) values (1, 'Аэропорт', 1, 1)")
        .execute();
}

bench::ReportWorld& world() {
    static bench::ReportWorld w("mv_coupon_registers_bench", fillYear);
    return w;
}

reports::Params office() {
    reports::Params p;
    using namespace reports::param;
    for (const char* text : {kShortName, kDirector, kBuhgalter, kCode, kPhone, kEmail}) p.set(text, "Агентство");
    for (const char* flag : {kFuel, kCarryTypeOff}) p.setFlag(flag, true);
    p.set(kCarriage, 0);
    p.setFlag(kBlankChosen, false);
    p.set(kBlankName, "");
    return p;
}

// The register beside its floor.
void run(benchmark::State& state, const reports::RegisterLayout& layout) {
    bench::registerBesideFloor(state, world(), layout, bench::januaryOrYear(state), office());
    state.counters["coupons"] = state.range(0) != 0 ? kCoupons : kJanuaryCoupons;
}

void BM_GeneralSaleRegister(benchmark::State& state) { run(state, registers::generalSaleRegister()); }
void BM_AirportSaleRegister(benchmark::State& state) { run(state, registers::airportSaleRegister()); }
void BM_AeroflotSaleRegister(benchmark::State& state) { run(state, registers::aeroflotSaleRegister()); }
void BM_GeneralRefundRegister(benchmark::State& state) { run(state, registers::generalRefundRegister()); }
void BM_AirportRefundRegister(benchmark::State& state) { run(state, registers::airportRefundRegister()); }
void BM_AeroflotRefundRegister(benchmark::State& state) { run(state, registers::aeroflotRefundRegister()); }

BENCHMARK(BM_GeneralSaleRegister)->Apply(bench::januaryAndYear);
BENCHMARK(BM_AirportSaleRegister)->Apply(bench::januaryAndYear);
BENCHMARK(BM_AeroflotSaleRegister)->Apply(bench::januaryAndYear);
BENCHMARK(BM_GeneralRefundRegister)->Apply(bench::januaryAndYear);
BENCHMARK(BM_AirportRefundRegister)->Apply(bench::januaryAndYear);
BENCHMARK(BM_AeroflotRefundRegister)->Apply(bench::januaryAndYear);

}  // namespace

BENCHMARK_MAIN();
