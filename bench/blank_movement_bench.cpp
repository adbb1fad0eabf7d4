// The blank movement reports end to end (query to saved workbook) over a
// year of 100,000 blanks: received in number order, 10,000 of them from
// mid-December to mid-January (the stock at the start of the year, then
// January's), the rest through the year; half of them sold in blocks of
// fifty consecutive numbers, two weeks after their receipt, so that runs
// break. Every report over January and over the year, beside its floor:
// the same statements read with the bare client, their numbers (sorted
// first where a statement leaves the order to the report) folded into runs
// of consecutive numbers, the runs' cells written with libxlsxwriter
// in constant-memory mode. Two worlds:
// - the layouts of the blank type window: 100,000 blanks of one type in
//   the six number windows of layout 5, one blank in fifty missing;
// - the cashiers, the warehouse and the whole office: 100,000 blanks of 20
//   types, issued to one of four cashiers two days after their receipt, a
//   tenth of them passed on to another cashier before their sale.
// Run the Release build, one report per process when its peak memory is
// wanted:
//   blank_movement_bench --benchmark_filter='BM_Cashier/cashier:1/year:1'

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/report_world.h"
#include "reports/blanks/blank_custody.h"
#include "reports/blanks/blank_movement.h"
#include "reports/blanks/blank_office.h"
#include "reports/blanks/blank_partner.h"
#include "reports/common/blank_sections.h"
#include "reports/common/report_run.h"
#include "spreadsheet/mv_excel.h"

namespace {

constexpr int kBlanks = 100'000;
constexpr int kJanuaryBlanks = 10'000;

// The day a blank is sold, or would be (0: 1 January 2024): January's
// blanks first, the rest spread over February to December.
int dayOfBlank(int i) {
    if (i < kJanuaryBlanks) return i * 31 / kJanuaryBlanks;
    return 31 + (i - kJanuaryBlanks) * 335 / (kBlanks - kJanuaryBlanks);
}

// Day `day` of 2024, the days before it in December 2023.
db::DateTime day(int day) {
    if (day < 0) return db::DateTime::date(2023, 12, 32 + day);
    return bench::dayOf(day, 0);
}

bool sold(int offsetInType) { return offsetInType % 100 < 50; }

class Sales {
public:
    explicit Sales(db::Transaction& work)
        : m_sell(work,
                 "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, "
                 "SELLDATE, BSONUMBER) values (?, ?, 1, 1, 1, 1, ?, ?, ?)") {}

