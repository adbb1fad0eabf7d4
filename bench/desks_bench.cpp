// Sales per second with 1, 4 and 8 desks on one Firebird server, each desk a
// thread with its own connection and its own long-lived work transaction, as
// a running Morvel has. Each desk saves sales of its own cashier on blanks
// its cashier holds, with the statements the sale window's "OK" runs: the
// generator keys, the blank check and mark, in a step (savepoint) the
// passenger, route point and coupon, the totals summed over the coupons, the
// sale row with its totals and its re-read, the route branch's second post
// of the sale row (an edit through a dataset: its re-read when the edit
// begins, the check that no other desk changed the row since, the modify and
// the refresh), and the commit retaining of the step. The work transaction is a snapshot
// (`read_committed:0`, the server's default, which the program used before) or read committed
// (`read_committed:1`, what it uses now), so one run gives the figures of both.
//
// Reported: the benchmark's time is the wall time of a round (every desk
// saving kSalesPerDesk sales at once); sales_per_s over all desks, and the
// median and 90th percentile of one save.
//
// A change of a stored sale (BM_DeskChanges) runs what the sale navigator's
// Edit and the change's OK run: the sale row read again as the edit begins,
// in a step the coupon's tax and totals updated, the sale's sums, the sale
// row posted with its re-read, the commit retaining of the step. It runs
// with the judgement of the change (`judged:1`: the sale and its coupons as
// they stood when the edit began, taken at the Edit and settled at OK, as
// the sale window does) and without it (`judged:0`: the sums from the
// coupons alone), in the same run, so their difference is what the judgement
// costs. `change_median_ms` and `change_p90_ms` time one change from its Edit
// to its commit, `edit_median_ms` its Edit alone.
//
// Needs the loopback test server (`eval "$(bash scripts/firebird-server.sh
// start)"` exports MORVEL_TEST_SERVER and the rest); without it the program
// says so on one line and runs nothing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/savepoint.h"
#include "platform/db/update_sql.h"
#include "sale/blank_check.h"
#include "sale/sale_judgement.h"
#include "sale/sale_totals.h"
#include "sale/statement_cache.h"
#include "schema/builder.h"
#include "schema/money_sums.h"

