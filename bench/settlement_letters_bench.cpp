// The general letter, the clearing-house report and the letters of ДАЛ (over
// the sales) and Орисант end to end (query to saved workbook) over a year of
// 100,000 coupons: sales, refunds, penalties and voids on seven blank types,
// every carriage type, the clearing house's blank type 2 spread over 40
// airlines. Run the Release build:
//   settlement_letters_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/report_world.h"
#include "reports/common/report_run.h"
#include "reports/letters/multi_section_letters.h"
#include "reports/letters/settlement_letters.h"
#include "spreadsheet/mv_excel.h"

namespace {

constexpr int kCoupons = 100'000;
constexpr int kAirlines = 40;

void fillYear(db::Transaction& work) {
    db::Statement airline(work,
                          "insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE) values (?, ?, ?)");
    for (int a = 0; a < kAirlines; ++a) {
        airline.setParam(0, 100 + a);
        airline.setParam(1, "Авиакомпания " + std::to_string(a));
        airline.setParam(2, "Z" + std::to_string(a));
        airline.execute();
    }
    db::Statement sell(work,
                       "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, "
                       "BSONUMBER, IDBSOFINE, PRICE, TAXRU, AGS, CKS) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db::Statement cupon(work,
                        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION, PRICE, PRICEP, TAXRU, "
                        "AGS, CKS, FUEL, FINE, ITOGO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const int blanks[] = {2, 2, 2, 1, 4, 5, 13, 15, 16};
    const int operations[] = {1, 1, 1, 1, 1, 1, 2, 4, 3, 6};
    int couponId = 0;
    // Two coupons per ticket, spread evenly over the year.
    for (int i = 0; i < kCoupons / 2; ++i) {
        const int id = i + 1;
        const int operation = operations[id % 10];
        const int blank = blanks[id % 9];
        const std::string number = std::to_string(1'000'000'000LL + id);
        const double price = operation == 2 ? -(500.0 + id % 900) : 1000.0 + id % 5000 + 0.25;
        sell.setParam(0, id);
        sell.setParam(1, blank);
        sell.setParam(2, id % 3 + 1);
        sell.setParam(3, id % 5 == 0 ? 3 : (id % 7 == 0 ? 7 : 1));
        sell.setParam(4, operation);
        sell.setParam(5, bench::dayOf(i * 366 / (kCoupons / 2), 9 * 60 + id % 600));
        sell.setParam(6, number);
        sell.setParam(7, operation == 4 ? db::Value(std::to_string(1'000'000'000LL + id - 1)) : db::Value());
        // The sale's own amounts (its two coupons'); a penalty's is its fine.
        sell.setParam(8, operation == 4 ? price / 10 : 2 * price);
        sell.setParam(9, price / 5);
        sell.setParam(10, operation == 2 ? -20.0 : 20.0);
        sell.setParam(11, operation == 2 ? -60.0 : 60.0);
        sell.execute();
        for (int k = 1; k <= 2; ++k) {
            cupon.setParam(0, ++couponId);
            cupon.setParam(1, id);
            cupon.setParam(2, 100 + id % kAirlines);
            cupon.setParam(3, k);
            cupon.setParam(4, price * 0.07);
            cupon.setParam(5, price);
            cupon.setParam(6, id % 7 == 0 ? db::Value(price / 3) : db::Value());
            cupon.setParam(7, price / 10);
            cupon.setParam(8, operation == 2 ? -10.0 : 10.0);
            cupon.setParam(9, operation == 2 ? -30.0 : 30.0);
            cupon.setParam(10, operation == 2 ? -12.5 : 12.5);
            cupon.setParam(11, operation == 2 ? db::Value(-25.0) : db::Value());
            cupon.setParam(12, price * 1.2);
            cupon.execute();
        }
    }
}

bench::ReportWorld& world() {
    static bench::ReportWorld w("mv_letters_bench", fillYear);
    return w;
}

reports::Params params() {
    using namespace reports::param;
    reports::Params p;
    for (const char* text : {kShortName, kDirector, kBuhgalter, kPhone, kEmail, kCode}) p.set(text, "Морвел");
    p.setFlag(kFuel, false);
    p.setFlag(kCarryTypeOff, false);
    p.set(kCarriage, 0);
    p.setFlag(kIntApart, true);
    p.setFlag(kBlankChosen, false);
    p.set(kBlankName, "");
    p.set(letters::kCutOffDayAfter, letters::orisantCutOffDayAfter());
    return p;
}

reports::Period period(bool year) {
    return year ? reports::Period{db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, 12, 31)}
                : reports::Period{db::DateTime::date(2024, 3, 1), db::DateTime::date(2024, 3, 31)};
}

void run(benchmark::State& state, const reports::LetterLayout& layout) {
    const reports::Period p = period(state.range(0) != 0);
    world();
    auto job = reports::letterJob(layout);
    for (auto _ : state) {
        reports::ReportRun report(world().connection(), p, params());
        if (!reports::produce(job, report)) throw std::runtime_error("the template did not open");
        std::filesystem::remove(mvExcel::lastSavedReport());
    }
}

// Every blank type, ИНТ apart: 12 sum blocks and 9 count blocks.
void BM_GeneralLetter(benchmark::State& state) { run(state, letters::generalLetter()); }
BENCHMARK(BM_GeneralLetter)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 40 airlines on blank type 2: one airline query and five grouped ones.
void BM_ClearingReport(benchmark::State& state) { run(state, letters::clearingReport()); }
BENCHMARK(BM_ClearingReport)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Blank type 4 over SELL: 33 blocks.
void BM_DalLetter(benchmark::State& state) { run(state, letters::dalLetter()); }
BENCHMARK(BM_DalLetter)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Blank types 1 and 2 by pay kind: 35 queries, six of them over the penalties.
void BM_OrisantLetter(benchmark::State& state) { run(state, letters::orisantLetter(true)); }
BENCHMARK(BM_OrisantLetter)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
