// The clearing-house reconciliation and the firm register end to end
// (file or query to saved workbook). The reconciliation reads a file of
// 50,000 records over 20,000 numbers against 100,000 sales of the house's
// blanks (sales, refunds and penalties); the register lists 10,000
// tickets of a month sold to firms, each with its route and commission
// rule. Run the Release build:
//   turnover_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/report_world.h"
#include "reports/common/report_run.h"
#include "reports/turnover/clearing_reconciliation.h"
#include "reports/turnover/firm_register.h"
#include "spreadsheet/mv_excel.h"
#include "tests/platform/dbf/dbf_builder.h"

namespace {

constexpr int kSales = 100'000;
constexpr int kFileRecords = 50'000;
constexpr int kFileNumbers = 20'000;
constexpr int kTickets = 10'000;

std::string number(int n) { return std::to_string(2'000'000'000LL + n); }

// Sales of the house's blanks: of every ten numbers eight sold, one
// refunded, one with a penalty.
void fillSales(db::Transaction& work) {
    db::Statement sell(work,
                       "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, "
                       "PRICE, CKS, AGS, TAXRU) values (?, 2, 1, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < kSales; ++i) {
        const int operation = i % 10 == 8 ? 2 : i % 10 == 9 ? 4 : 1;
        const double sign = operation == 2 ? -1.0 : 1.0;
        sell.setParam(0, i + 1);
        sell.setParam(1, operation);
        sell.setParam(2, db::DateTime::date(2024, 1 + i % 12, 1 + i % 28));
        sell.setParam(3, number(i));
        sell.setParam(4, sign * (1000.0 + i % 500 + 0.1));
        sell.setParam(5, sign * 10.0);
        sell.setParam(6, sign * 50.0);
        sell.setParam(7, sign * (100.0 + i % 7 + 0.2));
        sell.execute();
    }
}

// Tickets of July sold to ten firms by transfer, offset or cash plus
// payment order, one coupon and three route points each.
void fillTickets(db::Transaction& work) {
    bench::addCities(work);
    db::Statement(work, "insert into PERSON (IDPERSON, PERSONNAME) values (801, 'Кассир')").execute();
    db::Statement(work, "insert into DOGOVORTYPE (IDDOGTYPE, TYPETEXT) values (91, 'субагентский')").execute();
    bench::addFirms(work, 10, 91);
    db::Statement rule(work,
                       "insert into PERSENT (IDPERSENT, IDBSO, IDPAY, ENDDATE, PERSENT, SUBPERSENT, SUBSUMMA, "
                       "IDDOGOVOR) values (?, 5, ?, ?, 0, ?, ?, 91)");
    int ruleId = 0;
    for (int pay : {2, 4, 7})
        for (int day : {1, 10, 20}) {
            rule.setParam(0, ++ruleId);
            rule.setParam(1, pay);
            rule.setParam(2, db::DateTime::date(2024, 7, day));
            rule.setParam(3, pay == 4 ? 0.0 : 5.0 + day / 10);
            rule.setParam(4, pay == 4 ? db::Value(12.5) : db::Value());
            rule.execute();
        }
    db::Statement sell(work,
                       "insert into SELL (IDSELL, IDBSO, IDPERSON, PASSENGER, IDPAYTYPE, IDOPERATIONTYPE, "
                       "IDCARRYTYPE, SELLDATE, BSONUMBER, FLIGHT, PRICE, PRICEP, TAXRU, CKS, AGS, ITOGO, ITOGP, "
                       "VSEGO) values (?, ?, 801, ?, ?, ?, 2, ?, ?, ?, ?, ?, 100, 10, 50, ?, ?, ?)");
    db::Statement cupon(work,
                        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, FUEL, IVU, BRON, AFES, "
                        "VSEGOSPASS) values (?, ?, 5, 1, ?, 30, 5, 7, 3, ?)");
    db::Statement trace(work, "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (?, ?, ?)");
    const int pays[] = {2, 2, 4, 7};
    for (int t = 0; t < kTickets; ++t) {
        const int id = 500'000 + t;
        const int pay = pays[t % 4];
        const int operation = t % 10 == 9 ? 2 : 1;
        const double price = (operation == 2 ? -1.0 : 1.0) * (1000.0 + t % 300);
        db::DateTime when = db::DateTime::date(2024, 7, 1 + t % 31);
        when.hour = 9 + t % 10;
        sell.setParam(0, id);
        sell.setParam(1, t % 20 == 0 ? 30 : 5);
        sell.setParam(2, 1 + t % 10);
        sell.setParam(3, pay);
        sell.setParam(4, operation);
        sell.setParam(5, when);
        sell.setParam(6, std::to_string(4'210'000'000LL + t));
        sell.setParam(7, t % 50 == 0 ? "AB" : "101");
        sell.setParam(8, price);
        sell.setParam(9, pay == 7 ? db::Value(price / 3) : db::Value());
        sell.setParam(10, price + 160);
        sell.setParam(11, pay == 7 ? db::Value(price / 3) : db::Value());
        sell.setParam(12, price + 160);
        sell.execute();
        cupon.setParam(0, id);
        cupon.setParam(1, id);
        cupon.setParam(2, price);
        cupon.setParam(3, price + 200);
        cupon.execute();
        for (int k = 0; k < 3; ++k) {
            trace.setParam(0, id * 3 + k);
            trace.setParam(1, (t + k) % 3 + 1);
            trace.setParam(2, id);
            trace.execute();
        }
    }
    db::Statement(work, "insert into BSO (IDBSO, IDAIR, BSONAME) values (30, 2, 'РЖД')").execute();
}

// 50,000 records over 20,000 numbers (every fifth sale's), in no order,
// of the number's own kind; one number in a hundred a kopeck off.
void writeClearingFile(const std::filesystem::path& path) {
    dbf_test::DbfBuilder file = dbf_test::couponFile();
    for (int r = 0; r < kFileRecords; ++r) {
        const int sale = (r * 7919 % kFileNumbers) * 5;
        const int operation = sale % 10 == 8 ? 3 : sale % 10 == 9 ? 2 : 1;
        const double share = r < kFileNumbers ? 0.5 : 0.25;
        const double fare = (1000.0 + sale % 500 + 0.1) * share + (sale % 100 == 0 ? 0.01 : 0.0);
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", fare);
        const std::string amount = text;
        file.add({number(sale), std::to_string(operation), operation == 2 ? "" : amount, "5.00",
                  operation == 2 ? amount : "", "25.00", "50.10"});
    }
    std::ofstream(path, std::ios::binary) << file.bytes();
}

struct World {
    bench::ReportWorld base{"mv_turnover_bench", [](db::Transaction& work) {
                                fillSales(work);
                                fillTickets(work);
                            }};
    std::filesystem::path clearingFile = base.folder() / "tkp.dbf";

    World() { writeClearingFile(clearingFile); }
    db::Connection& connection() { return base.connection(); }
};

World& world() {
    static World w;
    return w;
}

void BM_ClearingReconciliation(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        if (!turnover::runReconciliation(w.clearingFile, w.connection())) throw std::runtime_error("no workbook");
        std::filesystem::remove(mvExcel::lastSavedReport());
    }
    state.counters["records"] = kFileRecords;
    state.counters["sales"] = kSales;
}
BENCHMARK(BM_ClearingReconciliation)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirmRegister(benchmark::State& state) {
    World& w = world();
    reports::Params p;
    for (const char* flag : {"SurnameChosen", "FirmChosen", "TotalChosen", "AllPayTypes", "IvuTogether", "RGP"})
        p.setFlag(flag, false);
    p.setFlag("BeginChosen", true);
    p.setFlag("EndChosen", true);
    p.set("SurnamePattern", "%%");
    p.set("FirmPattern", "%%");
    p.set("FirmId", db::Value());
    p.set("BeginText", "01.07.2024");
    p.set("EndText", "31.07.2024");
    p.set("Total", 0.0);
    auto job = reports::sectionedJob(turnover::firmRegister());
    for (auto _ : state) {
        reports::ReportRun run(w.connection(), {db::DateTime::date(2024, 7, 1), db::DateTime::date(2024, 7, 31)}, p);
        if (!reports::produce(job, run)) throw std::runtime_error("the template did not open");
        std::filesystem::remove(mvExcel::lastSavedReport());
    }
    state.counters["tickets"] = kTickets;
}
BENCHMARK(BM_FirmRegister)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
