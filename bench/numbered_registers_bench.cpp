// The clearing house's four-section register and КрасЭйр's sale register
// end to end (query to saved workbook) over a year of sales of each blank
// type: 100,000 coupons (two per sale, 10,000 of them in January, the rest
// spread over February to December); every tenth sale a refund with a
// penalty on its blank, every tenth a void, every tenth an exchange; every
// third sale МВЛ; three route points per sale. Beside them the registers
// that join a blank's penalties to its first coupon, over the clearing
// house's refunds and exchanges: its own refund register, Орисант's, the
// standard one's layout 1, УралАвиа's, КрасЭйр's exchanges and the general
// МСО register. Each beside its floor (bench/floor.h). Run the Release
// build, each case in a process of its own:
//   bench/run-each.sh build-rel/bench/numbered_registers_bench

#include <benchmark/benchmark.h>

#include <string>

#include "bench/floor.h"
#include "bench/report_world.h"
#include "reports/common/report_run.h"
#include "reports/registers/airline_registers.h"
#include "reports/registers/general_registers.h"
#include "reports/registers/numbered_registers.h"
#include "reports/registers/uralavia_registers.h"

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
    for (const char* text : {kShortName, kDirector, kBuhgalter, kCode, kPhone, kEmail}) p.set(text, "Агентство");
    for (const char* flag : {kFuel, "Afes", kCarryTypeOff}) p.setFlag(flag, true);
    p.set(kCarriage, 0);
    p.setFlag(registers::kAirlineChosen, false);
    p.set(registers::kAirline, "");
    // the clearing house's blanks, chosen by id; none chosen by name
    p.set(kBlank, 2);
    p.setFlag(kBlankChosen, false);
    p.set(kBlankName, "");
    p.set(registers::kCarriageSuffix, "");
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

void BM_TkpRefundRegister(benchmark::State& state) { run(state, registers::tkpRefundRegister()); }
BENCHMARK(BM_TkpRefundRegister)->Apply(bench::januaryAndYear);

void BM_OrisantRefundRegister(benchmark::State& state) { run(state, registers::orisantRefundRegister()); }
BENCHMARK(BM_OrisantRefundRegister)->Apply(bench::januaryAndYear);

void BM_LayoutOneRefundRegister(benchmark::State& state) {
    run(state, registers::layoutOneRefundRegister("Реестр купонов возврат(ДД)1.xlt"));
}
BENCHMARK(BM_LayoutOneRefundRegister)->Apply(bench::januaryAndYear);

void BM_UralAviaRefundRegister(benchmark::State& state) {
    run(state, registers::uralaviaRefundRegister(false, false));
}
BENCHMARK(BM_UralAviaRefundRegister)->Apply(bench::januaryAndYear);

void BM_KrasairExchangeRegister(benchmark::State& state) { run(state, registers::krasairExchangeRegister(false)); }
BENCHMARK(BM_KrasairExchangeRegister)->Apply(bench::januaryAndYear);

void BM_GeneralMcoRegister(benchmark::State& state) { run(state, registers::generalMcoRegister()); }
BENCHMARK(BM_GeneralMcoRegister)->Apply(bench::januaryAndYear);

}  // namespace

BENCHMARK_MAIN();
