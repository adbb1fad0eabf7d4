// Letters and registers end to end (query to saved workbook) over a database
// of a year of sales: 100,000 coupons that the sale registers list (sales,
// voids, free tickets, exchanges of blank type 13; two coupons and three
// route points per sale; 10,000 of them in January, the rest spread over
// February to December) and 10,000 more (refunds, penalties, another blank
// type) that the letters also read. Run the Release build:
//   reports_bench --benchmark_filter=Letter
// The register is also measured against its floor in the same run: the
// same statements read through the bare client (a prepared statement and its
// typed reads, no dataset) and the same cells written by libxlsxwriter in
// its constant-memory mode. peak_MB is the process's peak resident size so
// far: run one case per process (bench/run-each.sh) to read it.

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <string>
#include <vector>

#include "bench/floor.h"
#include "bench/report_world.h"
#include "platform/db/sql_builder.h"
#include "reports/common/register_engine.h"
#include "reports/common/report_run.h"
#include "reports/letters/ku_428_letter.h"
#include "reports/registers/airline_registers.h"
#include "spreadsheet/mv_excel.h"

namespace {

constexpr int kRegisterCoupons = 100'000;
constexpr int kJanuaryCoupons = 10'000;
constexpr int kOtherCoupons = 10'000;

// The day of the year (0 = 1 January) of the i-th register coupon.
int registerDay(int i) {
    if (i < kJanuaryCoupons) return i * 31 / kJanuaryCoupons;
    return 31 + (i - kJanuaryCoupons) * 335 / (kRegisterCoupons - kJanuaryCoupons);
}

void fillYear(db::Transaction& work) {
    for (int c = 1; c <= 3; ++c) {
        db::Statement city(work, "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (?, ?, ?)");
        const char* codes[] = {"MOW", "LED", "AER"};
        city.setParam(0, c);
        city.setParam(1, codes[c - 1]);
        city.setParam(2, codes[c - 1]);
        city.execute();
    }
    db::Statement sell(work,
                       "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, "
                       "BSONUMBER, IDBSOFINE) values (?, ?, ?, ?, ?, ?, ?, ?)");
    db::Statement cupon(work,
                        "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PERSENT, COMMISION, PRICE, PRICEP, "
                        "TAXRU, AGS, CKS, FUEL, ITOGO, TARIF_CODE) values (?, ?, ?, 7, ?, ?, ?, ?, ?, ?, ?, ?, 'YOW')");
    db::Statement trace(work, "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (?, ?, ?)");
    int couponId = 0;
    int traceId = 0;
    auto addSale = [&](int id, int blank, db::Value carriage, int operation, const db::DateTime& when,
                       int coupons, double price) {
        sell.setParam(0, id);
        sell.setParam(1, blank);
        sell.setParam(2, carriage);
        sell.setParam(3, id % 7 == 0 ? 7 : 1);
        sell.setParam(4, operation);
        sell.setParam(5, when);
        sell.setParam(6, std::to_string(1'300'000'000LL + id));
        sell.setParam(7, operation == 4 ? db::Value(std::to_string(1'300'000'000LL + id - 1)) : db::Value());
        sell.execute();
        for (int k = 1; k <= coupons; ++k) {
            cupon.setParam(0, ++couponId);
            cupon.setParam(1, id);
            cupon.setParam(2, k);
            cupon.setParam(3, price * 0.07);
            cupon.setParam(4, price);
            cupon.setParam(5, id % 7 == 0 ? db::Value(price / 3) : db::Value());
            cupon.setParam(6, price / 10);
            cupon.setParam(7, operation == 2 ? -50.0 : 50.0);
            cupon.setParam(8, operation == 2 ? -10.0 : 10.0);
            cupon.setParam(9, operation == 2 ? -30.0 : 30.0);
            cupon.setParam(10, price * 1.2);
            cupon.execute();
        }
        for (int k = 0; k < (operation == 1 ? 3 : 0); ++k) {
            trace.setParam(0, ++traceId);
            trace.setParam(1, (id + k) % 3 + 1);
            trace.setParam(2, id);
            trace.execute();
        }
    };
    // The register coupons: two per sale.
    const int operations[] = {1, 1, 1, 1, 1, 1, 1, 3, 5, 6};
    for (int i = 0; i < kRegisterCoupons; i += 2) {
        int id = i / 2 + 1;
        db::Value carriage = id % 10 == 0 ? db::Value() : db::Value(2);
        addSale(id, 13, carriage, operations[id % 10], bench::dayOf(registerDay(i), 9 * 60 + id % 600), 2,
                1000.0 + id % 5000 + 0.25);
    }
    // Refunds, penalties and sales of another blank type, one coupon each.
    for (int j = 0; j < kOtherCoupons; ++j) {
        int id = kRegisterCoupons + j + 1;
        int operation = j % 5 == 0 ? 4 : 2;
        int blank = j % 4 == 0 ? 12 : 13;
        addSale(id, blank, db::Value(j % 9 == 0 ? 1 : 2), blank == 12 ? 1 : operation,
                bench::dayOf(j * 366 / kOtherCoupons, 12 * 60 + j % 600), 1, blank == 12 ? 700.5 : -(500.0 + j % 900));
    }
}

bench::ReportWorld& world() {
    static bench::ReportWorld w("mv_reports_bench", fillYear);
    return w;
}

reports::Params params(int blank) {
    reports::Params p;
    p.set(reports::param::kShortName, "Агентство");
    p.set(reports::param::kDirector, "Директор");
    p.set(reports::param::kBuhgalter, "Бухгалтер");
    p.setFlag(reports::param::kFuel, false);
    p.setFlag(reports::param::kCarryTypeOff, false);
    p.set(reports::param::kCarriage, 0);
    p.set(reports::param::kBlank, blank);
    p.set("CarriageSuffix", " по  ВВЛ");
    return p;
}

reports::Period period(int firstMonth, int lastMonth, int lastDay) {
    return {db::DateTime::date(2024, firstMonth, 1), db::DateTime::date(2024, lastMonth, lastDay)};
}

void produceAndDiscard(const reports::ReportJob& job, const reports::Period& p, int blank) {
    reports::ReportRun run(world().connection(), p, params(blank));
    if (!reports::produce(job, run)) throw std::runtime_error("the template did not open");
    std::filesystem::remove(mvExcel::lastSavedReport());
}

void BM_Letter(benchmark::State& state) {
    const bool ku = state.range(0) == 13;
    const bool year = state.range(1) != 0;
    auto job = reports::letterJob(letters::ku428Letter(ku ? letters::kKatekAviaTemplate : letters::kMavialTemplate));
    reports::Period p = year ? period(1, 12, 31) : period(3, 3, 31);
    world();
    for (auto _ : state) produceAndDiscard(job, p, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Letter)
    ->ArgNames({"blank", "year"})
    ->Args({13, 0})
    ->Args({13, 1})
    ->Args({12, 0})
    ->Args({12, 1})
    ->Unit(benchmark::kMillisecond);

// The alternative sale register: route, tariff code, two counts, amounts.
void BM_SaleRegisterWithRoutes(benchmark::State& state) {
    const bool year = state.range(0) != 0;
    auto job = reports::registerJob(registers::layoutOneSaleRegister("Реестр купонов продажа(ДД)1.xlt"));
    reports::Period p = year ? period(1, 12, 31) : period(1, 1, 31);
    world();
    for (auto _ : state) produceAndDiscard(job, p, 13);
    state.counters["rows"] = year ? kRegisterCoupons : kJanuaryCoupons;
    state.counters["peak_MB"] = bench::peakMegabytes();
}
BENCHMARK(BM_SaleRegisterWithRoutes)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The floor of that register: its count statements and its two statements
// (rows, routes) through the bare client, the same twelve cells per row and
// the counts through libxlsxwriter's constant-memory mode. Returns the rows
// written.
std::size_t registerFloor(const reports::Period& p, const std::filesystem::path& file) {
    reports::ReportRun run(world().connection(), p, params(13));
    const reports::RegisterLayout layout = registers::layoutOneSaleRegister("x.xlt");
    const std::vector<db::Value> counts = bench::runCountBlocks(layout.blocks, run);
    std::unordered_map<std::int64_t, std::string> routes;
    auto route = run.openCursor(layout.lookups.front().lines);
    while (route->fetch()) {
        std::string& r = routes[route->getInt64(0)];
        if (!r.empty()) r += '-';
        r += route->getString(1);
    }
    bench::FloorSheet sheet(file);
    lxw_worksheet* ws = sheet.sheet();
    auto rows = run.openCursor(layout.sections.front().lines);
    auto column = [&](const char* name) { return static_cast<std::size_t>(rows->columnIndex(name)); };
    const std::size_t idsell = column("IDSELL"), number = column("NUMBER"), sold = column("SELLDATE"),
                      tariff = column("TARIF_CODE"), price = column("PRICE"), priceP = column("PRICEP"),
                      ags = column("AGS"), cks = column("CKS"), percent = column("PERSENT"), fuel = column("FUEL"),
                      commission = column("COMMISION");
    std::size_t n = 0;
    while (rows->fetch()) {
        auto r = static_cast<lxw_row_t>(8 + n);
        ++n;
        db::DateTime d = rows->getDateTime(sold);
        lxw_datetime when{d.year, d.month, d.day, d.hour, d.minute, static_cast<double>(d.second)};
        double fare = rows->getDouble(price) + rows->getDouble(priceP);
        double fees = rows->getDouble(ags) + rows->getDouble(cks);
        worksheet_write_number(ws, r, 0, static_cast<double>(n), nullptr);
        worksheet_write_string(ws, r, 1, rows->getString(number).c_str(), nullptr);
        worksheet_write_datetime(ws, r, 2, &when, nullptr);
        auto found = routes.find(rows->getInt64(idsell));
        worksheet_write_string(ws, r, 3, found == routes.end() ? "" : found->second.c_str(), nullptr);
        worksheet_write_string(ws, r, 4, rows->getString(tariff).c_str(), nullptr);
        worksheet_write_number(ws, r, 5, fare, nullptr);
        worksheet_write_number(ws, r, 6, fees, nullptr);
        worksheet_write_number(ws, r, 7, std::round((fare + fees) * 100) / 100, nullptr);
        worksheet_write_number(ws, r, 8, rows->getDouble(percent), nullptr);
        worksheet_write_number(ws, r, 10, rows->getDouble(fuel), nullptr);
        worksheet_write_number(ws, r, 11, std::round((fare + fees + rows->getDouble(fuel) - rows->getDouble(commission)) * 100) / 100, nullptr);
    }
    // The counts stand under the list.
    for (std::size_t i = 0; i < counts.size(); ++i) sheet.write(static_cast<lxw_row_t>(9 + n), 2, counts[i]);
    sheet.close();
    return n;
}

// The register and its floor in turn, each iteration: the time is the
// register's, the counters give the floor's and the ratio.
void BM_SaleRegisterAgainstFloor(benchmark::State& state) {
    const bool year = state.range(0) != 0;
    auto job = reports::registerJob(registers::layoutOneSaleRegister("Реестр купонов продажа(ДД)1.xlt"));
    reports::Period p = year ? period(1, 12, 31) : period(1, 1, 31);
    const std::filesystem::path floorFile = world().folder() / "floor.xlsx";
    bench::reportBesideFloor(state, [&] { return registerFloor(p, floorFile); }, [&] { produceAndDiscard(job, p, 13); });
}
BENCHMARK(BM_SaleRegisterAgainstFloor)->Apply(bench::januaryAndYear);

}  // namespace

BENCHMARK_MAIN();
