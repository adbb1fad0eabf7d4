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

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/floor.h"
#include "bench/report_world.h"
#include "platform/db/sql_builder.h"
#include "reports/cashier/cashier_day.h"
#include "reports/cashier/commission_documents.h"
#include "reports/cashier/daily_report.h"
#include "reports/cashier/desk_statistics.h"
#include "reports/common/cross_tab.h"
#include "reports/common/register_engine.h"
#include "reports/common/report_run.h"
#include "reports/turnover/airline_turnover.h"
#include "spreadsheet/amount_words.h"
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
reports::Params nothingChosen() {
    reports::Params p;
    for (const char* name : {"Person", "Airline", "Blank", "Operation", "CarryType", "Pay"})
        p.setFlag(std::string(name) + "Chosen", false);
    for (const char* name : {"BlankIsK95", "BlankById", "OperationIsSale", "OperationIsOther", "OnlyCashiers", "Afes",
                             "DepartureChosen", "DepartureEndChosen"})
        p.setFlag(name, false);
    p.set("PersonName", "");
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

// What every report of the benchmark runs with.
reports::Params reportParams(const reports::Period& period) {
    reports::Params params = nothingChosen();
    addOfficeParams(params, period);
    return params;
}

void produceAndDiscard(const reports::ReportJob& job, const reports::Period& p) {
    reports::Params params = reportParams(p);
    reports::ReportRun run(world().connection(), p, params);
    if (!reports::produce(job, run)) throw std::runtime_error("the template did not open");
    std::filesystem::remove(mvExcel::lastSavedReport());
}

reports::Period january() { return {db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, 1, 31)}; }
reports::Period year() { return {db::DateTime::date(2024, 1, 1), db::DateTime::date(2024, 12, 31)}; }

reports::Period periodOf(const benchmark::State& state) { return state.range(0) != 0 ? year() : january(); }

void countCoupons(benchmark::State& state) { state.counters["coupons"] = state.range(0) != 0 ? kCoupons : kJanuaryCoupons; }

// ---- Floors ------------------------------------------------------------------
// Each report runs beside its floor (bench/floor.h): the same statements
// through the bare client (run.openCursor), the same cells written with
// libxlsxwriter's constant-memory mode. The registers' floors are the shared
// one; the sectioned reports', the act's and the statistics' are here.

// A statement read whole into a map from its key columns' text to the
// values of its value columns (joined by `joint` over rows of one key).
using FloorMap = std::unordered_map<std::string, std::vector<db::Value>>;

// The key as the report's lookups spell it: the fields' text, joined by a
// separator no field holds.
std::string keyText(const db::Statement& rows, const std::vector<std::size_t>& columns) {
    std::string key;
    for (std::size_t column : columns) {
        if (!key.empty()) key += '\x1f';
        key += rows.getString(column);
    }
    return key;
}

std::vector<std::size_t> columnsOf(const db::Statement& rows, const std::vector<std::string>& names) {
    std::vector<std::size_t> columns;
    for (const std::string& name : names) {
        const int index = rows.columnIndex(name);
        if (index < 0) throw std::runtime_error("no column " + name);
        columns.push_back(static_cast<std::size_t>(index));
    }
    return columns;
}

FloorMap readFloorMap(reports::ReportRun& run, const reports::KeyLookup& lookup) {
    FloorMap map;
    auto rows = run.openCursor(lookup.lines);
    const std::vector<std::size_t> keys = columnsOf(*rows, lookup.resultKeys), values = columnsOf(*rows, lookup.values);
    while (rows->fetch()) {
        std::vector<db::Value> kept;
        for (std::size_t column : values) kept.push_back(rows->value(column));
        auto [it, added] = map.try_emplace(keyText(*rows, keys), std::move(kept));
        if (!added && !lookup.joint.empty())
            it->second.front() = db::Value(it->second.front().toString() + lookup.joint + rows->getString(values.front()));
    }
    return map;
}

// A value a row finds by its key columns.
struct FloorProbe {
    std::function<const std::vector<db::Value>*(const std::string& key)> find;
    std::vector<std::string> keys;
    std::size_t value = 0;
};

FloorProbe probe(const FloorMap& map, std::vector<std::string> keys, std::size_t value) {
    return {[&map](const std::string& key) {
                auto found = map.find(key);
                return found == map.end() ? nullptr : &found->second;
            },
            std::move(keys), value};
}

bool keyed(const reports::KeyLookup& lookup) {
    for (const reports::SqlLine& line : lookup.lines)
        if (line.isKeyList()) return true;
    return false;
}

// One cell of a sectioned floor's row: a statement column, a value a probe
// finds, or a text.
struct FloorCell {
    lxw_col_t column = 0;
    int statementColumn = -1;
    int probe = -1;
    std::string text;
};

