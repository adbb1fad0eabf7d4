// A register of N rows x 15 cells filled the way the reports fill it
// (each record's row inserted under the last one at the template's data
// row, its cells written there), then saved; against libxlsxwriter writing
// the same cells into a new workbook, measured in the same iterations
// (ratio). peak_MB is the process's peak resident size so far: run one case
// per process to read it. Run the Release build:
//   workbook_bench --benchmark_filter=BM_RegisterFillAndSave/100000

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/workbook/workbook.h"

namespace {

using workbook::CellValue;

constexpr std::int32_t kDataRow = 5;

// A folder of this run for the files written, removed when the program ends.
struct OutputFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("mv_workbook_bench_" + std::to_string(::getpid()));
    ~OutputFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
OutputFolder g_output;

std::filesystem::path outputFile(const char* name) {
    std::filesystem::create_directories(g_output.path);
    return g_output.path / name;
}

// The cells of record i, as a report passes them.
struct Record {
    std::int32_t number;
    std::string passenger, blank, airline, route, cashier, notes;
    int day;
    double price, taxes, total, percent;
    workbook::Currency commission;
    std::int32_t coupons;
};

Record record(std::int64_t i) {
    Record r;
    r.number = static_cast<std::int32_t>(i + 1);
    r.passenger = "Пассажир " + std::to_string(i);
    char blank[24];
    std::snprintf(blank, sizeof blank, "%011lld", static_cast<long long>(4250000000LL + i));
    r.blank = blank;  // a blank number with its leading zero, as text
    r.airline = i % 2 ? "SU" : "UT";
    r.route = "MOW-LED-MOW";
    r.cashier = "Кассир " + std::to_string(i % 7);
    r.notes = i % 3 ? "" : "возврат";
    r.day = static_cast<int>(i % 28) + 1;
    r.price = 12345.5 + static_cast<double>(i % 1000);
    r.taxes = 1234.25;
    r.total = r.price + r.taxes;
    r.percent = 7.5;
    r.commission = workbook::Currency::fromDouble(r.price * 0.075);
    r.coupons = static_cast<std::int32_t>(i % 4) + 1;
    return r;
}

void writeRecord(workbook::Workbook& book, std::int32_t row, const Record& r) {
    book.setCell(row, 1, r.number);
    book.setCell(row, 2, r.passenger);
    book.setCell(row, 3, r.blank);
    book.setCell(row, 4, CellValue::date(2024, 5, static_cast<unsigned>(r.day)));
    book.setCell(row, 5, r.airline);
    book.setCell(row, 6, r.route);
    book.setCell(row, 7, r.price);
    book.setCell(row, 8, r.taxes);
    book.setCell(row, 9, r.commission);
    book.setCell(row, 10, r.total);
    book.setCell(row, 11, r.coupons);
    book.setCell(row, 12, r.cashier);
    book.setCell(row, 13, CellValue::date(2024, 6, static_cast<unsigned>(r.day)));
    book.setCell(row, 14, r.percent);
    book.setCell(row, 15, r.notes.empty() ? CellValue() : CellValue(r.notes));
}

double peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void fillAndSave(std::int64_t rows, const std::filesystem::path& file) {
    workbook::Workbook book = workbook::Workbook::open(MV_BENCH_TEMPLATE);
    book.setCell(2, 2, "01.05.2024 - 31.05.2024");
    for (std::int64_t i = 0; i < rows; ++i) {
        book.insertRows(static_cast<std::int32_t>(kDataRow + i));
        writeRecord(book, static_cast<std::int32_t>(kDataRow + i), record(i));
    }
    book.save(file);
}

void libxlsxwriterSameCells(std::int64_t rows, bool constantMemory, const std::filesystem::path& file);

void BM_RegisterFillAndSave(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    std::filesystem::path file = outputFile("register.xlsx");
    std::filesystem::path floorFile = outputFile("floor.xlsx");
    double ours = 0, floor = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto start = Clock::now();
        fillAndSave(rows, file);
        auto middle = Clock::now();
        libxlsxwriterSameCells(rows, true, floorFile);
        auto end = Clock::now();
        double seconds = std::chrono::duration<double>(middle - start).count();
        ours += seconds;
        floor += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    state.counters["lxw_file_MB"] = static_cast<double>(std::filesystem::file_size(floorFile)) / 1e6;
    state.counters["ratio"] = ours / floor;
    state.counters["peak_MB"] = peakMegabytes();
}

// The engine alone, for its peak memory (run it in a process of its own).
void BM_RegisterFillAndSaveAlone(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    std::filesystem::path file = outputFile("register.xlsx");
    for (auto _ : state) fillAndSave(rows, file);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_MB"] = peakMegabytes();
}

void libxlsxwriterSameCells(std::int64_t rows, bool constantMemory, const std::filesystem::path& file) {
        lxw_workbook_options options{};
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        lxw_workbook* wb = workbook_new_opt(file.c_str(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Реестр");
        lxw_format* cell = workbook_add_format(wb);
        format_set_border(cell, LXW_BORDER_THIN);
        lxw_format* money = workbook_add_format(wb);
        format_set_border(money, LXW_BORDER_THIN);
        format_set_num_format(money, "#,##0.00");
        lxw_format* when = workbook_add_format(wb);
        format_set_border(when, LXW_BORDER_THIN);
        format_set_num_format(when, "dd.mm.yyyy");
        worksheet_write_string(ws, 1, 1, "01.05.2024 - 31.05.2024", nullptr);
        for (std::int64_t i = 0; i < rows; ++i) {
            Record r = record(i);
            auto row = static_cast<lxw_row_t>(kDataRow - 1 + i);
            lxw_datetime sold{2024, 5, r.day, 0, 0, 0}, departs{2024, 6, r.day, 0, 0, 0};
            worksheet_write_number(ws, row, 0, r.number, cell);
            worksheet_write_string(ws, row, 1, r.passenger.c_str(), cell);
            worksheet_write_string(ws, row, 2, r.blank.c_str(), cell);
            worksheet_write_datetime(ws, row, 3, &sold, when);
            worksheet_write_string(ws, row, 4, r.airline.c_str(), cell);
            worksheet_write_string(ws, row, 5, r.route.c_str(), cell);
            worksheet_write_number(ws, row, 6, r.price, money);
            worksheet_write_number(ws, row, 7, r.taxes, money);
            worksheet_write_number(ws, row, 8, r.commission.toDouble(), money);
            worksheet_write_number(ws, row, 9, r.total, money);
            worksheet_write_number(ws, row, 10, r.coupons, cell);
            worksheet_write_string(ws, row, 11, r.cashier.c_str(), cell);
            worksheet_write_datetime(ws, row, 12, &departs, when);
            worksheet_write_number(ws, row, 13, r.percent, cell);
            if (!r.notes.empty()) worksheet_write_string(ws, row, 14, r.notes.c_str(), cell);
            else worksheet_write_blank(ws, row, 14, cell);
        }
        if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("libxlsxwriter failed");
}

void BM_LibxlsxwriterSameCells(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    const bool constantMemory = state.range(1) != 0;
    std::filesystem::path file = outputFile("libxlsxwriter.xlsx");
    for (auto _ : state) libxlsxwriterSameCells(rows, constantMemory, file);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}

}  // namespace

BENCHMARK(BM_RegisterFillAndSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RegisterFillAndSaveAlone)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibxlsxwriterSameCells)
    ->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->ArgNames({"rows", "constant_memory"})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
