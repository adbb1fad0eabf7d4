// Pelmora on a month of a busy office: a workbook of 10,000 Amadeus rows
// (sales, every tenth a refund, every fiftieth a void, one in a hundred with
// a city no directory holds) loaded, checked and transferred into a fresh
// copy of a database built by the schema's builder. The workbook is made
// once by LibreOffice and kept in the build folder.
//
// Counters: the seconds of each step (per iteration) and the sales made.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "importer/import_steps.h"
#include "platform/db/database.h"
#include "schema/builder.h"
#include "tests/importer/sales_workbook.h"

namespace {

constexpr int kRows = 10000;
// Used both for the city rows in templateDatabase() and for the routes in ticket(), so that every
// generated code finds its row.
constexpr int kCities = 40;

// Counts in base 26 over the first two letters: 0 gives AAX, 27 gives BBX. Codes repeat only from
// 676 on, and the closing X keeps them all apart from the unknown city ZZZ.
std::string cityCode(int n) {
    return std::string{static_cast<char>('A' + n / 26 % 26), static_cast<char>('A' + n % 26), 'X'};
}

importer_test::Ticket ticket(int i) {
    importer_test::Ticket t;
    // The remainder of 28 keeps the day between 1 and 28, valid in any month.
    t.ticketDate = db::DateTime::date(2024, 3, 1 + i % 28);
    // Built in place: g++ 12 warns falsely (-Wrestrict) on short literal concatenations.
    t.bookingReference = std::to_string(100000 + i);
    t.bookingReference.insert(0, 1, 'R');
    t.lastName = "ПАССАЖИР" + std::to_string(i);
    t.firstName = "ИМЯ";
    t.title = i % 2 ? "MR" : "MRS";
    char number[32];
    std::snprintf(number, sizeof number, "555-%010d", 1000000 + i);
    t.ticketNumber = number;
    // The void test must come first, since every multiple of 50 is also one of 10: 10,000 rows
    // give 200 CANX, 800 RFND and 9,000 TKTT.
    t.status = i % 50 == 0 ? "CANX" : i % 10 == 0 ? "RFND" : "TKTT";
    // The 28th is the latest ticket date made above, so no refund comes before its sale.
    if (t.status == "RFND") t.refundDate = db::DateTime::date(2024, 3, 28);
    t.departureDate = db::DateTime::date(2024, 4, 1 + i % 28);
    t.airline = i % 3 ? "SU" : "S7";
    // The remainder wraps the route back to the first cities, so only the rows ending in 07 name
    // an unknown one.
    const std::string last = i % 100 == 7 ? "ZZZ" : cityCode((i + 1) % kCities);
    // Row 0 gives "AAX ABX ZZZZZACX".
    t.route = cityCode(i % kCities) + " " + last + " ZZZZZ" + cityCode((i + 2) % kCities);
    t.commissionPercent = 5;
    t.taxes = 200 + i % 17;
    // Every fourth row has no fare, and its total counts 1000 instead: row 4 comes to 1000 + 204 +
    // 150 = 1354.
    if (i % 4) t.fare = 1000 + i % 900;
    t.serviceFee = 150;
    t.total = t.fare.value_or(1000) + t.taxes + t.serviceFee;
    t.payment = i % 5 ? "CASH" : "INVOICE";
    t.flightClass.assign(1, i % 20 == 0 ? 'C' : 'Y');
    return t;
}

// Taken from the running program's own path, so the folder doesn't depend on the working
// directory; /proc makes this Linux only.
std::filesystem::path benchFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pelmora_bench_data";
}

std::optional<std::filesystem::path> bigWorkbook() {
    std::vector<importer_test::SheetRow> rows{importer_test::headingRow()};
    for (int i = 0; i < kRows; ++i) rows.push_back(ticket(i).row());
    return importer_test::makeWorkbook(benchFolder(), "amadeus_10000", rows);
}

// Commits each statement in a transaction of its own, so the rows are in the database before the
// file is copied.
void exec(db::Connection& connection, const std::string& sql) {
    db::Transaction t(connection);
    db::Statement(t, sql).execute();
    t.commit();
}

// A database from the builder with the office's directories, made once.
std::string templateDatabase() {
    // The process number keeps runs going on side by side off each other's files.
    const std::string path = (benchFolder() / ("template-" + std::to_string(getpid()) + ".fdb")).string();
    std::filesystem::remove(path);
    mvschema::BuildOptions options;
    options.adminPassword = "Bench-Pass-1";
    mvschema::buildDatabase({path}, options);
    db::Connection connection({path});
    for (int n = 0; n < kCities; ++n)
        exec(connection, "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (" + std::to_string(100 + n) +
                             ", 'Город " + std::to_string(n) + "', '" + cityCode(n) + "')");
    // These names must match the status and payment words that ticket() writes.
    exec(connection, "update OPERATIONTYPE set ENGNAME = 'TKTT' where IDOPERATIONTYPE = 1");
    exec(connection, "update OPERATIONTYPE set ENGNAME = 'RFND' where IDOPERATIONTYPE = 2");
    exec(connection, "update OPERATIONTYPE set ENGNAME = 'CANX' where IDOPERATIONTYPE = 3");
    exec(connection, "update PAYTYPE set ENGNAME = 'CASH' where IDPAYTYPE = 1");
    exec(connection, "update PAYTYPE set ENGNAME = 'INVOICE' where IDPAYTYPE = 2");
    // The caller copies the database as a plain file, so no connection may still hold it open.
    connection.close();
    return path;
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_LoadCheckTransmite10000(benchmark::State& state) {
    const auto workbook = bigWorkbook();
    if (!workbook) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    const std::string source = templateDatabase();
    const std::string copy = (benchFolder() / ("run-" + std::to_string(getpid()) + ".fdb")).string();
    const auto ignore = [](const std::string&) {};
    double load = 0, check = 0, transmite = 0;
    int sales = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // copy_file fails on an existing target, so the last pass's copy goes first. Each pass
        // thus starts from a database with no imported rows.
        std::filesystem::remove(copy);
        std::filesystem::copy_file(source, copy);
        {
            db::Connection connection({copy});
            state.ResumeTiming();
            auto start = std::chrono::steady_clock::now();
            // The heading row doesn't count as loaded.
            if (pelmora::load(connection, *workbook, ignore) != kRows) state.SkipWithError("rows lost");
            load += seconds(start);
            start = std::chrono::steady_clock::now();
            pelmora::check(connection, ignore);
            check += seconds(start);
            start = std::chrono::steady_clock::now();
            // Overwritten, not summed: the counter shows the last pass's sales, while the step
            // times are averaged over the passes.
            sales = pelmora::transmite(connection, ignore).sales;
            transmite += seconds(start);
            // Closing the connection stays out of the measured time, as opening it does.
            state.PauseTiming();
            connection.close();
        }
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_s"] = load / n;
    state.counters["check_s"] = check / n;
    state.counters["transmite_s"] = transmite / n;
    state.counters["sales"] = sales;
    state.SetItemsProcessed(state.iterations() * kRows);
    std::filesystem::remove(copy);
    std::filesystem::remove(source);
}
// Wall-clock time also covers waiting on the disk or a database server, which this process's CPU
// time would miss.
BENCHMARK(BM_LoadCheckTransmite10000)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