    void add(int id, int type, const db::Value& person, const db::DateTime& when, const std::string& number) {
        m_sell.setParam(0, id);
        m_sell.setParam(1, type);
        m_sell.setParam(2, person);
        m_sell.setParam(3, when);
        m_sell.setParam(4, number);
        m_sell.execute();
    }

private:
    db::Statement m_sell;
};

void fillLayout(db::Transaction& work) {
    Sales sales(work);
    db::Statement blank(work,
                        "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, IDSELL) "
                        "values (?, 5, 'АА', ?, ?, ?)");
    const long long windows[] = {10000000LL, 2410000000LL, 4410000000LL, 4210000000LL, 4015000000LL, 4515000000LL};
    for (int i = 0; i < kBlanks; ++i) {
        const int offset = i / 6;
        const std::string number = std::to_string(windows[i % 6] + offset + offset / 49);
        const int d = dayOfBlank(i);
        const bool isSold = sold(offset);
        if (isSold) sales.add(i + 1, 5, db::Value(), day(d), number);
        blank.setParam(0, i + 1);
        blank.setParam(1, number);
        blank.setParam(2, day(d - 14));
        blank.setParam(3, isSold ? db::Value(i + 1) : db::Value());
        blank.execute();
    }
}

void fillOffice(db::Transaction& work) {
    bench::addCashiers(work, 50, 4);
    Sales sales(work);
    db::Statement blank(work,
                        "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL) "
                        "values (?, ?, 'АА', ?, ?, ?, ?, ?)");
    db::Statement custody(work, "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (?, ?, ?, ?, ?)");
    int log = 0;
    auto hold = [&](int blankId, int person, const db::DateTime& in, const db::Value& out) {
        custody.setParam(0, ++log);
        custody.setParam(1, blankId);
        custody.setParam(2, person);
        custody.setParam(3, in);
        custody.setParam(4, out);
        custody.execute();
    };
    for (int i = 0; i < kBlanks; ++i) {
        const int type = 1 + i % 20;
        const int offset = i / 20;
        const int first = 50 + offset / 250 % 4;
        const bool passed = i % 10 == 0;
        const int holder = passed ? 50 + (first - 49) % 4 : first;
        const std::string number = std::to_string(1000000000LL + offset);
        const int d = dayOfBlank(i);
        const bool isSold = sold(offset);
        if (isSold) sales.add(i + 1, type, db::Value(holder), day(d), number);
        blank.setParam(0, i + 1);
        blank.setParam(1, type);
        blank.setParam(2, number);
        blank.setParam(3, day(d - 14));
        blank.setParam(4, day(d - 12));
        blank.setParam(5, holder);
        blank.setParam(6, isSold ? db::Value(i + 1) : db::Value());
        blank.execute();
        hold(i + 1, first, day(d - 12), passed ? db::Value(day(d - 5)) : db::Value());
        if (passed) hold(i + 1, holder, day(d - 5), db::Value());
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

reports::Period periodOf(const benchmark::State& state, int arg) {
    const db::DateTime last = state.range(arg) != 0 ? db::DateTime::date(2024, 12, 31) : db::DateTime::date(2024, 1, 31);
    return {db::DateTime::date(2024, 1, 1), last};
}

reports::Params officeParams(int blank) {
    reports::Params p;
    for (const char* name : {reports::param::kShortName, reports::param::kDirector, reports::param::kBuhgalter,
                             reports::param::kPhone, reports::param::kEmail, reports::param::kCode})
        p.set(name, "x");
    p.set(reports::param::kBlank, blank);
    p.set(reports::param::kBlankName, "S7");
    p.setFlag(reports::param::kBlankChosen, false);
    p.set(reports::blanks::param::kSeries, "");
    p.setFlag(reports::blanks::param::kSeriesGiven, false);
    p.setFlag(reports::blanks::param::kExclude615, false);
    return p;
}

// A statement of a report and the values it runs with.
struct Read {
    std::vector<reports::SqlLine> lines;
    reports::Params params;
};

struct FloorRun {
    std::string first;
    std::string last;
    int count = 0;
};

// A statement's rows as runs of consecutive numbers, a run per blank type
// and holder when the rows name them; a statement without numbers (a
// count) gives its first field as a run's first cell.
std::vector<FloorRun> floorRuns(reports::ReportRun& run, const Read& read) {
    reports::Params params = read.params;
    for (const char* bound : {reports::param::kPeriodBegin, reports::param::kPeriodDayAfter})
        params.set(bound, run.params().get(bound));
    auto cursor = run.openCursor(read.lines, params);
    const int number = cursor->columnIndex("NUMBER");
    int type = cursor->columnIndex("BSONAME");
    if (type < 0) type = cursor->columnIndex("IDBSO");
    const int holder = cursor->columnIndex("PERSONNAME");
    auto text = [&](int column) { return column < 0 ? std::string() : cursor->getString(static_cast<size_t>(column)); };
    std::vector<FloorRun> runs;
    std::map<std::string, std::pair<size_t, std::string>> open;  // type -> its run, the holder
    auto add = [&](const std::string& t, std::string n, const std::string& h) {
        auto [at, added] = open.try_emplace(t, runs.size(), h);
        FloorRun* current = added ? nullptr : &runs[at->second.first];
        if (current && at->second.second == h && reports::blanks::continues(current->last, n)) {
            current->last = std::move(n);
            ++current->count;
            return;
        }
        at->second = {runs.size(), h};
        runs.push_back({n, n, 1});
    };
    // A statement that leaves the order to the report is sorted here, as
    // the report sorts it: by type, number and holder.
    const bool ordered = read.lines.back().texts().front().rfind("Order by", 0) == 0;
    std::vector<std::array<std::string, 3>> held;  // type, number, holder
    while (cursor->fetch()) {
        if (number < 0)
            runs.push_back({text(0), "", 0});
        else if (ordered)
            add(text(type), text(number), text(holder));
        else
            held.push_back({text(type), text(number), text(holder)});
    }
    std::sort(held.begin(), held.end());
    for (auto& [t, n, h] : held) add(t, std::move(n), h);
    return runs;
}

// The floor: each statement's runs side by side, three columns each, row by
// row as constant-memory mode writes them.
void floor(reports::ReportRun& run, const std::vector<Read>& reads, const std::filesystem::path& file) {
    std::vector<std::vector<FloorRun>> sections;
    for (const Read& read : reads) sections.push_back(floorRuns(run, read));
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(file.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Движение");
    size_t rows = 0;
    for (const auto& runs : sections) rows = std::max(rows, runs.size());
    for (size_t r = 0; r < rows; ++r) {
        for (size_t s = 0; s < sections.size(); ++s) {
            if (r >= sections[s].size()) continue;
            const FloorRun& cells = sections[s][r];
            const auto row = static_cast<lxw_row_t>(r + 8);
            const auto column = static_cast<lxw_col_t>(3 * s);
            worksheet_write_string(ws, row, column, cells.first.c_str(), nullptr);
            worksheet_write_string(ws, row, column + 1, cells.last.c_str(), nullptr);
            worksheet_write_number(ws, row, column + 2, cells.count, nullptr);
        }
    }
    if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("libxlsxwriter failed");
}

// Each iteration times the floor and then the report in one process; the
// time is the report's, the counters give the floor's and the ratio.
void runBesideFloor(benchmark::State& state, bench::ReportWorld& world, const reports::ReportJob& job,
                    const reports::Period& period, const reports::Params& params, const std::vector<Read>& reads) {
    // The world's folder is the current directory: reports are saved there.
    std::filesystem::current_path(world.folder());
    const std::filesystem::path floorFile = world.folder() / "floor.xlsx";
    using Clock = std::chrono::steady_clock;
    double floorSeconds = 0, reportSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        {
            reports::ReportRun run(world.connection(), period, params);
            floor(run, reads, floorFile);
        }
        auto middle = Clock::now();
        {
            reports::ReportRun run(world.connection(), period, params);
            if (!reports::produce(job, run)) throw std::runtime_error("the template did not open");
        }
        auto end = Clock::now();
        std::filesystem::remove(mvExcel::lastSavedReport());
        floorSeconds += std::chrono::duration<double>(middle - start).count();
        reportSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    state.counters["floor_ms"] = 1000.0 * floorSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = reportSeconds / floorSeconds;
}

std::vector<Read> readsOf(const std::vector<std::vector<reports::SqlLine>>& statements, const reports::Params& params) {
    std::vector<Read> reads;
    for (const auto& lines : statements) reads.push_back({lines, params});
    return reads;
}

// A layout of the blank type window over blank type 5.
void BM_Layout(benchmark::State& state) {
    const int layout = static_cast<int>(state.range(0));
    bench::ReportWorld& world = layoutWorld();
    const reports::Params params = officeParams(5);
    runBesideFloor(state, world, reports::blanks::blankMovementJob(layout, false), periodOf(state, 1), params,
                   readsOf(reports::blanks::blankMovementStatements(layout), params));
}
// 7 stands for every layout without one of its own; 4 for 9 and 37, 15 for
// 16 and 22 (their labels differ, not their reads).
BENCHMARK(BM_Layout)
    ->ArgNames({"layout", "year"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 7, 11, 13, 15, 44, 137}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The blank movement of one cashier ("Кассир 51"), or of the warehouse.
void BM_Cashier(benchmark::State& state) {
    const bool cashier = state.range(0) != 0;
    bench::ReportWorld& world = officeWorld();
    reports::Params params = officeParams(0);
    params.setFlag(reports::blanks::param::kPersonChosen, cashier);
    params.set(reports::blanks::param::kPerson, cashier ? "Кассир 51" : "");
    runBesideFloor(state, world, reports::blanks::cashierMovementJob(), periodOf(state, 1), params,
                   readsOf(reports::blanks::cashierMovementStatements(cashier), params));
}
BENCHMARK(BM_Cashier)
    ->ArgNames({"cashier", "year"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The whole office: every blank type, or type 5 alone.
void BM_WholeOffice(benchmark::State& state) {
    const bool oneType = state.range(0) != 0;
    bench::ReportWorld& world = officeWorld();
    reports::Params params = officeParams(5);
    params.setFlag(reports::param::kBlankChosen, oneType);
    params.set(reports::blanks::param::kTypeName, "S7");
    runBesideFloor(state, world, reports::blanks::officeMovementJob(), periodOf(state, 1), params,
                   readsOf(reports::blanks::officeMovementStatements(oneType), params));
}
BENCHMARK(BM_WholeOffice)
    ->ArgNames({"oneType", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The partner firm's summary of every blank type.
void BM_Partner(benchmark::State& state) {
    bench::ReportWorld& world = officeWorld();
    const reports::Params params = officeParams(0);
    runBesideFloor(state, world, reports::blanks::partnerMovementJob(), periodOf(state, 0), params,
                   readsOf(reports::blanks::partnerMovementStatements(), params));
}
BENCHMARK(BM_Partner)->ArgName("year")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