// The cells a section's rows write, one per sheet column the section's
// columns write while their settings hold: the column's first field as the
// statement, a joined field or a lookup gives it; a custom cell without a
// field as the layout's own read gives it (the route), else a text.
std::vector<FloorCell> floorCells(const reports::FillSection& section, const reports::Params& params,
                                  const db::Statement& rows, const std::vector<std::string>& probeNames) {
    std::vector<FloorCell> cells;
    for (const reports::FillColumn& column : section.columns) {
        if (!column.when.holds(params)) continue;
        const auto sheetColumn = static_cast<lxw_col_t>(column.column - 1);
        if (std::any_of(cells.begin(), cells.end(), [&](const FloorCell& c) { return c.column == sheetColumn; }))
            continue;
        FloorCell cell{sheetColumn};
        std::string field = column.labels ? column.labels->field : column.fields.empty() ? "" : column.fields.front();
        if (field.empty() && !probeNames.empty()) field = probeNames.back();
        auto probe = std::find(probeNames.begin(), probeNames.end(), field);
        if (probe != probeNames.end()) cell.probe = static_cast<int>(probe - probeNames.begin());
        else if (!field.empty()) cell.statementColumn = rows.columnIndex(field);
        if (cell.probe < 0 && cell.statementColumn < 0) cell.text = "п/п";
        cells.push_back(std::move(cell));
    }
    return cells;
}

// A sectioned layout's floor: its lookups read whole into maps, its own
// reads run, every section's rows written down one sheet, each with the
// running number and the cells its columns write.
std::size_t sectionedFloor(const reports::SectionedLayout& layout, reports::ReportRun& run,
                           const std::filesystem::path& file) {
    const reports::Params& params = run.params();
    std::map<std::string, FloorMap> maps;
    std::map<std::string, const reports::KeyLookup*> lookupOf;
    for (const reports::KeyLookup& lookup : layout.lookups)
        if (lookup.when.holds(params) && !keyed(lookup)) {
            maps[lookup.name] = readFloorMap(run, lookup);
            lookupOf[lookup.name] = &lookup;
        }
    std::vector<FloorProbe> readProbes;
    std::vector<std::string> readNames;
    std::vector<reports::LookupValues> readValues;
    readValues.reserve(layout.reads.size());
    for (const reports::ReadLookup& read : layout.reads) {
        if (!read.when.holds(params)) continue;
        const reports::LookupValues& values = readValues.emplace_back(read.read(run));
        readProbes.push_back({[&values](const std::string& key) { return values.find(key); }, read.keyFields, 0});
        readNames.push_back(read.name);
    }
    bench::FloorSheet sheet(file);
    auto row = static_cast<lxw_row_t>(layout.firstRow);
    std::size_t number = 0;
    for (const reports::FillSection& section : layout.sections) {
        if (!section.when.holds(params)) continue;
        // The joined fields and the lookups by name, then the layout's reads.
        std::vector<FloorProbe> probes;
        std::vector<std::string> names;
        for (const reports::JoinedField& field : section.joined) {
            auto map = maps.find(field.lookup);
            if (map == maps.end()) continue;
            probes.push_back(probe(map->second, field.keyFields, static_cast<std::size_t>(field.value)));
            names.push_back(field.field);
        }
        for (const auto& [name, lookup] : lookupOf) {
            probes.push_back(probe(maps.at(name), lookup->keyFields, 0));
            names.push_back(name);
        }
        probes.insert(probes.end(), readProbes.begin(), readProbes.end());
        names.insert(names.end(), readNames.begin(), readNames.end());
        auto rows = run.openCursor(section.lines);
        const std::vector<FloorCell> cells = floorCells(section, params, *rows, names);
        std::vector<std::vector<std::size_t>> probeKeys;
        for (const FloorProbe& p : probes) probeKeys.push_back(columnsOf(*rows, p.keys));
        for (; rows->fetch(); ++row) {
            ++number;
            if (layout.numberColumn > 0)
                sheet.number(row, static_cast<lxw_col_t>(layout.numberColumn - 1), static_cast<double>(number));
            for (const FloorCell& cell : cells) {
                if (cell.statementColumn >= 0) {
                    sheet.write(row, cell.column, rows->value(static_cast<std::size_t>(cell.statementColumn)));
                } else if (cell.probe >= 0) {
                    const auto p = static_cast<std::size_t>(cell.probe);
                    if (const std::vector<db::Value>* found = probes[p].find(keyText(*rows, probeKeys[p])))
                        sheet.write(row, cell.column, (*found)[probes[p].value]);
                } else {
                    sheet.text(row, cell.column, cell.text);
                }
            }
        }
        row += 2;
    }
    sheet.close();
    return number;
}