namespace {

constexpr int kMaxDesks = 8;
constexpr int kSalesPerDesk = 50;
constexpr int kChangesPerDesk = 50;
constexpr int kFirstStoredSale = 900000;  // the stored sales a desk changes, kChangesPerDesk a desk
constexpr int kRounds = 4;  // per case
constexpr int kFirstCashier = 100;
const char* const kAdminPassword = "Bench-Pass1";

std::optional<db::ConnectionParams> serverParams() {
    const char* host = std::getenv("MORVEL_TEST_SERVER");
    const char* folder = std::getenv("MORVEL_TEST_SERVER_DIR");
    if (!host || !folder) return std::nullopt;
    const char* user = std::getenv("MORVEL_TEST_SERVER_USER");
    const char* password = std::getenv("MORVEL_TEST_SERVER_PASSWORD");
    db::ConnectionParams params;
    params.database = std::string(host) + ":" + folder + "/desks-bench-" + std::to_string(getpid()) + ".fdb";
    params.user = user ? user : "SYSDBA";
    params.password = password ? password : "";
    return params;
}

db::ConnectionParams g_params;

void run(db::Transaction& t, const std::string& sql) { db::Statement(t, sql).execute(); }

// The schema with a cashier per desk and a city.
void makeDatabase() {
    mvschema::BuildOptions options;
    options.adminPassword = kAdminPassword;
    mvschema::buildDatabase(g_params, options);
    db::Connection c(g_params);
    db::Transaction t(c);
    t.start();
    for (int d = 0; d < kMaxDesks; ++d)
        run(t, "insert into PERSON (IDPERSON, PERSONNAME) values (" + std::to_string(kFirstCashier + d) +
                   ", 'Кассир " + std::to_string(d + 1) + "')");
    run(t, "insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (1, 'Москва', 'MOW', 'ВВЛ')");
    // The stored sales each desk changes: two coupons of 1234.57 + 100.01.
    db::Statement sale(
        t,
        "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, IDPERSON, IDOPERATIONTYPE, "
        "SELLDATE, BSONUMBER, PRICE, TAXRU, COMMISION, ITOGO, VSEGO, VSEGOSPASS, IDPLACE, "
        "PAYCODE) values (?, 1, 2, 1, ?, 1, '10.01.2010', ?, 2469.14, 200.02, 123.46, 2669.16, "
        "2545.7, 2669.16, 8251, 1)");
    db::Statement coupon(
        t,
        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PERSENT, COMMISION, TAXRU, "
        "PRICE, ITOGO, VSEGO, VSEGOSPASS) values (?, ?, 1, ?, 5, 61.73, 100.01, 1234.57, "
        "1334.58, 1272.85, 1334.58)");
    for (int d = 0; d < kMaxDesks; ++d) {
        for (int i = 0; i < kChangesPerDesk; ++i) {
            const long long id = kFirstStoredSale + d * kChangesPerDesk + i;
            sale.setParam(0, id);
            sale.setParam(1, kFirstCashier + d);
            sale.setParam(2, std::to_string(id));
            sale.execute();
            for (int k = 1; k <= 2; ++k) {
                coupon.setParam(0, id * 10 + k);
                coupon.setParam(1, id);
                coupon.setParam(2, k);
                coupon.execute();
            }
        }
    }
    t.commit();
    c.close();
}

// The blank numbers of one round's desk: its cashier holds them.
long long firstBlank(int round, int desk) {
    return 7000000000LL + static_cast<long long>(round) * 100000 + desk * 1000LL;
}

void stockBlanks(int round, int desks) {
    db::Connection c(g_params);
    db::Transaction t(c);
    t.start();
    db::Statement blank(t,
                        "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON) "
                        "values (gen_id(GEN_BSOORDER_ID, 1), 1, ?, '01.01.2010', '01.01.2010', ?)");
    for (int d = 0; d < desks; ++d) {
        for (int i = 0; i < kSalesPerDesk; ++i) {
            blank.setParam(0, std::to_string(firstBlank(round, d) + i));
            blank.setParam(1, kFirstCashier + d);
            blank.execute();
        }
    }
    t.commit();
    c.close();
}

// One desk: its connection, its work transaction and the statements its
// sale window keeps prepared.
class Desk {
public:
    Desk(db::Isolation isolation, int cashier)
        : m_connection(g_params), m_work(m_connection, isolation), m_statements(m_work),
          m_cashier(cashier) {
        m_work.start();
        m_sale.sql().add("select IDSELL, PRICE, ITOGO, NOTES from SELL where IDSELL = :ID");
        m_saleUpdate.modifySql().add(
            "update SELL set PRICE = :PRICE, ITOGO = :ITOGO, NOTES = :NOTES where IDSELL = :OLD_IDSELL");
        m_saleUpdate.refreshSql().add("select IDSELL, PRICE, ITOGO, NOTES from SELL where IDSELL = :IDSELL");
        m_sale.setUpdateObject(&m_saleUpdate);
        m_sale.setTransaction(&m_work);
    }
    ~Desk() { m_sale.setTransaction(nullptr); }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    void saveSale(long long number) {
        const db::Value saleId = nextKey("GEN_SELL_ID");
        const sale::SaleRef ref{saleId, db::Value(static_cast<long long>(m_cashier))};
        const auto blank = sale::findBlank(m_statements, db::Value(1LL), std::to_string(number));
        if (!blank || sale::judgeBlank(*blank, ref, sale::WarehouseRule::AnyCashier) != sale::BlankVerdict::Free ||
            !sale::markBlank(m_statements, blank->id, ref))
            throw std::runtime_error("blank " + std::to_string(number) + " refused");
        db::Savepoint step(m_work);
        const db::Value passengerId = nextKey("GEN_PASSENGER_ID");
        execute("insert into PASSENGER (IDPASSENGER, IDFIRM, PASSENGERNAME) values (:ID, 0, 'ПАССАЖИР')",
                {{"ID", passengerId}});
        execute("insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (:ID, 1, :SELL)",
                {{"ID", nextKey("GEN_TRACE_ID")}, {"SELL", saleId}});
        execute("insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PERSENT, COMMISION, TAXRU, PRICE, "
                "ITOGO, VSEGO, VSEGOSPASS) values (:ID, :SELL, 1, 1, 5, 50, 200, 1000, 1200, 1150, 1200)",
                {{"ID", nextKey("GEN_CUPON_ID")}, {"SELL", saleId}});
        sale::saleTotalsFromCoupons(m_statements, saleId);
        execute("insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, IDPERSON, IDOPERATIONTYPE, "
                "PASSENGER, SELLDATE, BSONUMBER, PRICE, TAXRU, COMMISION, ITOGO, VSEGO, VSEGOSPASS, "
                "IDPLACE, PAYCODE) values (:ID, 1, 2, 1, :PERSON, 1, :PASSENGER, '10.01.2010', :NUMBER, "
                "1000, 200, 50, 1200, 1150, 1200, 8251, 1)",
                {{"ID", saleId}, {"PERSON", ref.person}, {"PASSENGER", passengerId},
                 {"NUMBER", db::Value(std::to_string(number))}});
        db::Statement& reread = m_statements.statement("select * from SELL where IDSELL = :ID");
        reread.setParam("ID", saleId);
        reread.execute();
        if (!reread.fetch()) throw std::runtime_error("the sale is not there after its insert");
        reread.closeCursor();
        m_sale.close();
        m_sale.setParam("ID", saleId);
        m_sale.open();
        m_sale.edit();
        m_sale.fieldByName("NOTES").setAsString("маршрут");
        m_sale.post();
        step.commitRetaining();
    }

private:
    // A new row's key, drawn in the work transaction as a dataset draws it.
    db::Value nextKey(const std::string& generator) {
        db::Statement& next = m_statements.statement("select gen_id(" + generator + ", 1) from RDB$DATABASE");
        next.execute();
        if (!next.fetch()) throw std::runtime_error(generator + " gave no value");
        const db::Value key = next.value(0);
        next.closeCursor();
        return key;
    }

