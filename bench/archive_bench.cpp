// "Архив" over a month of an office with peers: December 2024 archived
// before its 8th, on the embedded database. The month is generated at a
// quarter, a half and the whole of its sales (the same days, fewer sales a
// day); the archive's time must grow with the month, not with its square.
//
// A quarter of the sales are the office's own, on blanks of its stock with
// their custody rows; the others came from peers, with their amounts kept as
// given (GIVENAMOUNT: four of each sale and of each of its two coupons).
// Every tenth sale is refunded two days later, so those of the 6th and the
// 7th, refunded on kept days, stay. The indexes are as the schema made
// them, on empty tables, their statistics never taken: GIVENAMOUNT is made
// so in an office's database by the start's upgrade, and stays so until a
// restore.
//
// Two cases over each size, each run on a fresh copy of the month, the
// deletion and its commit timed:
//   BM_Archive            the archive as it is (core::deleteDataBefore);
//   BM_ArchiveAsBefore    the same rows deleted, the amounts as given by the
//                         version before's statement, "TABLENAME = … and
//                         ROWKEY in (200 keys)", which Firebird 3 plans over
//                         the key's TABLENAME alone: each batch reads every
//                         kept amount of its table.
// Both leave the same rows (a run that does not is an error). Google
// Benchmark fits each case's growth (BigO) when the binary runs whole.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/archive_deletion.h"
#include "platform/db/database.h"
#include "schema/builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWholeMonth = 10'000;  // sales, besides their refunds
const db::DateTime kFirstKeptDay = db::DateTime::date(2024, 12, 8);

fs::path benchFolder() {
    static const fs::path folder = fs::temp_directory_path() / ("morvel-archive-bench-" + std::to_string(getpid()));
    return folder;
}

db::DateTime december(int day, int minutes) {
    db::DateTime d = db::DateTime::date(2024, 12, day);
    d.hour = minutes / 60 % 24;
    d.minute = minutes % 60;
    return d;
}

// A prepared insert run once per row.
class Insert {
public:
    Insert(db::Transaction& work, const std::string& sql) : m_statement(work, sql) {}
    void operator()(const std::vector<db::Value>& values) {
        for (size_t i = 0; i < values.size(); ++i) m_statement.setParam(i, values[i]);
        m_statement.execute();
    }

private:
    db::Statement m_statement;
};

// The month of `sales` sales spread evenly over December.
void fillMonth(db::Transaction& work, int sales) {
    Insert sale(work,
                "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, "
                "SELLDATE, BSONUMBER, IDBSOFINE, PRICE, ITOGO, VSEGO, VSEGOSPASS) "
                "values (?, 1, 2, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert coupon(work,
                  "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, ITOGO, VSEGO) "
                  "values (?, ?, ?, ?, ?, ?, ?)");
    Insert tax(work, "insert into TAXES (IDTAXES, IDSELL, TAXCODE, TAXSUMMA) values (?, ?, 'YQ', ?)");
    Insert route(work, "insert into TRACE (IDTRACE, IDSELL, CITYFROM) values (?, ?, ?)");
    Insert kept(work, "insert into GIVENAMOUNT (TABLENAME, ROWKEY, COLUMNNAME, GIVEN, STORED) values (?, ?, ?, ?, ?)");
    Insert blank(work,
                 "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL) "
                 "values (?, 1, ?, ?, ?, ?, ?)");
    Insert custody(work, "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN) values (?, ?, ?, ?)");

    // One sale or refund (its amounts below 0) with its parts; a peer's
    // keeps its amounts as given.
    const auto addSale = [&](std::int64_t id, int operation, std::int64_t cashier, const db::DateTime& when,
                             const std::string& number, bool refund, bool peers) {
        const double sign = refund ? -1 : 1;
        const double price = sign * 2000.01, total = sign * 2200.01;
        sale({id, operation, cashier, when, number, refund ? db::Value(number) : db::Value(), price, total, total,
              total});
        tax({id, id, sign * 200});
        for (int point = 0; point < 2; ++point) route({id * 2 + point, id, 1 + point});
        if (peers)
            for (const char* column : {"PRICE", "ITOGO", "VSEGO", "VSEGOSPASS"})
                kept({"SELL", id, column, sign * 2000.005, column == std::string("PRICE") ? price : total});
        for (int n = 1; n <= 2; ++n) {
            const std::int64_t couponId = id * 2 + n - 1;
            coupon({couponId, id, n, sign * 1000.005, sign * 100, sign * 1100.01, sign * 1100.01});
            if (!peers) continue;
            for (const char* column : {"PRICE", "TAXRU", "ITOGO", "VSEGO"})
                kept({"CUPON", couponId, column, sign * 1000.005, sign * 1000.01});
        }
    };

    const db::DateTime received = december(1, 8 * 60);
    for (int k = 1; k <= sales; ++k) {
        const int day = 1 + static_cast<int>(static_cast<std::int64_t>(k - 1) * 31 / sales);
        const db::DateTime when = december(day, 9 * 60 + k % 600);
        const bool own = k % 4 == 0;
        const std::int64_t cashier = own ? 1 + k % 5 : 11 + k % 15;
        const std::string number = std::to_string((own ? 7770000000LL : 8880000000LL) + k);
        addSale(k, 1, cashier, when, number, false, !own);
        if (own) {
            blank({k, number, received, when, cashier, k});
            custody({k, k, cashier, when});
        }
        if (k % 10 == 5 && day + 2 <= 31)
            addSale(1'000'000 + k, 2, cashier, december(day + 2, 10 * 60 + k % 600), number, true, !own);
    }
}