// The floor of the cash-desk statistics: the same statements of its three
// workbooks through the bare client, each day sum written into its day's
// row and its cashier's column with libxlsxwriter's constant-memory mode.
std::size_t deskStatisticsFloor(reports::ReportRun& run, const std::filesystem::path& file) {
    const reports::Period& p = run.period();
    auto statement = [&](const std::vector<reports::SqlLine>& lines) { return run.openCursor(lines); };
    std::size_t written = 0;
    for (const reports::CrossTabLayout& layout : cashier::deskStatistics()) {
        bench::FloorSheet sheet(file);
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
            sheet.number(row, found->second, std::round(sum * 100) / 100);
            ++written;
        }
        sheet.close();
    }
    return written;
}

// The commission invoice's register, then the act's total twice (the
// check before the act and the act itself) and its cells.
std::size_t commissionFloor(reports::ReportRun& run, const std::filesystem::path& file) {
    const std::size_t rows = bench::registerFloor(cashier::commissionInvoice(), run, file);
    const std::vector<reports::SqlLine> total = cashier::commissionAct().blocks.front().lines;
    for (auto check = run.openCursor(total); check->fetch();) check->getDouble(0);
    bench::FloorSheet sheet(file);
    for (auto act = run.openCursor(total); act->fetch();) {
        const double sum = act->getDouble(0);
        sheet.number(10, 7, sum);
        sheet.number(12, 8, sum * cashier::commission::kNetFactor * cashier::commission::kVatRate);
        sheet.text(15, 0, "Всего оказано услуг на сумму: " + mvExcel::AmountInWords(cashier::kopecksUp(sum)));
    }
    sheet.close();
    return rows + 1;
}

using Floor = std::function<std::size_t(reports::ReportRun&, const std::filesystem::path&)>;

// The report's jobs over the case's period beside the floor.
void runBesideFloor(benchmark::State& state, const std::vector<reports::ReportJob>& jobs, const Floor& floor) {
    world();
    const std::filesystem::path floorFile = world().folder() / "floor.xlsx";
    const reports::Period period = periodOf(state);
    bench::reportBesideFloor(
        state,
        [&] {
            reports::Params params = reportParams(period);
            reports::ReportRun run(world().connection(), period, params);
            return floor(run, floorFile);
        },
        [&] {
            for (const reports::ReportJob& job : jobs) produceAndDiscard(job, period);
        });
    countCoupons(state);
}

// The detailed form: one row per coupon with its route and refunded sale.
void BM_CashierDayDetail(benchmark::State& state) {
    const reports::SectionedLayout layout = cashier::cashierDayDetail();
    runBesideFloor(state, {reports::sectionedJob(layout)},
                   [&](reports::ReportRun& run, const std::filesystem::path& file) { return sectionedFloor(layout, run, file); });
}
BENCHMARK(BM_CashierDayDetail)->Apply(bench::januaryAndYear);

// The summary form over the year.
void BM_CashierDaySummary(benchmark::State& state) {
    auto job = cashier::cashierDaySummaryJob();
    world();
    for (auto _ : state) produceAndDiscard(job, year());
}
BENCHMARK(BM_CashierDaySummary)->Unit(benchmark::kMillisecond)->Iterations(3);

// The daily report over a period of many days: every coupon in its six
// sections.
void BM_DailyReport(benchmark::State& state) {
    const reports::SectionedLayout layout = cashier::dailyReport();
    runBesideFloor(state, {reports::sectionedJob(layout)},
                   [&](reports::ReportRun& run, const std::filesystem::path& file) { return sectionedFloor(layout, run, file); });
}
BENCHMARK(BM_DailyReport)->Apply(bench::januaryAndYear);

// The cash-desk statistics: its three workbooks.
void BM_DeskStatistics(benchmark::State& state) {
    std::vector<reports::ReportJob> jobs;
    for (reports::CrossTabLayout& layout : cashier::deskStatistics()) jobs.push_back(reports::crossTabJob(layout));
    runBesideFloor(state, jobs, deskStatisticsFloor);
}
BENCHMARK(BM_DeskStatistics)->Apply(bench::januaryAndYear);

// The commission invoice and act of one press.
void BM_CommissionDocuments(benchmark::State& state) {
    runBesideFloor(state, cashier::commissionDocuments(), commissionFloor);
}
BENCHMARK(BM_CommissionDocuments)->Apply(bench::januaryAndYear);

// The turnover per airline.
void BM_AirlineTurnover(benchmark::State& state) {
    const reports::RegisterLayout layout = turnover::airlineTurnover();
    runBesideFloor(state, {reports::registerJob(layout)},
                   [&](reports::ReportRun& run, const std::filesystem::path& file) { return bench::registerFloor(layout, run, file); });
}
BENCHMARK(BM_AirlineTurnover)->Apply(bench::januaryAndYear);

}  // namespace

BENCHMARK_MAIN();

