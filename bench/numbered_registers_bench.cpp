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