    void execute(const std::string& sql, std::initializer_list<std::pair<const char*, db::Value>> params) {
        db::Statement& statement = m_statements.statement(sql);
        for (const auto& [name, value] : params) statement.setParam(name, value);
        statement.execute();
    }

    db::Connection m_connection;
    db::Transaction m_work;
    sale::StatementCache m_statements;
    int m_cashier;
    db::UpdateSql m_saleUpdate;
    db::Query m_sale;
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The judgement of a change of a stored sale, as the sale window takes it:
// at the sale navigator's Edit, its shared transaction holding no work, and
// settled at the change's OK.
class ChangeJudgement {
  public:
    void atEdit(const db::Dataset& sale, db::Transaction&, sale::StatementCache& statements,
                const db::Value& saleId) {
        m_judgement.judge(sale::saleSumsAsEditBegan(sale), statements, saleId);
    }
    void atOk(db::Dataset& sale, sale::StatementCache& statements) {
        const sale::SaleJudgement::Settled settled = m_judgement.settle(statements);
        if (settled.sums) sale::putSaleSums(sale, *settled.sums);
        m_judgement.forget();
    }

  private:
    sale::SaleJudgement m_judgement;
};

// One desk changing stored sales of its own, as its sale window does.
class ChangingDesk {
  public:
    ChangingDesk(int desk, bool judged)
        : m_connection(g_params),
          m_work(m_connection, db::Isolation::ReadCommitted),
          m_statements(m_work),
          m_desk(desk),
          m_judged(judged) {
        m_work.start();
        m_sale.sql().add("select * from SELL where IDSELL = :ID");
        std::string sets;
        for (const mvschema::SaleSum& sum : mvschema::kSaleSums)
            sets += (sets.empty() ? "" : ", ") + std::string(sum.column) +
                    " = :" + std::string(sum.column);
        m_saleUpdate.modifySql().add("update SELL set " + sets +
                                     ", NOTES = :NOTES where IDSELL = :OLD_IDSELL");
        m_saleUpdate.refreshSql().add("select * from SELL where IDSELL = :IDSELL");
        m_sale.setUpdateObject(&m_saleUpdate);
        m_sale.setTransaction(&m_work);
    }
    ~ChangingDesk() { m_sale.setTransaction(nullptr); }
    ChangingDesk(const ChangingDesk&) = delete;
    ChangingDesk& operator=(const ChangingDesk&) = delete;

