#pragma once
// What a report could cost at best, measured beside the report in the same
// run: its floor runs the statements the report runs through the bare
// client (a prepared statement and its typed reads, no dataset) and writes
// the same cells with libxlsxwriter in its constant-memory mode, which holds
// one row at a time. A report within a small factor of its floor spends its
// time where it must.
//
//     void BM_SaleRegister(benchmark::State& state) {
//         const reports::RegisterLayout layout = registers::generalSaleRegister();
//         bench::reportBesideFloor(state,
//             [&] { reports::ReportRun run(...); return bench::registerFloor(layout, run, file); },
//             [&] { ...produce the report... });
//     }
//     BENCHMARK(BM_SaleRegister)->Apply(bench::januaryAndYear);

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "reports/common/letter_engine.h"
#include "reports/common/register_engine.h"
#include "reports/common/report_run.h"

namespace bench {

class ReportWorld;

// The process's peak resident size so far, in megabytes: a case's own only
// when it runs in a process of its own (bench/run-each.sh).
double peakMegabytes();

// One sheet of a workbook written in constant-memory mode: rows in order,
// each flushed once a later row is written.
class FloorSheet {
public:
    explicit FloorSheet(const std::filesystem::path& file);
    ~FloorSheet();
    FloorSheet(const FloorSheet&) = delete;
    FloorSheet& operator=(const FloorSheet&) = delete;

    lxw_worksheet* sheet() { return m_sheet; }
    // A value as read: numbers as numbers, text as text, dates as dates; NULL
    // leaves the cell empty.
    void write(lxw_row_t row, lxw_col_t column, const db::Value& value);
    void number(lxw_row_t row, lxw_col_t column, double value);
    void text(lxw_row_t row, lxw_col_t column, const std::string& value);
    // Saves the file. Throws std::runtime_error when libxlsxwriter fails.
    void close();

private:
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
};

// Runs the count blocks whose conditions hold, as the register engine runs
// them before its rows, and returns the first column of each row they give.
std::vector<db::Value> runCountBlocks(const std::vector<reports::LetterBlock>& blocks, reports::ReportRun& run);

// The floor of a register: the statements the register engine runs for the
// layout (count blocks, lookups without keys once, each section's lines, a
// keyed lookup's statement with the keys of the rows in batches of the
// engine's size, the totals' count lines), and per row one cell per column
// (the first field's value as read, the fields added for the rules that
// add, the looked-up value, the label), the running number, group, heading
// and label rows, the totals row and the counts. Everything goes down the
// sheet in order from the data row; a row waits only for the batch its keys
// are in. Returns the records written. Throws std::runtime_error for a field
// a statement lacks or a write that fails, db::Error for a statement the
// server refuses.
std::size_t registerFloor(const reports::RegisterLayout& layout, reports::ReportRun& run,
                          const std::filesystem::path& file);

// The timing loop of a report beside its floor: the floor once untimed,
// then each iteration runs the floor, then the report. The case's time is the report's; its counters:
// floor_ms (the floor's mean), ratio (report / floor), rows (as the floor
// returned them) and peak_MB. Use manual time (januaryAndYear does).
void reportBesideFloor(benchmark::State& state, const std::function<std::size_t()>& floor,
                       const std::function<void()>& report);

// A register produced in `world` beside its floor, both over `period` with
// `params` (reportBesideFloor); the saved workbook is removed each time.
void registerBesideFloor(benchmark::State& state, ReportWorld& world, const reports::RegisterLayout& layout,
                         const reports::Period& period, const reports::Params& params);

// January 2024 for a case's year:0, the whole of 2024 for year:1.
reports::Period januaryOrYear(const benchmark::State& state);

// The cases of a report over a period: year:0 January, year:1 the year;
// manual time in milliseconds, three iterations.
void januaryAndYear(benchmark::internal::Benchmark* cases);

// The same for a report of a fixed period: one case.
void oneCase(benchmark::internal::Benchmark* cases);

}  // namespace bench
