// The cashier reports end to end (query to saved workbook) over a year of
// sales: 100,000 coupons (two per sale, 10,000 of them in January, the rest
// spread over February to December), pay kinds cash, cash plus payment
// order, bank transfer and military voucher, three route points per sale,
// every tenth sale a refund with a penalty on its blank. Besides the
// cashier's day: the daily report, the cash-desk statistics, the commission
// invoice and act, and the turnover per airline, each over January (10,000
// coupons) and the year, so the ratio of the two shows how a report's cost
// follows its period. Run the Release build, one report per process when
// its peak memory is wanted:
//   cashier_bench --benchmark_filter=Detail

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/report_world.h"
#include "platform/db/sql_builder.h"
#include "reports/cashier/cashier_day.h"
#include "reports/cashier/commission_documents.h"
#include "reports/cashier/daily_report.h"
#include "reports/cashier/desk_statistics.h"
#include "reports/common/cross_tab.h"
#include "reports/common/report_run.h"
#include "reports/turnover/airline_turnover.h"
#include "spreadsheet/mv_excel.h"

namespace {

constexpr int kCoupons = 100'000;
constexpr int kJanuaryCoupons = 10'000;

int dayOfCoupon(int i) {
    if (i < kJanuaryCoupons) return i * 31 / kJanuaryCoupons;
    return 31 + (i - kJanuaryCoupons) * 335 / (kCoupons - kJanuaryCoupons);
}

void fillYear(db::Transaction& work) {
    bench::addCities(work);
    bench::addCashiers(work, 501, 5);
    db::Statement sell(work,
                       "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, "
                       "IDPERSON, SELLDATE, BSONUMBER, IDBSOFINE, PRICE, VSEGOSPASS) "
                       "values (?, 13, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db::Statement cupon(work,
                        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION, PRICE, PRICEP, "
                        "TAXRU, AGS, CKS, FUEL, BACKPAY) values (?, ?, 10, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db::Statement trace(work, "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (?, ?, ?)");
    const int pays[] = {1, 1, 1, 7, 2, 3, 1, 5, 1, 4};
    int couponId = 0;
    int traceId = 0;
    int penaltyId = kCoupons;
    for (int i = 0; i < kCoupons; i += 2) {
        int id = i / 2 + 1;
        bool refund = id % 10 == 0;
        int pay = pays[id % 10 == 0 ? 0 : id % 10];
        db::DateTime when = bench::dayOf(dayOfCoupon(i), 9 * 60 + id % 600);
        std::string number = std::to_string(1'300'000'000LL + id);
        double price = (refund ? -1.0 : 1.0) * (1000.0 + id % 5000 + 0.25);
        sell.setParam(0, id);
        sell.setParam(1, pay);
        sell.setParam(2, pay);
        sell.setParam(3, refund ? 2 : 1);
        sell.setParam(4, 501 + id % 5);
        sell.setParam(5, when);
        sell.setParam(6, number);
        sell.setParam(7, db::Value());
        sell.setParam(8, db::Value());
        sell.setParam(9, price * 1.3);
        sell.execute();
        for (int k = 1; k <= 2; ++k) {
            cupon.setParam(0, ++couponId);
            cupon.setParam(1, id);
            cupon.setParam(2, k);
            cupon.setParam(3, price * 0.07);
            cupon.setParam(4, price);
            cupon.setParam(5, pay == 7 ? db::Value(price / 3) : db::Value());
            cupon.setParam(6, price / 10);
            cupon.setParam(7, refund ? -10.0 : 10.0);
            cupon.setParam(8, refund ? -30.0 : 30.0);
            cupon.setParam(9, price * 0.05);
            cupon.setParam(10, refund ? db::Value(-50.0) : db::Value());
            cupon.execute();
        }
        for (int k = 0; k < 3; ++k) {
            trace.setParam(0, ++traceId);
            trace.setParam(1, (id + k) % 3 + 1);
            trace.setParam(2, id);
            trace.execute();
        }
        if (refund) {
            sell.setParam(0, ++penaltyId);
            sell.setParam(1, 1);
            sell.setParam(2, 1);
            sell.setParam(3, 4);
            sell.setParam(4, 501 + id % 5);
            sell.setParam(5, when);
            sell.setParam(6, std::to_string(1'400'000'000LL + penaltyId));
            sell.setParam(7, number);
            sell.setParam(8, 300.0);
            sell.setParam(9, db::Value());
            sell.execute();
        }
    }
}

bench::ReportWorld& world() {
    static bench::ReportWorld w("mv_cashier_bench", fillYear);
    return w;
}

// The window with nothing chosen.
reports::Params nothingChosen(const reports::Period& period) {
    reports::Params p;
    for (const char* name : {"Person", "Airline", "Blank", "Operation", "CarryType", "Pay"})
        p.setFlag(std::string(name) + "Chosen", false);
    for (const char* name : {"BlankIsK95", "BlankById", "OperationIsSale", "OperationIsOther", "OnlyCashiers", "Afes",
                             "DepartureChosen", "DepartureEndChosen"})
        p.setFlag(name, false);
    p.set("PersonName", "");
    p.set("FirstDayAfter", reports::nextDay(period.begin));
    return p;
}

// The office's texts and switches the other reports read, all off.
void addOfficeParams(reports::Params& p, const reports::Period& period) {
    for (const char* name : {reports::param::kShortName, reports::param::kDirector, reports::param::kBuhgalter})
        p.set(name, "x");
    p.setFlag("NDS", false);
    p.setFlag(reports::param::kBlankChosen, false);
    p.set(reports::param::kBlankName, "");
    p.set("DayText", reports::dateText(period.begin));
    p.set("PlaceName", "Основная касса");
}

void produceAndDiscard(const reports::ReportJob& job, const reports::Period& p) {
    reports::Params params = nothingChosen(p);
    addOfficeParams(params, p);
    reports::ReportRun run(world().connection(), p, params);
    if (!reports::produce(job, run)) throw std::runtime_error("the template did not open");
    std::filesystem::remove(mvExcel::lastSavedReport());
}

reports::Period january() { return {db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, 1, 31)}; }
reports::Period year() { return {db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, 12, 31)}; }

// The detailed form: one row per coupon with its route and refunded sale.
void BM_CashierDayDetail(benchmark::State& state) {
    const bool wholeYear = state.range(0) != 0;
    auto job = reports::sectionedJob(cashier::cashierDayDetail());
    world();
    for (auto _ : state) produceAndDiscard(job, wholeYear ? year() : january());
    state.counters["coupons"] = wholeYear ? kCoupons : kJanuaryCoupons;
}
BENCHMARK(BM_CashierDayDetail)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The summary form over the year.
void BM_CashierDaySummary(benchmark::State& state) {
    auto job = reports::foldJob(cashier::cashierDaySummary());
    world();
    for (auto _ : state) produceAndDiscard(job, year());
}
BENCHMARK(BM_CashierDaySummary)->Unit(benchmark::kMillisecond)->Iterations(3);

reports::Period periodOf(const benchmark::State& state) { return state.range(0) != 0 ? year() : january(); }

void countCoupons(benchmark::State& state) { state.counters["coupons"] = state.range(0) != 0 ? kCoupons : kJanuaryCoupons; }

// The daily report over a period of many days: every coupon in its six
// sections.
void BM_DailyReport(benchmark::State& state) {
    auto job = reports::sectionedJob(cashier::dailyReport());
    world();
    for (auto _ : state) produceAndDiscard(job, periodOf(state));
    countCoupons(state);
}
BENCHMARK(BM_DailyReport)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of the cash-desk statistics: the same statements of its three
// workbooks through the bare client, each day sum written into its day's
// row and its cashier's column with libxlsxwriter's constant-memory mode.
void deskStatisticsFloor(const reports::Period& p, const std::filesystem::path& file) {
    reports::Params params = nothingChosen(p);
    reports::ReportRun run(world().connection(), p, params);
    auto statement = [&](const std::vector<reports::SqlLine>& lines) { return run.openCursor(lines); };
    for (const reports::CrossTabLayout& layout : cashier::deskStatistics()) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(file.c_str(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Статистика");
        std::unordered_map<std::string, lxw_col_t> columnOf;
        auto columns = statement(layout.columnLines);
        while (columns->fetch()) {
            std::string key;
            for (const std::string& field : layout.columnKey)
                key += columns->getString(static_cast<std::size_t>(columns->columnIndex(field))) + '\x1f';
            columnOf.try_emplace(key, static_cast<lxw_col_t>(1 + columnOf.size()));
        }
        auto rows = statement(layout.dataLines);
        std::vector<std::size_t> values, keys;
        for (const std::string& field : layout.valueFields) values.push_back(static_cast<std::size_t>(rows->columnIndex(field)));
        for (const std::string& field : layout.dataKey) keys.push_back(static_cast<std::size_t>(rows->columnIndex(field)));
        const std::size_t date = static_cast<std::size_t>(rows->columnIndex(layout.dateField));
        while (rows->fetch()) {
            std::string key;
            for (std::size_t k : keys) key += rows->getString(k) + '\x1f';
            auto found = columnOf.find(key);
            if (found == columnOf.end()) continue;
            double sum = 0;
            for (std::size_t v : values) sum += rows->getDouble(v);
            auto row = static_cast<lxw_row_t>(6 + reports::daysBetween(p.firstDay(), rows->getDateTime(date)));
            worksheet_write_number(ws, row, found->second, std::round(sum * 100) / 100, nullptr);
        }
        if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("libxlsxwriter failed");
    }
}

// The cash-desk statistics: its three workbooks, each iteration beside its
// floor (the time is the report's; the counters give the floor's and the
// ratio).
void BM_DeskStatistics(benchmark::State& state) {
    std::vector<reports::ReportJob> jobs;
    for (reports::CrossTabLayout& layout : cashier::deskStatistics()) jobs.push_back(reports::crossTabJob(layout));
    world();
    const std::filesystem::path floorFile = world().folder() / "floor.xlsx";
    using Clock = std::chrono::steady_clock;
    double floorSeconds = 0, reportSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        deskStatisticsFloor(periodOf(state), floorFile);
        auto middle = Clock::now();
        for (const reports::ReportJob& job : jobs) produceAndDiscard(job, periodOf(state));
        auto end = Clock::now();
        floorSeconds += std::chrono::duration<double>(middle - start).count();
        reportSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    countCoupons(state);
    state.counters["floor_ms"] = 1000.0 * floorSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = reportSeconds / floorSeconds;
}
BENCHMARK(BM_DeskStatistics)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The commission invoice and act of one press.
void BM_CommissionDocuments(benchmark::State& state) {
    std::vector<reports::ReportJob> jobs = cashier::commissionDocuments();
    world();
    for (auto _ : state)
        for (const reports::ReportJob& job : jobs) produceAndDiscard(job, periodOf(state));
    countCoupons(state);
}
BENCHMARK(BM_CommissionDocuments)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The turnover per airline.
void BM_AirlineTurnover(benchmark::State& state) {
    auto job = reports::registerJob(turnover::airlineTurnover());
    world();
    for (auto _ : state) produceAndDiscard(job, periodOf(state));
    countCoupons(state);
}
BENCHMARK(BM_AirlineTurnover)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
