// The partner letters and the Брилон and КМВ registers end to end (query
// to saved workbook) over a year: 100,000 sales of one coupon and two route
// points each (10,000 in January, the rest spread over February to
// December) on the clearing-house, КМВ, ГазПромАвиа, X8 and "421" blank
// types, 10,000 refunds, penalties (each on the blank exchanged before it)
// and exchanges, and cash movements under
// the clearing-house codes. The register lists every blank type with the
// carriage lines off: 10,000 rows for January, 100,000 for the year. The
// registers (Брилон's, КМВ's) run beside their floors (bench/floor.h). Run
// the Release build, each case in a process of its own:
//   bench/run-each.sh build-rel/bench/partner_reports_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/floor.h"
#include "bench/report_world.h"
#include "reports/common/report_run.h"
#include "reports/partners/brilon_registers.h"
#include "reports/partners/kordis_letters.h"
#include "reports/partners/rovend_registers.h"
#include "reports/registers/named_registers.h"
#include "spreadsheet/mv_excel.h"

namespace {

constexpr int kSales = 100'000;
constexpr int kJanuarySales = 10'000;
constexpr int kOthers = 10'000;

int saleDay(int i) {
    if (i < kJanuarySales) return i * 31 / kJanuarySales;
    return 31 + (i - kJanuarySales) * 335 / (kSales - kJanuarySales);
}

void fillYear(db::Transaction& work) {
    db::Statement city(work, "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (?, ?, ?)");
    const char* codes[] = {"MOW", "LED", "AER"};
    for (int c = 1; c <= 3; ++c) {
        city.setParam(0, c);
        city.setParam(1, codes[c - 1]);
        city.setParam(2, codes[c - 1]);
        city.execute();
    }
    db::Statement bso(work, "insert into BSO (IDBSO, IDAIR, BSONAME) values (?, 1, ?)");
    for (const auto& [id, name] : {std::pair{44, "OP"}, {71, "421"}}) {
        bso.setParam(0, id);
        bso.setParam(1, name);
        bso.execute();
    }
    db::Statement sell(work,
                       "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, "
                       "BSONUMBER, IDBSOFINE, PRICE, PRICEP, TAXRU, AGS, CKS, FUEL, FINE, COMMISION) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db::Statement cupon(work,
                        "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PERSENT, COMMISION, PRICE, PRICEP, TAXRU, "
                        "AGS, CKS, FUEL, ITOGO, FLIGHT, TARIF_CODE) values (?, ?, 1, 7, ?, ?, ?, ?, ?, ?, ?, ?, "
                        "'101', 'YOW')");
    db::Statement trace(work, "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (?, ?, ?)");
    const int blanks[] = {2, 23, 44, 9, 71};
    const int others[] = {2, 2, 4, 6, 3};  // refunds, penalties, exchanges, voids
    for (int i = 0; i < kSales + kOthers; ++i) {
        const int id = i + 1;
        const bool sale = i < kSales;
        const int operation = sale ? (id % 10 == 0 ? 5 : 1) : others[id % 5];
        const int day = sale ? saleDay(i) : (i - kSales) * 366 / kOthers;
        const double price = operation == 2 ? -(500.0 + id % 900) : 1000.0 + id % 5000 + 0.25;
        const std::string number = std::to_string(1'000'000'000LL + id);
        sell.setParam(0, id);
        sell.setParam(1, blanks[id % 5]);
        sell.setParam(2, id % 3 + 1);
        sell.setParam(3, id % 4 == 0 ? 3 : 1);
        sell.setParam(4, id % 4 == 0 ? 3 : 1);
        sell.setParam(5, operation);
        sell.setParam(6, bench::dayOf(day, 9 * 60 + id % 600));
        sell.setParam(7, number);
        // A penalty falls on the blank exchanged just before it (id - 4), so
        // the exchange and МСО registers have rows.
        sell.setParam(8, operation == 4 ? db::Value(std::to_string(1'000'000'000LL + id - 4)) : db::Value());
        sell.setParam(9, operation == 4 ? price / 10 : price);
        sell.setParam(10, id % 7 == 0 ? db::Value(price / 3) : db::Value());
        sell.setParam(11, price / 10);
        sell.setParam(12, operation == 2 ? -10.0 : 10.0);
        sell.setParam(13, operation == 2 ? -30.0 : 30.0);
        sell.setParam(14, operation == 2 ? -12.5 : 12.5);
        sell.setParam(15, operation == 2 ? db::Value(-25.0) : db::Value());
        sell.setParam(16, price * 0.07);
        sell.execute();
        cupon.setParam(0, id);
        cupon.setParam(1, id);
        cupon.setParam(2, price * 0.07);
        cupon.setParam(3, price);
        cupon.setParam(4, id % 7 == 0 ? db::Value(price / 3) : db::Value());
        cupon.setParam(5, price / 10);
        cupon.setParam(6, operation == 2 ? -10.0 : 10.0);
        cupon.setParam(7, operation == 2 ? -30.0 : 30.0);
        cupon.setParam(8, operation == 2 ? -12.5 : 12.5);
        cupon.setParam(9, price * 1.2);
        cupon.execute();
        for (int p = 0; p < 2; ++p) {
            trace.setParam(0, 2 * id + p);
            trace.setParam(1, 1 + (id + p) % 3);
            trace.setParam(2, id);
            trace.execute();
        }
    }
    db::Statement code(work, "insert into INKASSACODE (IDINKASSACODE, INKASSACODENAME) values (?, ?)");
    const char* names[] = {"Тариф за а/б ТКП  ПК",        "Все таксы (А,Г,С)  ПК",   "Все таксы(ZZ)  ПК",
                           "Удержания- штафные санкции  ПК", "Возвращено тарифа  ПК", "Возвращено такс(А,Г,С)  ПК",
                           "Возвращено такс(ZZ)  ПК",      "Комиссионное воз. ПК"};
    for (int c = 0; c < 8; ++c) {
        code.setParam(0, 900 + c);
        code.setParam(1, names[c]);
        code.execute();
    }
    db::Statement cash(work, "insert into INKASSA (IDINKASSA, IDPERSON, INKASSADATE, SUMMA, CODE) values (?, 1, ?, ?, ?)");
    for (int i = 0; i < 3'660; ++i) {
        cash.setParam(0, i + 1);
        cash.setParam(1, bench::dayOf(i / 10, 18 * 60));
        cash.setParam(2, 100.0 + i % 50);
        cash.setParam(3, 900 + i % 9);  // the ninth code is none of the patterns
        cash.execute();
    }
}

bench::ReportWorld& world() {
    static bench::ReportWorld w("mv_partner_bench", fillYear);
    return w;
}

reports::Params params(int blank = 44) {
    using namespace reports::param;
    reports::Params p;
    for (const char* text : {kShortName, kDirector, kBuhgalter}) p.set(text, "Морвел");
    p.setFlag(kCarryTypeOff, true);
    p.set(kCarriage, 0);
    p.setFlag(kBlankChosen, false);
    p.set(kBlankName, "");
    p.set(kBlank, blank);
    p.set(partners::kKmvChoice, 1);
    return p;
}

reports::Period period(bool year) {
    return year ? reports::Period{db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, 12, 31)}
                : reports::Period{db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, 1, 31)};
}

void run(benchmark::State& state, const reports::ReportJob& job) {
    const reports::Period p = period(state.range(0) != 0);
    world();
    for (auto _ : state) {
        reports::ReportRun report(world().connection(), p, params());
        if (!reports::produce(job, report)) throw std::runtime_error("the template did not open");
        std::filesystem::remove(mvExcel::lastSavedReport());
    }
}

void BM_KordisTenDayReport(benchmark::State& state) { run(state, reports::letterJob(partners::kordisTenDayReport())); }
BENCHMARK(BM_KordisTenDayReport)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_KmvLetter(benchmark::State& state) { run(state, reports::letterJob(partners::kmvLetter())); }
BENCHMARK(BM_KmvLetter)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GazPromAviaLetter(benchmark::State& state) { run(state, reports::letterJob(partners::gazPromAviaLetter())); }
BENCHMARK(BM_GazPromAviaLetter)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TzlLetter(benchmark::State& state) { run(state, reports::letterJob(partners::tzlLetter())); }
BENCHMARK(BM_TzlLetter)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A register beside its floor, of the blank type `blank` where the
// register reads one.
void registerBesideFloor(benchmark::State& state, const reports::RegisterLayout& layout, int blank = 44) {
    const reports::Period p = period(state.range(0) != 0);
    auto job = reports::registerJob(layout);
    const std::filesystem::path floorFile = world().folder() / "floor.xlsx";
    bench::reportBesideFloor(
        state,
        [&] {
            reports::ReportRun run(world().connection(), p, params(blank));
            return bench::registerFloor(layout, run, floorFile);
        },
        [&] {
            reports::ReportRun run(world().connection(), p, params(blank));
            if (!reports::produce(job, run)) throw std::runtime_error("the template did not open");
            std::filesystem::remove(mvExcel::lastSavedReport());
        });
}

// Every blank type, carriage lines off: 10,000 rows (January) or 100,000.
void BM_BrilonSaleRegister(benchmark::State& state) {
    registerBesideFloor(state, partners::brilonRegister(partners::BrilonRegister::Sales));
}
BENCHMARK(BM_BrilonSaleRegister)->Apply(bench::januaryAndYear);

// The refunds with their penalties joined: 4,000 first coupons over the year.
void BM_BrilonRefundRegister(benchmark::State& state) {
    registerBesideFloor(state, partners::brilonRegister(partners::BrilonRegister::Refunds));
}
BENCHMARK(BM_BrilonRefundRegister)->Apply(bench::januaryAndYear);

// The exchanges that carry a penalty blank: 2,000 over the year, each
// exchange's penalty blank sought by its number.
void BM_BrilonExchangeRegister(benchmark::State& state) {
    registerBesideFloor(state, partners::brilonRegister(partners::BrilonRegister::Exchanges));
}
BENCHMARK(BM_BrilonExchangeRegister)->Apply(bench::januaryAndYear);

// The voids grouped by the first two digits of the number, with totals.
void BM_BrilonVoidRegister(benchmark::State& state) {
    registerBesideFloor(state, partners::brilonRegister(partners::BrilonRegister::Voids));
}
BENCHMARK(BM_BrilonVoidRegister)->Apply(bench::januaryAndYear);

// The refunds and exchanges with a penalty blank, one row per penalty.
void BM_BrilonMsoRegister(benchmark::State& state) {
    registerBesideFloor(state, partners::brilonRegister(partners::BrilonRegister::Mso));
}
BENCHMARK(BM_BrilonMsoRegister)->Apply(bench::januaryAndYear);

// КМВ's sales and voids of its blank type (23, the office's default): a
// fifth of the sales.
void BM_KmvSaleRegister(benchmark::State& state) { registerBesideFloor(state, partners::kmvSaleRegister(), 23); }
BENCHMARK(BM_KmvSaleRegister)->Apply(bench::januaryAndYear);

// КМВ's refunds: ВимАвиа's refund register of the КМВ blank type, each
// refunded blank's sale date sought by its number.
void BM_KmvRefundRegister(benchmark::State& state) {
    registerBesideFloor(state, registers::vimaviaReturnRegister(), 23);
}
BENCHMARK(BM_KmvRefundRegister)->Apply(bench::januaryAndYear);

}  // namespace

BENCHMARK_MAIN();