    // The i-th of the desk's stored sales shown, as a move of the sale list makes it current.
    void show(int i) {
        m_sale.close();
        m_sale.setParam("ID", saleId(i));
        m_sale.open();
    }

    // The sale navigator's Edit on the sale shown; returns its milliseconds.
    double edit(int i) {
        const auto start = std::chrono::steady_clock::now();
        m_sale.edit();
        if (m_judged) m_judgement.atEdit(m_sale, m_work, m_statements, saleId(i));
        return millisecondsSince(start);
    }

    // The change's OK: coupon 1's tax typed as `tax`, its totals recounted.
    void ok(int i, double tax) {
        db::Savepoint step(m_work);
        const long long coupon = saleId(i).integer() * 10 + 1;
        db::Statement& update = m_statements.statement(
            "update CUPON set TAXRU = :TAX, ITOGO = :ITOGO, VSEGO = :VSEGO, VSEGOSPASS = :ITOGO "
            "where CUPONID = :ID");
        const mvschema::Kopecks total = 123457 + mvschema::kopecksOf(tax);
        update.setParam("TAX", db::Value(tax));
        update.setParam("ITOGO", db::Value(mvschema::amountOf(total)));
        update.setParam("VSEGO", db::Value(mvschema::amountOf(total - 6173)));
        update.setParam("ID", db::Value(coupon));
        update.execute();
        if (m_judged) {
            m_judgement.atOk(m_sale, m_statements);
        } else {
            sale::setSaleTotals(m_sale, m_statements, mvschema::FeePlace::Coupons);
        }
        m_sale.fieldByName("NOTES").setAsString("изменена");
        m_sale.post();
        step.commitRetaining();
    }

  private:
    db::Value saleId(int i) const {
        return db::Value(static_cast<long long>(kFirstStoredSale + m_desk * kChangesPerDesk + i));
    }