std::set<std::int64_t> keysOf(db::Transaction& transaction, const std::string& sql) {
    std::set<std::int64_t> keys;
    db::Statement select(transaction, sql);
    select.execute();
    while (select.fetch()) keys.insert(select.getInt64(0));
    return keys;
}

std::int64_t countOf(db::Transaction& transaction, const std::string& table) {
    db::Statement count(transaction, "select count(*) from " + table);
    count.execute();
    count.fetch();
    return count.getInt64(0);
}

std::vector<std::int64_t> gone(const std::set<std::int64_t>& before, const std::set<std::int64_t>& after) {
    std::vector<std::int64_t> keys;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(keys));
    return keys;
}

// One size of the month: its database as generated, and what the archive
// deletes of it.
struct Month {
    fs::path file;
    std::vector<std::int64_t> goneSales, goneCoupons;
    std::int64_t salesLeft = 0, amountsLeft = 0, amountsGone = 0;
};

Month makeMonth(int sales) {
    Month month;
    month.file = benchFolder() / ("month-" + std::to_string(sales) + ".fdb");
    mvschema::BuildOptions options;
    options.adminPassword = "Bench-Pass1";
    mvschema::buildDatabase({month.file.string()}, options);
    db::Connection connection({month.file.string()});
    {
        db::Transaction work(connection);
        work.start();
        fillMonth(work, sales);
        work.commit();
    }
    // What the archive deletes, found by running it and undoing it.
    db::Transaction trial(connection);
    trial.start();
    const std::set<std::int64_t> sales0 = keysOf(trial, "select IDSELL from SELL");
    const std::set<std::int64_t> coupons0 = keysOf(trial, "select CUPONID from CUPON");
    const std::int64_t amounts0 = countOf(trial, "GIVENAMOUNT");
    core::deleteDataBefore(trial, kFirstKeptDay);
    month.goneSales = gone(sales0, keysOf(trial, "select IDSELL from SELL"));
    month.goneCoupons = gone(coupons0, keysOf(trial, "select CUPONID from CUPON"));
    month.salesLeft = countOf(trial, "SELL");
    month.amountsLeft = countOf(trial, "GIVENAMOUNT");
    month.amountsGone = amounts0 - month.amountsLeft;
    trial.rollback();
    connection.close();
    return month;
}

const Month& monthOf(int sales) {
    struct Folder {
        Folder() { fs::create_directories(benchFolder()); }
        ~Folder() {
            std::error_code ignored;
            fs::remove_all(benchFolder(), ignored);
        }
    };
    static Folder folder;
    static std::map<int, Month> months;
    auto found = months.find(sales);
    if (found == months.end()) found = months.emplace(sales, makeMonth(sales)).first;
    return found->second;
}

// The version before's deletion of the amounts as given: a list of keys
// beside the table's name, 200 at a time, the last batch repeating its
// last key.
void deleteAmountsAsBefore(db::Transaction& transaction, const std::string& table,
                           const std::vector<std::int64_t>& keys) {
    if (keys.empty()) return;
    const size_t batch = std::min<size_t>(200, keys.size());
    std::string places;
    for (size_t i = 0; i < batch; ++i) places += i ? ", ?" : "?";
    db::Statement statement(transaction,
                            "delete from GIVENAMOUNT where TABLENAME = '" + table + "' and ROWKEY in (" + places + ")");
    for (size_t first = 0; first < keys.size(); first += batch) {
        for (size_t i = 0; i < batch; ++i) statement.setParam(i, keys[std::min(first + i, keys.size() - 1)]);
        statement.execute();
    }
}

void runArchive(benchmark::State& state, bool asBefore) {
    const int sales = static_cast<int>(state.range(0));
    const Month& month = monthOf(sales);
    const fs::path file = benchFolder() / "archived.fdb";
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(month.file, file, fs::copy_options::overwrite_existing);
        auto connection = std::make_unique<db::Connection>(db::ConnectionParams{file.string()});
        auto transaction = std::make_unique<db::Transaction>(*connection);
        transaction->start();
        state.ResumeTiming();

        if (asBefore) {
            deleteAmountsAsBefore(*transaction, "CUPON", month.goneCoupons);
            deleteAmountsAsBefore(*transaction, "SELL", month.goneSales);
        }
        core::deleteDataBefore(*transaction, kFirstKeptDay);
        transaction->commit();

        state.PauseTiming();
        transaction->start();
        if (countOf(*transaction, "SELL") != month.salesLeft ||
            countOf(*transaction, "GIVENAMOUNT") != month.amountsLeft)
            state.SkipWithError("the archive left other rows than the trial did");
        transaction.reset();
        connection->close();
        state.ResumeTiming();
    }
    state.SetComplexityN(sales);
    state.counters["sales_gone"] = static_cast<double>(month.goneSales.size());
    state.counters["amounts_gone"] = static_cast<double>(month.amountsGone);
}

void BM_Archive(benchmark::State& state) { runArchive(state, false); }
void BM_ArchiveAsBefore(benchmark::State& state) { runArchive(state, true); }

void sizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(kWholeMonth / 4)->Arg(kWholeMonth / 2)->Arg(kWholeMonth);
    bench->Unit(benchmark::kMillisecond)->Iterations(2)->Complexity();
}
BENCHMARK(BM_Archive)->Apply(sizes);
BENCHMARK(BM_ArchiveAsBefore)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
