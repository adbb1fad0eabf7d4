// The blank movement reports end to end (query to saved workbook):
// - layout 5 over 100,000 blanks of one type in the six number windows,
//   one blank in fifty missing so that runs break, a fifth received in the
//   period;
// - the whole office over 100,000 blanks of 20 types, each held by one of
//   four cashiers since before the period, a tenth of them passed on to
//   another cashier in it.
// Run the Release build: blank_movement_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/report_world.h"
#include "reports/blanks/blank_movement.h"
#include "reports/blanks/blank_office.h"
#include "reports/common/blank_sections.h"
#include "reports/common/report_run.h"
#include "spreadsheet/mv_excel.h"

namespace {

constexpr int kBlanks = 100'000;

void fillLayout(db::Transaction& work) {
    db::Statement blank(work, "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN) values (?, 5, 'АА', ?, ?)");
    const long long windows[] = {10000000LL, 2410000000LL, 4410000000LL, 4210000000LL, 4015000000LL, 4515000000LL};
    for (int i = 0; i < kBlanks; ++i) {
        long long number = windows[i % 6] + (i / 6) + (i / 6) / 49;
        blank.setParam(0, i + 1);
        blank.setParam(1, std::to_string(number));
        blank.setParam(2, i % 5 == 0 ? db::DateTime::date(2024, 3, 10) : db::DateTime::date(2024, 1, 10));
        blank.execute();
    }
}

void fillOffice(db::Transaction& work) {
    for (int p = 0; p < 4; ++p) {
        db::Statement person(work, "insert into PERSON (IDPERSON, PERSONNAME) values (?, ?)");
        person.setParam(0, 50 + p);
        person.setParam(1, "Кассир " + std::to_string(p + 1));
        person.execute();
    }
    db::Statement blank(work,
                        "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON) "
                        "values (?, ?, 'АА', ?, ?, ?, ?)");
    db::Statement custody(work, "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (?, ?, ?, ?, ?)");
    int log = 0;
    for (int i = 0; i < kBlanks; ++i) {
        const int type = 1 + i % 20;
        const int holder = 50 + (i / 20) / 250 % 4;
        blank.setParam(0, i + 1);
        blank.setParam(1, type);
        blank.setParam(2, std::to_string(1000000000LL + i / 20));
        blank.setParam(3, db::DateTime::date(2024, 1, 10));
        blank.setParam(4, db::DateTime::date(2024, 1, 20));
        blank.setParam(5, holder);
        blank.execute();
        const bool passed = i % 10 == 0;
        custody.setParam(0, ++log);
        custody.setParam(1, i + 1);
        custody.setParam(2, holder);
        custody.setParam(3, db::DateTime::date(2024, 1, 20));
        custody.setParam(4, passed ? db::Value(db::DateTime::date(2024, 3, 15)) : db::Value());
        custody.execute();
        if (passed) {
            custody.setParam(0, ++log);
            custody.setParam(1, i + 1);
            custody.setParam(2, 50 + (holder - 49) % 4);
            custody.setParam(3, db::DateTime::date(2024, 3, 15));
            custody.setParam(4, db::Value());
            custody.execute();
        }
    }
}

// Each world is made once, when its first case runs, and removed at exit.
bench::ReportWorld& layoutWorld() {
    static bench::ReportWorld w("mv_blank_bench_layout", fillLayout);
    return w;
}

bench::ReportWorld& officeWorld() {
    static bench::ReportWorld w("mv_blank_bench_office", fillOffice);
    return w;
}

reports::Params params(int blank) {
    reports::Params p;
    for (const char* name : {reports::param::kShortName, reports::param::kDirector, reports::param::kBuhgalter,
                             reports::param::kPhone, reports::param::kEmail, reports::param::kCode})
        p.set(name, "x");
    p.set(reports::param::kBlank, blank);
    p.set(reports::param::kBlankName, "S7");
    p.setFlag(reports::param::kBlankChosen, false);
    p.set(reports::blanks::param::kSeries, "");
    p.setFlag(reports::blanks::param::kSeriesGiven, false);
    return p;
}

void produceAndDiscard(bench::ReportWorld& world, const reports::ReportJob& job, int blank) {
    // The world's folder is the current directory: reports are saved there.
    std::filesystem::current_path(world.folder());
    reports::ReportRun run(world.connection(), {db::DateTime::date(2024, 3, 1), db::DateTime::date(2024, 3, 31)},
                           params(blank));
    if (!reports::produce(job, run)) throw std::runtime_error("the template did not open");
    std::filesystem::remove(mvExcel::lastSavedReport());
}

void BM_Layout5(benchmark::State& state) {
    bench::ReportWorld& world = layoutWorld();
    auto job = reports::blanks::blankMovementJob(5, false);
    for (auto _ : state) produceAndDiscard(world, job, 5);
    state.counters["blanks"] = kBlanks;
}
BENCHMARK(BM_Layout5)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WholeOffice(benchmark::State& state) {
    bench::ReportWorld& world = officeWorld();
    auto job = reports::blanks::officeMovementJob();
    for (auto _ : state) produceAndDiscard(world, job, 0);
    state.counters["blanks"] = kBlanks;
}
BENCHMARK(BM_WholeOffice)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
