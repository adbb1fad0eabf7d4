// The clearing house's four-section register and КрасЭйр's sale register
// end to end (query to saved workbook) over a year of sales of each blank
// type: 100,000 coupons (two per sale, 10,000 of them in January, the rest
// spread over February to December); every tenth sale a refund with a
// penalty on its blank, every tenth a void, every tenth an exchange; every
// third sale МВЛ; three route points per sale. Each beside its floor
// (bench/floor.h). Run the Release build, each case in a process of its own:
//   bench/run-each.sh build-rel/bench/numbered_registers_bench

#include <benchmark/benchmark.h>

#include <string>

#include "bench/floor.h"
#include "bench/report_world.h"
#include "reports/common/report_run.h"
#include "reports/registers/numbered_registers.h"

namespace {

constexpr int kCoupons = 100'000;
constexpr int kJanuaryCoupons = 10'000;

void fillYear(db::Transaction& work) {
    bench::addCities(work);
    bench::addCouponYear(work, 2, 0, kCoupons, kJanuaryCoupons);
    bench::addCouponYear(work, 11, 1'000'000, kCoupons, kJanuaryCoupons);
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

// The register beside its floor.
void run(benchmark::State& state, const reports::RegisterLayout& layout) {
    bench::registerBesideFloor(state, world(), layout, bench::januaryOrYear(state), office());
    state.counters["coupons"] = state.range(0) != 0 ? kCoupons : kJanuaryCoupons;
}

void BM_ClearingHouseSections(benchmark::State& state) { run(state, registers::tkpSectionRegister()); }
BENCHMARK(BM_ClearingHouseSections)->Apply(bench::januaryAndYear);

void BM_KrasairSaleRegister(benchmark::State& state) { run(state, registers::krasairSaleRegister()); }
BENCHMARK(BM_KrasairSaleRegister)->Apply(bench::januaryAndYear);

}  // namespace

BENCHMARK_MAIN();