    db::Connection m_connection;
    db::Transaction m_work;
    sale::StatementCache m_statements;
    int m_desk;
    bool m_judged;
    ChangeJudgement m_judgement;
    db::UpdateSql m_saleUpdate;
    db::Query m_sale;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

// One round: every desk runs `work(desk)` at once, all starting together.
// Returns the round's wall time in seconds; `failure` gets the words of a
// desk's failure, if any.
double runDesksAtOnce(int desks, const std::function<void(int)>& work, std::string& failure) {
    std::mutex mutex;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int d = 0; d < desks; ++d) {
        threads.emplace_back([&, d] {
            ++ready;
            while (!go) std::this_thread::yield();
            try {
                work(d);
            } catch (const std::exception& e) {
                const std::lock_guard<std::mutex> lock(mutex);
                failure = e.what();
            }
        });
    }
    while (ready < desks) std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    go = true;
    for (std::thread& t : threads) t.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DeskSales(benchmark::State& state) {
    const auto isolation = state.range(0) == 0 ? db::Isolation::Concurrency : db::Isolation::ReadCommitted;
    const int desks = static_cast<int>(state.range(1));
    static int nextRound = 0;
    std::vector<double> saves;
    double wall = 0;
    std::int64_t sold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int round = nextRound++;
        stockBlanks(round, desks);
        std::vector<std::unique_ptr<Desk>> open;
        for (int d = 0; d < desks; ++d) open.push_back(std::make_unique<Desk>(isolation, kFirstCashier + d));
        std::mutex mutex;
        std::string failure;
        const double seconds = runDesksAtOnce(
            desks,
            [&](int d) {
                std::vector<double> mine;
                for (int i = 0; i < kSalesPerDesk; ++i) {
                    const auto start = std::chrono::steady_clock::now();
                    open[static_cast<size_t>(d)]->saveSale(firstBlank(round, d) + i);
                    mine.push_back(millisecondsSince(start));
                }
                const std::lock_guard<std::mutex> lock(mutex);
                saves.insert(saves.end(), mine.begin(), mine.end());
            },
            failure);
        state.SetIterationTime(seconds);
        open.clear();
        state.ResumeTiming();
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
        wall += seconds;
        sold += static_cast<std::int64_t>(desks) * kSalesPerDesk;
    }
    state.counters["sales_per_s"] = wall > 0 ? static_cast<double>(sold) / wall : 0;
    state.counters["save_median_ms"] = percentile(saves, 0.5);
    state.counters["save_p90_ms"] = percentile(saves, 0.9);
}

BENCHMARK(BM_DeskSales)
    ->ArgNames({"read_committed", "desks"})
    ->ArgsProduct({{0, 1}, {1, 4, 8}})
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DeskChanges(benchmark::State& state) {
    const int desks = static_cast<int>(state.range(0));
    const bool judged = state.range(1) != 0;
    static int nextRound = 0;
    std::vector<double> changes, edits;
    for (auto _ : state) {
        state.PauseTiming();
        const double tax = 100 + ++nextRound;  // every round moves the tax
        std::vector<std::unique_ptr<ChangingDesk>> open;
        for (int d = 0; d < desks; ++d) open.push_back(std::make_unique<ChangingDesk>(d, judged));
        std::mutex mutex;
        std::string failure;
        const double seconds = runDesksAtOnce(
            desks,
            [&](int d) {
                std::vector<double> mine, myEdits;
                ChangingDesk& desk = *open[static_cast<size_t>(d)];
                for (int i = 0; i < kChangesPerDesk; ++i) {
                    desk.show(i);
                    const auto start = std::chrono::steady_clock::now();
                    myEdits.push_back(desk.edit(i));
                    desk.ok(i, tax);
                    mine.push_back(millisecondsSince(start));
                }
                const std::lock_guard<std::mutex> lock(mutex);
                changes.insert(changes.end(), mine.begin(), mine.end());
                edits.insert(edits.end(), myEdits.begin(), myEdits.end());
            },
            failure);
        state.SetIterationTime(seconds);
        open.clear();
        state.ResumeTiming();
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
    }
    state.counters["change_median_ms"] = percentile(changes, 0.5);
    state.counters["change_p90_ms"] = percentile(changes, 0.9);
    state.counters["edit_median_ms"] = percentile(edits, 0.5);
}

// Judged and not, side by side for each count of desks.
BENCHMARK(BM_DeskChanges)
    ->ArgNames({"desks", "judged"})
    ->ArgsProduct({{1, 4, 8}, {0, 1}})
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const auto params = serverParams();
    if (!params) {
        std::cout << "desks_bench: no test server (MORVEL_TEST_SERVER unset); start one with "
                     "eval \"$(bash scripts/firebird-server.sh start)\"; nothing run"
                  << std::endl;
        return 0;
    }
    g_params = *params;
    benchmark::Initialize(&argc, argv);
    makeDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db::Connection(g_params).dropDatabase();
    return 0;
}
