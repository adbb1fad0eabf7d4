// The accounting report end to end (queries to saved workbook) over a year
// of 100,000 sales by 25 cashiers (every fifth a sub-agent), 40 firms
// paying by bank transfer, mutual offset or cash plus payment order,
// military vouchers; the blank types of the ten configured groups, of group
// 1's fixed pair and of none; every twentieth sale a refund, every
// twentieth a void, every fiftieth with a fine. Run the Release build:
//   accounting_bench

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>

#include "bench/report_world.h"
#include "reports/cashier/accounting_report.h"
#include "reports/common/report_run.h"
#include "spreadsheet/mv_excel.h"

namespace {

constexpr int kSales = 100'000;
constexpr int kCashiers = 25;
constexpr int kFirstCashier = 601;
constexpr int kFirms = 40;

const std::array<std::string, 10> kGroupIds{"1", "2", "9", "16", "3", "5", "6", "11", "12", "15"};

void fillYear(db::Transaction& work) {
    bench::addCashiers(work, kFirstCashier, kCashiers, 5);
    bench::addFirms(work, kFirms);
    db::Statement sell(work,
                       "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, PASSENGER, SELLDATE, "
                       "BSONUMBER, ITOGO, ITOGP, COMMISION, COMMISIONP, IVU, BRON, BACKPAY, SBORVPD, FINE, TAXNDS, "
                       "FUEL) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const int blankTypes[] = {1, 2, 9, 16, 3, 5, 6, 11, 12, 15, 7, 13};
    const int pays[] = {1, 1, 1, 1, 5, 7, 2, 2, 4, 3};
    for (int i = 0; i < kSales; ++i) {
        const int pay = pays[i % 10];
        const int operation = i % 20 == 0 ? 2 : i % 20 == 11 ? 3 : 1;
        const bool byFirm = pay == 2 || pay == 4 || pay == 7;
        const double sign = operation == 2 ? -1.0 : 1.0;
        const double total = operation == 3 ? 0.0 : sign * (2000.0 + i % 3000 + 0.35);
        sell.setParam(0, i + 1);
        sell.setParam(1, blankTypes[i % 12]);
        sell.setParam(2, pay);
        sell.setParam(3, operation);
        sell.setParam(4, kFirstCashier + i % kCashiers);
        sell.setParam(5, byFirm ? db::Value(1 + i / 10 % kFirms) : db::Value());
        sell.setParam(6, bench::dayOf(i * 366 / kSales, 9 * 60 + i % 600));
        sell.setParam(7, std::to_string(1'500'000'000LL + i));
        sell.setParam(8, total);
        sell.setParam(9, pay == 7 ? db::Value(total / 3) : db::Value());
        sell.setParam(10, total * 0.07);
        sell.setParam(11, pay == 7 ? db::Value(total / 3 * 0.07) : db::Value());
        sell.setParam(12, sign * 50.0);
        sell.setParam(13, sign * 20.0);
        sell.setParam(14, operation == 2 ? db::Value(-100.0) : db::Value());
        sell.setParam(15, i % 7 == 0 ? db::Value(sign * 150.0) : db::Value());
        sell.setParam(16, i % 50 == 0 ? db::Value(300.0) : db::Value());
        sell.setParam(17, static_cast<int>(total * 0.18 / 1.18));
        sell.setParam(18, sign * 400.0);
        sell.execute();
    }
}

bench::ReportWorld& world() {
    static bench::ReportWorld w("mv_accounting_bench", fillYear);
    return w;
}

// The office's switches as most offices keep them: voids left out, VAT,
// fees and fines counted.
reports::Params officeSettings() {
    reports::Params p;
    cashier::addGroupIds(p, kGroupIds);
    p.setFlag("ReportNull", true);
    p.setFlag("ReportDNS", true);
    p.setFlag("ReportSbor", true);
    p.setFlag("ReportABC", false);
    p.setFlag("ReportFine", true);
    p.set(cashier::accounting::kCashiers, 0);
    p.set(cashier::accounting::kStartRow, cashier::accounting::kDefaultStartRow);
    return p;
}

void BM_AccountingReport(benchmark::State& state) {
    const bool wholeYear = state.range(0) != 0;
    const reports::Period period{db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, wholeYear ? 12 : 1, 31)};
    const reports::ReportJob job = cashier::accountingReportJob();
    world();
    for (auto _ : state) {
        reports::ReportRun run(world().connection(), period, officeSettings());
        if (!reports::produce(job, run)) throw std::runtime_error("the template did not open");
        std::filesystem::remove(mvExcel::lastSavedReport());
    }
    state.counters["sales"] = wholeYear ? kSales : kSales * 31 / 366;
}
BENCHMARK(BM_AccountingReport)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
